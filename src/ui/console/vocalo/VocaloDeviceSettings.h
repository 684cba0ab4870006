// The streaming console's device configuration: the title, the buttons' LED brightness on a
// panel, and "Reset Device" and "Device Information", which ask the main window for the reset
// confirmation and the device information popup. The console host builds it once and shows it
// in the device configuration mode while a streaming console is current. Message thread only.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/config/ButtonBrightnessComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class VocaloDeviceSettings : public juce::Component, public SyncPropertyBase<int>::Listener
{
public:
    class SettingsButton : public juce::Button
    {
    public:
        explicit SettingsButton(const juce::String& text);
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void resized() override;

        juce::Label label;
    };

    VocaloDeviceSettings(sigslot::signal_st<bool>& resetDeviceSignal, sigslot::signal_st<bool>& deviceInfoSignal,
                         SvSyncTypes::Brightness& brightness, Property_Base<bool>& pagesAccessible);
    ~VocaloDeviceSettings() override;

    // True makes the view accessible; false makes it inaccessible.
    void SetAccessible(bool accessible);

    void valueChanged(SyncPropertyBase<int>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    sigslot::signal_st<bool>& resetDeviceSignal;
    sigslot::signal_st<bool>& deviceInfoSignal;
    SvSyncTypes::Brightness& brightness;
    std::unique_ptr<ButtonBrightnessComponent> buttonBrightness;
    juce::Label heading;
    std::unique_ptr<SettingsButton> resetButton, infoButton;
    juce::Rectangle<int> panel;
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloDeviceSettings)
};
