// The second-generation wireless system's receiver (products 31, 42, 46): the receiver base
// with its function button (the backlight action when "none"), ten gain presets, display
// backlight and safety channel. Firmware below 2.3.3 speaks 27-byte reports.
#pragma once

#include "devices/wireless/WirelessButtonMode.h"
#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "devices/wireless/WirelessRxDevice.h"

class LumoRx : public WirelessRxDevice,
               public WirelessButtonMode,
               public WirelessGainPresets,
               public WirelessBackLight,
               public WirelessSafetyChannel
{
public:
    LumoRx(HidDevices& hidDevices, LumoCameraPresets& cameraPresets, bool restricted);
    ~LumoRx() override;

    bool Poll(bool immediate) override;
    void Refresh() override;
    bool UsesShortReports(std::uint32_t packedVersion) override;
};
