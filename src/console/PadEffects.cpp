#include "console/PadEffects.h"

#include "console/SvIds.h"

namespace SvSyncEffects {

#define TESSIV_FX(member, ...) member(c, i, p, SvIds::member, ##__VA_ARGS__)

template <bool unused>
EffectsParameters<unused>::EffectsParameters(SyncMultiClient& c, const SyncPath& p, int i, int key)
    : TESSIV_FX(reverbOn, false),
      TESSIV_FX(reverbMix, 0.5f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(reverbLowCut, 0.6661456f, 20.0f, 500.0f, 0.01f),
      TESSIV_FX(reverbHighCut, 0.33332455f, 1000.0f, 20000.0f, 0.01f),
      TESSIV_FX(reverbModel, 0.6f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(echoOn, false),
      TESSIV_FX(echoLowCut, 0.5f, 20.0f, 500.0f, 0.01f),
      TESSIV_FX(echoHighCut, 0.5f, 1000.0f, 20000.0f, 0.01f),
      TESSIV_FX(echoDelay, 0.165f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(echoMix, 0.5f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(echoDecay, 0.5f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(pitchShiftOn, false),
      TESSIV_FX(pitchShiftSemitones, 7.0f, -12.0f, 12.0f, 0.01f),
      TESSIV_FX(distortionOn, false),
      TESSIV_FX(distortionIntensity, 0.7f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(robotOn, false),
      TESSIV_FX(robotMix, 0.0f, 0.0f, 1.0f, 1.0f / 3.0f),
      TESSIV_FX(robotLevel, 0.0f, 0.0f, 1.0f, 0.01f),
      TESSIV_FX(voiceDisguiseOn, false),
      TESSIV_FX(effectsIdx, key)
{
}

#undef TESSIV_FX

template <bool unused>
void EffectsParameters<unused>::restoreDefaults()
{
    reverbOn.setAsync(false);
    reverbMix.setAsync(0.5f);
    reverbLowCut.setAsync(0.6661456f);
    reverbHighCut.setAsync(0.33332455f);
    reverbModel.setAsync(0.6f);
    echoOn.setAsync(false);
    echoLowCut.setAsync(0.5f);
    echoHighCut.setAsync(0.5f);
    echoDelay.setAsync(0.165f);
    echoMix.setAsync(0.5f);
    echoDecay.setAsync(0.5f);
    distortionOn.setAsync(false);
    distortionIntensity.setAsync(0.7f);
    robotOn.setAsync(false);
    robotMix.setAsync(0.0f);
    robotLevel.setAsync(0.0f);
    voiceDisguiseOn.setAsync(false);
    pitchShiftOn.setAsync(false);
    pitchShiftSemitones.setAsync(7.0f);
}

template struct EffectsParameters<false>;

} // namespace SvSyncEffects

template class SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>;

namespace SvSyncTypes {

PadEffects::PadEffects(SyncMultiClient& c)
    : SyncArray::Indexed<SvSyncEffects::EffectsParameters<false>>(c, { SvIds::PADEFFECTS, SvIds::EFFECTS_PARAMETERS },
                                                                   SvIds::effectsIdx)
{
}

} // namespace SvSyncTypes
