// The fader of the streaming console's pages: a black track, a white cap and two white marks
// at the fader's nominal level.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class VocaloLookAndFeel : public juce::LookAndFeel_V4
{
public:
    VocaloLookAndFeel() = default;
    [[gnu::noinline]] ~VocaloLookAndFeel() override; // see TessivLookAndFeel.h

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloLookAndFeel)
};
