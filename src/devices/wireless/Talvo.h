// The interview microphone (product 99): a transmitter with automatic gain (command 21),
// recording mode, LED brightness, dropout flag, and settings of its own: its button (command
// 10), high-pass filter (37) and two switches (35 and 4).
#pragma once

#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessTxDevice.h"

class Talvo : public WirelessTxDevice,
              public WirelessTrimora,
              public WirelessRecMode,
              public WirelessLEDsBrightness,
              public WirelessDropoutEnabled
{
public:
    explicit Talvo(HidDevices& hidDevices);
    ~Talvo() override;

    // The device's byte 1 is mode 1, any other byte mode 0.
    DeviceValue<WirelessDevice::ButtonModeType> buttonMode;
    DeviceValue<HighPassFiltrable> highPassFilter;
    DeviceValue<bool> commandThirtyFiveFlag;
    DeviceValue<bool> commandFourFlag;

    bool Poll(bool immediate) override;
    void Refresh() override;

private:
    void write(std::uint8_t command, std::uint8_t value);
};
