/*
 * Checks how a FAT volume's serial number is found, first in raw boot-sector bytes and then for a
 * named block device. One test holds the serial parsed from mkfs.vfat images against both the
 * number asked for and blkid's reading. Another spoils a good sector one field at a time and
 * expects no answer. The last builds sysfs, device and udev trees to show which source wins.
 */
#include "platform/FatBootSector.h"
#include "platform/Volumes.h"

#include "support/FixtureTree.h"
#include "support/VolumeFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <vector>

using namespace tessiv::test;

namespace {

std::vector<std::uint8_t> firstSector(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::vector<std::uint8_t> sector(512, 0);
    in.read(reinterpret_cast<char*>(sector.data()), (std::streamsize) sector.size());
    return sector;
}

std::string asBlkidText(std::uint32_t serial)
{
    // Nine characters and the terminator fill it exactly: 0x1A2B3C4D becomes 1A2B-3C4D, and
    // leading zeros are kept, so 1 becomes 0000-0001.
    char text[10];
    std::snprintf(text, sizeof text, "%04X-%04X", (unsigned) (serial >> 16), (unsigned) (serial & 0xFFFF));
    return text;
}

} // namespace

TEST(FatVolumeSerial, AgreesWithBlkidOnImagesMadeByMkfs)
{
    FixtureTree t;
    struct Case
    {
        std::uint32_t id;
        int kilobytes, fatBits;
    };
    for (const auto& c : std::vector<Case> { { 0x1A2B3C4D, 1024, 12 }, { 0x00000001, 1024, 0 }, { 0xFFFFFFFF, 16384, 16 },
                                             { 0xDEADBEEF, 34000, 32 }, { 0x80000000, 8192, 0 } })
    {
        SCOPED_TRACE(c.fatBits);
        const auto image = t.path("fat.img");
        ASSERT_TRUE(makeFatImage(image, c.id, c.kilobytes, c.fatBits)) << "mkfs.vfat (dosfstools) is needed";
        const auto sector = firstSector(image);
        const auto serial = platform::parseFatVolumeSerial(sector.data(), sector.size());
        ASSERT_TRUE(serial.has_value());
        EXPECT_EQ(*serial, c.id);
        EXPECT_EQ(asBlkidText(*serial), blkidUuid(image));
    }
}

TEST(FatVolumeSerial, RefusesWhatIsNotAFatBootSector)
{
    FixtureTree t;
    const auto image = t.path("fat.img");
    ASSERT_TRUE(makeFatImage(image, 0x12345678));
    const auto good = firstSector(image);
    // Without this, the refusals below could come from a sector that never parsed at all.
    ASSERT_TRUE(platform::parseFatVolumeSerial(good.data(), good.size()).has_value());

    struct Damage
    {
        const char* what;
        std::size_t offset;
        std::uint8_t value;
    };
    // Fields are little-endian. With 512-byte sectors, bytes 11 and 12 hold 00 02, so clearing
    // byte 12 gives 0 and setting byte 11 to 1 gives 0x0201, or 513. Offset 38 is where FAT12 and
    // FAT16 keep the extended signature; FAT32 has it at 66.
    for (const auto& d : std::vector<Damage> { { "no signature", 510, 0 },
                                               { "zero bytes per sector", 12, 0 },
                                               { "odd bytes per sector", 11, 1 },
                                               { "no sectors per cluster", 13, 0 },
                                               { "three sectors per cluster", 13, 3 },
                                               { "no reserved sectors", 14, 0 },
                                               { "no FAT", 16, 0 },
                                               { "no extended boot signature", 38, 0 } })
    {
        // A fresh copy keeps one row's damage out of the next.
        auto sector = good;
        sector[d.offset] = d.value;
        // The count spans bytes 14 and 15, so it is zero only when both are.
        if (d.offset == 14)
            sector[15] = 0;
        EXPECT_FALSE(platform::parseFatVolumeSerial(sector.data(), sector.size()).has_value()) << d.what;
    }
    // The bytes are good here; the stated size alone must cause the refusal.
    EXPECT_FALSE(platform::parseFatVolumeSerial(good.data(), 511).has_value());
    EXPECT_FALSE(platform::parseFatVolumeSerial(nullptr, 512).has_value());
}

TEST(FatVolumeSerial, ReadsTheNodeElseUdevsRecord)
{
    FixtureTree t;
    const auto image = t.path("fat.img");
    ASSERT_TRUE(makeFatImage(image, 0x0BADF00D));

    FixtureBlockDevice readable;
    readable.image = image;
    readable.udevUuid = "1111-2222"; // the boot sector wins
    addBlockDevice(t, readable);

    // No image is set here, so the serial has to come from the udev text: C0FF-EE01 gives
    // 0xC0FFEE01. Device number 8:33 also names the record b8:33 rewritten below.
    FixtureBlockDevice recorded;
    recorded.name = "sdc1";
    recorded.disk = "sdc";
    recorded.deviceNumber = "8:33";
    recorded.udevUuid = "C0FF-EE01";
    addBlockDevice(t, recorded, "2-2");

    FixtureBlockDevice unknown;
    unknown.name = "sdd1";
    unknown.disk = "sdd";
    unknown.deviceNumber = "8:49";
    addBlockDevice(t, unknown, "2-3");

    const auto sys = t.path("sys"), dev = t.path("dev"), udev = t.path("run/udev/data");
    EXPECT_EQ(platform::fatVolumeSerial("sdb1", sys, dev, udev), 0x0BADF00Du);
    EXPECT_EQ(platform::fatVolumeSerial("sdc1", sys, dev, udev), 0xC0FFEE01u);
    EXPECT_FALSE(platform::fatVolumeSerial("sdd1", sys, dev, udev).has_value());
    // A name that climbs out of its folder is refused, even though sdb1 itself has a serial.
    EXPECT_FALSE(platform::fatVolumeSerial("../sdb1", sys, dev, udev).has_value());
    EXPECT_EQ(platform::blockDeviceSectors("sdb1", sys), 2048u);
    EXPECT_FALSE(platform::blockDeviceSectors("nothing", sys).has_value());

    // A record of another file system, or a malformed one, gives nothing.
    t.write("run/udev/data/b8:33", "E:ID_FS_UUID=C0FF-EE01\nE:ID_FS_TYPE=exfat\n");
    EXPECT_FALSE(platform::fatVolumeSerial("sdc1", sys, dev, udev).has_value());
    t.write("run/udev/data/b8:33", "E:ID_FS_UUID=C0FFEE01\nE:ID_FS_TYPE=vfat\n");
    // The type is right this time, but the UUID lacks its hyphen.
    EXPECT_FALSE(platform::fatVolumeSerial("sdc1", sys, dev, udev).has_value());
}
