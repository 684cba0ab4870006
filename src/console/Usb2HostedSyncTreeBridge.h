// The bridge of the large and compact console's record of the device on its second USB port: the
// digital gain of the source that device feeds (INPUTSOURCE [index], the USB 2 main input) and
// what the console reports of the device (SYSTEM / usbHostOnUsb2 into `hostedProductId`, unchanged
// both ways).
#pragma once

#include "console/SourceSyncTreeBridgeBase.h"

class Usb2HostedSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    Usb2HostedSyncTreeBridge(SyncMultiClient& client, InputSourceRecord& record, int index);
    ~Usb2HostedSyncTreeBridge() override;

protected:
    void OnEnabledChanged(bool on) override;

private:
    std::unique_ptr<SyncTreePropertyBridge<int, int>> hostOnUsb2Bridge;
};
