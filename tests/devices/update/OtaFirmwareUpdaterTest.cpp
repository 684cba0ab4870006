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

// A downloaded image whose length is not a multiple of the report: 103 full reports and one of
// 300 bytes, served by a download service with the devices manifest.
struct OtaDownloadTest : UpdateRig
{
    static constexpr std::size_t imageSize = 103 * 1024 + 300;
    juce::MemoryBlock image = randomBytes(imageSize, 36);
    ServedFirmware served;
    std::unique_ptr<FirmwareDataOTA> downloads;
    std::unique_ptr<OtaFirmwareUpdater> updater;
    SimulatedOtaDevice sim { backend, QuorVendorId };

    OtaDownloadTest()
    {
        served.serve(folder, "35.bin", "35.md5", image);
        downloads = served.makeService(folder.getChildFile("cache"), R"({"quillo-manifest": {"main-version": {
            "update-version": "9.0.0", "firmware-URL": "updates.test/fw/35.bin", "firmware-md5": "updates.test/fw/35.md5"}}})");
        updater = std::make_unique<OtaFirmwareUpdater>(devices, updaterThread, *downloads, clock);
        devices.Scan();
    }
};

TEST_F(OtaDownloadTest, ALastReportOfFewerBytesCarriesExactlyTheRest)
{
    int jobsEnded = 0;
    sigslot::scoped_connection c = downloads->downloadFinished.connect([&jobsEnded] { ++jobsEnded; });
    const auto id = idOf(35, "OTA-1");
    updater->target.set(id);
    ASSERT_TRUE(pumpUntil([&jobsEnded] { return jobsEnded == 1; }, 30000));
    bool ready = false;
    sigslot::scoped_connection r = updater->readyToStart.connect([&ready] { ready = true; });
    updater->Prepare(id);
    ASSERT_TRUE(ready);
    updater->StartUpdate();
    EXPECT_EQ(runToEnd(*updater, 100), FirmwareUpdater::Done);

    EXPECT_EQ(sim.announced(), imageSize);
    EXPECT_TRUE(cmpEqual(image, sim.image()));
    EXPECT_EQ(sim.count(4), 104);
    // The last report says 300 and carries zeros after them.
    std::vector<std::uint8_t> last;
    for (const auto& report : sim.reports())
        if (report.reportId == 4)
            last = report.bytes;
    ASSERT_EQ(last.size(), 1026u);
    EXPECT_EQ(last[0] | last[1] << 8, 300);
    EXPECT_TRUE(std::all_of(last.begin() + 302, last.end(), [](std::uint8_t b) { return b == 0; }));
    EXPECT_EQ(sim.count(2, 'R'), 1);
    EXPECT_EQ(updater->progress.get(), 1.0);
}

} // namespace
} // namespace tessiv::test
