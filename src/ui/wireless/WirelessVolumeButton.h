// The 56 x 56 stepper box of the wireless pages: a value with its unit, and a minus and a plus
// under it. A press anywhere in the left half steps down, anywhere in the right half steps up,
// repeating while held (300 ms, then every 140 ms, after ten repeats every 60 ms). The box only
// holds its value: the owner connects `value` to a device property, whose domain the box is made
// with (WirelessDomains.h). The value may lie outside it, as the device sent it: the box shows
// the nearest within, and steps from what it shows, so that a step past either end, and a + from
// a value above the top (a - from one below the bottom), writes nothing. A disabled box shows
// only its frame. A screen reader reads the box as one value named by its description, and presses
// the minus and plus as a click does. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "core/ValueDomain.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

class WirelessVolumeButton : public juce::Component, public juce::Button::Listener
{
public:
    // `domain`: a whole number's, of whatever integer type its property holds.
    WirelessVolumeButton(const juce::String& unit, const ValueDomain& domain);
    ~WirelessVolumeButton() override;

    Property_Base<int> value { 0 };
    const ValueDomain& domain;

    // The value the box shows.
    int shown() const noexcept { return (int) domain.withinWhole(value.get()); }

    juce::Label unitLabel;
    juce::Label valueLabel;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };

    void OnValueChanged(int v);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    // What a screen reader sets: `v` within the domain.
    void SetValue(int v);

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessVolumeButton)
};
