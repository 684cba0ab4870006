// The facade: which updater serves which product, and how it speaks for that updater.
#include "devices/update/GenericFirmwareUpdater.h"

#include "devices/update/DefaultFirmwareUpdater.h"
#include "devices/update/WirelessProductUpdaters.h"

#include "UpdateRig.h"

#include <thread>
#include <vector>

namespace tessiv::test {
namespace {

using firmware::UpdaterKind;

struct ChoiceCase
{
    std::vector<std::uint16_t> productIds;
    UpdaterKind kind;
};

TEST(UpdaterChoice, ProductIdsPickTheirUpdater)
{
    const std::vector<ChoiceCase> table {
        { { 8, 9, 10, 11, 21, 22, 26, 27, 28, 29, 34, 51, 52, 53, 54, 58, 59, 60, 61, 62, 63, 74, 75, 76, 77, 84, 90,
            91, 101, 103, 122, 123 },
          UpdaterKind::bootloader },
        { { 30, 31, 41, 42, 45, 46 }, UpdaterKind::lumo },
        { { 35 }, UpdaterKind::ota },
        { { 48, 55, 56, 79, 80, 85, 114, 115, 120, 121 }, UpdaterKind::bravix },
        { { 68, 70 }, UpdaterKind::dovra },
        { { 86, 88 }, UpdaterKind::skarn },
        { { 95, 97 }, UpdaterKind::kesto },
        { { 99 }, UpdaterKind::talvo },
        { { 105, 106 }, UpdaterKind::fennik },
        { { 110, 112 }, UpdaterKind::cinvar },
        { { 0, 3, 4, 32, 33, 36, 47, 100, 111, 0xFFFF }, UpdaterKind::none },
    };
    for (const auto& row : table)
        for (auto p : row.productIds)
        {
            HidDeviceInfo info;
            info.vendorId = QuorVendorId;
            info.productId = p;
            EXPECT_EQ(firmware::chooseUpdater(info), row.kind) << "product " << p;
            info.vendorId = (std::uint16_t) (QuorVendorId + 1);
            EXPECT_EQ(firmware::chooseUpdater(info), UpdaterKind::none) << "other vendor, product " << p;
        }
    EXPECT_EQ(firmware::chooseUpdater(std::nullopt), UpdaterKind::none);
}

struct FacadeTest : UpdateRig
{
    GenericFirmwareUpdater facade { service, devices, clock, false };
};

TEST_F(FacadeTest, TargetWithoutUpdaterLeavesNoneAndStartFailsOnce)
{
    SimulatedBootloaderDevice bootloader(backend, QuorVendorId, {});
    SimulatedBootloaderDevice foreign(backend, (std::uint16_t) (QuorVendorId + 1), { .serial = "OTHER" });
    SimulatedBootloaderDevice unknown(backend, QuorVendorId, { .productId = 3, .serial = "P3" });
    devices.Scan();

    facade.target.set(idOf(58, "BOOT-1"));
    ASSERT_NE(dynamic_cast<DefaultFirmwareUpdater*>(facade.Concrete()), nullptr);

    for (const int id : { hidDeviceId((std::uint16_t) (QuorVendorId + 1), 58, "OTHER"), idOf(3, "P3"), -1 })
    {
        facade.target.set(id);
        EXPECT_EQ(facade.Concrete(), nullptr);
        std::vector<FirmwareUpdater::State> ends;
        sigslot::scoped_connection c = facade.finished.connect([&ends](FirmwareUpdater::State s) { ends.push_back(s); });
        facade.StartUpdate();
        pumpMessages();
        EXPECT_EQ(ends, std::vector<FirmwareUpdater::State> { FirmwareUpdater::Failed });
    }
}

TEST_F(FacadeTest, HoldAndFlashModeReachTheUpdaterWhenItExists)
{
    SimulatedWirelessUpdateDevice tx(backend, QuorVendorId, 68, "DOVRA-TX");
    devices.Scan();
    facade.hold.set(true); // no updater yet: not remembered
    facade.flashMode.set(FirmwareUpdater::BuiltIn);
    facade.target.set(idOf(68, "DOVRA-TX"));
    auto* concrete = facade.Concrete();
    ASSERT_NE(dynamic_cast<DovraFirmwareUpdater*>(concrete), nullptr);
    EXPECT_FALSE(concrete->hold.get());
    EXPECT_EQ(concrete->flashMode.get(), FirmwareUpdater::BuiltIn);

    facade.hold.set(false);
    facade.hold.set(true);
    EXPECT_TRUE(concrete->hold.get());
}

TEST_F(FacadeTest, DownloadProgressReachesObserversOnTheMessageThread)
{
    SimulatedWirelessUpdateDevice tx(backend, QuorVendorId, 68, "DOVRA-TX");
    devices.Scan();
    facade.target.set(idOf(68, "DOVRA-TX"));

    std::vector<FirmwareUpdater::State> phases;
    sigslot::scoped_connection p = facade.phaseChanged.connect([&phases](FirmwareUpdater::State s) { phases.push_back(s); });
    std::vector<double> seen;
    bool offThread = false;
    sigslot::scoped_connection c = facade.progress.changed.connect([&](double v) {
        offThread |= ! juce::MessageManager::getInstance()->isThisTheMessageThread();
        seen.push_back(v);
    });

    service.downloadStarted();
    EXPECT_EQ(phases, std::vector<FirmwareUpdater::State> { FirmwareUpdater::Preparing });
    std::thread downloader([this] {
        service.progress.set(0.25);
        service.progress.set(0.5);
    });
    downloader.join();
    EXPECT_TRUE(seen.empty()) << "set on the downloader's thread";
    ASSERT_TRUE(pumpUntil([&seen] { return seen.size() == 2; }));
    EXPECT_EQ(seen, (std::vector<double> { 0.25, 0.5 }));
    EXPECT_FALSE(offThread);
}

TEST_F(FacadeTest, FinishedComesAfterTargetAndFlashModeWereReset)
{
    SimulatedBootloaderDevice bootloader(backend, QuorVendorId, {});
    devices.Scan();
    facade.flashMode.set(FirmwareUpdater::BuiltIn);
    facade.target.set(idOf(58, "BOOT-1"));
    ASSERT_NE(facade.Concrete(), nullptr);

    int targetAtEnd = 0;
    FirmwareUpdater::FlashMode modeAtEnd = FirmwareUpdater::BuiltIn;
    std::vector<FirmwareUpdater::State> ends;
    sigslot::scoped_connection c = facade.finished.connect([&](FirmwareUpdater::State s) {
        targetAtEnd = facade.target.get();
        modeAtEnd = facade.flashMode.get();
        ends.push_back(s);
    });
    // No built-in image is handed in: the start is refused and the update ends Failed.
    facade.StartUpdate();
    auto& updater = dynamic_cast<DefaultFirmwareUpdater&>(*facade.Concrete());
    updater.useTimeSlice();
    ASSERT_TRUE(pumpUntil([&ends] { return ! ends.empty(); }));
    pumpMessages();
    EXPECT_EQ(ends, std::vector<FirmwareUpdater::State> { FirmwareUpdater::Failed });
    EXPECT_EQ(targetAtEnd, -1);
    EXPECT_EQ(modeAtEnd, FirmwareUpdater::Downloaded);
    EXPECT_EQ(facade.Concrete(), nullptr);
}

// The facade on a download service with the devices manifest: product 58's archive is served
// with its MD5 file, product 62's files both answer 404.
struct FacadeDownloadTest : UpdateRig
{
    FacadeDownloadTest()
    {
        served.serve(folder, "58.tar.gz", "58.md5", archive);
        downloads = served.makeService(folder.getChildFile("cache"), R"({
            "kovra-manifest": {"main-version": {"update-version": "9.0.0",
                "firmware-URL": "updates.test/fw/58.tar.gz", "firmware-md5": "updates.test/fw/58.md5"}},
            "hobra-manifest": {"main-version": {"update-version": "9.0.0",
                "firmware-URL": "updates.test/fw/62.tar.gz", "firmware-md5": "updates.test/fw/62.md5"}}})");
        downloads->downloadFinished.connect([this] { ++jobsEnded; });
        facade = std::make_unique<GenericFirmwareUpdater>(*downloads, devices, clock, false);
    }

    // Starts the update of the facade's target and steps its updater to the end.
    std::vector<FirmwareUpdater::State> runUpdate()
    {
        std::vector<FirmwareUpdater::State> ends;
        sigslot::scoped_connection c = facade->finished.connect([&ends](FirmwareUpdater::State s) { ends.push_back(s); });
        facade->StartUpdate();
        int delay = 0;
        for (int i = 0; i < 2000 && facade->Concrete() != nullptr && ends.empty(); ++i)
        {
            if (auto* updater = dynamic_cast<DefaultFirmwareUpdater*>(facade->Concrete()); updater && updater->GetStep() != 0)
                delay = slice(*updater, delay);
            pumpMessages(1);
        }
        pumpUntil([&ends] { return ! ends.empty(); }, 10000);
        return ends;
    }

    juce::MemoryBlock archive = randomBytes(39936, 58);
    ServedFirmware served;
    std::unique_ptr<FirmwareDataOTA> downloads;
    std::unique_ptr<GenericFirmwareUpdater> facade;
    int jobsEnded = 0;
};

TEST_F(FacadeDownloadTest, ADeviceWhoseDownloadFailedNeverGetsAnotherProductsArchive)
{
    SimulatedBootloaderDevice kovra(backend, QuorVendorId, { .serial = "KOV-1" });
    SimulatedBootloaderDevice hobra(backend, QuorVendorId, { .productId = 62, .bootloaderProductId = 63, .serial = "HOB-1" });
    devices.Scan();

    // 58's archive is prepared and never taken.
    downloads->PrepareForDevice(devices.GetDeviceInfo(idOf(58, "KOV-1")), false);
    ASSERT_TRUE(pumpUntil([this] { return jobsEnded == 1; }, 30000));

    // Then 62 becomes the target: its own download fails, so it has nothing to write.
    bool notReady = false;
    sigslot::scoped_connection n = facade->notReady.connect([&notReady] { notReady = true; });
    facade->target.set(idOf(62, "HOB-1"));
    ASSERT_NE(dynamic_cast<DefaultFirmwareUpdater*>(facade->Concrete()), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return jobsEnded == 2 && notReady; }, 30000));
    EXPECT_TRUE(served.http->requested.contains("https://updates.test/fw/62.md5"));
    EXPECT_EQ(runUpdate(), std::vector<FirmwareUpdater::State> { FirmwareUpdater::Failed });
    EXPECT_TRUE(hobra.image().empty());
    EXPECT_TRUE(hobra.announcedBlocks().empty());
    EXPECT_EQ(hobra.count(2, 'R'), 0) << "not even restarted into its loader";

    // 58 itself, prepared through the facade, gets its archive.
    facade->target.set(idOf(58, "KOV-1"));
    ASSERT_TRUE(pumpUntil([this] { return jobsEnded == 3; }, 30000));
    pumpMessages();
    EXPECT_EQ(runUpdate(), std::vector<FirmwareUpdater::State> { FirmwareUpdater::Done });
    auto written = kovra.image();
    ASSERT_GE(written.size(), archive.getSize());
    written.resize(archive.getSize());
    EXPECT_TRUE(cmpEqual(archive, written));
    EXPECT_TRUE(hobra.image().empty());
}

} // namespace
} // namespace tessiv::test
