// A recording transmitter's on-board recording mode, spread over up to three one-byte switches:
// "always recording", "recording enabled" and "manual recording". Writes are relay-addressed
// (see WirelessFeatureMixins.h).
#pragma once

#include "devices/wireless/WirelessTxDevice.h"

#include <atomic>

class WirelessRecMode
{
public:
    WirelessRecMode(WirelessTxDevice& model, bool& updatingFromDevice, std::uint8_t enableCommand,
                    std::uint8_t alwaysCommand, std::uint8_t manualCommand, std::uint8_t relayCommand, bool relayed);

    DeviceValue<WirelessTxDevice::RecordingModeType> recordingMode;
    std::atomic<bool> writePending { false };

    // The read includes the manual switch.
    bool readsManualCommand = false;
    // 0: the enable switch is never written; otherwise the byte written to it for modes 1 and 2.
    std::uint8_t enableValue = 0;

    // Direct read: manual wins over always, always over enabled.
    void Poll();

private:
    void OnRecordingModeChanged(WirelessTxDevice::RecordingModeType mode);
    void writeSwitches(WirelessTxDevice::RecordingModeType mode);
    bool write(std::uint8_t command, std::uint8_t value);

    WirelessTxDevice& model;
    bool& updating;
    const std::uint8_t enableCommand, alwaysCommand, manualCommand, relayCommand;
    const bool relayed;
};
