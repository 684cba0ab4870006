// The basic processing knobs of a console channel's source page: a dark knob with the value
// shown as a pie around it, and text buttons in the regular weight at a size of their own.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class ASLookAndFeel : public juce::LookAndFeel_V4
{
public:
    ASLookAndFeel();
    [[gnu::noinline]] ~ASLookAndFeel() override; // see TessivLookAndFeel.h

    juce::Font getTextButtonFont(juce::TextButton&, int buttonHeight) override;
    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    // Point height of text-button fonts.
    float buttonFontHeight = 22.0f;
    bool drawValuePie = true;
    juce::Colour pieColour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ASLookAndFeel)
};
