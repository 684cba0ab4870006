// Which mounted volume belongs to which device: a wireless transmitter's recordings volume, or
// the mass-storage volume of one of the maker's USB devices.
//
// A transmitter formats its storage as FAT with a volume serial number derived from its serial
// number. Its volume is recognised by identity: the volume's UUID, computed from the FAT serial
// and the volume's size by the name-based (version 3) rule below, must equal the UUID expected
// from the transmitter's serial and the same size. Only mount points whose path holds one of the
// names a transmitter's volume has ("Wireless", "Talvo", "NO NAME", in any letter case) are
// examined; the name alone never decides.
#pragma once

#include "transport/MassStorageVolume.h"

#include <juce_core/juce_core.h>

#include <array>
#include <cstdint>

using VolumeUuid = std::array<std::uint8_t, 16>;

// The namespace of the transmitters' volume UUIDs. It must equal the one the transmitter
// firmware uses when it formats its storage.
inline constexpr VolumeUuid transmitterVolumeNamespace = { 0x5a, 0x0c, 0x8f, 0x31, 0x6e, 0x27, 0x4b, 0xd2,
                                                           0x93, 0x1f, 0x2c, 0x7e, 0x40, 0xa5, 0xb8, 0x64 };

// MD5 over the namespace, `id` (little-endian) and `sectors` (512-byte sectors, little-endian),
// with the version (3) and variant bits set.
VolumeUuid transmitterVolumeUuid(std::uint32_t id, std::uint32_t sectors);

// A serial-number text read as hexadecimal: each hexadecimal digit shifts the value four bits
// left and adds itself, every other character is skipped, the low 32 bits remain.
std::uint32_t transmitterIdFromSerial(const juce::String& serial);

// The mount point of the transmitter's volume; empty when none is mounted.
juce::String findTransmitterVolume(const juce::String& serial,
                                   const MassStorageEnvironment& env = MassStorageEnvironment::system());

// `result` = a file system whose mount point contains `volume` (letter case significant) is
// mounted from the mass-storage device of the USB device with this serial number.
void isVolumeOfDevice(const juce::String& volume, const juce::String& serial, bool& result,
                      const MassStorageEnvironment& env = MassStorageEnvironment::system());

// `out` = volumesRoot / volumeName / leaf, where volumesRoot is the folder removable volumes are
// mounted in. A volume name that is not a single folder name, or a leaf that is absolute or
// climbs with "..", gives a null file.
void volumePath(juce::File& out, const juce::String& volumeName, const juce::String& leaf,
                const juce::File& volumesRoot);
