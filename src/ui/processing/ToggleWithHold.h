// The round toggle of the processing editors (block switches, equaliser band switches, mixer
// buttons): a ring in `onColour` while its toggle state is on, black while off, around a dome
// with an optional icon. It tells a tap from a hold: a press that lasts 500 ms emits `held`
// once, as it happens; a release before that emits `tapped`. The button's click handler runs
// on every release over the button, held or not. Moving the mouse does not cancel a hold.
//
// Clicking does not change the toggle state: the owner's click handler changes the property the
// toggle stands for, and the property's change sets the state without notification. Presses on
// a disabled toggle are ignored.
//
// A screen reader reads the toggle as checked while its state is on. Its press is a tap (the
// click, then `tapped`); its toggle is a hold (`held`, then the click of the release) where an
// owner flips something on `held`, else a tap as well. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class ToggleWithHold : public juce::ToggleButton, public juce::Timer
{
public:
    static constexpr int holdMs = 500;
    static constexpr juce::uint32 offRingColour = 0xff000000;
    static constexpr juce::uint32 innerDiscColour = 0xff414141;
    static constexpr juce::uint32 domeTopColour = 0xff414141;
    static constexpr juce::uint32 domeBottomColour = 0xff0a0a0a;

    ToggleWithHold(std::unique_ptr<juce::Drawable> icon, int iconInset);
    ~ToggleWithHold() override;

    sigslot::signal_st<> tapped;
    sigslot::signal_st<> held;
    std::unique_ptr<juce::Drawable> icon;
    int iconInset;
    juce::Colour onColour { 0xff24ff00 };
    int ringThickness = 3;
    // `held` fired during the current press.
    bool holdFired = false;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void timerCallback() override;
    // A tap and a hold as a screen reader makes them; the click comes from the message loop,
    // as juce::Button's own, and `tapped` after it.
    void Tap();
    void Hold();
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ToggleWithHold)
};
