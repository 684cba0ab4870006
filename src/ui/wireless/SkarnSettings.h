// The settings page of the professional wireless system: its receivers (types 10 and 13), its
// transmitters (11, and 12 for the third generation's), the interview microphone (14) and,
// nested in a receiver's page, one page of this class for each professional transmitter reached
// through the receiver (19 and 20).
//
// The page shows the device of `target` (set by the settings host, or by the outer receiver
// page). Every change of it first releases the old device (the page's own confirmations,
// popovers and routing popup close, its connections end, a receiver's nine two-way links with
// the page's own values are removed) and then binds the new one: rows by kind, routing and gain
// mode, one connection per shown value, and the page's height (Apply and Discard, the badge,
// the look). A click writes one property of the bound device's record and changes no control
// itself: every control follows the record. Changes that disturb recordings are confirmed in a
// box ("Cancel" or Escape changes nothing, "Continue" or Return acts).
//
// The nested transmitter pages are built again only when the set of transmitters reached
// through the receiver (type, id, product) changes, so the session's device signals (the volume
// scan's among them) leave an open confirmation open. Message thread only.
#pragma once

#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "platform/Clock.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/wireless/FennikSettings.h"
#include "ui/wireless/HpfControl.h"
#include "ui/wireless/LumoGainPresetsPopover.h"
#include "ui/wireless/LumoSettingsBase.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessGainButtons.h"
#include "devices/wireless/WirelessDomains.h"
#include "ui/wireless/WirelessVolumeButton.h"

#include <array>
#include <memory>
#include <vector>

class FillComponent;
class GainModeItem;
class LumoDiskFormatter;
class SkarnRoutingPopup;
struct SessionInfo;

class SkarnSettings : public LumoSettingsBase, private juce::Timer
{
public:
    // `diskFormatter` is what the storage panel takes; `clock` times the hold after Apply (the
    // system's steady clock when null). Nested pages are built with the same arguments.
    SkarnSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                  Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
                  Property_Base<bool>& accessible, platform::Clock* clock = nullptr);
    ~SkarnSettings() override;

    static constexpr int topHeight = 223;
    static constexpr int applyHoldMs = 4000;
    static constexpr int nestedHeight = 202;

    // The alert look of the page: the one the small system's page uses (warning icon, dark box,
    // "Cancel" red and "Continue" blue, Escape never confirming).
    using LookAndFeel = FennikSettings::LookAndFeel;

    // The receiver's output gain mode list, in a call-out box at the "Gain Mode" button.
    class GainModePopover : public juce::Component
    {
    public:
        GainModePopover();
        ~GainModePopover() override;

        static constexpr int width = 126;
        static constexpr int rowPitch = 39;

        Property_Base<WirelessDevice::OutputGainMode> gainMode { WirelessDevice::OutputGainMode(1) };
        Property_Base<SkarnRx::RoutingType> routing { SkarnRx::RoutingType(0) };
        sigslot::signal_st<WirelessDevice::OutputGainMode> gainModeChosen;
        std::vector<std::unique_ptr<GainModeItem>> items;

        // The modes offered with `routing`: Manual and Preset on Timecode 1 and 5, all four
        // otherwise.
        static std::vector<int> modesOffered(SkarnRx::RoutingType routing);

        // Closes an open call-out first, then builds the items for the current values.
        void Update();
        void resized() override;
        void OnGainModeChanged(WirelessDevice::OutputGainMode mode);

    private:
        void DismissBox();

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GainModePopover)
    };

    // The receiver's timecode block: on/off, frame rate, Real Time, reset and the modes popup.
    class TimeCodePanel : public juce::Component, public juce::Button::Listener, public juce::ComboBox::Listener
    {
    public:
        TimeCodePanel();
        ~TimeCodePanel() override;

        Property_Base<bool> timecodeEnabled { false };
        Property_Base<SkarnRx::FrameRate> frameRate { SkarnRx::FrameRate(0) };
        Property_Base<bool> realTimeMode { false };
        // In 1/48000 s.
        Property_Base<unsigned int> timecodeValue { 0 };
        sigslot::signal_st<> modesRequested;
        sigslot::signal_st<> resetRequested;

        juce::Label titleLabel;
        OwnerToggledButton<juce::ToggleButton> timecodeToggle;
        juce::TextButton modesButton;
        juce::Label frameRateLabel;
        juce::ComboBox frameRateBox;
        juce::Label realTimeLabel;
        OwnerToggledButton<juce::ToggleButton> realTimeToggle;
        juce::Label timecodeDisplay;
        std::unique_ptr<ColouredDrawableButton> resetButton;
        juce::Label resetLabel;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void comboBoxChanged(juce::ComboBox*) override;

        void OnTimecodeEnabledChanged(bool on);
        void OnFrameRateChanged(SkarnRx::FrameRate rate);
        void OnRealTimeModeChanged(bool on);
        void UpdateEnabledState();

        // The box open from the panel, while it is open; closes it without acting.
        juce::AlertWindow* confirmation() const { return box.getComponent(); }
        void CloseConfirmation();

    private:
        void Confirm(const juce::String& message, std::function<void()> onContinue, std::function<void()> onCancel = {});
        void ShowTimecode();

        juce::Component::SafePointer<juce::AlertWindow> box;
        std::vector<sigslot::scoped_connection> ownConnections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeCodePanel)
    };

    // Kinds of the bound device.
    bool IsReceiver() const;
    bool IsTxThru() const;
    bool IsInterviewMicrophone() const;
    bool IsType12Transmitter() const;
    // The help address the Trimora icon opens for the bound device.
    juce::String TrimoraHelpAddress() const;

    void OnTimecodeEnabledChanged(bool on);
    void OnRoutingChanged(SkarnRx::RoutingType routing);
    void OnPlugInDetectChanged(bool on);
    void OnGainModeChanged(WirelessDevice::OutputGainMode mode);
    void OnManualMicGainChanged(unsigned char level);
    void OnPresetGainChanged(WirelessDevice::OutputPresetGain preset);
    void OnBacklightChanged(unsigned char value);
    void OnHighPassChanged(HighPassFiltrable value);
    void OnRecModeChanged(WirelessTxDevice::RecordingModeType mode);
    void OnTimeoutChanged(bool on);
    void OnDropoutMarkersChanged(bool on);
    void OnButtonModeChanged(WirelessDevice::ButtonModeType mode);
    void OnMuteButtonChanged(bool on);
    void OnTrimoraModeChanged(WirelessDevice::TrimoraMode mode);
    void OnChargeCaseChanged(bool inCase);
    void OnPendingTxThruChanged(std::vector<BaseSessionInfo::UID> pending);
    void OnStorageStateChanged(bool busy);
    void OnRoutingApplied();
    void OnGainModeChosen(WirelessDevice::OutputGainMode mode);
    void OnRoutingRequested();
    void OnTimecodeResetRequested();
    void RefreshRows();
    void UpdateTxThruPanels();

    // The height the page asks for with the device it shows.
    int PageHeight() const;
    // The hold after a confirmed recording-mode change: whether it still runs on the page's clock.
    bool applyHoldRunning() const;
    // The recording-mode confirmation, while it is open.
    juce::AlertWindow* applyConfirmation() const { return confirmation.getComponent(); }

    void mouseDown(const juce::MouseEvent&) override;
    void paintOverChildren(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void timerCallback() override;

    LumoDiskFormatter& diskFormatter;
    std::unique_ptr<juce::Drawable> routingIcon, headsetBadge;
    juce::TextButton applyButton, discardButton;
    SettingsButton routingButton;
    juce::TextEditor routingCaption;
    SettingsButton gainModeButton;
    juce::TextEditor gainModeCaption;
    WirelessFineGainButton fineGainButton;
    juce::TextEditor fineGainCaption;
    WirelessPresetGainButton presetGainButton;
    juce::TextEditor presetGainCaption;
    WirelessVolumeButton volumeButton { {}, WirelessDomains::outputHeadsetGain };
    juce::TextEditor volumeCaption;
    WirelessVolumeButton volumeButton2 { {}, WirelessDomains::outputHeadphoneGain };
    juce::TextEditor volumeCaption2;
    SettingsButton backlightButton;
    juce::TextEditor backlightCaption;
    SettingsButton buttonModeButton;
    juce::TextEditor buttonModeCaption;
    SettingsButton muteButtonButton;
    juce::TextEditor muteButtonCaption;
    SettingsButton plugInDetectButton;
    juce::TextEditor plugInDetectCaption;
    SettingsButton trimoraButton;
    juce::TextEditor trimoraCaption;
    std::unique_ptr<PressableComponent<juce::DrawableComposite>> trimoraHelpIcon;
    WirelessVolumeButton micGainButton { "dB", WirelessDomains::trimoraLevel };
    juce::TextEditor micGainCaption;
    SettingsButton recModeButton;
    juce::TextEditor recModeCaption;
    HpfControl hpfButton { 0 };
    juce::TextEditor hpfCaption;
    SettingsButton timeoutButton;
    juce::TextEditor timeoutCaption;
    std::unique_ptr<TimeCodePanel> timeCodePanel;
    juce::String badgeText;
    std::unique_ptr<FillComponent> dropoutBand;
    juce::Label dropoutLabel;
    OwnerToggledButton<juce::ToggleButton> dropoutToggle;
    juce::Label dropoutHint;
    std::unique_ptr<SkarnRoutingPopup> routingPopup;
    std::unique_ptr<GainModePopover> gainModePopover;
    LumoGainPresetsPopover gainPresetsPopover { session, target };
    WirelessButtonModePopOver buttonModePopover { session, target };
    std::unique_ptr<SkarnSettings> txPage1, txPage2;
    LookAndFeel look;
    std::array<sigslot::scoped_connection, 19> connections;
    bool storageBusy = false;

private:
    struct NestedKey
    {
        BaseSessionInfo::UID uid;
        unsigned short productId = 0;
        bool operator==(const NestedKey& o) const { return uid == o.uid && productId == o.productId; }
    };

    void OnTargetChanging(BaseSessionInfo::UID);
    void OnTargetChanged(BaseSessionInfo::UID);
    void UpdateTxThruPanel(int type, std::unique_ptr<SkarnSettings>& slot);
    std::vector<NestedKey> CurrentTransmitters() const;
    void ApplyHeightRule();
    void ShowApplyConfirmation();
    void OpenGainModePopover();
    void SetMicGainShown(int value);
    template <typename Each>
    void ForEachReceiverLink(SessionInfo& record, Each&& each);
    void LinkReceiver(SessionInfo& record);
    void UnlinkReceiver(SessionInfo& record);
    SessionInfo& Record() const;
    // Fills the routing popup from the record and opens it; a timecode-only opening shows a
    // timecode routing even while the record's is another.
    void OpenRoutingPopup(bool timecodeOnly);
    // While the popup is open, each of its values the user left as it was filled takes the
    // record's: a popup opened before the device's values were in shows them once they are.
    void FollowRecordInRoutingPopup();

    struct RoutingPopupFill
    {
        SkarnRx::RoutingType routing { 0 };
        unsigned char showModeMask = 0;
        bool timecodeOnly = false;
    };
    RoutingPopupFill routingPopupFill;

    platform::Clock& clock;
    std::int64_t applyHoldStart = 0;
    bool applyHold = false;
    juce::Component::SafePointer<juce::AlertWindow> confirmation;
    // The receiver record the nine two-way links were made with, while they stand.
    SessionInfo* linkedRecord = nullptr;
    // Set while the page shows a device value on the mic-gain control: that is no user's change.
    bool showingMicGain = false;
    std::vector<NestedKey> builtFor;
    bool nestedBuilt = false;
    sigslot::scoped_connection presetListConnection;
    std::vector<sigslot::scoped_connection> lifeConnections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SkarnSettings)
};
