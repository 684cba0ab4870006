// The console's sound pads: SOUNDPADS / PAD nodes keyed by padIdx, one view per pad.
//
// A pad's values enter only within their ranges: its index within the pads a console has, its
// codes among those the enumerations below name, its colour among the twelve pad colours, its
// positions within the sound (0 to 1), its fade times within 0 to 3 seconds and its MIDI
// numbers within MIDI's (channels 1 to 16, the rest 0 to 127): their domains (ConsoleDomains.h).
// A value from the console outside is kept out: the pad keeps what it held. A PAD node whose
// padIdx lies outside is no pad.
#pragma once

#include "console/SyncArray.h"

namespace SvSyncTypes {

struct Pad
{
    enum class PadTypeIds : int
    {
        None = 0,
        Sound = 1,
        Effect = 2,
        Mixer = 3,
        Trigger = 4
    };
    enum class PlayModeIds : int
    {
        Toggle = 0,
        Hold = 1,
        OneShot = 2
    };
    enum class MixerMode : int
    {
        Censor = 0,
        TrashTalk = 1,
        FadeInOut = 2,
        BackChannel = 3,
        Ducking = 4
    };
    enum class TriggerMode : int
    {
        Momentary = 0,
        Latching = 1
    };
    enum class TriggerSend : int
    {
        Press = 0,
        Release = 1,
        PressAndRelease = 2
    };
    enum class TriggerType : int
    {
        ControlChange = 0,
        Note = 1
    };
    // A request code that the console gives its meaning to.
    enum class TransportIds : int
    {
    };

    // The labels the pad pages show; a neutral empty text for a code outside the enumeration.
    static juce::String label(PadTypeIds v);
    static juce::String label(PlayModeIds v);
    static juce::String label(MixerMode v);
    static juce::String label(TriggerMode v);
    static juce::String label(TriggerSend v, TriggerMode mode);
    static juce::String label(TriggerType v);

    // The most pads a console has (the large and the streaming console's 64); pad indices run
    // from 0 to one below it.
    static constexpr int mostPads = 64;
    // The most banks a console has (the streaming console's 16 banks of 4 pads).
    static constexpr int mostBanks = 16;
    static constexpr int colourCount = 12;
    static constexpr float longestFadeSeconds = 3.0f;

    Pad(SyncMultiClient& client, const SyncPath& path, int siblingIndex, int key);

    SyncProperty<int> padColourIndex;
    SyncProperty<bool> padActive;
    SyncProperty<bool> padLoop;
    SyncProperty<bool> padReplay;
    SyncProperty<PadTypeIds> padType;
    SyncProperty<juce::String> padName;
    SyncProperty<double> padProgress;
    SyncSignal<double> padProgressRequestSignal;
    SyncProperty<juce::String> padFilePath;
    SyncProperty<PlayModeIds> padPlayMode;
    SyncProperty<double> padEnvStart;
    SyncProperty<double> padEnvFadeIn;
    SyncProperty<double> padEnvFadeOut;
    SyncProperty<double> padEnvStop;
    SyncSignal<TransportIds> padTransportReqSignal;
    SyncProperty<MixerMode> padMixerMode;
    SyncProperty<TriggerMode> padMixerTriggerMode;
    SyncProperty<bool> padMixerCensorCustom;
    SyncProperty<juce::String> padMixerCensorFilePath;
    SyncProperty<float> padMixerFadeInSeconds;
    SyncProperty<float> padMixerFadeOutSeconds;
    SyncProperty<bool> padMixerFadeExcludeHost;
    SyncProperty<bool> padMixerBackChannelMic2;
    SyncProperty<bool> padMixerBackChannelMic3;
    SyncProperty<bool> padMixerBackChannelMic4;
    SyncProperty<bool> padMixerBackChannelUsb1Comms;
    SyncProperty<bool> padMixerBackChannelUsb2Main;
    SyncProperty<bool> padMixerBackChannelBluetooth;
    SyncProperty<int> padEffectInput;
    SyncProperty<TriggerMode> padEffectTriggerMode;
    SyncProperty<TriggerMode> padTriggerMode;
    SyncProperty<TriggerSend> padTriggerSend;
    SyncProperty<TriggerType> padTriggerType;
    SyncProperty<bool> padTriggerCustom;
    SyncProperty<int> padTriggerControl;
    SyncProperty<int> padTriggerChannel;
    SyncProperty<int> padTriggerOn;
    SyncProperty<int> padTriggerOff;
    SyncProperty<bool> padIsInternal;
    SyncProperty<float> padGain;
    SyncProperty<int> padIdx;

    JUCE_DECLARE_NON_COPYABLE(Pad)
};

class SoundPads : public SyncArray::Indexed<Pad>
{
public:
    explicit SoundPads(SyncMultiClient& client);
};

} // namespace SvSyncTypes

extern template class SyncProperty<SvSyncTypes::Pad::PadTypeIds>;
extern template class SyncProperty<SvSyncTypes::Pad::PlayModeIds>;
extern template class SyncProperty<SvSyncTypes::Pad::MixerMode>;
extern template class SyncProperty<SvSyncTypes::Pad::TriggerMode>;
extern template class SyncProperty<SvSyncTypes::Pad::TriggerSend>;
extern template class SyncProperty<SvSyncTypes::Pad::TriggerType>;
extern template class SyncSignal<SvSyncTypes::Pad::TransportIds>;
extern template class SyncArray::Indexed<SvSyncTypes::Pad>;
