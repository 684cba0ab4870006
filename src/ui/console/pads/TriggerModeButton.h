// One half of the "Momentary" / "Latching" pair that the effect, mixer and MIDI pad pages show.
// It only draws: the owning page listens for its clicks, writes the pad's trigger mode and sets
// `selected` (and the label's colour) from the value that comes back.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TriggerModeButton : public juce::Button
{
public:
    // mode 0 is momentary, 1 latching; any other mode gives a button without text.
    explicit TriggerModeButton(int mode);

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    juce::Label label;
    bool selected = false;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TriggerModeButton)
};
