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
    // touch is kept, and where it lies in the label (the rest is the ruler's black).
    struct Label
    {
        juce::Image image;
        juce::Point<int> at;
    };
    // The labels drawn with one label width, kind of elapsed time, start and pixel format (of
    // what they are copied onto). The sets of the last few zooms are kept, most recent first, so
    // that zooming back and forth over the same stretch draws no text again; past
    // `keptLabels` labels in all, the oldest sets go, and then the current set's labels out of view.
    struct LabelSet
    {
        int width = 0;
        bool tenths = false;
        juce::int64 start = 0;
        juce::Image::PixelFormat format = juce::Image::RGB;
        std::map<juce::int64, Label> labels;
    };
    static constexpr size_t keptLabels = 512;
    std::vector<LabelSet> labelSets;
    // Makes the set for these the first, found or new.
    LabelSet& labelSetFor(int width, bool tenths, juce::int64 start, juce::Image::PixelFormat format);
    // The current paint's ticks and their labels (null: none drawn), kept to save an allocation.
    struct PlacedTick
    {
        double x;
        juce::int64 key;
        const Label* label;
    };
    std::vector<PlacedTick> ticks;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Timeline)
};
