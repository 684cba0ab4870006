// The entry wireless system's transmitter (product 68): automatic gain (command 21) and LED
// brightness (12), read when it is targeted; its polls read battery and clock only. Firmware
// below 1.1.1 speaks 27-byte reports.
#pragma once

#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessTxDevice.h"

class DovraTx : public WirelessTxDevice, public WirelessTrimora, public WirelessLEDsBrightness
{
public:
    explicit DovraTx(HidDevices& hidDevices);
    ~DovraTx() override;

    // The base's poll: battery and clock.
    using WirelessTxDevice::Poll;
    void Refresh() override;
    bool UsesShortReports(std::uint32_t packedVersion) override;
};
