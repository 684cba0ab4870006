// The bridge between one input source's record and the console tree: the level of the source's
// first mix (MIX [10 x index] / mixLevelWithAnchor, whose anchor it keeps as the console has
// it) and INPUTSOURCE [index]: power, phase flip, digital, instrument and microphone gain and the
// microphone type. A microphone type outside -1 ... 12 is sent as -1, and the record then holds
// -1 too. A level outside 0 ... 1 is sent as the nearest end and a level that is not a number is
// not sent; the record then holds what the tree has.
#pragma once

#include "console/SourceSyncTreeBridgeBase.h"

class SourceSyncTreeBridge : public SourceSyncTreeBridgeBase
{
public:
    SourceSyncTreeBridge(SyncMultiClient& client, InputSourceRecord& record, int index);
    ~SourceSyncTreeBridge() override;

    // The source's mix level, kept for the bridge's whole life: the level bridge takes the
    // anchor from it.
    SyncProperty<SvSyncTypes::Mix::LevelWithAnchorT> levelWithAnchor;

protected:
    void OnEnabledChanged(bool on) override;

private:
    void dropBridges();

    std::unique_ptr<SyncTreePropertyBridge<float, SvSyncTypes::Mix::LevelWithAnchorT>> levelBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, int>> powerBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> phaseFlipBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> instrumentGainBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, int>> microphoneGainBridge;
    std::unique_ptr<SyncTreePropertyBridge<int, InputComboType>> microphoneTypeBridge;
};
