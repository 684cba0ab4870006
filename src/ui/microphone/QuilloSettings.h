// The settings page of the small USB audio interface (type 21): one row of six columns, the
// channel mode, the levels of input 1 and 2 (the computer-side gains of the interface's two
// inputs), the high-pass filters of input 1 and 2, and direct monitoring.
//
// The page is bound to one type-21 entry through `target` (the settings host sets it); every
// write looks the entry up again. While the page shows stereo mode the two input levels are
// linked both ways, so one level drives both gains. A 25 ms timer carries the call-out sliders'
// positions into the level properties while the page is bound. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/Quillo.h"
#include "session/BaseSessionInfo.h"
#include "ui/microphone/UsbLevelControls.h"
#include "ui/microphone/UsbPageFrame.h"
#include "ui/wireless/HpfControl.h"
#include "ui/wireless/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class TessivSession;

class QuilloSettings : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    explicit QuilloSettings(TessivSession& session);
    ~QuilloSettings() override;

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    // The columns, left to right.
    juce::Label modeCaption, level1Caption, level2Caption, hpf1Caption, hpf2Caption, directMonitorCaption;
    SettingsButton modeButton;
    InputLevelControl level1 { InputLevelControl::firstInput };
    InputLevelControl level2 { InputLevelControl::secondInput };
    HpfControl hpf1 { 1 };
    HpfControl hpf2 { 2 };
    DirectMonitorControl directMonitor;

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void OnChannelModeChanged(Quillo::ChannelModeType mode);
    void ShowHighPass(HighPassFiltrable value, int input);
    void OnDirectMonitorEnabledChanged(bool);
    void OnDirectMonitorLevelChanged(unsigned char);
    void OnDeviceDirectMonitorEnabledChanged(bool);
    void OnDeviceDirectMonitorLevelChanged(unsigned char);
    void RemoveLevelLink();

    TessivSession& session;
    std::vector<usbpage::Row> rows;
    std::array<sigslot::scoped_connection, 7> connections;
    // The stereo link between the two input levels, both ways.
    std::array<sigslot::scoped_connection, 2> levelLink;
    std::vector<sigslot::scoped_connection> pageConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuilloSettings)
};
