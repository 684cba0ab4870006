// The format of the running audio output device: set each time a device is about to start, and
// followed by the file player, so that it reads ahead at the device's rate in blocks of the
// device's size. Message thread.
#pragma once

#include "core/Property_Base.h"

#include <cstdint>

struct AudioOutputFormat
{
    // In Hz; 0 until a device has started.
    Property_Base<double> sampleRate { 0.0 };
    // In samples; 0 until a device has started.
    Property_Base<std::uint64_t> blockSize { 0 };
};
