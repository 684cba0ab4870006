// The main window's content. It builds every child the window ever shows (the sidebar, the
// right-hand panel, the settings page, the overlays, popups and dialogs) and the tool windows,
// holds the interface state several pages share and the signals by which pages open popups and
// tool windows, and reacts to the engine's, the session's and the jobs' events:
//
// - choosing a device: the chosen console's link is the only one running, the syncing overlay
//   follows that console's (or video console's) sync, the second selection follows, the popups
//   of the previous device close;
// - devices coming and going: the no-device overlay, the title-bar colour and the selections
//   are kept in step with the device list (not while the firmware or reset window is busy);
// - long jobs (exports, pad transfers, deleting a transmitter's recordings) show the progress
//   overlay until they end;
// - a device waiting to be selected (`pendingSelection`) is selected by a 100 ms timer once it
//   is listed and ready, after a one-second grace and before a time limit, read on the clock it
//   is given;
// - the space bar starts and pauses playback of the current recording.
//
// The window is dimmed while the progress overlay or any tool window is up: each of them holds
// the dark layer, and it goes only when the last of them is down (so does the session's
// suspension, held by the factory reset and diagnostics windows).
//
// Message thread only; every signal it listens to is emitted there.
#pragma once

#include "console/BravixUIMode.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"
#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ApplicationSettings;
class AppSettings;
class AudioSetupOverlay;
class ChanConfigPopup;
class EffectsPopup;
class FactoryResetWindow;
class FillComponent;
class FirmwareUpdateWindow;
class OnboardRecordingsWindow;
class OutputDeviceWatcher;
class PresentInfoPopup;
class ProgressOverlay;
class ResetDeviceLockout;
class ResetTreeDevicePop;
class RightPanel;
class SidebarPanel;
class SVDialogPopup;
class SyncMultiClient;
class TessivAppUpdater;
class TessivEngine;
class TessivPropertyEngine;
class TessivSession;
class TessivUpdateWindow;
class VocaloInfoPop;
class WirelessDiagnosticsWindow;
class ZBLProgressOverlay;
namespace SvSyncTypes {
struct Brightness;
class SoundPads;
struct CurrentShow;
struct SoundPadsRecorder;
} // namespace SvSyncTypes

class MainComponent final : public juce::Component, public juce::Timer
{
public:
    using UID = BaseSessionInfo::UID;

    static constexpr int width = 1200;
    static constexpr int height = 649;
    static constexpr int sidebarWidth = 311;
    // The selection timer: its tick, the grace before the first try, and the limits.
    static constexpr int selectionTickMs = 100;
    static constexpr std::int64_t selectionGraceMs = 1000;
    static constexpr std::int64_t selectionLimitMs = 3000;
    static constexpr std::int64_t transmitterSelectionLimitMs = 10000;

    class SyncingOverlay;
    class NoDevicesOverlay;

    // The views are the engine's own; the component only hands them on. `clock` times the
    // selection timer.
    MainComponent(TessivEngine& engine, TessivSession& session, ApplicationSettings& settings,
                  OutputDeviceWatcher& watcher, Property_Base<bool>& dimmed, sigslot::signal_st<>& restartRequested,
                  SyncMultiClient& syncClient, SvSyncTypes::Brightness& brightness, SvSyncTypes::SoundPads& soundPads,
                  SvSyncTypes::CurrentShow& currentShow, SvSyncTypes::SoundPadsRecorder& soundPadsRecorder,
                  Property_Base<juce::Colour>& windowColour, platform::Clock& clock = platform::systemClock());
    ~MainComponent() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    // Space starts or pauses the current recording; true only when it did.
    bool keyPressed(const juce::KeyPress&) override;
    // One step of the selection timer.
    void timerCallback() override;

    // ---- Shared interface state and requests -------------------------------------------------
    Property_Base<UID> pendingSelection;
    sigslot::signal_st<> devicesChanged;
    sigslot::signal_st<> showFirmwareUpdate;
    sigslot::signal_st<> showFactoryReset;
    sigslot::signal_st<> showDiagnostics;
    Property_Base<EffectType> effectType { EffectType::None };
    Property_Base<int> effectIndex { -1 };
    Property_Base<ConfigTabType> configTab { ConfigTabType::Display };
    Property_Base<ConfigButtonType> configButton { ConfigButtonType::Brightness };
    Property_Base<MixType> mixType { MixType::Headphones1Mix };
    // Select the next listed device of the UID's type, while the flag is set.
    Property_Base<std::pair<UID, bool>> pendingTypeSelection { std::pair<UID, bool> { BaseSessionInfo::noDevice, false } };
    Property_Base<CambrelUIMode> cambrelUIMode { CambrelUIMode::CambrelSettingsHome };
    sigslot::signal_st<int> configChannel;
    sigslot::signal_st<bool> showAdvancedResetPop;
    sigslot::signal_st<bool> showDeletePresetPop;
    sigslot::signal_st<bool> showPresentInfoPop;
    sigslot::signal_st<> clearAdvanced;
    sigslot::signal_st<> deletePreset;
    sigslot::signal_st<> savePreset;
    sigslot::signal_st<bool> showResetTreeDevicePop;
    sigslot::signal_st<bool> showVocaloInfoPop;

    TessivEngine& engine;
    TessivSession& session;
    Property_Base<bool>& dimmed;
    Property_Base<juce::Colour>& windowColour;

    // ---- Children and tool windows, in the order they are built ------------------------------
    std::unique_ptr<TessivPropertyEngine> propertyEngine;
    std::unique_ptr<AudioSetupOverlay> audioSetupOverlay;
    std::unique_ptr<ChanConfigPopup> chanConfigPopup;
    std::unique_ptr<SidebarPanel> sidebar;
    std::unique_ptr<RightPanel> rightPanel;
    std::unique_ptr<ProgressOverlay> progressOverlay;
    std::unique_ptr<FirmwareUpdateWindow> firmwareUpdateWindow;
    std::unique_ptr<FactoryResetWindow> factoryResetWindow;
    std::unique_ptr<WirelessDiagnosticsWindow> diagnosticsWindow;
    std::unique_ptr<NoDevicesOverlay> noDevicesOverlay;
    std::unique_ptr<FillComponent> fill;
    std::unique_ptr<AppSettings> appSettings;
    TessivAppUpdater& appUpdater;
    std::unique_ptr<SVDialogPopup> updatePrompt;
    std::unique_ptr<TessivUpdateWindow> updateWindow;
    std::unique_ptr<EffectsPopup> effectsPopup;
    std::unique_ptr<SVDialogPopup> advancedResetPop;
    std::unique_ptr<SVDialogPopup> advancedResetPopVocalo;
    std::unique_ptr<SVDialogPopup> deletePresetPop;
    std::unique_ptr<PresentInfoPopup> presentInfoPop;
    std::unique_ptr<ResetDeviceLockout> resetDeviceLockout;
    std::unique_ptr<ResetTreeDevicePop> resetTreeDevicePop;
    std::unique_ptr<VocaloInfoPop> vocaloInfoPop;
    std::unique_ptr<SyncingOverlay> syncingOverlay;
    std::unique_ptr<OnboardRecordingsWindow> onboardRecordingsWindow;
    std::unique_ptr<ZBLProgressOverlay> cambrelProgressOverlay;
    ApplicationSettings& settings;

    // Links for the current console or video console, made by OnCurrentDeviceChanged: its
    // synchronised flag, its failure text (the video console's error, or an audio console's
    // sync failure) and the syncing overlay's retry.
    sigslot::connection syncStateConnection, cambrelErrorConnection, retryConnection;
    sigslot::scoped_connection noChannelConnection;
    sigslot::scoped_connection deviceRemovedConnection;
    // When the selection timer was started, on `clock`.
    std::int64_t selectionStartMs = 0;

    // ---- Handlers ------------------------------------------------------------------------------
    void OnCurrentDeviceChanged(UID uid);
    void OnSelectedDeviceChanged(UID uid);
    void OnSyncStateChanged(bool synced);
    void OnBackRequested();
    void OnDevicesChanged();
    // Sets `p` to none when its device is not in `list`, needs a firmware update, or is a
    // receiver whose transmitter needs one.
    void DropAbsentSelection(Property_Base<UID>& p, const std::vector<UID>& list);
    void OnAudioExportStart(int state);
    void OnAudioExportEnd(int state);
    void OnAudioExportProgress(double p);
    void OnPadAssignStart(int state);
    void OnPadAssignEnd(int state);
    void OnPadAssignProgress(double p);
    void OnDiskFormatStart();
    void OnDiskFormatEnd();
    void OpenProgressOverlay();
    void HideProgressOverlay();

    void OnDimmedChanged(bool v);
    void OnFirmwareWindowShownChanged(bool v);
    void OnOnboardRecordingsWindowShownChanged(bool v);
    void OnFactoryResetWindowShownChanged(bool v);
    void OnDiagnosticsWindowShownChanged(bool v);
    void ShowFirmwareUpdateWindow();
    void ShowFactoryResetWindow();
    void ShowDiagnosticsWindow();
    void OnEffectsPopupShownChanged(bool v);
    void OnEffectTypeChanged(EffectType t);
    void OnShowChannelConfig(int channel);
    void OnBravixUIModeChanged(BravixUIMode m);
    void OnShowAdvancedResetPop(bool v);
    void OnShowDeletePresetPop(bool v);
    void OnCambrelProgressMessage(const juce::String& text);
    void OnMultipleSyncTreeDevices();
    // The update prompt's two answers.
    void DownloadUpdate();
    void SkipUpdate();

    // What covers the window: each holds the dark layer while it is up.
    enum Cover : unsigned
    {
        progressCover = 1u << 0,
        firmwareCover = 1u << 1,
        factoryResetCover = 1u << 2,
        diagnosticsCover = 1u << 3,
        onboardRecordingsCover = 1u << 4
    };
    unsigned covers() const noexcept { return coverMask; }

private:
    void SetCover(unsigned cover, bool up);
    void BringUpToolWindow(juce::DocumentWindow& window, Property_Base<bool>& shown);
    void ClearLibrarySelection();
    void CheckForTessivUpdate();
    void PrepareProcessingDialogs();
    std::vector<UID> DeviceList();

    platform::Clock& clock;
    unsigned coverMask = 0;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};

// Darkens the device page while a device synchronises; after a failure it shows the error
// text and a retry button.
class MainComponent::SyncingOverlay : public juce::Component
{
public:
    SyncingOverlay();
    ~SyncingOverlay() override;

    void paint(juce::Graphics&) override;
    void resized() override;

    Property_Base<bool> isShown { false };
    // Empty while synchronising; the failure's text after a failure.
    Property_Base<juce::String> errorText;
    // The retry button was clicked in the failed state.
    sigslot::signal_st<> retryClicked;
    juce::DrawableButton retryButton { {}, juce::DrawableButton::ImageFitted };
    juce::Label errorLabel;

    void OnShownChanged(bool v);
    void OnErrorTextChanged(const juce::String& t);

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SyncingOverlay)
};

// Covers the whole window while no device is listed.
class MainComponent::NoDevicesOverlay : public juce::Component
{
public:
    NoDevicesOverlay();
    ~NoDevicesOverlay() override;

    void paint(juce::Graphics&) override;

    std::unique_ptr<juce::Drawable> picture;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NoDevicesOverlay)
};
