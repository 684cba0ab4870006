// The voice-effect parameter set of one EFFECTS_PARAMETERS node: reverb, echo, pitch shift,
// distortion, robot voice and voice disguise, 19 parameters and the set's key `effectsIdx`.
// The top-level EFFECTS_PARAMETERS [channel] nodes hold one set per console channel; the pad
// effects (PADEFFECTS / EFFECTS_PARAMETERS) one per effects index.
//
// Every view binds its properties, in the order declared, to the node at (path, index); a
// property the node lacks is written there with its default. The views add nothing to their
// properties: ranges, curves and texts are those of ParameterProperty and FrequencyProperty.
// Destroying a set writes every scheduled value into the tree (SyncProperty), last member
// first. Message thread.
#pragma once

#include "console/ParameterProperty.h"

#include <vector>

namespace SvSyncEffects {

template <bool unused = false>
struct Reverb
{
    Reverb(SyncMultiClient& client, const SyncPath& path, int index);

    std::vector<SyncAddress*> members();

    SyncProperty<bool> reverbOn;
    ParameterProperty reverbMix;
    FrequencyProperty reverbLowCut;
    FrequencyProperty reverbHighCut;
    ParameterProperty reverbModel;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct Echo
{
    Echo(SyncMultiClient& client, const SyncPath& path, int index);

    std::vector<SyncAddress*> members();

    SyncProperty<bool> echoOn;
    FrequencyProperty echoLowCut;
    FrequencyProperty echoHighCut;
    ParameterProperty echoDelay;
    ParameterProperty echoMix;
    ParameterProperty echoDecay;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct PitchShift
{
    PitchShift(SyncMultiClient& client, const SyncPath& path, int index);

    SyncProperty<bool> pitchShiftOn;
    // The shift in semitones, -12 to 12, as the editor writes it (not a 0..1 position).
    ParameterProperty pitchShiftSemitones;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct Distortion
{
    Distortion(SyncMultiClient& client, const SyncPath& path, int index);

    SyncProperty<bool> distortionOn;
    ParameterProperty distortionIntensity;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct Robot
{
    Robot(SyncMultiClient& client, const SyncPath& path, int index);

    SyncProperty<bool> robotOn;
    // The robot voice type: 0, 1/3 or 2/3.
    ParameterProperty robotMix;
    ParameterProperty robotLevel;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct VoiceDisguise
{
    VoiceDisguise(SyncMultiClient& client, const SyncPath& path, int index);

    SyncProperty<bool> voiceDisguiseOn;
    const SyncPath path;
    const int index;
};

template <bool unused = false>
struct EffectsParameters
{
    // `effectsIdxDefault` is what `effectsIdx` holds (and writes) when the node has none.
    EffectsParameters(SyncMultiClient& client, const SyncPath& path, int index, int effectsIdxDefault);

    // The 19 effect parameters in member order (without `effectsIdx`).
    std::vector<SyncAddress*> members();

    // Every setting back to the value a new set has (the key stays): stored at once, written
    // into the tree on the next asynchronous update.
    void restoreDefaults();

    Reverb<unused> reverb;
    Echo<unused> echo;
    PitchShift<unused> pitchShift;
    Distortion<unused> distortion;
    Robot<unused> robot;
    VoiceDisguise<unused> voiceDisguise;
    const SyncPath path;
    SyncProperty<int> effectsIdx;
};

extern template struct Reverb<false>;
extern template struct Echo<false>;
extern template struct PitchShift<false>;
extern template struct Distortion<false>;
extern template struct Robot<false>;
extern template struct VoiceDisguise<false>;
extern template struct EffectsParameters<false>;

} // namespace SvSyncEffects
