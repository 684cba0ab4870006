// The time ruler under the waveform: ten ticks per visible window, each with the elapsed time
// of the recording above and the time of day below. Ticks before the recording's start are left
// out.
#pragma once

#include "ui/recordings/WaveformPanel.h"

#include <vector>

class WaveformPanel::Timeline : public juce::Component
{
public:
    explicit Timeline(Property_Base<juce::Time>& recordingStart);
    ~Timeline() override;

    void paint(juce::Graphics&) override;

    // One tick of the ruler: where it is drawn and its two texts.
    struct Tick
    {
        float x;
        juce::String elapsed;
        juce::String clock;
    };
    // The ticks in view, left to right; none without a scale or an interval.
    std::vector<Tick> Ticks() const;

    Property_Base<int> centreX { 0 };
    Property_Base<std::uint64_t> positionMs { 0 };
    Property_Base<double> pixelsPerMs { 0.0 };
    // Seconds between two ticks.
    Property_Base<double> tickSeconds { 0.0 };
    Property_Base<juce::Time>& recordingStart;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Timeline)
};
