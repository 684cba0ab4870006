#include "console/SourceSyncTreeBridge.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

SyncPath sourcePath()
{
    return { SvIds::INPUTSOURCE };
}

constexpr float lowestLevel = 0.0f;
constexpr float highestLevel = 1.0f;

// Each console source has ten mixes; the bridge carries the first.
int mixIndexOf(int source)
{
    return source >= 0 && source <= std::numeric_limits<int>::max() / 10 ? source * 10 : -2;
}

} // namespace

SourceSyncTreeBridge::SourceSyncTreeBridge(SyncMultiClient& c, InputSourceRecord& r, int i)
    : SourceSyncTreeBridgeBase(c, r, i),
      levelWithAnchor(c, mixIndexOf(i), SyncPath { SvIds::MIX }, SvIds::mixLevelWithAnchor,
                      ConsoleDomains::mixLevelWithAnchor)
{
    connectEnabled();
}

SourceSyncTreeBridge::~SourceSyncTreeBridge()
{
    enabled.set(false);
    dropBridges();
}

void SourceSyncTreeBridge::dropBridges()
{
    levelBridge.reset();
    powerBridge.reset();
    phaseFlipBridge.reset();
    instrumentGainBridge.reset();
    microphoneGainBridge.reset();
    microphoneTypeBridge.reset();
}

void SourceSyncTreeBridge::OnEnabledChanged(bool on)
{
    SourceSyncTreeBridgeBase::OnEnabledChanged(on);
    dropBridges();
    if (! on)
        return;

    levelBridge = std::make_unique<SyncTreePropertyBridge<float, SvSyncTypes::Mix::LevelWithAnchorT>>(record.level,
                                                                                                     levelWithAnchor);
    // The console's levels run from 0 to 1: a level beyond them is sent as the nearest end, and
    // one that is not a number sends nothing. Either way the record then takes what the tree
    // holds, so that the two never disagree.
    levelBridge->toRemote = [this](float level)
    {
        auto v = levelWithAnchor.get();
        if (std::isfinite(level))
            v.level = std::clamp(level, lowestLevel, highestLevel);
        return v;
    };
    levelBridge->settleApplicationValue = true;
    levelBridge->fromRemote = [](const SvSyncTypes::Mix::LevelWithAnchorT& v)
    { return SvSyncTypes::Mix::LevelWithAnchorT::asFloat(v.level); };
    levelBridge->Push();

    powerBridge = std::make_unique<SyncTreePropertyBridge<bool, int>>(record.power, client, index, sourcePath(),
                                                                      SvIds::inputPower, ConsoleDomains::inputPower);
    powerBridge->Push();

    phaseFlipBridge = std::make_unique<SyncTreePropertyBridge<bool, bool>>(
        record.phaseFlip, client, index, sourcePath(), SvIds::inputPhaseFlip, ConsoleDomains::inputPhaseFlip);
    phaseFlipBridge->Push();

    instrumentGainBridge = std::make_unique<SyncTreePropertyBridge<int, int>>(record.instrumentGain, client, index,
                                                                              sourcePath(), SvIds::inputInstrumentGain,
                                                                              ConsoleDomains::inputInstrumentGain);
    instrumentGainBridge->Push();

    microphoneGainBridge = std::make_unique<SyncTreePropertyBridge<int, int>>(record.microphoneGain, client, index,
                                                                              sourcePath(), SvIds::inputMicrophoneGain,
                                                                              ConsoleDomains::inputMicrophoneGain);
    microphoneGainBridge->Push();

    microphoneTypeBridge = std::make_unique<SyncTreePropertyBridge<int, InputComboType>>(
        record.microphoneType, client, index, sourcePath(), SvIds::inputMicrophoneType,
        ConsoleDomains::inputMicrophoneType);
    microphoneTypeBridge->toRemote = [](int type)
    {
        return type >= firstInputComboType && type <= lastInputComboType ? static_cast<InputComboType>(type)
                                                                         : InputComboType::none;
    };
    microphoneTypeBridge->settleApplicationValue = true;
    microphoneTypeBridge->Push();
}
