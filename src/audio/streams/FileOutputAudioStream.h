// Writes blocks to an audio file through a background writer on a time-slice thread. Setting
// `file` opens it (after the other properties are set); Reset or destruction completes it.
//
// The file is created new: a path that exists already (or is a link) is refused, so nothing the
// user has is overwritten, and everything is written through the descriptor that created it,
// never through the name again. A file that cannot be created or a format that refuses the
// settings leaves the stream closed with `HasFailed()` true; so does a write that fails (a full
// disk), whether it fails on the writer's thread, while the writer finishes the file, or when
// the file is closed. `GetError()` says why.
#pragma once

#include "core/Property_Base.h"
#include "audio/streams/AudioStream.h"
#include "audio/streams/FileDescriptorOutputStream.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <memory>
#include <mutex>

class FileOutputAudioStream final : public AudioStream,
                                    private juce::AudioFormatWriter::ThreadedWriter::IncomingDataReceiver
{
public:
    static constexpr int minimumQueueSamples = 131072;

    FileOutputAudioStream(juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager);
    ~FileOutputAudioStream() override;

    std::int64_t GetFreeSpace() override { return freeSpace.load(); }
    void Write(const juce::AudioBuffer<float>& block) override;
    std::int64_t GetNumReady() override { return 0; }
    void Read(juce::AudioBuffer<float>&) override {}
    void Reset() override;

    // True while a file is open for writing.
    bool IsOpen() const;
    // True when the last open failed, a block could not be queued although room was reported, or
    // a write to the file or its closing failed.
    bool HasFailed() const;
    // Why the stream failed, for the user; empty while it has not.
    juce::String GetError() const;
    // The path of the file being written or last written.
    juce::String GetPath() const;

    // Completes the file (the writer writes out what is queued and finishes its headers) but
    // keeps the descriptor open, so that chunks can still be appended to the same file. False
    // when a write failed. Reset closes the descriptor.
    bool Finish();
    // A path that opens the file this stream created, whatever has become of its name since;
    // empty when no descriptor is open.
    juce::String GetDescriptorPath() const;

    Property_Base<juce::String> file;
    Property_Base<double> sampleRate { 0.0 };
    Property_Base<std::uint64_t> numChannels { 0 };
    Property_Base<std::uint64_t> blockSize { 0 };
    Property_Base<juce::StringPairArray> metadata { juce::StringPairArray(true) };
    Property_Base<int> bitsPerSample { 24 };
    Property_Base<int> qualityOptionIndex { 0 };

    juce::TimeSliceThread& thread;
    juce::AudioFormatManager& formatManager;

private:
    void OnFileChanged(const juce::String& path);
    void reset(int, double, juce::int64) override {}
    void addBlock(juce::int64, const juce::AudioBuffer<float>&, int, int numSamples) override;

    void FinishLocked();
    void CloseDescriptorLocked();

    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
    int descriptor = -1;
    std::shared_ptr<FileDescriptorOutputStream::WriteStatus> writeStatus;
    juce::String problem;
    mutable std::mutex lock;
    int queueSamples = 0;
    std::atomic<std::int64_t> freeSpace { 0 };
    std::atomic<bool> resetting { false };
    std::atomic<bool> failed { false };
    juce::String openPath;

    sigslot::scoped_connection fileConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileOutputAudioStream)
};
