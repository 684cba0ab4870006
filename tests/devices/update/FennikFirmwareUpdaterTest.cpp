// The small-system updater against a simulated receiver with two transmitters, on the scripted
// clock.
#include "devices/update/FennikFirmwareUpdater.h"

#include "update/FirmwareVersion.h"

#include "UpdateRig.h"

namespace tessiv::test {
namespace {

struct FennikTest : UpdateRig
{
    std::vector<FirmwareVersionRecord> savedList = firmwareVersionList;
    juce::MemoryBlock tx = randomBytes(752640, 1), rx = randomBytes(723968, 2);
    FennikFirmwareUpdater updater { devices, updaterThread, service, clock };

    FennikTest()
    {
        firmwareVersionList = { { 106, { 1, 0, 4 }, "1.0.4", std::nullopt } };
        builtIn["fennik_app_1.04_b3d9117.zip"] = zipArchiveOfSize(
            { { "fennik_tx_1.04_b3d9117_92_ota.bin", tx }, { "fennik_rx_1.04_b3d9117_92_ota.bin", rx } }, 1476898);
        // The archive's size may have cut the receiver's image.
        juce::ZipFile zip(new juce::MemoryInputStream(builtIn["fennik_app_1.04_b3d9117.zip"], false), true);
        std::unique_ptr<juce::InputStream>(zip.createStreamForEntry(1))->readIntoMemoryBlock(rxEntry);
    }

    ~FennikTest() override { firmwareVersionList = savedList; }

    juce::MemoryBlock rxEntry;

    std::optional<FirmwareUpdater::State> run(SimulatedFennikReceiver& sim)
    {
        devices.Scan();
        const auto id = idOf(106, sim.serial);
        updater.target.set(id);
        updater.Prepare(id);
        updater.StartUpdate();
        return runToEnd(updater, 400);
    }

    static juce::MemoryBlock wholeBlocks(const juce::MemoryBlock& image, std::size_t block)
    {
        return juce::MemoryBlock(image.getData(), image.getSize() / block * block);
    }
};

TEST_F(FennikTest, CurrentTransmittersLeaveTheReceiverAlone)
{
    SimulatedFennikReceiver sim(backend, QuorVendorId, 0x0030);
    std::vector<juce::String> texts;
    sigslot::scoped_connection c = updater.statusText.changed.connect([&texts](const juce::String& t) { texts.push_back(t); });
    ASSERT_EQ(run(sim), FirmwareUpdater::Done);
    EXPECT_EQ(updater.PartList(), std::vector<int> { 2 });
    EXPECT_EQ(texts, std::vector<juce::String> { "RX" });
    EXPECT_EQ(sim.count(1, 79), 1);
    EXPECT_EQ(sim.count(65), 0);
    EXPECT_TRUE(cmpEqual(wholeBlocks(rxEntry, 1536), sim.image(2)));
}

TEST_F(FennikTest, TransmitterBehindIsUpdatedThroughTheReceiverFirst)
{
    SimulatedFennikReceiver sim(backend, QuorVendorId, 0x0030);
    sim.transmitterVersion[0] = 0x0103; // 1.0.3: behind
    sim.transmitterVersion[1] = 0;      // none
    ASSERT_EQ(run(sim), FirmwareUpdater::Done);
    EXPECT_EQ(updater.PartList(), (std::vector<int> { 0, 2 }));
    EXPECT_TRUE(cmpEqual(wholeBlocks(tx, 2016), sim.image(0)));
    EXPECT_TRUE(sim.image(1).empty());
    const auto sizes = sim.blockSizes(0);
    EXPECT_TRUE(std::all_of(sizes.begin(), sizes.end(), [](int s) { return s == 2016; }));
    EXPECT_TRUE(cmpEqual(wholeBlocks(rxEntry, 1536), sim.image(2)));
}

TEST_F(FennikTest, TransmitterThatCannotStartMakesTheUpdateFailAndIsNamed)
{
    SimulatedFennikReceiver sim(backend, QuorVendorId, 0x0030);
    sim.transmitterVersion[0] = 0x0103;
    sim.neverReady[0] = true;
    ASSERT_EQ(run(sim), FirmwareUpdater::Failed);
    EXPECT_TRUE(updater.statusText.get().contains("TX1")) << updater.statusText.get();
    // The receiver's own part still ran.
    EXPECT_TRUE(cmpEqual(wholeBlocks(rxEntry, 1536), sim.image(2)));
}

TEST_F(FennikTest, SupportStartsAtReceiverFirmwareZeroThreeZero)
{
    for (const auto& [release, result] : { std::pair { std::uint16_t { 0x0029 }, FirmwareUpdater::Failed },
                                           std::pair { std::uint16_t { 0x0030 }, FirmwareUpdater::Done } })
    {
        SimulatedFennikReceiver sim(backend, QuorVendorId, release, "FEN-" + std::to_string(release));
        EXPECT_EQ(run(sim), result) << release;
    }
}

TEST_F(FennikTest, EndStatusOfABlockDecides)
{
    for (const auto& [status, result] : { std::pair { 'D', FirmwareUpdater::Done }, std::pair { 'O', FirmwareUpdater::Failed } })
    {
        SimulatedFennikReceiver sim(backend, QuorVendorId, 0x0030, std::string("FEN-") + status);
        sim.endStatus = (std::uint8_t) status;
        EXPECT_EQ(run(sim), result) << status;
    }
}

} // namespace
} // namespace tessiv::test
