#include "videoconsole/mixer/AudioInputSource.h"

#include "videoconsole/mixer/AudioProcessingRanges.h"

template <int NumMixes>
AudioInputSource<NumMixes>::AudioInputSource() = default;

template <int NumMixes>
AudioInputSource<NumMixes>::AudioInputSource(AudioInputSource&&) = default;

template <int NumMixes>
AudioInputSource<NumMixes>::~AudioInputSource() = default;

namespace {

template <typename T>
void resetTo(Property_Base<T>& p, const T& v)
{
    p.set(v);
}

void resetBlock(LevorixInfo& c)
{
    const LevorixInfo d;
    resetTo(c.on, d.on.get());
    resetTo(c.threshold, d.threshold.get());
    resetTo(c.ratio, d.ratio.get());
    resetTo(c.attack, d.attack.get());
    resetTo(c.release, d.release.get());
    resetTo(c.gain, d.gain.get());
}

} // namespace

template <int NumMixes>
void AudioInputSource<NumMixes>::reset()
{
    enable.set(false);
    position.set(-1);
    name.set({});
    level.set(0);
    listen.set(false);
    inputType.set(InputComboType::lineIn);
    phantomPower.set(false);
    sceneMute.set(false);
    sceneMuteTime.set(0u);
    for (auto& s : mixSends)
    {
        s.level.set(0.0f);
        s.mute.set(false);
        s.disabled.set(false);
        s.link.set(false);
    }
    dsp.depth.set(0);
    dsp.sparkle.set(0);
    dsp.punch.set(0);
    dsp.advanced.set(false);
    dsp.processing.set(false);
    resetBlock(compressor);

    const MixerDeesserInfo de;
    deesser.on.set(de.on.get());
    deesser.threshold.set(de.threshold.get());
    deesser.ratio.set(de.ratio.get());
    deesser.attack.set(de.attack.get());
    deesser.release.set(de.release.get());
    deesser.gain.set(de.gain.get());
    deesser.frequency.set(de.frequency.get());

    const NoiseGateInfo ng;
    noiseGate.on.set(ng.on.get());
    noiseGate.threshold.set(ng.threshold.get());
    noiseGate.attack.set(ng.attack.get());
    noiseGate.hold.set(ng.hold.get());
    noiseGate.release.set(ng.release.get());
    noiseGate.range.set(ng.range.get());
    noiseGate.hysteresis.set(ng.hysteresis.get());

    const HighPassInfo hp;
    hpf.on.set(hp.on.get());
    hpf.frequency.set(hp.frequency.get());
    hpf.slope.set(hp.slope.get());

    const MixerEQInfo e;
    eq.on.set(e.on.get());
    eq.lowOn.set(e.lowOn.get());
    eq.lowShelf.set(e.lowShelf.get());
    eq.lowGain.set(e.lowGain.get());
    eq.lowQ.set(e.lowQ.get());
    eq.midOn.set(e.midOn.get());
    eq.midBell.set(e.midBell.get());
    eq.midGain.set(e.midGain.get());
    eq.midQ.set(e.midQ.get());
    eq.highOn.set(e.highOn.get());
    eq.highBell.set(e.highBell.get());
    eq.highGain.set(e.highGain.get());
    eq.highQ.set(e.highQ.get());

    const ExciterInfo ex;
    exciter.on.set(ex.on.get());
    exciter.lXTune.set(ex.lXTune.get());
    exciter.lXMix.set(ex.lXMix.get());
    exciter.dXDrive.set(ex.dXDrive.get());
    exciter.dXTune.set(ex.dXTune.get());

    const PanningInfo pa;
    panning.on.set(pa.on.get());
    panning.pan.set(pa.pan.get());
    panning.panL.set(pa.panL.get());
    panning.panR.set(pa.panR.get());
}

template <int NumMixes>
void AudioInputSource<NumMixes>::ResetProcessingDefaults()
{
    namespace R = AudioProcessingRanges;
    eq.on.set(true);
    eq.lowGain.set(R::eqGain.defaultValue);
    eq.midGain.set(R::eqGain.defaultValue);
    eq.highGain.set(R::eqGain.defaultValue);
    eq.lowShelf.set(R::eqLowFrequency.defaultValue);
    eq.midBell.set(R::eqMidFrequency.defaultValue);
    eq.highBell.set(R::eqHighFrequency.defaultValue);
    eq.lowQ.set(R::eqLowQ.defaultValue);
    eq.midQ.set(R::eqMidQ.defaultValue);
    eq.highQ.set(R::eqHighQ.defaultValue);
    eq.lowOn.set(true);
    eq.midOn.set(true);
    eq.highOn.set(true);

    hpf.on.set(false);
    hpf.frequency.set(R::hpfFrequency.defaultValue);
    hpf.slope.set(R::hpfSlope.defaultValue);

    noiseGate.on.set(true);
    noiseGate.threshold.set(R::gateThreshold.defaultValue);
    noiseGate.range.set(R::gateRange.defaultValue);
    noiseGate.attack.set(R::gateAttack.defaultValue);
    noiseGate.release.set(R::gateRelease.defaultValue);

    compressor.on.set(true);
    compressor.threshold.set(R::compressorThreshold.defaultValue);
    compressor.ratio.set(R::compressorRatio.defaultValue);
    compressor.attack.set(R::compressorAttack.defaultValue);
    compressor.release.set(R::compressorRelease.defaultValue);
    compressor.gain.set(R::compressorGain.defaultValue);

    deesser.on.set(true);
    deesser.threshold.set(R::deesserThreshold.defaultValue);
    deesser.ratio.set(R::deesserRatio.defaultValue);
    deesser.attack.set(R::deesserAttack.defaultValue);
    deesser.release.set(R::deesserRelease.defaultValue);
    deesser.frequency.set(R::deesserFrequency.defaultValue);
    deesser.gain.set(R::deesserGain.defaultValue);

    exciter.on.set(true);
    exciter.lXMix.set(R::exciterLXMix.defaultValue);
    exciter.lXTune.set(R::exciterLXTune.defaultValue);
    exciter.dXDrive.set(R::exciterDXDrive.defaultValue);
    exciter.dXTune.set(R::exciterDXTune.defaultValue);

    panning.on.set(false);
    panning.pan.set(R::pan.defaultValue);
    panning.panL.set(R::panLeft.defaultValue);
    panning.panR.set(R::panRight.defaultValue);
}

template class AudioInputSource<12>;
