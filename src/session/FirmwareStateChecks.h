// Whether an arriving device must be updated before it is used, or may be.
//
// Both read the product table (`knownHidDevices`) and the firmware version list that start-up
// fills (`firmwareVersionList`). For the devices of the wireless systems the first also asks the
// device itself over report 1 (commands 56, 54, 119 and 118, each awaited up to 2000 ms on
// `clock`); a device that goes, a missing answer or a time-out counts as "no" for that question.
// Message thread; the wireless questions block it for their waits.
#pragma once

#include "platform/Clock.h"

#include <cstdint>

class HidDevices;

// True for a device in its bootloader, one whose firmware is older than the list's, product 30
// or 31, and a wireless device that reports an update flag or a running over-the-air update. A
// wireless device that reports neither gets its button bridge switched off (unless it already
// is) and is reported as not needing an update. The small system's devices (105, 106) below 0.3.0
// are never held back.
bool deviceRequiresFirmwareUpdate(int hidId, HidDevices& hidDevices, platform::Clock& clock = platform::systemClock());

// `version` holds major in its lowest byte, then minor, then patch; 0 when none is known. True
// when the device's firmware is older than that and the version list has the device's product.
bool isNewerFirmwareAvailable(int hidId, HidDevices& hidDevices, std::uint32_t version);
