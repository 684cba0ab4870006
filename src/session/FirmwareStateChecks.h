// Whether an arriving device must be updated before it is used, or may be.
// Stand-in: the firmware-state checks come with the next session issue; these answer from the
// HID description alone.
#pragma once

#include <cstdint>

class HidDevices;

// True for a device of the maker that is in its bootloader.
bool deviceRequiresFirmwareUpdate(int hidId, HidDevices& hidDevices);

// `version` holds major in its lowest byte, then minor, then patch; 0 when none is known.
// True when the device's firmware is older than that.
bool isNewerFirmwareAvailable(int hidId, HidDevices& hidDevices, std::uint32_t version);
