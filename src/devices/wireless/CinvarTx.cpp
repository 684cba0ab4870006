/*
 * Ends polling in the destructor, while the transmitter's members still exist.
 */
#include "devices/wireless/CinvarTx.h"

CinvarTx::CinvarTx(HidDevices& hid) : WirelessTxDevice(hid, SyncMode::FullSync) {}

CinvarTx::~CinvarTx()
{
    EndPolling();
}
