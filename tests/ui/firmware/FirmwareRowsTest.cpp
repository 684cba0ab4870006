// The rows of the firmware-update window: which buttons, tick and bar their flags show, their
// version texts, and the battery reading of a wireless row.
#include "ui/firmware/FirmwareUpdateItems.h"

#include "platform/FakeHidBackend.h"
#include "support/MessageLoop.h"
#include "support/SimulatedWirelessDevice.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

namespace tessiv::test {
namespace {

using Item = FirmwareUpdateComponent::Item;
using Battery = Item::BatteryState;

// The defaults describe a connected row with nothing pending, so a table entry names just the
// flags that differ; `{}` is the up-to-date row that shows the tick.
struct Flags
{
    bool required = false, failed = false, reset = false, recordings = false, running = false, low = false,
         connected = true, relayed = false;
};

// There is no field for the back-up button, because shownOf() checks that it shows exactly when
// the erase button does.
struct Shown
{
    bool update = false, erase = false, retry = false, tick = false, bar = false;
};

// Battery state and `here` go in through the constructor, while the flags are set afterwards one
// at a time. The row passes through mixed states on the way, and the caller sees it after the last
// set.
std::unique_ptr<Item> rowWith(const Flags& f, Battery battery = Battery::None, bool here = true)
{
    auto row = std::make_unique<Item>(BaseSessionInfo::UID(25, 7), "S-7", nullptr, battery, here, 0);
    row->updateRequired.set(f.required);
    row->updateFailed.set(f.failed);
    row->resetAfterUpdate.set(f.reset);
    row->holdsRecordings.set(f.recordings);
    row->inProgress.set(f.running);
    row->batteryLow.set(f.low);
    row->connected.set(f.connected);
    row->reachableThroughReceiver.set(f.relayed);
    return row;
}

// isVisible() reports a component's own flag, not whether its parents show, so the row can be
// examined without a window. A mismatch within the red pair is a non-fatal failure, and the result
// is still returned.
Shown shownOf(Item& row)
{
    EXPECT_EQ(row.EraseButton().isVisible(), row.BackUpButton().isVisible()) << "the red pair shows together";
    return { row.UpdateButton().isVisible(), row.EraseButton().isVisible(), row.RetryButton().isVisible(),
             row.TickMark().isVisible(), row.Bar().isVisible() };
}

TEST(FirmwareRows, FlagsDecideButtonsTickAndBar)
{
    struct Case
    {
        const char* what;
        Flags flags;
        Shown shown;
        Battery battery = Battery::None;
        bool here = true;
    };
    // With an update required, `reset` alone still leaves the update button; `reset` together with
    // `recordings` swaps it for the erase and back-up pair. After a failure, `reset` takes even
    // the retry button away. A low battery, or one still being checked, hides the button and the
    // tick alike.
    const std::vector<Case> table {
        { "current", {}, { .tick = true } },
        { "update required", { .required = true }, { .update = true } },
        { "required, recordings to keep", { .required = true, .reset = true, .recordings = true }, { .erase = true } },
        { "required with a reset but no recordings", { .required = true, .reset = true }, { .update = true } },
        { "failed, connected", { .required = true, .failed = true }, { .retry = true } },
        { "failed, unplugged", { .required = true, .failed = true, .connected = false }, {} },
        { "failed with a reset to follow", { .required = true, .failed = true, .reset = true }, {} },
        { "running", { .required = true, .running = true }, { .bar = true } },
        { "running through the receiver", { .required = true, .running = true, .relayed = true }, {} },
        { "battery low", { .required = true, .low = true }, {} },
        { "battery low, current", { .low = true }, {} },
        { "battery being checked", { .required = true }, {}, Battery::Checking },
        { "current, battery being checked", {}, {}, Battery::Checking },
        { "battery known", { .required = true }, { .update = true }, Battery::Known },
        { "not updatable here", { .required = true }, {}, Battery::None, false },
        { "current, not updatable here", {}, { .tick = true }, Battery::None, false },
    };
    for (const auto& c : table)
    {
        auto row = rowWith(c.flags, c.battery, c.here);
        const auto s = shownOf(*row);
        EXPECT_EQ(s.update, c.shown.update) << c.what;
        EXPECT_EQ(s.erase, c.shown.erase) << c.what;
        EXPECT_EQ(s.retry, c.shown.retry) << c.what;
        EXPECT_EQ(s.tick, c.shown.tick) << c.what;
        EXPECT_EQ(s.bar, c.shown.bar) << c.what;
    }
}

TEST(FirmwareRows, ButtonsAskTheWindowAndAreDisabledWhileBusy)
{
    auto row = rowWith({ .required = true });
    std::vector<std::string> asked;
    row->updateRequested.connect([&](BaseSessionInfo::UID) { asked.push_back("update"); });
    row->eraseRequested.connect([&](BaseSessionInfo::UID) { asked.push_back("erase"); });
    row->backUpRequested.connect([&](BaseSessionInfo::UID) { asked.push_back("backup"); });

    // triggerClick() posts a message instead of calling the handler, so nothing is recorded until
    // messages are pumped. Hidden buttons answer too, which lets one row exercise all four.
    const auto click = [](juce::Button& b) {
        b.triggerClick();
        pumpMessages();
    };
    click(row->UpdateButton());
    click(row->EraseButton());
    click(row->BackUpButton());
    // Retry asks for an erasing update when a reset follows.
    click(row->RetryButton());
    // The same button now emits eraseRequested: the fourth entry below is "update", the fifth
    // "erase".
    row->resetAfterUpdate.set(true);
    click(row->RetryButton());
    EXPECT_EQ(asked, (std::vector<std::string> { "update", "erase", "backup", "update", "erase" }));

    row->busy.set(true);
    for (auto* b : { &row->UpdateButton(), &row->RetryButton(), &row->EraseButton(), &row->BackUpButton() })
        EXPECT_FALSE(b->isEnabled());
    row->busy.set(false);
    EXPECT_TRUE(row->UpdateButton().isEnabled());
}

TEST(FirmwareRows, VersionTextsAndTheirColour)
{
    struct Case
    {
        FirmwareVersion current, available;
        bool required;
        const char* line;
        juce::uint32 colour;
    };
    // Equal versions give one number, with "!" and orange when an update is still required.
    // Differing versions give both numbers in red, whatever the flag says.
    for (const auto& c : { Case { { 1, 2, 3 }, { 1, 2, 3 }, false, "1.2.3", Item::green },
                           Case { { 1, 2, 3 }, { 1, 2, 3 }, true, "1.2.3!", Item::orange },
                           Case { { 1, 2, 3 }, { 1, 3, 0 }, false, "1.2.3 \xe2\x86\x92 1.3.0", Item::red },
                           Case { { 1, 2, 3 }, { 1, 3, 0 }, true, "1.2.3 \xe2\x86\x92 1.3.0", Item::red } })
    {
        auto row = rowWith({ .required = c.required });
        row->currentVersion.set(c.current);
        row->availableVersion.set(c.available);
        // The literals hold UTF-8 bytes, and juce::String's plain const char* constructor expects
        // ASCII, hence CharPointer_UTF8.
        EXPECT_EQ(row->SecondLineText(), juce::String(juce::CharPointer_UTF8(c.line)));
        EXPECT_EQ(row->SecondLineColour(), juce::Colour(c.colour)) << c.line;
        // An offered version that differs while nothing is required: the tick, no button.
        if (! c.required)
        {
            EXPECT_TRUE(row->TickMark().isVisible()) << c.line;
        }
    }
}

TEST(FirmwareRows, FailureTextFollowsConnectionAndBackUp)
{
    auto row = rowWith({ .required = true, .failed = true });
    EXPECT_EQ(row->SecondLineText(), "Could Not Update");
    // updateFailed is still true here: a lost connection wins over the failure text.
    row->connected.set(false);
    EXPECT_EQ(row->SecondLineText(), "Not connected");
    row->connected.set(true);
    // Cleared first, so the back-up text is checked without an update failure competing for the
    // line.
    row->updateFailed.set(false);
    row->backUpFailed.set(true);
    EXPECT_EQ(row->SecondLineText(), "Backup error");
    EXPECT_EQ(row->SecondLineColour(), juce::Colour(Item::orange));
}

TEST(FirmwareRows, ConsoleRowShowsItsBuildTexts)
{
    FirmwareUpdateComponent::ItemWithBuildN row(BaseSessionInfo::UID(29, 5), "CAM-5", nullptr);
    row.currentBuild.set("1.2.0.900");
    row.availableBuild.set("1.2.0.950");
    row.updateRequired.set(true);
    EXPECT_EQ(row.currentText, "1.2.0.900");
    EXPECT_EQ(row.availableText, "1.2.0.950");
    row.availableBuild.set("1.2.0.900");
    EXPECT_TRUE(row.availableText.isEmpty());
    // The plain row's handling of `updateRequired` never overwrites the builds.
    row.updateRequired.set(false);
    EXPECT_EQ(row.currentText, "1.2.0.900");
}

TEST(FirmwareRows, ProgressReachesTheBarAndStatusTheLabel)
{
    auto row = rowWith({ .required = true, .running = true });
    row->progress.set(0.25f);
    row->statusText.set("Writing");
    // 0.25 is exact in both float and double, so the comparison survives the widening; 0.1f would
    // not.
    EXPECT_DOUBLE_EQ(row->BarValue(), 0.25);
    EXPECT_EQ(row->StatusLabel().getText(), "Writing");
    row->setBounds(0, 0, 363, 55);
    // The status text lies over the bar: both get the same rectangle, whose right edge, 203 + 150
    // = 353, stays 10 pixels inside the row's width of 363.
    EXPECT_EQ(row->StatusLabel().getBounds(), row->Bar().getBounds());
    EXPECT_EQ(row->Bar().getBounds(), juce::Rectangle<int>(203, 22, 150, 20));
}

//==============================================================================
// The battery row

struct BatteryRowTest : ::testing::Test
{
    // Declaration order matters: members are destroyed in reverse, so the worker goes first, and
    // its jobs end while the clock and the device layer still exist.
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    platform::FakeClock clock;
    juce::ThreadPool worker { 1 };

    // The row opens the device of this id once it is connected, so a test scans the device in
    // before that.
    std::unique_ptr<FirmwareUpdateComponent::ItemWithBattery> rowFor(int id)
    {
        return std::make_unique<FirmwareUpdateComponent::ItemWithBattery>(BaseSessionInfo::UID(5, (std::uint32_t) id),
                                                                          "RX", nullptr, hid, clock, worker);
    }
};

TEST_F(BatteryRowTest, ChecksForASettlingTimeThenReadsOnceOffTheMessageThread)
{
    struct Case
    {
        std::uint8_t battery;
        bool low;
    };
    for (const auto& c : { Case { 3, true }, Case { 60, false } })
    {
        const std::string serial = "RX-" + std::to_string(c.battery);
        SimulatedWirelessDevice rx(backend, { .vendorId = QuorVendorId, .productId = 31, .serialNumber = serial,
                                              .uniqueId = serial });
        rx.setValue(0, { c.battery });
        hid.Scan();
        const int id = hidDeviceId(QuorVendorId, 31, serial);
        auto row = rowFor(id);
        row->connected.set(true);
        EXPECT_EQ(row->batteryState, Item::BatteryState::Checking);
        EXPECT_TRUE(row->HoldsDeviceOpen());
        EXPECT_TRUE(row->IsPolling());

        // Nothing before 1500 ms have passed.
        clock.advance(1500);
        // The callback is called by hand because the fake clock does not drive JUCE timers. At
        // exactly 1500 ms no reading starts, at 1501 it does, so the limit itself still counts as
        // settling.
        row->timerCallback();
        EXPECT_FALSE(row->Reading());
        clock.advance(1);
        row->timerCallback();
        EXPECT_TRUE(row->Reading());
        ASSERT_TRUE(pumpUntil([&] { return row->batteryState == Item::BatteryState::Known; }));
        EXPECT_EQ(row->batteryLow.get(), c.low) << (int) c.battery;
        EXPECT_EQ(row->UpdateButton().isVisible(), false);

        // One reading per connection.
        rx.setValue(0, { (std::uint8_t) (c.low ? 90 : 2) });
        clock.advance(5000);
        row->timerCallback();
        EXPECT_FALSE(row->Reading());
        EXPECT_EQ(row->batteryLow.get(), c.low);
    }
}

TEST_F(BatteryRowTest, ReadingIsMadeOnAWorkerAndAFailedOneLeavesTheFlagAnnounced)
{
    // A device that never answers: the reading waits out its limit on the worker.
    SimulatedWirelessDevice rx(backend, { .vendorId = QuorVendorId, .productId = 31, .serialNumber = "MUTE", .uniqueId = "mute" });
    rx.setFault(9, 0, SimulatedWirelessDevice::Fault::silent);
    hid.Scan();
    auto row = rowFor(hidDeviceId(QuorVendorId, 31, "MUTE"));
    row->connected.set(true);
    int announced = 0;
    // Connected after `connected` is set, so the counter sees what the reading announces and
    // nothing earlier.
    sigslot::scoped_connection c = row->batteryLow.changed.connect([&announced](bool) { ++announced; });
    clock.advance(2000);
    row->timerCallback();
    // The message thread did not wait for the device: the answer comes back as a message.
    EXPECT_TRUE(row->Reading());
    EXPECT_EQ(row->batteryState, Item::BatteryState::Checking);
    ASSERT_TRUE(pumpUntil([&] { return row->batteryState == Item::BatteryState::Known; }));
    // A failed reading counts as not low, and the state still moves on to Known; a row left in
    // Checking would keep its buttons hidden. `changed` fires once although the value stays false,
    // so listeners learn that the check is over.
    EXPECT_FALSE(row->batteryLow.get());
    EXPECT_EQ(announced, 1);
}

TEST_F(BatteryRowTest, BusyOrUnpluggedStopsPollingAndClosesTheDevice)
{
    SimulatedWirelessDevice rx(backend, { .vendorId = QuorVendorId, .productId = 31, .serialNumber = "POLL", .uniqueId = "poll" });
    hid.Scan();
    const int id = hidDeviceId(QuorVendorId, 31, "POLL");
    auto row = rowFor(id);
    row->connected.set(true);
    EXPECT_TRUE(hid.IsOpen(id));
    // Opening and closing follow the flags at once, without a timer call. The device is held while
    // the row is connected and not busy: clearing `busy` reopens it because `connected` is still
    // true.
    row->busy.set(true);
    EXPECT_FALSE(row->IsPolling());
    EXPECT_FALSE(hid.IsOpen(id));
    row->busy.set(false);
    EXPECT_TRUE(hid.IsOpen(id));
    row->connected.set(false);
    EXPECT_FALSE(row->IsPolling());
    EXPECT_FALSE(hid.IsOpen(id));

    // Connected again: checking starts over, and an answer meant for the last connection is dropped.
    row->connected.set(true);
    EXPECT_EQ(row->batteryState, Item::BatteryState::Checking);
}

} // namespace
} // namespace tessiv::test
