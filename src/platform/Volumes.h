// Mounted file systems and the USB devices their block devices belong to.
#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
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

// Asks volumes for their space where a volume's device may not answer: a statvfs on the volume of
// a USB device that hangs waits for as long as the device likes, and the first one on a large FAT
// volume reads its whole allocation table. As FileLooks do for files (platform/PatientLooks.h),
// each ask runs on a thread of its own and is waited for at most the patience, on the clock the
// looks are given; a volume that has not answered by then stays out, and is not asked again (nor
// waited for) until it has answered. When it answers, `answeredLate` is called on the ask's own
// thread, and the next `lookAt` of its path gives that answer.
class VolumeSpaceLooks
{
public:
    struct Look
    {
        // False: the volume has not answered in time (or has not yet, since an earlier ask).
        bool answered = false;
        // When answered: the volume's word, nothing when it cannot be read.
        std::optional<VolumeSpace> space;
    };

    static constexpr std::chrono::milliseconds defaultPatience { 100 };

    // `spaces` must outlive the asks it is given (the system's lives on); the clock, the machine's
    // when null, must outlive the looks.
    explicit VolumeSpaceLooks(VolumeSpaces& spaces, std::function<void()> answeredLate = {},
                              std::chrono::milliseconds patience = defaultPatience, Clock* clock = nullptr);

    Look lookAt(const std::string& path);

private:
    struct Shared;
    std::shared_ptr<Shared> shared;
    std::chrono::milliseconds patience;
    Clock* clock;
};

// Answers the space it was given for a path, and the system's for other paths. A test may hold a
// path: asks for it then wait until it is let go, as a volume whose device hangs keeps its
// statvfs. Safe from any thread; going, it lets every ask go and waits until none is inside.
class FakeVolumeSpaces final : public VolumeSpaces
{
public:
    FakeVolumeSpaces();
    ~FakeVolumeSpaces() override;

    std::optional<VolumeSpace> spaceOf(const std::string& path) override;

    // `space` nothing: the volume at `path` cannot be read.
    void set(const std::string& path, std::optional<VolumeSpace> space);

    // Asks for `path` wait from now on, until `release`.
    void hold(const std::string& path);
    void release(const std::string& path);
    // How many asks wait for `path` now.
    int waiting(const std::string& path) const;
    // The clock to hand to VolumeSpaceLooks over this fake (platform/HeldClock.h): while an ask
    // waits on a held path, every wait on it runs out its whole time at once.
    Clock& clock();

private:
    bool aHeldAskWaits() const;

    mutable std::mutex lock;
    std::condition_variable changed;
    std::map<std::string, std::optional<VolumeSpace>> spaces;
    std::set<std::string> held;
    std::map<std::string, int> waits;
    int inside = 0;
    bool going = false;
    std::unique_ptr<Clock> heldClock;
};

} // namespace platform
