// The "Information" page of the device configuration screen: the console's firmware version
// and serial number (SYSTEM/systemFirmwareVersion, SYSTEM/systemSerialNumber), and "Reset
// Device", which only asks for the reset warning (the request signal the screen was given).
// The page is out of the accessibility tree while the pages' flag is false (a console popup
// is up).
#pragma once

#include "console/SyncProperty.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class DeviceInfo : public juce::Component
{
public:
    // The two rows: a title on the left, the console's text on the right.
    class ContentComponent : public juce::Component, public SyncPropertyBase<juce::String>::Listener
    {
    public:
        explicit ContentComponent(SyncMultiClient& client);
        ~ContentComponent() override;

        void resized() override;
        void valueChanged(SyncPropertyBase<juce::String>& property) override;

        std::unique_ptr<SyncProperty<juce::String>> firmwareVersion, serialNumber;
        juce::Label firmwareTitle, serialTitle, firmwareValue, serialValue;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ContentComponent)
    };

    class ResetButton : public juce::Button
    {
    public:
        ResetButton();
        void resized() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        juce::Label label;

    private:
        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ResetButton)
    };

    static constexpr int contentWidth = 566, contentHeight = 200;

    DeviceInfo(SyncMultiClient& client, sigslot::signal_st<bool>& resetDeviceRequest, Property_Base<bool>& pagesAccessible);
    ~DeviceInfo() override;

    void resized() override;
    void OnAccessibleChanged(bool accessible);

    std::unique_ptr<ContentComponent> content;
    juce::Viewport viewport;
    juce::Component holder;
    std::unique_ptr<ResetButton> resetButton;

private:
    sigslot::signal_st<bool>& resetDeviceRequest;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceInfo)
};
