// A knob that also tells its owner when it was pressed and held still for half a second: `held`
// fires once per press, unless the press ends first or the mouse moves 6 pixels or more from
// where it went down. The equaliser uses it to swap a band's gain knob for its Q knob. Presses
// on a disabled knob are ignored. A screen reader's press on the knob is the hold: `held` fires
// (unless the owner gives the press another function). Message thread only.
#pragma once

#include "ui/processing/ParameterRotary.h"

class ParameterRotaryWithHold : public ParameterRotary, public juce::Timer
{
public:
    static constexpr int holdMs = 500;
    // A press that moves this far (rounded) is a drag, not a hold.
    static constexpr int dragDistance = 6;

    ParameterRotaryWithHold(juce::String name, juce::String unit, float minimum, float maximum);
    ~ParameterRotaryWithHold() override;

    sigslot::signal_st<> held;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void timerCallback() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterRotaryWithHold)
};
