// The format the audio output device runs at, published when the device starts; the player
// follows it.
#pragma once

#include "core/Property_Base.h"

struct AudioOutputFormat
{
    // Hz; 0 until a device has started.
    Property_Base<double> sampleRate { 0.0 };
    // Samples per device buffer; 0 until a device has started.
    Property_Base<unsigned long> blockSize { 0 };
};
