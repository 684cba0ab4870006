// What the session knows of one present device, and what pages bind to.
// Stand-in: the session issue completes it with every family's fields; this holds what the
// registry, its timers and the transmitter-through polling read and write.
#pragma once

#include "console/ConsoleTypes.h"
#include "core/Property_Base.h"
#include "devices/HighPassFiltrable.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "session/BaseSessionInfo.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

// A transmitter's storage mode, as the session and the storage pages follow it.
enum MassStorageState : int
{
    massStorageIdle = 0,
    massStorageRequested = 1,
    massStorageEnded = 2 // failed or ended
};

// The input level of one channel as the computer's audio system reports it.
struct MicLevelInfo
{
    Property_Base<float> gainDb { 0.0f };
    Property_Base<float> minGainDb { 0.0f };
    Property_Base<float> maxGainDb { 0.0f };
    Property_Base<float> gainStepDb { 1.0f };
    Property_Base<bool> hasGainControl { false };
};

struct WirelessInfo
{
    Property_Base<std::uint32_t> deviceClock { 0 };
    Property_Base<std::uint8_t> transmitterOption { 0 };
    Property_Base<WirelessDevice::LEDsBrightnessType> ledsBrightness { WirelessDevice::LEDsBrightnessType::bright };
    Property_Base<bool> identify { false };
    Property_Base<MassStorageState> massStorageState { massStorageIdle };
    Property_Base<juce::String> storageVolume;
    bool massStorageCommandPending = false;
    Property_Base<std::uint16_t> transmitterProductId { 0 };
    Property_Base<WirelessDevice::ButtonModeType> buttonMode { WirelessDevice::ButtonModeType::none };
    Property_Base<WirelessTxDevice::RecordingModeType> recordingMode { WirelessTxDevice::RecordingModeType::off };
    Property_Base<bool> chargeCasePresent { false };
    Property_Base<juce::String> chargeCaseId;
};

struct FeldoInfo
{
    Property_Base<bool> modelFlag1 { false };
};

struct ConsoleCommonInfo
{
    Property_Base<bool> commsActive { false };
    Property_Base<TransferModeType> transferMode {};
    Property_Base<juce::String> storageVolume;
    Property_Base<OutputMultiModeType> outputMultiMode {};
    Property_Base<juce::String> storageVolumePath;
};

struct SessionInfo : WirelessInfo, FeldoInfo, ConsoleCommonInfo
{
    struct FirmwareVersion
    {
        std::uint8_t major = 255, minor = 255, patch = 255;
        friend bool operator==(const FirmwareVersion&, const FirmwareVersion&) = default;
    };

    Property_Base<juce::String> name;
    // True while the entry holds a live device.
    Property_Base<bool> connected { false };
    BaseSessionInfo::UID uid;
    juce::String serialNumber;
    FirmwareVersion firmwareVersion;
    std::array<Property_Base<HighPassFiltrable>, 2> hpf {};
    std::array<MicLevelInfo, 2> micLevels;

    // Both halves of the record have a `storageVolume`: the transmitter's and the console's.
    using WirelessInfo::storageVolume;
};
