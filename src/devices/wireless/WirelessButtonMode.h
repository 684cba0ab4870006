// The action of a device's function button (none, marker, mute, record), spread over two
// one-byte switches: "the button sets markers" and "0: the button mutes". On a transmitter
// (kind 1) that can start recordings with its button the action and the recording mode go
// together: choosing "record" selects the manual recording mode, leaving it leaves that mode, and
// a recording mode read from the device re-reads the button.
#pragma once

#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessRecMode.h"

#include <atomic>

class WirelessButtonMode
{
public:
    WirelessButtonMode(WirelessDevice& model, bool& updatingFromDevice, int kind, WirelessRecMode* recMode,
                       std::uint8_t firstCommand, std::uint8_t secondCommand, std::uint8_t relayCommand, bool relayed);
    ~WirelessButtonMode();

    DeviceValue<WirelessDevice::ButtonModeType> buttonMode;
    std::atomic<bool> writePending { false };

    // The write also writes the second switch.
    bool writesSecondCommand = true;
    // With kind 1: the button may start recordings (action 3).
    bool recordButton = false;

    // Direct read.
    void Poll();

private:
    // What the button held when the recording mode changed, how many write-backs had been made
    // by then, and whether the device itself reported the change: the re-read that follows the
    // change compares with these.
    struct RecordingModeChange
    {
        WirelessDevice::ButtonModeType held;
        unsigned writesBefore;
        bool reported;
    };

    // Reads the switches; with `change`, as that change of the recording mode asks (off the
    // message thread when asked there).
    void Read(const RecordingModeChange* change);
    WirelessDevice::ButtonModeType ActionOf(std::uint8_t first, std::uint8_t second) const;
    void StoreAction(std::uint8_t first, std::uint8_t second);
    void FollowRecordingMode(std::uint8_t first, std::uint8_t second, RecordingModeChange change);
    void OnButtonModeChanged(WirelessDevice::ButtonModeType action);
    void OnRecordingModeChanged();

    bool forcedWrite = false;
    // Write-backs made so far (message thread).
    unsigned buttonWrites = 0;
    // A change made by these slots' own stores does not run them again.
    bool inButtonWrite = false, inRecordingLink = false;
    WirelessDevice& model;
    bool& updating;
    const int kind;
    WirelessRecMode* const recMode;
    const std::uint8_t firstCommand, secondCommand, relayCommand;
    const bool relayed;
    sigslot::scoped_connection recordingModeLink;
};
