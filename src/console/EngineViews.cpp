#include "console/EngineViews.h"

#include "console/ConsoleDomains.h"
#include "console/ConsoleTreeHelpers.h"
#include "console/SvIds.h"


template class SyncProperty<SvSyncTypes::StorageVolume::State_t>;

namespace SvSyncTypes {

// The member of that name on `node`, with its domain from the console's table.
#define TESSIV_AT(member, node, ...) \
    member(c, SyncPath { SvIds::node }, SvIds::member, ConsoleDomains::member, ##__VA_ARGS__)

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

template <bool unused>
MasterChannel<unused>::MasterChannel(SyncMultiClient& c)
    : TESSIV_AT(masterLevorixOn, MASTERCHANNEL),
      TESSIV_AT(masterLevorixThreshold, MASTERCHANNEL, 0.666666687f, -60.0f, 0.0f, 0.01f),
      TESSIV_AT(masterLevorixAttack, MASTERCHANNEL, 0.5f, 0.1f, 10.0f, 0.01f),
      TESSIV_AT(masterLevorixRelease, MASTERCHANNEL, 0.375803679f, 5.0f, 200.0f, 0.01f),
      TESSIV_AT(masterLevorixGain, MASTERCHANNEL, 0.222222224f, 0.0f, 9.0f, 0.01f),
      TESSIV_AT(masterDelayOn, MASTERCHANNEL),
      TESSIV_AT(masterDelaySeconds, MASTERCHANNEL, 0.0f, 0.0f, 2.0f, 0.0005f)
{
}

template struct MasterChannel<false>;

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

#define TESSIV_VOL(member) member(c, i, volumePath(), SvIds::member, ConsoleDomains::member)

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

namespace {

StorageVolume::StateRecord recordOf(const StorageVolume::State_t& state)
{
    const auto number = [](const StorageVolume::State_t::Field& f) -> juce::int64 {
        if (const auto* v = std::get_if<juce::int64>(&f))
            return *v;
        // A decimal counts as its whole part; NaN and a number past int64 as 0.
        if (const auto* d = std::get_if<double>(&f); d != nullptr && *d > -9.2e18 && *d < 9.2e18)
            return (juce::int64) *d;
        return 0;
    };
    const auto flag = [](const StorageVolume::State_t::Field& f) {
        const auto* v = std::get_if<bool>(&f);
        return v != nullptr && *v;
    };
    StorageVolume::StateRecord record;
    record.first = number(state.fields[0]);
    record.second = number(state.fields[1]);
    record.flag1 = flag(state.fields[2]);
    record.flag2 = flag(state.fields[3]);
    record.flag3 = flag(state.fields[4]);
    return record;
}

} // namespace

StorageVolume::StateRecord StorageVolume::ReadState() const
{
    return recordOf(storageVolumeState.get());
}

StorageVolume::StateRecord StorageVolume::DrawnState() const
{
    return recordOf(storageVolumeState.drawn());
}

StorageVolumes::StateRecord StorageVolumes::ReadState() const
{
    return volumes[0].has_value() ? volumes[0]->ReadState() : StateRecord {};
}

StorageVolumes::StateRecord StorageVolumes::DrawnState() const
{
    return volumes[0].has_value() ? volumes[0]->DrawnState() : StateRecord {};
}

StorageVolumes::~StorageVolumes()
{
    for (std::size_t i = 3; i-- > 0;)
        volumes[i].reset();
}

Radio::Radio(SyncMultiClient& c)
    : TESSIV_AT(radioPair, RADIO, -1), TESSIV_AT(radioUnpair, RADIO), TESSIV_AT(radioPaired, RADIO),
      TESSIV_AT(rxRadioId, RADIORX)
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
    : streammixmixLevel(c, i, SyncPath { SvIds::VOCALOSTREAMMIX }, SvIds::streammixmixLevel,
                        ConsoleDomains::streammixmixLevel, 0.0f)
{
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
    // Within the banks any console has; the pad grid of the console shown narrows it to its own.
    selectedBank = std::make_unique<SyncProperty<int>>(c, SyncPath { SvIds::GUI }, SvIds::selectedBank,
                                                       ConsoleDomains::selectedBank);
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
