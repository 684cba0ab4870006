// The echo editors' knob: a turning knob picture inside a fixed scale of 19 yellow ticks.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class EchoLookAndFeel : public juce::LookAndFeel_V4
{
public:
    EchoLookAndFeel();
    [[gnu::noinline]] ~EchoLookAndFeel() override; // see TessivLookAndFeel.h

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    std::unique_ptr<juce::Drawable> knobImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EchoLookAndFeel)
};
