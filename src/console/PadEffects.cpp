#include "console/PadEffects.h"

#include "console/SoundPads.h"
#include "console/SvIds.h"

template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;

namespace SvSyncTypes {

PadEffects::PadEffects(SyncMultiClient& c)
    : SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>(c, { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS },
                                                                   SvIds::effectsIdx, { 0, Pad::mostPads - 1 })
{
}

int PadEffects::RoomOf(float reverbModel)
{
    // In float, as the reverb editor turns a model into its size knob's step.
    const float room = reverbModel * (float) roomCount;
    for (int i = 0; i < roomCount; ++i)
        if (room == (float) i)
            return i;
    return -1;
}

} // namespace SvSyncTypes
