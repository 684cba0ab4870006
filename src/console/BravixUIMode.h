// Which page of an audio console the console pages show; one shared value, kept by the engine.
#pragma once

#include "session/ValueInstances.h"

enum BravixUIMode : int
{
    BravixMain = 0,               // the home page
    BravixAudioSetup = 1,
    BravixTransferRecordings = 2, // the console's memory card, in the recordings browser
    BravixPads = 3,
    BravixDeviceConfiguration = 4
};

// Compiled once, in ConsoleValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(BravixUIMode)
