// The streaming console's device configuration: the buttons' LED brightness, "Reset Device"
// and "Device Information". The console host builds it once and shows it in the device
// configuration mode while a streaming console is current.
#pragma once

#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "ui/console/config/ButtonBrightnessComponent.h"
#include "ui/console/config/DimAfterComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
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
                         SvSyncTypes::Brightness& brightness, Property_Base<bool>& accessibleProperty);
    ~VocaloDeviceSettings() override;

    void valueChanged(SyncPropertyBase<int>& property) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // Sets a label up as one row of the block and adds it visible.
    void SetupRow(juce::Label& label, const juce::String& text, int weight, juce::Justification justification,
                  float pointHeight);

    sigslot::signal_st<bool>& resetDeviceSignal;
    sigslot::signal_st<bool>& deviceInfoSignal;
    SvSyncTypes::Brightness& brightness;
    std::unique_ptr<DimAfterComponent> dimAfter;
    std::unique_ptr<ButtonBrightnessComponent> buttonBrightness;
    juce::Label heading, presentationLabel, modeLabel;
    std::unique_ptr<juce::Drawable> icon;
    std::unique_ptr<SettingsButton> resetButton, infoButton;
    std::array<int, 10> layout {};
    sigslot::scoped_connection accessibleConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VocaloDeviceSettings)
};
