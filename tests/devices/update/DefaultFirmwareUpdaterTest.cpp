// The HID bootloader updater against a simulated device that restarts into its bootloader and
// back, on the scripted clock.
#include "devices/update/DefaultFirmwareUpdater.h"

#include "UpdateRig.h"

namespace tessiv::test {
namespace {

struct BootloaderTest : UpdateRig
{
    DefaultFirmwareUpdater updater { devices, updaterThread, service, clock };

    // The built-in image of products 58 and 59.
    juce::MemoryBlock kovraImage()
    {
        auto image = randomBytes(39936, 58);
        builtIn["Kovra_v1.0.8.bin"] = image;
        return image;
    }

    std::optional<FirmwareUpdater::State> start(int id)
    {
        updater.target.set(id);
        updater.Prepare(id);
        updater.StartUpdate();
        return runToEnd(updater);
    }

    // Steps with the posted target re-announcements delivered.
    template <typename U>
    std::optional<FirmwareUpdater::State> runToEndPumping(U& u, int maxSlices = 400)
    {
        std::optional<FirmwareUpdater::State> result;
        sigslot::scoped_connection c = u.finished.connect([&result](FirmwareUpdater::State s) { result = s; });
        int delay = 0;
        for (int i = 0; i < maxSlices && u.GetStep() != 0; ++i)
        {
            delay = slice(u, delay);
            pumpMessages(1);
        }
        pumpUntil([&result] { return result.has_value(); }, 10000);
        return result;
    }
};

TEST(BootloaderRebootReport, ReportIdFollowsProductAndVersion)
{
    struct Case
    {
        std::uint16_t vendor, product;
        HidVersion version;
        std::uint8_t reportId;
    };
    const std::uint16_t other = QuorVendorId + 1;
    for (const auto& c : { Case { QuorVendorId, 21, { 1, 1, 8 }, 0 }, Case { QuorVendorId, 21, { 1, 1, 9 }, 2 },
                           Case { QuorVendorId, 26, { 2, 0, 1 }, 0 }, Case { QuorVendorId, 26, { 2, 0, 2 }, 2 },
                           Case { QuorVendorId, 58, { 1, 0, 0 }, 2 }, Case { QuorVendorId, 59, { 1, 0, 0 }, 2 },
                           Case { QuorVendorId, 8, { 1, 0, 0 }, 0 }, Case { other, 58, { 1, 0, 0 }, 0 } })
    {
        HidDeviceInfo info;
        info.vendorId = c.vendor;
        info.productId = c.product;
        info.version = c.version;
        EXPECT_EQ(DefaultFirmwareUpdater::RebootReportId(info), c.reportId) << c.product;
    }
}

TEST_F(BootloaderTest, ImageGoesToTheBootloaderBlockByBlock)
{
    struct Case
    {
        std::uint16_t blockSize;
        bool fill;
    };
    for (const auto& c : { Case { 64, false }, Case { 100, true } })
    {
        const auto image = kovraImage();
        SimulatedBootloaderDevice sim(backend, QuorVendorId, { .blockSize = c.blockSize });
        devices.Scan();
        std::vector<double> progress;
        sigslot::scoped_connection p = updater.progress.changed.connect([&progress](double v) { progress.push_back(v); });

        ASSERT_EQ(start(idOf(58, "BOOT-1")), FirmwareUpdater::Done) << c.blockSize;
        const auto blocks = (39936 + c.blockSize - 1) / c.blockSize;
        auto written = sim.image();
        ASSERT_EQ(written.size(), (std::size_t) blocks * c.blockSize);
        // The last block is filled with 0xFF when the image does not fill it.
        EXPECT_EQ(std::all_of(written.begin() + 39936, written.end(), [](std::uint8_t b) { return b == 0xFF; }), true);
        EXPECT_EQ(written.size() > 39936, c.fill);
        written.resize(39936);
        EXPECT_TRUE(cmpEqual(image, written));
        const auto announced = sim.announcedBlocks();
        ASSERT_EQ((int) announced.size(), blocks);
        EXPECT_EQ(announced.back(), blocks - 1);
        EXPECT_EQ(sim.count(2, 'R'), 2); // into the bootloader and back
        EXPECT_FALSE(sim.inBootloader());
        ASSERT_FALSE(progress.empty());
        EXPECT_EQ(progress.back(), 1.0);
        EXPECT_EQ(updater.target.get(), -1);
    }
}

TEST_F(BootloaderTest, WriteLongerThanTheLimitStillEndsDone)
{
    kovraImage();
    SimulatedBootloaderDevice sim(backend, QuorVendorId, { .blockSize = 64 });
    // Each block takes 100 ms: the write lasts over a minute.
    sim.onBlock = [this] { clock.advance(100); };
    devices.Scan();
    ASSERT_EQ(start(idOf(58, "BOOT-1")), FirmwareUpdater::Done);
}

// The device stops taking output reports halfway through the image, as one that NAKs its OUT
// endpoint: the block's write is given up after the transport's time-out and the update fails,
// as any failed block fails it; nothing else waits for the device.
TEST_F(BootloaderTest, ADeviceThatStopsTakingWritesMidImageEndsTheUpdateFailed)
{
    kovraImage();
    SimulatedBootloaderDevice sim(backend, QuorVendorId, { .blockSize = 64 });
    int blocks = 0;
    sim.onBlock = [&] {
        if (++blocks == 100)
            sim.holdWrites();
    };
    devices.Scan();
    EXPECT_EQ(start(idOf(58, "BOOT-1")), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.image().size(), 100u * 64) << "no block after the one the device did not take";
    EXPECT_EQ(updater.target.get(), -1);
    sim.releaseWrites();
}

TEST_F(BootloaderTest, DeviceThatNeverComesBackFailsAfterTwentySeconds)
{
    kovraImage();
    SimulatedBootloaderDevice sim(backend, QuorVendorId, { .blockSize = 64, .comesBack = false });
    devices.Scan();
    const auto result = start(idOf(58, "BOOT-1"));
    EXPECT_EQ(result, FirmwareUpdater::Failed);
    EXPECT_EQ(sim.image().size(), 39936u);
}

TEST_F(BootloaderTest, VersionGateOfProduct28)
{
    struct Case
    {
        std::uint16_t release;
        std::int64_t atLeastMs;
    };
    for (const auto& c : { Case { 0x0099, 0 }, Case { 0x0100, 20000 } })
    {
        SimulatedBootloaderDevice sim(backend, QuorVendorId,
                                      { .productId = 28, .bootloaderProductId = 29, .serial = "P28-" + std::to_string(c.release),
                                        .applicationRelease = c.release });
        devices.Scan();
        const auto before = clock.nowMs();
        EXPECT_EQ(start(idOf(28, sim.serial)), FirmwareUpdater::Failed) << c.release;
        EXPECT_GE(clock.nowMs() - before, c.atLeastMs);
        EXPECT_TRUE(sim.reports().empty()) << "nothing is sent without an image";
    }
}

TEST_F(BootloaderTest, HoldStopsTheStepsAndItsReleaseGivesFreshTime)
{
    kovraImage();
    SimulatedBootloaderDevice sim(backend, QuorVendorId, { .blockSize = 64 });
    devices.Scan();
    updater.target.set(idOf(58, "BOOT-1"));
    updater.Prepare(idOf(58, "BOOT-1"));
    updater.StartUpdate();
    slice(updater, 0); // 2 -> 3
    slice(updater, 500); // 3: restart into the bootloader
    ASSERT_EQ(updater.GetStep(), DefaultFirmwareUpdater::waitForBootloader);
    updater.hold.set(true);
    for (int i = 0; i < 120; ++i)
        EXPECT_EQ(slice(updater, 500), 500);
    EXPECT_EQ(updater.GetStep(), DefaultFirmwareUpdater::waitForBootloader);
    updater.hold.set(false);
    EXPECT_EQ(runToEnd(updater), FirmwareUpdater::Done);
}

TEST_F(BootloaderTest, OldBootloaderWithoutReplacementImageFails)
{
    // Already in its old bootloader: the product id 27 has no row of its own, so no bootloader
    // image is taken, and the replacement has nothing to write.
    builtIn["Brisko v2.1.3.bin"] = randomBytes(51200, 26);
    SimulatedBootloaderDevice sim(backend, QuorVendorId,
                                  { .productId = 26, .bootloaderProductId = 27, .serial = "B26", .bootloaderRelease = 0x0101,
                                    .updateAnswer = 'N', .startInBootloader = true, .staysInBootloader = true });
    devices.Scan();
    const auto id = idOf(27, "B26");
    updater.target.set(id);
    updater.Prepare(id);
    updater.StartUpdate();
    EXPECT_EQ(runToEndPumping(updater), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(2, 'U'), 1);
    EXPECT_EQ(sim.count(3), 0);
}

TEST_F(BootloaderTest, BootloaderReplacementIsTriedAFewTimesOnly)
{
    builtIn["Brisko v2.1.3.bin"] = randomBytes(51200, 26);
    builtIn[DefaultFirmwareUpdater::bootloaderImageName] = randomBytes(DefaultFirmwareUpdater::bootloaderImageSize, 27);
    // A bootloader that stays old whatever it is given.
    SimulatedBootloaderDevice sim(backend, QuorVendorId,
                                  { .productId = 26, .bootloaderProductId = 27, .serial = "B26", .bootloaderRelease = 0x0101,
                                    .blockSize = 1024, .updateAnswer = 'N', .staysInBootloader = true });
    devices.Scan();
    const auto id = idOf(26, "B26");
    updater.target.set(id);
    updater.Prepare(id);
    updater.StartUpdate();
    EXPECT_EQ(runToEndPumping(updater, 2000), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(2, 'U'), DefaultFirmwareUpdater::maxBootloaderReplacements + 1);
    EXPECT_EQ(sim.count(3), DefaultFirmwareUpdater::maxBootloaderReplacements * ((36592 + 1023) / 1024));
}

} // namespace
} // namespace tessiv::test
