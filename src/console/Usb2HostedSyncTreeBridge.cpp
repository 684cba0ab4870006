/*
 * Adds a second link to the source bridge, tying the hosted product id to the tree only while the
 * bridge is enabled.
 */
#include "console/Usb2HostedSyncTreeBridge.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

Usb2HostedSyncTreeBridge::Usb2HostedSyncTreeBridge(SyncMultiClient& c, InputSourceRecord& r, int i)
    : SourceSyncTreeBridgeBase(c, r, i)
{
    connectEnabled();
}

Usb2HostedSyncTreeBridge::~Usb2HostedSyncTreeBridge()
{
    // Switched off here because, once this body ends, a virtual call no longer reaches this
    // class's OnEnabledChanged.
    enabled.set(false);
    hostOnUsb2Bridge.reset();
}

void Usb2HostedSyncTreeBridge::OnEnabledChanged(bool on)
{
    SourceSyncTreeBridgeBase::OnEnabledChanged(on);
    // The old link goes first, so being switched on twice still leaves one.
    hostOnUsb2Bridge.reset();
    if (! on)
        return;
    hostOnUsb2Bridge = std::make_unique<SyncTreePropertyBridge<int, int>>(record.hostedProductId, client,
                                                                         SyncPath { SvIds::SYSTEM },
                                                                         SvIds::usbHostOnUsb2,
                                                                         ConsoleDomains::usbHostOnUsb2);
    hostOnUsb2Bridge->Push();
}
