// The domain of every value the wireless models read from a receiver or a transmitter (a field
// of a report-9 answer, of the relayed status blocks, of a report-1 or report-15 answer): its
// type, its range or set of codes, and the rule for a value outside it (core/ValueDomain.h).
// Each model property that holds such a value is a DeviceValue made with its domain from this
// table (devices/DeviceValue.h), so a property read from a wireless device that is not in this
// table cannot be made.
//
// The wireless protocol's rule is that a value read is stored as the device sent it (`asSent`):
// the record keeps it, and a page draws it through its domain (a battery within 0 to 100 %, a
// step within its control's, no choice lit for an unknown code) and steps from what it draws.
// Values the models kept out before any page saw them (`keptOut`) stay kept out, each saying
// why: one outside would address no property or element, or be drawn as a control that is not
// there and written back so. Where a rule is the protocol's own (the gain presets' checks), it
// says so.
//
// Named after the properties they bind; a domain that several properties share (the two pairing
// channels) is named after their common stem.
#pragma once

#include "core/ValueDomain.h"
#include "devices/HighPassFiltrable.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/WirelessDevice.h"
#include "devices/wireless/WirelessGainPresets.h"
#include "devices/wireless/WirelessTxDevice.h"
#include "platform/Volumes.h"
#include "update/FirmwareVersion.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <limits>

namespace WirelessDomains {

// ---- Rules ------------------------------------------------------------------------------------

// The protocol's: the value is stored as the device sent it; pages draw it through its domain.
inline constexpr DomainRule asSent {
    OutsideRule::keptAsSent, RuleSource::protocol,
    "the wireless models store a value as the device sent it; pages draw it within its domain"
};

// Stored as sent, with why the protocol's rule holds for it.
constexpr DomainRule asSentBecause(const char* why)
{
    return { OutsideRule::keptAsSent, RuleSource::protocol, why };
}

// Kept out by the protocol itself.
constexpr DomainRule keptOutByProtocol(const char* why)
{
    return { OutsideRule::keptOut, RuleSource::protocol, why };
}

// Kept out: following the protocol would be a fault (why).
constexpr DomainRule keptOut(const char* why)
{
    return { OutsideRule::keptOut, RuleSource::obviousFault, why };
}

// A flag made from a byte (1 or non-zero, as each model reads it): any bool.
inline constexpr DomainRule flagOfByte {
    OutsideRule::keptAsSent, RuleSource::protocol, "a flag the model makes from the byte the device sent"
};
// A value the model works out from several bytes it read, always one of its own.
inline constexpr DomainRule derived {
    OutsideRule::keptAsSent, RuleSource::protocol,
    "worked out by the model from the bytes the device sent: always one of the codes"
};

inline constexpr std::int64_t uint32Most = std::numeric_limits<std::uint32_t>::max();

// ---- The wireless base: every receiver and transmitter -----------------------------------------

// Command 3 (a relayed transmitter's 15 + i).
inline constexpr auto name = Domain<juce::String>::text(
    "name", asSentBecause("a name of up to 21 bytes: one holding a byte of 128 or more reads empty, a control "
                          "character reads as a space"));
// Command 0 (a relayed transmitter's status byte 22, the small system's status byte 7).
inline constexpr auto batteryLevel
    = Domain<std::uint8_t>::whole("batteryLevel", 0, 100, asSentBecause("the charge in percent, stored as sent; "
                                                                        "pages draw it within 0 to 100"));
// Command 1: seconds, the device's local time.
inline constexpr auto deviceTime = Domain<std::uint32_t>::whole("deviceTime", 0, uint32Most, asSent);
// Report-1 command 66, answer byte 2: true when it is 1.
inline constexpr auto powerFlag = Domain<bool>::flag("powerFlag", flagOfByte);

// ---- Transmitters ---------------------------------------------------------------------------

// Command 6 (a relayed transmitter's status byte 16): 0 compressed, 1 uncompressed.
inline constexpr auto recordingFormat = Domain<std::uint8_t>::codeRange(
    "recordingFormat", 0, 1,
    asSentBecause("0 compressed, 1 uncompressed; stored as sent, so that the session's recording rule answers "
                  "what the transmitter reports; another is drawn as neither"));
// Report 15, answer bytes 3-6.
inline constexpr auto rfid = Domain<std::uint32_t>::whole("rfid", 0, uint32Most, asSent);

// ---- Receivers --------------------------------------------------------------------------------

// Command 6: the receiver's mode (0 split, 1 merged; the professional receivers' routing codes up
// to 7 carry their timecode layouts).
inline constexpr auto receiverMode = Domain<std::uint8_t>::codeRange(
    "receiverMode", 0, 7,
    asSentBecause("passed between page and device unchanged; pages draw non-zero as merged, and an unknown "
                  "routing as none"));

// Command 5, byte 0.
inline constexpr auto outputGainMode = Domain<WirelessDevice::OutputGainMode>::codeRange(
    "outputGainMode", WirelessDevice::OutputGainMode::coarse, WirelessDevice::OutputGainMode::headset,
    keptOut("a mode past the five leaves the block's gain byte no property, and the mode switch would write "
            "it back: the whole block is not taken"));
// Command 5, byte 1, by mode.
inline constexpr auto outputCoarseGain = Domain<WirelessDevice::CoarseGain>::codeRange(
    "outputCoarseGain", WirelessDevice::CoarseGain::low, WirelessDevice::CoarseGain::high,
    keptOut("a coarse step past the three has no button, and the mode switch's conversion would send it back"));
inline constexpr auto outputFineGain = Domain<WirelessDevice::OutputFineGain>::codeRange(
    "outputFineGain", WirelessDevice::OutputFineGain(0), WirelessDevice::OutputFineGain(10),
    keptOut("a fine step past 10 (0 dB) has no reading on the fine gain control, and the mode switch's "
            "conversion would send it back"));
inline constexpr auto outputPresetGain = Domain<WirelessDevice::OutputPresetGain>::codeRange(
    "outputPresetGain", WirelessDevice::OutputPresetGain(0), WirelessDevice::OutputPresetGain(9),
    keptOut("an index past the ten gain presets names none"));
// Modes 3 and 4: one value in two linked properties.
inline constexpr auto outputHeadphoneGain = Domain<int>::whole(
    "outputHeadphoneGain", 0, 10,
    asSentBecause("the headphone and headset gain byte is passed as sent; the pages' steppers draw it within "
                  "their steps 0 to 10"));
inline constexpr auto outputHeadsetGain = Domain<int>::whole(
    "outputHeadsetGain", 0, 10,
    asSentBecause("the headphone and headset gain byte is passed as sent; the pages' steppers draw it within "
                  "their steps 0 to 10"));

// Command 8, ten of [index, gain step, name], merged with the preset file.
inline bool presetsWithinSteps(const WirelessGainPresets::GainPresetArray& entries)
{
    for (const auto& p : entries)
        if (p.gain < 0 || p.gain > 10)
            return false;
    return true;
}
inline constexpr auto presets = Domain<WirelessGainPresets::GainPresetArray>::composite(
    "presets",
    keptOutByProtocol("a receiver's preset is taken only with its own index, a gain step of at most 10 and name "
                      "bytes A-Z, 0-9, space, - or 0; the file's only with steps 0 to 10"),
    presetsWithinSteps);

// ---- Feature mixins ---------------------------------------------------------------------------

// Command 21 or the model's, [mode, level]; a relayed transmitter's status bytes 25 and 27.
inline constexpr auto trimoraMode = Domain<WirelessDevice::TrimoraMode>::codeRange(
    "trimoraMode", WirelessDevice::TrimoraMode(0), WirelessDevice::TrimoraMode(32),
    asSentBecause("0 automatic, 1 dynamic, 2 + g off at manual step g; the mode enters whatever it is and "
                  "pages show one they do not know as off"))
                                         .drawingOutsideAs(WirelessDevice::TrimoraMode::off);
inline constexpr auto trimoraLevel = Domain<std::uint8_t>::whole(
    "trimoraLevel", 0, 30, keptOut("a manual gain step past 30 has no position on the mic gain control"));

// The model's command (a relayed transmitter's status byte 18); the small system's 61 in two levels.
inline constexpr int brightnessBytes[] { 223, 254 };
inline constexpr auto ledsBrightness = Domain<WirelessDevice::LEDsBrightnessType>::listed(
    "ledsBrightness", brightnessBytes,
    keptOut("the device's two byte values; another is drawn as neither brightness and would be written back"));
// Lav gain (the pad): 0 is shown as on, any other as off.
inline constexpr auto lavGain = Domain<std::uint8_t>::whole(
    "lavGain", 0, 1, asSentBecause("the pad byte, passed unchanged; pages draw 0 as on and any other as off"));
inline constexpr auto lockMute = Domain<bool>::flag("lockMute", flagOfByte);
inline constexpr auto dropoutEnabled = Domain<bool>::flag("dropoutEnabled", flagOfByte);
inline constexpr auto timeoutEnabled = Domain<bool>::flag("timeoutEnabled", flagOfByte);
inline constexpr auto highPassFilter = Domain<HighPassFiltrable>::codeRange(
    "highPassFilter", HighPassFiltrable::off, HighPassFiltrable::high,
    keptOut("a filter past 150 Hz has no position on the filter control and would be written back so"));
// Command 4: 0 off, any other on.
inline constexpr auto backLight = Domain<std::uint8_t>::whole(
    "backLight", 0, 1, asSentBecause("passed unchanged; pages draw 0 as off and any other as on"));
// Command 7: 1 on.
inline constexpr auto safetyChannel
    = Domain<std::uint8_t>::codeRange("safetyChannel", 0, 1,
                                      asSentBecause("passed unchanged; 1 is on, and pages and the professional "
                                                    "receiver's routing take any other byte as off"))
          .drawingOutsideAs(0);

// Whether a safety channel byte is on.
inline bool safetyChannelOn(std::uint8_t v)
{
    return safetyChannel.drawnCode(v) == std::uint8_t(1);
}
// Command 32: [1 in a case, id u32].
inline constexpr auto inChargeCase = Domain<bool>::flag("inChargeCase", flagOfByte);
inline constexpr auto chargeCaseId
    = Domain<juce::String>::text("chargeCaseId", asSentBecause("the case id as eight hexadecimal digits"));
inline constexpr auto chargeCaseReported
    = Domain<bool>::flag("chargeCaseReported", asSentBecause("set once the device answered the read"));

// Recording mode and function button, worked out from the device's switches.
inline constexpr auto recordingMode = Domain<WirelessTxDevice::RecordingModeType>::codeRange(
    "recordingMode", WirelessTxDevice::RecordingModeType::off, WirelessTxDevice::RecordingModeType::manual, derived);
inline constexpr auto buttonMode = Domain<WirelessDevice::ButtonModeType>::codeRange(
    "buttonMode", WirelessDevice::ButtonModeType::none, WirelessDevice::ButtonModeType::record, derived);

// Commands 24 and 25.
inline constexpr auto pairingState = Domain<WirelessDevice::PairingState>::codeRange(
    "pairingState", WirelessDevice::PairingState::notPaired, WirelessDevice::PairingState::paired,
    asSentBecause("every poll stores the state the receiver reports, whatever it is; pages draw one they do "
                  "not know as not paired"))
                                          .drawingOutsideAs(WirelessDevice::PairingState::notPaired);

// ---- A transmitter reached through a receiver --------------------------------------------------

inline constexpr auto present = Domain<bool>::flag("present", derived);
inline constexpr auto rfidText = Domain<juce::String>::text("rfidText", asSentBecause("the RFID in decimal"));
inline constexpr auto firmwareVersion = Domain<FirmwareVersion>::composite(
    "firmwareVersion", asSentBecause("three bytes, each any number"), nullptr);
// Status bytes 23-24; 0 when none is linked.
inline constexpr auto productId = Domain<std::uint16_t>::whole("productId", 0, 65535, asSent);
// The small system's status byte 9: 0 off, 8 on.
inline constexpr int noiseReductionBytes[] { 0, 8 };
inline constexpr auto noiseReduction
    = Domain<WirelessDevice::NoiseReductionMode>::listed(
          "noiseReduction", noiseReductionBytes,
          asSentBecause("0 off, 8 on; stored as sent, and pages draw another as off"))
          .drawingOutsideAs(WirelessDevice::NoiseReductionMode::off);

// ---- The professional receivers ----------------------------------------------------------------

// Worked out from the receiver mode and the safety channel.
inline constexpr auto routing = Domain<SkarnRx::RoutingType>::codeRange(
    "routing", SkarnRx::RoutingType::split, SkarnRx::RoutingType::timecode5,
    asSentBecause("follows the receiver's mode byte as sent (command 20 on the small system); a routing the "
                  "pages do not know is drawn as none"));
// Command 39, bit 7.
inline constexpr auto timecodeEnabled = Domain<bool>::flag("timecodeEnabled", flagOfByte);
// Command 40: [rate code | real time << 7, value u32].
inline bool timecodeBlockRateKnown(const SkarnRx::TimecodeBlock& block)
{
    return block.rate().has_value();
}
inline constexpr auto timecodeBlock = Domain<SkarnRx::TimecodeBlock>::composite(
    "timecodeBlock", keptOut("a block whose rate code is none of the six rates is not taken at all"),
    timecodeBlockRateKnown);
inline constexpr auto frameRate = Domain<SkarnRx::FrameRate>::codeRange(
    "frameRate", SkarnRx::FrameRate::fps23976, SkarnRx::FrameRate::fps30, derived);
inline constexpr auto timecodeRealTime = Domain<bool>::flag("timecodeRealTime", flagOfByte);
// In 1/48000 s: any value; the read-out shows it modulo 24 hours.
inline constexpr auto timecodeValue = Domain<std::uint32_t>::whole("timecodeValue", 0, uint32Most, asSent);
// Command 39: one bit per timecode layout, bit 7 the generator.
inline constexpr auto timecodeFlags = Domain<std::uint8_t>::whole("timecodeFlags", 0, 255, asSent);
inline constexpr auto commandThirtySixFlag = Domain<bool>::flag("commandThirtySixFlag", flagOfByte);
inline constexpr auto commandThirtyFiveFlag = Domain<bool>::flag("commandThirtyFiveFlag", flagOfByte);
inline constexpr auto commandFourFlag = Domain<bool>::flag("commandFourFlag", flagOfByte);

// ---- The small and entry systems ---------------------------------------------------------------

// Command 62's byte (10, 14 or 16).
inline constexpr auto coarseGain = Domain<WirelessDevice::CoarseGain>::codeRange(
    "coarseGain", WirelessDevice::CoarseGain::low, WirelessDevice::CoarseGain::high,
    keptOut("a byte that is none of the three steps' has no button and would be written back as step 0"));
// Command 18: 0 off, 1 on.
inline constexpr auto receiverMic = Domain<std::uint8_t>::whole(
    "receiverMic", 0, 1, asSentBecause("0 off, 1 on; stored as sent, and the switch draws another as on"));

// ---- The volume a transmitter mounts in its storage mode ------------------------------------------

// Not an answer of the models: the storage panel asks the volume's file system how large it is
// and how much of it is free (platform::VolumeSpaces). The file system is the transmitter's, so
// its numbers are the transmitter's word as much as its answers are; they are not in `all`,
// which holds what the models bind.
inline bool freeWithinTotal(const platform::VolumeSpace& s)
{
    return s.free <= s.total;
}
inline platform::VolumeSpace freeCutToTotal(const platform::VolumeSpace& s)
{
    return { s.total, s.free < s.total ? s.free : s.total };
}
inline constexpr auto volumeSpace = Domain<platform::VolumeSpace>::composite(
    "volumeSpace",
    { OutsideRule::keptAsSent, RuleSource::obviousFault,
      "any size and free space, read afresh each time; more free space than the volume holds would be drawn as "
      "more hours than fit and a used share below nothing: it is drawn as all of the volume free" },
    freeWithinTotal, freeCutToTotal);

// ---- The table --------------------------------------------------------------------------------

// Every domain above, for a walk over the family's bindings.
inline constexpr const ValueDomain* all[] {
    &name, &batteryLevel, &deviceTime, &powerFlag, &recordingFormat, &rfid, &receiverMode, &outputGainMode,
    &outputCoarseGain, &outputFineGain, &outputPresetGain, &outputHeadphoneGain, &outputHeadsetGain, &presets,
    &trimoraMode, &trimoraLevel, &ledsBrightness, &lavGain, &lockMute, &dropoutEnabled, &timeoutEnabled,
    &highPassFilter, &backLight, &safetyChannel, &inChargeCase, &chargeCaseId, &chargeCaseReported, &recordingMode,
    &buttonMode, &pairingState, &present, &rfidText, &firmwareVersion, &productId, &noiseReduction, &routing,
    &timecodeEnabled, &timecodeBlock, &frameRate, &timecodeRealTime, &timecodeValue, &timecodeFlags,
    &commandThirtySixFlag, &commandThirtyFiveFlag, &commandFourFlag, &coarseGain, &receiverMic,
};

} // namespace WirelessDomains
