// The robot editor's knob with three detents: a fixed base with its marks, and a red pointer
// with a cap that turn to the start, the middle or the end of the range.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class RobotLookAndFeel : public juce::LookAndFeel_V4
{
public:
    RobotLookAndFeel();
    [[gnu::noinline]] ~RobotLookAndFeel() override; // see TessivLookAndFeel.h

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    std::unique_ptr<juce::Drawable> baseImage, capImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RobotLookAndFeel)
};
