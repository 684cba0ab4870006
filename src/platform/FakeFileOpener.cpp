#include "platform/FileOpener.h"

#include "platform/HeldClock.h"
#include "platform/RegularFiles.h"

#include <algorithm>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>

#include <unistd.h>

namespace platform {

struct HeldFileOpener::State
{

    // Waits while `among` holds `path`.
    void waitWhile(const juce::String& path, const std::set<juce::String>& among)
    {
        std::unique_lock<std::mutex> g(lock);
        ++waiting[path];
        changed.wait(g, [&] { return among.count(path) == 0; });
        --waiting[path];
    }

    bool aHeldOpenWaits() const
    {
        const std::lock_guard<std::mutex> g(lock);
        return std::any_of(waiting.begin(), waiting.end(), [&](const auto& w) {
            return w.second > 0
                   && (held.count(w.first) > 0 || heldReads.count(w.first) > 0 || heldWrites.count(w.first) > 0);
        });
    }

    mutable std::mutex lock;
    std::condition_variable changed;
    std::set<juce::String> held;
    std::set<juce::String> heldReads;
    std::set<juce::String> heldWrites;
    std::set<juce::String> refusedWrites;
    std::map<juce::String, int> waiting;
    HeldClock clock { [this] { return aHeldOpenWaits(); } };
};

// A stream on the regular file it was opened on, as the machine's opener makes one, whose reads
// wait while the opener holds the reads of its path.
class HeldFileOpener::Stream final : public juce::FileInputStream
{
public:
    Stream(int descriptor, const juce::String& p, std::weak_ptr<State> s)
        : juce::FileInputStream(juce::File("/proc/self/fd/" + juce::String(descriptor))), fd(descriptor), path(p),
          state(std::move(s))
    {
    }
    ~Stream() override { ::close(fd); }

    int read(void* destination, int size) override
    {
        if (const auto s = state.lock())
            s->waitWhile(path, s->heldReads);
        return juce::FileInputStream::read(destination, size);
    }

private:
    const int fd;
    const juce::String path;
    const std::weak_ptr<State> state;
};

HeldFileOpener::HeldFileOpener() : state(std::make_shared<State>()) {}

HeldFileOpener::~HeldFileOpener() = default;

void HeldFileOpener::hold(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.insert(path);
}

void HeldFileOpener::holdReads(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->heldReads.insert(path);
}

void HeldFileOpener::holdWrites(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->heldWrites.insert(path);
}

void HeldFileOpener::refuseWrites(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->refusedWrites.insert(path);
}

void HeldFileOpener::release(const juce::String& path)
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->refusedWrites.erase(path);
    state->held.erase(path);
    state->heldReads.erase(path);
    state->heldWrites.erase(path);
    state->changed.notify_all();
}

void HeldFileOpener::releaseAll()
{
    const std::lock_guard<std::mutex> g(state->lock);
    state->held.clear();
    state->heldReads.clear();
    state->heldWrites.clear();
    state->refusedWrites.clear();
    state->changed.notify_all();
}

int HeldFileOpener::waiting(const juce::String& path) const
{
    const std::lock_guard<std::mutex> g(state->lock);
    const auto it = state->waiting.find(path);
    return it == state->waiting.end() ? 0 : it->second;
}

Clock& HeldFileOpener::clock()
{
    return state->clock;
}

void HeldFileOpener::waitWhileHeld(const juce::String& path)
{
    state->waitWhile(path, state->held);
}

std::unique_ptr<juce::FileInputStream> HeldFileOpener::open(const juce::String& path)
{
    waitWhileHeld(path);
    const int fd = openRegularFileForReading(path);
    if (fd < 0)
        return nullptr;
    auto stream = std::make_unique<Stream>(fd, path, state);
    if (! stream->openedOk())
        return nullptr;
    return stream;
}

juce::StringArray HeldFileOpener::listFiles(const juce::String& folder)
{
    waitWhileHeld(folder);
    return FileOpener::listFiles(folder);
}

bool HeldFileOpener::removeRegularFile(const juce::String& path,
                                       const std::function<bool(const juce::File& realFolder)>& folderIsAllowed)
{
    waitWhileHeld(path);
    return FileOpener::removeRegularFile(path, folderIsAllowed);
}

bool HeldFileOpener::replaceRegularFile(const juce::String& path, const juce::MemoryBlock& bytes)
{
    waitWhileHeld(path);
    state->waitWhile(path, state->heldWrites);
    {
        const std::lock_guard<std::mutex> g(state->lock);
        if (state->refusedWrites.count(path) > 0)
            return false;
    }
    return FileOpener::replaceRegularFile(path, bytes);
}

} // namespace platform
