// Reading the small text attributes of sysfs (and of fixture trees shaped like it).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace platform::sysfs {

// The attribute's text without its trailing newline; empty when it cannot be read. `ok`, when
// given, tells an unreadable attribute from an empty one.
std::string readAttribute(const std::filesystem::path& p, bool* ok = nullptr);

// The attribute read as a hexadecimal number; 0 when it is missing or not wholly a number.
std::int32_t readHexAttribute(const std::filesystem::path& p);

// What the readers above make of an attribute's bytes, without the file: its text without the
// newlines and NULs it ends with, and that text as a hexadecimal number (0 when it is not wholly
// one).
std::string attributeText(std::string bytes);
std::int32_t hexAttributeValue(const std::string& text);

// The ids and serial number of a HID device, from the text of its uevent attribute.
struct HidUevent
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::string serialNumber; // UTF-8 as the device gave it; empty when it gave none
};

// Reads "HID_ID=bus:vendor:product" (hexadecimal) and "HID_UNIQ=serial"; empty when the ids
// are missing, not wholly hexadecimal or beyond 16 bits (no USB device has such an id).
std::optional<HidUevent> parseHidUevent(const std::string& text);

// Where a USB device sits: its bus number (the `busnum` attribute) in the top byte, then one
// nibble per port of its `devpath` ("2.3": ports 2 and 3 give 0x..230000); 0 when either text
// is not that.
std::uint32_t usbLocationId(const std::string& busnum, const std::string& devpath);

} // namespace platform::sysfs
