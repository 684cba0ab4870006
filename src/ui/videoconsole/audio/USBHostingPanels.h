// What the audio processing page shows for a USB device hosted on the console's "USB 4" or
// "USB 5" input: the device's product name in a box, a high-pass filter control that steps
// through the device's settings on every click, and the warning that covers the input's panel
// while the hosted device needs a firmware update.
#pragma once

#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "ui/processing/ToggleWithHold.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class USBHostingTypePanel : public juce::Component
{
public:
    USBHostingTypePanel();
    ~USBHostingTypePanel() override;

    // The product name of a USB product id, as the tables know it; empty for any other id.
    static juce::String productName(unsigned short pid);

    Property_Base<unsigned short> productId { (unsigned short) 0 };
    juce::String name;

    void OnPidChanged(unsigned short pid);
    void paint(juce::Graphics&) override;

private:
    sigslot::scoped_connection pidLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USBHostingTypePanel)
};

class USBHostingHPFPanel : public juce::Component
{
public:
    USBHostingHPFPanel();
    ~USBHostingHPFPanel() override;

    // The device offers a third setting, 150 Hz.
    Property_Base<bool> has150Hz { false };
    // The device's first frequency is 60 Hz instead of 75 Hz.
    Property_Base<bool> is60Hz { false };
    Property_Base<HighPassFiltrable> filter { HighPassFiltrable::off };

    ToggleWithHold toggle { nullptr, 0 };
    juce::Label nameLabel;
    juce::Label valueLabel;

    void Update();
    void mouseDown(const juce::MouseEvent&) override;
    // A click: the next filter setting, after the last one off again.
    void Step();
    void resized() override;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USBHostingHPFPanel)
};

class USBHostUpdateRequiredOverlay : public juce::Component
{
public:
    USBHostUpdateRequiredOverlay();

    std::unique_ptr<juce::Drawable> icon;

    void paint(juce::Graphics&) override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(USBHostUpdateRequiredOverlay)
};
