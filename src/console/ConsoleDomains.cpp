/*
 * Tests whether values lie in their permitted ranges and, for storage states and mix levels,
 * builds a corrected copy that does. The tests only report; the drawn variants never fail and
 * replace what is unusable.
 */
#include "console/ConsoleDomains.h"

#include "console/PadEffects.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <variant>

namespace ConsoleDomains {

bool isOpaqueColour(const juce::Colour& colour)
{
    return colour.isOpaque();
}

namespace {

using State = SvSyncTypes::StorageVolume::State_t;

// A size field as a whole number of bytes: a decimal counts as its whole part (NaN and numbers
// past int64 as nothing), any other kind as nothing.
std::optional<juce::int64> bytesOf(const State::Field& f)
{
    if (const auto* v = std::get_if<juce::int64>(&f))
        return *v;
    // Casting a double outside the int64 range is undefined, so the limits sit just inside it;
    // 1536.7 gives 1536.
    if (const auto* d = std::get_if<double>(&f))
        if (std::isfinite(*d) && *d > -9.2e18 && *d < 9.2e18)
            return (juce::int64) *d;
    return std::nullopt;
}

} // namespace

// The first two fields are total and free bytes, the rest must be flags.
bool storageStateHolds(const State& state)
{
    const auto total = bytesOf(state.fields[0]);
    const auto free = bytesOf(state.fields[1]);
    if (! total || ! free || *total < 0 || *free < 0 || *free > *total)
        return false;
    for (std::size_t i = 2; i < state.fields.size(); ++i)
        if (! std::holds_alternative<bool>(state.fields[i]))
            return false;
    return true;
}

State storageStateDrawn(const State& state)
{
    State drawn;
    // Total is fixed first because it is the upper bound for free: with total 100, free 150
    // becomes 100.
    const juce::int64 total = std::max<juce::int64>(0, bytesOf(state.fields[0]).value_or(0));
    const juce::int64 free = std::clamp<juce::int64>(bytesOf(state.fields[1]).value_or(0), 0, total);
    drawn.fields[0] = total;
    drawn.fields[1] = free;
    for (std::size_t i = 2; i < state.fields.size(); ++i)
    {
        const auto* flag = std::get_if<bool>(&state.fields[i]);
        drawn.fields[i] = flag != nullptr && *flag;
    }
    return drawn;
}

bool mixLevelHolds(const SvSyncTypes::Mix::LevelWithAnchorT& level)
{
    // Exactly -1 is accepted besides 0 to 1; NaN fails every comparison.
    const float v = SvSyncTypes::Mix::LevelWithAnchorT::asFloat(level.level);
    return (v >= 0.0f && v <= 1.0f) || v == -1.0f;
}

SvSyncTypes::Mix::LevelWithAnchorT mixLevelDrawn(const SvSyncTypes::Mix::LevelWithAnchorT& level)
{
    auto drawn = level;
    const float v = SvSyncTypes::Mix::LevelWithAnchorT::asFloat(level.level);
    // NaN is caught first since std::clamp would pass it through; -1 becomes 0.
    drawn.level = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f);
    return drawn;
}

bool presetHolds(const SvSyncEffects::ChannelProcessingPreset& preset)
{
    // Only float entries are checked; the negated range test also rejects NaN.
    for (const auto& v : preset.values)
        if (const auto* number = std::get_if<float>(&v); number != nullptr && ! (*number >= 0.0f && *number <= 1.0f))
            return false;
    return true;
}

bool namesARoom(const float& model)
{
    return SvSyncTypes::PadEffects::RoomOf(model) >= 0;
}

} // namespace ConsoleDomains
