#include "devices/wireless/SkarnTx.h"

#include "devices/wireless/WirelessDomains.h"

SkarnTx::SkarnTx(HidDevices& hid)
    : WirelessTxDevice(hid, SyncMode::FullSync),
      WirelessTrimora(*this, updatingFromDevice, selfReference, 21),
      WirelessLEDsBrightness(*this, updatingFromDevice, 12, 0, false),
      WirelessRecMode(*this, updatingFromDevice, 5, 13, 19, 0, false),
      WirelessChargeCase(*this, selfReference),
      WirelessDropoutEnabled(*this, updatingFromDevice),
      buttonMode(WirelessDomains::buttonMode, WirelessDevice::ButtonModeType::none),
      highPassFilter(WirelessDomains::highPassFilter, HighPassFiltrable::off),
      commandThirtyFiveFlag(WirelessDomains::commandThirtyFiveFlag, false)
{
    readsManualCommand = true;
    enableValue = 0;

    buttonMode.changed.connect([this](WirelessDevice::ButtonModeType m) {
        write(10, m == WirelessDevice::ButtonModeType::marker ? 1 : 0);
        write(4, m == WirelessDevice::ButtonModeType::mute ? 0 : 1);
    });
    highPassFilter.changed.connect([this](HighPassFiltrable f) { write(37, (std::uint8_t) f); });
    commandThirtyFiveFlag.changed.connect([this](bool on) { write(35, on ? 1 : 0); });
}

SkarnTx::~SkarnTx()
{
    EndPolling();
}

void SkarnTx::write(std::uint8_t command, std::uint8_t value)
{
    if (! updatingFromDevice)
        SetValue(command, &value, 1, 0);
}

bool SkarnTx::Poll(bool immediate)
{
    return WirelessDevice::Poll(immediate) && WirelessChargeCase::Poll(immediate) && WirelessTrimora::Poll(immediate);
}

void SkarnTx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessTxDevice::Refresh();
    WirelessTrimora::Poll(true);
    WirelessLEDsBrightness::Poll();
    WirelessRecMode::Poll();
    WirelessDropoutEnabled::Read();

    std::uint8_t a = 0, b = 0, c = 0, d = 0;
    if (! GetValue(10, &a, 1, 0) || ! GetValue(4, &b, 1, 0) || ! GetValue(37, &c, 1, 0) || ! GetValue(35, &d, 1, 0))
        return;
    selfReference.apply(true, [this, a, b, c, d] {
        UpdatingFromDevice u(updatingFromDevice);
        buttonMode.take(a == 1   ? WirelessDevice::ButtonModeType::marker
                        : b == 0 ? WirelessDevice::ButtonModeType::mute
                                 : WirelessDevice::ButtonModeType::none);
        highPassFilter.take((HighPassFiltrable) c);
        commandThirtyFiveFlag.take(d == 1);
    });
}

bool SkarnTx::SendStorageMode(bool storageMode)
{
    if (! TakesStorageModeCommand())
        return true;
    return WirelessTxDevice::SendStorageMode(storageMode);
}

bool SkarnTx::TakesStorageModeCommand() const
{
    // In its case the transmitter cannot present its storage.
    return ! inChargeCase.get();
}
