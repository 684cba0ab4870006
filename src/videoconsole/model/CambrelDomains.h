// The domain of every value of the video console's state (CambrelInfo) that the console reports
// or a show file brings: its type, its range or set of codes, and the rule for a value outside
// it (core/ValueDomain.h). Each member of the record names its domain in the member list
// (CambrelInfoMembers.h), and every binding of the remote control to an OSC address takes the
// domain of the member it writes (OSCPropertyBridge and the report bindings do not compile
// without one), so a value that is not in this table cannot be bound.
//
// The console's own rule, as the remote control follows it, is that a report is set into the
// record as it comes (`asSent`): what a page draws comes through the domain (a gain within its
// range, "Off" for a Trimora mode that is none of the three, a source's row within the mixer's
// places) and what a gesture from it writes too (a + from a gain past its top writes nothing).
// Some values are kept out instead (`keptOut`), where one outside would put a control past its
// end and have it sent back so, or place something where no click reaches it; each says why.
//
// Named after the record's members. Flags and texts share one domain each: any bool, any text
// (what a page draws of a device's text is the device-text rule's, core/DeviceText.h).
#pragma once

#include "core/ValueDomain.h"
#include "videoconsole/model/CambrelInfo.h"

#include <cstdint>
#include <limits>
#include <string>

namespace CambrelDomains {

// ---- Rules ------------------------------------------------------------------------------------

inline constexpr DomainRule asSent {
    OutsideRule::keptAsSent, RuleSource::protocol,
    "the console's reports are set into the record as they come, also outside their range or set"
};

// Kept out: the property keeps what it held.
constexpr DomainRule keptOut(const char* why)
{
    return { OutsideRule::keptOut, RuleSource::obviousFault, why };
}

inline constexpr DomainRule outsideControl
    = keptOut("a value outside its control's range would be drawn at the control's end and sent back so");

inline constexpr std::int64_t int32Least = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t int32Most = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int64_t int64Most = std::numeric_limits<std::int64_t>::max();

using Info = CambrelInfo;

// ---- Shared ------------------------------------------------------------------------------------

inline constexpr auto flag = Domain<bool>::flag(
    nullptr, { OutsideRule::keptAsSent, RuleSource::protocol, "every flag of the record: any bool" });
inline constexpr auto text = Domain<juce::String>::text(
    nullptr, { OutsideRule::keptAsSent, RuleSource::protocol,
               "every text of the record: any text, drawn by the device-text rule" });
inline constexpr auto stdText = Domain<std::string>::text(
    nullptr, { OutsideRule::keptAsSent, RuleSource::protocol,
               "every UTF-8 text of the record (a source's name): any text, drawn by the device-text rule" });
inline constexpr auto colour = Domain<juce::Colour>::colour(
    nullptr, { OutsideRule::keptAsSent, RuleSource::protocol, "every colour of the record: any ARGB colour" });

// ---- Processing blocks (a source's, and the master compressor-limiter) -----------------------
// The ranges of the editors' controls (AudioProcessingRanges.h); a value outside is drawn at the
// control's end.

inline constexpr auto compressorThreshold = Domain<float>::real("threshold", -60.0, 0.0, asSent);
inline constexpr auto compressorRatio = Domain<float>::real("ratio", 1.5, 4.5, asSent);
inline constexpr auto compressorAttack = Domain<float>::real("attack", 0.1, 10.0, asSent);
inline constexpr auto compressorRelease = Domain<float>::real("release", 5.0, 200.0, asSent);
inline constexpr auto compressorGain = Domain<float>::real("gain", 0.0, 9.0, asSent);

inline constexpr auto deesserThreshold = Domain<float>::real("threshold", -60.0, 0.0, asSent);
inline constexpr auto deesserRatio = Domain<float>::real("ratio", 1.0, 10.0, asSent);
inline constexpr auto deesserAttack = Domain<float>::real("attack", 0.1, 10.0, asSent);
inline constexpr auto deesserRelease = Domain<float>::real("release", 50.0, 2000.0, asSent);
inline constexpr auto deesserGain = Domain<float>::real("gain", 0.0, 9.0, asSent);
inline constexpr auto deesserFrequency = Domain<float>::real("frequency", 1000.0, 8000.0, asSent);

inline constexpr auto gateThreshold = Domain<float>::real("threshold", -60.0, 0.0, asSent);
inline constexpr auto gateAttack = Domain<float>::real("attack", 0.1, 1000.0, asSent);
inline constexpr auto gateHold = Domain<float>::real("hold", 50.0, 2000.0, asSent);
inline constexpr auto gateRelease = Domain<float>::real("release", 50.0, 2000.0, asSent);
inline constexpr auto gateRange = Domain<float>::real("range", 0.0, 100.0, asSent);
inline constexpr auto gateHysteresis = Domain<float>::real("hysteresis", 0.0, 1.0, asSent);

inline constexpr auto hpfFrequency = Domain<float>::real("frequency", 20.0, 200.0, asSent);
inline constexpr auto hpfSlope = Domain<float>::real("slope", 6.0, 24.0, asSent);

inline constexpr auto eqLowShelf = Domain<float>::real("lowShelf", 20.0, 200.0, asSent);
inline constexpr auto eqMidBell = Domain<float>::real("midBell", 200.0, 2000.0, asSent);
inline constexpr auto eqHighBell = Domain<float>::real("highBell", 2000.0, 12000.0, asSent);
inline constexpr auto eqLowGain = Domain<float>::real("lowGain", -12.0, 12.0, asSent);
inline constexpr auto eqMidGain = Domain<float>::real("midGain", -12.0, 12.0, asSent);
inline constexpr auto eqHighGain = Domain<float>::real("highGain", -12.0, 12.0, asSent);
inline constexpr auto eqLowQ = Domain<float>::real("lowQ", 0.1, 10.0, asSent);
inline constexpr auto eqMidQ = Domain<float>::real("midQ", 0.1, 10.0, asSent);
inline constexpr auto eqHighQ = Domain<float>::real("highQ", 0.1, 10.0, asSent);

inline constexpr auto exciterLXTune = Domain<float>::real("lXTune", 600.0, 5000.0, asSent);
inline constexpr auto exciterLXMix = Domain<float>::real("lXMix", 0.0, 100.0, asSent);
inline constexpr auto exciterDXDrive = Domain<float>::real("dXDrive", 0.0, 100.0, asSent);
inline constexpr auto exciterDXTune = Domain<float>::real("dXTune", 60.0, 312.0, asSent);

inline constexpr auto pan = Domain<float>::real("pan", 0.0, 100.0, asSent);
inline constexpr auto panL = Domain<float>::real("panL", 0.0, 100.0, asSent);
inline constexpr auto panR = Domain<float>::real("panR", 0.0, 100.0, asSent);

// Depth, sparkle and punch: knobs from 0 to 100.
inline constexpr auto depth = Domain<unsigned char>::whole("depth", 0, 100, asSent);
inline constexpr auto sparkle = Domain<unsigned char>::whole("sparkle", 0, 100, asSent);
inline constexpr auto punch = Domain<unsigned char>::whole("punch", 0, 100, asSent);

// ---- Audio sources ------------------------------------------------------------------------------

// The input gain in dB: from -24 (the sources below 0 dB) to 76 (the combo inputs). The gain
// control narrows it to its source's range (0 to 76, 0 to 30, -12 to 12, 0 to 41, -24 to 0).
inline constexpr auto sourceLevel = Domain<int>::whole("level", -24, 76, asSent);
// A source's strip place on the mixer from the left, negative for none: the mixer has a place
// for each of the 27 sources at most. A place beyond them is drawn in the last one.
inline constexpr auto sourcePosition = Domain<int>::whole("position", -1, Info::numAudioSources - 1, asSent);
inline constexpr auto inputType
    = Domain<InputComboType>::codeRange("inputType", InputComboType::lineIn, InputComboType::wireless, asSent);
inline constexpr auto sceneMuteTime = Domain<unsigned int>::whole("sceneMuteTime", 0, int32Most, asSent);
// A send's level: a fader position from 0; one outside would move the fader past its end.
inline constexpr auto mixSendLevel = Domain<float>::real(
    "level", 0.0, Info::maxMixLevel, keptOut("a send level outside its fader would be drawn at the fader's end and sent back so"));

inline constexpr auto wirelessState = Domain<WirelessDevice::PairingState>::codeRange(
    "wirelessState", WirelessDevice::PairingState::notPaired, WirelessDevice::PairingState::paired, asSent);
// 0 to 5 name a transmitter; 6 (the record's first value) and any other: none known, no text.
inline constexpr auto wirelessType
    = Domain<WirelessMicrophoneType>::codeRange("wirelessType", WirelessMicrophoneType(0), WirelessMicrophoneType(6), asSent);
inline constexpr auto wirelessSignalQuality = Domain<int>::whole("wirelessSignalQuality", 0, 100, asSent);
inline constexpr auto wirelessBatteryLevel = Domain<int>::whole("wirelessBatteryLevel", 0, 100, asSent);
// Auto, Dynamic and Off; any other mode counts as Off, as the wireless pages show it.
inline constexpr auto wirelessTrimora
    = Domain<WirelessDevice::TrimoraMode>::codeRange("wirelessTrimora", WirelessDevice::TrimoraMode::automatic,
                                                      WirelessDevice::TrimoraMode::off, asSent)
          .drawingOutsideAs(WirelessDevice::TrimoraMode::off);
inline constexpr auto wirelessPid = Domain<std::uint16_t>::whole("wirelessPid", 0, 0xffff, asSent);
inline constexpr auto usbHpf
    = Domain<HighPassFiltrable>::codeRange("usbHpf", HighPassFiltrable::off, HighPassFiltrable::high, asSent);

// ---- Video inputs -------------------------------------------------------------------------------

inline constexpr auto videoSourceIndex = Domain<int>::whole("index", 0, Info::numVideoSources - 1, asSent);
inline constexpr auto sourceType = Domain<Info::VideoSourceType>::codeRange("sourceType", Info::VideoSourceType::hdmi1,
                                                                            Info::VideoSourceType::none, asSent);
inline constexpr auto keyMode
    = Domain<Info::KeyModeType>::codeRange("keyMode", Info::KeyModeType::none, Info::KeyModeType::luma, asSent);
inline constexpr auto chromaKeyColour = Domain<std::uint32_t>::whole("chromaKeyColour", 0, 0xffffffffu, asSent);
inline constexpr auto bkgSource = Domain<MultiLayerSource::Type>::codeRange(
    "bkgSource", MultiLayerSource::Type::none, MultiLayerSource::Type::mediaFile, asSent);
// The keying engine: the ranges of the keying editor's sliders and fields.
inline constexpr auto engHue = Domain<float>::real("engHue", 0.0, 6.2831855f, asSent);
inline constexpr auto engA = Domain<float>::real("engA", 0.25, 5.0, asSent);
inline constexpr auto engB = Domain<float>::real("engB", 0.0, 2.0, asSent);
inline constexpr auto engKeyLift = Domain<float>::real("engKeyLift", 0.0, 0.05f, asSent);
inline constexpr auto engKeyGain = Domain<float>::real("engKeyGain", 0.0, 60.0, asSent);
inline constexpr auto engLumaSup = Domain<float>::real("engLumaSup", 0.0, 15.0, asSent);
inline constexpr auto engLumaComp = Domain<float>::real("engLumaComp", 0.0, 1.0, asSent);
inline constexpr auto engMaskX = Domain<float>::real("engMaskX", 0.0, 1.0, asSent);
inline constexpr auto engMaskY = Domain<float>::real("engMaskY", 0.0, 1.0, asSent);
inline constexpr auto engMaskW = Domain<float>::real("engMaskW", 0.0, 1.0, asSent);
inline constexpr auto engMaskH = Domain<float>::real("engMaskH", 0.0, 1.0, asSent);

// ---- Scenes, layers, media buttons, overlays, streams ---------------------------------------

// The flattened index of a layout template, -1 for a custom layout; the templates the console
// lists decide which numbers name one.
inline constexpr auto layout = Domain<int>::whole("layout", -1, int32Most, asSent);
// The border size spinner's range.
inline constexpr auto borderSize = Domain<int>::whole("borderSize", 1, 100, asSent);
inline constexpr auto layerIndex = Domain<int>::whole("layerIndex", -1, Info::Scene::numLayers - 1, asSent);
inline constexpr auto layerSource = Domain<MultiLayerSource>::composite(
    "source", asSent, [](const MultiLayerSource& s) {
        return (int) s.type >= (int) MultiLayerSource::Type::none && (int) s.type <= (int) MultiLayerSource::Type::mediaFile;
    });
// A transform must lie on the picture: one outside places the layer where it cannot be drawn or
// dragged back.
bool transformOnPicture(const Info::TransformInfo& t);
inline constexpr auto transform = Domain<Info::TransformInfo>::composite(
    "transform", keptOut("a transform outside the picture places its layer where it cannot be drawn or dragged back"),
    &transformOnPicture);

// A media button's envelope points, as shares of the clip from 0 to 1.
inline constexpr auto mediaInStart = Domain<float>::real("media_in_start", 0.0, 1.0, asSent);
inline constexpr auto mediaInEnd = Domain<float>::real("media_in_end", 0.0, 1.0, asSent);
inline constexpr auto mediaOutStart = Domain<float>::real("media_out_start", 0.0, 1.0, asSent);
inline constexpr auto mediaOutEnd = Domain<float>::real("media_out_end", 0.0, 1.0, asSent);
inline constexpr auto pressMode = Domain<ZoppaPad::PressModeType>::codeRange(
    "press_mode", ZoppaPad::PressModeType::toggle, ZoppaPad::PressModeType::oneShot, asSent);
inline constexpr auto nextSceneType = Domain<MediaPlayMode>::composite(
    "next_scene_type", asSent, [](const MediaPlayMode& m) { return m.mode >= 0 && m.mode <= 4; });
// An overlay's transition time in ms, and the show's: 0 to 10 s, the transition time control's.
inline constexpr auto transitionTime = Domain<int>::whole(
    "transitionTime", 0, Info::maxTransitionTimeMs,
    keptOut("a transition time outside 0 to 10 s would be drawn at the control's end and sent back so"));
inline constexpr auto streamIndex = Domain<int>::whole("index", -1, Info::numStreams - 1, asSent);
inline constexpr auto bitRate
    = Domain<Info::StreamQuality>::codeRange("bitRate", Info::StreamQuality::low, Info::StreamQuality::high, asSent);
inline constexpr auto streamBitRate = Domain<Info::StreamQuality>::codeRange(
    "streamBitRate", Info::StreamQuality::low, Info::StreamQuality::high, asSent);

// ---- The console as a whole ----------------------------------------------------------------------

// The console owns the button modes and the lock codes: it may send any, and the application keeps
// each as it came (every lock code but 0 counts as locked).
inline constexpr auto uiButtonMode
    = Domain<eButtonMode>::codeRange("uiButtonMode", eButtonMode(int32Least), eButtonMode(int32Most), asSent);
inline constexpr auto targetLocked = Domain<Info::LockType>::codeRange(
    "targetLocked", Info::LockType(int32Least), Info::LockType(int32Most), asSent);
inline constexpr auto updateMode = Domain<Info::ZblUpdateMode>::codeRange(
    "updateMode", Info::ZblUpdateMode(int32Least), Info::ZblUpdateMode(int32Most), asSent);
// A scene on program or preview: one of the show's seven, -1 none.
inline constexpr auto pgmScene = Domain<int>::codeRange("pgmScene", -1, Info::numShowScenes - 1, asSent);
inline constexpr auto pvwScene = Domain<int>::codeRange("pvwScene", -1, Info::numShowScenes - 1, asSent);
inline constexpr auto pgmOverlay = Domain<int>::whole(
    "pgmOverlay", -1, Info::numOverlayScenes - 1, keptOut("an overlay the show does not have is none (-1)"));
inline constexpr auto pvwOverlay = Domain<int>::whole(
    "pvwOverlay", -1, Info::numOverlayScenes - 1, keptOut("an overlay the show does not have is none (-1)"));
inline constexpr auto hdmiOut1
    = Domain<Info::HdmiOutputType>::codeRange("hdmiOut1", Info::HdmiOutputType::program, Info::HdmiOutputType::bypass, asSent);
inline constexpr auto hdmiOut2
    = Domain<Info::HdmiOutputType>::codeRange("hdmiOut2", Info::HdmiOutputType::program, Info::HdmiOutputType::bypass, asSent);
inline constexpr auto usbOut
    = Domain<Info::HdmiOutputType>::codeRange("usbOut", Info::HdmiOutputType::program, Info::HdmiOutputType::bypass, asSent);
inline constexpr auto switchingMode = Domain<Info::SwitchingModeType>::codeRange(
    "switchingMode", Info::SwitchingModeType::instant, Info::SwitchingModeType::studioRight, asSent);
// The frame rates a show runs at, by the console's keys (SupportedFrameRates.h).
inline constexpr int frameRates[] { 23, 24, 25, 29, 30, 50, 59, 60 };
inline constexpr auto frameRate = Domain<int>::listed("frameRate", frameRates, asSent);
inline constexpr auto sceneTransitionStatus = Domain<Info::TransitionStatusInfo>::composite(
    "sceneTransitionStatus", asSent, [](const Info::TransitionStatusInfo& s) {
        return s.previewScene >= -1 && s.previewScene < Info::numShowScenes && s.programScene >= -1
               && s.programScene < Info::numShowScenes;
    });
inline constexpr auto activeTimes = Domain<std::pair<juce::String, juce::String>>::composite(
    "activeTimes", asSent, [](const std::pair<juce::String, juce::String>&) { return true; });
inline constexpr auto onAirMode = Domain<Info::OnAirModeType>::codeRange("onAirMode", Info::OnAirModeType::stream,
                                                                         Info::OnAirModeType::recordStream, asSent);
inline constexpr auto logsState
    = Domain<Info::LogsStateType>::codeRange("state", Info::LogsStateType::idle, Info::LogsStateType::ready, asSent);
inline constexpr auto language
    = Domain<Info::LanguageType>::codeRange("language", Info::LanguageType::en, Info::LanguageType::ru, asSent);
// The display page's slider.
inline constexpr auto brightness = Domain<float>::real(
    "brightness", Info::minBrightness, Info::maxBrightness,
    keptOut("a brightness outside 0 to 100 would be drawn at the slider's end and sent back so"));
inline constexpr auto fan = Domain<int>::whole("fan", 0, 255, asSent);
inline constexpr auto usb1Role
    = Domain<Info::UsbRoleType>::codeRange("usb1Role", Info::UsbRoleType::computer, Info::UsbRoleType::devices, asSent);
bool dateOnCalendar(const juce::Time& t);
inline constexpr auto timeDateTime = Domain<juce::Time>::composite(
    "timeDateTime", keptOut("a date whose fields lie outside the calendar is no date: the shown one stays"),
    &dateOnCalendar);
// The time-zone table's rows.
inline constexpr auto timeZone = Domain<int>::codeRange("timeZone", 0, 136, asSent);
inline constexpr auto pipLayoutType = Domain<int>::whole("pipLayoutType", -1, int32Most, asSent);
inline constexpr auto pipLayout = Domain<std::map<int, Info::PipLayoutElement>>::composite(
    "pipLayout", asSent, [](const std::map<int, Info::PipLayoutElement>& m) { return m.size() <= 64; });

inline constexpr auto phones1Type = Domain<Info::HeadphoneType>::codeRange(
    "phones1Type", Info::HeadphoneType::studioHeadphones, Info::HeadphoneType::lowSensitivity, asSent);
inline constexpr auto phones2Type = Domain<Info::HeadphoneType>::codeRange(
    "phones2Type", Info::HeadphoneType::studioHeadphones, Info::HeadphoneType::lowSensitivity, asSent);
inline constexpr auto recMulti
    = Domain<Info::MultitrackType>::codeRange("recMulti", Info::MultitrackType::off, Info::MultitrackType::postFader, asSent);
inline constexpr auto usbMulti
    = Domain<Info::MultitrackType>::codeRange("usbMulti", Info::MultitrackType::off, Info::MultitrackType::postFader, asSent);
inline constexpr auto pgmRecordMode = Domain<Info::PgmRecordQuality>::codeRange(
    "pgmRecordMode", Info::PgmRecordQuality::normal, Info::PgmRecordQuality::high, asSent);
inline constexpr auto outputMixSelection = Domain<Info::OutputMixSelection>::codeRange(
    "value", Info::OutputMixSelection::liveMix, Info::OutputMixSelection::custom, asSent);
// An audio mask: bit n for audio source n. Bits past the sources are kept as sent and name none.
inline constexpr auto audioMask = Domain<std::uint64_t>::whole(
    nullptr, 0, (std::int64_t { 1 } << Info::numAudioSources) - 1,
    { OutsideRule::keptAsSent, RuleSource::protocol,
      "every audio mask (scenes', media buttons', inputs', switching links'): bit n for source n; others name none" });

inline constexpr auto transition
    = Domain<Info::TransitionType>::codeRange("transition", Info::TransitionType::cut, Info::TransitionType::stinger, asSent);
inline constexpr auto transitionData = Domain<Info::TransitionSubType>::codeRange(
    "transitionData", Info::TransitionSubType::none, Info::TransitionSubType::diagonal2, asSent);

inline constexpr auto delayUnit = Domain<Info::AudioDelayUnit>::codeRange(
    "displayUnit", Info::AudioDelayUnit::frames, Info::AudioDelayUnit::milliseconds, asSent);
// The delay panel's range, 0 to 500 ms.
inline constexpr auto delayValueMs = Domain<int>::whole("valueMs", 0, 500, asSent);

inline constexpr auto wiredStatus = Domain<Info::ConnectionStatus>::codeRange(
    "wiredStatus", Info::ConnectionStatus::disconnected, Info::ConnectionStatus::connected, asSent);
inline constexpr auto wifiStatus = Domain<Info::ConnectionStatus>::codeRange(
    "wifiStatus", Info::ConnectionStatus::disconnected, Info::ConnectionStatus::connected, asSent);
bool accessPointsListed(const std::vector<Info::WifiAccessPoint>& points);
inline constexpr auto wifiAccessPoints = Domain<std::vector<Info::WifiAccessPoint>>::composite(
    "wifiAccessPoints", keptOut("a network whose signal lies outside 0 to 100 % is not listed"), &accessPointsListed);
inline constexpr auto sdCardSize1 = Domain<std::uint64_t>::whole("sdCardSize1", 0, int64Most, asSent);
inline constexpr auto sdCardSize2 = Domain<std::uint64_t>::whole("sdCardSize2", 0, int64Most, asSent);

inline constexpr auto minHold = Domain<Info::AutoSwitchingMinHold>::codeRange(
    "minHold", Info::AutoSwitchingMinHold::relaxed, Info::AutoSwitchingMinHold::fast, asSent);
inline constexpr auto priority = Domain<Info::AutoSwitchingPriority>::codeRange(
    "priority", Info::AutoSwitchingPriority::low, Info::AutoSwitchingPriority::high, asSent);

inline constexpr auto mediaMetaData = Domain<Info::MediaMetaData>::composite(
    "mediaMetaData", asSent, [](const Info::MediaMetaData&) { return true; });
inline constexpr auto logoPosition = Domain<Info::LogoJustification>::codeRange(
    "logoPosition", Info::LogoJustification::topLeft, Info::LogoJustification::bottomRight,
    keptOut("a logo position that is none of the four corners is no position: the shown one stays"));
// The pad colours the panel buttons draw (CambrelPadButton); another code draws the unlit colour.
inline constexpr auto buttonColour = Domain<int>::whole("colour", 0, 50, asSent);

// The domains whose members start from a value outside them, as a new source record has it
// before the console reports its processing: the gate's range (-80), the exciter's tunes (0) and
// the left pan (-1). A page draws such a value at its control's end like any other.
inline constexpr const ValueDomain* startingOutside[] { &gateRange, &exciterLXTune, &exciterDXTune, &panL };

} // namespace CambrelDomains
