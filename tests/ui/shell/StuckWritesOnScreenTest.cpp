// Devices that stop taking writes (a device that NAKs its interrupt-OUT endpoint holds write()
// until the USB time-out; here the HID fake holds each output report until the test lets it
// go), met in the real main window as a user meets them: a console chosen by its tile while its
// first sync cannot go out, a click on its pads page while its writes are held, a camera
// microphone chosen and clicked while it takes nothing, and the quit with such a console. The
// window keeps answering throughout (a watchdog on the message thread), every other device goes
// on (what reaches it is counted at its end), and a held device gets its writes, in order, once
// it takes them again.
#include "transport/QuorVendorId.h"
#include "ui/console/BravixHomePanel.h"
#include "ui/console/BravixSettings.h"
#include "ui/console/pads/CustomizePadsPage.h"
#include "ui/microphone/OptrelSettings.h"

#include "platform/InterProcessLock.h"

#include "support/AppOnScreen.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedConsole.h"
#include "support/SimulatedUsbMicrophone.h"
#include "ui/console/pads/PadsOnScreenRig.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stuck_writes_on_screen {

using namespace tessiv::test;

constexpr const char* consoleSerial = "BRAVIX-STUCK";
constexpr const char* stuckSerial = "OPTREL-STUCK";
constexpr const char* freeSerial = "OPTREL-FREE";

// The camera microphone's settings it was sent, "command:=value", its keep-alive (6) left out.
std::vector<std::string> settingsOf(SimulatedUsbMicrophone& device)
{
    std::vector<std::string> sent;
    for (const auto& c : device.commands(3))
        if (c.size() == 3 && c[1] == 0 && c[0] != 6)
            sent.push_back(std::to_string(c[0]) + ":=" + std::to_string(c[2]));
    return sent;
}

bool contains(const std::vector<std::string>& all, const std::string& one)
{
    return std::find(all.begin(), all.end(), one) != all.end();
}

// The application with a console and two camera microphones plugged in, on a display of its own.
struct Rig
{
    AppOnScreen app;
    SimulatedConsole* console = nullptr;
    SimulatedUsbMicrophone* stuck = nullptr;
    SimulatedUsbMicrophone* free = nullptr;
    std::shared_ptr<platform::FakeInterProcessLocks> locks;

    void start()
    {
        juce::ValueTree pad("PAD");
        pad.setProperty("padIdx", 0, nullptr).setProperty("padType", 1, nullptr).setProperty("padName", "Held", nullptr);
        console = &app.plug<SimulatedConsole>({ QuorVendorId, 48, consoleSerial, "bravix-stuck" });
        console->loadState(padTransferConsole(pad));
        // Firmware newer than any the application knows; every setting off.
        stuck = &app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 28, stuckSerial, "optrel-stuck", 99 });
        free = &app.plug<SimulatedUsbMicrophone>({ QuorVendorId, 28, freeSerial, "optrel-free", 99 });
        for (auto* device : { stuck, free })
            for (std::uint8_t command = 0; command < 32; ++command)
                device->setSetting(command, 0);
        app.adjustPlatform = [this](AppPlatform& p) {
            locks = std::dynamic_pointer_cast<platform::FakeInterProcessLocks>(p.locks);
        };
        ASSERT_TRUE(app.start());
        ASSERT_NE(locks, nullptr);
    }

    ~Rig()
    {
        // Nothing stays held for the writers: a device let go takes what is still on its way.
        for (auto* device : { console != nullptr ? console->device.get() : nullptr,
                              stuck != nullptr ? stuck->device.get() : nullptr, free != nullptr ? free->device.get() : nullptr })
            if (device != nullptr)
                device->releaseWrites();
    }

    // The free microphone chosen by its tile, its pad clicked: it hears "0:=<value>".
    void padOnTheFreeMicrophone(MessageThreadWatchdog& watchdog, int value)
    {
        watchdog.doing("the free microphone's pad");
        ASSERT_TRUE(app.makeCurrent(freeSerial));
        auto* page = app.shownPage<OptrelSettings>();
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] { return page->padButton.isShowing(); }));
        pumpMessages(300);
        app.click(page->padButton);
        EXPECT_TRUE(pollWhilePumping([&] { return contains(settingsOf(*free), "0:=" + std::to_string(value)); }))
            << "another device's write did not reach it; the screen is in " << app.screenshot("stuck-free").getFullPathName();
    }
};

TEST(StuckWritesOnScreen, AConsoleThatTakesNoWritesHoldsNeitherTheWindowNorAnotherDevice)
{
    if (! runOnOwnDisplay(true))
        return;
    Rig rig;
    ASSERT_NO_FATAL_FAILURE(rig.start());
    auto& app = rig.app;
    auto* console = rig.console;
    MessageThreadWatchdog watchdog;

    // Chosen while it takes nothing: its first sync (the request for its tree) cannot go out.
    console->device->holdWrites();
    watchdog.doing("choosing the console while it takes no writes");
    ASSERT_TRUE(app.makeCurrent(consoleSerial));
    ASSERT_TRUE(pollWhilePumping([&] { return console->device->writesHeldNow() == 1; }))
        << "the console's first write is not out";
    pumpMessages(1000);
    EXPECT_EQ(console->fullSyncRequestsReceived(), 0);
    ASSERT_NO_FATAL_FAILURE(rig.padOnTheFreeMicrophone(watchdog, 1));

    // Taking writes again, it is synchronised once chosen again.
    console->device->releaseWrites();
    watchdog.doing("the console, taking writes again");
    ASSERT_TRUE(app.makeCurrent(consoleSerial));
    ASSERT_TRUE(app.consoleLinkDrained());
    EXPECT_TRUE(app.engine().session->syncClient->tree.getChildWithName("SOUNDPADS").isValid());

    // A click on its pads page while its writes are held: the window answers, the console hears
    // the bank once it takes writes again.
    auto* opened = openPadsPage(app, "stuck");
    ASSERT_NE(opened, nullptr);
    auto& grid = *opened->bankPanel;
    ASSERT_TRUE(app.consoleSettled(*console));
    console->device->holdWrites();
    watchdog.doing("a bank click while the console takes no writes");
    app.click(*grid.bankUpButton);
    pumpMessages(1000);
    EXPECT_EQ((int) console->state.getChildWithName("GUI")["selectedBank"], 0) << "held: nothing reached it yet";
    console->device->releaseWrites();
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console->state.getChildWithName("GUI")["selectedBank"] == 1; }))
        << "the bank never reached the console";
}

TEST(StuckWritesOnScreen, AMicrophoneThatTakesNoWritesGetsItsGestureOnceItTakesThemAgain)
{
    if (! runOnOwnDisplay(true))
        return;
    Rig rig;
    ASSERT_NO_FATAL_FAILURE(rig.start());
    auto& app = rig.app;
    auto* stuck = rig.stuck;
    MessageThreadWatchdog watchdog;

    // Chosen while it takes nothing, and its pad clicked: the write waits at the device.
    stuck->device->holdWrites();
    watchdog.doing("choosing the microphone while it takes no writes");
    ASSERT_TRUE(app.makeCurrent(stuckSerial));
    auto* page = app.shownPage<OptrelSettings>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return page->padButton.isShowing(); }));
    pumpMessages(300);
    watchdog.doing("a click on the microphone's pad while it takes no writes");
    app.click(page->padButton);
    ASSERT_TRUE(pollWhilePumping([&] { return stuck->device->writesHeldNow() == 1; }))
        << "the click sent nothing; the screen is in " << app.screenshot("stuck-click").getFullPathName();
    pumpMessages(1000);
    EXPECT_FALSE(contains(settingsOf(*stuck), "0:=1")) << "held: nothing reached it yet";

    ASSERT_NO_FATAL_FAILURE(rig.padOnTheFreeMicrophone(watchdog, 1));

    stuck->device->releaseWrites();
    EXPECT_TRUE(pollWhilePumping([&] { return contains(settingsOf(*stuck), "0:=1"); }))
        << "the pad never reached the microphone once it took writes again";
}

TEST(StuckWritesOnScreen, TheQuitWithAConsoleThatTakesNoWritesSavesTheSettingsAndLetsTheLockGoFirst)
{
    if (! runOnOwnDisplay(true))
        return;
    Rig rig;
    ASSERT_NO_FATAL_FAILURE(rig.start());
    auto& app = rig.app;
    auto* console = rig.console;
    auto& locks = rig.locks;
    MessageThreadWatchdog watchdog;
    ASSERT_TRUE(app.makeCurrent(consoleSerial));
    ASSERT_TRUE(app.consoleLinkDrained());
    console->device->holdWrites();
    // A console change to send and a setting not saved yet, as the quit finds them.
    app.engine().session->syncClient->tree.getOrCreateChildWithName("GUI", nullptr).setProperty("selectedBank", 3, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return console->device->writesHeldNow() == 1; }));
    const juce::String folder = "/media/quit-with-a-stuck-console";
    app.application().getSettings()->localContentsPath.set(folder);

    const auto settingsFile = app.settingsFolder.get().getChildFile("Tessiv.settings");
    bool savedBeforeTheEngine = false, lockFreeBeforeTheEngine = false;
    auto c = app.application().deleting.connect([&](const char* what) {
        if (juce::String(what) != "engine")
            return;
        savedBeforeTheEngine = settingsFile.loadFileAsString().contains(folder);
        lockFreeBeforeTheEngine = locks->held.count("Tessiv") == 0;
    });
    watchdog.doing("the quit");
    app.stop();
    EXPECT_TRUE(savedBeforeTheEngine) << "the settings were saved after the engine's end, or not at all";
    EXPECT_TRUE(lockFreeBeforeTheEngine) << "the single-instance lock was held through the engine's end";
    EXPECT_TRUE(settingsFile.loadFileAsString().contains(folder));
}

} // namespace stuck_writes_on_screen
