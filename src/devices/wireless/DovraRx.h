// The entry wireless system's receiver (product 70): the receiver base with automatic gain
// (command 21), LED brightness (17) and pairing, and the switch of the microphone built into
// the receiver (command 18).
//
// The built-in microphone can be offered while both transmitter channels are linked, or while
// one is and the switch is on (`receiverMicAvailable`); when that ends while the receiver is
// targeted, the receiver mode falls back to 1 (the availability a targeting first finds leaves
// the mode the receiver reports). A restricted receiver switches its built-in microphone off when it is targeted and
// on again when its model goes while the device stays. Firmware below 1.1.1 speaks 27-byte
// reports.
#pragma once

#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessRxDevice.h"

#include <array>
#include <atomic>

class DovraRx : public WirelessRxDevice, public WirelessTrimora, public WirelessLEDsBrightness, public WirelessPairing
{
public:
    // The first firmware with 36-byte reports, as major << 16 | minor << 8 | patch.
    static constexpr std::uint32_t longReportsFrom = 0x010101;
    static constexpr std::uint8_t receiverMicCommand = 18;

    // The second flag is not used.
    DovraRx(HidDevices& hidDevices, bool restricted, bool unused = false);
    ~DovraRx() override;

    // 0 off, 1 on.
    DeviceValue<std::uint8_t> receiverMic;
    Property_Base<bool> receiverMicAvailable { true };

    bool Poll(bool immediate) override;
    void Refresh() override;
    bool UsesShortReports(std::uint32_t packedVersion) override;

private:
    void OnTargetChanged(int deviceId);
    void OnReceiverMicAvailableChanged(bool available);
    void UpdateReceiverMicAvailable();

    // Set by the refresh, wherever it runs.
    std::atomic<bool> receiverMicRestore { false };
    // Cleared by a targeting until the availability has been worked out from the receiver once;
    // set while that first result is stored.
    bool availabilitySettled = false;
    bool settlingAvailability = false;
    std::array<sigslot::scoped_connection, 4> connections;
};
