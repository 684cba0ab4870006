// The firmware window's queue against scripted jobs: success, failure and retries, a device that
// goes and comes back, a job that is dropped without a word, back-up first, reset after, and
// what the window and the session show meanwhile.
#include "FirmwareWindowRig.h"

#include "transport/QuorVendorId.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

namespace tessiv::test {
namespace {

using UID = BaseSessionInfo::UID;
using State = FirmwareUpdater::State;

struct FirmwareQueueTest : FirmwareWindowRig
{
    FirmwareQueueTest() { window->shown.set(true); }

    bool busy() const { return window->busy.get(); }
    bool suspended() const { return session->suspended.get(); }

    // Answers the confirmation box that is up with a key.
    void answer(juce::KeyPress key)
    {
        auto* box = ui().Confirmation();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getNumButtons(), 2);
        EXPECT_TRUE(static_cast<juce::Component&>(*box).keyPressed(key));
        ASSERT_TRUE(pumpUntil([this] { return ui().Confirmation() == nullptr; }));
        pumpMessages();
    }
};

TEST_F(FirmwareQueueTest, SuccessfulUpdateHoldsBusyAndSuspendedOnlyWhileItRuns)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    EXPECT_EQ(targets, std::vector<int> { id });
    EXPECT_EQ(updater.flashMode.get(), FirmwareUpdater::Downloaded);

    updater.begin();
    EXPECT_TRUE(busy());
    EXPECT_TRUE(suspended());
    EXPECT_EQ(ui().TitleText(), "Update in Progress");
    EXPECT_EQ(ui().SubtitleText(), "Please do not unplug any of your devices");
    EXPECT_FALSE(ui().CloseButton().isEnabled());
    EXPECT_FALSE(ui().UpdateAllButton().isEnabled());
    EXPECT_TRUE(row(id).inProgress.get());
    EXPECT_TRUE(row(id).Bar().isVisible());
    EXPECT_TRUE(row(id).busy.get());

    updater.progress.set(0.5);
    EXPECT_FLOAT_EQ(row(id).progress.get(), 0.5f);
    updater.statusText.set("Writing block 3");
    EXPECT_EQ(row(id).statusText.get(), "Writing block 3");

    // A device plugged in meanwhile is not listed until the job has ended.
    const int late = plug(58, "K-9", 1, 0, 8);
    EXPECT_EQ(ui().RowOfId(late), nullptr);

    updater.end(FirmwareUpdater::Done);
    pumpMessages();
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    EXPECT_FALSE(row(id).inProgress.get());
    EXPECT_FALSE(row(id).updateFailed.get());
    EXPECT_NE(ui().RowOfId(late), nullptr);
    EXPECT_TRUE(ui().CloseButton().isEnabled());
    EXPECT_EQ(ui().TitleText(), "Available Firmware Updates");
    EXPECT_EQ(ui().CurrentTarget(), -1);
}

TEST_F(FirmwareQueueTest, FailedUpdateIsTriedThreeTimesMoreThenTheNextDeviceStarts)
{
    const int first = plug(59, "K-1", 1, 0, 0);
    const int second = plug(91, "CC-1", 1, 0, 0);
    ui().UpdateAll();
    ASSERT_EQ(targets.size(), 1u);
    const int failing = targets.front();
    const int next = failing == first ? second : first;

    updater.begin();
    for (int attempt = 1; attempt <= 3; ++attempt)
    {
        updater.end(FirmwareUpdater::Failed);
        EXPECT_EQ(ui().RetryCount(), (unsigned) attempt);
        EXPECT_EQ(targets.back(), failing) << attempt;
        EXPECT_EQ(updater.starts, attempt);
        EXPECT_TRUE(busy());
        updater.begin();
        EXPECT_EQ(ui().RetryCount(), (unsigned) attempt) << "a retry keeps its count";
    }
    // The fourth failure in a row ends it.
    updater.end(FirmwareUpdater::Failed);
    EXPECT_TRUE(row(failing).updateFailed.get());
    EXPECT_EQ(row(failing).SecondLineText(), "Could Not Update");
    EXPECT_TRUE(row(failing).RetryButton().isVisible());
    EXPECT_EQ(targets.back(), next);
    EXPECT_TRUE(busy()) << "the next device holds the window";

    updater.begin();
    EXPECT_EQ(ui().RetryCount(), 0u);
    updater.end(FirmwareUpdater::Done);
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(row(failing).updateFailed.get()) << "a failed row keeps its failure until hidden";
}

TEST_F(FirmwareQueueTest, DeviceGoneDuringTheUpdateEndsWithoutRetryAndShowsNotConnected)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    updater.begin();
    bus.unplug(id);
    hid.Scan();
    EXPECT_NE(ui().RowOfId(id), nullptr) << "kept while the job holds it";
    updater.end(FirmwareUpdater::Failed);
    EXPECT_EQ(updater.starts, 0);
    EXPECT_EQ(ui().RetryCount(), 0u);
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    ASSERT_NE(ui().RowOfId(id), nullptr) << "a failed row stays";
    EXPECT_EQ(row(id).SecondLineText(), "Not connected");
    EXPECT_FALSE(row(id).RetryButton().isVisible());
}

TEST_F(FirmwareQueueTest, DeviceThatComesBackUnderAnotherIdIsFoundByItsSerial)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    updater.begin();
    // It restarts out of its bootloader, as its product.
    const int back = bus.reenumerate(id, 58);
    hid.Scan();
    ASSERT_NE(back, id);
    updater.end(FirmwareUpdater::Done);
    EXPECT_FALSE(busy());
    ASSERT_EQ(ui().Rows().size(), 1u);
    auto& r = *ui().Rows().front();
    EXPECT_EQ((int) r.uid.id, hidDeviceId(QuorVendorId, 58, "K-1"));
    EXPECT_TRUE(r.connected.get());
    EXPECT_FALSE(r.updateFailed.get());
}

TEST_F(FirmwareQueueTest, JobDroppedWithoutItsEndLeavesTheWindowFree)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    updater.begin();
    ASSERT_TRUE(busy());
    // Cancelled: the updater lets go of the device and says nothing more.
    updater.target.set(-1);
    ASSERT_TRUE(pumpUntil([this] { return ! busy(); }));
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(row(id).updateFailed.get());
    EXPECT_TRUE(ui().CloseButton().isEnabled());
    EXPECT_EQ(ui().CurrentTarget(), -1);
}

TEST_F(FirmwareQueueTest, HiddenWhileAJobRunsTheWindowIsFreedWhenTheJobLetsGo)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    updater.begin();
    window->shown.set(false);
    EXPECT_TRUE(busy());
    // The job goes on without the window following its signals.
    updater.end(FirmwareUpdater::Done);
    ASSERT_TRUE(pumpUntil([this] { return ! busy(); }));
    EXPECT_FALSE(suspended());
    EXPECT_TRUE(ui().Rows().empty());
}

TEST_F(FirmwareQueueTest, UpdateAllQueuesChargeCasesFirstEachGroupInDisplayOrder)
{
    // Versions that differ are enough, required or not.
    const int kovraA = plug(58, "K-A", 1, 0, 0);
    const int kovraB = plug(58, "K-B", 1, 0, 0);
    const int caseA = plug(90, "CC-A", 1, 0, 0);
    const int caseB = plug(90, "CC-B", 1, 0, 0);
    plug(58, "K-CURRENT", 1, 0, 8);
    std::vector<int> display;
    for (const auto& r : ui().Rows())
        display.push_back(r->Id());
    const auto before = [&display](int a, int b) {
        return std::find(display.begin(), display.end(), a) < std::find(display.begin(), display.end(), b);
    };
    std::vector<int> expected;
    for (auto pair : { std::pair { caseA, caseB }, std::pair { kovraA, kovraB } })
    {
        expected.push_back(before(pair.first, pair.second) ? pair.first : pair.second);
        expected.push_back(before(pair.first, pair.second) ? pair.second : pair.first);
    }

    ui().UpdateAllButton().setEnabled(true);
    ui().UpdateAllButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE(ui().Warning().isVisible()) << "no wireless row";
    std::vector<int> started;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_FALSE(targets.empty());
        started.push_back(targets.back());
        updater.begin();
        updater.end(FirmwareUpdater::Done);
    }
    EXPECT_EQ(started, expected);
    EXPECT_FALSE(busy());
    EXPECT_TRUE(ui().Queue().empty());
}

TEST_F(FirmwareQueueTest, WirelessUpdatesAskFirstUnlessConfirmed)
{
    const int tx = plug(30, "LUMO-TX", 2, 2, 4);
    const int boot = plug(59, "K-1", 1, 0, 0);
    settleBatteries();

    // "Update All" with a wireless row present shows the warning; proceeding updates all.
    ui().UpdateAllButton().triggerClick();
    pumpMessages();
    EXPECT_TRUE(ui().Warning().isVisible());
    EXPECT_TRUE(targets.empty());
    ui().Warning().ReadyButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE(ui().Warning().isVisible());
    ASSERT_EQ(targets.size(), 1u);
    for (int i = 0; i < 2; ++i)
    {
        updater.begin();
        updater.end(FirmwareUpdater::Done);
    }
    std::sort(targets.begin(), targets.end());
    EXPECT_EQ(targets, (std::vector<int> { std::min(tx, boot), std::max(tx, boot) }));
    EXPECT_FALSE(busy());
    targets.clear();

    // "Update" on a wireless row asks; going back starts nothing.
    ui().OnRequestUpdate(row(tx).uid);
    EXPECT_TRUE(ui().Warning().isVisible());
    EXPECT_EQ(ui().Warning().target.get(), row(tx).uid);
    ui().Warning().NotAllButton().triggerClick();
    pumpMessages();
    ui().Warning().GoBackButton().triggerClick();
    pumpMessages();
    EXPECT_FALSE(ui().Warning().isVisible());
    EXPECT_TRUE(targets.empty());

    // A confirmed erase does not ask again; "No" and Escape change nothing.
    ui().OnRequestErase(row(tx).uid);
    answer(juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_TRUE(targets.empty());
    ui().OnRequestErase(row(tx).uid);
    answer(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_FALSE(ui().Warning().isVisible());
    EXPECT_EQ(targets, std::vector<int> { tx });
}

TEST_F(FirmwareQueueTest, BackUpThenUpdateThenFactoryReset)
{
    const int tx = plug(30, "LUMO-TX", 2, 2, 0);
    settleBatteries();
    ASSERT_TRUE(row(tx).holdsRecordings.get());

    ui().OnRequestBackUp(row(tx).uid);
    answer(juce::KeyPress(juce::KeyPress::returnKey));
    EXPECT_EQ(backUp.deviceId.get(), tx);
    EXPECT_TRUE(targets.empty()) << "the back-up comes first";
    EXPECT_TRUE(busy());
    EXPECT_TRUE(suspended());
    EXPECT_EQ(ui().TitleText(), "Backup in Progress");
    EXPECT_TRUE(row(tx).inProgress.get());
    EXPECT_FLOAT_EQ(row(tx).progress.get(), -1.0f);

    backUp.deviceId.set(-1);
    backUp.finished(LumoBackUp::Done);
    EXPECT_FALSE(ui().BackUpFirst());
    EXPECT_EQ(targets, std::vector<int> { tx });
    EXPECT_TRUE(busy());
    updater.begin();
    EXPECT_EQ(ui().TitleText(), "Update in Progress");
    updater.end(FirmwareUpdater::Done);

    // The reset follows on its own; the window stays busy until it ends.
    EXPECT_EQ(resetter.deviceId.get(), tx);
    EXPECT_TRUE(busy());
    EXPECT_EQ(ui().TitleText(), "Factory Reset in Progress");
    EXPECT_TRUE(row(tx).inProgress.get());
    resetter.progress.set(0.5);
    EXPECT_FLOAT_EQ(row(tx).progress.get(), 0.5f);
    resetter.deviceId.set(-1);
    resetter.finished(LumoFactoryResetter::Done);
    pumpMessages();
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    EXPECT_FALSE(row(tx).updateFailed.get());
}

TEST_F(FirmwareQueueTest, FailedBackUpStopsTheQueueAndFailedResetMarksTheRow)
{
    const int tx = plug(30, "LUMO-TX", 2, 2, 0);
    settleBatteries();
    ui().OnRequestBackUp(row(tx).uid);
    answer(juce::KeyPress(juce::KeyPress::returnKey));
    backUp.deviceId.set(-1);
    backUp.finished(LumoBackUp::Failed);
    pumpMessages();
    EXPECT_TRUE(targets.empty()) << "not updated";
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    EXPECT_EQ(row(tx).SecondLineText(), "Backup error");

    ui().OnRequestErase(row(tx).uid);
    answer(juce::KeyPress(juce::KeyPress::returnKey));
    updater.begin();
    EXPECT_FALSE(row(tx).backUpFailed.get());
    updater.end(FirmwareUpdater::Done);
    resetter.deviceId.set(-1);
    resetter.finished(LumoFactoryResetter::Failed);
    pumpMessages();
    EXPECT_TRUE(row(tx).updateFailed.get());
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
}

TEST_F(FirmwareQueueTest, ConsoleLastInUpdateAllKeepsTheWindowBusyUntilItEnds)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    DiscoveredDevice console;
    console.name = "Cambrel";
    console.address = "127.0.0.2";
    console.serialNo = "CAM-1";
    console.swVersion = "0.9.0.1";
    session->cambrelDevices->SetDeviceInfo(7, console);
    session->cambrelUpdater->versions[0] = "1.2.0.950";
    pumpMessages();
    ASSERT_EQ(ui().Rows().size(), 2u);
    ASSERT_TRUE(ui().Rows().back()->IsConsole());

    int consoleEnds = 0;
    sigslot::scoped_connection c = session->cambrelUpdater->finished.connect([&consoleEnds](State) { ++consoleEnds; });
    ui().UpdateAll();
    EXPECT_EQ(targets, std::vector<int> { id });
    updater.begin();
    updater.end(FirmwareUpdater::Done);
    // The console's update runs now; the window shows it busy.
    if (consoleEnds == 0)
    {
        EXPECT_NE(session->cambrelUpdater->deviceId.get(), -1);
        EXPECT_TRUE(busy());
        EXPECT_TRUE(suspended());
        EXPECT_EQ(ui().CurrentTarget(), 7);
    }
    // Without an update service the console's update fails; the window is free again.
    ASSERT_TRUE(pumpUntil([&consoleEnds] { return consoleEnds > 0; }));
    pumpMessages();
    EXPECT_FALSE(busy());
    EXPECT_FALSE(suspended());
    auto* r = ui().FindRow(UID(BaseSessionInfo::Cambrel, 7u));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->updateFailed.get());
}

TEST_F(FirmwareQueueTest, UpdaterStartedFromAnotherThreadReachesTheMessageThread)
{
    const int id = plug(59, "K-1", 1, 0, 0);
    ui().OnRequestUpdate(row(id).uid);
    std::thread worker([this] { updater.begin(); });
    worker.join();
    EXPECT_FALSE(busy()) << "not changed off the message thread";
    ASSERT_TRUE(pumpUntil([this] { return busy(); }));
    EXPECT_TRUE(row(id).inProgress.get());
    updater.end(FirmwareUpdater::Done);
    EXPECT_FALSE(busy());
}

} // namespace
} // namespace tessiv::test
