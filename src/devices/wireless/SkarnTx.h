// The professional wireless system's transmitters (products 86 and 95): automatic gain, LED
// brightness, on-board recording mode, charging case and dropout flag, and settings of their
// own: the button mode (commands 10 and 4), a high-pass filter (37) and the power-off timeout (35). In its
// charging case the transmitter cannot present its storage, and the storage-mode command is
// skipped (reported as sent). 36-byte reports.
#pragma once

#include "devices/wireless/WirelessFeatureMixins.h"
#include "devices/wireless/WirelessRecMode.h"
#include "devices/wireless/WirelessTxDevice.h"

class SkarnTx : public WirelessTxDevice,
                public WirelessTrimora,
                public WirelessLEDsBrightness,
                public WirelessRecMode,
                public WirelessChargeCase,
                public WirelessDropoutEnabled
{
public:
    explicit SkarnTx(HidDevices& hidDevices);
    ~SkarnTx() override;

    DeviceValue<WirelessDevice::ButtonModeType> buttonMode;
    DeviceValue<HighPassFiltrable> highPassFilter;
    DeviceValue<bool> commandThirtyFiveFlag;

    bool Poll(bool immediate) override;
    void Refresh() override;
    bool SendStorageMode(bool storageMode) override;

protected:
    bool TakesStorageModeCommand() const override;

private:
    void write(std::uint8_t command, std::uint8_t value);
};
