// The common part of the bridges between one input source's record and the console tree: the
// switch, the source and the digital gain (INPUTSOURCE [index] / inputDigitalGain), which every
// kind of source bridge carries. Derived bridges connect `enabled` to OnEnabledChanged in their
// constructor, so that their own override runs, and set `enabled` false first in their
// destructor.
#pragma once

#include "console/SyncTreePropertyBridge.h"
#include "session/ConsoleRecords.h"

#include <memory>

class SourceSyncTreeBridgeBase
{
public:
    virtual ~SourceSyncTreeBridgeBase();

    // The owner switches the bridge on while the console is synchronised. Its links to the tree
    // exist only while it is on; switching on builds them anew and gives the record the tree's
    // values, sending nothing to the console.
    Property_Base<bool> enabled { false };

protected:
    SourceSyncTreeBridgeBase(SyncMultiClient& client, InputSourceRecord& record, int index);

    // Drops the digital gain's link and, when `on`, builds it again and gives the record the
    // tree's value.
    virtual void OnEnabledChanged(bool on);
    // Connects `enabled` to OnEnabledChanged (a virtual call).
    void connectEnabled();

    SyncMultiClient& client;
    InputSourceRecord& record;
    // The sibling index of the source's INPUTSOURCE node.
    const int index;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> hostedValueBridge;

private:
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE(SourceSyncTreeBridgeBase)
};
