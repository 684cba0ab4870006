// libFuzzer target of what the platform layer reads from devices it has not opened yet: a HID
// report descriptor (from hidraw) and the boot sector of a mounted volume. The first byte chooses
// the reader, the rest is its input.
//
// Nothing may read outside the bytes given (AddressSanitizer); a descriptor's summary never
// asks the HID layer for a report buffer past 64 KiB, however large the counts it states; only a
// whole 512-byte sector with its signature gives a serial number.
#include "platform/FatBootSector.h"
#include "platform/HidReportDescriptor.h"

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void descriptor(const std::uint8_t* data, std::size_t size)
{
    // A copy of exactly the input's length, so that a read past its end is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto summary = platform::summariseReportDescriptor(bytes.data(), bytes.size());
    // (The reader sizes its report buffers from these.)
    if (summary.maxInputReportSize > 65536 || summary.maxOutputReportSize > 65536)
        std::abort();
}

void bootSector(const std::uint8_t* data, std::size_t size)
{
    const std::vector<std::uint8_t> bytes(data, data + size);
    const auto serial = platform::parseFatVolumeSerial(bytes.data(), bytes.size());
    if (serial && (size < platform::fatBootSectorSize || bytes[510] != 0x55 || bytes[511] != 0xAA))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    if (data[0] & 1)
        bootSector(data + 1, size - 1);
    else
        descriptor(data + 1, size - 1);
    return 0;
}
