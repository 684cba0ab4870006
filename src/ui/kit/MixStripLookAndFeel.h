// The fader of a mixer strip on the console's routing page: a black slot, a level mark, an
// optional blue span between the level and the cap, and the cap. It reads the fader's two
// values at each paint.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MixStripLookAndFeel : public juce::LookAndFeel_V4
{
public:
    // levelSource: the level as a share (0 to 1) of the track height from the bottom;
    // markerSource: whether the span between level and cap is highlighted. Both outlive the look.
    MixStripLookAndFeel(Property_Base<float>& levelSource, Property_Base<bool>& markerSource);
    [[gnu::noinline]] ~MixStripLookAndFeel() override; // see TessivLookAndFeel.h

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;
    int getSliderThumbRadius(juce::Slider&) override;

    Property_Base<float>& levelSource;
    Property_Base<bool>& markerSource;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MixStripLookAndFeel)
};
