// Reads one audio file, or several back to back as one recording, on a thread of its own,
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
//
// Nor does the stream's end wait for such a read past `openPatience` (on `openClock`): what the
// reading thread works on (the readers, the buffers, the ring) is shared with it, and a thread
// left inside a read ends on its own once the read returns, freeing all of it then; nothing it
// does after that reaches the stream's owner. The thread the stream is given is not where it
// reads: a read that hangs holds no other client of that thread, nor its end.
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

class FileInputAudioStream final : public AudioStream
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
    std::uint64_t GetLength() const;
    double GetRatio() const;
    int GetNumChannels() const;
    bool HasFailed() const;
    bool HasReachedEnd() const;
    // The ring's capacity; 0 before the stream is prepared.
    int GetRingCapacity() const;
    // The first file's reader, or null; only for reading its properties.
    const juce::AudioFormatReader* GetFirstReader() const;

private:
    // Everything the reading thread touches, shared by the stream and that thread.
    class Core;
    std::shared_ptr<Core> core;

public:
    Property_Base<juce::StringArray>& files;
    Property_Base<double>& sampleRate;
    Property_Base<std::uint64_t>& blockSize;

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;
    const bool offline;

    // How the files are opened; all of these are set before `files`.
    bool& opensInBackground;
    std::shared_ptr<platform::FileOpener>& opener;
    platform::Clock*& openClock; // the machine's when null; also what the stream's end waits on
    // How long an open is waited for, and how long the stream's end waits for a read under way.
    std::chrono::milliseconds& openPatience;
    // Fills a format manager of the open's own, made on its thread, which then goes with the
    // readers: an open that outlives the stream (and the formats it was given) on a mount that
    // does not answer then touches nothing of theirs. The stream's formats when empty.
    std::function<void(juce::AudioFormatManager&)>& openingFormats;
    // Runs on the message thread before an open that ended in the background hands its readers
    // over, while the stream still has none: the player stops there (its ring is rebuilt).
    std::function<void()>& beforeLateOpen;
    // True while an open runs in the background. Message thread.
    Property_Base<bool>& opening;

    // Runs on the reading thread after each slice has read its block and before it queues it:
    // the moment where a seek or reset from another thread can land. Nothing unless a test sets
    // it, before `files`.
    std::function<void()>& betweenReadAndQueue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileInputAudioStream)
};
