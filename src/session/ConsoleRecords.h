// The application-side records of an audio console's input sources, channels and equaliser
// modes, which the console models keep in step with the console tree and the session links to
// the pages. Stand-in: the session issue completes them with the rest of the session record.
#pragma once

#include "core/Property_Base.h"
#include "console/ConsoleTypes.h"
#include "devices/DepthSparklePunchInfo.h"

#include <array>

struct InputSourceRecord
{
    Property_Base<float> level { 0.0f };
    Property_Base<bool> power { false };
    Property_Base<bool> phaseFlip { false };
    Property_Base<int> hostedValue { 0 };
    Property_Base<int> instrumentGain { 0 };
    Property_Base<int> microphoneGain { 0 };
    Property_Base<int> microphoneType { 0 };
    Property_Base<int> hostedProductId { 65535 };
};

struct ChannelProcessingRecord
{
    DepthSparklePunchInfo dsp;
};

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
