// The bridge between a console model's equaliser modes (GUIInfo) and the console's own screen
// settings: GUI / eqParamModeHigh, eqParamModeMid and eqParamModeLow. Modes other than Gain and Q
// pass unchanged both ways.
#pragma once

#include "console/SyncTreePropertyBridge.h"
#include "session/ConsoleRecords.h"

#include <memory>

class GuiSyncTreeBridge
{
public:
    GuiSyncTreeBridge(SyncMultiClient& client, GUIInfo& info);
    ~GuiSyncTreeBridge();

    // The links exist only while it is on; switching on builds them anew and gives the record
    // the tree's modes.
    Property_Base<bool> enabled { false };

    GUIInfo& info;
    SyncProperty<SvSyncTypes::EqParam::EQParamMode> highMode;
    SyncProperty<SvSyncTypes::EqParam::EQParamMode> midMode;
    SyncProperty<SvSyncTypes::EqParam::EQParamMode> lowMode;

private:
    using ModeBridge = SyncTreePropertyBridge<SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode>;

    void OnEnabledChanged(bool on);

    std::unique_ptr<ModeBridge> highBridge;
    std::unique_ptr<ModeBridge> midBridge;
    std::unique_ptr<ModeBridge> lowBridge;
    sigslot::scoped_connection enabledConnection;

    JUCE_DECLARE_NON_COPYABLE(GuiSyncTreeBridge)
};
