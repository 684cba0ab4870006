// The two square controls of a wireless receiver's output gain in a page's header row.
//
// WirelessFineGainButton shows the fine gain step (0 to 10: -30 to 0 dB in 3 dB steps) as a
// large number over "dB"; a press on its left half steps down, on its right half steps up, and
// holding repeats. It keeps the step in `value`; the page copies the device's step in and writes
// the user's changes out. Each new step is also announced for screen readers, which read the
// control as one value (its steps) named by its description and press its minus and plus as a
// click does.
//
// WirelessPresetGainButton shows the active gain preset's name over a small down arrow; the page
// sets both and opens the presets popover on its click. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/WirelessDevice.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

// The text of a gain step: "-30", "-27", ... "-3", "0"; empty outside 0 to 10.
juce::String gainStepText(int step);

class WirelessFineGainButton : public juce::Component, public juce::Button::Listener
{
public:
    WirelessFineGainButton();
    ~WirelessFineGainButton() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    // What a step sets, and what a screen reader sets: step `s` within 0 to 10.
    void SetStep(int s);

    Property_Base<WirelessDevice::OutputFineGain> value { WirelessDevice::OutputFineGain(10) };

    juce::Label valueLabel;
    juce::Label minusSignLabel;
    juce::Label unitLabel;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    void OnValueChanged(WirelessDevice::OutputFineGain);

    sigslot::scoped_connection valueConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessFineGainButton)
};

class WirelessPresetGainButton : public ColouredDrawableButton
{
public:
    WirelessPresetGainButton();

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Rectangle<float> getImageBounds() const override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessPresetGainButton)
};
