// The small wireless system's receiver (product 106). It speaks a reduced report-9 protocol: no
// battery, clock, name or output-gain block. Its output routing is command 20 and its coarse
// output gain command 62 (0 → 10, 1 → 14, 2 → 16); its transmitters are polled through the
// small system's report-1 status, and its pairing states follow their presence. LED brightness
// takes the two-level form of command 61. 36-byte reports.
//
// A restricted receiver neither reads nor writes its routing; it leaves command 20 at 0 after
// each refresh and, when the model goes while the device stays, puts back the 1 it found.
#pragma once

#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessPairing.h"
#include "devices/wireless/WirelessRxDevice.h"

#include <atomic>

class FennikRx : public WirelessRxDevice, public FennikPairing, public WirelessLEDsBrightness
{
public:
    static constexpr std::uint8_t routingCommand = 20;
    static constexpr std::uint8_t coarseGainCommand = 62;

    FennikRx(HidDevices& hidDevices, bool restricted);
    ~FennikRx() override;

    DeviceValue<SkarnRx::RoutingType> routing;
    DeviceValue<WirelessDevice::CoarseGain> coarseGain;

    bool Poll(bool immediate) override;
    void Refresh() override;

    // Command 62's byte of a coarse gain (0 for a value outside 0-2), and back (none for a byte
    // that is not one of the three).
    static std::uint8_t CoarseGainByte(WirelessDevice::CoarseGain gain) noexcept;
    static std::optional<WirelessDevice::CoarseGain> CoarseGainOfByte(std::uint8_t byte) noexcept;

private:
    void StoreRouting(std::uint8_t value);

    // Command 20 read 0 at the last immediate poll (a refresh's, wherever it runs).
    std::atomic<bool> routingWasZero { false };
};
