#include "console/SourceSyncTreeBridgeBase.h"

#include "console/SvIds.h"

SourceSyncTreeBridgeBase::SourceSyncTreeBridgeBase(SyncMultiClient& c, InputSourceRecord& r, int i)
    : client(c), record(r), index(i)
{
}

SourceSyncTreeBridgeBase::~SourceSyncTreeBridgeBase()
{
    enabledConnection.disconnect();
    digitalGainBridge.reset();
}

void SourceSyncTreeBridgeBase::connectEnabled()
{
    enabledConnection = enabled.changed.connect([this](bool on) { OnEnabledChanged(on); });
}

void SourceSyncTreeBridgeBase::OnEnabledChanged(bool on)
{
    digitalGainBridge.reset();
    if (! on)
        return;
    digitalGainBridge = std::make_unique<SyncTreePropertyBridge<int, int>>(record.digitalGain, client, index,
                                                                          SyncPath { SvIds::INPUTSOURCE },
                                                                          SvIds::inputDigitalGain);
    digitalGainBridge->Push();
}
