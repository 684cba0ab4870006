// The settings host of the audio consoles (types 1 to 3): the home page, the audio setup, the
// pads and the device configuration of the console that is the current device. It follows the
// current-device property itself and takes the whole page area.
// For now an empty page with what the application's settings host uses of it: its shown flag.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class FilePlayer;
class HidDevices;
class PadAssigner;
class SyncMultiClient;
class TessivSession;

class BravixSettings : public juce::Component
{
public:
    BravixSettings(sigslot::signal_st<>& resetDeviceRequest, sigslot::signal_st<int>& padRequest,
                   SyncMultiClient& client, juce::AudioFormatManager& formats, Property_Base<BravixUIMode>& uiMode,
                   SvSyncTypes::Brightness& brightness, SvSyncTypes::SoundPads& soundPads,
                   SvSyncTypes::Shows& shows, SvSyncTypes::CurrentShow& currentShow, TessivSession& session,
                   Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hidDevices,
                   PadAssigner& padAssigner, BravixNetworkData& networkData, SvSyncTypes::MiscSystem& miscSystem,
                   SvSyncTypes::StorageVolumes& storageVolumes, SvSyncTypes::Output& output,
                   SvSyncTypes::MasterChannel<false>& masterChannel, SvSyncTypes::Recorder& recorder,
                   sigslot::signal_st<>& padsChanged, Property_Base<int>& selectedPad,
                   Property_Base<EffectType>& chosenEffect, FilePlayer& player, Property_Base<bool>& accessible,
                   Property_Base<std::pair<BaseSessionInfo::UID, bool>>& returnToMultitrack,
                   Property_Base<ConfigTabType>& configTab, Property_Base<ConfigButtonType>& configPage,
                   SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>& streamMixes,
                   sigslot::signal_st<bool>& signal34, Property_Base<MixType>& mixType,
                   sigslot::signal_st<bool>& signal36, sigslot::signal_st<bool>& signal37,
                   SyncProperty<int>& selectedBank, sigslot::signal_st<bool>& signal40,
                   Property_Base<juce::String>& customMix);

    // Kept by the settings host equal to the page's visibility.
    Property_Base<bool> shown { false };
    // The console the pages follow.
    Property_Base<BaseSessionInfo::UID>& currentDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BravixSettings)
};
