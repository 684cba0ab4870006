// Exchanges of the device updaters with a device over HID, beside the request rule of
// devices/wireless/WirelessRequests.h.
#pragma once

#include "platform/Clock.h"

#include <cstdint>

class HidDevices;

// Waits for the next input report of the device, whatever its first byte. True when one has been
// copied to `buffer` (`length` bytes, without its report id); false when `timeoutMs` passed first
// or the transport no longer knows the device. The wait is measured on `clock` and wakes when
// input arrives.
bool readReport(std::uint8_t* buffer, std::uint8_t length, int deviceId, HidDevices& hidDevices, int timeoutMs,
                platform::Clock& clock = platform::systemClock());
