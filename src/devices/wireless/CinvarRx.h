// The Cinvar kit's receiver (product 112). Its poll reads the battery only and its refresh reads
// nothing; its own settings are held for the session and the pages and are never sent.
#pragma once

#include "devices/wireless/WirelessRxDevice.h"

class CinvarRx : public WirelessRxDevice
{
public:
    enum class RoutingType : int
    {
        split = 0,
        merged = 1,
        safety = 2,
        timecode1 = 3,
        timecode2 = 4,
        timecode3 = 5,
        timecode4 = 6,
        timecode5 = 7
    };

    enum class FrameRate : int
    {
        fps23976 = 0,
        fps24 = 1,
        fps25 = 2,
        fps2997Drop = 3,
        fps2997 = 4,
        fps30 = 5
    };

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
};
