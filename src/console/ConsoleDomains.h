// The domain of every property of the audio consoles' tree that the application reads (the
// large, compact and streaming consoles share one vocabulary): its type, its range or set of
// codes, and the rule for a value outside it (core/ValueDomain.h). Every binding to the tree
// names its property's domain here (a SyncProperty, a SyncSignal or a bridge does not compile
// without one), so a property that is not in this table cannot be bound.
//
// The console's own rule is that it keeps its values as it sent them, also one outside its range
// or its enumeration, and so does the application's mirror (`asSent`): what a page draws comes
// through the domain (a gain within its range, no button lit for an unknown code) and what a
// gesture from it writes too (a + from a gain past its top writes nothing). Some values are
// kept out instead (`keptOut`), where one outside would address an element that is not there or
// put a control past its end and have it sent back so; each says why.
//
// Named after the properties, so that the views' constructors find a member's domain by its
// name. One property that is bound with two C++ types (an enumeration here, its code as an int
// on some pages) has an entry for each, the second named ...AsInt.
#pragma once

#include "console/ConsoleTypes.h"
#include "console/EngineViews.h"
#include "console/FxPresets.h"
#include "console/LevelWithAnchorT.h"
#include "console/SoundPads.h"
#include "core/ValueDomain.h"

#include <cstdint>
#include <limits>

namespace ConsoleDomains {

// ---- Rules ------------------------------------------------------------------------------------

// The console's own: every value is cached as it sent it; pages draw it through its domain.
inline constexpr DomainRule asSent {
    OutsideRule::keptAsSent, RuleSource::protocol,
    "the console's values are cached as it sent them, also outside their range or set"
};

// Kept as sent, but drawn otherwise than the console's protocol would have it.
constexpr DomainRule asSentDrawn(const char* why)
{
    return { OutsideRule::keptAsSent, RuleSource::obviousFault, why };
}

// Kept out: the property keeps what it held.
constexpr DomainRule keptOut(const char* why)
{
    return { OutsideRule::keptOut, RuleSource::obviousFault, why };
}

inline constexpr DomainRule outsideKeys
    = keptOut("a key outside the array names no element: nothing binds to it, fills it in or finds it");
inline constexpr DomainRule outsideKnob
    = keptOut("a share outside its knob would be drawn at the knob's end and sent back so");
inline constexpr DomainRule outsidePad = keptOut(
    "a pad's value outside its range names no choice of the pad pages and would go back with their next write");
inline constexpr DomainRule outsideEffect
    = keptOut("a voice effect outside its range would put its editor's knob past its end and be sent back so");

inline constexpr std::int64_t int32Least = std::numeric_limits<int>::min();
inline constexpr std::int64_t int32Most = std::numeric_limits<int>::max();
inline constexpr std::int64_t int64Least = std::numeric_limits<std::int64_t>::min();
inline constexpr std::int64_t int64Most = std::numeric_limits<std::int64_t>::max();

#define TESSIV_FLAG(name) inline constexpr auto name = Domain<bool>::flag(#name, asSent)
#define TESSIV_TEXT(name) inline constexpr auto name = Domain<juce::String>::text(#name, asSent)
#define TESSIV_WHOLE(name, T, lo, hi, rule) inline constexpr auto name = Domain<T>::whole(#name, lo, hi, rule)
#define TESSIV_REAL(name, T, lo, hi, rule) inline constexpr auto name = Domain<T>::real(#name, lo, hi, rule)
#define TESSIV_CODES(name, T, first, last, rule) \
    inline constexpr auto name = Domain<T>::codeRange(#name, first, last, rule)
#define TESSIV_LISTED(name, T, list, rule) inline constexpr auto name = Domain<T>::listed(#name, list, rule)
// A processing parameter: the console stores it as a share of its control, nominally 0 to 1;
// its mappings to engineering units clamp it there on reading (ParameterProperty.h).
#define TESSIV_SHARE(name) TESSIV_REAL(name, float, 0.0, 1.0, asSent)

// ---- PHYSICALINTERFACE / FADER ------------------------------------------------------------

// The console's fader position, only ever exchanged between two channels: no range is known.
TESSIV_WHOLE(faderLevel, int, int32Least, int32Most, asSent);

// ---- EMERGENCYMUTE --------------------------------------------------------------------------

TESSIV_FLAG(emergencyMuteActive);

// ---- GUI ----------------------------------------------------------------------------------

TESSIV_WHOLE(
    selectedBank, int, 0, SvSyncTypes::Pad::mostBanks - 1,
    keptOut("a bank past the banks any console has shows an empty grid; the grid shown narrows it to its own"));
TESSIV_FLAG(autoBrightness);
// Levels up to 255; the pages write 8 and up.
TESSIV_WHOLE(screenBrightness, int, 0, 255, asSent);
TESSIV_WHOLE(inactiveButtonsBrightness, int, 0, 255, asSent);
TESSIV_WHOLE(activeButtonsBrightness, int, 0, 255, asSent);
inline constexpr int dimAfterChoices[] { 30, 60, 300, 900, 1800, 0 };
TESSIV_LISTED(screenDimAfterSeconds, int, dimAfterChoices, asSent);
TESSIV_FLAG(screenTouched);
TESSIV_CODES(metering, MeteringType, MeteringType::Default, MeteringType::Broadcast, asSent);
TESSIV_CODES(eqParamModeHigh, SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode::Gain,
             SvSyncTypes::EqParam::EQParamMode::Q, asSent);
TESSIV_CODES(eqParamModeMid, SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode::Gain,
             SvSyncTypes::EqParam::EQParamMode::Q, asSent);
TESSIV_CODES(eqParamModeLow, SvSyncTypes::EqParam::EQParamMode, SvSyncTypes::EqParam::EQParamMode::Gain,
             SvSyncTypes::EqParam::EQParamMode::Q, asSent);

// ---- DUCKER -------------------------------------------------------------------------------

TESSIV_REAL(
    duckerDepth, float, -12.0, 0.0,
    keptOut("a ducking depth outside -12 to 0 dB would be shown past the depth control's ends and sent back so"));

// ---- HEADPHONE, MIXMINUSES, OUTPUT ----------------------------------------------------------

TESSIV_CODES(headphoneType, HeadphonesType, HeadphonesType::Perko, HeadphonesType::LowSensitivity, asSent);
// Opaque; the view starts from transparent black, no colour, until the console sends one.
bool isOpaqueColour(const juce::Colour& colour);
inline constexpr auto headphoneColour
    = Domain<juce::Colour>::colour(
          "headphoneColour",
          keptOut("an output's number is drawn in its colour: one it could be seen through is kept out"),
          &isOpaqueColour)
          .startingOutside();
// 0 main mix, 1 mix minus, 2 custom, 3 the USB microphone's headphone mix.
TESSIV_CODES(outputMixMinus, MixMinusType, MixMinusType(0), MixMinusType(3), asSent);
TESSIV_FLAG(outputMonAutoMute);
TESSIV_FLAG(outputMonAutoMuteActive);
TESSIV_FLAG(outputMonMute);
TESSIV_FLAG(outputMonFixed);
TESSIV_REAL(outputMonLevel, float, 0.0, 1.0, asSent);
TESSIV_FLAG(outputBTAutoMute);
TESSIV_FLAG(outputBTAutoMuteActive);
TESSIV_FLAG(outputBTMute);
TESSIV_REAL(outputBTLevel, float, 0.0, 1.0, asSent);
// 0 off, 1 pre-fader, 2 post-fader with the USB 1 inputs standard; 3 to 5 the same, expanded.
TESSIV_CODES(outputMultiMode, OutputMultiModeType, OutputMultiModeType(0), OutputMultiModeType(5), asSent);
TESSIV_FLAG(outputMultiBypass);
// The recorder's multitrack: 0 off, 1 pre-fader, 2 post-fader.
TESSIV_CODES(recordingMultitrackMode, OutputMultiModeType, OutputMultiModeType(0), OutputMultiModeType(2), asSent);
TESSIV_FLAG(recordingProcessingBypass);
TESSIV_FLAG(outputPrefader);
// The recorder's compression choices; the application only carries them.
TESSIV_CODES(recordingCompressionQuality, CompressionQualityType, CompressionQualityType(int32Least),
             CompressionQualityType(int32Most), asSent);

// ---- MASTERCHANNEL ------------------------------------------------------------------------

TESSIV_FLAG(masterLevorixOn);
TESSIV_SHARE(masterLevorixThreshold);
TESSIV_SHARE(masterLevorixAttack);
TESSIV_SHARE(masterLevorixRelease);
TESSIV_SHARE(masterLevorixGain);
TESSIV_FLAG(masterDelayOn);
TESSIV_SHARE(masterDelaySeconds);

// ---- SYSTEM -------------------------------------------------------------------------------

TESSIV_FLAG(systemMidiControl);
// -1 for none, else a channel; the view narrows it to the channels the console has.
TESSIV_WHOLE(
    systemChannelSelected, int, -1, 9,
    keptOut("a channel the console does not have would make the channel view create it and write its defaults"));
TESSIV_TEXT(systemFirmwareVersion);
TESSIV_TEXT(systemSerialNumber);
TESSIV_FLAG(systemDateTime24h);
// An index into the console's list of time zones.
TESSIV_WHOLE(systemDateTimezone, int, 0, int32Most, asSent);
TESSIV_FLAG(systemDateTimeDaylightSavings);
TESSIV_FLAG(systemDateTimeOnHome);
TESSIV_FLAG(systemBetaMode);
TESSIV_CODES(systemHapticSetting, HapticMode, HapticMode::Off, HapticMode::AlwaysOn, asSent);
TESSIV_CODES(systemRecButtonSetting, RecButtonMode, RecButtonMode::PressToPause, RecButtonMode::PressToStop, asSent);
TESSIV_FLAG(appUpdateAvailable);
TESSIV_FLAG(osUpdateAvailable);
TESSIV_FLAG(updateDownloaded);
TESSIV_WHOLE(updateDownloadProgress, int, 0, 100, asSent);
TESSIV_WHOLE(updateInstalledProgress, int, 0, 100, asSent);
TESSIV_FLAG(downloadInitiateRequested);
TESSIV_FLAG(downloadCancelRequested);
TESSIV_FLAG(updateCheckRequested);
TESSIV_FLAG(updateChecking);
TESSIV_FLAG(updateNoInternet);
TESSIV_FLAG(updateInitiateRequested);
TESSIV_FLAG(updateComplete);
TESSIV_FLAG(updateRebootRequested);
TESSIV_FLAG(updateResetDeviceRequested);
TESSIV_FLAG(updateResetAppRequested);
TESSIV_FLAG(updateResetAfterFWURequested);
TESSIV_TEXT(updateVersion);
TESSIV_FLAG(updateViaUSB);
TESSIV_FLAG(powerOffRequest);
TESSIV_CODES(
    transferModeType, TransferModeType, TransferModeType::none, TransferModeType::padStorage,
    keptOut("a transfer mode the application does not know would cover the pages with a lockout nothing lifts"));
TESSIV_FLAG(disableAllHeadphoneOutputs);
TESSIV_FLAG(disableAllLineoutOutputs);
TESSIV_FLAG(disableAllPhysicalButtons);
TESSIV_FLAG(remountPadStorage);
TESSIV_FLAG(usb1Connected);
// The console's board; the pages compare it with the codes they know.
TESSIV_CODES(boardType, SvBoardConfig::HostType, SvBoardConfig::HostType(int32Least),
             SvBoardConfig::HostType(int32Most), asSent);
inline constexpr auto boardTypeAsInt = Domain<int>::whole("boardType", int32Least, int32Most, asSent);
TESSIV_WHOLE(usbHostOnUsb2, int, 0, 0xFFFF,
             keptOut("a USB product id, 0xFFFF for no device: anything else would leave the device the pages show"));
TESSIV_FLAG(zentikMode);
TESSIV_FLAG(presenterMode);
TESSIV_CODES(presenterSoftware, SvSyncTypes::MiscSystem::PresenterSoftwareType,
             SvSyncTypes::MiscSystem::PresenterSoftwareType(0), SvSyncTypes::MiscSystem::PresenterSoftwareType(3),
             asSent);

// ---- NETWORK ------------------------------------------------------------------------------

TESSIV_TEXT(ipAddress);
TESSIV_TEXT(subnetMask);
TESSIV_TEXT(gateway);
TESSIV_TEXT(primaryDns);
TESSIV_TEXT(secondaryDns);
TESSIV_FLAG(wifiDHCP);
TESSIV_TEXT(btConnectedAddress);

// ---- SYSTEM / STORAGEVOLUME ---------------------------------------------------------------

TESSIV_TEXT(storageVolumeName);
TESSIV_WHOLE(storageVolumeCapacity, long long, 0, int64Most, asSent);
TESSIV_WHOLE(storageVolumeFree, long long, 0, int64Most, asSent);
TESSIV_FLAG(storageVolumeInserted);
TESSIV_FLAG(storageVolumeMounted);
TESSIV_FLAG(storageVolumeFormatted);
TESSIV_FLAG(storageVolumeRecDestination);
TESSIV_FLAG(storageVolumeEject);
TESSIV_FLAG(storageVolumeErase);
// Total bytes (0 or more), free bytes (0 to the total), then three flags. Drawn with the total at
// 0 or more and the free bytes within it, so that a used bar stays in its box and used = total -
// free never overflows; a number sent as a decimal counts as its whole part, any other field as 0
// or false.
bool storageStateHolds(const SvSyncTypes::StorageVolume::State_t& state);
SvSyncTypes::StorageVolume::State_t storageStateDrawn(const SvSyncTypes::StorageVolume::State_t& state);
inline constexpr auto storageVolumeState = Domain<SvSyncTypes::StorageVolume::State_t>::composite(
    "storageVolumeState",
    asSentDrawn("a free space past the total drew the used bar out of its box, a negative total "
                "negative sizes, and total - free could overflow"),
    &storageStateHolds, &storageStateDrawn);

// ---- AUDIO --------------------------------------------------------------------------------

// -1 the custom mix, 0 Streaming, 1 Presentation, 2 Video Call, 3 Gaming. A mix of no preset the
// application knows is drawn as the custom mix: with no preset lit, the pages would say nothing
// of what the console plays. The page writes nothing for it until a gesture does.
inline constexpr int mixPresets[] { -1, 0, 1, 2, 3 };
inline constexpr auto activeVocaloMixPreset
    = Domain<int>::listed("activeVocaloMixPreset", mixPresets,
                          asSentDrawn("an unknown preset lit no preset at all; the console then plays no preset's mix, "
                                      "which the pages call the custom mix"))
          .drawingOutsideAs(-1);

// ---- EFFECTS_PARAMETERS (a channel's, under the root; a pad's, under PADEFFECTS) -----------

// A channel's set is its channel's; a pad's is keyed by the pad's index.
TESSIV_WHOLE(effectsIdx, int, int32Least, int32Most, asSent);
inline constexpr auto padEffectsIdx = Domain<int>::whole("effectsIdx", 0, SvSyncTypes::Pad::mostPads - 1, outsideKeys);
// The stored positions within 0 to 1, the pitch shift within -12 to 12 semitones, and a reverb
// model that names one of the reverb's rooms: what the voice-effect editors can show.
TESSIV_FLAG(reverbOn);
TESSIV_REAL(reverbMix, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(reverbLowCut, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(reverbHighCut, float, 0.0, 1.0, outsideEffect);
bool namesARoom(const float& model);
inline constexpr auto reverbModel
    = Domain<float>::real("reverbModel", 0.0, 1.0,
                          keptOut("a reverb model names one of the reverb's rooms; another names none"))
          .checking(&namesARoom);
TESSIV_FLAG(echoOn);
TESSIV_REAL(echoLowCut, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(echoHighCut, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(echoDelay, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(echoMix, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(echoDecay, float, 0.0, 1.0, outsideEffect);
TESSIV_FLAG(pitchShiftOn);
TESSIV_REAL(pitchShiftSemitones, float, -12.0, 12.0, outsideEffect);
TESSIV_FLAG(distortionOn);
TESSIV_REAL(distortionIntensity, float, 0.0, 1.0, outsideEffect);
TESSIV_FLAG(robotOn);
TESSIV_REAL(robotMix, float, 0.0, 1.0, outsideEffect);
TESSIV_REAL(robotLevel, float, 0.0, 1.0, outsideEffect);
TESSIV_FLAG(voiceDisguiseOn);

// ---- CHANNEL ------------------------------------------------------------------------------

TESSIV_CODES(channelInputSource, InputSourceType, InputSourceType::none, InputSourceType::VirtualB, asSent);
// The source the channel's listen button follows; no range is known.
TESSIV_WHOLE(channelListenSource, int, int32Least, int32Most, asSent);
TESSIV_FLAG(channelTalkbackEnable);
TESSIV_FLAG(channelOutputMute);
TESSIV_FLAG(channelWirelessMute);
TESSIV_FLAG(channelCueEnable);
TESSIV_FLAG(channelBypassProcessing);
TESSIV_FLAG(channelAdvancedProcessing);
// The processing preset last applied, -1 for none.
TESSIV_WHOLE(channelCurrentFxPreset, int, -1, int32Most, asSent);
TESSIV_REAL(channelDepth, float, 0.0, 1.0, outsideKnob);
TESSIV_REAL(channelSparkle, float, 0.0, 1.0, outsideKnob);
TESSIV_REAL(channelPunch, float, 0.0, 1.0, outsideKnob);
TESSIV_FLAG(compressorOn);
TESSIV_SHARE(compressorThreshold);
TESSIV_SHARE(compressorRatio);
TESSIV_SHARE(compressorAttack);
TESSIV_SHARE(compressorRelease);
TESSIV_SHARE(compressorGain);
TESSIV_FLAG(deesserOn);
TESSIV_SHARE(deesserThreshold);
TESSIV_SHARE(deesserRatio);
TESSIV_SHARE(deesserAttack);
TESSIV_SHARE(deesserRelease);
TESSIV_SHARE(deesserGain);
TESSIV_SHARE(deesserFrequency);
TESSIV_FLAG(eqOn);
TESSIV_FLAG(eqLowOn);
TESSIV_SHARE(eqLowShelf);
TESSIV_SHARE(eqLowGain);
TESSIV_SHARE(eqLowQ);
TESSIV_FLAG(eqMidOn);
TESSIV_SHARE(eqMidBell);
TESSIV_SHARE(eqMidGain);
TESSIV_SHARE(eqMidQ);
TESSIV_FLAG(eqHighOn);
TESSIV_SHARE(eqHighBell);
TESSIV_SHARE(eqHighGain);
TESSIV_SHARE(eqHighQ);
TESSIV_FLAG(hpfOn);
TESSIV_FLAG(hpfLowerOn);
TESSIV_FLAG(hpfHigherOn);
TESSIV_SHARE(hpfFrequency);
TESSIV_SHARE(hpfSlope);
TESSIV_FLAG(noiseGateOn);
TESSIV_SHARE(noiseGateThreshold);
TESSIV_SHARE(noiseGateAttack);
TESSIV_SHARE(noiseGateHold);
TESSIV_SHARE(noiseGateRelease);
TESSIV_SHARE(noiseGateRange);
TESSIV_SHARE(noiseGateHysteresis);
TESSIV_FLAG(sorvikOn);
TESSIV_SHARE(sorvikLXTune);
TESSIV_SHARE(sorvikLXMix);
TESSIV_SHARE(sorvikDXDrive);
TESSIV_SHARE(sorvikDXTune);
TESSIV_FLAG(channelPanOn);
TESSIV_SHARE(channelPan);
TESSIV_SHARE(channelPanL);
TESSIV_SHARE(channelPanR);

// ---- MIX, VOCALOSTREAMMIX -----------------------------------------------------------------

// A level, 0 to 1, with its anchor; a level of -1 is none yet (the mix's views put it right).
// Drawn with the level within 0 to 1.
bool mixLevelHolds(const SvSyncTypes::Mix::LevelWithAnchorT& level);
SvSyncTypes::Mix::LevelWithAnchorT mixLevelDrawn(const SvSyncTypes::Mix::LevelWithAnchorT& level);
inline constexpr auto mixLevelWithAnchor = Domain<SvSyncTypes::Mix::LevelWithAnchorT>::composite(
    "mixLevelWithAnchor", asSent, &mixLevelHolds, &mixLevelDrawn);
TESSIV_FLAG(mixLink);
TESSIV_FLAG(mixLinkRequest);
TESSIV_FLAG(mixUnlinkRequest);
TESSIV_FLAG(mixMute);
TESSIV_FLAG(mixDisabled);
TESSIV_REAL(streammixmixLevel, float, 0.0, 1.0, outsideKnob);

// ---- INPUTSOURCE --------------------------------------------------------------------------

inline constexpr auto inputColour = Domain<juce::Colour>::colour("inputColour", asSent);
// dB. The source setup narrows each gain by the console, the source and its input type (the
// digital gain -24 to 0, -12 to 12, 0 to 76 or 0 to 41 for a hosted device; the streaming
// console's microphone gain 0 to 40 or -24 to 12 on its second and third inputs); these are the
// widest.
TESSIV_WHOLE(inputDigitalGain, int, -24, 76, asSent);
TESSIV_WHOLE(inputInstrumentGain, int, 0, 76, asSent);
TESSIV_WHOLE(inputMicrophoneGain, int, -24, 76, asSent);
// Phantom power as 0 or 1.
TESSIV_WHOLE(inputPower, int, 0, 1, asSent);
TESSIV_FLAG(inputPhaseFlip);
// 0 microphone, 1 instrument, 2 line, 3 wireless.
TESSIV_CODES(inputType, InputModeType, InputModeType(0), InputModeType(3), asSent);
TESSIV_CODES(inputMicrophoneType, InputComboType, InputComboType::none, InputComboType::unnamed, asSent);
TESSIV_TEXT(inputWirelessSN);

// ---- SOUNDPADS / PAD ----------------------------------------------------------------------

TESSIV_WHOLE(padIdx, int, 0, SvSyncTypes::Pad::mostPads - 1, outsideKeys);
TESSIV_FLAG(padActive);
TESSIV_CODES(padType, SvSyncTypes::Pad::PadTypeIds, SvSyncTypes::Pad::PadTypeIds::None,
             SvSyncTypes::Pad::PadTypeIds::Trigger, outsidePad);
TESSIV_TEXT(padName);
TESSIV_WHOLE(padColourIndex, int, 0, SvSyncTypes::Pad::colourCount - 1, outsidePad);
TESSIV_REAL(padProgress, double, 0.0, 1.0, outsidePad);
TESSIV_REAL(padProgressRequestSignal, double, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max(),
            asSent);
TESSIV_TEXT(padFilePath);
TESSIV_CODES(padPlayMode, SvSyncTypes::Pad::PlayModeIds, SvSyncTypes::Pad::PlayModeIds::Toggle,
             SvSyncTypes::Pad::PlayModeIds::OneShot, outsidePad);
TESSIV_FLAG(padLoop);
TESSIV_FLAG(padReplay);
TESSIV_REAL(padEnvStart, double, 0.0, 1.0, outsidePad);
TESSIV_REAL(padEnvFadeIn, double, 0.0, 1.0, outsidePad);
TESSIV_REAL(padEnvFadeOut, double, 0.0, 1.0, outsidePad);
TESSIV_REAL(padEnvStop, double, 0.0, 1.0, outsidePad);
// A request code the console gives its meaning to.
TESSIV_CODES(padTransportReqSignal, SvSyncTypes::Pad::TransportIds, SvSyncTypes::Pad::TransportIds(int32Least),
             SvSyncTypes::Pad::TransportIds(int32Most), asSent);
TESSIV_FLAG(padIsInternal);
// dB.
TESSIV_REAL(padGain, float, -std::numeric_limits<float>::max(), std::numeric_limits<float>::max(), asSent);
TESSIV_CODES(padMixerMode, SvSyncTypes::Pad::MixerMode, SvSyncTypes::Pad::MixerMode::Censor,
             SvSyncTypes::Pad::MixerMode::Ducking, outsidePad);
TESSIV_CODES(padMixerTriggerMode, SvSyncTypes::Pad::TriggerMode, SvSyncTypes::Pad::TriggerMode::Momentary,
             SvSyncTypes::Pad::TriggerMode::Latching, outsidePad);
TESSIV_FLAG(padMixerCensorCustom);
TESSIV_TEXT(padMixerCensorFilePath);
TESSIV_REAL(padMixerFadeInSeconds, float, 0.0, SvSyncTypes::Pad::longestFadeSeconds, outsidePad);
TESSIV_REAL(padMixerFadeOutSeconds, float, 0.0, SvSyncTypes::Pad::longestFadeSeconds, outsidePad);
TESSIV_FLAG(padMixerFadeExcludeHost);
TESSIV_FLAG(padMixerBackChannelMic2);
TESSIV_FLAG(padMixerBackChannelMic3);
TESSIV_FLAG(padMixerBackChannelMic4);
TESSIV_FLAG(padMixerBackChannelUsb1Comms);
TESSIV_FLAG(padMixerBackChannelUsb2Main);
TESSIV_FLAG(padMixerBackChannelBluetooth);
// The effect pad's input: 0 to 2, and 3 for the fourth and every later input button.
TESSIV_WHOLE(padEffectInput, int, 0, 3, asSent);
TESSIV_CODES(padEffectTriggerMode, SvSyncTypes::Pad::TriggerMode, SvSyncTypes::Pad::TriggerMode::Momentary,
             SvSyncTypes::Pad::TriggerMode::Latching, outsidePad);
TESSIV_CODES(padTriggerMode, SvSyncTypes::Pad::TriggerMode, SvSyncTypes::Pad::TriggerMode::Momentary,
             SvSyncTypes::Pad::TriggerMode::Latching, outsidePad);
TESSIV_CODES(padTriggerSend, SvSyncTypes::Pad::TriggerSend, SvSyncTypes::Pad::TriggerSend::Press,
             SvSyncTypes::Pad::TriggerSend::PressAndRelease, outsidePad);
TESSIV_CODES(padTriggerType, SvSyncTypes::Pad::TriggerType, SvSyncTypes::Pad::TriggerType::ControlChange,
             SvSyncTypes::Pad::TriggerType::Note, outsidePad);
TESSIV_FLAG(padTriggerCustom);
// MIDI: channels 1 to 16, controls and velocities 0 to 127.
TESSIV_WHOLE(padTriggerControl, int, 0, 127, outsidePad);
TESSIV_WHOLE(padTriggerChannel, int, 1, 16, outsidePad);
TESSIV_WHOLE(padTriggerOn, int, 0, 127, outsidePad);
TESSIV_WHOLE(padTriggerOff, int, 0, 127, outsidePad);

// ---- SHOWS / SHOW, CURRENTSHOW, SHOWCONTROL -----------------------------------------------

TESSIV_WHOLE(showUID, int, int32Least, int32Most, asSent);
TESSIV_TEXT(showName);
// One of the 36 show icons (ui/kit/ShowIcons.h); another draws none.
TESSIV_WHOLE(showIcon, int, 0, 35, asSent);
TESSIV_WHOLE(showStorageType, int, int32Least, int32Most, asSent);
TESSIV_WHOLE(showLastModification, long long, int64Least, int64Most, asSent);
TESSIV_WHOLE(showSnapshotIndex, int, int32Least, int32Most, asSent);
TESSIV_TEXT(showUUID);
TESSIV_TEXT(currentShowName);
TESSIV_WHOLE(currentShowIcon, int, 0, 35, asSent);
TESSIV_TEXT(currentShowUUID);
TESSIV_FLAG(showControlUpdating);
TESSIV_FLAG(showControlExport);
// 0 or more while the console imports (deletes, exports) a show, -1 while it does not.
TESSIV_WHOLE(showControlImport, int, -1, int32Most, asSent);
TESSIV_WHOLE(showControlDelete, int, -1, int32Most, asSent);
TESSIV_WHOLE(showControlExportImport, int, -1, int32Most, asSent);
TESSIV_FLAG(showControlNewFromDefault);
TESSIV_FLAG(showControlNewFromDefaultMuted);
TESSIV_FLAG(showControlLockoutTessiv);
TESSIV_REAL(showControlProgress, double, 0.0, 1.0, asSent);
TESSIV_WHOLE(showControlLastError, int, int32Least, int32Most, asSent);

// ---- RECORDER, PADRECORDER ----------------------------------------------------------------

// 1 and 2 are a recording in progress; the other codes belong to the console.
TESSIV_WHOLE(recordState, int, int32Least, int32Most, asSent);
TESSIV_WHOLE(recordTimeMs, long long, 0, int64Most, asSent);
TESSIV_WHOLE(requestRecordState, int, int32Least, int32Most, asSent);
TESSIV_WHOLE(requestDropMarker, long long, int64Least, int64Most, asSent);
TESSIV_WHOLE(recordBytesPerSecond, int, 0, int32Most, asSent);
TESSIV_WHOLE(padRecordIdx, int, 0, SvSyncTypes::Pad::mostPads - 1, asSent);
// 0 while no pad records.
TESSIV_WHOLE(padRecordState, int, int32Least, int32Most, asSent);
TESSIV_WHOLE(padRecordStateRequest, int, int32Least, int32Most, asSent);
TESSIV_REAL(padRecordSeconds, float, 0.0, std::numeric_limits<float>::max(), asSent);
TESSIV_WHOLE(padRecordClear, int, int32Least, int32Most, asSent);
TESSIV_FLAG(padRecordMemoryFull);

// ---- FXPRESETS / FXPRESET -----------------------------------------------------------------

TESSIV_WHOLE(fxPresetIdx, int, int32Least, int32Most, asSent);
// Every number of a preset is a share its channel property stores, 0 to 1.
bool presetHolds(const SvSyncEffects::ChannelProcessingPreset& preset);
inline constexpr auto fxPresetContents
    = Domain<SvSyncEffects::ChannelProcessingPreset>::composite("fxPresetContents", asSent, &presetHolds);

// ---- BUILD, RADIO, RADIOTX, RADIORX -------------------------------------------------------

TESSIV_TEXT(buildMixerVersion);
TESSIV_TEXT(buildMixerModulesGitSha);
// The source the console pairs a transmitter for; -1 while no pairing runs.
TESSIV_CODES(radioPair, int, -1, 15, asSent);
TESSIV_TEXT(radioUnpair);
TESSIV_WHOLE(radioPaired, int, int32Least, int32Most, asSent);
TESSIV_WHOLE(txConnectionId, int, int32Least, int32Most, asSent);
TESSIV_FLAG(txConnected);
TESSIV_TEXT(txDeviceSN);
// The transmitter's model, -1 for none.
TESSIV_CODES(txDeviceType, WirelessMicrophoneType, WirelessMicrophoneType(-1), WirelessMicrophoneType(5), asSent);
TESSIV_WHOLE(txRssi, int, int32Least, int32Most, asSent);
// Percent: drawn within 0 to 100, so that a meter stays in its box.
TESSIV_WHOLE(txSignalQuality, int, 0, 100, asSent);
TESSIV_WHOLE(txBatteryLevel, int, 0, 100, asSent);
TESSIV_FLAG(txChargingState);
TESSIV_FLAG(txRecord);
TESSIV_FLAG(txRemoteMute);
// 0 Auto, 1 Dynamic; the console reads any other value as Off.
inline constexpr auto txTrimora
    = Domain<WirelessDevice::TrimoraMode>::codeRange("txTrimora", WirelessDevice::TrimoraMode::automatic,
                                                     WirelessDevice::TrimoraMode::off, asSent)
          .drawingOutsideAs(WirelessDevice::TrimoraMode::off);
TESSIV_FLAG(txPad);
TESSIV_TEXT(rxRadioId);

#undef TESSIV_FLAG
#undef TESSIV_TEXT
#undef TESSIV_WHOLE
#undef TESSIV_REAL
#undef TESSIV_CODES
#undef TESSIV_LISTED
#undef TESSIV_SHARE

} // namespace ConsoleDomains
