// Reads one audio file, or several back to back as one recording, on a time-slice thread,
// converts it to `sampleRate` and queues it in a ring that the consumer reads without locking.
//
// Rate conversion is libsoxr's high-quality band-limited resampler. Its filter delay is taken
// out (output sample k is the input at k × ratio), and the stream produces exactly
// `GetOutputLength()` samples of audio from the start (padded with silence to whole blocks).
//
// Setting `files` opens the files and rewinds; setting `sampleRate` or `blockSize` rebuilds the
// ring. A stream that `opensInBackground` (the player's) opens its files on a thread of its own
// when they are set on the message thread: a file on a mount that stopped answering holds that
// thread, never the window. It waits `openPatience` for the open (on `openClock`) and otherwise
// goes on with no readers and `opening` true; once the open has ended, on the message thread,
// it takes the readers (or fails), and `opening` turns false with the length, the readers and
// `HasFailed` current. A later `files` drops the answer of an earlier open; while an open of the
// same files is still out, setting them again starts no second one. A file whose reader claims a rate outside 1-768 kHz or more than 64 channels is refused
// like an unreadable one (`HasFailed`), as is an output rate outside that range; no buffer is
// sized beyond those bounds, whatever a reader says. The consumer must not be reading while the stream is reset, repositioned with a flush or
// rebuilt.
//
// The thread that sets the files (the message thread for the player) never waits for a read: a
// file on a mount that stops answering in the middle of playback holds the reading thread inside
// its read, not the caller of `Reset`, `SetPosition`, `files` or the format. Such a call empties
// the ring at once where it flushes, and leaves its move to the reading side, which takes it
// before its next read (at once when no read is under way); what was read before it is dropped
// where the move flushes. Readers that are replaced while a read of theirs is under way go once
// that read has returned, on the reading thread. A read that never returns leaves the stream
// silent, its ring empty, and its caller free.
#pragma once

#include "core/Property_Base.h"
#include "audio/streams/CircularAudioBuffer.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

struct soxr;

class FileInputAudioStream final : public AudioStream, private juce::TimeSliceClient
{
public:
    FileInputAudioStream(juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager, bool offline);
    ~FileInputAudioStream() override;

    std::int64_t GetFreeSpace() override { return 0; }
    void Write(const juce::AudioBuffer<float>&) override {}
    std::int64_t GetNumReady() override;
    void Read(juce::AudioBuffer<float>& block) override;
    void Reset() override;

    // Moves the read position to `outputSample` (counted at the output rate). With `flush` the
    // queued audio is discarded, and so is a block the reading thread has read but not queued
    // yet; without it, what is queued still plays first.
    void SetPosition(std::uint64_t outputSample, bool flush);
    // Moves the read position without touching the ring or the staged block.
    void SetReadPosition(std::uint64_t outputSample);

    // The length of the files in samples at the output rate.
    std::uint64_t GetOutputLength() const;
    std::uint64_t GetLength() const { return length.load(); }
    double GetRatio() const { return ratio.load(); }
    int GetNumChannels() const;
    bool HasFailed() const { return failed.load(); }
    bool HasReachedEnd() const { return endReached.load(); }
    // The ring's capacity; 0 before the stream is prepared.
    int GetRingCapacity() const;
    // The first file's reader, or null; only for reading its properties.
    const juce::AudioFormatReader* GetFirstReader() const;

    Property_Base<juce::StringArray> files;
    Property_Base<double> sampleRate { 0.0 };
    Property_Base<std::uint64_t> blockSize { 0 };

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;
    const bool offline;

    // How the files are opened; all of these are set before `files`.
    bool opensInBackground = false;
    std::shared_ptr<platform::FileOpener> opener = platform::systemFileOpener();
    platform::Clock* openClock = nullptr; // the machine's when null
    std::chrono::milliseconds openPatience { 50 };
    // Fills a format manager of the open's own, made on its thread, which then goes with the
    // readers: an open that outlives the stream (and the formats it was given) on a mount that
    // does not answer then touches nothing of theirs. The stream's formats when empty.
    std::function<void(juce::AudioFormatManager&)> openingFormats;
    // Runs on the message thread before an open that ended in the background hands its readers
    // over, while the stream still has none: the player stops there (its ring is rebuilt).
    std::function<void()> beforeLateOpen;
    // True while an open runs in the background. Message thread.
    Property_Base<bool> opening { false };

    // Runs on the reading thread after each slice has read its block and before it queues it:
    // the moment where a seek or reset from another thread can land. Nothing unless a test sets
    // it, before `files`.
    std::function<void()> betweenReadAndQueue;

private:
    int useTimeSlice() override;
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
    std::shared_ptr<FileInputAudioStream*> alive;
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
    std::atomic<std::uint64_t> length { 0 };
    std::atomic<std::uint64_t> position { 0 };
    bool blockDelivered = true;
    std::atomic<bool> endReached { false };
    std::atomic<double> ratio { 1.0 };
    struct ResamplerDeleter
    {
        void operator()(soxr* r) const noexcept;
    };
    std::unique_ptr<soxr, ResamplerDeleter> resampler;
    juce::AudioBuffer<float> resampled;
    // Written when the stream is prepared, read by the reading thread's slices before they lock.
    std::atomic<int> blockMilliseconds { 0 };
    std::atomic<bool> failed { false };
    std::atomic<bool> registered { false };

    // Rate conversion: the input in `staging` the resampler has not taken yet, whether the files'
    // end has been announced to it, and the output sample the next block starts with.
    int stagedStart = 0;
    int stagedCount = 0;
    bool inputEnded = false;
    std::atomic<std::uint64_t> producedPosition { 0 };

    sigslot::scoped_connection filesConnection, rateConnection, blockConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileInputAudioStream)
};
