// The video console's entry page and scene builder window as a user meets them: the application
// on its platform fakes under openbox, a simulated console found on the loopback and reached
// over real sockets, and xdotool's clicks; the title bar's back button from the entry page's
// pages.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelAutoSwitching.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"
#include "ui/videoconsole/ZBLProgressOverlay.h"
#include "videoconsole/remote/CambrelTextTables.h"

#include "support/AppOnScreen.h"
#include "support/VideoConsoleOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Moves the pointer to `at` and lets the window under it see it come, as a user's hand does
// before pressing (a press sent with the move itself into a window the pointer was not over
// reached no component of a newly shown window).
void pointAt(AppOnScreen& app, juce::Point<int> at)
{
    app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
    pumpMessages(300);
}

} // namespace

TEST(CambrelOnScreen, TheSceneBuilderTileOpensItsWindowForTheConsoleWhoseAboutAndLockShowAndBackLeadsHome)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0042", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0042"));
    const auto uid = app.uidOf("ZBL-0042");
    auto& content = app.content();
    ASSERT_TRUE(pollWhilePumping([&] { return ! content.syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();

    // The host shows the entry page with its tiles.
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("no-entry-page").getFullPathName();
    EXPECT_EQ(page->target.get(), uid);
    ASSERT_TRUE(page->sceneBuilderTile->isShowing());
    // The scene builder (1325 wide) is centred on the page, at the main window's right: with the
    // main window at the screen's left it fits on the display's 1600 pixels.
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // "Scene Builder": the window comes up centred on the page, named after the console.
    auto& window = *page->sceneBuilderWindow;
    app.click(*page->sceneBuilderTile);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the scene builder window did not come; " << app.screenshot("no-window").getFullPathName();
    EXPECT_EQ(window.windowDevice.get(), uid);
    EXPECT_EQ(window.getContentComponent()->getWidth(), 1323);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    const KeepsPointerMoving moving(app.x);
    const auto pageCentre = page->getScreenBounds().getCentre();
    const auto shown = app.x.geometry(window);
    EXPECT_LE(std::abs(shown.getCentreX() - pageCentre.x), 2) << shown.toString() << " on " << pageCentre.toString();
    EXPECT_LE(std::abs(shown.getCentreY() - pageCentre.y), 2) << shown.toString() << " on " << pageCentre.toString();
    auto* panel = window.titlePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->nameLabel.getText(), "Studio Desk");

    // The main menu's "ABOUT" shows the console's serial number.
    // The menu opens on a press and takes its item on a release over it. The first presses into
    // the newly mapped window can be lost while the window manager takes it in (a user presses
    // again): up to five, each given 3 s.
    const auto menuAt = panel->mainMenu.getScreenBounds().getCentre();
    juce::Component* menu = nullptr;
    int presses = 0;
    for (; presses < 5 && menu == nullptr; ++presses)
    {
        pointAt(app, menuAt);
        app.x.run({ app.x.xdotool, "mousedown", "1" });
        pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && app.x.mapped(*menu); }, 3000);
        if (menu == nullptr)
            app.x.run({ app.x.xdotool, "mouseup", "1" });
    }
    ASSERT_NE(menu, nullptr) << "no menu; " << app.screenshot("no-menu").getFullPathName();
    pointAt(app, menu->getScreenBounds().getCentre());
    // The menu reads the button's state on a timer of its own: a release that comes before it
    // has seen the button down over the item takes nothing and leaves the menu open, and the
    // user presses on the item again: up to three releases, each given 3 s.
    auto& about = *panel->mainMenu.aboutPopOver;
    const auto aboutShown = [&] { return panel->mainMenu.shownBox != nullptr && about.isShowing(); };
    for (int releases = 0; releases < 3 && ! aboutShown(); ++releases)
    {
        if (releases > 0)
        {
            if ((menu = shownPopupMenu()) == nullptr)
                break;
            app.x.run({ app.x.xdotool, "mousedown", "1" });
        }
        ASSERT_TRUE(pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && highlightsAnItem(*menu); }))
            << "no item under the pointer; " << app.screenshot("no-item").getFullPathName();
        app.x.run({ app.x.xdotool, "mouseup", "1" });
        pollWhilePumping(aboutShown, 3000);
    }
    ASSERT_TRUE(pollWhilePumping(aboutShown)) << "no about pop-over; " << app.screenshot("no-about").getFullPathName();
    EXPECT_TRUE(about.aboutText.getText().contains("\nZBL-0042\n")) << about.aboutText.getText();
    EXPECT_TRUE(about.aboutText.getText().endsWith(app.application().getApplicationVersion()));
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.mapped(*panel->mainMenu.shownBox); }));
    pointAt(app, about.closeButton.getScreenBounds().getCentre());
    app.x.run({ app.x.xdotool, "click", "1" });
    EXPECT_TRUE(pollWhilePumping([&] { return panel->mainMenu.shownBox == nullptr; })) << "CLOSE did not close it";

    // The close button unmaps it and empties its device.
    pointAt(app, window.getCloseButton()->getScreenBounds().getCentre());
    app.x.run({ app.x.xdotool, "click", "1" });
    ASSERT_TRUE(pollWhilePumping([&] { return ! window.isOnDesktop(); }))
        << "the close button did not close it; " << app.screenshot("not-closed").getFullPathName();
    EXPECT_EQ(window.windowDevice.get(), BaseSessionInfo::noDevice);

    // The console reports its state locked: "Loading" over the page until it is lifted.
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return content.cambrelProgressOverlay->isShowing(); }))
        << app.screenshot("no-loading").getFullPathName();
    EXPECT_EQ(content.cambrelProgressOverlay->message.get(), "Loading");
    ASSERT_TRUE(console.send(CambrelText::targetLockedAddress.toStdString(), "i", { "0" }));
    EXPECT_TRUE(pollWhilePumping([&] { return ! content.cambrelProgressOverlay->isVisible(); }));

    // The title bar's back button takes each page the entry page opens back to the entry page,
    // sending the console nothing; from the entry page it leaves the console for the device list.
    // The entry page's tiles stay showing under a page shown over them: a page is left when a
    // click reaches its tile again.
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    auto& backButton = *bar->backButton;
    struct Row
    {
        const char* page;
        juce::Component* tile;
        juce::Component* shown;
    };
    const Row rows[] {
        { "device configuration", page->deviceConfigurationTile.get(), page->deviceConfig.get() },
        { "automatic switching", page->autoSwitchingTile.get(), page->autoSwitching.get() },
        { "stream profiles", page->streamProfilesTile.get(), page->streamProfiles.get() },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.page);
        ASSERT_TRUE(app.reachable(*row.tile));
        app.click(*row.tile);
        ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(*row.shown) && ! app.reachable(*row.tile); }))
            << app.screenshot(juce::String("not-opened-") + row.page).getFullPathName();
        const auto heard = console.received().size();
        app.click(backButton);
        EXPECT_TRUE(pollWhilePumping([&] { return app.reachable(*row.tile) && ! row.shown->isShowing(); }))
            << app.screenshot(juce::String("not-back-") + row.page).getFullPathName();
        EXPECT_EQ(content.cambrelUIMode.get(), CambrelUIMode::CambrelSettingsHome);
        EXPECT_EQ(app.engine().currentDevice.get(), uid);
        pumpMessages(300);
        EXPECT_EQ(console.received().size(), heard);
    }
    app.click(backButton);
    EXPECT_TRUE(pollWhilePumping([&] { return app.engine().currentDevice.get() == BaseSessionInfo::noDevice; }))
        << app.screenshot("not-left").getFullPathName();
    EXPECT_FALSE(page->isShowing());
}
