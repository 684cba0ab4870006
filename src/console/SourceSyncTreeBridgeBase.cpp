#include "console/SourceSyncTreeBridgeBase.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

SourceSyncTreeBridgeBase::SourceSyncTreeBridgeBase(SyncMultiClient& c, InputSourceRecord& r, int i)
    : client(c), record(r), index(i)
{
}

SourceSyncTreeBridgeBase::~SourceSyncTreeBridgeBase()
{
    enabledConnection.disconnect();
    hostedValueBridge.reset();
}

void SourceSyncTreeBridgeBase::connectEnabled()
{
    enabledConnection = enabled.changed.connect([this](bool on) { OnEnabledChanged(on); });
}

void SourceSyncTreeBridgeBase::OnEnabledChanged(bool on)
{
    hostedValueBridge.reset();
    if (! on)
        return;
    hostedValueBridge = std::make_unique<SyncTreePropertyBridge<int, int>>(record.hostedValue, client, index,
                                                                          SyncPath { SvIds::INPUTSOURCE },
                                                                          SvIds::inputDigitalGain,
                                                                          ConsoleDomains::inputDigitalGain);
    hostedValueBridge->Push();
}
