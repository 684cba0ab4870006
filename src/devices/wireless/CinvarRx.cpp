/*
 * Polls through WirelessDevice directly and, on a refresh, just clears `routingBusy`; polling ends
 * before the members go.
 */
#include "devices/wireless/CinvarRx.h"

CinvarRx::CinvarRx(HidDevices& hid, bool restricted) : WirelessRxDevice(hid, restricted, false)
{
    convertOnModeChange = false;
}

CinvarRx::~CinvarRx()
{
    EndPolling();
}

bool CinvarRx::Poll(bool immediate)
{
    return WirelessDevice::Poll(immediate);
}

void CinvarRx::Refresh()
{
    routingBusy = 0;
}
