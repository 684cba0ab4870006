// The host of every device settings page. It shows the page of the device in `target`.
//
// For now it only keeps its target: the device pages come later.
#pragma once

#include "console/BravixUIMode.h"
#include "console/ConsolePageTypes.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "videoconsole/CambrelUIMode.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class ApplicationSettings;
class FilePlayer;
class FirmwareDataOTA;
class HidDevices;
class LumoDiskFormatter;
class PadAssigner;
class SyncMultiClient;
class TessivSession;

class SettingsPage : public juce::Component
{
public:
    SettingsPage(TessivSession& session, HidDevices& hidDevices, LumoDiskFormatter& diskFormatter,
                 sigslot::signal_st<>& firmwareUpdateRequest, sigslot::signal_st<>& diagnosticsRequest,
                 sigslot::signal_st<>& backRequested, sigslot::signal_st<int>& configChannel,
                 SyncMultiClient& syncClient, juce::AudioFormatManager& formatManager,
                 Property_Base<BravixUIMode>& bravixUIMode, SvSyncTypes::Brightness& brightness,
                 SvSyncTypes::SoundPads& soundPads, SvSyncTypes::Shows& shows, SvSyncTypes::CurrentShow& currentShow,
                 Property_Base<BaseSessionInfo::UID>& currentDevice, PadAssigner& padAssigner,
                 BravixNetworkData& networkData, SvSyncTypes::MiscSystem& miscSystem,
                 SvSyncTypes::StorageVolumes& storageVolumes, SvSyncTypes::Output& output,
                 SvSyncTypes::MasterChannel<false>& masterChannel, SvSyncTypes::Recorder& recorder,
                 sigslot::signal_st<>& selectNoneRequest, Property_Base<int>& effectIndex,
                 Property_Base<EffectType>& effectType, FilePlayer& player, Property_Base<bool>& interactionEnabled,
                 Property_Base<bool>& audioSetupRequest,
                 Property_Base<std::pair<BaseSessionInfo::UID, bool>>& pendingTypeSelection,
                 Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configButton,
                 Property_Base<BaseSessionInfo::UID>& pendingSelection,
                 SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,
                 sigslot::signal_st<bool>& showPresentInfoPop, Property_Base<MixType>& mixType,
                 sigslot::signal_st<bool>& showResetTreeDevicePop, sigslot::signal_st<bool>& showVocaloInfoPop,
                 FirmwareDataOTA& firmwareData, SyncProperty<int>& selectedBank,
                 sigslot::signal_st<bool>& chanConfigPopupShow, Property_Base<CambrelUIMode>& cambrelUIMode,
                 Property_Base<juce::String>& cambrelProgressMessage, ApplicationSettings& settings);
    ~SettingsPage() override;

    // The device whose page is shown; none at first.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SettingsPage)
};
