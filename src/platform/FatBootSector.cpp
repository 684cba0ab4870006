#include "platform/FatBootSector.h"

namespace platform {

namespace {

std::uint16_t le16(const std::uint8_t* p)
{
    return (std::uint16_t) (p[0] | (p[1] << 8));
}

std::uint32_t le32(const std::uint8_t* p)
{
    return (std::uint32_t) le16(p) | ((std::uint32_t) le16(p + 2) << 16);
}

bool isPowerOfTwo(unsigned v)
{
    return v != 0 && (v & (v - 1)) == 0;
}

} // namespace

std::optional<std::uint32_t> parseFatVolumeSerial(const std::uint8_t* s, std::size_t size)
{
    if (s == nullptr || size < fatBootSectorSize || s[510] != 0x55 || s[511] != 0xAA)
        return std::nullopt;

    const unsigned bytesPerSector = le16(s + 11);
    const unsigned sectorsPerCluster = s[13];
    const unsigned reservedSectors = le16(s + 14);
    const unsigned fats = s[16];
    const unsigned rootEntries = le16(s + 17);
    const unsigned sectorsPerFat16 = le16(s + 22);
    if (bytesPerSector < 512 || bytesPerSector > 4096 || ! isPowerOfTwo(bytesPerSector)
        || ! isPowerOfTwo(sectorsPerCluster) || reservedSectors == 0 || fats == 0)
        return std::nullopt;

    // FAT32 keeps its FAT size further on and has no fixed root folder.
    const bool fat32 = sectorsPerFat16 == 0 && rootEntries == 0;
    const std::size_t signatureAt = fat32 ? 66 : 38;
    if (s[signatureAt] != 0x28 && s[signatureAt] != 0x29)
        return std::nullopt;
    return le32(s + signatureAt + 1);
}

} // namespace platform
