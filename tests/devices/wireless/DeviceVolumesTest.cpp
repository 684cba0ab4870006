/*
 * Ties a mounted volume to the wireless transmitter that carries it. A fixture tree stands in for
 * sysfs, the device folder, the udev data and the mount table, and the environment object points
 * the lookups at it, so a test adds block devices, then mounts, then asks. One lookup goes by the
 * number in a serial and the volume's FAT id, the other by the device's own serial. The tests
 * without the rig cover the name-based UUID, the reading of a serial and the joining of volume
 * paths.
 */
#include "devices/wireless/DeviceVolumes.h"
#include "transport/QuorVendorId.h"

#include "support/FixtureTree.h"
#include "support/VolumeFixtures.h"

#include <gtest/gtest.h>

#include <fstream>

using namespace tessiv::test;

namespace {

// Two recording transmitters, each mounted with its FAT volume, and a FAT stick labelled like them.
struct VolumeRig : ::testing::Test
{
    FixtureTree t;
    MassStorageEnvironment env;

    VolumeRig()
    {
        env.sysfsRoot = t.path("sys");
        env.devRoot = t.path("dev");
        env.mountInfoPath = t.path("mountinfo");
        env.udevDataRoot = t.path("run/udev/data");
        t.write("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
    }

    // ASSERT_TRUE needs a function that returns void, and a failure leaves only this helper: the
    // calling test goes on without the block device.
    void addVolume(const std::string& name, const std::string& disk, const std::string& number, std::uint32_t fatId,
                   const std::string& port, const std::string& serial = {})
    {
        const auto image = t.path(name + ".img");
        ASSERT_TRUE(makeFatImage(image, fatId, 1024)) << "mkfs.vfat (dosfstools) is needed";
        FixtureBlockDevice d;
        d.name = name;
        d.disk = disk;
        d.deviceNumber = number;
        d.sectors = 2048;
        d.image = image;
        d.vendorId = QuorVendorId;
        d.productId = 30;
        d.serial = serial;
        addBlockDevice(t, d, port);
    }
};

} // namespace

TEST(TransmitterVolumeUuid, IsANameBasedVersionThreeUuid)
{
    FixtureTree t;
    // The same digest by md5sum over the namespace, the id and the sector count.
    const std::uint32_t id = 0x1A2B3C4D, sectors = 2048;
    std::string bytes(transmitterVolumeNamespace.begin(), transmitterVolumeNamespace.end());
    // Both numbers go in lowest byte first: 0x1A2B3C4D as 4D 3C 2B 1A, then 2048 as 00 08 00 00. A
    // command-line argument would end at the first of those zeros, so md5sum reads the bytes from
    // a file.
    for (int i = 0; i < 4; ++i)
        bytes += (char) (id >> (8 * i));
    for (int i = 0; i < 4; ++i)
        bytes += (char) (sectors >> (8 * i));
    t.write("input", bytes);
    juce::ChildProcess p;
    ASSERT_TRUE(p.start(juce::StringArray { "/usr/bin/md5sum", juce::String(t.path("input")) }));
    const auto hex = p.readAllProcessOutput().substring(0, 32);

    auto expected = juce::MemoryBlock();
    expected.loadFromHexString(hex);
    auto* e = static_cast<std::uint8_t*>(expected.getData());
    // A name-based UUID replaces six bits of the digest: the high half of byte 6 becomes 3, the
    // version, and the top two bits of byte 8 become binary 10, the variant.
    e[6] = (std::uint8_t) ((e[6] & 0x0F) | 0x30);
    e[8] = (std::uint8_t) ((e[8] & 0x3F) | 0x80);
    const auto uuid = transmitterVolumeUuid(id, sectors);
    EXPECT_TRUE(std::equal(uuid.begin(), uuid.end(), e));
    EXPECT_EQ(uuid[6] >> 4, 3);
    EXPECT_EQ(uuid[8] & 0xC0, 0x80);
    EXPECT_NE(transmitterVolumeUuid(id, sectors + 1), uuid);
}

TEST(TransmitterVolumeUuid, TheSerialIsReadAsHexadecimal)
{
    struct Case
    {
        const char* serial;
        std::uint32_t id;
    };
    // Characters that are not hexadecimal digits are skipped, so the d of "digits" alone gives
    // 0xD, and text without such a digit gives 0. Of twelve digits the last eight remain, because
    // the value keeps 32 bits.
    for (const auto& c : std::vector<Case> { { "1A2B3C4D", 0x1A2B3C4D }, { "1a2b-3c4d", 0x1A2B3C4D }, { "SN: 0042", 0x42 },
                                             { "no digits? xyz", 0xD }, { "", 0 }, { "QRST", 0 },
                                             { "123456789ABC", 0x56789ABC } })
        EXPECT_EQ(transmitterIdFromSerial(c.serial), c.id) << c.serial;
}

TEST_F(VolumeRig, EachTransmitterFindsItsOwnVolume)
{
    addVolume("sdb1", "sdb", "8:17", 0x1A2B3C4D, "2-1");
    addVolume("sdc1", "sdc", "8:33", 0x0000BEEF, "2-2");
    addVolume("sdd1", "sdd", "8:49", 0x55AA55AA, "2-3");
    addVolume("sde1", "sde", "8:65", 0x77777777, "2-4");
    addMount(t, "/media/user/NO NAME", t.path("dev/sdb1"));
    addMount(t, "/media/user/Wireless Pro", t.path("dev/sdc1"));
    addMount(t, "/media/user/STICK NO NAME", t.path("dev/sdd1")); // someone's stick with the same label
    addMount(t, "/media/user/MUSIC", t.path("dev/sde1"));        // not a transmitter's name

    EXPECT_EQ(findTransmitterVolume("1A2B3C4D", env), "/media/user/NO NAME");
    EXPECT_EQ(findTransmitterVolume("0000beef", env), "/media/user/Wireless Pro");
    EXPECT_EQ(findTransmitterVolume("1A2B3C4E", env), "") << "one hex digit off";
    // The low 16 bits equal those of 0x0000BEEF, so this shows that the upper half of the id
    // counts too.
    EXPECT_EQ(findTransmitterVolume("0001BEEF", env), "");
    EXPECT_EQ(findTransmitterVolume("77777777", env), "") << "a volume without a transmitter's name is not examined";
    EXPECT_EQ(findTransmitterVolume("", env), "");
    // A transmitter's volume under a mount point that is not UTF-8 names no folder to open.
    addVolume("sdf1", "sdf", "8:81", 0x66666666, "2-5");
    addMount(t, "/media/user/Wireless\xe9", t.path("dev/sdf1"));
    EXPECT_EQ(findTransmitterVolume("66666666", env), "");

    // The volume of the user-space driver's form names the same block device.
    t.write("mountinfo", "");
    addMount(t, "/media/user/talvo", "msdos://sdc1/TALVO", "fuse");
    EXPECT_EQ(findTransmitterVolume("BEEF", env), "/media/user/talvo");
    t.write("mountinfo", "");
    // Three sources that must not lead to a volume: a name that climbs out of the device folder,
    // an ordinary path mounted under a transmitter's label, and a scheme with no name behind it.
    addMount(t, "/media/user/talvo", "msdos://../sdc1/TALVO", "fuse");
    addMount(t, "/media/user/NO NAME", "/etc/passwd");
    addMount(t, "/media/user/NO NAME 2", "msdos://");
    EXPECT_EQ(findTransmitterVolume("BEEF", env), "");

    // No mount table at all.
    env.mountInfoPath = t.path("missing");
    EXPECT_EQ(findTransmitterVolume("1A2B3C4D", env), "");
}

TEST_F(VolumeRig, AVolumeBelongsToTheDeviceWithItsSerial)
{
    // Read as hexadecimal, this serial would give 0xEA1 from its E, A and 1, which is not the FAT
    // id 1, so a match here has to come from the device's serial.
    addVolume("sdb1", "sdb", "8:17", 1, "2-1", "TX-SERIAL-1");
    addVolume("sdc1", "sdc", "8:33", 2, "2-2", "TX-SERIAL-2");
    addMount(t, "/media/user/NO NAME", t.path("dev/sdb1"));
    addMount(t, "/media/user/NO NAME1", t.path("dev/sdc1"));

    struct Case
    {
        const char* volume;
        const char* serial;
        bool belongs;
    };
    for (const auto& c : std::vector<Case> { { "NO NAME", "TX-SERIAL-1", true },
                                             { "NO NAME1", "TX-SERIAL-2", true },
                                             { "NO NAME1", "TX-SERIAL-1", false },
                                             { "no name", "TX-SERIAL-1", false },
                                             { "NO NAME", "TX-SERIAL-3", false },
                                             { "", "", false } })
    {
        // Starting from the opposite answer makes a call that leaves result untouched fail.
        bool result = ! c.belongs;
        isVolumeOfDevice(c.volume, c.serial, result, env);
        EXPECT_EQ(result, c.belongs) << c.volume << " " << c.serial;
    }
}

TEST(VolumePath, StaysUnderTheVolumesRoot)
{
    const juce::File root("/media/user");
    juce::File out;
    volumePath(out, "NO NAME", "RECORD", root);
    EXPECT_EQ(out.getFullPathName(), "/media/user/NO NAME/RECORD");
    volumePath(out, "NO NAME", "RECORD/TAKE1.UQZ", root);
    EXPECT_EQ(out.getFullPathName(), "/media/user/NO NAME/RECORD/TAKE1.UQZ");
    // Names that a home folder's shorthand begins with are names like any other here.
    volumePath(out, "~root", "RECORD", root);
    EXPECT_EQ(out.getFullPathName(), "/media/user/~root/RECORD");
    volumePath(out, "NO NAME", "~/TAKE1.UQZ", root);
    EXPECT_EQ(out.getFullPathName(), "/media/user/NO NAME/~/TAKE1.UQZ");
    volumePath(out, "~", "", root);
    EXPECT_EQ(out.getFullPathName(), "/media/user/~");
    // The volume must be one plain folder name. The leaf may hold subfolders, but may neither
    // climb out nor be absolute.
    for (const auto& [volume, leaf] : std::vector<std::pair<juce::String, juce::String>> {
             { "..", "x" }, { "a/b", "x" }, { "", "x" }, { "NO NAME", "../../etc" }, { "NO NAME", "/etc" }, { ".", "x" } })
    {
        // A refused name has to reset out to an empty File, so a path left over from before would
        // show.
        out = juce::File("/somewhere");
        volumePath(out, volume, leaf, root);
        EXPECT_EQ(out, juce::File()) << volume << " " << leaf;
    }
}
