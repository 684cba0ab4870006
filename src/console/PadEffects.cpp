#include "console/PadEffects.h"

#include "console/SvIds.h"

template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;

namespace SvSyncTypes {

PadEffects::PadEffects(SyncMultiClient& c)
    : SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>(c, { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS },
                                                                   SvIds::effectsIdx)
{
}

} // namespace SvSyncTypes
