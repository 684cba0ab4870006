// The video console pages' look: the application's look, except that a text button can carry
// its own face as a vertical gradient per toggle state (the "gradientTop/BottomOn/OffKey"
// entries of its property set, ARGB integers), and that its text colour follows the toggle
// state rather than the press.
#pragma once

#include "ui/kit/TessivLookAndFeel.h"

class LookAndFeelWithGradients : public TessivLookAndFeel
{
public:
    LookAndFeelWithGradients();
    [[gnu::noinline]] ~LookAndFeelWithGradients() override; // see TessivLookAndFeel.h

    void drawButtonBackground(juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void drawButtonText(juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                        bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LookAndFeelWithGradients)
};
