/*
 * Wires the transmitter base and its two feature mixins to one shared device-update flag; a
 * refresh reads the base first and then gain and brightness, and does nothing without a device
 * kind.
 */
#include "devices/wireless/DovraTx.h"

#include "devices/wireless/DovraRx.h"

DovraTx::DovraTx(HidDevices& hid)
    : WirelessTxDevice(hid, SyncMode::FullSync),
      WirelessTrimora(*this, updatingFromDevice, selfReference, 21),
      WirelessLEDsBrightness(*this, updatingFromDevice, 12, 0, false)
{
}

DovraTx::~DovraTx()
{
    EndPolling();
}

bool DovraTx::UsesShortReports(std::uint32_t packedVersion)
{
    // A comparable version of 0x010100 gets short reports, 0x010101 does not.
    return ComparableVersion(packedVersion) < DovraRx::longReportsFrom;
}

void DovraTx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessTxDevice::Refresh();
    WirelessTrimora::Poll(true);
    WirelessLEDsBrightness::Poll();
}
