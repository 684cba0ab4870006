/*
 * Turns a source number into node indexes of the console tree and binds the settings and mixes to
 * them at construction. Two helpers work out the index, for the source's own node and for a mix,
 * and share one marker for "no such node".
 */
#include "session/ChannelInputState.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

#include <limits>

namespace {

// An index that names no element of its type: the property stays unbound.
constexpr int noInputSourceElement = -2;

int inputStateSourceIndex(int source) { return source < 0 ? noInputSourceElement : source; }

// Source 3, mix 4 gives 34. Dividing the limit beforehand keeps the product from overflowing: for
// mix 9 the highest source let through is 214748363, whose index 2147483639 still fits an int.
int inputStateMixIndex(int source, int mix)
{
    // A source so far out that its mixes have no index names none of them.
    if (source < 0 || source > (std::numeric_limits<int>::max() - mix) / ChannelInputState::mixesPerSource)
        return noInputSourceElement;
    return source * ChannelInputState::mixesPerSource + mix;
}

} // namespace

// The one name picks the member, its node identifier and its domain, so all three must be renamed
// together.
#define TESSIV_MIX(member, ...) \
    member(c, index, SyncPath { SvIds::MIX }, SvIds::member, ConsoleDomains::member, __VA_ARGS__)

ChannelInputState::Mix::Mix(SyncMultiClient& c, int index)
    : TESSIV_MIX(mixLevelWithAnchor, SvSyncTypes::Mix::LevelWithAnchorT {}),
      TESSIV_MIX(mixLink, false),
      TESSIV_MIX(mixLinkRequest, false),
      TESSIV_MIX(mixUnlinkRequest, false),
      TESSIV_MIX(mixMute, false),
      TESSIV_MIX(mixDisabled, false)
{
}

#undef TESSIV_MIX

#define TESSIV_SOURCE(member, ...) \
    member(c, inputStateSourceIndex(source), SyncPath { SvIds::INPUTSOURCE }, SvIds::member, ConsoleDomains::member, \
           __VA_ARGS__)

ChannelInputState::ChannelInputState(SyncMultiClient& c, int source)
    : TESSIV_SOURCE(inputColour, juce::Colour()),
      TESSIV_SOURCE(inputDigitalGain, 0),
      TESSIV_SOURCE(inputInstrumentGain, 0),
      TESSIV_SOURCE(inputMicrophoneGain, 0),
      TESSIV_SOURCE(inputPower, 0),
      TESSIV_SOURCE(inputPhaseFlip, false),
      TESSIV_SOURCE(inputType, InputModeType {}),
      TESSIV_SOURCE(inputMicrophoneType, InputComboType {}),
      TESSIV_SOURCE(inputWirelessSN, juce::String())
{
    for (int m = 0; m < mixesPerSource; ++m)
        mixes[(std::size_t) m].emplace(c, inputStateMixIndex(source, m));
}

#undef TESSIV_SOURCE

ChannelInputState::~ChannelInputState()
{
    for (auto m = mixes.size(); m-- > 0;)
        mixes[m].reset();
}

void deleteChannelInputState(std::unique_ptr<ChannelInputState>& state)
{
    // Moved out first, so the caller's pointer is already null while the destructor runs.
    auto taken = std::move(state);
    taken.reset();
}
