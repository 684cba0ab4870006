/*
 * Joins the receiver base with four feature mixins that share its device-update flag. A refresh
 * reads the base, then button mode, gain presets and safety channel; the backlight is read by
 * `Poll` instead, and only after the base's poll has succeeded.
 */
#include "devices/wireless/LumoRx.h"

#include "devices/wireless/LumoTx.h"

LumoRx::LumoRx(HidDevices& hid, LumoCameraPresets& cameraPresets, bool restricted)
    : WirelessRxDevice(hid, restricted, false),
      WirelessButtonMode(*this, updatingFromDevice, 0, nullptr, 10, 4, 0, false),
      WirelessGainPresets(*this, updatingFromDevice, cameraPresets, false),
      WirelessBackLight(*this, updatingFromDevice, selfReference),
      WirelessSafetyChannel(*this, updatingFromDevice, selfReference)
{
    recordButton = true;
}

LumoRx::~LumoRx()
{
    EndPolling();
}

bool LumoRx::Poll(bool immediate)
{
    if (! WirelessRxDevice::Poll(immediate))
        return false;
    return WirelessBackLight::Poll(immediate);
}

void LumoRx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessRxDevice::Refresh();
    WirelessButtonMode::Poll();
    WirelessGainPresets::Refresh();
    WirelessSafetyChannel::Read();
}

bool LumoRx::UsesShortReports(std::uint32_t packedVersion)
{
    // The limit is the transmitter's constant, so both models change report length at the same
    // version.
    return ComparableVersion(packedVersion) < LumoTx::longReportsFrom;
}
