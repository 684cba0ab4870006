/*
 * Converts a float to a byte and a level to a level with its anchor and back, and compiles the
 * templates that the header declares extern. Bridges call these conversions through their toRemote
 * and fromRemote.
 */
#include "console/SyncTreePropertyBridge.h"

#include <cmath>
#include <limits>

unsigned char lowByteOfTruncated(float v)
{
    if (std::isnan(v))
        return 0;
    constexpr float lowest = (float) std::numeric_limits<int>::min();
    // The largest float below 2^31: every float in [lowest, highest] converts to int.
    constexpr float highest = 2147483520.0f;
    // The bounds are tested before the cast, since casting a float outside the int range is
    // undefined. 300.7 becomes 300 and gives 44; -1.5 becomes -1 and gives 255.
    const int whole = v <= lowest ? std::numeric_limits<int>::min() : v >= highest ? (int) highest : (int) v;
    return static_cast<unsigned char>(static_cast<unsigned int>(whole) & 0xffu);
}

unsigned char SyncTreeBridgeConversion<unsigned char, float>::fromRemote(float b)
{
    return lowByteOfTruncated(b);
}

SvSyncTypes::Mix::LevelWithAnchorT SyncTreeBridgeConversion<float, SvSyncTypes::Mix::LevelWithAnchorT>::toRemote(float a)
{
    SvSyncTypes::Mix::LevelWithAnchorT v;
    v.level = a;
    // The application has no anchor to give, so what it sends carries -1 whatever anchor the tree
    // held.
    v.anchor = -1.0f;
    return v;
}

float SyncTreeBridgeConversion<float, SvSyncTypes::Mix::LevelWithAnchorT>::fromRemote(
    const SvSyncTypes::Mix::LevelWithAnchorT& b)
{
    return SvSyncTypes::Mix::LevelWithAnchorT::asFloat(b.level);
}

template class SyncProperty<InputComboType>;
template class SyncProperty<SvSyncTypes::Mix::LevelWithAnchorT>;
template class SyncProperty<SvSyncTypes::EqParam::EQParamMode>;

// Each extern line in the header needs its match here, or linking fails.
template class SyncTreePropertyBridge<int, int>;
template class SyncTreePropertyBridge<bool, bool>;
template class SyncTreePropertyBridge<bool, int>;
template class SyncTreePropertyBridge<int, InputComboType>;
template class SyncTreePropertyBridge<float, SvSyncTypes::Mix::LevelWithAnchorT>;
template class SyncTreePropertyBridge<float, float>;
template class SyncTreePropertyBridge<unsigned char, float>;
template class SyncTreePropertyBridge<SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode>;
