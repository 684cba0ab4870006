// The professional receiver's page as a user works it: the whole application under openbox, the
// simulated receiver chosen by its tile, its Trimora help icon (the address reaches a recording
// xdg-open on PATH), then "Routing & Timecode", the "Timecode 2" item and "Apply" clicked with
// xdotool: the receiver then holds routing 4 and the show-mode mask with Timecode 2's bit set
// beside the timecode bit; a second opening, another item and "Cancel" change nothing. Before
// that, the gain-mode popover leaves "Power Toggle" beside it readable.
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/GainModeItem.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessButtonModePopOver.h"
#include "ui/wireless/WirelessTxPairing.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/ScreenReader.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/WirelessGestures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

using namespace tessiv::test;

namespace {

constexpr std::uint16_t professionalReceiver = 88;
constexpr const char* skarnReceiverSerial = "SKARN-RX-1";
constexpr const char* skarnGesturesSerial = "SKARN-RX-G";
constexpr std::uint16_t professionalTransmitter = 86;
constexpr const char* skarnTransmitterSerial = "SKARN-TX-G";
constexpr const char* skarnOutOfCaseSerial = "SKARN-TX-N";
constexpr std::uint8_t storageModeCommand = 81;
constexpr std::uint16_t interviewMicrophone = 99;
constexpr const char* talvoSerial = "TALVO-G";
constexpr std::uint8_t receiverModeCommand = 6;
constexpr std::uint8_t timecodeFlagsCommand = 39;

// A command called xdg-open, first on PATH while the test runs, that appends its arguments to
// a file of the test's own.
class XdgOpenRecorder
{
public:
    XdgOpenRecorder()
    {
        const auto script = folder.get().getChildFile("xdg-open");
        script.replaceWithText("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '" + log.getFullPathName() + "'\n", false, false, "\n");
        script.setExecutePermission(true);
        if (const char* p = std::getenv("PATH"))
            oldPath = p;
        ::setenv("PATH", (folder.get().getFullPathName() + ":" + oldPath).toRawUTF8(), 1);
    }
    ~XdgOpenRecorder() { ::setenv("PATH", oldPath.toRawUTF8(), 1); }
    juce::String opened() const { return log.loadFileAsString().trim(); }

private:
    TemporaryFolder folder;
    juce::File log = folder.get().getChildFile("opened.txt");
    juce::String oldPath;
};

int firstByte(const SimulatedWirelessDevice& device, std::uint8_t command)
{
    const auto v = device.value(command);
    return v.empty() ? -1 : v[0];
}

} // namespace

TEST(SkarnOnScreen, RoutingAndShowModeAppliedThroughTheWindowReachTheReceiver)
{
    if (! runOnOwnDisplay(true))
        return;
    XdgOpenRecorder opener;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, professionalReceiver, skarnReceiverSerial, "skarn-rx-1", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    // Merged, headset gain mode (the Trimora row shows), timecode on at 25 fps, no show modes.
    receiver.setValue(5, { 4, 0 });
    receiver.setValue(receiverModeCommand, { 1 });
    receiver.setValue(7, { 0 });
    receiver.setValue(21, { 0, 20 });
    for (std::uint8_t command : { 10, 19, 36, 37 })
        receiver.setValue(command, { 0 });
    receiver.setValue(timecodeFlagsCommand, { 0x80 });
    receiver.setValue(40, { 2, 0, 0, 0, 0 });
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(skarnReceiverSerial));

    auto* page = app.shownPage<SkarnSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no professional wireless page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->routingButton.isShowing() && page->routingButton.getButtonText() == "Merged"
               && page->routingCaption.getText() == "Routing\n & Timecode" && page->trimoraHelpIcon->isShowing();
    })) << "the routing button shows \"" << page->routingButton.getButtonText() << "\"; the screen is in "
        << app.screenshot("no-routing").getFullPathName();
    EXPECT_EQ(page->getHeight(), app.host().skarnSettings->getHeight());
    EXPECT_EQ(page->getWidth(), app.host().skarnSettings->getParentWidth());

    // The help icon opens the professional system's gain-mode page.
    app.click(*page->trimoraHelpIcon);
    EXPECT_TRUE(pollWhilePumping([&] { return opener.opened() == "https://help.quor.example/skarn-gain-mode-explainer"; }))
        << "xdg-open got: " << opener.opened();

    // The gain-mode popover opens over the page without hiding what lies around it: its corners
    // and the margin its shadow takes show the page (a call-out on the desktop, without a
    // compositing manager, was a black rectangle there, over "Power Toggle").
    {
        const auto label = page->powerLabel.getScreenBounds();
        const auto before = app.x.screen();
        app.click(page->gainModeButton);
        auto& popover = *page->gainModePopover;
        ASSERT_TRUE(pollWhilePumping([&] { return popover.isShowing() && popover.findParentComponentOfClass<juce::CallOutBox>() != nullptr; }));
        pumpMessages(300);
        const auto open = app.x.screen();
        auto* box = popover.findParentComponentOfClass<juce::CallOutBox>();
        ASSERT_TRUE(box->getScreenBounds().intersects(label)) << "the popover lies elsewhere: the probe shows nothing";
        const auto lit = [&](const juce::Image& shot) {
            int n = 0;
            for (int y = label.getY(); y < label.getBottom(); ++y)
                for (int x = label.getX(); x < label.getRight(); ++x)
                    n += shot.getPixelAt(x, y).getBrightness() > 0.6f ? 1 : 0;
            return n;
        };
        EXPECT_GT(lit(before), 20) << "no text of \"Power Toggle\" to look for";
        EXPECT_GE(lit(open) * 10, lit(before) * 9) << "\"Power Toggle\" is hidden while the popover is open; the screen is in "
                                                    << app.screenshot("gain-mode-popover").getFullPathName();
        app.x.press(app.window(), "Escape");
        ASSERT_TRUE(pollWhilePumping([&] { return ! popover.isShowing(); }));
    }

    // The routing window, Timecode 2, Apply.
    auto& popup = *page->routingPopup;
    auto& content = *popup.content;
    app.click(page->routingButton);
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isOpen() && app.x.mapped(popup); }))
        << "no routing window; the screen is in " << app.screenshot("no-routing-window").getFullPathName();
    ASSERT_TRUE(app.x.settled(popup));
    auto* timecode2 = content.itemFor(4);
    ASSERT_TRUE(timecode2 != nullptr && timecode2->isShowing());
    app.x.click(*timecode2);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) popup.routing.get() == 4 && content.showModeToggle.isShowing(); }))
        << "the window's routing is " << (int) popup.routing.get();
    EXPECT_FALSE(content.showModeToggle.getToggleState());
    app.x.click(content.applyButton);
    // The table's answer for Timecode 2 with the switch untouched: bit 1 set beside bit 7.
    EXPECT_TRUE(pollWhilePumping([&] {
        return firstByte(receiver, receiverModeCommand) == 4 && firstByte(receiver, timecodeFlagsCommand) == 0x82;
    })) << "the receiver holds routing " << firstByte(receiver, receiverModeCommand) << " and flags "
        << firstByte(receiver, timecodeFlagsCommand) << "; the screen is in " << app.screenshot("not-applied").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isOpen() && ! app.x.mapped(popup); }));
    EXPECT_TRUE(pollWhilePumping([&] { return page->routingButton.getButtonText() == "TC 2"; }));
    EXPECT_EQ((int) info.timecodeFlags.get(), 0x82);

    // Opened again, another item, Cancel: the window goes and the receiver keeps its settings.
    receiver.clearRequests();
    app.click(page->routingButton);
    ASSERT_TRUE(pollWhilePumping([&] { return popup.isOpen() && app.x.mapped(popup); }));
    ASSERT_TRUE(app.x.settled(popup));
    app.x.click(*content.itemFor(7));
    ASSERT_TRUE(pollWhilePumping([&] { return (int) popup.routing.get() == 7; }));
    app.x.click(content.cancelButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! popup.isOpen() && ! app.x.mapped(popup); }))
        << "the window stayed; the screen is in " << app.screenshot("cancel-stayed").getFullPathName();
    pumpMessages(300);
    EXPECT_EQ(firstByte(receiver, receiverModeCommand), 4);
    EXPECT_EQ(firstByte(receiver, timecodeFlagsCommand), 0x82);
    EXPECT_EQ((int) info.routing.get(), 4);
    for (const auto& request : receiver.commands(2))
        EXPECT_FALSE(request[1] == 0 && (request[0] == receiverModeCommand || request[0] == timecodeFlagsCommand))
            << "a write of command " << (int) request[0] << " after Cancel";

    // The user works in another application, the main window away from the screen's centre, when
    // a transmitter out of its case is plugged in: the onboard-recordings notice comes over the
    // main window, and its "Continue" asks the transmitter, once, for its storage.
    app.window().setTopLeftPosition(0, 40);
    ASSERT_TRUE(app.x.settled(app.window()));
    app.x.focusElsewhere();
    ASSERT_TRUE(pollWhilePumping([] { return juce::TopLevelWindow::getActiveTopLevelWindow() == nullptr; }))
        << "the main window is still active";
    auto& transmitter = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, professionalTransmitter, skarnOutOfCaseSerial, "skarn-tx-n", 99 });
    transmitter.loadTypicalAnswers();
    auto& notice = *app.content().onboardRecordingsWindow;
    ASSERT_TRUE(pollWhilePumping([&] { return notice.shown.get() && app.x.mapped(notice); }))
        << "no notice; the screen is in " << app.screenshot("no-notice").getFullPathName();
    ASSERT_TRUE(app.x.settled(notice));
    const auto at = app.x.geometry(notice);
    const auto main = app.x.geometry(app.window());
    EXPECT_NEAR(at.getCentreX(), main.getCentreX(), 2) << at.toString() << " over " << main.toString();
    EXPECT_NEAR(at.getCentreY(), main.getCentreY(), 2) << at.toString() << " over " << main.toString();
    transmitter.clearRequests();
    app.x.click(notice.getComponent().continueButton);
    EXPECT_TRUE(pollWhilePumping([&] { return ! notice.shown.get() && ! app.x.mapped(notice); }))
        << "the notice stayed; the screen is in " << app.screenshot("notice-stayed").getFullPathName();
    const auto storageAsked = [&] {
        int n = 0;
        for (const auto& request : transmitter.requests())
            n += request.reportId == 1 && ! request.bytes.empty() && request.bytes[0] == storageModeCommand;
        return n;
    };
    // The session sends the command once the transmitter has had its 3 s on the session's clock.
    app.sessionClock.advance(3000);
    EXPECT_TRUE(pollWhilePumping([&] { return storageAsked() > 0; }));
    pumpMessages(300);
    EXPECT_EQ(storageAsked(), 1) << "the storage-mode commands the transmitter received";
}

// What one gesture on the professional system's pages writes, at the device: the application
// started once with the receiver (merged routing, headset gain mode, timecode off), a
// transmitter in its charging case (so no onboard-recordings notice asks for its storage) and
// the interview microphone; the receiver chosen by its tile (its preset gain mode and a paired
// slot among its rows), two transmitters linked through it on their nested pages, the
// transmitter and the microphone by their tiles' settings buttons, and each
// control of the tables worked with xdotool in turn on the state the rows before it left. Choices come
// from their popovers and lists; a change the page confirms is confirmed with "Continue".
TEST(SkarnOnScreen, EachGestureOnTheReceiverAndTransmitterPagesWritesItsCommandsOnce)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& receiver = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, professionalReceiver, skarnGesturesSerial, "skarn-rx-g", 99 });
    receiver.setReportOneAnswer(54, 0);
    receiver.setReportOneAnswer(119, 1);
    receiver.setValue(5, { 4, 0 });
    receiver.setValue(receiverModeCommand, { 1 });
    receiver.setValue(21, { 0, 20 });
    receiver.setValue(timecodeFlagsCommand, { 0 });
    receiver.setValue(40, { 2, 0, 0, 0, 0 });
    // Two gain presets, the first active when the preset gain mode is chosen.
    for (int i = 0; i < 10; ++i)
        receiver.setPreset(i, 255, "");
    receiver.setPreset(0, 6, "QUOR ");
    receiver.setPreset(1, 3, "STAGE");
    receiver.loadTypicalAnswers();
    auto& transmitter = app.plug<SimulatedWirelessDevice>(
        { QuorVendorId, professionalTransmitter, skarnTransmitterSerial, "skarn-tx-g", 99 });
    transmitter.setValue(32, { 1, 0x44, 0x33, 0x22, 0x11 }); // in its charging case
    transmitter.loadTypicalAnswers();
    // The interview microphone: timeout off, not locked, button on power only.
    auto& talvo = app.plug<SimulatedWirelessDevice>({ QuorVendorId, interviewMicrophone, talvoSerial, "talvo-g", 99 });
    talvo.setValue(4, { 0 });
    talvo.loadTypicalAnswers();
    ASSERT_TRUE(app.start());
    // The tiles in the list before a click on one: a tile that comes later moves the others.
    ASSERT_TRUE(pumpUntil([&] {
        for (const auto* serial : { skarnGesturesSerial, skarnTransmitterSerial, talvoSerial })
            if (app.uidOf(serial) == BaseSessionInfo::noDevice || app.tileOf(app.uidOf(serial)) == nullptr)
                return false;
        return true;
    }, 20000)) << app.presentDevices();
    pumpMessages(300);
    ASSERT_TRUE(app.makeCurrent(skarnGesturesSerial));
    auto* page = app.shownPage<SkarnSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no professional wireless page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    // The poll reads on to the receiver's Trimora: the page shows the device's automatic gain.
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->volumeButton.isShowing() && (int) info.outputGainMode.get() == 4 && page->routingButton.getButtonText() == "Merged"
               && (int) info.trimoraMode.get() == 0 && info.batteryLevel.get() == 80;
    })) << "Trimora " << (int) info.trimoraMode.get() << ", battery " << (int) info.batteryLevel.get() << "; "
        << app.screenshot("skarn-gestures-no-page").getFullPathName();
    pumpMessages(300);

    WirelessControls controls(app, "skarn-gestures");
    const auto buttonMode = [&](SkarnSettings& p, int mode) {
        controls.chooseFrom(p.buttonModeButton, p.buttonModePopover, [&]() -> juce::Component* {
            for (auto& item : p.buttonModePopover.items)
                if (item->mode == mode)
                    return item.get();
            return nullptr;
        });
    };
    const auto gainMode = [&](int mode) {
        controls.chooseFrom(page->gainModeButton, *page->gainModePopover, [&]() -> juce::Component* {
            for (auto& item : page->gainModePopover->items)
                if (item->mode == mode)
                    return item.get();
            return nullptr;
        });
    };
    auto& timecode = *page->timeCodePanel;
    // The frame-rate list's last entry, 30 fps, from the keyboard.
    const auto lastFrameRate = [&] {
        controls.clickOn(timecode.frameRateBox);
        ASSERT_TRUE(pollWhilePumping([&] { return timecode.frameRateBox.isPopupActive(); })) << "the list did not open";
        app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Up" });
        app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "Return" });
    };
    // The timecode panel's "Timecode Modes": the routing window, an item (none: as it opens),
    // the show-mode switch when asked, then Apply or Cancel.
    auto& popup = *page->routingPopup;
    const auto timecodeModes = [&](int item, bool showModeSwitch, bool apply) {
        controls.clickOn(timecode.modesButton);
        ASSERT_TRUE(pollWhilePumping([&] { return popup.isOpen() && app.x.mapped(popup); }))
            << "no routing window; the screen is in " << app.screenshot("skarn-gestures-no-modes").getFullPathName();
        ASSERT_TRUE(app.x.settled(popup));
        auto& content = *popup.content;
        if (item >= 0)
        {
            ASSERT_TRUE(content.itemFor(item) != nullptr && content.itemFor(item)->isShowing());
            app.x.click(*content.itemFor(item));
            ASSERT_TRUE(pollWhilePumping([&] { return (int) popup.routing.get() == item; }));
        }
        if (showModeSwitch)
        {
            const bool was = content.showModeToggle.getToggleState();
            app.x.click(content.showModeToggle);
            ASSERT_TRUE(pollWhilePumping([&] { return content.showModeToggle.getToggleState() != was; }));
        }
        app.x.click(apply ? content.applyButton : content.cancelButton);
        ASSERT_TRUE(pollWhilePumping([&] { return ! popup.isOpen() && ! app.x.mapped(popup); })) << "the window stayed";
    };
    auto& pairing1 = *app.host().txPairing1;
    auto& pairing2 = *app.host().txPairing2;

    ASSERT_TRUE(expectWirelessGestures(
        app, receiver,
        {
            { "back light: Auto to Off", [&] { controls.clickOn(page->backlightButton); }, { { 4, 1 } } },
            { "back light: Off to Auto", [&] { controls.clickOn(page->backlightButton); }, { { 4, 0 } } },
            { "Plug-in Detect on", [&] { controls.clickOn(page->plugInDetectButton); }, { { 36, 1 } } },
            { "Plug-in Detect off", [&] { controls.clickOn(page->plugInDetectButton); }, { { 36, 0 } } },
            // Trimora from the device's automatic mode, round Dynamic and off at its level (2 + 20).
            { "Trimora: Auto to Dynamic", [&] { controls.clickOn(page->trimoraButton); }, { { 21, 1 } } },
            { "Trimora: Dynamic to off", [&] { controls.clickOn(page->trimoraButton); }, { { 21, 22 } } },
            { "Trimora: off to Auto", [&] { controls.clickOn(page->trimoraButton); }, { { 21, 0 } } },
            { "headset gain, its right half", [&] { controls.stepperHalf(page->volumeButton, 1); }, { { 5, 4, 1 } } },
            { "headset gain, its left half", [&] { controls.stepperHalf(page->volumeButton, -1); }, { { 5, 4, 0 } } },
            // A screen reader sets the stepper's value, and presses its minus as a click does.
            { "headset gain set to 1 by a screen reader", [&] { screenReaderSets(page->volumeButton, 1.0); }, { { 5, 4, 1 } } },
            { "headset gain's minus pressed by a screen reader", [&] { screenReaderActs(page->volumeButton.minusButton); },
              { { 5, 4, 0 } } },
            // The function button's two switches: markers, and recording with the button.
            { "function button: Marker", [&] { buttonMode(*page, 1); }, { { 10, 1 }, { 19, 0 } } },
            { "function button: Record", [&] { buttonMode(*page, 3); }, { { 10, 0 }, { 19, 1 } } },
            { "function button: None", [&] { buttonMode(*page, 0); }, { { 10, 0 }, { 19, 0 } } },
            { "Gain Mode: Headphone", [&] { gainMode(3); }, { { 5, 3, 0 } } },
            { "headphone gain, its right half", [&] { controls.stepperHalf(page->volumeButton2, 1); }, { { 5, 3, 1 } } },
            { "headphone gain, its left half", [&] { controls.stepperHalf(page->volumeButton2, -1); }, { { 5, 3, 0 } } },
            { "Gain Mode: Manual", [&] { gainMode(1); }, { { 5, 1 } } },
            { "fine gain, its left half", [&] { controls.stepperHalf(page->fineGainButton, -1); }, { { 5, 1, 9 } } },
            { "fine gain, its right half", [&] { controls.stepperHalf(page->fineGainButton, 1); }, { { 5, 1, 10 } } },
            { "fine gain set to 9 by a screen reader", [&] { screenReaderSets(page->fineGainButton, 9.0); }, { { 5, 1, 9 } } },
            { "fine gain's plus pressed by a screen reader", [&] { screenReaderActs(page->fineGainButton.plusButton); },
              { { 5, 1, 10 } } },
            { "Gain Mode: Headset", [&] { gainMode(4); }, { { 5, 4, 0 } } },
            // Timecode on sends the generator's block (25 fps from zero), then the flags.
            { "Timecode on", [&] { controls.clickOn(timecode.timecodeToggle); }, { { 40, 2, 0, 0, 0, 0 }, { 39, 0x80 } } },
            { "Framerate: 30 fps, confirmed", [&] { lastFrameRate(); controls.confirm(); }, { { 40, 6, 0, 0, 0, 0 } } },
            { "Reset, confirmed", [&] { controls.clickOn(*timecode.resetButton); controls.confirm(); }, { { 40, 6, 0, 0, 0, 0 } } },
            // Timecode Modes opens on Timecode 1 from a routing without timecode; Apply turns on
            // its show mode (bit 0) beside the timecode bit, then writes the routing, which the
            // receiver follows with its split switch (20: 1 only for routing 0).
            { "Timecode Modes: Timecode 1 as it opens, Apply", [&] { timecodeModes(-1, false, true); },
              { { 39, 0x81 }, { 6, 3 }, { 20, 0 } } },
            { "Timecode Modes: the show mode off, Apply", [&] { timecodeModes(-1, true, true); }, { { 39, 0x80 } } },
            { "Timecode Modes: Merged, Apply", [&] { timecodeModes(1, false, true); }, { { 6, 1 }, { 20, 0 } } },
            { "Timecode Modes: Timecode 5, Cancel", [&] { timecodeModes(7, false, false); }, {} },
            // Real time takes the clock for the timecode: Reset is off while it is on.
            { "Real Time on, confirmed", [&] { controls.clickOn(timecode.realTimeToggle); controls.confirm(); }, { { 40, 0x86 } } },
            { "Timecode off, confirmed", [&] { controls.clickOn(timecode.timecodeToggle); controls.confirm(); }, { { 39, 0 } } },
            // The pairing panels: pair, then stop pairing.
            { "TX1: Pair", [&] { controls.clickOn(pairing1.actionLabel); }, { { 24, 1 } } },
            { "TX1: stop pairing", [&] { controls.clickOn(pairing1.actionLabel); }, { { 24, 0 } } },
            { "TX2: Pair", [&] { controls.clickOn(pairing2.actionLabel); }, { { 25, 1 } } },
            { "TX2: stop pairing", [&] { controls.clickOn(pairing2.actionLabel); }, { { 25, 0 } } },
            // A screen reader presses a panel as a click on its action.
            { "TX1: Pair by a screen reader", [&] { screenReaderActs(pairing1); }, { { 24, 1 } } },
            { "TX1: stop pairing by a screen reader", [&] { screenReaderActs(pairing1); }, { { 24, 0 } } },
            // The base page: the power flag set and cleared on report 1, the computer's clock.
            { "power on", [&] { controls.clickOn(page->powerButton); }, { { reportOne + 89, 1 } } },
            { "power off", [&] { controls.clickOn(page->powerButton); }, { { reportOne + 78, 1 } } },
            { "Sync Clock", [&] { controls.clickOn(page->syncClockButton); }, { { 1 } } },
        }));
    const auto clock = wirelessWritesSince(receiver, 0).back();
    ASSERT_GE(clock.size(), 5u);
    EXPECT_NEAR((double) (clock[1] | clock[2] << 8 | clock[3] << 16 | (std::uint32_t) clock[4] << 24),
                (double) localClockSecondsNow(), 120.0)
        << "the clock written is not the computer's local time";

    // The preset gain mode: the active preset comes with the mode, a row of the preset list
    // chooses another. Then the receiver reports slot 1 paired: "Unpair" clears it.
    ASSERT_TRUE(expectWirelessGestures(
        app, receiver,
        {
            { "Gain Mode: Preset", [&] { gainMode(2); }, { { 5, 2, 0 } } },
            { "the preset list, its second row", [&] { controls.choosePreset(page->presetGainButton, page->gainPresetsPopover, 1); },
              { { 5, 2, 1 } } },
            { "Gain Mode: Headset", [&] { gainMode(4); }, { { 5, 4, 0 } } },
            { "TX1: Unpair",
              [&] {
                  receiver.setValue(24, { 2 });
                  ASSERT_TRUE(pumpUntil([&] { return pairing1.actionLabel.getText() == "Unpair"; }))
                      << "the panel shows \"" << pairing1.actionLabel.getText() << "\"";
                  controls.clickOn(pairing1.actionLabel);
              },
              { { 24, 0 } } },
        }));

    // A professional transmitter linked through the receiver: its page nested in the
    // receiver's ("TX 1"), every setting written with the receiver's relay commands. Recording
    // and button changes wait for Apply (the transmitter is listed as out of step); Discard
    // takes the transmitter's own settings back and writes nothing.
    SimulatedWirelessDevice::Relayed linked;
    linked.productId = professionalTransmitter;
    receiver.link(0, linked);
    auto* nested = nestedPageOnShow<SkarnSettings>(
        app, page->txPage1, [](SkarnSettings& p) { return p.ledsButton.isShowing() && p.recModeButton.isShowing(); },
        "skarn-gestures-no-nested");
    ASSERT_NE(nested, nullptr);
    auto& nestedInfo = app.engine().session->FindDevice(nested->target.get()).info;
    const auto listedOutOfStep = [&] {
        const auto list = app.engine().session->txThruOutOfStep.get();
        return std::find(list.begin(), list.end(), nested->target.get()) != list.end();
    };
    ASSERT_TRUE(expectWirelessGestures(
        app, receiver,
        {
            { "TX 1: LEDs to mid", [&] { controls.clickOn(nested->ledsButton); }, { { 13, 26, 254 } } },
            { "TX 1: LEDs to bright", [&] { controls.clickOn(nested->ledsButton); }, { { 13, 26, 223 } } },
            { "TX 1: Timeout on", [&] { controls.clickOn(nested->timeoutButton); }, { { 41, 1 } } },
            { "TX 1: Timeout off", [&] { controls.clickOn(nested->timeoutButton); }, { { 41, 0 } } },
            { "TX 1: HPF off to 75 Hz", [&] { controls.clickOn(nested->hpfButton); }, { { 43, 1 } } },
            { "TX 1: HPF 75 Hz to 150 Hz", [&] { controls.clickOn(nested->hpfButton); }, { { 43, 2 } } },
            { "TX 1: HPF 150 Hz to off", [&] { controls.clickOn(nested->hpfButton); }, { { 43, 0 } } },
            { "TX 1: Trimora Auto to Dynamic", [&] { controls.clickOn(nested->trimoraButton); }, { { 22, 1 } } },
            // Trimora off at the transmitter's level (0: the relay reports none); the mic gain
            // steps the level through the off mode.
            { "TX 1: Trimora Dynamic to off", [&] { controls.clickOn(nested->trimoraButton); }, { { 22, 2 } } },
            { "TX 1: mic gain, its right half", [&] { controls.stepperHalf(nested->micGainButton, 1); }, { { 22, 3 } } },
            { "TX 1: mic gain, its left half", [&] { controls.stepperHalf(nested->micGainButton, -1); }, { { 22, 2 } } },
            { "TX 1: REC off to Always, held for Apply",
              [&] {
                  controls.clickOn(nested->recModeButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return nested->applyButton.isShowing() && nested->discardButton.isShowing(); }))
                      << app.screenshot("skarn-gestures-no-apply").getFullPathName();
                  EXPECT_TRUE(listedOutOfStep());
              },
              {} },
            { "TX 1: Discard",
              [&] {
                  controls.clickOn(nested->discardButton);
                  ASSERT_TRUE(pollWhilePumping([&] { return ! nested->applyButton.isVisible() && (int) nestedInfo.recordingMode.get() == 0; }));
              },
              {} },
            { "TX 1: REC off to Always, Apply, confirmed",
              [&] {
                  controls.clickOn(nested->recModeButton);
                  controls.clickOn(nested->applyButton);
                  controls.confirm();
              },
              // The held settings go out once: always on, manual off, the button's marker and
              // mute switches, the recording format that always recording takes, then the
              // stop that makes the transmitter take them.
              { { 13, 27, 1 }, { 13, 33, 0 }, { 13, 29, 0 }, { 13, 23, 1 }, { 13, 24, 1 }, { 13, 30, 1 } } },
            { "TX 1: button: Marker", [&] { buttonMode(*nested, 1); }, { { 13, 29, 1 }, { 13, 23, 1 } } },
            { "TX 1: button: None", [&] { buttonMode(*nested, 0); }, { { 13, 29, 0 }, { 13, 23, 1 } } },
        }));

    // A second professional transmitter linked: its page nested below the first ("TX 2"), its
    // settings written with the relay commands of the second slot.
    SimulatedWirelessDevice::Relayed second;
    second.productId = professionalTransmitter;
    second.rfid = 0x05060708;
    receiver.link(1, second);
    auto* nested2 = nestedPageOnShow<SkarnSettings>(
        app, page->txPage2, [](SkarnSettings& p) { return p.ledsButton.isShowing() && p.hpfButton.isShowing(); },
        "skarn-gestures-no-nested-2");
    ASSERT_NE(nested2, nullptr);
    ASSERT_TRUE(expectWirelessGestures(
        app, receiver,
        {
            { "TX 2: LEDs to mid", [&] { controls.clickOn(nested2->ledsButton); }, { { 14, 26, 254 } } },
            { "TX 2: Timeout on", [&] { controls.clickOn(nested2->timeoutButton); }, { { 42, 1 } } },
            { "TX 2: HPF off to 75 Hz", [&] { controls.clickOn(nested2->hpfButton); }, { { 44, 1 } } },
            { "TX 2: Trimora Auto to Dynamic", [&] { controls.clickOn(nested2->trimoraButton); }, { { 23, 1 } } },
        }));

    // The transmitter, by its tile's settings button.
    ASSERT_TRUE(openTransmitterSettings(app, skarnTransmitterSerial));
    auto* txPage = app.shownPage<SkarnSettings>();
    ASSERT_NE(txPage, nullptr);
    auto& txInfo = app.engine().session->FindDevice(txPage->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return txPage->timeoutButton.isShowing() && txPage->recModeButton.isShowing() && txInfo.chargeCasePresent.get()
               && (int) txInfo.trimoraMode.get() == 22;
    })) << app.screenshot("skarn-gestures-no-tx-page").getFullPathName();
    // Chosen, the transmitter is asked for its storage, and its page waits for the volume with
    // its settings held; in its case the transmitter presents none, and once the session's 23 s
    // are up the page says so and gives the settings back.
    ASSERT_TRUE(pumpUntil([&] {
        app.sessionClock.advance(1000);
        return txPage->timeoutButton.isEnabled() && ! txPage->storageBusy;
    }, 60000)) << app.screenshot("skarn-gestures-tx-storage").getFullPathName();
    pumpMessages(300);
    ASSERT_TRUE(expectWirelessGestures(
        app, transmitter,
        {
            { "Timeout on", [&] { controls.clickOn(txPage->timeoutButton); }, { { 35, 1 } } },
            { "Timeout off", [&] { controls.clickOn(txPage->timeoutButton); }, { { 35, 0 } } },
            { "HPF: off to 75 Hz", [&] { controls.clickOn(txPage->hpfButton); }, { { 37, 1 } } },
            { "HPF: 75 Hz to 150 Hz", [&] { controls.clickOn(txPage->hpfButton); }, { { 37, 2 } } },
            { "HPF: 150 Hz to off", [&] { controls.clickOn(txPage->hpfButton); }, { { 37, 0 } } },
            { "LEDs to mid", [&] { controls.clickOn(txPage->ledsButton); }, { { 12, 254 } } },
            { "LEDs to bright", [&] { controls.clickOn(txPage->ledsButton); }, { { 12, 223 } } },
            // Trimora off at level 20; the mic gain steps the level through the off mode.
            { "mic gain, its right half", [&] { controls.stepperHalf(txPage->micGainButton, 1); }, { { 21, 23 } } },
            { "mic gain, its left half", [&] { controls.stepperHalf(txPage->micGainButton, -1); }, { { 21, 22 } } },
            { "Trimora: off to Auto", [&] { controls.clickOn(txPage->trimoraButton); }, { { 21, 0 } } },
            { "Trimora: Auto to Dynamic", [&] { controls.clickOn(txPage->trimoraButton); }, { { 21, 1 } } },
            { "Trimora: Dynamic to off", [&] { controls.clickOn(txPage->trimoraButton); }, { { 21, 22 } } },
            // Recording: the always switch (13) and the manual one (19); the enable switch is not
            // written. Recording always takes the uncompressed format (6), written first.
            { "REC: off to Always", [&] { controls.clickOn(txPage->recModeButton); }, { { 6, 1 }, { 13, 1 }, { 19, 0 } } },
            { "REC: Always to manual", [&] { controls.clickOn(txPage->recModeButton); }, { { 13, 0 }, { 19, 1 } } },
            { "REC: manual to Always", [&] { controls.clickOn(txPage->recModeButton); }, { { 13, 1 }, { 19, 0 } } },
            { "button: Marker", [&] { buttonMode(*txPage, 1); }, { { 10, 1 }, { 4, 1 } } },
            { "button: Mute", [&] { buttonMode(*txPage, 2); }, { { 10, 0 }, { 4, 0 } } },
            { "button: None", [&] { buttonMode(*txPage, 0); }, { { 10, 0 }, { 4, 1 } } },
            { "Drop Out Markers on", [&] { controls.clickOn(txPage->dropoutToggle); }, { { 33, 1 } } },
            { "Drop Out Markers off", [&] { controls.clickOn(txPage->dropoutToggle); }, { { 33, 0 } } },
            { "Sync Clock", [&] { controls.clickOn(txPage->syncClockButton); }, { { 1 } } },
        }));

    // The interview microphone, by its tile's settings button: its own timeout (35) and lock
    // and mute (4) switches, its power button's marker switch (10), high-pass, LEDs, Trimora,
    // recording and drop-out markers.
    ASSERT_TRUE(openTransmitterSettings(app, talvoSerial));
    auto* talvoPage = app.shownPage<SkarnSettings>();
    ASSERT_NE(talvoPage, nullptr);
    ASSERT_TRUE(pumpUntil([&] {
        app.sessionClock.advance(1000);
        return talvoPage->muteButtonButton.isShowing() && talvoPage->timeoutButton.isEnabled() && ! talvoPage->storageBusy;
    }, 60000)) << app.screenshot("skarn-gestures-talvo").getFullPathName();
    pumpMessages(300);
    ASSERT_TRUE(expectWirelessGestures(
        app, talvo,
        {
            { "Talvo: Timeout on", [&] { controls.clickOn(talvoPage->timeoutButton); }, { { 35, 1 } } },
            { "Talvo: Timeout off", [&] { controls.clickOn(talvoPage->timeoutButton); }, { { 35, 0 } } },
            { "Talvo: lock and mute on", [&] { controls.clickOn(talvoPage->muteButtonButton); }, { { 4, 1 } } },
            { "Talvo: lock and mute off", [&] { controls.clickOn(talvoPage->muteButtonButton); }, { { 4, 0 } } },
            { "Talvo: Power Button to marker", [&] { controls.clickOn(talvoPage->buttonModeButton); }, { { 10, 1 } } },
            { "Talvo: Power Button to none", [&] { controls.clickOn(talvoPage->buttonModeButton); }, { { 10, 0 } } },
            { "Talvo: HPF off to 75 Hz", [&] { controls.clickOn(talvoPage->hpfButton); }, { { 37, 1 } } },
            { "Talvo: HPF 75 Hz to 150 Hz", [&] { controls.clickOn(talvoPage->hpfButton); }, { { 37, 2 } } },
            { "Talvo: HPF 150 Hz to off", [&] { controls.clickOn(talvoPage->hpfButton); }, { { 37, 0 } } },
            { "Talvo: LEDs to mid", [&] { controls.clickOn(talvoPage->ledsButton); }, { { 12, 254 } } },
            { "Talvo: LEDs to bright", [&] { controls.clickOn(talvoPage->ledsButton); }, { { 12, 223 } } },
            { "Talvo: mic gain, its right half", [&] { controls.stepperHalf(talvoPage->micGainButton, 1); }, { { 21, 23 } } },
            { "Talvo: mic gain, its left half", [&] { controls.stepperHalf(talvoPage->micGainButton, -1); }, { { 21, 22 } } },
            { "Talvo: Trimora off to Auto", [&] { controls.clickOn(talvoPage->trimoraButton); }, { { 21, 0 } } },
            { "Talvo: Trimora Auto to Dynamic", [&] { controls.clickOn(talvoPage->trimoraButton); }, { { 21, 1 } } },
            { "Talvo: Trimora Dynamic to off", [&] { controls.clickOn(talvoPage->trimoraButton); }, { { 21, 22 } } },
            { "Talvo: REC off to Always", [&] { controls.clickOn(talvoPage->recModeButton); }, { { 6, 1 }, { 13, 1 }, { 19, 0 } } },
            { "Talvo: REC Always to manual", [&] { controls.clickOn(talvoPage->recModeButton); }, { { 13, 0 }, { 19, 1 } } },
            { "Talvo: REC manual to off", [&] { controls.clickOn(talvoPage->recModeButton); }, { { 13, 0 }, { 19, 0 } } },
            { "Talvo: Drop Out Markers on", [&] { controls.clickOn(talvoPage->dropoutToggle); }, { { 33, 1 } } },
            { "Talvo: Drop Out Markers off", [&] { controls.clickOn(talvoPage->dropoutToggle); }, { { 33, 0 } } },
            { "Talvo: Sync Clock", [&] { controls.clickOn(talvoPage->syncClockButton); }, { { 1 } } },
        }));
}
