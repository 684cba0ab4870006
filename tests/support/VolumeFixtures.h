// Mass-storage volumes for tests: FAT images made by mkfs.vfat (dosfstools) with a chosen volume
// id and label, placed as block devices in fixture sysfs, /dev and udev trees and mounted in a
// fixture mountinfo.
#pragma once

#include "support/FixtureTree.h"

#include <cstdint>
#include <string>

namespace tessiv::test {

// Makes a FAT image of `kilobytes` at `path` (fatBits 12, 16 or 32; 0 lets mkfs.vfat choose).
// False when the tool failed or is missing.
bool makeFatImage(const std::string& path, std::uint32_t volumeId, int kilobytes = 1024, int fatBits = 0,
                  const std::string& label = "NO NAME");

// What `blkid -p` reads as the image's UUID ("ABCD-1234"); empty when it reads none.
std::string blkidUuid(const std::string& path);

struct FixtureBlockDevice
{
    std::string name = "sdb1";   // the partition's block device
    std::string disk = "sdb";
    std::string deviceNumber = "8:17";
    std::uint64_t sectors = 2048;
    // The device node (dev/<name>) holds this image, unless empty: then there is no node.
    std::string image;
    // With a USB parent: its ids and serial number.
    bool usb = true;
    std::uint16_t vendorId = 0, productId = 0;
    std::string serial;
    // udev's record of the device (run/udev/data/b<number>), unless empty.
    std::string udevUuid;
};

// Writes the device into `tree`: sys/class/block/<name> (size, dev, partition) below a USB device
// under sys/devices, dev/<name>, and run/udev/data.
void addBlockDevice(const FixtureTree& tree, const FixtureBlockDevice& device, const std::string& port = "2-1");

// Appends a line to the tree's "mountinfo": `mountPoint` (escaped as the kernel does) mounted
// from `source`.
void addMount(const FixtureTree& tree, const std::string& mountPoint, const std::string& source,
              const std::string& fsType = "vfat");

} // namespace tessiv::test
