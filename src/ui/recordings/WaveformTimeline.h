// The time ruler under the waveform: ten ticks per visible window, each with the elapsed time
// of the recording above and the time of day below. Ticks before the recording's start are left
// out.
#pragma once

#include "ui/recordings/WaveformPanel.h"

#include <functional>
#include <map>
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
    // Calls `tick` with the x of each tick in view, left to right, and the time at it in
    // milliseconds of the recording.
    void ForEachTick(const std::function<void(double x, double ms)>& tick) const;

    // The two texts of a tick drawn once into an image, by the tick's millisecond: the ruler
    // scrolls under them on every tick of playback. Only the part of the label that the texts
    // touch is kept, and where it lies in the label (the rest is the ruler's black). Valid for
    // the label width, the kind of elapsed time, the start and the pixel format (of what they are
    // copied onto) they were drawn with.
    struct Label
    {
        juce::Image image;
        juce::Point<int> at;
    };
    std::map<juce::int64, Label> labels;
    // The current paint's ticks and their labels (null: none drawn), kept to save an allocation.
    struct PlacedTick
    {
        double x;
        const Label* label;
    };
    std::vector<PlacedTick> ticks;
    int labelsWidth = 0;
    bool labelsTenths = false;
    juce::int64 labelsStart = 0;
    juce::Image::PixelFormat labelsFormat = juce::Image::RGB;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Timeline)
};
