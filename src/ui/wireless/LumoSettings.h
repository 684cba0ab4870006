// The settings page of the second-generation wireless system: its receiver (type 5) and its
// transmitter (type 6). Over the base page's status rows it fills the header band with a centred
// row of square setting buttons, each with its caption under it, showing only those that apply
// to the page's device:
//
//   transmitter: recording mode, pad, LEDs brightness, button mode (a popover of its modes)
//   receiver:    backlight, gain mode, the one gain control of that mode (coarse, fine or a
//                gain preset, which opens the presets popover), channel mode, safety channel
//                and button mode (marker or backlight)
//
// A transmitter's page also shows its on-board storage panel. Each button shows the device's
// value and writes one value back on a click; the device's answer comes back through the
// session record. Message thread only.
#pragma once

#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoSettingsBase.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessGainButtons.h"

class LumoDiskFormatter;

class LumoSettings : public LumoSettingsBase
{
public:
    LumoSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
       Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
       Property_Base<bool>& pageHidden);
    ~LumoSettings() override;

    void lookAndFeelChanged() override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    // The page's height for a device type: 419 for a transmitter (390 for the interview
    // microphone), 276 otherwise.
    static int PageHeightFor(int deviceType);

    LumoDiskFormatter& diskFormatter;

    juce::TextEditor recordCaption;
    SettingsButton recordButton;
    juce::TextEditor padCaption;
    SettingsButton padButton;
    juce::TextEditor backlightCaption;
    SettingsButton backlightButton;
    juce::TextEditor gainModeCaption;
    SettingsButton gainModeButton;
    juce::TextEditor trimoraCaption;
    SettingsButton trimoraButton;
    juce::TextEditor fineGainCaption;
    WirelessFineGainButton fineGainButton;
    juce::TextEditor presetCaption;
    WirelessPresetGainButton presetGainButton;
    juce::TextEditor safetyChannelCaption;
    SettingsButton safetyChannelButton;
    juce::TextEditor buttonModeCaption;
    SettingsButton buttonModeButton;
    WirelessButtonModePopOver buttonModePopOver { session, target };
    LumoGainPresetsPopover gainPresetsPopover { session, target };

    void OnButtonModeChanged(WirelessDevice::ButtonModeType);
    void OnRecordingModeChanged(WirelessTxDevice::RecordingModeType);
    void OnPadChanged(unsigned char);
    void OnGainModeChanged(WirelessDevice::OutputGainMode);
    void OnPresetGainChanged(WirelessDevice::OutputPresetGain);
    void OnBacklightChanged(unsigned char);
    void UpdateSafetyChannel();
    void UpdateGainControls();

private:
    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void OnStorageBusyChanged(bool busy);
    void ConfigureCaption(juce::TextEditor& caption, const juce::String& text);
    void ShowPair(juce::Component& control, juce::TextEditor& caption, bool shown);

    sigslot::scoped_connection backlightConnection, gainModeConnection, fineGainConnection, safetyChannelConnection,
        trimoraConnection, presetGainConnection, padConnection, buttonModeConnection, recordingModeConnection;
    // Preset names change the preset button's text as well.
    sigslot::scoped_connection presetListConnection;
    std::vector<sigslot::scoped_connection> pageLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoSettings)
};
