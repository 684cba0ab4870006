// The master processing knobs: a small cap that turns inside a lime ring showing the value.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MasterProcessorLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MasterProcessorLookAndFeel();
    [[gnu::noinline]] ~MasterProcessorLookAndFeel() override; // see TessivLookAndFeel.h

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    std::unique_ptr<juce::Drawable> knobImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MasterProcessorLookAndFeel)
};
