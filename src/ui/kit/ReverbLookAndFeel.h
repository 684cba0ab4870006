// The reverb editors' knobs: a turning knob picture with a white pointer running inward from
// its top edge. Kind 0 is the small knob, kinds 1 and 2 the large one with a longer, thicker
// pointer each.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ReverbLookAndFeel : public juce::LookAndFeel_V4
{
public:
    explicit ReverbLookAndFeel(int kind);
    [[gnu::noinline]] ~ReverbLookAndFeel() override; // see TessivLookAndFeel.h

    void drawRotarySlider(juce::Graphics&, int x, int y, int width, int height, float sliderPosProportional,
                          float rotaryStartAngle, float rotaryEndAngle, juce::Slider&) override;

    struct Pointer
    {
        float length, thickness;
    };
    // The pointer of a kind; length and thickness 0 for a kind other than 0 to 2.
    static Pointer pointerFor(int kind);

    std::unique_ptr<juce::Drawable> knobImage;
    const int kind;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReverbLookAndFeel)
};
