// Typed views of the device-wide settings of an audio console and of one wireless transmitter
// slot. Plain aggregates of tree properties, one per property, named after it.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/SyncProperty.h"
#include "session/ValueInstances.h"

#include <array>
#include <optional>

namespace SvSyncTypes {

// OUTPUT, HEADPHONE (4) and MIXMINUSES (10).
struct Output
{
    struct Headphone
    {
        Headphone(SyncMultiClient& client, int index);
        SyncProperty<HeadphonesType> headphoneType;
        // Only opaque colours enter; the default (no colour) is transparent black.
        SyncProperty<juce::Colour> headphoneColour;
    };

    explicit Output(SyncMultiClient& client);

    std::array<std::optional<Headphone>, 4> headphones;
    std::array<std::optional<SyncProperty<MixMinusType>>, 10> mixMinuses;
    SyncProperty<bool> outputMonAutoMute;
    SyncProperty<bool> outputMonAutoMuteActive;
    SyncProperty<bool> outputMonMute;
    SyncProperty<bool> outputMonFixed;
    SyncProperty<float> outputMonLevel;
    SyncProperty<bool> outputBTAutoMute;
    SyncProperty<bool> outputBTAutoMuteActive;
    SyncProperty<bool> outputBTMute;
    SyncProperty<float> outputBTLevel;
    SyncProperty<OutputMultiModeType> outputMultiMode;
    SyncProperty<bool> outputMultiBypass;
    SyncProperty<OutputMultiModeType> recordingMultitrackMode;
    SyncProperty<bool> recordingProcessingBypass;
    SyncProperty<bool> outputPrefader;
    SyncProperty<CompressionQualityType> recordingCompressionQuality;

    JUCE_DECLARE_NON_COPYABLE(Output)
};

// SYSTEM.
struct MiscSystem
{
    enum class PresenterSoftwareType : int
    {
    };

    explicit MiscSystem(SyncMultiClient& client);

    SyncProperty<TransferModeType> transferModeType;
    SyncProperty<bool> disableAllPhysicalButtons;
    SyncProperty<bool> usb1Connected;
    SyncProperty<RecButtonMode> systemRecButtonSetting;
    SyncProperty<SvBoardConfig::HostType> boardType;
    SyncProperty<bool> zentikMode;
    SyncProperty<bool> presenterMode;
    SyncProperty<PresenterSoftwareType> presenterSoftware;

    JUCE_DECLARE_NON_COPYABLE(MiscSystem)
};

// One wireless transmitter slot: RADIO / RADIOTX at the slot's index.
struct RadioTransmitter
{
    RadioTransmitter(SyncMultiClient& client, int index);

    SyncProperty<int> txConnectionId;
    SyncProperty<bool> txConnected;
    SyncProperty<juce::String> txDeviceSN;
    SyncProperty<WirelessMicrophoneType> txDeviceType;
    SyncProperty<int> txRssi;
    SyncProperty<int> txSignalQuality;
    SyncProperty<int> txBatteryLevel;
    SyncProperty<bool> txChargingState;
    SyncProperty<bool> txRecord;
    SyncProperty<bool> txRemoteMute;
    SyncProperty<WirelessDevice::TrimoraMode> txTrimora;
    SyncProperty<bool> txPad;

    JUCE_DECLARE_NON_COPYABLE(RadioTransmitter)
};

} // namespace SvSyncTypes

// Compiled once, in ConsoleValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(SvSyncTypes::MiscSystem::PresenterSoftwareType)
