#include "console/EngineViews.h"

#include "console/ConsoleTreeHelpers.h"
#include "console/SvIds.h"


template class SyncProperty<SvSyncTypes::StorageVolume::State_t>;

namespace SvSyncTypes {

#define TESSIV_AT(member, node, ...) member(c, SyncPath { SvIds::node }, SvIds::member, ##__VA_ARGS__)

Brightness::Brightness(SyncMultiClient& c)
    : TESSIV_AT(autoBrightness, GUI),
      TESSIV_AT(screenBrightness, GUI),
      TESSIV_AT(inactiveButtonsBrightness, GUI),
      TESSIV_AT(activeButtonsBrightness, GUI),
      TESSIV_AT(screenDimAfterSeconds, GUI),
      TESSIV_AT(screenTouched, GUI)
{
}

CurrentShow::CurrentShow(SyncMultiClient& c)
    : TESSIV_AT(currentShowName, CURRENTSHOW), TESSIV_AT(currentShowIcon, CURRENTSHOW),
      TESSIV_AT(currentShowUUID, CURRENTSHOW)
{
}

SoundPadsRecorder::SoundPadsRecorder(SyncMultiClient& c)
    : TESSIV_AT(padRecordState, PADRECORDER),
      TESSIV_AT(padRecordIdx, PADRECORDER),
      TESSIV_AT(padRecordStateRequest, PADRECORDER),
      TESSIV_AT(padRecordSeconds, PADRECORDER, 0.0f),
      TESSIV_AT(padRecordClear, PADRECORDER),
      TESSIV_AT(padRecordMemoryFull, PADRECORDER)
{
}

DateTimeSettings::DateTimeSettings(SyncMultiClient& c)
    : TESSIV_AT(systemDateTime24h, SYSTEM), TESSIV_AT(systemDateTimezone, SYSTEM),
      TESSIV_AT(systemDateTimeOnHome, SYSTEM), TESSIV_AT(systemDateTimeDaylightSavings, SYSTEM)
{
}

Recorder::Recorder(SyncMultiClient& c)
    : TESSIV_AT(recordState, RECORDER), TESSIV_AT(recordTimeMs, RECORDER), TESSIV_AT(requestRecordState, RECORDER),
      TESSIV_AT(requestDropMarker, RECORDER), TESSIV_AT(recordBytesPerSecond, RECORDER)
{
}

SystemUpdate::SystemUpdate(SyncMultiClient& c)
    : TESSIV_AT(appUpdateAvailable, SYSTEM), TESSIV_AT(osUpdateAvailable, SYSTEM), TESSIV_AT(updateDownloaded, SYSTEM),
      TESSIV_AT(updateDownloadProgress, SYSTEM), TESSIV_AT(updateInstalledProgress, SYSTEM),
      TESSIV_AT(downloadInitiateRequested, SYSTEM), TESSIV_AT(downloadCancelRequested, SYSTEM),
      TESSIV_AT(updateCheckRequested, SYSTEM), TESSIV_AT(updateChecking, SYSTEM), TESSIV_AT(updateNoInternet, SYSTEM),
      TESSIV_AT(updateInitiateRequested, SYSTEM), TESSIV_AT(updateComplete, SYSTEM),
      TESSIV_AT(updateRebootRequested, SYSTEM), TESSIV_AT(updateResetDeviceRequested, SYSTEM),
      TESSIV_AT(updateResetAppRequested, SYSTEM), TESSIV_AT(updateResetAfterFWURequested, SYSTEM),
      TESSIV_AT(updateVersion, SYSTEM), TESSIV_AT(updateViaUSB, SYSTEM), TESSIV_AT(powerOffRequest, SYSTEM),
      TESSIV_AT(systemBetaMode, SYSTEM), TESSIV_AT(disableAllHeadphoneOutputs, SYSTEM),
      TESSIV_AT(disableAllLineoutOutputs, SYSTEM), TESSIV_AT(disableAllPhysicalButtons, SYSTEM)
{
}

juce::String StorageVolume::State_t::toText() const
{
    return storageVolumeStateToString(*this);
}

StorageVolume::State_t StorageVolume::State_t::fromText(const juce::String& text)
{
    State_t state;
    // A text without a separator is no state at all, even when it starts with a number.
    if (! text.containsChar('|'))
        return state;
    juce::StringArray parts;
    parts.addTokens(text, "|", "");
    for (int i = 0; i < (int) state.fields.size() && i < parts.size(); ++i)
    {
        auto& f = state.fields[(std::size_t) i];
        const auto& p = parts.getReference(i);
        if (std::holds_alternative<bool>(f))
            f = p.trimStart().getIntValue() != 0;
        else if (std::holds_alternative<double>(f))
            f = p.getDoubleValue();
        else if (std::holds_alternative<juce::String>(f))
            f = p;
        else
            f = p.trimStart().getLargeIntValue();
    }
    return state;
}

namespace {
SyncPath volumePath()
{
    return { SvIds::SYSTEM, SvIds::STORAGEVOLUME };
}
} // namespace

#define TESSIV_VOL(member) member(c, i, volumePath(), SvIds::member)

StorageVolume::StorageVolume(SyncMultiClient& c, int i)
    : TESSIV_VOL(storageVolumeName), TESSIV_VOL(storageVolumeCapacity), TESSIV_VOL(storageVolumeFree),
      TESSIV_VOL(storageVolumeInserted), TESSIV_VOL(storageVolumeMounted), TESSIV_VOL(storageVolumeFormatted),
      TESSIV_VOL(storageVolumeRecDestination), TESSIV_VOL(storageVolumeErase), TESSIV_VOL(storageVolumeEject),
      TESSIV_VOL(storageVolumeState)
{
}

#undef TESSIV_VOL

StorageVolumes::StorageVolumes(SyncMultiClient& c)
{
    for (int i = 0; i < 3; ++i)
        volumes[(std::size_t) i].emplace(c, i);
}

StorageVolume::StateRecord StorageVolume::ReadState() const
{
    const auto state = storageVolumeState.get();
    const auto number = [](const State_t::Field& f) -> juce::int64 {
        if (const auto* v = std::get_if<juce::int64>(&f))
            return *v;
        if (const auto* d = std::get_if<double>(&f))
            return (juce::int64) *d;
        return 0;
    };
    const auto flag = [](const State_t::Field& f) {
        const auto* v = std::get_if<bool>(&f);
        return v != nullptr && *v;
    };
    StateRecord record;
    record.first = number(state.fields[0]);
    record.second = number(state.fields[1]);
    record.flag1 = flag(state.fields[2]);
    record.flag2 = flag(state.fields[3]);
    record.flag3 = flag(state.fields[4]);
    return record;
}

StorageVolumes::StateRecord StorageVolumes::ReadState() const
{
    return volumes[0].has_value() ? volumes[0]->ReadState() : StateRecord {};
}

StorageVolumes::~StorageVolumes()
{
    for (std::size_t i = 3; i-- > 0;)
        volumes[i].reset();
}

Radio::Radio(SyncMultiClient& c)
    : radioPair(c, SyncPath { SvIds::RADIO }, SvIds::radioPair, -1),
      radioUnpair(c, SyncPath { SvIds::RADIO }, SvIds::radioUnpair),
      radioPaired(c, SyncPath { SvIds::RADIO }, SvIds::radioPaired),
      rxRadioId(c, SyncPath { SvIds::RADIORX }, SvIds::rxRadioId)
{
    transmitters[0].emplace(c, 0);
    transmitters[1].emplace(c, 1);
}

Radio::~Radio()
{
    transmitters[1].reset();
    transmitters[0].reset();
}

VocaloStreamMix::VocaloStreamMix(SyncMultiClient& c, int i)
    : streammixmixLevel(c, i, SyncPath { SvIds::VOCALOSTREAMMIX }, SvIds::streammixmixLevel, 0.0f)
{
    // A fader's share: a level outside it would be drawn at the fader's end and sent back so.
    streammixmixLevel.acceptOnly(0.0f, 1.0f);
}

} // namespace SvSyncTypes

BravixNetworkData::BravixNetworkData(SyncMultiClient& c)
    : TESSIV_AT(ipAddress, NETWORK), TESSIV_AT(subnetMask, NETWORK), TESSIV_AT(gateway, NETWORK),
      TESSIV_AT(primaryDns, NETWORK), TESSIV_AT(secondaryDns, NETWORK), TESSIV_AT(wifiDHCP, NETWORK),
      TESSIV_AT(btConnectedAddress, NETWORK)
{
}

#undef TESSIV_AT

ConsoleViews::ConsoleViews(SyncMultiClient& c)
{
    using namespace SvSyncTypes;
    currentChannel = std::make_unique<CurrentChannel>(c);
    soundPads = std::make_unique<SoundPads>(c);
    brightness = std::make_unique<Brightness>(c);
    shows = std::make_unique<Shows>(c);
    currentShow = std::make_unique<CurrentShow>(c);
    soundPadsRecorder = std::make_unique<SoundPadsRecorder>(c);
    miscSystem = std::make_unique<MiscSystem>(c);
    storageVolumes = std::make_unique<StorageVolumes>(c);
    systemUpdate = std::make_unique<SystemUpdate>(c);
    networkData = std::make_unique<BravixNetworkData>(c);
    output = std::make_unique<Output>(c);
    dateTime = std::make_unique<DateTimeSettings>(c);
    masterChannel = std::make_unique<MasterChannel<false>>(c);
    recorder = std::make_unique<Recorder>(c);
    selectedBank = std::make_unique<SyncProperty<int>>(c, SyncPath { SvIds::GUI }, SvIds::selectedBank);
    // Within the banks any console has; the pad grid of the console shown narrows it to its own.
    selectedBank->acceptOnly(0, Pad::mostBanks - 1);
    radio = std::make_unique<Radio>(c);
    fxPresets = std::make_unique<FxPresets>(c);
    streamMixes = std::make_unique<SyncArray::Fixed<VocaloStreamMix, 16>>(c);
}

ConsoleViews::~ConsoleViews()
{
    streamMixes.reset();
    fxPresets.reset();
    radio.reset();
    selectedBank.reset();
    recorder.reset();
    masterChannel.reset();
    dateTime.reset();
    output.reset();
    networkData.reset();
    systemUpdate.reset();
    storageVolumes.reset();
    miscSystem.reset();
    soundPadsRecorder.reset();
    currentShow.reset();
    shows.reset();
    brightness.reset();
    soundPads.reset();
    currentChannel.reset();
}
