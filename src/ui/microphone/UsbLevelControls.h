// The two level controls of the USB device pages. Each is a 56 x 56 button that shows its level
// as a rising wedge over an icon; a click opens a call-out box beside it with a slider (and, for
// direct monitoring, an on/off toggle). A control and its call-out share the control's
// properties. The call-out belongs to its control for the control's whole life: a call-out box
// only borrows it inside a throw-away wrapper, and the call-out's end closes a box still holding
// it.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/ColouredDrawableButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Ends the call-out box that holds `content` (the first one among its parents), if any.
void closeCallOutHolding(juce::Component& content);

// Paints a level control face: the plate, the face (darker when highlighted, half transparent
// when disabled), the level wedge filled up to `level` percent and the icon under it.
void paintLevelControl(juce::Graphics&, juce::Button& control, juce::Drawable* icon, unsigned char level,
                       bool highlighted, bool wedgeDimmed);

class InputLevelCallout : public juce::Component
{
public:
    explicit InputLevelCallout(Property_Base<unsigned char>& level);
    ~InputLevelCallout() override;

    void lookAndFeelChanged() override;
    void resized() override;

    Property_Base<unsigned char>& level;
    juce::Slider slider;

private:
    sigslot::scoped_connection levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputLevelCallout)
};

class InputLevelControl : public juce::Button
{
public:
    // The icon: 0 a microphone (single input), 1 a microphone with "1", 2 with "2".
    enum Style : int
    {
        single = 0,
        firstInput = 1,
        secondInput = 2
    };

    explicit InputLevelControl(Style style);
    ~InputLevelControl() override;

    // Percent, 0 to 100.
    Property_Base<unsigned char> level { 0 };
    std::unique_ptr<juce::Drawable> icon;
    InputLevelCallout callout { level };

    void clicked() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    sigslot::scoped_connection repaintConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputLevelControl)
};

class DirectMonitorCallout : public juce::Component, public juce::Button::Listener, public juce::Slider::Listener
{
public:
    DirectMonitorCallout(Property_Base<bool>& enabled, Property_Base<unsigned char>& level);
    ~DirectMonitorCallout() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void sliderValueChanged(juce::Slider*) override {}
    void sliderDragStarted(juce::Slider*) override;
    void sliderDragEnded(juce::Slider*) override;

    Property_Base<bool>& enabled;
    Property_Base<unsigned char>& level;
    juce::Slider slider;
    ColouredDrawableButton toggle { ColouredDrawableButton::roundedRectangle };
    bool dragging = false;

private:
    void showEnabled(bool value);

    sigslot::scoped_connection enabledConnection, levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirectMonitorCallout)
};

class DirectMonitorControl : public juce::Button
{
public:
    DirectMonitorControl();
    ~DirectMonitorControl() override;

    Property_Base<bool> enabled { false };
    // Percent, 0 to 100, as the device sent it.
    Property_Base<unsigned char> level { 0 };
    std::unique_ptr<juce::Drawable> icon;
    DirectMonitorCallout callout { enabled, level };

    // What a page's timer carries from the call-out's slider while direct monitoring is on: its
    // position, once it differs from the level as drawn. A level the device sent past 100 is
    // drawn at 100 (devices/usb/UsbDomains.h) and stays as sent until the slider moves.
    void carrySlider();

    void clicked() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    sigslot::scoped_connection enabledConnection, levelConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DirectMonitorControl)
};

// The headphones picture (white, off) or the microphone in headphones (blue, on).
std::unique_ptr<juce::Drawable> makeDirectMonitorPicture(bool on);
