// Mounted file systems and the USB devices their block devices belong to.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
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

// The block device a mount source stands for: the name of the node it leads to (links followed)
// when that node lies directly under `devRoot`, such as "sdb1" for /dev/sdb1.
std::optional<std::string> blockDeviceOfSource(const std::string& source, const std::string& devRoot = "/dev");

// The size of block device `name` in 512-byte sectors, from sysfs; empty when unknown.
std::optional<std::uint64_t> blockDeviceSectors(const std::string& name, const std::string& sysfsRoot = "/sys");

// The volume serial number of the FAT file system on block device `name`: read from its boot
// sector when the node can be read, else taken from udev's record of the device (the
// "ID_FS_UUID" udev's probe gave a vfat file system), which users without access to the disk
// can read. Empty when it is neither.
std::optional<std::uint32_t> fatVolumeSerial(const std::string& name, const std::string& sysfsRoot = "/sys",
                                             const std::string& devRoot = "/dev",
                                             const std::string& udevDataRoot = "/run/udev/data");

// The size of the file system holding `path` and the space its user may still write, in bytes.
struct VolumeSpace
{
    std::uint64_t total = 0;
    std::uint64_t free = 0;
};

// Asks a mounted file system how large it is and how much of it is free. What it answers is the
// file system's (and so, on a device's volume, the device's) word: free space past the total, a
// total of 0 and sizes near 2^64 all come through as they are.
class VolumeSpaces
{
public:
    virtual ~VolumeSpaces() = default;
    // The space of the file system holding `path`; nothing when it cannot be read. Safe from any
    // thread. The system's asks the file system itself: a volume whose device does not answer
    // can keep it waiting.
    virtual std::optional<VolumeSpace> spaceOf(const std::string& path) = 0;
};

// statvfs: fragment size times blocks, and times blocks available.
VolumeSpaces& systemVolumeSpaces();

// The space of `blocks` and `available` blocks of `fragmentSize` bytes (a block size of 0 taken
// as `blockSize`, as statvfs fills them); nothing when either product passes 2^64 - 1 bytes,
// which no volume holds.
std::optional<VolumeSpace> volumeSpaceOf(std::uint64_t fragmentSize, std::uint64_t blockSize, std::uint64_t blocks,
                                         std::uint64_t available);

// Answers the space it was given for a path, and the system's for other paths. Safe from any
// thread.
class FakeVolumeSpaces final : public VolumeSpaces
{
public:
    std::optional<VolumeSpace> spaceOf(const std::string& path) override
    {
        {
            const std::lock_guard<std::mutex> l(lock);
            if (const auto it = spaces.find(path); it != spaces.end())
                return it->second;
        }
        return systemVolumeSpaces().spaceOf(path);
    }

    // `space` nothing: the volume at `path` cannot be read.
    void set(const std::string& path, std::optional<VolumeSpace> space)
    {
        const std::lock_guard<std::mutex> l(lock);
        spaces[path] = space;
    }

private:
    std::mutex lock;
    std::map<std::string, std::optional<VolumeSpace>> spaces;
};

} // namespace platform
