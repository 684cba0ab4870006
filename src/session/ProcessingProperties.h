// The application-side copy of one console input source's settings followed by one channel's
// processing: what the console pages bind to for the selected channel and for the device on
// the console's USB host port. The property engine keeps it linked to the console's records;
// a page's write travels through those links to the console. Numbers that can hold NaN are
// FloatProperty, so that a NaN from the console ends at the first link instead of circling.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/DepthSparklePunchInfo.h"
#include "devices/usb/AllAudioFxParams.h"
#include "session/ConsoleRecords.h"
#include "videoconsole/model/NanSafeProperty.h"

struct ProcessingProperties
{
    // The input source.
    FloatProperty level { 0.0f };
    Property_Base<bool> power { false };
    Property_Base<bool> phaseFlip { false };
    Property_Base<int> hostedValue { 0 };
    Property_Base<int> instrumentGain { 0 };
    Property_Base<int> microphoneGain { 0 };
    Property_Base<int> microphoneType { 0 };

    // The channel.
    DepthSparklePunchInfo dsp;
    AllAudioFxParams fx;
    HPFInfo hpf;
    EQInfo eq;
    DeesserInfo deesser;
    Property_Base<bool> panOn { false };
    FloatProperty pan { 50.0f };
    FloatProperty panLeft { 0.0f };
    FloatProperty panRight { 100.0f };
};
