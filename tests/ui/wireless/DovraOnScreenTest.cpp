// The entry receiver's page and the diagnostics as a user works them: the whole application
// under openbox, the simulated receiver chosen by its tile, its Trimora clicked (the device's
// setting changes) and its help icon clicked (the address reaches xdg-open, first a recording
// one on PATH, then the real one with BROWSER naming a logging command); then "Start
// Diagnostics", the receiver unplugged and plugged back through its backend, "Begin", the real
// checker against the receiver's report-1 answers and its button bridge, the report row, Escape
// leaving the window mapped, and "Contact Support".
#include "devices/jobs/LumoChecker.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/DovraSettings.h"
#include "ui/wireless/WirelessDiagnosticsPanels.h"
#include "ui/wireless/WirelessTxPairing.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/WirelessGestures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tessiv::test;
using Wizard = WirelessDiagnosticsComponent;

namespace {

constexpr std::uint16_t entryReceiver = 70;
constexpr const char* dovraReceiverSerial = "DOVRA-RX-1";
constexpr std::uint16_t entryTransmitter = 68;
constexpr const char* dovraTransmitterSerial = "DOVRA-TX-G";
constexpr std::uint8_t trimoraCommand = 21;

SimulatedWirelessDevice& plugReceiver(AppOnScreen& app)
{
    // Firmware newer than any the application knows; not updating, its checks answered.
    auto& rx = app.plug<SimulatedWirelessDevice>({ QuorVendorId, entryReceiver, dovraReceiverSerial, "dovra-rx-1", 99 });
    rx.setReportOneAnswer(54, 0);
    rx.setReportOneAnswer(56, 1);
    rx.setReportOneAnswer(119, 0);
    rx.setReportOneAnswer(118, 0);
    rx.setRfid(0x11223344);
    rx.setValue(trimoraCommand, { 0, 20 });
    return rx;
}

// A command named `name` first on PATH that appends its arguments to `log`.
void writeRecorder(const juce::File& folder, const char* name, const juce::File& log)
{
    const auto script = folder.getChildFile(name);
    // Plain line ends: a "\r" after the interpreter's name would make it one that does not exist.
    script.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log.getFullPathName() + "'\n", false, false, "\n");
    script.setExecutePermission(true);
}

} // namespace

TEST(DovraOnScreen, TrimoraHelpAndADiagnosticsRunThroughTheWindow)
{
    if (! runOnOwnDisplay(true))
        return;
    TemporaryFolder tools;
    const auto opened = tools.get().getChildFile("opened.txt");
    writeRecorder(tools.get(), "xdg-open", opened);
    const juce::String oldPath = std::getenv("PATH") != nullptr ? std::getenv("PATH") : "";
    setenv("PATH", (tools.get().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    AppOnScreen app;
    auto& receiver = plugReceiver(app);
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(dovraReceiverSerial));
    auto* page = app.shownPage<DovraSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no entry wireless page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] { return page->trimoraButton.isShowing() && info.trimoraMode.get() == WirelessDevice::TrimoraMode(0); }));

    // Trimora: Auto, a click, Dynamic on the receiver.
    app.click(page->trimoraButton);
    EXPECT_TRUE(pollWhilePumping([&] {
        const auto v = receiver.value(trimoraCommand);
        return ! v.empty() && v[0] == 1;
    })) << "the receiver's Trimora is " << (receiver.value(trimoraCommand).empty() ? -1 : receiver.value(trimoraCommand)[0]);
    EXPECT_TRUE(pollWhilePumping([&] { return page->trimoraButton.getButtonText() == "Dynamic"; }));

    // The help icon: the address reaches the recording xdg-open...
    const juce::String help = "https://help.quor.example/dovra-gain-mode-explainer";
    app.click(*page->trimoraHelpIcon);
    EXPECT_TRUE(pollWhilePumping([&] { return opened.loadFileAsString().trim() == help; }))
        << "xdg-open got: " << opened.loadFileAsString();
    // ... and the real one hands it to the browser BROWSER names.
    setenv("PATH", oldPath.toRawUTF8(), 1);
    const auto browsed = tools.get().getChildFile("browsed.txt");
    writeRecorder(tools.get(), "browser", browsed);
    setenv("BROWSER", (tools.get().getChildFile("browser").getFullPathName() + " %s").toRawUTF8(), 1);
    app.click(*page->trimoraHelpIcon);
    EXPECT_TRUE(pollWhilePumping([&] { return browsed.loadFileAsString().contains(help); }))
        << "the browser got: " << browsed.loadFileAsString();
    setenv("PATH", (tools.get().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);

    // Start Diagnostics opens the window at its prompt.
    app.click(page->startDiagnosticsButton);
    auto& window = *app.content().diagnosticsWindow;
    auto& wizard = window.Content();
    ASSERT_TRUE(pollWhilePumping([&] { return window.shown.get() && app.x.mapped(window) && app.x.settled(window); }));
    EXPECT_EQ(wizard.mode.get(), Wizard::Prompt);
    app.x.click(wizard.promptPanel->readyButton);
    auto& wait = *wizard.waitForDevicePanel;
    ASSERT_TRUE(pollWhilePumping([&] { return wizard.mode.get() == Wizard::WaitForDevice; }));
    EXPECT_EQ(wait.message, "Please disconnect all QUOR wireless devices from your computer");

    // Unplugged and plugged back in through its backend.
    app.hid->detach("dovra-rx-1");
    ASSERT_TRUE(pumpUntil([&] { return wait.message == "Connect one RX or TX unit to begin"; }));
    auto& again = plugReceiver(app);
    ASSERT_TRUE(pumpUntil([&] { return wait.beginButton.isShowing(); })) << wait.message;
    EXPECT_EQ(wait.versionText, "99.3.3");

    // Begin: the real checker, its waits on the devices' clock, which the test moves on.
    app.x.click(wait.beginButton);
    ASSERT_TRUE(pumpUntil([&] {
        app.deviceClock.advance(500);
        return wizard.mode.get() == Wizard::ButtonTest;
    })) << "the wizard is at " << (int) wizard.mode.get();
    ASSERT_TRUE(pumpUntil([&] {
        if (again.bridgeOn())
        {
            again.pressButtons(0);
            again.pressButtons(1);
        }
        return wizard.mode.get() == Wizard::Report;
    }));
    auto& report = *wizard.reportPanel;
    ASSERT_EQ(report.items.size(), 1u);
    EXPECT_TRUE(report.items.front()->text.startsWith("Device 1 (")) << report.items.front()->text;
    EXPECT_TRUE(report.items.front()->text.endsWith(" RX)")) << report.items.front()->text;
    const auto& result = wizard.results.begin()->second;
    for (const auto* step : { &result.firmwareErrors, &result.memoryErrors, &result.buttonErrors })
        EXPECT_TRUE(step->has_value() && (*step)->isEmpty());

    // Escape and the window's close button do nothing: the window stays mapped.
    app.x.press(window, "Escape");
    pumpMessages(200);
    EXPECT_TRUE(app.x.mapped(window));
    EXPECT_TRUE(window.shown.get());

    app.x.click(report.finishedButton);
    ASSERT_TRUE(pollWhilePumping([&] { return wizard.mode.get() == Wizard::Done; }));
    EXPECT_FALSE(wizard.donePanel->hasIssues);
    app.x.click(wizard.donePanel->contactButton);
    EXPECT_TRUE(pollWhilePumping([&] {
        return opened.loadFileAsString().contains("https://help.quor.example/contact-support");
    })) << opened.loadFileAsString();
    app.x.click(wizard.donePanel->closeButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! window.shown.get() && ! app.x.mapped(window); }));
    setenv("PATH", oldPath.toRawUTF8(), 1);
}

// What one click on the entry system's pages writes, at the device: the application started
// once, the receiver (no transmitter linked at first, merged, built-in microphone on, coarse gain
// low) chosen by its tile, then two transmitters linked through it on its panels (the first then
// replaced by a professional one, whose panel adds the mic gain), then the entry transmitter
// chosen by its tile; each control clicked with xdotool in turn on the state the rows
// before it left.
TEST(DovraOnScreen, EachClickOnTheReceiverPageWritesItsCommandOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& receiver = plugReceiver(app);
    receiver.setValue(5, { 0, 0 });
    receiver.setValue(6, { 1 });
    receiver.setValue(17, { 223 });
    receiver.setValue(18, { 1 });
    receiver.loadTypicalAnswers();
    // The entry transmitter, Trimora automatic.
    auto& transmitter = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, entryTransmitter, dovraTransmitterSerial, "dovra-tx-g", 99 });
    transmitter.setValue(trimoraCommand, { 0, 20 });
    transmitter.loadTypicalAnswers();
    ASSERT_TRUE(app.start());
    // The tiles in the list before a click on one: a tile that comes later moves the others.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto* serial : { dovraReceiverSerial, dovraTransmitterSerial })
            if (app.uidOf(serial) == BaseSessionInfo::noDevice || app.tileOf(app.uidOf(serial)) == nullptr)
                return false;
        return true;
    }, 20000)) << app.presentDevices();
    pumpMessages(300);
    ASSERT_TRUE(app.makeCurrent(dovraReceiverSerial));
    auto* page = app.shownPage<DovraSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no entry wireless page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->trimoraButton.isShowing() && info.trimoraMode.get() == WirelessDevice::TrimoraMode(0)
               && info.pairingOption.get() == 1;
    })) << app.screenshot("dovra-gestures-no-page").getFullPathName();
    pumpMessages(300);

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
            << "not on show; the screen is in " << app.screenshot("dovra-gestures-hidden").getFullPathName();
        app.click(c);
    };
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "Trimora: off to automatic", [&] { clickOn(page->trimoraButton); }, { { trimoraCommand, 1 } } },
                               { "Trimora: automatic to dynamic", [&] { clickOn(page->trimoraButton); }, { { trimoraCommand, 2 } } },
                               { "Trimora: dynamic to off", [&] { clickOn(page->trimoraButton); }, { { trimoraCommand, 0 } } },
                               { "Level: low to mid", [&] { clickOn(page->coarseGainButton); }, { { 5, 0, 1 } } },
                               { "Level: mid to high", [&] { clickOn(page->coarseGainButton); }, { { 5, 0, 2 } } },
                               { "Level: high to low", [&] { clickOn(page->coarseGainButton); }, { { 5, 0, 0 } } },
                               { "LEDs to mid", [&] { clickOn(page->ledsButton); }, { { 17, 254 } } },
                               { "LEDs to bright", [&] { clickOn(page->ledsButton); }, { { 17, 223 } } },
                               // Already merged: switching the built-in microphone off leaves the mode.
                               { "Dovra Mic off", [&] { clickOn(page->micButton); }, { { 18, 0 } } },
                               { "Dovra Mic on", [&] { clickOn(page->micButton); }, { { 18, 1 } } },
                               // The pairing panels: pair, then stop pairing.
                               { "TX1: Pair", [&] { clickOn(app.host().txPairing1->actionLabel); }, { { 24, 1 } } },
                               { "TX1: stop pairing", [&] { clickOn(app.host().txPairing1->actionLabel); }, { { 24, 0 } } },
                               { "TX2: Pair", [&] { clickOn(app.host().txPairing2->actionLabel); }, { { 25, 1 } } },
                               { "TX2: stop pairing", [&] { clickOn(app.host().txPairing2->actionLabel); }, { { 25, 0 } } },
                               // The base page's power flag, on report 1 (the entry page has no clock row).
                               { "power on", [&] { clickOn(page->powerButton); }, { { reportOne + 89, 1 } } },
                               { "power off", [&] { clickOn(page->powerButton); }, { { reportOne + 78, 1 } } },
                           }));

    // Two transmitters linked through the receiver: an entry one (Trimora, relayed with the
    // receiver's command 22) and a second-generation one (Pad, the relayed lav gain, setting 8
    // of the receiver's command 14), each on its panel below the receiver's rows.
    // (Their firmware as current as the receiver's, 99.3.3: an older one holds them back for
    // an update.)
    // The first read of the first one goes unanswered: the receiver holds its reads of that
    // transmitter off a while, and then it comes.
    receiver.setFault(9, 11, SimulatedWirelessDevice::Fault::silent, 0, 3, 1);
    SimulatedWirelessDevice::Relayed entry;
    entry.productId = entryTransmitter;
    entry.version = 0x6333;
    receiver.link(0, entry);
    SimulatedWirelessDevice::Relayed secondGeneration;
    secondGeneration.productId = 41;
    secondGeneration.version = 0x6333;
    secondGeneration.rfid = 0x0A0B0C0D;
    receiver.link(1, secondGeneration);
    const auto panel = [&](std::size_t i) { return page->txThruPanels[i].get(); };
    ASSERT_TRUE(app.pumpUntilWithDeviceTime([&] {
        return panel(0) != nullptr && panel(1) != nullptr && panel(0)->trimoraButton.isShowing() && panel(1)->padButton.isShowing();
    }, 20000)) << app.screenshot("dovra-gestures-no-panels").getFullPathName();
    auto& panel1 = *panel(0);
    auto& panel2 = *panel(1);
    WirelessControls controls(app, "dovra-gestures");
    pumpMessages(500);
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "TX 1 panel: Trimora automatic to dynamic", [&] { clickOn(panel1.trimoraButton); }, { { 22, 1 } } },
                               { "TX 1 panel: Trimora dynamic to off", [&] { clickOn(panel1.trimoraButton); }, { { 22, 2 } } },
                               { "TX 1 panel: Trimora off to automatic", [&] { clickOn(panel1.trimoraButton); }, { { 22, 0 } } },
                               { "TX 2 panel: Pad on", [&] { clickOn(panel2.padButton); }, { { 14, 8, 1 } } },
                               { "TX 2 panel: Pad off", [&] { clickOn(panel2.padButton); }, { { 14, 8, 0 } } },
                           }));

    // A professional transmitter in the first slot in place of the entry one: its panel adds
    // the mic gain, which steps the transmitter's level while its Trimora is off.
    SimulatedWirelessDevice::Relayed professional;
    professional.productId = 86;
    professional.version = 0x6333;
    professional.rfid = 0x21222324;
    receiver.link(0, professional);
    ASSERT_TRUE(app.pumpUntilWithDeviceTime([&] { return panel(0) != nullptr && panel(0)->micGainButton.isShowing(); }, 20000))
        << app.screenshot("dovra-gestures-no-mic-gain").getFullPathName();
    pumpMessages(500);
    ASSERT_TRUE(expectWirelessGestures(app, receiver,
                           {
                               { "TX 1 panel, professional: Trimora automatic to dynamic", [&] { clickOn(panel(0)->trimoraButton); }, { { 22, 1 } } },
                               { "TX 1 panel, professional: Trimora dynamic to off", [&] { clickOn(panel(0)->trimoraButton); }, { { 22, 2 } } },
                               { "TX 1 panel, professional: Mic Gain, its right half", [&] { controls.stepperHalf(panel(0)->micGainButton, 1); }, { { 22, 3 } } },
                               { "TX 1 panel, professional: Mic Gain, its left half", [&] { controls.stepperHalf(panel(0)->micGainButton, -1); }, { { 22, 2 } } },
                           }));

    // The entry transmitter's own page, by its tile (it keeps no recordings).
    ASSERT_TRUE(app.makeCurrent(dovraTransmitterSerial));
    auto* txPage = app.shownPage<DovraSettings>();
    ASSERT_NE(txPage, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return txPage->trimoraButton.isShowing() && txPage->ledsButton.isShowing(); }))
        << app.screenshot("dovra-gestures-no-tx-page").getFullPathName();
    pumpMessages(300);
    expectWirelessGestures(app, transmitter,
                           {
                               { "TX: Trimora automatic to dynamic", [&] { clickOn(txPage->trimoraButton); }, { { trimoraCommand, 1 } } },
                               { "TX: Trimora dynamic to off", [&] { clickOn(txPage->trimoraButton); }, { { trimoraCommand, 2 } } },
                               { "TX: Trimora off to automatic", [&] { clickOn(txPage->trimoraButton); }, { { trimoraCommand, 0 } } },
                               { "TX: LEDs to mid", [&] { clickOn(txPage->ledsButton); }, { { 12, 254 } } },
                               { "TX: LEDs to bright", [&] { clickOn(txPage->ledsButton); }, { { 12, 223 } } },
                           });
}
