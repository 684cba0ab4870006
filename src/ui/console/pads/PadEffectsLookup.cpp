/*
 * Keeps one live voice-effect set per client and pad, so that everything bound to a pad works on
 * the same object. findPadEffects answers from a map of weak pointers while the remembered set
 * still sits on the right tree node, and otherwise builds a set from the node's position.
 * obtainPadEffects falls back on the pad effects array to create what is missing, and
 * sharePadEffects enters a set built elsewhere. The map has no lock, so all calls belong on one
 * thread.
 */
#include "ui/console/pads/PadEffectsLookup.h"

#include "console/PadEffects.h"
#include "console/SoundPads.h"
#include "console/SvIds.h"

#include <map>
#include <optional>
#include <utility>

namespace {

using EffectSet = SvSyncEffects::EffectsParameters<false>;

// The pointers are weak, so the map never keeps a set alive; its holders do.
std::map<std::pair<const SyncMultiClient*, int>, std::weak_ptr<EffectSet>>& liveSets()
{
    static std::map<std::pair<const SyncMultiClient*, int>, std::weak_ptr<EffectSet>> sets;
    return sets;
}

// The position among the EFFECTS_PARAMETERS children of the first one keyed `index`.
std::optional<int> positionOfKey(const juce::ValueTree& parent, int index)
{
    // Counts children of this type only, because the sync path addresses a node by its place among
    // its like. With a child of another type, then keys 3 and 5, index 5 gives position 1 and not
    // 2.
    int ofType = 0;
    for (int i = 0; i < parent.getNumChildren(); ++i)
    {
        const auto child = parent.getChild(i);
        if (! child.hasType(SvIds::EFFECTS_PARAMETERS))
            continue;
        const auto key = child[SvIds::effectsIdx];
        if (key.isInt() && (int) key == index)
            return ofType;
        ++ofType;
    }
    return std::nullopt;
}

void forgetExpired()
{
    auto& sets = liveSets();
    for (auto it = sets.begin(); it != sets.end();)
        it = it->second.expired() ? sets.erase(it) : std::next(it);
}

} // namespace

std::shared_ptr<EffectSet> findPadEffects(SyncMultiClient& client, int index)
{
    if (index < 0 || index >= SvSyncTypes::Pad::mostPads || ! client.tree.isValid())
        return nullptr;
    const auto parent = client.tree.getChildWithName(SvIds::PADEFFECTS);
    if (auto set = liveSets()[{ &client, index }].lock())
    {
        // Still the node of that key (a full sync or a removal leaves the set on another, or none).
        const auto& node = set->effectsIdx.node;
        if (node.isValid() && node.getParent() == parent && node[SvIds::effectsIdx] == juce::var(index))
            return set;
    }
    const auto position = positionOfKey(parent, index);
    if (! position)
        return nullptr;
    // This also clears the empty entry that the operator[] lookup above leaves behind when a pad
    // had none.
    forgetExpired();
    auto set = std::make_shared<EffectSet>(client, SyncPath { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS }, *position,
                                           index);
    liveSets()[{ &client, index }] = set;
    return set;
}

std::shared_ptr<EffectSet> obtainPadEffects(SyncMultiClient& client, int index)
{
    if (index < 0)
        return nullptr;
    if (auto set = findPadEffects(client, index))
        return set;
    SvSyncTypes::PadEffects view(client);
    auto set = view.Obtain(index);
    // Entered in the map so that the next findPadEffects returns this very set instead of building
    // a second one.
    if (set != nullptr)
        liveSets()[{ &client, index }] = set;
    return set;
}

// Replaces an earlier entry for the pad. Whoever holds the earlier set keeps it, but later lookups
// get this one.
void sharePadEffects(SyncMultiClient& client, int index, const std::shared_ptr<EffectSet>& set)
{
    if (index >= 0 && set != nullptr)
        liveSets()[{ &client, index }] = set;
}
