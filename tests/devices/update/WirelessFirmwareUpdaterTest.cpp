// The wireless updaters through their states against a simulated device, with synthetic
// archives of the products' entry names and sizes, on the scripted clock.
#include "devices/update/WirelessProductUpdaters.h"

#include "UpdateRig.h"

namespace tessiv::test {
namespace {

struct WirelessUpdateTest : UpdateRig
{
    using Entries = std::vector<std::pair<std::string, juce::MemoryBlock>>;

    juce::MemoryBlock radioRuns = randomBytes(20000, 11);
    juce::MemoryBlock mainRuns = randomBytes(9000, 12);

    juce::MemoryBlock radioHex(std::size_t size) { return hexImage({ { 0x0000, radioRuns } }, size); }
    juce::MemoryBlock mainHex(std::size_t size) { return hexImage({ { 0x1000, mainRuns } }, size); }

    void loaders()
    {
        builtIn[WirelessFirmwareUpdater::firstLoaderName] = randomBytes(76, 76);
        builtIn[WirelessFirmwareUpdater::secondLoaderName] = randomBytes(9872, 9872);
    }

    static std::vector<std::uint8_t> bytesOf(const std::map<std::uint32_t, std::uint8_t>& memory, std::uint32_t from,
                                             std::size_t size)
    {
        std::vector<std::uint8_t> out;
        for (std::uint32_t i = 0; i < size; ++i)
        {
            auto it = memory.find(from + i);
            out.push_back(it == memory.end() ? 0xFF : it->second);
        }
        return out;
    }

    template <typename Updater>
    std::optional<FirmwareUpdater::State> run(Updater& updater, int id, int maxSlices = 400)
    {
        updater.target.set(id);
        updater.Prepare(id);
        updater.StartUpdate();
        return runToEnd(updater, maxSlices);
    }
};

TEST_F(WirelessUpdateTest, EntrySystemTransmitterIsUpdatedWhole)
{
    const auto app = randomBytes(365568, 68);
    builtIn["Dovra_1.47_ee7582e.zip"] = zipArchiveOfSize(
        { { "lumo.5_nordic_tx_0.26_a0a1f06.hex", radioHex(151420) },
          { "lumo.5_nordic_rx_0.26_a0a1f06.hex", randomBytes(159949, 1) },
          { "dovra_rx_1.47_ee7582e_ota.bin", randomBytes(381440, 2) },
          { "dovra_tx_1.47_ee7582e_ota.bin", app } },
        1058943);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 68, "DOVRA-TX", 0x0147);
    sim.applicationSize = 365568;
    devices.Scan();
    DovraFirmwareUpdater updater(devices, updaterThread, service, clock);
    std::vector<double> progress;
    sigslot::scoped_connection p = updater.progress.changed.connect([&progress](double v) { progress.push_back(v); });

    ASSERT_EQ(run(updater, idOf(68, "DOVRA-TX")), FirmwareUpdater::Done);
    EXPECT_EQ(updater.GetRole(), 1);
    EXPECT_TRUE(cmpEqual(radioRuns, bytesOf(sim.radio, 0, radioRuns.getSize())));
    // The archive's last entry may have been cut to make the archive's size: compare what it holds.
    const auto sent = sim.application();
    juce::ZipFile zip(new juce::MemoryInputStream(builtIn["Dovra_1.47_ee7582e.zip"], false), true);
    juce::MemoryBlock entry;
    std::unique_ptr<juce::InputStream>(zip.createStreamForEntry(3))->readIntoMemoryBlock(entry);
    const auto whole = entry.getSize() / 1536 * 1536;
    EXPECT_TRUE(cmpEqual(juce::MemoryBlock(entry.getData(), whole), std::vector<std::uint8_t>(sent.begin(), sent.begin() + (std::ptrdiff_t) whole)));
    EXPECT_EQ(sim.count(1, 104), 1);
    EXPECT_EQ(sim.count(1, 90), 1);
    EXPECT_EQ(sim.count(1, 55), 1);
    EXPECT_EQ(sim.count(1, 89), 1);
    EXPECT_EQ(sim.count(5) > 0, true);
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.75), progress.end());
}

// The transmitter stops taking output reports in the middle of its application image: each write
// is given up after the transport's time-out, and the update goes the way a failed transfer goes
// (restarts, then the failure state), never waiting for the device beyond that.
TEST_F(WirelessUpdateTest, ATransmitterThatStopsTakingWritesMidTransferEndsTheUpdateFailed)
{
    builtIn["Dovra_1.47_ee7582e.zip"] = zipArchiveOfSize(
        { { "lumo.5_nordic_tx_0.26_a0a1f06.hex", radioHex(151420) },
          { "lumo.5_nordic_rx_0.26_a0a1f06.hex", randomBytes(159949, 1) },
          { "dovra_rx_1.47_ee7582e_ota.bin", randomBytes(381440, 2) },
          { "dovra_tx_1.47_ee7582e_ota.bin", randomBytes(365568, 68) } },
        1058943);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 68, "DOVRA-TX", 0x0147);
    sim.applicationSize = 365568;
    int replies = 0;
    sim.onBlockReply = [&](std::vector<std::uint8_t> reply) {
        if (++replies == 20)
            sim.holdWrites();
        sim.send(reply);
    };
    devices.Scan();
    DovraFirmwareUpdater updater(devices, updaterThread, service, clock);
    EXPECT_EQ(run(updater, idOf(68, "DOVRA-TX")), FirmwareUpdater::Failed);
    EXPECT_LT(sim.application().size(), 365568u);
    EXPECT_EQ(sim.count(1, 90), 0) << "nothing activated";
    sim.releaseWrites();
}

TEST_F(WirelessUpdateTest, SecondGenerationTransmitterComesBackUnderItsNewId)
{
    loaders();
    const auto app = randomBytes(402944, 30);
    builtIn["Lumo_2.50_ee7582e.zip"] = zipArchiveOfSize(
        { { "lumo.5_nordic_tx_0.26_a0a1f06.hex", radioHex(151420) },
          { "lumo.5_nordic_rx_0.26_a0a1f06.hex", randomBytes(159949, 1) },
          { "SuvekTx.spihex", mainHex(45788) },
          { "SuvekRx.spihex", randomBytes(45628, 3) },
          { "lumo_rx_2.50_ee7582e_ota.bin", randomBytes(702976, 4) },
          { "lumo_tx_2.50_ee7582e_ota.bin", app } },
        1509483);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 30, "LUMO-TX", 0x0210);
    sim.applicationSize = 402944;
    devices.Scan();
    LumoFirmwareUpdater updater(devices, updaterThread, service, clock);

    ASSERT_EQ(run(updater, idOf(30, "LUMO-TX")), FirmwareUpdater::Done);
    EXPECT_EQ(sim.productId(), 45);
    EXPECT_EQ(sim.blobs().size(), 2u);
    EXPECT_EQ(sim.blobs()[0].size(), 76u);
    EXPECT_TRUE(cmpEqual(mainRuns, bytesOf(sim.main, 0x1000, mainRuns.getSize())));
    EXPECT_TRUE(cmpEqual(radioRuns, bytesOf(sim.radio, 0, radioRuns.getSize())));
    // States 10 and 11 found the device under product 45 with its serial: checked and released there.
    EXPECT_EQ(sim.count(1, 55), 1);
    EXPECT_EQ(sim.count(1, 89), 1);
    EXPECT_EQ(sim.count(1, 97), 0) << "no second pass for current firmware";
}

TEST_F(WirelessUpdateTest, OldSecondGenerationFirmwareTakesTheBridgeThenTheStandardImages)
{
    loaders();
    const auto bridgeApp = randomBytes(272384, 193), standardApp = randomBytes(402944, 250);
    const auto bridgeMain = randomBytes(4096, 20);
    builtIn[LumoFirmwareUpdater::bridgeArchiveName] = zipArchiveOfSize(
        { { "MorviPp-no-nrf_v0020.spihex", hexImage({ { 0x8000, bridgeMain } }) },
          { "nRF52Pp_v0020.hex", radioHex(0) },
          { "lumo_tx_1.93_ota.bin", bridgeApp } },
        LumoFirmwareUpdater::bridgeArchiveSize);
    builtIn["Lumo_2.50_ee7582e.zip"] = zipArchiveOfSize(
        { { "lumo.5_nordic_tx_0.26_a0a1f06.hex", hexImage({ { 0x0000, randomBytes(3000, 21) } }, 151420) },
          { "SuvekTx.spihex", mainHex(45788) },
          { "lumo_tx_2.50_ee7582e_ota.bin", standardApp } },
        1509483);
    // Firmware 1.8.0; after its first activation it comes back as product 45 with 2.5.0.
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 30, "BRIDGE-TX", 0x0180);
    devices.Scan();
    LumoFirmwareUpdater updater(devices, updaterThread, service, clock);
    int ends = 0;
    sigslot::scoped_connection c = updater.finished.connect([&ends](FirmwareUpdater::State) { ++ends; });

    ASSERT_EQ(run(updater, idOf(30, "BRIDGE-TX"), 1000), FirmwareUpdater::Done);
    pumpMessages();
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sim.count(1, 97), 1);
    EXPECT_EQ(sim.count(1, 98), 1);
    EXPECT_EQ(sim.count(1, 83), 1) << "only the old firmware announces its offset query";
    // First pass: the bridge's main image; second pass: the standard one, over the same device.
    EXPECT_TRUE(cmpEqual(bridgeMain, bytesOf(sim.main, 0x8000, bridgeMain.getSize())));
    EXPECT_TRUE(cmpEqual(mainRuns, bytesOf(sim.main, 0x1000, mainRuns.getSize())));
    const auto app = sim.application();
    const auto whole = standardApp.getSize() / 1536 * 1536;
    ASSERT_GE(app.size(), whole);
    EXPECT_TRUE(cmpEqual(juce::MemoryBlock(standardApp.getData(), whole),
                         std::vector<std::uint8_t>(app.begin(), app.begin() + (std::ptrdiff_t) whole)));
    EXPECT_EQ(sim.blobs().size(), 4u) << "the loader goes out in each pass";
}

TEST_F(WirelessUpdateTest, CinvarDevicesAreRestartedFirstAndTheTransmitterAwaitedAfterItsQuery)
{
    builtIn["Cinvar_0.23_e68d3261_38.zip"] = zipArchiveOfSize(
        { { "cinvar_rx_0.23_e68d3261_38_ota.bin", randomBytes(1536 * 3, 112) },
          { "cinvar_tx_0.23_e68d3261_38_ota.bin", randomBytes(1536 * 3, 110) } },
        2522436);
    for (const std::uint16_t product : { std::uint16_t { 112 }, std::uint16_t { 110 } })
    {
        const auto serial = "CINVAR-" + std::to_string(product);
        SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, product, serial, 0x0023);
        sim.applicationSize = 1536 * 3;
        devices.Scan();
        CinvarFirmwareUpdater updater(devices, updaterThread, service, clock);
        const auto id = idOf(product, serial);
        updater.target.set(id);
        updater.Prepare(id);
        updater.StartUpdate();
        // The first slice restarts the device and comes back 6 s later.
        EXPECT_EQ(slice(updater, 0), 6000) << product;
        EXPECT_EQ(sim.restarts(), 1) << product;
        EXPECT_EQ(slice(updater, 6000), WirelessFirmwareUpdater::sliceMs); // found
        const auto afterQuery = slice(updater, 1000);                      // offset query
        if (product == 110)
        {
            EXPECT_EQ(afterQuery, 6000);
            EXPECT_EQ(updater.GetStep(), WirelessFirmwareUpdater::waitForRestartedTransmitter);
            EXPECT_EQ(WirelessFirmwareUpdater::StateOf(updater.GetStep()), FirmwareUpdater::Idle);
        }
        else
            EXPECT_EQ(updater.GetStep(), WirelessFirmwareUpdater::radioPhase);
        EXPECT_EQ(runToEnd(updater), FirmwareUpdater::Done) << product;
        EXPECT_EQ(sim.count(1, 55), 0) << "the Cinvar devices are not checked with 55";
    }
}

TEST_F(WirelessUpdateTest, FailedFirstPassEndsFailedAndRepeatsAreCapped)
{
    loaders();
    // The bridge archive lacks the transmitter's application image: every transfer fails,
    // while the offset query, loader and HEX phases before it keep succeeding.
    builtIn[LumoFirmwareUpdater::bridgeArchiveName] = zipArchiveOfSize(
        { { "MorviPp-no-nrf_v0020.spihex", mainHex(0) }, { "nRF52Pp_v0020.hex", radioHex(0) } },
        LumoFirmwareUpdater::bridgeArchiveSize);
    builtIn["Lumo_2.50_ee7582e.zip"] = zipArchiveOfSize({ { "lumo_tx_2.50_ee7582e_ota.bin", randomBytes(1509000, 6) } },
                                                         1509483);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 30, "OLD-TX", 0x0180);
    devices.Scan();
    LumoFirmwareUpdater updater(devices, updaterThread, service, clock);

    ASSERT_EQ(run(updater, idOf(30, "OLD-TX"), 2000), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(1, 97), 0) << "no second pass after a failed first one";
    EXPECT_LE(sim.count(1, 79), WirelessFirmwareUpdater::maxReturns + 1);
    EXPECT_GE(sim.count(1, 79), 2);
}

TEST_F(WirelessUpdateTest, OffsetQueryRestartsTheDeviceUntilItAnswers)
{
    struct Case
    {
        int refusals;
        FirmwareUpdater::State result;
    };
    builtIn["Skarn_1.33_f0cc905.zip"] = zipArchiveOfSize({ { "skarn_tx_1.33_f0cc905_ota.bin", randomBytes(1536 * 4, 9) } },
                                                          1917960);
    for (const auto& c : { Case { 2, FirmwareUpdater::Done }, Case { 6, FirmwareUpdater::Failed } })
    {
        SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 86, "SKARN-" + std::to_string(c.refusals), 0x0133);
        sim.applicationSize = 1536 * 4;
        sim.refuseOffsetQueries = c.refusals;
        devices.Scan();
        SkarnFirmwareUpdater updater(devices, updaterThread, service, clock);
        EXPECT_EQ(run(updater, idOf(86, sim.serial)), c.result) << c.refusals;
        EXPECT_EQ(sim.count(1, 79), std::min(c.refusals, 5) + 1) << c.refusals;
        // One restart per refused query that is tried again, one at the end.
        EXPECT_EQ(sim.restarts(), std::min(c.refusals, 5) + 1) << c.refusals;
    }
}

// A downloaded archive can hold an application image larger than any device takes (deflated, it
// is small): the update ends failed before the device is asked anything or programmed.
TEST_F(WirelessUpdateTest, AnApplicationImageNoDeviceTakesEndsTheUpdateBeforeAnythingIsProgrammed)
{
    juce::MemoryBlock tooLarge(wirelessupdate::largestApplicationImage + 1536, true);
    builtIn["Skarn_1.33_f0cc905.zip"] = zipArchiveOfSize(
        { { "lumo.5_nordic_tx_0.25_3185fec.hex", radioHex(0) }, { "skarn_tx_1.33_f0cc905_ota.bin", tooLarge } }, 1917960,
        true);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 86, "SKARN-LARGE", 0x0133);
    sim.applicationSize = (std::uint32_t) tooLarge.getSize();
    devices.Scan();
    SkarnFirmwareUpdater updater(devices, updaterThread, service, clock);
    EXPECT_EQ(run(updater, idOf(86, "SKARN-LARGE")), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.count(1, 79), 0) << "no offset query";
    EXPECT_EQ(sim.count(1, 104), 0) << "no radio preparation";
    EXPECT_TRUE(sim.radio.empty());
    EXPECT_TRUE(sim.blockOffsets().empty());
}

TEST_F(WirelessUpdateTest, UnsupportedDeviceEndsFailedAfterOneSliceWithARestart)
{
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 68, "NOT-SKARN");
    devices.Scan();
    SkarnFirmwareUpdater updater(devices, updaterThread, service, clock);
    EXPECT_EQ(run(updater, idOf(68, "NOT-SKARN"), 1), FirmwareUpdater::Failed);
    EXPECT_EQ(sim.restarts(), 1);
    EXPECT_EQ(sim.count(1, 79), 0);
}

TEST_F(WirelessUpdateTest, HoldKeepsTheLimitFromEndingTheUpdate)
{
    builtIn["Skarn_1.33_f0cc905.zip"] = zipArchiveOfSize({ { "skarn_tx_1.33_f0cc905_ota.bin", randomBytes(1536 * 2, 9) } },
                                                          1917960);
    SimulatedWirelessUpdateDevice sim(backend, QuorVendorId, 86, "HOLD");
    sim.applicationSize = 1536 * 2;
    devices.Scan();
    SkarnFirmwareUpdater updater(devices, updaterThread, service, clock);
    const auto id = idOf(86, "HOLD");
    updater.target.set(id);
    updater.Prepare(id);
    updater.StartUpdate();
    // Held for 20 s in its first state, which has 15 s: nothing happens meanwhile.
    updater.hold.set(true);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(slice(updater, 1000), WirelessFirmwareUpdater::sliceMs);
    EXPECT_EQ(updater.GetStep(), WirelessFirmwareUpdater::waitForDevice);
    EXPECT_TRUE(sim.reports().empty());
    updater.hold.set(false);
    EXPECT_EQ(runToEnd(updater), FirmwareUpdater::Done);
}

} // namespace
} // namespace tessiv::test
