// The sub-bridges of a channel's high-pass filter, equaliser, de-esser and pan, each between one
// field of the channel's record and the matching property of the channel bridge's own processing
// set (through a mirror of its own). Switches and pan values pass unchanged; every other value is
// in engineering units in the record and normalised in the tree: application to tree is the
// target's normalise, tree to application its display mapping of the tree's value, both pure
// functions of the target's range. Building them pushes nothing: Push() gives the record the
// tree's values, sub-bridge by sub-bridge in declaration order. They are destroyed in reverse.
// A set refers to the processing group it was built on and never outlives it.
#pragma once

#include "console/ChannelEffectProperties.h"
#include "console/SyncTreePropertyBridge.h"
#include "session/ConsoleRecords.h"

using SyncTreeSwitchBridge = SyncTreePropertyBridge<bool, bool>;
using SyncTreeFloatBridge = SyncTreePropertyBridge<float, float>;

struct SyncTreeHPFBridge
{
    SyncTreeHPFBridge(HPFInfo& info, SvSyncEffects::Hpf<false>& group);
    void Push();

    SyncTreeSwitchBridge hpfOn;
    SyncTreeFloatBridge hpfFrequency;
    SyncTreeFloatBridge hpfSlope;
    SyncTreeSwitchBridge hpfLowerOn;
    SyncTreeSwitchBridge hpfHigherOn;

    JUCE_DECLARE_NON_COPYABLE(SyncTreeHPFBridge)
};

// Per band: switch, frequency, Q, gain.
struct SyncTreeEQBridge
{
    SyncTreeEQBridge(EQInfo& info, SvSyncEffects::Eq<false>& group);
    void Push();

    SyncTreeSwitchBridge eqOn;
    SyncTreeSwitchBridge eqLowOn;
    SyncTreeFloatBridge eqLowShelf;
    SyncTreeFloatBridge eqLowQ;
    SyncTreeFloatBridge eqLowGain;
    SyncTreeSwitchBridge eqMidOn;
    SyncTreeFloatBridge eqMidBell;
    SyncTreeFloatBridge eqMidQ;
    SyncTreeFloatBridge eqMidGain;
    SyncTreeSwitchBridge eqHighOn;
    SyncTreeFloatBridge eqHighBell;
    SyncTreeFloatBridge eqHighQ;
    SyncTreeFloatBridge eqHighGain;

    JUCE_DECLARE_NON_COPYABLE(SyncTreeEQBridge)
};

struct SyncTreeDeesserBridge
{
    SyncTreeDeesserBridge(DeesserInfo& info, SvSyncEffects::Deesser<false>& group);
    void Push();

    SyncTreeSwitchBridge deesserOn;
    SyncTreeFloatBridge deesserThreshold;
    SyncTreeFloatBridge deesserRatio;
    SyncTreeFloatBridge deesserAttack;
    SyncTreeFloatBridge deesserRelease;
    SyncTreeFloatBridge deesserGain;
    SyncTreeFloatBridge deesserFrequency;

    JUCE_DECLARE_NON_COPYABLE(SyncTreeDeesserBridge)
};

// The record's pan values are the tree's stored ones (0 ... 1, 0.5 centre).
struct SyncTreePanBridge
{
    SyncTreePanBridge(PanInfo& record, SvSyncEffects::Pan& group);
    void Push();

    SyncTreeSwitchBridge channelPanOn;
    SyncTreeFloatBridge channelPan;
    SyncTreeFloatBridge channelPanL;
    SyncTreeFloatBridge channelPanR;

    JUCE_DECLARE_NON_COPYABLE(SyncTreePanBridge)
};
