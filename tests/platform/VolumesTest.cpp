/*
 * Checks how a path or block device is traced to a mount, a USB device and an amount of space, and
 * how external commands are run. Mount and sysfs lookups mostly read small trees of files built by
 * FixtureTree, passed in as alternative roots, so no hardware is needed. One test mounts a real
 * tmpfs and is skipped where that is not permitted, and another runs a real script. The space
 * tests cover the arithmetic first, then the waiting for a volume that does not answer, with a
 * fake source that can hold an answer back and release it.
 */
#include "platform/Volumes.h"
#include "platform/UsbDevices.h"
#include "platform/ProcessRunner.h"

#include "support/FixtureTree.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

#include <atomic>
#include <filesystem>
#include <future>
#include <fstream>
#include <limits>
#include <map>
#include <optional>

using tessiv::test::FixtureTree;

// The first two lines carry an optional shared:N field and the third has none, so source and type
// must be found from the lone dash and not by counting fields from the start.
TEST(MountInfo, ParsesMountPointsSourcesAndEscapes)
{
    const std::string text =
        "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
        "98 22 8:17 / /media/user/NO\\040NAME rw,nosuid shared:50 - vfat /dev/sdb1 rw,uid=1000\n"
        "99 22 8:33 / /run/media/user/3A1F-0C22 rw - exfat /dev/sdc1 rw\n"
        "garbage line\n"
        "100 22 0:5 / /proc rw - proc proc rw\n";
    const auto m = platform::parseMountInfo(text);
    // Five lines give four entries: the garbage line is dropped without ending the parse, so proc
    // is at index 3.
    ASSERT_EQ(m.size(), 4u);
    // \040 is octal for 32, the space character.
    EXPECT_EQ(m[1].mountPoint, "/media/user/NO NAME");
    EXPECT_EQ(m[1].source, "/dev/sdb1");
    EXPECT_EQ(m[1].fsType, "vfat");
    EXPECT_EQ(m[2].mountPoint, "/run/media/user/3A1F-0C22");
    EXPECT_EQ(m[3].source, "proc");
    EXPECT_TRUE(platform::parseMountInfo("").empty());
}

// The kernel parts a line's fields with single spaces and escapes only space, tab, line break and
// backslash: a volume whose label holds another white-space byte (a carriage return, a form feed,
// a vertical tab) is mounted at a path holding it, and the path is read whole. Read as white space,
// it cut the mount point in two and shifted every field after it.
TEST(MountInfo, FieldsArePartedBySpacesAlone)
{
    for (const std::string byte : { "\r", "\f", "\v" })
    {
        // Printed as a number (13, 12 or 11), since the byte itself would not be visible in a
        // failure message.
        SCOPED_TRACE((int) byte[0]);
        const auto point = "/media/user/REC" + byte + "1";
        const auto m = platform::parseMountInfo("22 1 8:1 / / rw shared:1 - ext4 /dev/sda1 rw\n"
                                                "98 22 8:17 / " + point + " rw,nosuid shared:50 - vfat /dev/sdb1 rw\n");
        ASSERT_EQ(m.size(), 2u);
        EXPECT_EQ(m[1].mountPoint, point);
        EXPECT_EQ(m[1].source, "/dev/sdb1");
        EXPECT_EQ(m[1].fsType, "vfat");
    }
}

TEST(MountPoint, IsListedAndOnADeviceOfItsOwn)
{
    FixtureTree t;
    // The device numbers in the map below agree with these lines: 8:17 is major 8 and minor 17, or
    // 0x11, written 0x811; 8:33 becomes 0x821 and 8:1 becomes 0x801. The BIND line shows a folder
    // of the root file system in a second place, so it shares 0x801 with its parent.
    t.write("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "98 22 8:17 / /media/user/NO\\040NAME rw,nosuid shared:50 - vfat /dev/sdb1 rw\n"
                         "99 22 8:33 / /media/user/CONSOLE rw - vfat /dev/sdc1 rw\n"
                         "100 22 8:1 /srv/data /media/user/BIND rw - ext4 /dev/sda1 rw\n");
    // Devices by path; a path missing here cannot be read.
    const std::map<std::string, std::uint64_t> devices {
        { "/", 0x801 },
        { "/media", 0x801 },
        { "/media/user", 0x801 },
        { "/media/user/NO NAME", 0x811 },
        { "/media/user/CONSOLE", 0x821 },
        { "/media/user/CONSOLE/1", 0x821 },
        { "/media/user/BIND", 0x801 },
        { "/media/user/UNLISTED", 0x831 },
    };
    platform::MountTable table;
    table.mountInfoPath = t.path("mountinfo");
    // Stands in for asking the file system, so the paths need not exist. An empty result plays the
    // part of a path whose device cannot be read.
    table.deviceOf = [&](const std::string& p) -> std::optional<std::uint64_t>
    {
        const auto i = devices.find(p);
        // The optional is spelled out because nullopt and a plain integer have no common type for
        // the conditional operator.
        return i == devices.end() ? std::nullopt : std::optional<std::uint64_t>(i->second);
    };

    struct Case
    {
        const char* path;
        bool mountPoint;
    };
    // Being listed and differing from the parent's device are both required. CONSOLE has 0x821
    // under a parent with 0x801 and is listed; BIND fails on the device, UNLISTED on the listing.
    // The spellings with a dot, dot-dot or trailing slash are refused although they lead to
    // existing folders.
    for (const auto& c : { Case { "/media/user/CONSOLE", true },
                           Case { "/media/user/NO NAME", true },
                           Case { "/media/user", false },               // the folder it is mounted in
                           Case { "/media/user/CONSOLE/1", false },     // a folder inside it
                           Case { "/media/user/CONSOLE/..", false },
                           Case { "/media/user/CONSOLE/.", false },
                           Case { "/media/user/CONSOLE/", false },
                           Case { "media/user/CONSOLE", false },        // relative
                           Case { "/media/user/BIND", false },          // listed, on its parent's device
                           Case { "/media/user/UNLISTED", false },      // a device of its own, not listed
                           Case { "/media/user/GONE", false },          // no device can be read
                           Case { "/", false },
                           Case { "", false } })
    {
        EXPECT_EQ(platform::isMountPoint(c.path, table), c.mountPoint) << c.path;
    }

    // Without a readable mount table the answer is no, even for a path that passed above on the
    // same devices.
    table.mountInfoPath = t.path("none");
    EXPECT_FALSE(platform::isMountPoint("/media/user/CONSOLE", table));
}

TEST(MountPoint, ARealMountCounts)
{
    FixtureTree t;
    t.mkdir("mnt");
    // The kernel lists mounts under their resolved paths, so a symbolic link anywhere in the
    // temporary folder's path would keep the strings from matching.
    const auto at = std::filesystem::canonical(t.root() / "mnt").string();
    if (::mount("tmpfs", at.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=1m") != 0)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    // Made after mounting, so it lies on the tmpfs; a folder made before would be hidden beneath
    // the mount.
    t.mkdir("mnt/inside");
    // These checks use EXPECT and not ASSERT, so a failure still goes on to the unmount and leaves
    // no mount behind.
    EXPECT_TRUE(platform::isMountPoint(at));
    EXPECT_FALSE(platform::isMountPoint(at + "/inside"));
    EXPECT_FALSE(platform::isMountPoint(std::filesystem::canonical(t.root()).string()));
    ::umount2(at.c_str(), MNT_DETACH);
    // MNT_DETACH takes the mount out of the tree at once, even if it is busy. The path still
    // exists, now as an ordinary folder on its parent's device.
    EXPECT_FALSE(platform::isMountPoint(at));
}

namespace {

// A USB disk sdb with partition sdb1 on the maker's device 3a7c:0030, and the disk sdba on
// another device, so that sdb is a prefix of sdba.
void buildBlockTree(const FixtureTree& t, bool withSerial)
{
    // The folder holding idVendor and idProduct is the USB device. The disk sits several levels
    // below it, and the folders between have neither file, so the owner is found by climbing.
    const std::string usb = "sys/devices/pci0000:00/usb2/2-1";
    t.write(usb + "/idVendor", "3a7c\n");
    t.write(usb + "/idProduct", "0030\n");
    // Left out on request, to give a device that can be identified but whose serial number cannot
    // be read.
    if (withSerial)
        t.write(usb + "/serial", "CONSOLE-42\n");
    const std::string disk = usb + "/2-1:1.1/host6/target6:0:0/6:0:0:0/block/sdb";
    t.mkdir(disk + "/sdb1");
    // The partition file is what marks sdb1 as a part of the disk whose folder contains it.
    t.write(disk + "/sdb1/partition", "1\n");
    // Relative as in real sysfs: from sys/class/block, two levels up is sys, so the link stays
    // inside the fixture wherever that is.
    t.link("sys/class/block/sdb", "../../devices/pci0000:00/usb2/2-1/2-1:1.1/host6/target6:0:0/6:0:0:0/block/sdb");
    t.link("sys/class/block/sdb1",
           "../../devices/pci0000:00/usb2/2-1/2-1:1.1/host6/target6:0:0/6:0:0:0/block/sdb/sdb1");

    const std::string other = "sys/devices/pci0000:00/usb2/2-2";
    t.write(other + "/idVendor", "0781\n");
    t.write(other + "/idProduct", "5581\n");
    // The same serial number as the first device, so a mix-up of sdb and sdba would not show in
    // it; the product ids 0030 and 5581 tell them apart.
    t.write(other + "/serial", "CONSOLE-42\n");
    t.mkdir(other + "/2-2:1.0/host7/block/sdba/sdba1");
    t.write(other + "/2-2:1.0/host7/block/sdba/sdba1/partition", "1\n");
    t.link("sys/class/block/sdba1", "../../devices/pci0000:00/usb2/2-2/2-2:1.0/host7/block/sdba/sdba1");

    // A disk that is not on USB at all.
    t.mkdir("sys/devices/pci0000:00/ata1/host0/block/sda/sda1");
    // No folder above this disk has an idVendor, so the climb ends without an owner.
    t.write("sys/devices/pci0000:00/ata1/host0/block/sda/sda1/partition", "1\n");
    t.link("sys/class/block/sda1", "../../devices/pci0000:00/ata1/host0/block/sda/sda1");

    // Empty ordinary files take the place of device nodes, which would need privileges to create.
    for (auto n : { "sda1", "sdb", "sdb1", "sdba1" })
        t.write(std::string("dev/") + n, "");
    // From dev/disk/by-uuid, two levels up is dev, so this name resolves to dev/sdb1.
    t.link("dev/disk/by-uuid/3A1F-0C22", "../../sdb1");
}

} // namespace

TEST(BlockDeviceOwner, FollowsSysfsAncestryExactly)
{
    FixtureTree t;
    buildBlockTree(t, true);
    const auto sys = t.path("sys"), dev = t.path("dev");

    struct Case
    {
        std::string source;
        bool found;
        std::string disk;
        std::int32_t product;
    };
    // The first three rows reach the same disk by partition, by whole disk and by a link that must
    // be resolved first. The /elsewhere row has a known device name but lies outside the given dev
    // folder, so matching the last part of the path is not enough.
    const std::vector<Case> cases {
        { dev + "/sdb1", true, "sdb", 0x30 },
        { dev + "/sdb", true, "sdb", 0x30 },
        { dev + "/disk/by-uuid/3A1F-0C22", true, "sdb", 0x30 },
        { dev + "/sdba1", true, "sdba", 0x5581 },
        { dev + "/sda1", false, "sda", 0 },
        { dev + "/sdz1", false, "", 0 },
        { "", false, "", 0 },
        { "/elsewhere/sdb1", false, "", 0 },
        { "proc", false, "", 0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        const auto o = platform::findUsbOwnerOfBlockDevice(c.source, sys, dev);
        EXPECT_EQ(o.found, c.found);
        // Disk and product are compared for a found owner alone; in the other rows those two
        // columns are not checked.
        if (c.found)
        {
            EXPECT_EQ(o.diskName, c.disk);
            EXPECT_EQ(o.productId, c.product);
            EXPECT_TRUE(o.serialReadable);
        }
    }
}

// A missing serial number does not hide the owner: the device is still found, and serialReadable
// lets the caller tell this apart from a serial that was read.
TEST(BlockDeviceOwner, MissingSerialIsReportedAsUnreadable)
{
    FixtureTree t;
    buildBlockTree(t, false);
    const auto o = platform::findUsbOwnerOfBlockDevice(t.path("dev/sdb1"), t.path("sys"), t.path("dev"));
    EXPECT_TRUE(o.found);
    EXPECT_FALSE(o.serialReadable);
}

TEST(UsbEnumerator, ReadsDevicesButNotInterfaces)
{
    FixtureTree t;
    t.write("sys/devices/usb1/1-2/idVendor", "3a7c\n");
    // These files hold hexadecimal without a prefix: 006d is read as 0x6D, which is 109, and not
    // as a decimal number. The line break at the end is not part of the value.
    t.write("sys/devices/usb1/1-2/idProduct", "006d\n");
    t.write("sys/devices/usb1/1-2/bcdDevice", "0102\n");
    // The literal is split because a hexadecimal escape takes in as many hex digits as follow, and
    // the d of "dition" would be read as part of \xa9.
    t.write("sys/devices/usb1/1-2/product", "Cambrel \xc3\xa9" "dition\n");
    t.write("sys/devices/usb1/1-2/serial", "VC-1\n");
    t.mkdir("sys/devices/usb1/1-2/1-2:1.0");
    // This one has no serial, product or bcdDevice file and must still be listed, with an empty
    // serial number.
    t.write("sys/devices/usb1/idVendor", "1d6b\n");
    t.write("sys/devices/usb1/idProduct", "0002\n");
    t.link("sys/bus/usb/devices/1-2", "../../../devices/usb1/1-2");
    // The interface is linked beside the devices, as in sysfs, but its folder has no idVendor.
    // Three links therefore give two records.
    t.link("sys/bus/usb/devices/1-2:1.0", "../../../devices/usb1/1-2/1-2:1.0");
    t.link("sys/bus/usb/devices/usb1", "../../../devices/usb1");

    std::vector<platform::UsbDeviceRecord> devices;
    ASSERT_TRUE(platform::makeSysfsUsbEnumerator(t.path("sys"))->enumerate(devices));
    ASSERT_EQ(devices.size(), 2u);
    EXPECT_EQ(devices[0].vendorId, 0x3A7C);
    EXPECT_EQ(devices[0].productId, 0x6D);
    EXPECT_EQ(devices[0].releaseNumber, 0x0102);
    EXPECT_EQ(devices[0].productName, "Cambrel \xc3\xa9" "dition");
    EXPECT_EQ(devices[0].serialNumber, "VC-1");
    EXPECT_EQ(devices[1].vendorId, 0x1D6B);
    EXPECT_EQ(devices[1].serialNumber, "");

    // A missing sysfs tree is reported as a failure, which is different from a successful look
    // that finds no devices.
    EXPECT_FALSE(platform::makeSysfsUsbEnumerator(t.path("none"))->enumerate(devices));
}

TEST(ProcessRunner, PassesEachArgumentWholeWithoutAShell)
{
    FixtureTree t;
    const auto script = t.path("print-args");
    const auto out = t.path("args.txt");
    const auto marker = t.path("pwned");
    // The script prints one argument per line, so an argument split in two would shift the lines.
    // Exit code 3 shows that the script's own status is passed back, which 0 would not prove.
    t.write("print-args", "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > \"" + out + "\"\nexit 3\n");
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);

    // Holds three ways to run a command, should a shell ever parse it: a quote that closes the
    // string before a semicolon, $(...) and backticks. Any of them would create the marker file.
    const std::string tricky = "/media/x/\"; touch " + marker + "; echo \"$(touch " + marker + ")`touch " + marker + "`";
    const auto r = platform::systemProcessRunner().run({ script, "unmount", tricky });
    EXPECT_TRUE(r.started);
    EXPECT_EQ(r.exitCode, 3);
    // Safe to read at once because run() has returned the exit code, so the script has finished
    // writing.
    std::ifstream in(out);
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "unmount");
    EXPECT_EQ(second, tricky);
    EXPECT_FALSE(std::filesystem::exists(marker));

    EXPECT_FALSE(platform::systemProcessRunner().run({ "udisksctl", "unmount" }).started); // bare names refused
    // An empty command line has no program to name and comes back as not started.
    EXPECT_FALSE(platform::systemProcessRunner().run({}).started);
}

TEST(VolumeSpace, BlocksTimesTheirSizeWithoutWrappingRound)
{
    // The largest 64-bit value, 2^64 - 1. Multiplied by 1 it still fits, so that row must give a
    // result and not be taken for an overflow.
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    struct Case
    {
        std::uint64_t fragment, block, blocks, available;
        std::optional<platform::VolumeSpace> space;
    };
    // Total and free are checked for overflow separately. most / 65536 + 1 is 2^48, and times
    // 65536 that is exactly 2^64, one more than fits, which would wrap to 0. In the next row the
    // total is just 2, but the free space is 2^63 blocks of 2 bytes, again 2^64. The row with both
    // sizes 0 gives 0 bytes, however many blocks are claimed.
    const Case cases[] = {
        { 4096, 4096, 1000, 250, platform::VolumeSpace { 4'096'000, 1'024'000 } },
        // A file system that leaves the fragment size out is counted in its blocks.
        { 0, 512, 10, 10, platform::VolumeSpace { 5120, 5120 } },
        { 1, 1, most, most, platform::VolumeSpace { most, most } },
        { 0, 0, most, most, platform::VolumeSpace { 0, 0 } },
        // More bytes than 64 bits hold, in all or free: no volume is that large.
        { 65536, 65536, most / 65536 + 1, 0, std::nullopt },
        { 2, 2, 1, most / 2 + 1, std::nullopt },
        { most, most, 2, 1, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const auto space = platform::volumeSpaceOf(c.fragment, c.block, c.blocks, c.available);
        // Has to be an ASSERT: the comparisons below read both optionals, and this stops the test
        // if just one of them holds a value.
        ASSERT_EQ(space.has_value(), c.space.has_value()) << c.fragment << " x " << c.blocks << ", " << c.available;
        if (space)
        {
            EXPECT_EQ(space->total, c.space->total) << c.fragment << " x " << c.blocks;
            EXPECT_EQ(space->free, c.space->free) << c.fragment << " x " << c.available;
        }
    }
}

// A volume whose device does not answer its statvfs is waited for once, for the patience; the
// page is told when it answers, and takes the answer at its next ask. A volume that answers, and
// an unreadable one, are answered at once.
TEST(VolumeSpaceLooks, AVolumeThatDoesNotAnswerIsWaitedForOnceAndSaysWhenItDoes)
{
    platform::FakeVolumeSpaces spaces;
    const std::string hung = "/media/user/HUNG", other = "/media/user/OTHER", unreadable = "/media/user/GONE";
    spaces.set(hung, platform::VolumeSpace { 8000, 2000 });
    spaces.set(other, platform::VolumeSpace { 100, 50 });
    spaces.set(unreadable, std::nullopt);
    // Atomic because the callback that counts here may run on a different thread from the test.
    std::atomic<int> late { 0 };
    std::promise<void> told;
    platform::VolumeSpaceLooks looks(
        spaces,
        [&] {
            // A promise can be set once and throws on a second attempt, so the first call alone
            // fulfils it while late goes on counting.
            if (++late == 1)
                told.set_value();
        },
        std::chrono::minutes(10), &spaces.clock());

    // A volume that is not held answers within the ask itself, so the callback is not needed for
    // it.
    const auto answered = looks.lookAt(other);
    ASSERT_TRUE(answered.answered);
    ASSERT_TRUE(answered.space.has_value());
    EXPECT_EQ(answered.space->free, 50u);
    const auto gone = looks.lookAt(unreadable);
    // An unreadable volume counts as answered with no space, which keeps it distinct from one that
    // is still being waited for.
    EXPECT_TRUE(gone.answered);
    EXPECT_FALSE(gone.space.has_value());

    spaces.hold(hung);
    EXPECT_FALSE(looks.lookAt(hung).answered);
    EXPECT_EQ(spaces.waiting(hung), 1);
    // The ask that is still out is shared: waiting() stays at 1, so repeated asks do not pile up
    // more blocked calls on a hung device.
    EXPECT_FALSE(looks.lookAt(hung).answered) << "a second ask while the first is out";
    EXPECT_EQ(spaces.waiting(hung), 1);
    EXPECT_EQ(late.load(), 0);

    spaces.release(hung);
    // Waits for the callback before asking again, for at most 20 seconds of real time; asking
    // straight after release() could come before the answer has arrived.
    ASSERT_EQ(told.get_future().wait_for(std::chrono::seconds(20)), std::future_status::ready);
    const auto later = looks.lookAt(hung);
    ASSERT_TRUE(later.answered);
    ASSERT_TRUE(later.space.has_value());
    EXPECT_EQ(later.space->total, 8000u);
    // Answered in time, the next ask tells nobody later.
    EXPECT_TRUE(looks.lookAt(hung).answered);
    // Still 1: the late answer was announced once, and the two asks after it caused no further
    // call.
    EXPECT_EQ(late.load(), 1);
}
