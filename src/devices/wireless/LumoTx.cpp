/*
 * Binds four feature mixins to the transmitter base through one shared device-update flag, and
 * reads them one after another on a refresh, after the base's own.
 */
#include "devices/wireless/LumoTx.h"

LumoTx::LumoTx(HidDevices& hid)
    : WirelessTxDevice(hid, SyncMode::FullSync),
      WirelessRecMode(*this, updatingFromDevice, 5, 13, 15, 0, false),
      WirelessButtonMode(*this, updatingFromDevice, 1, this, 10, 4, 0, false),
      WirelessLavGain(*this, updatingFromDevice, 14, 0, false),
      WirelessLEDsBrightness(*this, updatingFromDevice, 12, 0, false)
{
    readsManualCommand = true;
    enableValue = 1;
    recordButton = true;
}

LumoTx::~LumoTx()
{
    // The mixins are base classes, destroyed only after this body, so they are still whole while
    // polling ends.
    EndPolling();
}

void LumoTx::Refresh()
{
    if (GetKind() == NoWirelessDevice)
        return;
    WirelessTxDevice::Refresh();
    WirelessRecMode::Poll();
    WirelessButtonMode::Poll();
    WirelessLavGain::Read();
    WirelessLEDsBrightness::Poll();
}

bool LumoTx::UsesShortReports(std::uint32_t packedVersion)
{
    return ComparableVersion(packedVersion) < longReportsFrom;
}
