// Plays recordings: one file or several back to back, with a play region, fades, looping,
// seeking and a published progress.
#pragma once

#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/Player.h"

class FilePlayer final : public Player
{
public:
    // The player reads through its own stream, on a thread of the stream's own (`thread`, the
    // engine's "Tessiv Background", is handed to it, not read on), which opens its files in the
    // background: until its `opening` turns false a recording whose mount is slow to answer has
    // no length yet.
    FilePlayer(juce::TimeSliceThread& thread, juce::AudioFormatManager& formatManager,
               platform::Clock& clock = platform::systemClock());
    ~FilePlayer() override;

    void Play() override;
    void Stop() override;
    // Moves to output sample `p`; ignored past the end. While stopped or paused the move is
    // applied by the next Play.
    void SetPosition(std::uint64_t p);

    // The 50 ms tick: publishes the play state and progress, ends or loops at the end.
    void timerCallback() override;

    std::uint64_t GetLength() const { return GetLengthInOutputSamples(); }
    FileInputAudioStream& GetStream() { return *inputStream; }

    Property_Base<juce::String> file;
    Property_Base<juce::StringArray> files;
    Property_Base<bool> loop { false };
    Property_Base<float> progress { 0.0f };

    // The play region and fade points as fractions of the length; 0 in the last two means 1.
    double regionStart = 0.0;
    double fadeInPoint = 0.0;
    double fadeOutPoint = 1.0;
    double regionEnd = 1.0;

private:
    std::uint64_t GetLengthInOutputSamples() const override;
    void OnFileChanged(const juce::String& path);
    void OnFilesChanged(const juce::StringArray& list);
    void PublishProgress(std::uint64_t at, std::uint64_t length);

    FileInputAudioStream* inputStream = nullptr;
    std::int64_t pendingSeek = -1;

    sigslot::scoped_connection fileConnection, filesConnection, filesLink, rateLink, blockLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FilePlayer)
};
