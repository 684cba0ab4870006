// The volume serial number of a FAT file system, read from its boot sector. Only the fixed
// layout of a FAT12, FAT16 or FAT32 boot sector is read: the 0x55 0xAA signature, a sane BIOS
// parameter block, and the extended boot signature (0x28 or 0x29) in front of the serial.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

inline constexpr std::size_t fatBootSectorSize = 512;

// `sector` holds `size` bytes from the start of the volume; empty when they are not a FAT boot
// sector with a serial number.
std::optional<std::uint32_t> parseFatVolumeSerial(const std::uint8_t* sector, std::size_t size);

} // namespace platform
