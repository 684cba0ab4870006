// The second-generation wireless system's transmitter (products 30, 41, 45): recording mode,
// function button (which can start recordings), lavalier gain and LED brightness. Firmware below
// 2.3.3 speaks 27-byte reports.
#pragma once

#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessTxDevice.h"

class LumoTx : public WirelessTxDevice,
               public WirelessRecMode,
               public WirelessButtonMode,
               public WirelessLavGain,
               public WirelessLEDsBrightness
{
public:
    // The first firmware with 36-byte reports, as major << 16 | minor << 8 | patch.
    static constexpr std::uint32_t longReportsFrom = 0x020303;

    explicit LumoTx(HidDevices& hidDevices);
    ~LumoTx() override;

    void Refresh() override;
    bool UsesShortReports(std::uint32_t packedVersion) override;
};
