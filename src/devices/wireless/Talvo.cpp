#include "devices/wireless/Talvo.h"

#include "devices/wireless/WirelessDomains.h"

Talvo::Talvo(HidDevices& hid)
    : WirelessTxDevice(hid, SyncMode::FullSync),
      WirelessTrimora(*this, updatingFromDevice, selfReference, 21),
      WirelessRecMode(*this, updatingFromDevice, 5, 13, 19, 0, false),
      WirelessLEDsBrightness(*this, updatingFromDevice, 12, 0, false),
      WirelessDropoutEnabled(*this, updatingFromDevice),
      buttonMode(WirelessDomains::buttonMode, WirelessDevice::ButtonModeType::none),
      highPassFilter(WirelessDomains::highPassFilter, HighPassFiltrable::off),
      commandThirtyFiveFlag(WirelessDomains::commandThirtyFiveFlag, false),
      commandFourFlag(WirelessDomains::commandFourFlag, false)
{
    readsManualCommand = true;
    enableValue = 0;

    buttonMode.changed.connect([this](WirelessDevice::ButtonModeType m) {
        write(10, m == WirelessDevice::ButtonModeType::marker ? 1 : 0);
    });
    highPassFilter.changed.connect([this](HighPassFiltrable f) { write(37, (std::uint8_t) f); });
    commandThirtyFiveFlag.changed.connect([this](bool on) { write(35, on ? 1 : 0); });
    commandFourFlag.changed.connect([this](bool on) { write(4, on ? 1 : 0); });
}

Talvo::~Talvo()
{
    EndPolling();
}

void Talvo::write(std::uint8_t command, std::uint8_t value)
{
    if (! updatingFromDevice)
        SetValue(command, &value, 1, 0);
}

bool Talvo::Poll(bool immediate)
{
    if (! WirelessDevice::Poll(immediate))
        return false;
    return WirelessTrimora::Poll(immediate);
}

void Talvo::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessTxDevice::Refresh();
    WirelessTrimora::Poll(true);
    WirelessLEDsBrightness::Poll();
    WirelessRecMode::Poll();
    WirelessDropoutEnabled::Read();

    std::uint8_t button = 0, filter = 0, thirtyFive = 0, four = 0;
    if (! GetValue(10, &button, 1, 0) || ! GetValue(37, &filter, 1, 0) || ! GetValue(35, &thirtyFive, 1, 0)
        || ! GetValue(4, &four, 1, 0))
        return;
    selfReference.apply(true, [this, button, filter, thirtyFive, four] {
        UpdatingFromDevice u(updatingFromDevice);
        buttonMode.take(button == 1 ? WirelessDevice::ButtonModeType::marker : WirelessDevice::ButtonModeType::none);
        highPassFilter.take((HighPassFiltrable) filter);
        commandThirtyFiveFlag.take(thirtyFive == 1);
        commandFourFlag.take(four == 1);
    });
}
