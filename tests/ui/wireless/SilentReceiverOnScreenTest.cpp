// A receiver that answers nothing, plugged in while the window is up, in the whole application
// under openbox: its self-check questions wait on a worker (the device clock holds every wait
// until the test opens it), the window goes on answering clicks meanwhile (another receiver's
// tile, clicked with xdotool, opens that receiver's page, and a click on its power button comes
// back at once and reaches that receiver at once, once, though the held question still holds the
// silent receiver),
// and once the questions have timed out the silent receiver gets its tile, having been asked
// each question once and nothing else.
// Then the answering receiver stops answering writes: a click on its backlight and on its power
// button still comes back at once (any wait of the message thread for the device would hold it
// for good), and each write reaches the receiver once.
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/LumoSettings.h"

#include "support/AppOnScreen.h"
#include "support/GatedClock.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

TEST(SilentReceiverOnScreen, TheWindowAnswersClicksWhileAReceiverPluggedInSaysNothing)
{
    if (! runOnOwnDisplay(true))
        return;
    // Every wait for a device is held: the silent receiver's questions on their workers, and
    // the message thread's, should it ever wait for a device.
    GatedClock gate;
    AppOnScreen app;
    // The questions held by the gate end before the application does.
    GatedClock::OpenAtEnd openAtEnd { gate };
    app.adjustPlatform = [&gate](AppPlatform& p) {
        auto machine = p.adjustEngine;
        p.adjustEngine = [machine, &gate](TessivEngineOptions& o) {
            machine(o);
            o.session.deviceClock = &gate;
        };
    };
    auto& answering = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 42, "ANSWERING-RX", "answering-rx", 99 });
    answering.setReportOneAnswer(54, 0);
    answering.setReportOneAnswer(119, 0);
    ASSERT_TRUE(app.start());

    MessageThreadWatchdog watchdog;
    watchdog.doing("a receiver that answers nothing plugged in");
    auto& silent = app.plug<SimulatedWirelessDevice>({ QuorVendorId, 88, "SILENT-RX", "silent-rx", 99 });
    silent.rewriteAnswers([](std::uint8_t, const std::vector<std::uint8_t>&, std::vector<std::uint8_t>) {
        return std::vector<std::uint8_t> {};
    });
    auto& session = *app.engine().session;
    const int silentId = hidDeviceId(QuorVendorId, 88, "SILENT-RX");
    ASSERT_TRUE(pumpUntil([&] { return gate.waitsEntered() >= 1; })) << "the silent receiver was never asked";

    watchdog.doing("another receiver's tile clicked while the silent one is asked");
    ASSERT_TRUE(app.makeCurrent("ANSWERING-RX"));
    EXPECT_NE(app.shownPage<LumoSettings>(), nullptr) << "the answering receiver's page is not shown";
    EXPECT_TRUE(session.IsAskingFirmwareState(silentId));
    EXPECT_EQ(app.uidOf("SILENT-RX"), BaseSessionInfo::noDevice) << "an entry before the answer";

    // The question held holds only the silent receiver: the power button's write to the
    // answering receiver goes out at once, and once.
    watchdog.doing("the answering receiver's power button clicked while the silent one is asked");
    auto powerWrites = [&answering] {
        int n = 0;
        for (const auto& r : answering.requests())
            n += r.reportId == 1 && (r.bytes[0] == 89 || r.bytes[0] == 78) ? 1 : 0;
        return n;
    };
    const auto flagBefore = answering.powerFlag();
    auto& shownFlag = session.FindDevice(app.uidOf("ANSWERING-RX")).info.updateFlag;
    const bool shownBefore = shownFlag.get();
    auto* page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr);
    app.click(page->powerButton);
    ASSERT_TRUE(pumpUntil([&] { return shownFlag.get() != shownBefore; })) << "the click did not reach the button";
    ASSERT_TRUE(pumpUntil([&] { return powerWrites() >= 1; })) << "the write waited for the other receiver's question";
    EXPECT_TRUE(session.IsAskingFirmwareState(silentId)) << "the silent receiver's question is still held";

    watchdog.doing("the silent receiver's questions time out");
    gate.open();
    pumpMessages(200);
    EXPECT_EQ(powerWrites(), 1) << "one click, one write";
    EXPECT_NE(answering.powerFlag(), flagBefore);
    ASSERT_TRUE(pumpUntil([&] {
        const auto uid = app.uidOf("SILENT-RX");
        return uid != BaseSessionInfo::noDevice && app.tileOf(uid) != nullptr;
    })) << "the silent receiver got no tile; " << app.presentDevices();
    EXPECT_EQ(app.engine().currentDevice.get(), app.uidOf("ANSWERING-RX")) << "the arrival changed the choice";

    std::vector<int> asked;
    for (const auto& r : silent.requests())
        if (r.reportId == 1)
            asked.push_back(r.bytes[0]);
    // The self-check, then whatever the receiver's page model reads over report 1.
    ASSERT_GE(asked.size(), 3u);
    EXPECT_EQ(std::vector<int>(asked.begin(), asked.begin() + 3), (std::vector<int> { 54, 119, 118 }));
    EXPECT_EQ(std::count(asked.begin(), asked.end(), 54), 1) << "asked twice";

    // The answering receiver answers its reads but no write any more. The workers wait for the
    // echoes as on the machine; the message thread's waits are held again.
    gate.holdsWorkers = false;
    gate.close();
    answering.rewriteAnswers([](std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                std::vector<std::uint8_t> answer) {
        const bool write = (reportId == 9 && request.size() > 1 && request[1] != 1)
                           || (reportId == 1 && ! request.empty() && (request[0] == 78 || request[0] == 89));
        return write ? std::vector<std::uint8_t> {} : answer;
    });
    auto backlightWrites = [&answering] {
        int n = 0;
        for (const auto& r : answering.requests())
            n += r.reportId == 9 && r.bytes.size() > 1 && r.bytes[0] == 4 && r.bytes[1] == 0 ? 1 : 0;
        return n;
    };
    ASSERT_TRUE(app.makeCurrent("ANSWERING-RX"));
    page = app.shownPage<LumoSettings>();
    ASSERT_NE(page, nullptr);
    for (int click = 0; click < 2; ++click)
    {
        SCOPED_TRACE(click);
        watchdog.doing("the backlight of a receiver that answers no write clicked");
        const int backlightBefore = backlightWrites();
        ASSERT_TRUE(page->backlightButton.isShowing());
        app.click(page->backlightButton);
        ASSERT_TRUE(pumpUntil([&] { return backlightWrites() > backlightBefore; })) << "the click wrote nothing";

        watchdog.doing("the power button of a receiver that answers no write clicked");
        const int powerBefore = powerWrites();
        app.click(page->powerButton);
        ASSERT_TRUE(pumpUntil([&] { return powerWrites() > powerBefore; })) << "the click wrote nothing";
        // Each write went out once, though none was answered.
        pumpMessages(300);
        EXPECT_EQ(backlightWrites(), backlightBefore + 1);
        EXPECT_EQ(powerWrites(), powerBefore + 1);
    }
    EXPECT_LT(watchdog.longestGapMs(), 2000);
    gate.open();
}
