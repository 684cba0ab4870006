// The 47 processing properties of one console channel, all on CHANNEL [channel], in seven
// groups: compressor, de-esser, noise gate, high-pass filter, equaliser, exciter and bass
// enhancer (Sorvik), pan. Switches are bool properties; every other member is a parameter
// property with its range, curve and default. A property the channel's node lacks is written
// there with its default when the set binds. Sets for one channel are independent: each holds
// its own caches of the same tree properties.
#pragma once

#include "console/ParameterProperty.h"

#include <vector>

namespace SvSyncEffects {

struct Compressor
{
    Compressor(SyncMultiClient& client, int channel);

    SyncProperty<bool> compressorOn;
    GainProperty compressorThreshold;
    RatioProperty compressorRatio;
    AttackProperty compressorAttack;
    ReleaseProperty compressorRelease;
    GainProperty compressorGain;
};

// The three groups below exist only in their `false` form.
template <bool unused = false>
struct Deesser
{
    Deesser(SyncMultiClient& client, int channel);

    SyncProperty<bool> deesserOn;
    GainProperty deesserThreshold;
    RatioProperty deesserRatio;
    AttackProperty deesserAttack;
    ReleaseProperty deesserRelease;
    GainProperty deesserGain;
    DeesserFrequencyProperty deesserFrequency;
};

struct NoiseGate
{
    NoiseGate(SyncMultiClient& client, int channel);

    SyncProperty<bool> noiseGateOn;
    GainProperty noiseGateThreshold;
    AttackProperty noiseGateAttack;
    ReleaseProperty noiseGateHold;
    ReleaseProperty noiseGateRelease;
    GateRangeProperty noiseGateRange;
    ParameterProperty noiseGateHysteresis;
};

template <bool unused = false>
struct Hpf
{
    Hpf(SyncMultiClient& client, int channel);

    SyncProperty<bool> hpfOn;
    SyncProperty<bool> hpfLowerOn;
    SyncProperty<bool> hpfHigherOn;
    FrequencyProperty hpfFrequency;
    SlopeProperty hpfSlope;
};

template <bool unused = false>
struct Eq
{
    Eq(SyncMultiClient& client, int channel);

    SyncProperty<bool> eqOn;
    SyncProperty<bool> eqLowOn;
    FrequencyProperty eqLowShelf;
    GainProperty eqLowGain;
    ParameterProperty eqLowQ;
    SyncProperty<bool> eqMidOn;
    FrequencyProperty eqMidBell;
    GainProperty eqMidGain;
    ParameterProperty eqMidQ;
    SyncProperty<bool> eqHighOn;
    FrequencyProperty eqHighBell;
    GainProperty eqHighGain;
    ParameterProperty eqHighQ;
};

// The exciter (LX) and the bass enhancer (DX), which share one switch.
struct Sorvik
{
    Sorvik(SyncMultiClient& client, int channel);

    SyncProperty<bool> sorvikOn;
    FrequencyProperty sorvikLXTune;
    ParameterProperty sorvikLXMix;
    ParameterProperty sorvikDXDrive;
    FrequencyProperty sorvikDXTune;
};

struct Pan
{
    Pan(SyncMultiClient& client, int channel);

    SyncProperty<bool> channelPanOn;
    PanProperty channelPan;
    PanProperty channelPanL;
    PanProperty channelPanR;
};

extern template struct Deesser<false>;
extern template struct Hpf<false>;
extern template struct Eq<false>;

struct ChannelEffectProperties
{
    ChannelEffectProperties(SyncMultiClient& client, int channel);

    // Every member, in table order.
    std::vector<SyncAddress*> members();
    // The switches, in table order.
    std::vector<SyncProperty<bool>*> switches();
    // The continuous parameters, in table order.
    std::vector<ParameterProperty*> parameters();

    // Destroyed in reverse: pan first, compressor last.
    Compressor compressor;
    Deesser<false> deesser;
    NoiseGate noiseGate;
    Hpf<false> hpf;
    Eq<false> eq;
    Sorvik sorvik;
    Pan pan;

    JUCE_DECLARE_NON_COPYABLE(ChannelEffectProperties)
};

// Builds the set for CHANNEL [channel] in the caller's storage:
// `auto set = makeChannelEffectProperties(client, 3);`
ChannelEffectProperties makeChannelEffectProperties(SyncMultiClient& client, int channel);

} // namespace SvSyncEffects
