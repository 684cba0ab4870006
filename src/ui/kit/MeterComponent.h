// One or two level bars with a peak mark each, on a colour gradient over a decibel range. The
// owner pushes linear levels; once a level moves by a whole pixel the meter repaints only the
// pixels it changed, and paints by clipping a prepared image of the full bar. It keeps no timer
// and never decays what it is given. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <utility>
#include <vector>

class MeterComponent : public juce::Component
{
public:
    enum Orientation
    {
        Vertical = 0,   // bars grow upwards
        Horizontal = 1  // bars grow to the right
    };

    struct ColoursInfo
    {
        // Fills the whole meter; opaque unless fully transparent.
        juce::Colour background { 0x00000000u };
        // The empty part of each bar.
        juce::Colour trough { 0xff282828u };
        // The gradient at level 0 (bottom or left) and at level 1 (top or right).
        juce::Colour low { 0xff24ff00u };
        juce::Colour high { 0xffff0000u };
        // More gradient colours at their levels (0 to 1).
        std::vector<std::pair<float, juce::Colour>> stops { { 0.69f, juce::Colour(0xff24ff00u) },
                                                             { 0.76f, juce::Colour(0xffffe600u) },
                                                             { 0.9f, juce::Colour(0xffffe600u) } };

        bool operator==(const ColoursInfo& o) const
        {
            return background == o.background && trough == o.trough && low == o.low && high == o.high
                   && stops == o.stops;
        }
        bool operator!=(const ColoursInfo& o) const { return ! (*this == o); }
    };

    explicit MeterComponent(Orientation orientation);
    ~MeterComponent() override;

    // Linear levels of channel one and two (1.0 = full scale).
    void SetLevels(std::pair<float, float> levels);
    void SetPeakLevels(std::pair<float, float> peakLevels);

    void resized() override;
    void paint(juce::Graphics&) override;

    Property_Base<bool> stereo { false };
    // Pixels between the two bars.
    Property_Base<int> stereoGap { 5 };
    Property_Base<int> peakThickness { 2 };
    // Bars grow from the top (or the right), and levels are raised by the range's maximum.
    Property_Base<bool> inverted { false };
    // The decibels shown, (minimum, maximum).
    Property_Base<std::pair<float, float>> decibelRange { { -60.0f, 0.0f } };
    Property_Base<ColoursInfo> colours;
    // In mono, the bar shows the louder of the two levels.
    Property_Base<bool> monoShowsLouder { false };

    // A level as a share of the bar (0 to 1), and a peak (at most 1, at or below 0 for none).
    float levelPosition(float linear) const;
    float peakPosition(float linear) const;

    const Orientation orientation;
    int channelCount = 1;
    std::array<juce::Rectangle<int>, 2> channelBounds;
    // What is drawn now, as shares of the bar length.
    std::array<float, 2> levels { 0.0f, 0.0f };
    std::array<float, 2> peaks { 0.0f, 0.0f };
    juce::ColourGradient gradient;
    // Backdrop and troughs, and one full bar; invalid until the meter has a size.
    juce::Image backgroundImage, barImage;
    // The bar image as runs of one colour along the bar (from its top or its left), taken from
    // its pixels when no colour is half transparent; empty otherwise. Paint then fills each run
    // that a lit part or a mark covers, a plain fill, instead of copying the image through a clip.
    struct Band
    {
        int start, length;
        juce::Colour colour;
    };
    std::vector<Band> bands;

    // Where a channel's lit part and its peak mark are drawn.
    juce::Rectangle<int> litArea(int channel) const;
    juce::Rectangle<int> peakMark(int channel) const;

private:
    void RebuildBands();
    void FillFromBands(juce::Graphics&, juce::Rectangle<int> bar, juce::Rectangle<int> area) const;
    // The part of an area of a channel that its lit part leaves out.
    juce::Rectangle<int> unlitPart(juce::Rectangle<int> area, juce::Rectangle<int> lit) const;
    void Store(std::array<float, 2>& stored, float p1, float p2);
    void RepaintWhatMoved();
    void ColoursChanged();
    void RebuildGradient();
    void RebuildImages();

    // Each channel's lit part and mark as last asked to be drawn.
    struct Drawn
    {
        juce::Rectangle<int> lit, mark;
    };
    std::array<Drawn, 2> shown;

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MeterComponent)
};
