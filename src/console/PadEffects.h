// The voice-effect settings of the effect pads: PADEFFECTS / EFFECTS_PARAMETERS nodes keyed by
// effectsIdx, one set (SvSyncEffects::EffectsParameters) per pad, its key the pad's index.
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
    // The set of pad `index`, created in the tree when it is missing.
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> Obtain(int index) { return getOrCreate(index); }
};

} // namespace SvSyncTypes

extern template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;
