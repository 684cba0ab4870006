// Mounted file systems and the USB devices their block devices belong to.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct MountEntry
{
    std::string mountPoint;
    std::string source; // what it was mounted from, e.g. /dev/sdb1
    std::string fsType;
};

// Parses the text of /proc/<pid>/mountinfo; lines that do not parse are left out.
std::vector<MountEntry> parseMountInfo(const std::string& text);
std::vector<MountEntry> readMountInfo(const std::string& path = "/proc/self/mountinfo");

// What the mount-point check reads; the defaults are the machine's own. A test points it at a
// mount table of its own and gives its folders the devices it needs.
struct MountTable
{
    std::string mountInfoPath = "/proc/self/mountinfo";
    // The device of the file system holding `path`, not following a link at its end; empty when
    // it cannot be read. lstat's st_dev when not set.
    std::function<std::optional<std::uint64_t>(const std::string& path)> deviceOf;
};

// True when a file system is mounted at `path`, an absolute path without links, "." or "..":
// the mount table lists it, and it lies on another device than its parent folder. "/" has no
// parent folder and never counts; nor does a folder that a stale or bind entry lists but that
// shares its parent's device.
bool isMountPoint(const std::string& path, const MountTable& table = {});

struct BlockDeviceOwner
{
    bool found = false;        // a USB device owns the block device
    std::string blockName;     // e.g. sdb1
    std::string diskName;      // e.g. sdb
    std::int32_t vendorId = 0;
    std::int32_t productId = 0;
    bool serialReadable = false;
    std::string serialNumber;
};

// Follows a mount source such as /dev/sdb1 (or a link to it) to its block device in sysfs and
// up to the USB device that holds it. Only a source under `devRoot` is considered.
BlockDeviceOwner findUsbOwnerOfBlockDevice(const std::string& source, const std::string& sysfsRoot = "/sys",
                                           const std::string& devRoot = "/dev");

} // namespace platform
