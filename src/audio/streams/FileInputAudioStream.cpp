#include "audio/streams/FileInputAudioStream.h"

#include "audio/formats/WaveAudioFormat.h"
#include "audio/streams/JoinedFiles.h"
#include "platform/PatientOpen.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <optional>
#include <thread>
#include <utility>

namespace {

// The largest block size the stream accepts; the ring holds four blocks.
constexpr std::uint64_t largestBlockSize = 1u << 22;

// Whatever a reader says about its file, the stream only plays what an audio file can hold:
// rates and channel counts beyond these are damage, and no buffer grows beyond what they allow.
constexpr double lowestRate = 1000.0;
constexpr double highestRate = 768000.0;
constexpr unsigned int mostChannels = 64;
constexpr double mostBufferedSamples = double(1 << 26); // over all channels, per buffer

bool plausibleRate(double rate)
{
    return rate >= lowestRate && rate <= highestRate; // false for NaN too
}

} // namespace

// The stream's state and its reading side. The stream's caller reaches it through the stream; the
// reading thread holds it as long as it runs, so that a thread left inside a read when the
// stream went finds everything it works on still there once the read returns.
class FileInputAudioStream::Core final : public std::enable_shared_from_this<Core>
{
public:
    Core(juce::AudioFormatManager& fm, bool isOffline);

    std::int64_t GetNumReady();
    void Read(juce::AudioBuffer<float>& block);
    void Reset();
    void SetPosition(std::uint64_t outputSample, bool flush);
    void SetReadPosition(std::uint64_t outputSample);
    std::uint64_t GetOutputLength() const;
    int GetNumChannels() const;
    int GetRingCapacity() const;
    const juce::AudioFormatReader* GetFirstReader() const;

    // Ends the reading thread: at once between two reads, else once the read under way has
    // returned, which is waited for `openPatience` at most. A thread still in its read then goes
    // on alone and answers nobody. The stream's thread, once.
    void Stop();

    Property_Base<juce::StringArray> files;
    Property_Base<double> sampleRate { 0.0 };
    Property_Base<std::uint64_t> blockSize { 0 };
    juce::AudioFormatManager& formatManager;
    const bool offline;
    bool opensInBackground = false;
    std::shared_ptr<platform::FileOpener> opener = platform::systemFileOpener();
    platform::Clock* openClock = nullptr;
    std::chrono::milliseconds openPatience { 50 };
    std::function<void(juce::AudioFormatManager&)> openingFormats;
    std::function<void()> beforeLateOpen;
    Property_Base<bool> opening { false };
    std::function<void()> betweenReadAndQueue;

    std::atomic<std::uint64_t> length { 0 };
    std::atomic<double> ratio { 1.0 };
    std::atomic<bool> endReached { false };
    std::atomic<bool> failed { false };

private:
    int useTimeSlice();
    // The reading thread's loop: a slice, then a pause of as long as the slice asked for (or until
    // a move is posted); idle after a slice that ends the reading until files are installed.
    void Run();
    // Starts the reading thread, or wakes it for a slice now.
    void Schedule();
    void Wake();
    void OnFilesChanged(const juce::StringArray& list);
    struct Opening;
    struct Opened;
    struct Sources;
    struct Layout;
    struct Move;
    static Opened OpenAll(const juce::StringArray& list, platform::FileOpener& opener, juce::AudioFormatManager& formats);
    void Install(const juce::StringArray& list, Opened&& opened);
    void SetSources(std::shared_ptr<Sources> next);
    void Prepare();
    // Hands `move` to the reading side, which takes it before its next read; at once when no read
    // is under way. A move that flushes empties the ring here and drops what was read before it.
    void Post(Move&& move, bool flush);
    // The reading side's: takes what was posted. Under `readerLock`.
    void TakePosted();
    void ApplyLayout(const Layout& layout);
    bool ReadFromFiles(float* const* destination, int numChannels, int destOffset, int count);
    void ResetResampler();
    bool Resample();

    // The readers of the files and the formats an open of its own made them with (which go after
    // the readers). The caller's copy (`sources`, under `sourcesLock`) changes when the files
    // do; the reading side's (`reading`) when it takes the move that brings them, and it keeps
    // its readers until the read it is in has returned.
    std::shared_ptr<Sources> sources;
    mutable std::mutex sourcesLock;
    std::shared_ptr<Sources> reading;
    // The open running in the background, or null; and what its posted answer checks first.
    std::shared_ptr<Opening> pendingOpen;
    std::shared_ptr<Core*> alive;
    std::unique_ptr<CircularAudioBuffer> ring;
    std::mutex ringLock;
    juce::AudioBuffer<float> staging;
    // Held by the reading side while it reads; the caller only ever tries it.
    std::recursive_mutex readerLock;
    // What the caller posted that the reading side has not taken yet, and how often a flush has
    // dropped what was read: a block read under an older count is never queued.
    std::mutex postLock;
    std::unique_ptr<Move> posted;
    std::atomic<std::uint64_t> flushes { 0 };
    std::uint64_t flushesSeen = 0;
    std::atomic<std::uint64_t> position { 0 };
    bool blockDelivered = true;
    struct ResamplerDeleter
    {
        void operator()(soxr* r) const noexcept;
    };
    std::unique_ptr<soxr, ResamplerDeleter> resampler;
    juce::AudioBuffer<float> resampled;
    // Written when the stream is prepared, read by the reading thread's slices before they lock.
    std::atomic<int> blockMilliseconds { 0 };
    std::atomic<bool> registered { false };

    // Rate conversion: the input in `staging` the resampler has not taken yet, whether the files'
    // end has been announced to it, and the output sample the next block starts with.
    int stagedStart = 0;
    int stagedCount = 0;
    bool inputEnded = false;
    std::atomic<std::uint64_t> producedPosition { 0 };

    // The reading thread, started with the first files, and what it waits on between slices:
    // `scheduled` while it has slices to run, `woken` when a slice is due at once, `exit` once
    // the stream has gone; it sets `exited` as its last step.
    std::thread worker;
    std::mutex workLock;
    std::condition_variable wake, ended;
    bool scheduled = false, woken = false, exit = false, exited = false;

    sigslot::scoped_connection filesConnection, rateConnection, blockConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Core)
};

void FileInputAudioStream::Core::ResamplerDeleter::operator()(soxr* r) const noexcept
{
    soxr_delete(r);
}

FileInputAudioStream::Core::Core(juce::AudioFormatManager& fm, bool isOffline) : formatManager(fm), offline(isOffline)
{
    filesConnection = files.changed.connect([this](const juce::StringArray& list) { OnFilesChanged(list); });
    rateConnection = sampleRate.changed.connect([this](double) { Prepare(); });
    blockConnection = blockSize.changed.connect([this](std::uint64_t) { Prepare(); });
}

void FileInputAudioStream::Core::Stop()
{
    // An open still out answers nobody, and nothing is set from here on.
    if (alive != nullptr)
        *alive = nullptr;
    filesConnection.disconnect();
    rateConnection.disconnect();
    blockConnection.disconnect();
    {
        const std::lock_guard<std::mutex> g(workLock);
        exit = true;
        woken = true;
    }
    wake.notify_all();
    if (!worker.joinable())
        return;

    // A thread between two slices ends at once; one inside a read that does not return is not
    // waited for past the patience.
    auto& clock = openClock != nullptr ? *openClock : platform::systemClock();
    bool done = false;
    {
        std::unique_lock<std::mutex> g(workLock);
        const auto end = clock.nowMs() + openPatience.count();
        for (auto left = openPatience.count(); !exited && left > 0; left = end - clock.nowMs())
            clock.waitForEvent((int) left, [&](int maxMs) {
                ended.wait_for(g, std::chrono::milliseconds(std::max(maxMs, 0)), [&] { return exited; });
            });
        done = exited;
    }
    if (done)
        worker.join();
    else
        worker.detach(); // it holds this state, and frees it once its read has returned
}

void FileInputAudioStream::Core::Schedule()
{
    {
        const std::lock_guard<std::mutex> g(workLock);
        if (exit)
            return;
        scheduled = true;
        woken = true;
        if (!worker.joinable())
            worker = std::thread([self = shared_from_this()] { self->Run(); });
    }
    wake.notify_all();
}

void FileInputAudioStream::Core::Wake()
{
    {
        const std::lock_guard<std::mutex> g(workLock);
        woken = true;
    }
    wake.notify_all();
}

void FileInputAudioStream::Core::Run()
{
    juce::Thread::setCurrentThreadName("Tessiv Stream");
    std::unique_lock<std::mutex> g(workLock);
    while (!exit)
    {
        if (!scheduled)
        {
            wake.wait(g, [&] { return exit || scheduled; });
            continue;
        }
        woken = false;
        g.unlock();
        const int next = useTimeSlice();
        g.lock();
        if (next < 0)
        {
            // The reading has ended (the files failed); files installed meanwhile start it again.
            if (!woken)
                scheduled = false;
        }
        else if (next > 0)
            wake.wait_for(g, std::chrono::milliseconds(next), [&] { return exit || woken; });
    }
    exited = true;
    ended.notify_all();
    // The state goes with this thread's hold on it, here when the stream has gone.
}

std::int64_t FileInputAudioStream::Core::GetNumReady()
{
    auto* r = ring.get();
    return r != nullptr ? r->GetNumReady() : 0;
}

void FileInputAudioStream::Core::Read(juce::AudioBuffer<float>& block)
{
    if (auto* r = ring.get())
    {
        r->Read(block);
        // The player's reading thread paces itself (its consumer is the audio thread, which
        // takes no lock); an offline one waits for room, which this read has made.
        if (offline)
            Wake();
    }
    else
        block.clear();
}

std::uint64_t FileInputAudioStream::Core::GetOutputLength() const
{
    return joinedfiles::outputLength(length.load(), ratio.load());
}

// The readers of the files, and the formats that made them when an open had its own; the readers
// go first.
struct FileInputAudioStream::Core::Sources
{
    std::shared_ptr<juce::AudioFormatManager> formats;
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    std::vector<std::int64_t> lengths; // the readers' lengths, as they were opened
};

// The buffers the reading side reads into, and its resampler (none at the files' own rate).
struct FileInputAudioStream::Core::Layout
{
    int channels = 0;
    int stagingLength = 0;
    int resampledLength = 0;
    std::unique_ptr<soxr, ResamplerDeleter> resampler;
};

// What the caller asked of the reading side since it last looked, in the order it takes it: the
// readers, the buffers, a rewind, a seek (input and output sample).
struct FileInputAudioStream::Core::Move
{
    std::optional<std::shared_ptr<Sources>> sources;
    std::optional<Layout> layout;
    bool rewind = false;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> seek;
};

int FileInputAudioStream::Core::GetNumChannels() const
{
    std::lock_guard<std::mutex> l(sourcesLock);
    return sources != nullptr && !sources->readers.empty() && sources->readers[0] != nullptr
               ? static_cast<int>(sources->readers[0]->numChannels)
               : 0;
}

int FileInputAudioStream::Core::GetRingCapacity() const
{
    auto* r = ring.get();
    return r != nullptr ? r->GetCapacity() : 0;
}

const juce::AudioFormatReader* FileInputAudioStream::Core::GetFirstReader() const
{
    std::lock_guard<std::mutex> l(sourcesLock);
    return sources == nullptr || sources->readers.empty() ? nullptr : sources->readers[0].get();
}

// What an open found: the readers of every file, or `failed` with none.
struct FileInputAudioStream::Core::Opened
{
    std::shared_ptr<juce::AudioFormatManager> formats;
    std::vector<std::unique_ptr<juce::AudioFormatReader>> readers;
    std::vector<std::int64_t> lengths;
    std::uint64_t total = 0;
    bool failed = false;
};

// An open on its own thread, shared by that thread and the stream's message thread: whichever
// comes first after it has ended takes `result` (the stream within its patience, else the
// posted answer).
struct FileInputAudioStream::Core::Opening
{
    juce::StringArray list;
    platform::PatientOpen<Opened> answer;
};

FileInputAudioStream::Core::Opened FileInputAudioStream::Core::OpenAll(const juce::StringArray& list, platform::FileOpener& opener,
                                                           juce::AudioFormatManager& formats)
{
    Opened opened;
    for (const auto& path : list)
    {
        std::unique_ptr<juce::AudioFormatReader> reader;
        // Whether it is a regular file is the opener's to find: it looks at the file once.
        if (path.isNotEmpty() && juce::File::isAbsolutePath(path))
            reader.reset(platform::openAudioReader(formats, opener, path));
        if (reader == nullptr || reader->numChannels < 1 || reader->numChannels > mostChannels
            || !plausibleRate(reader->sampleRate) || reader->lengthInSamples < 0)
        {
            // Nothing is opened when one of the files cannot be read: say so rather than
            // playing or exporting the wrong length.
            opened.readers.clear();
            opened.lengths.clear();
            opened.total = 0;
            opened.failed = true;
            return opened;
        }
        opened.lengths.push_back(reader->lengthInSamples);
        opened.readers.push_back(std::move(reader));
    }
    if (const auto total = joinedfiles::totalLength(opened.lengths))
        opened.total = *total;
    else
    {
        opened.readers.clear();
        opened.lengths.clear();
        opened.failed = true;
    }
    return opened;
}

void FileInputAudioStream::Core::OnFilesChanged(const juce::StringArray& list)
{
    auto* messages = juce::MessageManager::getInstanceWithoutCreating();
    if (!opensInBackground || list.isEmpty() || messages == nullptr || !messages->isThisTheMessageThread())
    {
        pendingOpen.reset();
        Install(list, OpenAll(list, *opener, formatManager));
        if (opening.get())
            opening.set(false);
        return;
    }

    // Until the open has ended the stream has nothing of the old files nor of the new.
    failed = false;
    SetSources(nullptr);
    length = 0;
    if (pendingOpen != nullptr && pendingOpen->list == list)
    {
        if (!pendingOpen->answer.Answered())
            return; // that open is still out: nobody waits for one file twice
    }

    auto job = std::make_shared<Opening>();
    job->list = list;
    pendingOpen = job;
    if (alive == nullptr)
        alive = std::make_shared<Core*>(this);
    std::thread([job, weak = std::weak_ptr<Core*>(alive), openerToUse = opener,
                 fill = openingFormats, formats = &formatManager] {
        std::shared_ptr<juce::AudioFormatManager> own;
        if (fill)
        {
            own = std::make_shared<juce::AudioFormatManager>();
            fill(*own);
        }
        auto result = OpenAll(job->list, *openerToUse, own != nullptr ? *own : *formats);
        result.formats = std::move(own);
        job->answer.Hand(std::move(result));
        juce::MessageManager::callAsync([job, weak] {
            const auto token = weak.lock();
            auto* self = token != nullptr ? *token : nullptr;
            if (self == nullptr || self->pendingOpen != job)
                return;
            auto late = job->answer.TakeLate();
            if (! late)
                return;
            self->pendingOpen.reset();
            if (self->beforeLateOpen)
                self->beforeLateOpen();
            self->Install(job->list, std::move(*late));
            self->opening.set(false);
        });
        // What nobody took (the stream went, or other files came) goes here, on this thread.
    }).detach();

    // A file that answers is opened at once, as if on this thread; one that does not is not
    // waited for past the patience.
    auto& clock = openClock != nullptr ? *openClock : platform::systemClock();
    auto now = job->answer.WaitFor(clock, openPatience);
    if (!now)
    {
        opening.set(true);
        return;
    }
    pendingOpen.reset();
    Install(list, std::move(*now));
    if (opening.get())
        opening.set(false);
}

void FileInputAudioStream::Core::SetSources(std::shared_ptr<Sources> next)
{
    {
        std::lock_guard<std::mutex> l(sourcesLock);
        sources = next;
    }
    Move move;
    move.sources = std::move(next);
    Post(std::move(move), false);
}

void FileInputAudioStream::Core::Install(const juce::StringArray& list, Opened&& opened)
{
    failed = opened.failed;
    std::shared_ptr<Sources> next;
    if (!opened.failed && !opened.readers.empty())
    {
        next = std::make_shared<Sources>();
        next->formats = std::move(opened.formats);
        next->readers = std::move(opened.readers);
        next->lengths = std::move(opened.lengths);
    }
    SetSources(std::move(next));
    length = opened.total;
    if (failed)
        return;

    Prepare();

    // With no files the reading side idles; it is not taken off the thread here, where that
    // would wait for a read under way.
    if (!list.isEmpty())
    {
        registered = true;
        Schedule();
    }
}

void FileInputAudioStream::Core::Prepare()
{
    std::shared_ptr<Sources> current;
    {
        std::lock_guard<std::mutex> l(sourcesLock);
        current = sources;
    }
    const std::uint64_t bs = blockSize.get();
    const double rate = sampleRate.get();
    if (current == nullptr || current->readers.empty() || current->readers[0] == nullptr || bs == 0
        || bs > largestBlockSize || rate == 0.0 || current->readers[0]->numChannels < 1)
        return;

    const auto* first = current->readers[0].get();
    const int channels = static_cast<int>(first->numChannels);
    const double fileRate = first->sampleRate;
    const auto block = static_cast<int>(bs);
    int capacity = 4 * block;
    if (capacity < 1024)
        capacity = ((1024 + block - 1) / block) * block;
    const int half = capacity / 2;
    const double fileRatio = fileRate / rate;
    const double stagingLength = fileRatio == 1.0 ? half : std::ceil(half * fileRatio) + 8;

    const auto refuse = [&] {
        // Nothing sensible can be played from here: say so rather than size buffers from it.
        {
            std::lock_guard<std::mutex> ql(ringLock);
            ring.reset();
        }
        failed = true;
        Move move;
        move.layout = Layout {};
        Post(std::move(move), true);
    };
    if (!plausibleRate(rate) || !plausibleRate(fileRate) || channels > static_cast<int>(mostChannels)
        || double(channels) * capacity > mostBufferedSamples || double(channels) * stagingLength > mostBufferedSamples)
    {
        refuse();
        return;
    }

    Layout layout;
    layout.channels = channels;
    if (fileRatio != 1.0)
    {
        // High quality (20-bit precision, linear phase), flat to 95 % of the lower rate's Nyquist
        // frequency: aliases no louder, a wider band and less ripple than sox's default, in less
        // processor time than the very high quality, whose band and ripple fall just short of
        // sox's (bench/README.md). Split channels, one thread.
        const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
        soxr_quality_spec_t quality = soxr_quality_spec(SOXR_HQ, 0);
        quality.passband_end = 0.95;
        const soxr_runtime_spec_t runtime = soxr_runtime_spec(1);
        soxr_error_t error = nullptr;
        layout.resampler.reset(soxr_create(fileRate, rate, static_cast<unsigned>(channels), &error, &io, &quality, &runtime));
        if (layout.resampler == nullptr || error != nullptr)
        {
            refuse();
            return;
        }
        layout.resampledLength = half;
        layout.stagingLength = static_cast<int>(stagingLength);
    }
    else
        layout.stagingLength = half;

    blockMilliseconds.store(static_cast<int>(static_cast<double>(bs) * 1000.0 / rate), std::memory_order_relaxed);
    ratio = fileRatio;
    {
        std::lock_guard<std::mutex> ql(ringLock);
        ring = std::make_unique<CircularAudioBuffer>(channels, capacity);
    }
    // A block read for the old buffers is gone with them.
    Move move;
    move.layout = std::move(layout);
    Post(std::move(move), true);

    if (registered)
        Wake();
    Reset();
}

void FileInputAudioStream::Core::ApplyLayout(const Layout& layout)
{
    staging.setSize(layout.channels, layout.stagingLength);
    resampled.setSize(layout.resampledLength > 0 ? layout.channels : 0, layout.resampledLength);
}

void FileInputAudioStream::Core::Post(Move&& move, bool flush)
{
    const bool moves = move.rewind || move.seek.has_value();
    {
        std::lock_guard<std::mutex> ql(ringLock);
        if (flush && ring != nullptr)
            ring->Reset();
        std::lock_guard<std::mutex> pl(postLock);
        if (posted == nullptr)
            posted = std::make_unique<Move>();
        if (move.sources)
            posted->sources = std::move(move.sources);
        if (move.layout)
            posted->layout = std::move(move.layout);
        if (move.rewind)
        {
            posted->rewind = true;
            posted->seek.reset();
        }
        if (move.seek)
            posted->seek = move.seek;
        if (flush)
            ++flushes;
    }
    if (moves)
        endReached = false;

    // A read under way holds the lock: the reading side takes the move once it has returned.
    std::unique_lock<std::recursive_mutex> rl(readerLock, std::try_to_lock);
    if (rl.owns_lock())
        TakePosted();
    else if (registered)
        Wake();
}

void FileInputAudioStream::Core::TakePosted()
{
    std::unique_ptr<Move> move;
    const auto before = flushesSeen;
    {
        std::lock_guard<std::mutex> pl(postLock);
        move = std::move(posted);
        flushesSeen = flushes.load();
    }
    if (flushesSeen != before)
        blockDelivered = true; // read for what was flushed
    if (move == nullptr)
        return;
    if (move->sources)
        reading = std::move(*move->sources); // the readers replaced go here, no read of theirs under way
    if (move->layout)
    {
        resampler = std::move(move->layout->resampler);
        ApplyLayout(*move->layout);
        blockDelivered = true;
    }
    if (move->rewind)
    {
        position = 0;
        producedPosition = 0;
        blockDelivered = true;
        endReached = false;
        staging.clear();
        ResetResampler();
    }
    if (move->seek)
    {
        position = move->seek->first;
        producedPosition = move->seek->second;
        endReached = false;
        ResetResampler();
    }
}

void FileInputAudioStream::Core::ResetResampler()
{
    stagedStart = 0;
    stagedCount = 0;
    inputEnded = false;
    if (resampler != nullptr)
        soxr_clear(resampler.get());
}

void FileInputAudioStream::Core::Reset()
{
    Move move;
    move.rewind = true;
    Post(std::move(move), true);
    if (failed)
        OnFilesChanged(files.get());
}

void FileInputAudioStream::Core::SetPosition(std::uint64_t outputSample, bool flush)
{
    Move move;
    move.seek = std::make_pair(joinedfiles::inputPosition(outputSample, ratio.load()), outputSample);
    Post(std::move(move), flush);
}

void FileInputAudioStream::Core::SetReadPosition(std::uint64_t outputSample)
{
    SetPosition(outputSample, false);
}

bool FileInputAudioStream::Core::ReadFromFiles(float* const* destination, int numChannels, int destOffset, int count)
{
    float* pointers[64];
    const int channels = std::min(numChannels, 64);
    for (int done = 0; done < count;)
    {
        const auto stretch = joinedfiles::stretchAt(reading->lengths, position.load() + static_cast<std::uint64_t>(done),
                                                    static_cast<std::uint64_t>(count - done));
        if (!stretch)
            break;
        const int take = static_cast<int>(stretch->count);
        for (int c = 0; c < channels; ++c)
            pointers[c] = destination[c] + destOffset + done;
        if (!quor::readFloatSamples(*reading->readers[stretch->file], pointers, channels,
                                    static_cast<juce::int64>(stretch->start), take))
            return false;
        done += take;
    }
    return true;
}

bool FileInputAudioStream::Core::Resample()
{
    // Fills `resampled` with the next block of output: reads the files as the resampler asks for
    // input, announces their end once they are used up, and pads with silence after the last
    // sample the output holds.
    const int channels = staging.getNumChannels();
    const int capacity = staging.getNumSamples();
    const int block = resampled.getNumSamples();
    const std::uint64_t len = length.load();
    const float* in[64];
    float* out[64];
    int produced = 0;
    int idle = 0;
    while (produced < block)
    {
        if (stagedCount == 0 && !inputEnded)
        {
            const std::uint64_t pos = position.load();
            const int n = static_cast<int>(std::min<std::uint64_t>(len > pos ? len - pos : 0, (std::uint64_t) capacity));
            if (n > 0)
            {
                if (!ReadFromFiles(staging.getArrayOfWritePointers(), channels, 0, n))
                    return false;
                position += static_cast<std::uint64_t>(n);
                stagedStart = 0;
                stagedCount = n;
            }
            else
                inputEnded = true;
        }
        for (int c = 0; c < channels; ++c)
        {
            in[c] = staging.getReadPointer(c, stagedStart);
            out[c] = resampled.getWritePointer(c, produced);
        }
        size_t taken = 0, made = 0;
        const bool announceEnd = inputEnded && stagedCount == 0;
        if (soxr_process(resampler.get(), announceEnd ? nullptr : static_cast<soxr_in_t>(in), (size_t) stagedCount,
                         &taken, static_cast<soxr_out_t>(out), (size_t) (block - produced), &made)
            != nullptr)
            return false;
        stagedStart += static_cast<int>(taken);
        stagedCount -= static_cast<int>(taken);
        produced += static_cast<int>(made);
        if (taken == 0 && made == 0 && (announceEnd || ++idle > 4))
            break; // everything is out
    }
    if (produced < block)
        resampled.clear(produced, block - produced);

    // Exactly the output length: the filter's tail beyond it is not audio of the recording.
    const std::uint64_t first = producedPosition.load();
    const std::uint64_t total = GetOutputLength();
    if (first + static_cast<std::uint64_t>(block) > total)
    {
        const int keep = first >= total ? 0 : static_cast<int>(total - first);
        resampled.clear(keep, block - keep);
    }
    producedPosition += static_cast<std::uint64_t>(block);
    return true;
}

int FileInputAudioStream::Core::useTimeSlice()
{
    const int normal = offline ? 0 : std::min(blockMilliseconds.load(std::memory_order_relaxed) / 2, 10);

    // The whole slice holds the lock, which the caller only tries: what it posts meanwhile is
    // taken here at the next slice, and a flush among it drops the block of this one.
    std::lock_guard<std::recursive_mutex> rl(readerLock);
    TakePosted();
    const auto* src = reading.get();
    if (src == nullptr || src->readers.empty() || src->readers[0] == nullptr || staging.getNumChannels() == 0
        || staging.getNumSamples() == 0)
        return 100;

    const std::uint64_t len = length.load();
    const bool converting = resampler != nullptr;
    if (blockDelivered && (converting ? producedPosition >= GetOutputLength() : position >= len))
    {
        std::lock_guard<std::mutex> pl(postLock);
        return posted != nullptr ? 0 : 100;
    }

    if (blockDelivered)
    {
        for (auto& reader : src->readers)
            if (auto* in = dynamic_cast<juce::FileInputStream*>(reader->input))
                if (in->failedToOpen())
                {
                    failed = true;
                    registered = false;
                    return -1;
                }

        if (converting)
        {
            if (!Resample())
            {
                failed = true;
                registered = false;
                return -1;
            }
        }
        else
        {
            const int channels = staging.getNumChannels();
            const int capacity = staging.getNumSamples();
            const std::uint64_t pos = position.load();
            const std::uint64_t remaining = len > pos ? len - pos : 0;
            const int n = static_cast<int>(std::min<std::uint64_t>(remaining, (std::uint64_t) capacity));
            if (n < capacity)
                staging.clear(n, capacity - n);
            if (n > 0 && !ReadFromFiles(staging.getArrayOfWritePointers(), channels, 0, n))
            {
                failed = true;
                registered = false;
                return -1;
            }
            position += static_cast<std::uint64_t>(n);
        }
        blockDelivered = false;
    }

    if (betweenReadAndQueue)
        betweenReadAndQueue();

    std::lock_guard<std::mutex> ql(ringLock);
    // A reset, a flushing seek or a rebuild since the block was read has discarded it: it holds
    // audio of the old position and never reaches the ring.
    if (flushes.load() != flushesSeen)
        blockDelivered = true;
    const auto& pending = converting ? resampled : staging;
    if (!blockDelivered && ring != nullptr && ring->GetFreeSpace() >= pending.getNumSamples())
    {
        ring->Write(pending);
        blockDelivered = true;
        endReached = converting ? producedPosition >= GetOutputLength() : position >= length.load();
    }
    std::lock_guard<std::mutex> pl(postLock);
    if (posted != nullptr)
        return 0;
    // An offline stream whose ring is full waits for its consumer, which wakes it as it reads.
    if (offline && !blockDelivered)
        return 10;
    return normal;
}

FileInputAudioStream::FileInputAudioStream(juce::TimeSliceThread& t, juce::AudioFormatManager& fm, bool isOffline)
    : core(std::make_shared<Core>(fm, isOffline)),
      files(core->files),
      sampleRate(core->sampleRate),
      blockSize(core->blockSize),
      thread(t),
      formatManager(fm),
      offline(isOffline),
      opensInBackground(core->opensInBackground),
      opener(core->opener),
      openClock(core->openClock),
      openPatience(core->openPatience),
      openingFormats(core->openingFormats),
      beforeLateOpen(core->beforeLateOpen),
      opening(core->opening),
      betweenReadAndQueue(core->betweenReadAndQueue)
{
}

FileInputAudioStream::~FileInputAudioStream()
{
    core->Stop();
}

std::int64_t FileInputAudioStream::GetNumReady()
{
    return core->GetNumReady();
}

void FileInputAudioStream::Read(juce::AudioBuffer<float>& block)
{
    core->Read(block);
}

void FileInputAudioStream::Reset()
{
    core->Reset();
}

void FileInputAudioStream::SetPosition(std::uint64_t outputSample, bool flush)
{
    core->SetPosition(outputSample, flush);
}

void FileInputAudioStream::SetReadPosition(std::uint64_t outputSample)
{
    core->SetReadPosition(outputSample);
}

std::uint64_t FileInputAudioStream::GetOutputLength() const
{
    return core->GetOutputLength();
}

std::uint64_t FileInputAudioStream::GetLength() const
{
    return core->length.load();
}

double FileInputAudioStream::GetRatio() const
{
    return core->ratio.load();
}

int FileInputAudioStream::GetNumChannels() const
{
    return core->GetNumChannels();
}

bool FileInputAudioStream::HasFailed() const
{
    return core->failed.load();
}

bool FileInputAudioStream::HasReachedEnd() const
{
    return core->endReached.load();
}

int FileInputAudioStream::GetRingCapacity() const
{
    return core->GetRingCapacity();
}

const juce::AudioFormatReader* FileInputAudioStream::GetFirstReader() const
{
    return core->GetFirstReader();
}
