// Writes blocks to an audio file through a background writer on a time-slice thread. Setting
// `file` opens it (after the other properties are set); Reset or destruction completes it.
//
// The file is created new: a path that exists already is refused, so nothing the user has is
// overwritten. A file that cannot be created or a format that refuses the settings leaves the
// stream closed with `HasFailed()` true.
#pragma once

#include "core/Property_Base.h"
#include "audio/streams/AudioStream.h"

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
    // True when the last open failed, or a block could not be queued although room was reported.
    bool HasFailed() const { return failed.load(); }
    // The path of the file being written or last written.
    juce::String GetPath() const;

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

    std::unique_ptr<juce::AudioFormatWriter::ThreadedWriter> writer;
    mutable std::mutex lock;
    int queueSamples = 0;
    std::atomic<std::int64_t> freeSpace { 0 };
    std::atomic<bool> resetting { false };
    std::atomic<bool> failed { false };
    juce::String openPath;

    sigslot::scoped_connection fileConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FileOutputAudioStream)
};
