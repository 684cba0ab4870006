// The settings page of the USB condenser microphone (type 24): one row of six columns, the input
// level (the computer-side gain of its input), the high-pass filter and on/off buttons for the
// microphone's four processing blocks (noise gate, compressor, Lumexa exciter, Dunvex bass
// enhancer). Switching a block loads its fixed starting values and then flips its switch.
//
// Every change made on the page is announced on `settingsChanged`, so that the host can offer
// to store the settings in the microphone; the host's store request arrives on `saveRequested`.
// The page is bound to one type-24 entry through `target`; every write looks the entry up again.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "devices/usb/ProcessingParams.h"
#include "session/BaseSessionInfo.h"
#include "ui/microphone/UsbLevelControls.h"
#include "ui/microphone/UsbPageFrame.h"
#include "ui/wireless/HpfControl.h"
#include "ui/wireless/SettingsButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <vector>

class TessivSession;

class OrvinSettings : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    explicit OrvinSettings(TessivSession& session);
    ~OrvinSettings() override;

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    // Emitted by the host: store the settings in the microphone.
    sigslot::signal_st<> saveRequested;
    // Emitted after each change made on the page.
    sigslot::signal_st<> settingsChanged;

    void lookAndFeelChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    // The columns, left to right.
    juce::Label levelCaption, hpfCaption, noiseGateCaption, compressorCaption, lumexaCaption, dunvexCaption;
    InputLevelControl level { InputLevelControl::single };
    HpfControl hpf { 0 };
    SettingsButton noiseGateButton, compressorButton, lumexaButton, dunvexButton;

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    // The block's state on its button: ON with the blue icon, Off with the white one.
    void ShowBlock(SettingsButton& button, const char* iconName, bool enabled, bool showToggle);
    void SaveToDevice();

    TessivSession& session;
    std::vector<usbpage::Row> rows;
    std::array<sigslot::scoped_connection, 6> connections;
    std::vector<sigslot::scoped_connection> pageConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvinSettings)
};
