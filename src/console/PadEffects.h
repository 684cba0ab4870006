// The voice-effect settings of the effect pads: PADEFFECTS / EFFECTS_PARAMETERS nodes keyed by
// effectsIdx, one set per pad, its key the pad's index.
#pragma once

#include "console/ParameterProperty.h"
#include "console/SyncArray.h"

namespace SvSyncEffects {

// One pad's set. Built with (client, path, position among the sets, key); a set the tree lacks
// is created at that position with its defaults.
template <bool unused = false>
struct EffectsParameters
{
    EffectsParameters(SyncMultiClient& client, const SyncPath& path, int position, int index);

    SyncProperty<bool> reverbOn;
    ParameterProperty reverbMix;
    FrequencyProperty reverbLowCut;
    FrequencyProperty reverbHighCut;
    ParameterProperty reverbModel;
    SyncProperty<bool> echoOn;
    FrequencyProperty echoLowCut;
    FrequencyProperty echoHighCut;
    ParameterProperty echoDelay;
    ParameterProperty echoMix;
    ParameterProperty echoDecay;
    SyncProperty<bool> pitchShiftOn;
    ParameterProperty pitchShiftSemitones;
    SyncProperty<bool> distortionOn;
    ParameterProperty distortionIntensity;
    SyncProperty<bool> robotOn;
    ParameterProperty robotMix;
    ParameterProperty robotLevel;
    SyncProperty<bool> voiceDisguiseOn;
    SyncProperty<int> effectsIdx;

    // Every setting back to the value a new set has (the key stays). Stored at once, written
    // into the tree on the next asynchronous update.
    void restoreDefaults();

    JUCE_DECLARE_NON_COPYABLE(EffectsParameters)
};

extern template struct EffectsParameters<false>;

} // namespace SvSyncEffects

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
