// The console views that the engine keeps for the pages: brightness, the current show, the pad
// recorder, network, date and time, the master channel, the recorder, system updates, the
// storage volumes, the radio, and the streaming console's stream-mix levels. Plain aggregates
// of tree properties; each holds its defaults until a console's tree arrives.
#pragma once

#include "console/Channel.h"
#include "console/ParameterProperty.h"
#include "console/DeviceViews.h"
#include "console/FxPresets.h"
#include "console/Shows.h"
#include "console/SoundPads.h"

#include <array>
#include <memory>
#include <optional>
#include <variant>

namespace SvSyncTypes {

struct Brightness
{
    explicit Brightness(SyncMultiClient& client);
    SyncProperty<bool> autoBrightness;
    SyncProperty<int> screenBrightness;
    SyncProperty<int> inactiveButtonsBrightness;
    SyncProperty<int> activeButtonsBrightness;
    SyncProperty<int> screenDimAfterSeconds;
    SyncProperty<bool> screenTouched;
};

struct CurrentShow
{
    explicit CurrentShow(SyncMultiClient& client);
    SyncProperty<juce::String> currentShowName;
    SyncProperty<int> currentShowIcon;
    SyncProperty<juce::String> currentShowUUID;
};

struct SoundPadsRecorder
{
    explicit SoundPadsRecorder(SyncMultiClient& client);
    SyncProperty<int> padRecordState;
    SyncProperty<int> padRecordIdx;
    SyncSignal<int> padRecordStateRequest;
    SyncProperty<float> padRecordSeconds;
    SyncSignal<int> padRecordClear;
    SyncSignal<bool> padRecordMemoryFull;
};

struct DateTimeSettings
{
    explicit DateTimeSettings(SyncMultiClient& client);
    SyncProperty<bool> systemDateTime24h;
    SyncProperty<int> systemDateTimezone;
    SyncProperty<bool> systemDateTimeOnHome;
    SyncProperty<bool> systemDateTimeDaylightSavings;
};

template <bool unused>
struct MasterChannel
{
    explicit MasterChannel(SyncMultiClient& c);
    static SyncPath path() { return { "MASTERCHANNEL" }; }

    SyncProperty<bool> masterLevorixOn;
    SvSyncEffects::GainProperty masterLevorixThreshold;
    SvSyncEffects::AttackProperty masterLevorixAttack;
    SvSyncEffects::ReleaseProperty masterLevorixRelease;
    SvSyncEffects::GainProperty masterLevorixGain;
    SyncProperty<bool> masterDelayOn;
    SvSyncEffects::ParameterProperty masterDelaySeconds;
};

struct Recorder
{
    explicit Recorder(SyncMultiClient& client);
    SyncProperty<int> recordState;
    SyncProperty<long long> recordTimeMs;
    SyncProperty<int> requestRecordState;
    SyncProperty<long long> requestDropMarker;
    SyncProperty<int> recordBytesPerSecond;
};

struct SystemUpdate
{
    explicit SystemUpdate(SyncMultiClient& client);
    SyncProperty<bool> appUpdateAvailable, osUpdateAvailable, updateDownloaded;
    SyncProperty<int> updateDownloadProgress, updateInstalledProgress;
    SyncProperty<bool> downloadInitiateRequested, downloadCancelRequested, updateCheckRequested, updateChecking,
        updateNoInternet, updateInitiateRequested, updateComplete, updateRebootRequested, updateResetDeviceRequested,
        updateResetAppRequested, updateResetAfterFWURequested;
    SyncProperty<juce::String> updateVersion;
    SyncProperty<bool> updateViaUSB, powerOffRequest, systemBetaMode, disableAllHeadphoneOutputs,
        disableAllLineoutOutputs, disableAllPhysicalButtons;
};

struct StorageVolume
{
    // Five fields, each a bool, a double, a text or a 64-bit integer.
    struct State_t
    {
        using Field = std::variant<bool, double, juce::String, juce::int64>;
        std::array<Field, 5> fields { juce::int64 { 0 }, juce::int64 { 0 }, false, false, false };

        // The fields joined by "|"; each keeps the kind of the default at its place when read.
        juce::String toText() const;
        static State_t fromText(const juce::String& text);
        bool operator==(const State_t& o) const { return fields == o.fields; }
    };

    // The state as plain fields, read once through its getter. A field that holds another kind
    // than expected (the state comes from the device) reads as 0 or false; a number of bytes
    // sent as a decimal is truncated.
    struct StateRecord
    {
        juce::int64 first = 0, second = 0;
        bool flag1 = false, flag2 = false, flag3 = false;
    };
    StateRecord ReadState() const;
    // The state as a page draws it (its domain, ConsoleDomains.h): the total 0 or more and the
    // free bytes within it, so that total - free is the used space and never overflows.
    StateRecord DrawnState() const;

    StorageVolume(SyncMultiClient& client, int index);
    SyncProperty<juce::String> storageVolumeName;
    SyncProperty<long long> storageVolumeCapacity, storageVolumeFree;
    SyncProperty<bool> storageVolumeInserted, storageVolumeMounted, storageVolumeFormatted,
        storageVolumeRecDestination, storageVolumeErase, storageVolumeEject;
    SyncProperty<State_t> storageVolumeState;
};

struct StorageVolumes
{
    explicit StorageVolumes(SyncMultiClient& client);
    ~StorageVolumes();

    // The first volume's state (StorageVolume::ReadState, DrawnState); all 0 and false without
    // one.
    using StateRecord = StorageVolume::StateRecord;
    StateRecord ReadState() const;
    StateRecord DrawnState() const;
    std::array<std::optional<StorageVolume>, 3> volumes;
};

// The engine's radio view: both transmitter slots, pairing, and the receiver's id.
struct Radio
{
    explicit Radio(SyncMultiClient& client);
    ~Radio();
    std::array<std::optional<RadioTransmitter>, 2> transmitters;
    // The source the console pairs a transmitter for; -1 while no pairing runs.
    SyncProperty<int> radioPair;
    SyncProperty<juce::String> radioUnpair;
    SyncSignal<int> radioPaired;
    SyncProperty<juce::String> rxRadioId;
};

struct VocaloStreamMix
{
    VocaloStreamMix(SyncMultiClient& client, int index);
    SyncProperty<float> streammixmixLevel;
};

} // namespace SvSyncTypes

struct BravixNetworkData
{
    explicit BravixNetworkData(SyncMultiClient& client);
    SyncProperty<juce::String> ipAddress, subnetMask, gateway, primaryDns, secondaryDns;
    SyncProperty<bool> wifiDHCP;
    SyncProperty<juce::String> btConnectedAddress;
};

// The console views the engine builds at start-up, in their build order; released in reverse.
struct ConsoleViews
{
    explicit ConsoleViews(SyncMultiClient& client);
    ~ConsoleViews();

    std::unique_ptr<SvSyncTypes::CurrentChannel> currentChannel;
    std::unique_ptr<SvSyncTypes::SoundPads> soundPads;
    std::unique_ptr<SvSyncTypes::Brightness> brightness;
    std::unique_ptr<SvSyncTypes::Shows> shows;
    std::unique_ptr<SvSyncTypes::CurrentShow> currentShow;
    std::unique_ptr<SvSyncTypes::SoundPadsRecorder> soundPadsRecorder;
    std::unique_ptr<SvSyncTypes::MiscSystem> miscSystem;
    std::unique_ptr<SvSyncTypes::StorageVolumes> storageVolumes;
    std::unique_ptr<SvSyncTypes::SystemUpdate> systemUpdate;
    std::unique_ptr<BravixNetworkData> networkData;
    std::unique_ptr<SvSyncTypes::Output> output;
    std::unique_ptr<SvSyncTypes::DateTimeSettings> dateTime;
    std::unique_ptr<SvSyncTypes::MasterChannel<false>> masterChannel;
    std::unique_ptr<SvSyncTypes::Recorder> recorder;
    std::unique_ptr<SyncProperty<int>> selectedBank;
    std::unique_ptr<SvSyncTypes::Radio> radio;
    std::unique_ptr<SvSyncTypes::FxPresets> fxPresets;
    std::unique_ptr<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>> streamMixes;
};

extern template class SyncProperty<SvSyncTypes::StorageVolume::State_t>;
extern template struct SvSyncTypes::MasterChannel<false>;
