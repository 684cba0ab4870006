// Where a wireless transmitter stands with its mass-storage mode, in which the computer mounts
// the transmitter's recordings storage.
#pragma once

#include "session/ValueInstances.h"

enum class MassStorageState : int
{
    idle = 0,
    // The user asked for the storage; the transmitter is being switched over.
    requested = 1,
    // The switch failed, or the storage mode has ended.
    ended = 2
};

// Compiled once, in DeviceValueInstances.cpp (session/ValueInstances.h).
TESSIV_VALUE_EXTERN(MassStorageState)
