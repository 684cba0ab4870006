/*
 * Builds a bare transmitter and ends its polling before the base is destroyed.
 */
#include "devices/wireless/FennikTx.h"

FennikTx::FennikTx(HidDevices& hid) : WirelessTxDevice(hid, SyncMode::FullSync) {}

FennikTx::~FennikTx()
{
    EndPolling();
}
