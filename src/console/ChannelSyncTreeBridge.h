// The bridge between one channel's processing record and its CHANNEL [channelIndex] node.
//
// While `enabled` is true:
// - depth, sparkle and punch (0 ... 100 in the record, 0 ... 1 in the tree), advanced processing
//   and processing on (the tree's bypass, negated), the high-pass filter, equaliser, de-esser and
//   pan travel through sub-bridges;
// - the compressor, noise gate, exciter (Lumexa) and bass enhancer (Dunvex), which the record
//   holds as parameter structures in engineering units, travel through this bridge itself: it
//   listens to 18 of its processing properties and sets the one changed field of the record's
//   structure, and four slots write back, normalised, only the fields of a changed structure that
//   differ from the tree. Gate hold and release are seconds in the record and milliseconds in the
//   tree; the gate range is 0 or below in the record and its curve is the square root one, or the
//   squared one when `squaredGateRange` is set.
// Switching on rebuilds every link and gives the record the tree's values, sending nothing to the
// console; switching off or destroying the bridge writes what is still pending first. Message
// thread, except the four slots, which touch only the properties' caches and their asynchronous
// writes.
#pragma once

#include "console/ChannelEffectProperties.h"
#include "console/ChannelProcessingBridges.h"
#include "session/ConsoleRecords.h"

#include <memory>

class ChannelSyncTreeBridge : private SyncPropertyBase<float>::Listener, private SyncPropertyBase<bool>::Listener
{
public:
    ChannelSyncTreeBridge(SyncMultiClient& client, ChannelProcessingRecord& record, int channelIndex);
    ~ChannelSyncTreeBridge() override;

    Property_Base<bool> enabled { false };
    // The streaming console's gate range curve; set before switching on.
    bool squaredGateRange = false;

    SyncMultiClient& client;
    ChannelProcessingRecord& record;
    const int channelIndex;

    // The channel's processing properties: the targets of the sub-bridges and what this bridge
    // listens to. They follow the tree whether or not the bridge is on.
    SvSyncEffects::ChannelEffectProperties properties;

    // Application to tree, each connected to its structure's change signal while switched on.
    void OnCompressorParamsChanged(CompressorParams params);
    void OnNoiseGateParamsChanged(NoiseGateParams params);
    void OnLumexaParamsChanged(LumexaParams params);
    void OnDunvexParamsChanged(DunvexParams params);

private:
    void OnEnabledChanged(bool on);
    void dropLinks();
    void refresh();

    void valueChanged(SyncPropertyBase<float>& property) override;
    void valueChanged(SyncPropertyBase<bool>& property) override;

    // The record's values of the tree's current ones.
    float gateRangeOf(float stored) const;
    CompressorParams compressorFromTree() const;
    NoiseGateParams noiseGateFromTree() const;
    LumexaParams lumexaFromTree() const;
    DunvexParams dunvexFromTree() const;

    void writeGateRange(float range);

    sigslot::scoped_connection enabledConnection;
    std::unique_ptr<SyncTreePropertyBridge<unsigned char, float>> depthBridge, sparkleBridge, punchBridge;
    std::unique_ptr<SyncTreePropertyBridge<bool, bool>> advancedBridge, bypassBridge;
    std::unique_ptr<SyncTreeHPFBridge> hpfBridge;
    std::unique_ptr<SyncTreeEQBridge> eqBridge;
    std::unique_ptr<SyncTreeDeesserBridge> deesserBridge;
    std::unique_ptr<SyncTreePanBridge> panBridge;
    sigslot::scoped_connection compressorConnection, noiseGateConnection, lumexaConnection, dunvexConnection;

    JUCE_DECLARE_NON_COPYABLE(ChannelSyncTreeBridge)
};
