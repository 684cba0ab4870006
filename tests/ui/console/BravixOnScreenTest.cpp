// The audio console's pages as a user meets them: the simulated console chosen by a click on
// its tile in the real main window, its home page, "Transfer Recordings" and the title bar's
// back button, which takes the console out of transfer mode; and the console's show import,
// which covers the pages until it ends, Escape or not.
#include "console/EngineViews.h"
#include "console/SyncTreeDevice.h"
#include "ui/console/ShowControl.h"
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/kit/LockoutOverlays.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/ReaderGate.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace tessiv::test;

namespace {

// The console as it stands before the application connects: the bridged-console fixture with
// every property the application's views read (so that connecting writes few defaults to it),
// a card that holds recordings, transfer mode (2) and no show import.
juce::ValueTree consoleAtRest()
{
    auto root = bridgedConsoleAtRest();
    auto system = root.getChildWithName("SYSTEM");
    getChildOfTypeAt(system, "STORAGEVOLUME", 0).setProperty("storageVolumeState", "1000|500|1|1|1", nullptr);
    root.getOrCreateChildWithName("OUTPUT", nullptr).setProperty("outputMultiMode", 2, nullptr);
    root.getOrCreateChildWithName("SHOWCONTROL", nullptr).setProperty("showControlImport", -1, nullptr);
    return root;
}

} // namespace

TEST(ConsoleOnScreen, TransferRecordingsAndBackLeaveTransferMode)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(consoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }))
        << "no home page; the screen is in " << app.screenshot("no-home").getFullPathName();
    auto* home = dynamic_cast<BravixHomePanelBravixTamlo*>(host.homePage.get());
    ASSERT_NE(home, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return home->transferButton->isEnabled(); }))
        << "the console's storage state did not arrive";
    ASSERT_TRUE(pollWhilePumping(
        [&] { return (int) app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).info.consoleCommon.outputMultiMode.get() == 2; }))
        << "the console's transfer mode did not arrive";

    // The application writes the defaults of what the console's state leaves out; the back
    // action's write goes after them.
    ASSERT_TRUE(app.consoleLinkDrained());

    app.click(*home->transferButton);
    ASSERT_TRUE(pollWhilePumping([&] { return app.engine().bravixUIMode.get() == BravixTransferRecordings; }))
        << "the click on Transfer Recordings; the screen is in " << app.screenshot("transfer").getFullPathName();

    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return bar->backButton->isShowing(); }));
    app.click(*bar->backButton);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("OUTPUT")["outputMultiMode"] == 0; }))
        << "the console is still in transfer mode: the record holds "
        << (int) app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).info.consoleCommon.outputMultiMode.get()
        << ", the console took " << console.writesReceived("outputMultiMode").size() << " writes of it";
    EXPECT_TRUE(pollWhilePumping([&] { return app.engine().bravixUIMode.get() == BravixMain; }));
    EXPECT_TRUE(pollWhilePumping([&] { return home->isShowing(); })) << "back on the home page";
}

TEST(ConsoleOnScreen, ShowImportCoversThePagesUntilItEnds)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(consoleAtRest());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    auto& host = *app.host().bravixSettings;
    ASSERT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }));

    console.state.getChildWithName("SHOWCONTROL").setProperty("showControlImport", 0, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return host.showImportLockout->isShowing(); }))
        << "the console's show import did not cover the pages";
    const auto centre = app.screenCentreOf(host);
    auto* hit = app.window().getComponentAt(app.window().getLocalPoint(nullptr, centre));
    EXPECT_TRUE(hit == host.showImportLockout.get() || host.showImportLockout->isParentOf(hit))
        << "a click on the pages reaches the cover";
    app.screenshot("show-import");

    app.x.press(app.window(), "Escape");
    pumpMessages(300);
    EXPECT_TRUE(host.showImportLockout->isShowing()) << "Escape leaves the cover up";

    console.state.getChildWithName("SHOWCONTROL").setProperty("showControlImport", -1, nullptr);
    EXPECT_TRUE(pollWhilePumping([&] { return ! host.showImportLockout->isVisible(); }));
    EXPECT_TRUE(host.homePage->isShowing());
}

// A console whose link stalls, as the user meets it from its tile: first in the middle of its
// first full sync ("SYNCHRONIZING DEVICE" and then, after the time-out, "SYNC FAILURE. RETRY?"
// with its retry button), then in the middle of a change while its page is shown. The console
// counts what it is asked: nothing while the link is stopped, the state again after the retry.
TEST(ConsoleOnScreen, ALinkThatStallsShowsTheFailureAndTheRetryBringsThePageBack)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    // The link gives up a stalled message on the session's clock too, which the test moves on.
    app.adjustPlatform = [&app](AppPlatform& p) {
        p.adjustEngine = [&app, inner = p.adjustEngine](TessivEngineOptions& o) {
            inner(o);
            o.session.consoleLink.clock = &app.sessionClock;
        };
    };
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(consoleAtRest());
    console.holdOutgoingFrom(1);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    auto& overlay = *app.content().syncingOverlay;
    auto& host = *app.host().bravixSettings;

    ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && console.heldChunks() > 0; }))
        << "the console's first chunk did not come; the screen is in " << app.screenshot("no-sync").getFullPathName();
    EXPECT_TRUE(overlay.errorText.get().isEmpty()) << "SYNCHRONIZING DEVICE first";
    EXPECT_FALSE(overlay.errorLabel.isVisible());

    const auto failureShown = [&] {
        return overlay.isShowing() && overlay.errorText.get() == SyncTreeDevice::noAnswerText
               && overlay.errorLabel.isShowing() && overlay.errorLabel.getText() == SyncTreeDevice::noAnswerText
               && app.reachable(overlay.retryButton);
    };
    ASSERT_TRUE(app.advanceSessionClockUntil(failureShown, 30000))
        << "no failure; the screen is in " << app.screenshot("stalled-first-sync").getFullPathName();

    // Stopped: the console is asked nothing more, however long the user waits.
    pumpMessages(300);
    const int asked = console.fullSyncRequestsReceived();
    for (int i = 0; i < 5; ++i)
    {
        app.sessionClock.advance(5000);
        pumpMessages(300);
    }
    EXPECT_EQ(console.fullSyncRequestsReceived(), asked);
    EXPECT_TRUE(failureShown());

    const auto retried = [&](const char* when) {
        const int before = console.fullSyncRequestsReceived();
        console.releaseHeld();
        app.click(overlay.retryButton);
        EXPECT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }))
            << when << ": the retry did not bring the page back; the screen is in "
            << app.screenshot(juce::String("not-retried-") + when).getFullPathName();
        EXPECT_GT(console.fullSyncRequestsReceived(), before) << when;
        EXPECT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); })) << when;
        EXPECT_TRUE(app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).info.consoleCommon.syncFailure.get().isEmpty());
    };
    retried("first sync");

    // While the page is shown, a change from the console stops after its first chunk.
    ASSERT_TRUE(app.consoleLinkDrained());
    console.holdOutgoingFrom(1);
    console.state.getChildWithName("SYSTEM").setProperty("longText", juce::String::repeatedString("x", 700), nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return console.heldChunks() > 0; }));
    ASSERT_TRUE(app.advanceSessionClockUntil([&] { return overlay.isShowing(); }, 10000))
        << "the stall went unnoticed; the screen is in " << app.screenshot("stalled-change").getFullPathName();
    EXPECT_TRUE(app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).info.consoleCommon.commsActive.get());
    ASSERT_TRUE(app.advanceSessionClockUntil(failureShown, 30000))
        << "no failure; the screen is in " << app.screenshot("stalled-change-failure").getFullPathName();
    retried("page shown");
}

// A console whose state is larger than the input ring, sent at once to a reader held back, as the
// user meets it from its tile: each full sync overflows the ring and the link asks again, a
// bounded number of times, then the page says "SYNC FAILURE. RETRY?" with why; the console is
// asked nothing more and nothing is written to it. The retry, with the console sending at a pace
// the reader keeps up with, brings the page back.
TEST(ConsoleOnScreen, AStateLargerThanTheInputRingShowsTheFailureAndTheRetryBringsThePageBack)
{
    if (! runOnOwnDisplay(true))
        return;
    ReaderGate reader;
    AppOnScreen app;
    const ReaderGate::KeptUpAtEnd keptUp { reader };
    app.adjustPlatform = [&app, &reader](AppPlatform& p) {
        p.adjustEngine = [&app, &reader, inner = p.adjustEngine](TessivEngineOptions& o) {
            inner(o);
            o.session.consoleLink.clock = &app.sessionClock;
            o.session.consoleLink.receiveClock = &reader;
        };
    };
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    auto state = consoleAtRest();
    // About 1.2 MB: some 4700 chunks, against a ring of 4096 reports.
    state.getChildWithName("SYSTEM").setProperty("bulk", juce::String::repeatedString("0123456789", 120000), nullptr);
    console.loadState(state);
    console.holdOutgoingFrom(0);
    reader.hold();
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));
    auto& overlay = *app.content().syncingOverlay;
    auto& host = *app.host().bravixSettings;
    const auto& link = app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).info.consoleCommon;

    const auto failureShown = [&] {
        return overlay.isShowing() && overlay.errorText.get() == SyncTreeDevice::brokenStateText
               && overlay.errorLabel.isShowing() && overlay.errorLabel.getText() == SyncTreeDevice::brokenStateText
               && app.reachable(overlay.retryButton);
    };
    const int tries = HidSyncMultiClientConnection::Timing {}.maxFullSyncTries;
    for (int round = 0; round < 3 * tries && ! failureShown(); ++round)
    {
        ASSERT_TRUE(pollWhilePumping([&] { return failureShown() || (console.heldChunks() > 0 && reader.readerHeld()); }))
            << "round " << round << "; the screen is in " << app.screenshot("no-full-sync").getFullPathName();
        if (failureShown())
            break;
        EXPECT_TRUE(overlay.isShowing() && overlay.errorText.get().isEmpty()) << "SYNCHRONIZING DEVICE meanwhile";
        console.releaseHeld();
        console.holdOutgoingFrom(0);
        const int asked = console.fullSyncRequestsReceived();
        app.sessionClock.advance(HidSyncMultiClientConnection::Timing {}.minResyncIntervalMs);
        reader.letThrough();
        ASSERT_TRUE(pollWhilePumping([&] { return failureShown() || console.fullSyncRequestsReceived() > asked; }))
            << "round " << round;
    }
    ASSERT_TRUE(pollWhilePumping(failureShown))
        << "still asking after " << console.fullSyncRequestsReceived() << " full syncs; the screen is in "
        << app.screenshot("overflowing").getFullPathName();
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries);

    // Stopped: the console is asked nothing more, and nothing was written to it.
    reader.keepUp();
    console.releaseHeld();
    console.holdOutgoingFrom(0);
    for (int i = 0; i < 4; ++i)
    {
        app.sessionClock.advance(5000);
        pumpMessages(200);
    }
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries);
    EXPECT_TRUE(console.propertyMessagesReceived().empty()) << "the console was written to";
    EXPECT_TRUE(failureShown());

    // The retry; the console's state now comes a quarter of the ring at a time, each part read
    // before the next leaves.
    app.click(overlay.retryButton);
    ASSERT_TRUE(pollWhilePumping([&] { return console.heldChunks() > 0; }));
    EXPECT_TRUE(link.syncFailure.get().isEmpty());
    auto* model = dynamic_cast<SyncTreeDevice*>(app.engine().session->FindDevice(app.uidOf("BRAVIX-1")).model.get());
    ASSERT_NE(model, nullptr);
    auto* hid = dynamic_cast<HidSyncMultiClientConnection*>(model->connection.get());
    ASSERT_NE(hid, nullptr);
    while (console.heldChunks() > 0)
    {
        const auto joined = hid->chunksJoined();
        const int batch = std::min(console.heldChunks(), (int) HidDevices::ringSlots / 4);
        console.releaseHeld(batch);
        ASSERT_TRUE(pollWhilePumping([&] { return hid->chunksJoined() >= joined + (std::uint64_t) batch; }));
    }
    console.releaseHeld();
    EXPECT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }))
        << "the retry did not bring the page back; the screen is in " << app.screenshot("not-retried").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return host.homePage != nullptr && host.homePage->isShowing(); }));
    EXPECT_EQ(console.fullSyncRequestsReceived(), tries + 1);
}
