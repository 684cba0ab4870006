// The small wireless system's transmitter (product 105): a bare transmitter that reads nothing
// when targeted; the system's receiver reports its status.
#pragma once

#include "devices/wireless/WirelessTxDevice.h"

class FennikTx : public WirelessTxDevice
{
public:
    explicit FennikTx(HidDevices& hidDevices);
    ~FennikTx() override;

    void Refresh() override {}
    // Its refresh asks the device nothing.
    bool RefreshReadsDevice() const override { return false; }
};
