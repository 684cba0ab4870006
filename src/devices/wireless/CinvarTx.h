// The Cinvar kit's transmitter (product 110): a plain transmitter whose poll reads the battery
// only and whose refresh reads nothing.
#pragma once

#include "devices/wireless/WirelessTxDevice.h"

class CinvarTx : public WirelessTxDevice
{
public:
    explicit CinvarTx(HidDevices& hidDevices);
    ~CinvarTx() override;

    void Refresh() override {}
    // Its refresh asks the device nothing.
    bool RefreshReadsDevice() const override { return false; }
};
