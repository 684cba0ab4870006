#include "console/PadEffects.h"

#include "console/SoundPads.h"
#include "console/SvIds.h"

template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;

namespace SvSyncTypes {

PadEffects::PadEffects(SyncMultiClient& c)
    : SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>(c, { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS },
                                                                   SvIds::effectsIdx, { 0, Pad::mostPads - 1 },
                                                                   static_cast<void (*)(SvSyncEffects::EffectsParameters<false>&)>(&PadEffects::KeepInRange))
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

void PadEffects::KeepInRange(SvSyncEffects::Reverb<false>& r)
{
    for (auto* stored : std::initializer_list<SvSyncEffects::ParameterProperty*> { &r.reverbMix, &r.reverbLowCut, &r.reverbHighCut })
        stored->acceptOnly(0.0f, 1.0f);
    r.reverbModel.acceptOnly([](const float& model) { return RoomOf(model) >= 0; });
}

void PadEffects::KeepInRange(SvSyncEffects::Echo<false>& e)
{
    for (auto* stored : std::initializer_list<SvSyncEffects::ParameterProperty*> { &e.echoLowCut, &e.echoHighCut, &e.echoDelay, &e.echoMix, &e.echoDecay })
        stored->acceptOnly(0.0f, 1.0f);
}

void PadEffects::KeepInRange(SvSyncEffects::EffectsParameters<false>& set)
{
    KeepInRange(set.reverb);
    KeepInRange(set.echo);
    for (auto* stored : std::initializer_list<SvSyncEffects::ParameterProperty*> { &set.distortion.distortionIntensity, &set.robot.robotMix, &set.robot.robotLevel })
        stored->acceptOnly(0.0f, 1.0f);
    auto& pitch = set.pitchShift.pitchShiftSemitones;
    pitch.acceptOnly(pitch.min, pitch.max);
    set.effectsIdx.acceptOnly(0, Pad::mostPads - 1);
}

} // namespace SvSyncTypes
