// The Cinvar kit's receiver (product 112). Its poll reads the battery only and its refresh reads
// nothing; its own settings are held for the session and the pages and are never sent.
#pragma once

#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessRxDevice.h"

class CinvarRx : public WirelessRxDevice
{
public:
    // The professional receiver's routing and frame rates.
    using RoutingType = SkarnRx::RoutingType;
    using FrameRate = SkarnRx::FrameRate;

    CinvarRx(HidDevices& hidDevices, bool restricted);
    ~CinvarRx() override;

    Property_Base<WirelessDevice::ButtonModeType> buttonMode { WirelessDevice::ButtonModeType::none };
    Property_Base<RoutingType> routing { RoutingType::split };
    Property_Base<bool> timecodeEnabled { false };
    Property_Base<FrameRate> frameRate { FrameRate::fps23976 };
    Property_Base<bool> timecodeRealTime { false };
    Property_Base<std::uint32_t> timecodeValue { 0 };
    Property_Base<std::uint8_t> timecodeFlags { 0 };
    Property_Base<bool> commandThirtySixFlag { false };
    Property_Base<HighPassFiltrable> highPassFilter { HighPassFiltrable::off };
    sigslot::signal_st<> timecodeReset;
    std::uint8_t routingBusy = 0;

    bool Poll(bool immediate) override;
    void Refresh() override;
    // Its refresh asks the device nothing.
    bool RefreshReadsDevice() const override { return false; }
};
