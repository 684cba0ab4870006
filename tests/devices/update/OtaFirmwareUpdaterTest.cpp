// The OTA write-protocol updater against a simulated device, on the scripted clock.
#include "devices/update/OtaFirmwareUpdater.h"

#include "UpdateRig.h"

namespace tessiv::test {
namespace {

struct OtaTest : UpdateRig
{
    OtaFirmwareUpdater updater { devices, updaterThread, service, clock };
    SimulatedOtaDevice sim { backend, QuorVendorId };
    juce::MemoryBlock image = randomBytes(106496, 35);

    OtaTest()
    {
        builtIn["Quillo_v1.2.1.bin"] = image;
        devices.Scan();
    }

    std::optional<FirmwareUpdater::State> run()
    {
        const auto id = idOf(35, "OTA-1");
        updater.target.set(id);
        updater.Prepare(id);
        updater.StartUpdate();
        return runToEnd(updater, 100);
    }
};

TEST_F(OtaTest, ImageGoesOutInAcknowledgedReports)
{
    sim.repeatAcknowledgements = true; // acknowledgements of an older count are skipped
    EXPECT_EQ(run(), FirmwareUpdater::Done);
    EXPECT_EQ(sim.announced(), 106496u);
    EXPECT_TRUE(cmpEqual(image, sim.image()));
    EXPECT_EQ(sim.count(4), 104); // 104 × 1024 bytes, no partial report
    EXPECT_EQ(sim.count(2, 'R'), 1);
    EXPECT_EQ(updater.progress.get(), 1.0);
}

TEST_F(OtaTest, WriteIsTriedFourTimes)
{
    struct Case
    {
        int refused;
        FirmwareUpdater::State result;
    };
    for (const auto& c : { Case { 3, FirmwareUpdater::Done }, Case { 4, FirmwareUpdater::Failed } })
    {
        sim.refuseAnnouncements = c.refused;
        const auto restarts = sim.count(2, 'R');
        EXPECT_EQ(run(), c.result) << c.refused;
        EXPECT_EQ(sim.count(2, 'R') - restarts, c.result == FirmwareUpdater::Done ? 1 : 0);
        sim.refuseAnnouncements = 0;
    }
}

TEST_F(OtaTest, MissingAcknowledgementFailsTheAttemptAfterFiveSeconds)
{
    sim.acknowledgeOnly = 2;
    const auto before = clock.nowMs();
    EXPECT_EQ(run(), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(2, 'W'), 4);
    EXPECT_GE(clock.nowMs() - before, 4 * OtaFirmwareUpdater::ackLimitMs);
}

TEST_F(OtaTest, StartWithoutImageFailsAfterFourAttempts)
{
    const auto id = idOf(35, "OTA-1");
    updater.target.set(id);
    updater.StartUpdate(); // never prepared
    EXPECT_EQ(runToEnd(updater, 100), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(2), 0);
}

} // namespace
} // namespace tessiv::test
