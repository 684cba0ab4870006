// The settings page of the compact camera microphone over USB (type 22): one row of five
// columns, the -6 dB pad, the input level (the computer-side gain of its input), the high-pass
// filter, the high-frequency boost and direct monitoring.
//
// The page is bound to one type-22 entry through `target` (the settings host sets it); every
// write looks the entry up again. A 25 ms timer carries the call-out sliders' positions into the
// level properties while the page is bound. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "session/BaseSessionInfo.h"
#include "ui/microphone/UsbLevelControls.h"
#include "ui/microphone/UsbPageFrame.h"
#include "ui/wireless/HpfControl.h"
#include "ui/wireless/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class TessivSession;

class OptrelSettings : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    explicit OptrelSettings(TessivSession& session);
    ~OptrelSettings() override;

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    // The columns, left to right.
    juce::Label padCaption, levelCaption, hpfCaption, hfBoostCaption, directMonitorCaption;
    SettingsButton padButton;
    InputLevelControl level { InputLevelControl::single };
    HpfControl hpf { 0 };
    SettingsButton hfBoostButton;
    DirectMonitorControl directMonitor;

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void ShowSwitch(SettingsButton& button, const juce::Label& caption, bool value);

    TessivSession& session;
    std::vector<usbpage::Row> rows;
    std::array<sigslot::scoped_connection, 6> connections;
    std::vector<sigslot::scoped_connection> pageConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OptrelSettings)
};
