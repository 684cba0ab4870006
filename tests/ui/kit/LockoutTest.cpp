// The lockout covers and the device-reset cover as a user meets them: real windows on a display
// of their own with a window manager, Escape pressed and the close button clicked with xdotool,
// and the reset driven by the simulated console and the session.
#include "console/EngineViews.h"
#include "platform/FakeHidBackend.h"
#include "transport/HidSyncMultiClientConnection.h"
#include "transport/QuorVendorId.h"
#include "ui/kit/LockoutOverlays.h"
#include "ui/kit/ResetDeviceLockout.h"
#include "ui/kit/SVDialogPopup.h"
#include "ui/kit/TextTable.h"

#include "support/PixelProbe.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"
#include "support/SessionRig.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace tessiv::test;
using R = juce::Rectangle<int>;


TEST(Lockouts, LayoutOfTheCovers)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    installTextTable();
    LockoutOverlayComponent overlay(1);
    overlay.setSize(1200, 649);
    EXPECT_EQ(overlay.iconArea, R(560, 221, 80, 80));
    EXPECT_EQ(overlay.message->getBounds(), R(456, 330, 288, 150));
    overlay.setSize(1201, 300);
    EXPECT_EQ(overlay.iconArea, R(560, 221, 81, 79)) << "the odd pixel, and rows shrink to what is left";
    EXPECT_EQ(overlay.message->getHeight(), 0);
    EXPECT_EQ(overlay.message->text, "SHOW IMPORT IN PROGRESS");
    EXPECT_EQ(overlay.message->maxLines, 2);
    EXPECT_FLOAT_EQ(overlay.message->fontHeight, 36.0f);
    for (unsigned kind : { 0u, 1u, 2u, 3u })
    {
        LockoutOverlays cover(kind);
        EXPECT_EQ(cover.getName(), "lockout");
        EXPECT_EQ(cover.getDescription(), LockoutOverlayComponent::messageKey(kind));
        ASSERT_NE(cover.getOverlay().icon, nullptr);
        EXPECT_EQ(canvasOf(*cover.getOverlay().icon),
                  kind == 0 ? R(0, 0, 81, 80) : R(0, 0, 58, 51));
        cover.setBounds(0, 0, 1200, 649);
        snapshot(cover.getOverlay(), "lockout-" + juce::String(kind), juce::Colour(0xff808080u));
    }

    SessionRig rig;
    auto made = rig.make();
    auto& session = *made;
    SvSyncTypes::SystemUpdate update(*session.syncClient);
    Property_Base<BaseSessionInfo::UID> current;
    ResetDeviceLockout reset(session, current, update.updateResetDeviceRequested);
    reset.setBounds(0, 0, 1200, 649);
    auto& panel = reset.getPanel();
    EXPECT_EQ(panel.getBounds(), R(366, 221, 468, 206));
    EXPECT_EQ(panel.title.getBounds(), R(0, 23, 468, 30));
    EXPECT_EQ(panel.message->getBounds(), R(0, 53, 468, 72));
    EXPECT_EQ(panel.progressBar.getBounds(), R(62, 153, 344, 24));
    EXPECT_EQ(panel.doneButton->getBounds(), R(134, 147, 200, 37));
    EXPECT_FALSE(reset.isVisible());
}

TEST(Lockouts, EscapeAndTheCloseButtonLeaveThemUp)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";
    installTextTable();
    for (unsigned kind : { 0u, 3u })
    {
        LockoutOverlays cover(kind);
        cover.setBounds(100, 80, 900, 640);
        cover.show(true);
        ASSERT_TRUE(x.settled(cover)) << kind;
        const auto shot = cover.createComponentSnapshot(cover.getLocalBounds());
        keepSnapshot(shot, "lockout-window-" + juce::String(kind));

        x.press(cover, "Escape");
        pumpMessages(300);
        EXPECT_TRUE(cover.isVisible()) << kind;
        EXPECT_TRUE(x.mapped(cover)) << "Escape leaves the cover up";

        auto* close = cover.getCloseButton();
        ASSERT_NE(close, nullptr);
        int presses = 0;
        close->onClick = [&] { ++presses; };
        x.click(*close);
        ASSERT_TRUE(pollWhilePumping([&] { return presses == 1; })) << "the click did not reach the close button";
        pumpMessages(200);
        EXPECT_TRUE(x.mapped(cover)) << "the close button leaves the cover up";

        cover.show(false);
        EXPECT_TRUE(pollWhilePumping([&] { return ! x.mapped(cover); }));
    }
}

TEST(Lockouts, TheResetCoverFollowsTheConsoleAndTheSession)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    installTextTable();

    platform::FakeHidBackend backend;
    SimulatedConsole console(backend, { QuorVendorId });
    console.state.appendChild(juce::ValueTree("SYSTEM").setProperty("updateResetDeviceRequested", false, nullptr),
                              nullptr);
    HidDevices devices(backend, false);
    devices.Scan();
    ASSERT_EQ(devices.GetDeviceIds().size(), 1u);
    const int id = devices.GetDeviceIds()[0];
    devices.OpenDevice(id);

    // The session registers the console the registry already knows.
    SessionRig rig;
    auto made = rig.make(devices);
    auto& session = *made;
    auto link = std::make_shared<HidSyncMultiClientConnection>(devices, id);
    session.syncClient->addConnection(link);
    link->Start();
    SvSyncTypes::SystemUpdate update(*session.syncClient);
    ASSERT_TRUE(pumpUntil([&] { return session.syncClient->synced; }, 20000));

    const BaseSessionInfo::UID console1 { BaseSessionInfo::Bravix, (std::uint32_t) id };
    ASSERT_EQ(session.GetActiveDeviceUids(), std::vector<BaseSessionInfo::UID> { console1 });
    Property_Base<BaseSessionInfo::UID> current { console1 };
    ResetDeviceLockout reset(session, current, update.updateResetDeviceRequested);
    reset.setBounds(60, 60, 1000, 600);
    EXPECT_FALSE(reset.isVisible());
    auto& panel = reset.getPanel();

    const auto setFlag = [&](bool v) {
        console.state.getChildWithName("SYSTEM").setProperty("updateResetDeviceRequested", v, nullptr);
    };
    setFlag(true);
    ASSERT_TRUE(pollWhilePumping([&] { return reset.isVisible(); })) << "the console's request did not arrive";
    ASSERT_TRUE(x.settled(reset));
    EXPECT_EQ(panel.title.getText(), "Resetting Device");
    EXPECT_TRUE(panel.progressBar.isVisible());
    EXPECT_FALSE(panel.doneButton->isVisible());
    EXPECT_EQ(panel.target, console1);
    EXPECT_EQ(panel.getDescription(),
              "Resetting Device Please do not disconnect or turn off your device\nwhile your device is being reset.");
    keepSnapshot(reset.createComponentSnapshot(reset.getLocalBounds()), "reset-resetting");

    x.press(reset, "Escape");
    pumpMessages(300);
    EXPECT_TRUE(x.mapped(reset)) << "Escape";
    // No close button over the window it covers, and a click where a title bar's would stand
    // leaves it up.
    EXPECT_EQ(reset.getCloseButton(), nullptr);
    x.clickAt(reset.getScreenPosition() + juce::Point<int>(34, 14));
    pumpMessages(300);
    EXPECT_TRUE(x.mapped(reset)) << "a click at its top left";

    // The flag falling back does not end it, nor does the console leaving the session or a
    // device with its id and another type arriving.
    setFlag(false);
    ASSERT_TRUE(pollWhilePumping([&] { return ! update.updateResetDeviceRequested.get(); }));
    session.RemoveDevice(console1);
    session.AddDevice({ BaseSessionInfo::Tamlo, (std::uint32_t) id });
    EXPECT_TRUE(panel.progressBar.isVisible());
    EXPECT_TRUE(x.mapped(reset));

    // Back in the session: "Reset Complete" and "Done!".
    session.AddDevice(console1);
    EXPECT_EQ(panel.title.getText(), "Reset Complete");
    EXPECT_EQ(panel.message->text, "Device Reset completed successfully.");
    EXPECT_FALSE(panel.progressBar.isVisible());
    ASSERT_TRUE(panel.doneButton->isVisible());
    EXPECT_EQ(panel.doneButton->label.getText(), "Done!");
    pumpMessages(100);
    keepSnapshot(reset.createComponentSnapshot(reset.getLocalBounds()), "reset-complete");

    x.click(*panel.doneButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! reset.isVisible(); })) << "the click on Done! did not hide it";
    EXPECT_TRUE(pollWhilePumping([&] { return ! x.mapped(reset); }));
    EXPECT_EQ(panel.target, BaseSessionInfo::noDevice);

    // A new reset starts over.
    setFlag(true);
    ASSERT_TRUE(pollWhilePumping([&] { return reset.isVisible(); }));
    EXPECT_EQ(panel.title.getText(), "Resetting Device");
    EXPECT_TRUE(panel.progressBar.isVisible());
    EXPECT_FALSE(panel.doneButton->isVisible());

    // A cover made while a reset is under way shows at once.
    ResetDeviceLockout late(session, current, update.updateResetDeviceRequested);
    EXPECT_TRUE(late.isVisible());
    link->Stop();
}

// A see-through window put on the desktop before it was made see-through is destroyed and made
// again, which the console pages' every build did for each of its dialogs. Peers are numbered in the order they are made,
// so the windows a cover makes are counted between two bare windows made before and after it.
TEST(Lockouts, EachCoverMakesOneSeeThroughDesktopWindow)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    installTextTable();
    SessionRig rig;
    auto made = rig.make();
    auto& session = *made;
    SvSyncTypes::SystemUpdate update(*session.syncClient);
    Property_Base<BaseSessionInfo::UID> current;
    Property_Base<bool> dialogFlag { true };

    const auto windowsMadeBy = [](const std::function<std::unique_ptr<juce::Component>()>& make) {
        const auto peerNumber = [] {
            juce::Component bare;
            bare.setSize(10, 10);
            bare.addToDesktop(0);
            return bare.getPeer()->getUniqueID();
        };
        const auto before = peerNumber();
        const auto cover = make();
        const auto after = peerNumber();
        EXPECT_TRUE(cover->isOnDesktop());
        EXPECT_FALSE(cover->isOpaque());
        EXPECT_FALSE(cover->isVisible());
        // (Numbers go up by two.)
        return int((after - before) / 2) - 1;
    };
    const struct
    {
        const char* what;
        std::function<std::unique_ptr<juce::Component>()> make;
    } cases[] = {
        { "a lockout cover", [] { return std::make_unique<LockoutOverlays>(1u); } },
        { "the reset cover",
          [&] { return std::make_unique<ResetDeviceLockout>(session, current, update.updateResetDeviceRequested); } },
        { "a dialog", [&] { return std::make_unique<SVDialogPopup>(DialogLayout::card, dialogFlag); } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(windowsMadeBy(c.make), 1) << c.what;
}
