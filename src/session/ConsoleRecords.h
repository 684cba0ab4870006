// The application-side records of an audio console: one per input source, one per channel and
// the equaliser modes of its own screen. The console models own them and keep them in step with
// the console tree through their bridges; the session links them to the pages.
// Stand-in: the session issue completes them with the rest of the session record.
#pragma once

#include "core/Property_Base.h"
#include "console/ConsoleTypes.h"
#include "devices/usb/ProcessingParams.h"

#include <array>

// One input source (a combo input, a USB, Bluetooth or virtual input).
struct InputSourceRecord
{
    Property_Base<float> level { 0.0f };
    Property_Base<bool> power { false };
    Property_Base<bool> phaseFlip { false };
    Property_Base<int> digitalGain { 0 };
    Property_Base<int> instrumentGain { 0 };
    Property_Base<int> microphoneGain { 0 };
    // An InputComboType code, -1 ... 12.
    Property_Base<int> microphoneType { 0 };
    // What the console reports of the device on its second USB port; meaningful only in the
    // large and compact console's record of that device, 65535 until the console said.
    Property_Base<int> hostOnUsb2 { 65535 };
};

// The high-pass filter of a channel.
struct HPFInfo
{
    Property_Base<bool> on { false };
    Property_Base<bool> lowerOn { false };
    Property_Base<bool> higherOn { false };
    Property_Base<float> frequency { 70.0f }; // Hz
    Property_Base<float> slope { 12.0f };     // dB per octave
};

// The three-band equaliser of a channel: frequencies in Hz, gains in dB.
struct EQInfo
{
    Property_Base<bool> on { false };
    Property_Base<bool> lowOn { false };
    Property_Base<float> lowFrequency { 100.0f };
    Property_Base<float> lowGain { 0.0f };
    Property_Base<float> lowQ { 0.3f };
    Property_Base<bool> midOn { false };
    Property_Base<float> midFrequency { 400.0f };
    Property_Base<float> midGain { 0.0f };
    Property_Base<float> midQ { 0.5f };
    Property_Base<bool> highOn { false };
    Property_Base<float> highFrequency { 10000.0f };
    Property_Base<float> highGain { 0.0f };
    Property_Base<float> highQ { 0.3f };
};

// The de-esser of a channel.
struct DeesserInfo
{
    Property_Base<bool> on { false };
    Property_Base<float> threshold { -20.0f }; // dB
    Property_Base<float> ratio { 3.0f };
    Property_Base<float> attack { 0.7f };      // ms
    Property_Base<float> release { 210.0f };   // ms
    Property_Base<float> gain { 0.0f };        // dB
    Property_Base<float> frequency { 5000.0f }; // Hz
};

// The processing of one console channel.
struct ChannelProcessingRecord
{
    int version = 1;
    // The one-knob controls, 0 ... 100.
    Property_Base<unsigned char> depth { 0 };
    Property_Base<unsigned char> sparkle { 0 };
    Property_Base<unsigned char> punch { 0 };
    Property_Base<bool> advancedProcessing { false };
    // True while the console processes the channel (its bypass is off).
    Property_Base<bool> processingOn { false };
    Property_Base<CompressorParams> compressor {};
    Property_Base<NoiseGateParams> noiseGate {};
    Property_Base<LumexaParams> lumexa {};
    Property_Base<DunvexParams> dunvex {};
    HPFInfo hpf;
    EQInfo eq;
    DeesserInfo deesser;
    Property_Base<bool> panOn { false };
    // The console's pan values as they are stored, 0 ... 1 once the console has said (0.5 centre).
    Property_Base<float> pan { 50.0f };
    Property_Base<float> panLeft { 0.0f };
    Property_Base<float> panRight { 100.0f };
};

// The modes of the equaliser's second control per band, as the console's own screen shows them.
struct GUIInfo
{
    Property_Base<SvSyncTypes::EqParam::EQParamMode> high {};
    Property_Base<SvSyncTypes::EqParam::EQParamMode> mid {};
    Property_Base<SvSyncTypes::EqParam::EQParamMode> low {};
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
