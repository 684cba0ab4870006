// The depth, sparkle and punch voice-processing knobs of a microphone input.
// Stand-in: the microphone device model issue completes it.
#pragma once

#include "core/Property_Base.h"

struct DepthSparklePunchInfo
{
    int version = 1;
    Property_Base<unsigned char> depth { 0 };
    Property_Base<unsigned char> sparkle { 0 };
    Property_Base<unsigned char> punch { 0 };
    Property_Base<bool> advanced { false };
    Property_Base<bool> processing { false };
};
