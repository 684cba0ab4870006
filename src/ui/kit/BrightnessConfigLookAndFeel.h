// The brightness sliders of the console's device settings: a dark track with a white value part
// and round silver thumbs. Only horizontal one- and two-value sliders are drawn.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class BrightnessConfigLookAndFeel : public juce::LookAndFeel_V4
{
public:
    BrightnessConfigLookAndFeel() = default;
    [[gnu::noinline]] ~BrightnessConfigLookAndFeel() override; // see TessivLookAndFeel.h

    void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                          float maxSliderPos, const juce::Slider::SliderStyle, juce::Slider&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BrightnessConfigLookAndFeel)
};
