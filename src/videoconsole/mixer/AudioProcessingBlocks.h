// The processing blocks of one mixer input, each a group of observable values.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/mixer/AudioProcessingRanges.h"
#include "videoconsole/model/NanSafeProperty.h"

struct MixerEQInfo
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

struct HighPassInfo
{
    Property_Base<bool> on { false };
    FloatProperty frequency { 80.0f };
    FloatProperty slope { 12.0f };
};

struct NoiseGateInfo
{
    Property_Base<bool> on { false };
    FloatProperty threshold { -50.0f };
    FloatProperty attack { 1.0f };
    FloatProperty hold { 50.0f };
    FloatProperty release { 100.0f };
    FloatProperty range { -80.0f };
    // Leaving advanced mode resets neither hold nor hysteresis: until the console reports them
    // they keep these, which lie within their knobs' ranges (a value past a knob's top shows at
    // the top, and an upward drag there moves nothing and sends nothing).
    FloatProperty hysteresis { AudioProcessingRanges::gateHysteresis.defaultValue };
};

struct MixerDeesserInfo
{
    Property_Base<bool> on { false };
    FloatProperty threshold { -20.0f };
    FloatProperty ratio { 4.0f };
    FloatProperty attack { 1.0f };
    FloatProperty release { 50.0f };
    FloatProperty gain { 0.0f };
    FloatProperty frequency { 6000.0f };
};

struct ExciterInfo
{
    Property_Base<bool> on { false };
    FloatProperty lXTune { 0.0f };
    FloatProperty lXMix { 0.0f };
    FloatProperty dXDrive { 0.0f };
    FloatProperty dXTune { 0.0f };
};

struct PanningInfo
{
    Property_Base<bool> on { false };
    FloatProperty pan { 0.0f };
    FloatProperty panL { -1.0f };
    FloatProperty panR { 1.0f };
};
