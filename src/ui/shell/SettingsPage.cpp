#include "ui/shell/SettingsPage.h"

SettingsPage::SettingsPage(TessivSession&, HidDevices&, LumoDiskFormatter&, sigslot::signal_st<>&,
                           sigslot::signal_st<>&, sigslot::signal_st<>&, sigslot::signal_st<int>&, SyncMultiClient&,
                           juce::AudioFormatManager&, Property_Base<BravixUIMode>&, SvSyncTypes::Brightness&,
                           SvSyncTypes::SoundPads&, SvSyncTypes::Shows&, SvSyncTypes::CurrentShow&,
                           Property_Base<BaseSessionInfo::UID>&, PadAssigner&, BravixNetworkData&,
                           SvSyncTypes::MiscSystem&, SvSyncTypes::StorageVolumes&, SvSyncTypes::Output&,
                           SvSyncTypes::MasterChannel<false>&, SvSyncTypes::Recorder&, sigslot::signal_st<>&,
                           Property_Base<int>&, Property_Base<EffectType>&, FilePlayer&, Property_Base<bool>&,
                           Property_Base<bool>&, Property_Base<std::pair<BaseSessionInfo::UID, bool>>&,
                           Property_Base<ConfigTabType>&, Property_Base<ConfigButtonType>&,
                           Property_Base<BaseSessionInfo::UID>&, SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>&,
                           sigslot::signal_st<bool>&, Property_Base<MixType>&, sigslot::signal_st<bool>&,
                           sigslot::signal_st<bool>&, FirmwareDataOTA&, SyncProperty<int>&, sigslot::signal_st<bool>&,
                           Property_Base<CambrelUIMode>&, Property_Base<juce::String>&, ApplicationSettings&)
{
}

SettingsPage::~SettingsPage() = default;
