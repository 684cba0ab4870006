// The application-side records of an audio console: one per input source, one per channel and
// the equaliser modes of its own screen. The console models own them and keep them in step with
// the console tree through their bridges; the session links them to the pages. Their numbers are
// FloatProperty, so that a NaN from the console ends at the first link instead of circling.
// They move member by member, as the session's records do (SessionInfo.h).
#pragma once

#include "console/ConsoleTypes.h"
#include "core/Property_Base.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/usb/AllAudioFxParams.h"
#include "videoconsole/model/NanSafeProperty.h"

#include <array>

// One input source (a combo input, a USB, Bluetooth or virtual input).
struct InputSourceRecord
{
    FloatProperty level { 0.0f };
    Property_Base<bool> power { false };
    Property_Base<bool> phaseFlip { false };
    // The console's digital gain of the source; in the record of the device on the USB host
    // port also the value the hosted device's processing copy follows.
    Property_Base<int> hostedValue { 0 };
    Property_Base<int> instrumentGain { 0 };
    Property_Base<int> microphoneGain { 0 };
    // An InputComboType code, -1 ... 12.
    Property_Base<int> microphoneType { 0 };
    // The USB product id of the device on the console's USB host port, as the console reports
    // it; meaningful only in the large and compact console's record of that device, 65535 until
    // the console said.
    Property_Base<int> hostedProductId { 65535 };
};

// The high-pass filter of a channel.
struct HPFInfo
{
    Property_Base<bool> on { false };
    Property_Base<bool> lowerOn { false };
    Property_Base<bool> higherOn { false };
    FloatProperty frequency { 70.0f }; // Hz
    FloatProperty slope { 12.0f };     // dB per octave
};

// The three-band equaliser of a channel: frequencies in Hz, gains in dB.
struct EQInfo
{
    Property_Base<bool> on { false };
    Property_Base<bool> lowOn { false };
    FloatProperty lowShelf { 100.0f };
    FloatProperty lowGain { 0.0f };
    FloatProperty lowQ { 0.3f };
    Property_Base<bool> midOn { false };
    FloatProperty midBell { 400.0f };
    FloatProperty midGain { 0.0f };
    FloatProperty midQ { 0.5f };
    Property_Base<bool> highOn { false };
    FloatProperty highBell { 10000.0f };
    FloatProperty highGain { 0.0f };
    FloatProperty highQ { 0.3f };
};

// The de-esser of a channel.
struct DeesserInfo
{
    Property_Base<bool> on { false };
    FloatProperty threshold { -20.0f }; // dB
    FloatProperty ratio { 3.0f };
    FloatProperty attack { 0.7f };      // ms
    FloatProperty release { 210.0f };   // ms
    FloatProperty gain { 0.0f };        // dB
    FloatProperty frequency { 5000.0f }; // Hz
};

// The pan of a channel: the console's values as they are stored.
struct PanInfo
{
    Property_Base<bool> panOn { false };
    FloatProperty pan { 50.0f };
    FloatProperty panLeft { 0.0f };
    FloatProperty panRight { 100.0f };
};

// The processing of one console channel.
struct ChannelProcessingRecord
{
    // The one-knob controls (0 ... 100), the advanced mode and whether the channel's processing
    // is on (`processing` is the inverse of the tree's channelBypassProcessing: false while
    // bypassed).
    DepthSparklePunchInfo dsp;
    AllAudioFxParams fx;
    HPFInfo hpf;
    EQInfo eq;
    DeesserInfo deesser;
    PanInfo pan;
};

// The modes of the equaliser's second control per band, as the console's own screen shows them.
struct GUIInfo
{
    Property_Base<SvSyncTypes::EqParam::EQParamMode> eqParamModeHigh {};
    Property_Base<SvSyncTypes::EqParam::EQParamMode> eqParamModeMid {};
    Property_Base<SvSyncTypes::EqParam::EQParamMode> eqParamModeLow {};
};

struct VocaloRecord
{
    struct Pair
    {
        Property_Base<bool> on { false };
        Property_Base<unsigned char> value { 0 };
    };
    std::array<Pair, 6> pairs;
};
