#include "ui/console/BravixSettings.h"

BravixSettings::BravixSettings(sigslot::signal_st<>&, sigslot::signal_st<int>&, SyncMultiClient&,
                               juce::AudioFormatManager&, Property_Base<BravixUIMode>&, SvSyncTypes::Brightness&,
                               SvSyncTypes::SoundPads&, SvSyncTypes::Shows&, SvSyncTypes::CurrentShow&,
                               TessivSession&, Property_Base<BaseSessionInfo::UID>& current, HidDevices&,
                               PadAssigner&, BravixNetworkData&, SvSyncTypes::MiscSystem&,
                               SvSyncTypes::StorageVolumes&, SvSyncTypes::Output&,
                               SvSyncTypes::MasterChannel<false>&, SvSyncTypes::Recorder&, sigslot::signal_st<>&,
                               Property_Base<int>&, Property_Base<EffectType>&, FilePlayer&, Property_Base<bool>&,
                               Property_Base<std::pair<BaseSessionInfo::UID, bool>>&, Property_Base<ConfigTabType>&,
                               Property_Base<ConfigButtonType>&, SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>&,
                               sigslot::signal_st<bool>&, Property_Base<MixType>&, sigslot::signal_st<bool>&,
                               sigslot::signal_st<bool>&, SyncProperty<int>&, sigslot::signal_st<bool>&,
                               Property_Base<juce::String>&)
    : currentDevice(current)
{
}
