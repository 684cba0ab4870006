#include "library/ConsoleMetadataWriter.h"

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>

struct ConsoleMetadataWriter::State
{
    struct Job
    {
        std::shared_ptr<platform::FileOpener> opener;
        juce::String path;
        ConsoleMetadataEdit edit;
    };

    std::mutex lock;
    std::condition_variable idle;
    std::deque<Job> queue;
    bool running = false; // a worker runs (and owns the job it has taken off the queue)
    // The values of each file's last write that could not be read or replaced: the record holds
    // them, so the file's next write carries them along with its own (which win).
    std::map<juce::String, ConsoleMetadataEdit> unwritten;
};

namespace {

// The file's bytes, through `opener` (regular files only, never more than metadata holds).
std::optional<juce::MemoryBlock> readMetadata(platform::FileOpener& opener, const juce::String& path)
{
    auto stream = opener.open(path);
    if (stream == nullptr)
        return std::nullopt;
    juce::MemoryBlock bytes;
    stream->readIntoMemoryBlock(bytes, maxConsoleMetadataBytes + 1);
    if (stream->getStatus().failed())
        return std::nullopt;
    return bytes;
}

// False when the file could not be read or replaced (a file that holds a value otherwise than
// as plain text is left alone for good, and counts as written).
bool writeOne(platform::FileOpener& opener, const juce::String& path, const ConsoleMetadataEdit& edit)
{
    const auto bytes = readMetadata(opener, path);
    if (! bytes)
    {
        juce::Logger::writeToLog(ConsoleMetadataWriter::failureText(path, "it cannot be read"));
        return false;
    }
    const auto rewrite = rewriteConsoleMetadataBytes(*bytes, edit);
    if (rewrite.refused)
        juce::Logger::writeToLog(ConsoleMetadataWriter::failureText(path, "it holds no such value as plain text"));
    if (rewrite.bytes && ! opener.replaceRegularFile(path, *rewrite.bytes))
    {
        juce::Logger::writeToLog(ConsoleMetadataWriter::failureText(path, "it could not be written"));
        return false;
    }
    return true;
}

// `later`, with the values it leaves empty taken from `earlier`.
ConsoleMetadataEdit joined(const ConsoleMetadataEdit& earlier, ConsoleMetadataEdit later)
{
    if (! later.name)
        later.name = earlier.name;
    if (! later.colour)
        later.colour = earlier.colour;
    return later;
}

void work(const std::shared_ptr<ConsoleMetadataWriter::State>& state)
{
    std::unique_lock<std::mutex> g(state->lock);
    while (! state->queue.empty())
    {
        auto job = std::move(state->queue.front());
        state->queue.pop_front();
        if (const auto failed = state->unwritten.find(job.path); failed != state->unwritten.end())
        {
            job.edit = joined(failed->second, std::move(job.edit));
            state->unwritten.erase(failed);
        }
        g.unlock();
        const bool landed = writeOne(*job.opener, job.path, job.edit);
        g.lock();
        if (! landed)
            state->unwritten[job.path] = job.edit;
    }
    state->running = false;
    state->idle.notify_all();
}

} // namespace

ConsoleMetadataWriter::ConsoleMetadataWriter() : state(std::make_shared<State>()) {}

ConsoleMetadataWriter::~ConsoleMetadataWriter() = default;

juce::String ConsoleMetadataWriter::failureText(const juce::String& path, const juce::String& why)
{
    return "Recording metadata not written to " + path + ": " + why;
}

void ConsoleMetadataWriter::write(std::shared_ptr<platform::FileOpener> opener, const juce::String& path,
                                  ConsoleMetadataEdit edit)
{
    const std::lock_guard<std::mutex> g(state->lock);
    // A write of the same file still waiting takes this edit (the worker has not taken it yet).
    const auto waiting = std::find_if(state->queue.rbegin(), state->queue.rend(),
                                      [&](const State::Job& job) { return job.path == path; });
    if (waiting != state->queue.rend() && waiting->opener == opener)
    {
        if (edit.name)
            waiting->edit.name = edit.name;
        if (edit.colour)
            waiting->edit.colour = edit.colour;
    }
    else
        state->queue.push_back({ std::move(opener), path, std::move(edit) });
    if (! state->running)
    {
        state->running = true;
        std::thread([s = state] {
            juce::Thread::setCurrentThreadName("Tessiv Metadata");
            work(s);
        }).detach();
    }
}

bool ConsoleMetadataWriter::waitUntilWritten(int ms, platform::Clock& clock)
{
    const auto done = [this] { return ! state->running && state->queue.empty(); };
    const auto end = clock.nowMs() + std::max(ms, 0);
    for (;;)
    {
        {
            const std::lock_guard<std::mutex> g(state->lock);
            if (done())
                return true;
        }
        const auto now = clock.nowMs();
        if (now >= end)
            return false;
        clock.waitForEvent(int(end - now), [&](int maxMs) {
            std::unique_lock<std::mutex> g(state->lock);
            state->idle.wait_for(g, std::chrono::milliseconds(std::max(maxMs, 0)), done);
        });
    }
}
