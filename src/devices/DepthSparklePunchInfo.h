// The depth, sparkle and punch voice knobs of a microphone input, with the advanced-mode switch
// and the processing switch. A USB microphone with voice knobs keeps one in its knob worker
// (devices/usb/DepthSparklePunch.h); the session and the video console's mixer inputs keep their
// own copies.
#pragma once

#include "core/Property_Base.h"

struct DepthSparklePunchInfo
{
    // Carried as 1; nothing links it.
    int version = 1;
    Property_Base<unsigned char> depth { 0 };   // knob 0, 0 ... 100: the bass enhancer
    Property_Base<unsigned char> sparkle { 0 }; // knob 1, 0 ... 100: the exciter
    Property_Base<unsigned char> punch { 0 };   // knob 2, 0 ... 100: compressor and noise gate
    // The knobs no longer drive the processing records.
    Property_Base<bool> advanced { false };
    // The device's processing switch, carried as it is.
    Property_Base<bool> processing { false };
};

// Undoes the links by which a's fields are set into b's and b's are forced (setAlways) into a's,
// field by field; other slots of the ten signals stay connected, and no value changes.
void unchainDepthSparklePunchInfo(DepthSparklePunchInfo& a, DepthSparklePunchInfo& b);
