// The settings host of the audio consoles (types 1 to 3). It follows the current-device
// property itself: each change throws away the pages built for the previous console and builds
// the page set of the new console's model (by its HID product id; the streaming console's pads
// generation by its firmware), marks only that device active so that only its tree link runs,
// and shows the page of the shared console mode: 0 home, 1 audio setup, 2 none (the recordings
// browser shows the console's recordings), 3 pads, 4 device configuration. Four lockouts cover
// it while the console records or moves a show. The back action takes the console out of
// transfer mode. Message thread only.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/ShowControl.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class AudioSetupPanel;
class BravixHomePanel;
class CustomizePadsPage;
class DeviceConfigPanel;
class FilePlayer;
class HidDevices;
class LockoutOverlays;
class PadAssigner;
class PadsFXPage;
class SyncMultiClient;
class TessivSession;
class VocaloAudioSetup;
class VocaloDeviceSettings;

class BravixSettings : public juce::Component,
                       public SyncPropertyBase<int>::Listener,
                       public SyncPropertyBase<TransferModeType>::Listener,
                       public SyncPropertyBase<bool>::Listener
{
public:
    // The console models, by HID product id.
    enum class Model
    {
        none,
        large,
        compact,
        streaming
    };
    static Model ModelOfProduct(unsigned short productId);
    // The streaming console's pads before firmware 1.1.5 (the version packed as
    // major x 65536 + minor x 256 + patch).
    static bool IsLegacyStreamingFirmware(int major, int minor, int patch);
    // The large (four) or compact (two) console's input-effects buttons on its pads' effects
    // page, shown, named "<input> N <effects>".
    static void AddInputEffectsButtons(PadsFXPage& page, int count, const juce::String& inputWord,
                                       const juce::String& effectsWord);

    BravixSettings(sigslot::signal_st<>& backSignal, sigslot::signal_st<int>& audioSetupSignal, SyncMultiClient& client,
                   juce::AudioFormatManager& formatManager, Property_Base<BravixUIMode>& uiMode,
                   SvSyncTypes::Brightness& brightness, SvSyncTypes::SoundPads& soundPads,
                   SvSyncTypes::CurrentShow& currentShow, SvSyncTypes::SoundPadsRecorder& padRecorder,
                   TessivSession& session, Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hidDevices,
                   PadAssigner& padAssigner, BravixNetworkData& networkData, SvSyncTypes::MiscSystem& miscSystem,
                   SvSyncTypes::StorageVolumes& storageVolumes, SvSyncTypes::Output& output,
                   SvSyncTypes::MasterChannel<false>& masterChannel, SvSyncTypes::Recorder& recorder,
                   sigslot::signal_st<>& leaveTransferSignal, Property_Base<int>& padIntegerProperty,
                   Property_Base<EffectType>& effectType, FilePlayer& filePlayer,
                   Property_Base<bool>& accessibleProperty,
                   Property_Base<std::pair<BaseSessionInfo::UID, bool>>& deviceFlagProperty,
                   Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                   SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes, sigslot::signal_st<bool>& padsSignal,
                   Property_Base<MixType>& mixType, sigslot::signal_st<bool>& resetDeviceSignal,
                   sigslot::signal_st<bool>& deviceInfoSignal, SyncProperty<int>& padSyncInt,
                   sigslot::signal_st<bool>& recordingLockoutSignal, Property_Base<juce::String>& appStringProperty);
    ~BravixSettings() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged(SyncPropertyBase<int>& property) override;
    void valueChanged(SyncPropertyBase<TransferModeType>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    void UpdateRecordingLockout();
    void OnCurrentDeviceChanged(BaseSessionInfo::UID uid);
    void OnUIModeChanged(BravixUIMode mode);
    void OnBack();
    void OnConsoleConnectedChanged(bool connected);

    // Kept by the settings host equal to the page's visibility.
    Property_Base<bool> isShown { false };
    Property_Base<BravixUIMode>& uiMode;
    // Emitted by the back action when it leaves the pads page.
    sigslot::signal_st<> leavePadsSignal;
    sigslot::signal_st<int>& audioSetupSignal;
    SyncMultiClient& client;
    Property_Base<bool>& accessibleProperty;
    HidDevices& hidDevices;
    ShowControl showControl;
    sigslot::signal_st<bool>& recordingLockoutSignal;
    SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes;
    SvSyncTypes::CurrentShow& currentShow;
    SvSyncTypes::StorageVolumes& storageVolumes;
    SvSyncTypes::Output& output;
    sigslot::signal_st<bool>& padsSignal;
    std::unique_ptr<BravixHomePanel> homePage;
    std::unique_ptr<AudioSetupPanel> audioSetupPage;
    std::unique_ptr<VocaloAudioSetup> vocaloAudioSetupPage;
    std::unique_ptr<CustomizePadsPage> padsPage;
    std::unique_ptr<DeviceConfigPanel> deviceConfigPanel;
    std::unique_ptr<VocaloDeviceSettings> vocaloDeviceSettings;
    std::unique_ptr<LockoutOverlays> recordingLockout;
    std::unique_ptr<LockoutOverlays> showImportLockout;
    std::unique_ptr<LockoutOverlays> showExportLockout;
    std::unique_ptr<LockoutOverlays> showCreationLockout;
    TessivSession& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    SvSyncTypes::MiscSystem& miscSystem;
    SvSyncTypes::Recorder& recorder;
    SvSyncTypes::SoundPadsRecorder& padRecorder;
    sigslot::signal_st<>& leaveTransferSignal;
    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& padIntegerProperty;
    juce::AudioFormatManager& formatManager;
    PadAssigner& padAssigner;
    Property_Base<EffectType>& effectType;
    FilePlayer& filePlayer;
    SyncProperty<int>& padSyncInt;
    Property_Base<juce::String>& appStringProperty;
    // The folder of the streaming console's custom mixes file: the settings file's folder.
    juce::File customMixesFolder;
    // The HID product id of the console the pages were built for.
    Property_Base<unsigned short> productId { 0xFFFF };
    sigslot::scoped_connection consoleConnectedConnection, currentDeviceConnection, uiModeConnection,
        isShownConnection;

private:
    void BuildBravixTamlo(Model model);
    void BuildVocalo(bool legacy);
    void DropPages();

    sigslot::scoped_connection backConnection;
    // The words of the input-effects buttons' names, looked up once: every switch to a console
    // names its buttons again, and a look-up reads through the whole text table.
    const juce::String inputWord = juce::translate("Input"), effectsWord = juce::translate("effects");

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixSettings)
};
