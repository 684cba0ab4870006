// The professional receiver's page as a user works it: the whole application under openbox, the
// simulated receiver chosen by its tile, its Trimora help icon (the address reaches a recording
// xdg-open on PATH), then "Routing & Timecode", the "Timecode 2" item and "Apply" clicked with
// xdotool: the receiver then holds routing 4 and the show-mode mask with Timecode 2's bit set
// beside the timecode bit; a second opening, another item and "Cancel" change nothing.
#include "session/TessivSession.h"
#include "transport/QuorVendorId.h"
#include "ui/wireless/GainModeItem.h"
#include "ui/wireless/SkarnRoutingPopup.h"
#include "ui/wireless/SkarnSettings.h"
#include "ui/wireless/WirelessButtonModePopOver.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedWirelessDevice.h"
#include "support/WirelessGestures.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace tessiv::test;

namespace {

constexpr std::uint16_t professionalReceiver = 88;
constexpr const char* skarnReceiverSerial = "SKARN-RX-1";
constexpr const char* skarnGesturesSerial = "SKARN-RX-G";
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
}

// What one gesture on the professional receiver's page writes, at the receiver: the application
// started once, the receiver chosen by its tile (merged routing, headset gain mode), and each
// control of the table worked with xdotool in turn on the state the rows before it left. The
// function button and the gain mode are chosen from their popovers.
TEST(SkarnOnScreen, EachGestureOnTheReceiverPageWritesItsCommandsOnce)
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
    receiver.setValue(7, { 0 });
    receiver.setValue(4, { 0 });
    receiver.setValue(21, { 0, 20 });
    for (std::uint8_t command : { 10, 19, 36, 37 })
        receiver.setValue(command, { 0 });
    receiver.setValue(timecodeFlagsCommand, { 0 });
    receiver.setValue(40, { 2, 0, 0, 0, 0 });
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent(skarnGesturesSerial));
    auto* page = app.shownPage<SkarnSettings>();
    ASSERT_NE(page, nullptr) << "the host shows no professional wireless page";
    auto& info = app.engine().session->FindDevice(page->target.get()).info;
    ASSERT_TRUE(pollWhilePumping([&] {
        return page->volumeButton.isShowing() && (int) info.outputGainMode.get() == 4 && page->routingButton.getButtonText() == "Merged";
    })) << app.screenshot("skarn-gestures-no-page").getFullPathName();
    pumpMessages(300);

    const auto clickOn = [&](juce::Component& c) {
        ASSERT_TRUE(pollWhilePumping([&] { return c.isShowing() && c.isEnabled(); }))
            << "not on show; the screen is in " << app.screenshot("skarn-gestures-hidden").getFullPathName();
        app.click(c);
    };
    // A stepper's left half steps down, its right half up.
    const auto stepperHalf = [&](juce::Component& stepper, int side) {
        ASSERT_TRUE(pollWhilePumping([&] { return stepper.isShowing() && stepper.isEnabled(); }));
        app.x.clickAt(app.screenCentreOf(stepper) + juce::Point<int>(side * stepper.getWidth() / 4, 0));
    };
    // An item of a popover the button opens, once its call-out box has settled.
    const auto chooseFrom = [&](juce::Component& button, juce::Component& popover, auto findItem) {
        clickOn(button);
        juce::Component* item = nullptr;
        juce::CallOutBox* box = nullptr;
        ASSERT_TRUE(pollWhilePumping([&] {
            box = popover.findParentComponentOfClass<juce::CallOutBox>();
            item = findItem();
            return box != nullptr && item != nullptr && item->isShowing();
        })) << "no popover item; the screen is in " << app.screenshot("skarn-gestures-popover").getFullPathName();
        ASSERT_TRUE(app.x.settled(*box));
        app.click(*item);
        ASSERT_TRUE(pollWhilePumping([&] { return popover.findParentComponentOfClass<juce::CallOutBox>() == nullptr; }))
            << "the popover stayed open";
    };
    const auto buttonMode = [&](int mode) {
        chooseFrom(page->buttonModeButton, page->buttonModePopover, [&]() -> juce::Component* {
            for (auto& item : page->buttonModePopover.items)
                if (item->mode == mode)
                    return item.get();
            return nullptr;
        });
    };
    const auto gainMode = [&](int mode) {
        chooseFrom(page->gainModeButton, *page->gainModePopover, [&]() -> juce::Component* {
            for (auto& item : page->gainModePopover->items)
                if (item->mode == mode)
                    return item.get();
            return nullptr;
        });
    };

    expectWirelessGestures(
        app, receiver,
        {
            { "back light: Auto to Off", [&] { clickOn(page->backlightButton); }, { { 4, 1 } } },
            { "back light: Off to Auto", [&] { clickOn(page->backlightButton); }, { { 4, 0 } } },
            { "Plug-in Detect on", [&] { clickOn(page->plugInDetectButton); }, { { 36, 1 } } },
            { "Plug-in Detect off", [&] { clickOn(page->plugInDetectButton); }, { { 36, 0 } } },
            // Trimora from the mode the page shows at the start (off), round Auto, Dynamic and
            // back to off at the level it had (2 + 20).
            { "Trimora: off to Auto", [&] { clickOn(page->trimoraButton); }, { { 21, 0 } } },
            { "Trimora: Auto to Dynamic", [&] { clickOn(page->trimoraButton); }, { { 21, 1 } } },
            { "Trimora: Dynamic to off", [&] { clickOn(page->trimoraButton); }, { { 21, 22 } } },
            { "headset gain, its right half", [&] { stepperHalf(page->volumeButton, 1); }, { { 5, 4, 1 } } },
            { "headset gain, its left half", [&] { stepperHalf(page->volumeButton, -1); }, { { 5, 4, 0 } } },
            // The function button's two switches: markers, and recording with the button.
            { "function button: Marker", [&] { buttonMode(1); }, { { 10, 1 }, { 19, 0 } } },
            { "function button: Record", [&] { buttonMode(3); }, { { 10, 0 }, { 19, 1 } } },
            { "function button: None", [&] { buttonMode(0); }, { { 10, 0 }, { 19, 0 } } },
            { "Gain Mode: Headphone", [&] { gainMode(3); }, { { 5, 3, 0 } } },
            { "Gain Mode: Manual", [&] { gainMode(1); }, { { 5, 1 } } },
            { "Gain Mode: Headset", [&] { gainMode(4); }, { { 5, 4, 0 } } },
        });
}
