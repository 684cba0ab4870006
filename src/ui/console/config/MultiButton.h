// One choice of a multitrack panel ("OFF", "Pre-Fader", "Post-Fader"; "Standard", "Expanded"):
// a rounded button with a centred label, drawn in its own colour while it is the current
// choice. It keeps no state of its own; the owner calls SetSelected on every button of a group
// whenever the console's value changes.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultiButton : public juce::Button
{
public:
    MultiButton(const juce::String& text, juce::Colour colour);

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    // Current: the button's colour and dark text; otherwise grey with white text. Becoming
    // current while it shows is announced (nothing is said for a page that is built or bound
    // out of sight, nor for a choice that stays as it was).
    void SetSelected(bool current);

    juce::Label label;
    juce::Colour baseColour;
    juce::Colour topColour, bottomColour;
    bool selected = false;

protected:
    // One choice of its row, checked while current.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultiButton)
};

// The label set-up both multitrack button kinds share.
void setUpMultitrackButtonLabel(juce::Label& label, float pointHeight);
