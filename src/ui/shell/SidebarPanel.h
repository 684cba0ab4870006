// The left column of the main window: the device list in a scrolling viewport and, while a
// device is chosen and others are present, the footer that counts the other devices and takes
// the user back to the whole list. Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/shell/DeviceListPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

// "<n> other devices connected": a back chevron, the count in a circle and the words; a click
// anywhere on it (the words too) clears the current device.
class OtherDevices : public juce::Component
{
public:
    explicit OtherDevices(Property_Base<BaseSessionInfo::UID>& currentDevice);

    Property_Base<int> count { 0 };

    void OnCountChanged(int n);
    void lookAndFeelChanged() override;
    void mouseDown(const juce::MouseEvent&) override;
    // A click: back to the whole list (no device chosen).
    void Press();
    void paint(juce::Graphics& g) override;
    void resized() override;

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    std::unique_ptr<juce::Drawable> chevron;
    juce::TextEditor text;
    // Where the chevron is drawn before mirroring: fixed at the first paint.
    std::optional<juce::Rectangle<float>> chevronArea;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection countConnection;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OtherDevices)
};

class SidebarPanel : public juce::Component
{
public:
    static constexpr int footerHeight = 80;

    SidebarPanel(TessivSession& session, HidDevices& hidDevices, Usb::DeviceDetector& usbDetector,
                 DeviceListSignals signals, Property_Base<BaseSessionInfo::UID>& currentDevice,
                 Property_Base<BaseSessionInfo::UID>& currentSettingsDevice,
                 Property_Base<BravixUIMode>& consoleUIMode, SvSyncTypes::StorageVolumes& storageVolumes,
                 ApplicationSettings& settings, Property_Base<juce::Colour>& backgroundColour);
    ~SidebarPanel() override;

    // Counts the other devices, shows or hides the footer and lays the sidebar out.
    void UpdateOtherDevices();

    void paint(juce::Graphics& g) override;
    void resized() override;

    TessivSession& session;
    HidDevices& hidDevices;
    Usb::DeviceDetector& usbDetector;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<juce::Colour>& backgroundColour;
    juce::Viewport viewport;
    std::unique_ptr<DeviceListPanel> deviceList;
    std::unique_ptr<OtherDevices> footer;

private:
    std::vector<sigslot::scoped_connection> connections;
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SidebarPanel)
};
