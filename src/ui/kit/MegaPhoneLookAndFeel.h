// The megaphone editor's knob: a large grey knob face with white details that turns with the value.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class MegaPhoneLookAndFeel : public juce::LookAndFeel_V4
{
public:
    MegaPhoneLookAndFeel();
    [[gnu::noinline]] ~MegaPhoneLookAndFeel() override; // see TessivLookAndFeel.h

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    std::unique_ptr<juce::Drawable> knobImage;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MegaPhoneLookAndFeel)
};
