#include "console/EffectsParameters.h"

#include "console/ConsoleDomains.h"
#include "console/SvIds.h"

namespace SvSyncEffects {

namespace {
constexpr float step = 0.01f;

// A pad's set (under PADEFFECTS) is keyed by the pad's index; a channel's is its channel's.
const Domain<int>& effectsIdxDomain(const SyncPath& p)
{
    return ! p.empty() && p.front() == SvIds::PADEFFECTS ? ConsoleDomains::padEffectsIdx : ConsoleDomains::effectsIdx;
}
} // namespace

template <bool u>
Reverb<u>::Reverb(SyncMultiClient& c, const SyncPath& p, int i)
    : reverbOn(c, i, p, SvIds::reverbOn, ConsoleDomains::reverbOn, false),
      reverbMix(c, i, p, SvIds::reverbMix, ConsoleDomains::reverbMix, 0.5f, 0.0f, 1.0f, step),
      reverbLowCut(c, i, p, SvIds::reverbLowCut, ConsoleDomains::reverbLowCut, 0.6661456f, 20.0f, 500.0f, step),
      reverbHighCut(c, i, p, SvIds::reverbHighCut, ConsoleDomains::reverbHighCut, 0.33332455f, 1000.0f, 20000.0f, step),
      reverbModel(c, i, p, SvIds::reverbModel, ConsoleDomains::reverbModel, 0.6f, 0.0f, 1.0f, step),
      path(p),
      index(i)
{
}

template <bool u>
std::vector<SyncAddress*> Reverb<u>::members()
{
    return { &reverbOn, &reverbMix, &reverbLowCut, &reverbHighCut, &reverbModel };
}

template <bool u>
Echo<u>::Echo(SyncMultiClient& c, const SyncPath& p, int i)
    : echoOn(c, i, p, SvIds::echoOn, ConsoleDomains::echoOn, false),
      echoLowCut(c, i, p, SvIds::echoLowCut, ConsoleDomains::echoLowCut, 0.5f, 20.0f, 500.0f, step),
      echoHighCut(c, i, p, SvIds::echoHighCut, ConsoleDomains::echoHighCut, 0.5f, 1000.0f, 20000.0f, step),
      echoDelay(c, i, p, SvIds::echoDelay, ConsoleDomains::echoDelay, 0.165f, 0.0f, 1.0f, step),
      echoMix(c, i, p, SvIds::echoMix, ConsoleDomains::echoMix, 0.5f, 0.0f, 1.0f, step),
      echoDecay(c, i, p, SvIds::echoDecay, ConsoleDomains::echoDecay, 0.5f, 0.0f, 1.0f, step),
      path(p),
      index(i)
{
}

template <bool u>
std::vector<SyncAddress*> Echo<u>::members()
{
    return { &echoOn, &echoLowCut, &echoHighCut, &echoDelay, &echoMix, &echoDecay };
}

template <bool u>
PitchShift<u>::PitchShift(SyncMultiClient& c, const SyncPath& p, int i)
    : pitchShiftOn(c, i, p, SvIds::pitchShiftOn, ConsoleDomains::pitchShiftOn, false),
      pitchShiftSemitones(c, i, p, SvIds::pitchShiftSemitones, ConsoleDomains::pitchShiftSemitones, 7.0f, -12.0f, 12.0f,
                          step),
      path(p),
      index(i)
{
}

template <bool u>
Distortion<u>::Distortion(SyncMultiClient& c, const SyncPath& p, int i)
    : distortionOn(c, i, p, SvIds::distortionOn, ConsoleDomains::distortionOn, false),
      distortionIntensity(c, i, p, SvIds::distortionIntensity, ConsoleDomains::distortionIntensity, 0.7f, 0.0f, 1.0f,
                          step),
      path(p),
      index(i)
{
}

template <bool u>
Robot<u>::Robot(SyncMultiClient& c, const SyncPath& p, int i)
    : robotOn(c, i, p, SvIds::robotOn, ConsoleDomains::robotOn, false),
      robotMix(c, i, p, SvIds::robotMix, ConsoleDomains::robotMix, 0.0f, 0.0f, 1.0f, 1.0f / 3.0f),
      robotLevel(c, i, p, SvIds::robotLevel, ConsoleDomains::robotLevel, 0.0f, 0.0f, 1.0f, step),
      path(p),
      index(i)
{
}

template <bool u>
VoiceDisguise<u>::VoiceDisguise(SyncMultiClient& c, const SyncPath& p, int i)
    : voiceDisguiseOn(c, i, p, SvIds::voiceDisguiseOn, ConsoleDomains::voiceDisguiseOn, false), path(p), index(i)
{
}

template <bool u>
EffectsParameters<u>::EffectsParameters(SyncMultiClient& c, const SyncPath& p, int i, int effectsIdxDefault)
    : reverb(c, p, i),
      echo(c, p, i),
      pitchShift(c, p, i),
      distortion(c, p, i),
      robot(c, p, i),
      voiceDisguise(c, p, i),
      path(p),
      effectsIdx(c, i, p, SvIds::effectsIdx, effectsIdxDomain(p), effectsIdxDefault)
{
}

template <bool u>
std::vector<SyncAddress*> EffectsParameters<u>::members()
{
    std::vector<SyncAddress*> all = reverb.members();
    for (auto* m : echo.members())
        all.push_back(m);
    for (SyncAddress* m : std::initializer_list<SyncAddress*> {
             &pitchShift.pitchShiftOn, &pitchShift.pitchShiftSemitones, &distortion.distortionOn,
             &distortion.distortionIntensity, &robot.robotOn, &robot.robotMix, &robot.robotLevel,
             &voiceDisguise.voiceDisguiseOn })
        all.push_back(m);
    return all;
}

template <bool u>
void EffectsParameters<u>::restoreDefaults()
{
    reverb.reverbOn.setAsync(false);
    reverb.reverbMix.setAsync(0.5f);
    reverb.reverbLowCut.setAsync(0.6661456f);
    reverb.reverbHighCut.setAsync(0.33332455f);
    reverb.reverbModel.setAsync(0.6f);
    echo.echoOn.setAsync(false);
    echo.echoLowCut.setAsync(0.5f);
    echo.echoHighCut.setAsync(0.5f);
    echo.echoDelay.setAsync(0.165f);
    echo.echoMix.setAsync(0.5f);
    echo.echoDecay.setAsync(0.5f);
    distortion.distortionOn.setAsync(false);
    distortion.distortionIntensity.setAsync(0.7f);
    robot.robotOn.setAsync(false);
    robot.robotMix.setAsync(0.0f);
    robot.robotLevel.setAsync(0.0f);
    voiceDisguise.voiceDisguiseOn.setAsync(false);
    pitchShift.pitchShiftOn.setAsync(false);
    pitchShift.pitchShiftSemitones.setAsync(7.0f);
}

template struct Reverb<false>;
template struct Echo<false>;
template struct PitchShift<false>;
template struct Distortion<false>;
template struct Robot<false>;
template struct VoiceDisguise<false>;
template struct EffectsParameters<false>;

} // namespace SvSyncEffects
