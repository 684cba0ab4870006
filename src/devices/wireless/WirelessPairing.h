// Pairing of a receiver's two transmitter channels. `WirelessPairing`: receivers that report and
// take a state per channel on report 9 (commands 24 and 25). `FennikPairing`: the small system's
// receiver, which only takes a start-pairing request on report 1 and whose states its model
// derives from the transmitters it reaches.
//
// Pages write 1 to start pairing a channel and 0 to unpair it or cancel a pairing; 2 (paired)
// is only ever read.
#pragma once

#include "devices/wireless/WirelessDevice.h"

#include <atomic>

class WirelessPairing
{
public:
    WirelessPairing(WirelessDevice& model, bool& updatingFromDevice, const SelfReference& self);

    DeviceValue<WirelessDevice::PairingState> pairingState1;
    DeviceValue<WirelessDevice::PairingState> pairingState2;
    std::atomic<bool> writePending { false };

    // Reads both channels; stores neither unless both reads succeeded.
    bool Poll(bool immediate);

private:
    void OnStateChanged(std::uint8_t command, WirelessDevice::PairingState state);

    WirelessDevice& model;
    bool& updating;
    const SelfReference& self;
};

class FennikPairing
{
public:
    static constexpr int answerTimeoutMs = 250;

    FennikPairing(WirelessDevice& model, bool& updatingFromDevice);

    Property_Base<WirelessDevice::PairingState> pairingState1 { WirelessDevice::PairingState::notPaired };
    Property_Base<WirelessDevice::PairingState> pairingState2 { WirelessDevice::PairingState::notPaired };

private:
    void OnStateChanged(WirelessDevice::PairingState state);
    // One start-pairing exchange; false when it was not written.
    static bool exchange(HidDevices& hid, int id, std::uint8_t argument, platform::Clock& clock);

    WirelessDevice& model;
    bool& updating;
};
