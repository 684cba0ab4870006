// The voice-effect settings of the effect pads: PADEFFECTS / EFFECTS_PARAMETERS nodes keyed by
// effectsIdx, one set (SvSyncEffects::EffectsParameters) per pad, its key the pad's index.
//
// A pad's set takes from the console only what its editors can show: the stored positions
// within 0 to 1, the pitch shift within -12 to 12 semitones, and a reverb model that is one of
// the five rooms (a fifth of the room's number), as every effect set does (their domains,
// ConsoleDomains.h). A value outside is kept out: the set keeps what it held. A node whose
// effectsIdx is not a pad's index is no set.
#pragma once

#include "console/EffectsParameters.h"
#include "console/SyncArray.h"

namespace SvSyncTypes {

class PadEffects : public SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>
{
public:
    explicit PadEffects(SyncMultiClient& client);

    // The set of pad `index`, or nullptr; never creates one.
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> Find(int index) const { return get(index); }
    // The set of pad `index`, created in the tree when it is missing; nullptr for an index
    // that is no pad's. A new set joins the tree whole, its key and values in its node: the
    // console hears of it once, never of an empty node whose values follow.
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> Obtain(int index)
    {
        return getOrCreate(index, [](SvSyncEffects::EffectsParameters<false>&) {});
    }

    // The rooms of the reverb: a reverb model is the room's number (0 to `roomCount` - 1)
    // divided by `roomCount`.
    static constexpr int roomCount = 5;
    // The room a stored reverb model names, or -1 when it names none.
    static int RoomOf(float reverbModel);
};

} // namespace SvSyncTypes

extern template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;
