// The video console's show button, show window and stream profiles as a user meets them: the
// application on its platform fakes under openbox, a simulated console found on the loopback and
// reached over real sockets, and xdotool's clicks and keys.
#include "app/LoopbackConsoleNetwork.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelDeviceConfig.h"
#include "ui/videoconsole/CambrelSettings.h"
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelStreamProfiles.h"

#include "support/AppOnScreen.h"
#include "support/VideoConsoleOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/SimulatedVideoConsole.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// Counts the presses and releases that reach a window's components.
struct ClicksHeard : juce::MouseListener
{
    void mouseDown(const juce::MouseEvent&) override { ++downs; }
    void mouseUp(const juce::MouseEvent&) override { ++ups; }
    int downs = 0, ups = 0;
};

} // namespace

TEST(CambrelShowsOnScreen, RenameTheShowOpenItsWindowAndAddAStreamProfile)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    network.answerAs("Studio Desk", "ZBL-0066", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("ZBL-0066"));
    auto& content = app.content();
    ASSERT_TRUE(pollWhilePumping([&] { return ! content.syncingOverlay->isVisible(); }))
        << "the console did not connect; " << app.screenshot("not-connected").getFullPathName();
    auto* page = app.shownPage<CambrelSettings>();
    ASSERT_NE(page, nullptr) << app.screenshot("no-entry-page").getFullPathName();
    app.window().setTopLeftPosition(0, 60);
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(app.window()); }));

    // The console's card is usable: the show's name may be edited.
    auto& button = *page->showButton;
    ASSERT_TRUE(console.send("/show/mediaPath", "si", { "/media/sd", "1" }));
    ASSERT_TRUE(pollWhilePumping([&] { return button.editable.get(); }))
        << app.screenshot("not-editable").getFullPathName();

    // The pencil, the new name typed, Return: the console receives it.
    app.click(button.editIcon);
    ASSERT_TRUE(pollWhilePumping([&] { return button.nameEditor.editing.get(); }))
        << app.screenshot("no-editing").getFullPathName();
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "Evening.News" });
    app.x.run({ app.x.xdotool, "key", "Return" });
    ASSERT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/name", "EveningNews"); }))
        << "the console did not receive the name (the dot is not taken); "
        << app.screenshot("no-name").getFullPathName();
    EXPECT_EQ(button.nameEditor.name.get(), "EveningNews");

    // A click on the button opens the show window, above the main window.
    auto& window = *button.showWindow;
    app.click(button.logo);
    ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }))
        << "the show window did not come; " << app.screenshot("no-show-window").getFullPathName();
    EXPECT_TRUE(page->showWindowOpen.get());
    EXPECT_FALSE(button.isEnabled());
    ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
    EXPECT_TRUE(app.x.run({ "/usr/bin/xprop", "-id", XWindows::idOf(window), "_NET_WM_STATE" })
                    .contains("_NET_WM_STATE_ABOVE"));
    EXPECT_EQ(window.page.nameEditor.name.get(), "EveningNews");

    // The main window clicked (beside the show window): the show window stays in front.
    const auto shown = app.x.geometry(window);
    const auto mainArea = app.window().getScreenBounds();
    app.x.clickAt({ mainArea.getX() + 10, mainArea.getBottom() - 10 });
    pumpMessages(300);
    const auto probe = window.page.getScreenBounds().getBottomRight() - juce::Point<int>(20, 20);
    ASSERT_TRUE(shown.contains(probe)) << shown.toString();
    const auto shot = juce::ImageFileFormat::loadFrom(app.screenshot("show-window-above"));
    ASSERT_TRUE(shot.isValid());
    EXPECT_EQ(shot.getPixelAt(probe.x, probe.y).getARGB(), 0xff303030u)
        << "the show page is not on top at " << probe.toString();

    // Its close button closes it; the show button is usable again.
    app.click(*window.getCloseButton());
    ASSERT_TRUE(pollWhilePumping([&] { return ! window.isOnDesktop(); }))
        << app.screenshot("show-window-not-closed").getFullPathName();
    EXPECT_FALSE(page->showWindowOpen.get());
    EXPECT_TRUE(button.isEnabled());

    // Opened again and again, the show window comes over the application's window each time, and
    // the click on its close button (over the main window) reaches nothing of the main window.
    ClicksHeard behind;
    for (int round = 0; round < 6; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        app.click(button.logo);
        ASSERT_TRUE(pollWhilePumping([&] { return window.isOnDesktop() && app.x.mapped(window); }));
        ASSERT_TRUE(pollWhilePumping([&] { return app.x.settled(window); }));
        const auto at = app.x.geometry(window);
        const auto main = app.x.geometry(app.window());
        EXPECT_LE(std::abs(at.getCentreX() - main.getCentreX()), 40) << at.toString() << " over " << main.toString()
                                                                        << "; juce has " << window.getScreenBounds().toString();
        ASSERT_TRUE(app.window().getScreenBounds().contains(window.getCloseButton()->getScreenBounds().getCentre()));
        app.window().addMouseListener(&behind, true);
        app.click(*window.getCloseButton());
        ASSERT_TRUE(pollWhilePumping([&] { return ! window.isOnDesktop(); }));
        pumpMessages(300);
        app.window().removeMouseListener(&behind);
        EXPECT_EQ(behind.downs + behind.ups, 0) << "the close click reached the main window";
    }

    // Device configuration's "Audio" tab, clicked three times: the tab is chosen, the show button
    // under the tab row's place on the entry page never hears of it.
    app.click(*page->deviceConfigurationTile);
    auto& config = *page->deviceConfig;
    ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(*config.tabs[1]); }))
        << app.screenshot("no-device-configuration").getFullPathName();
    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE(testing::Message() << "Audio tab, click " << round);
        app.click(*config.tabs[1]);
        ASSERT_TRUE(pollWhilePumping([&] { return page->uiMode.get() == CambrelUIMode(4); }));
        pumpMessages(300);
        EXPECT_FALSE(window.isOnDesktop()) << app.screenshot("audio-tab-opened-the-show").getFullPathName();
        EXPECT_FALSE(page->showWindowOpen.get());
    }
    auto* bar = dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(app.window().getMaximiseButton());
    ASSERT_NE(bar, nullptr);
    app.click(*bar->backButton);
    ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(*page->streamProfilesTile); }))
        << app.screenshot("not-back-from-configuration").getFullPathName();

    // "Stream Profiles", "Add Profile": the console lists a new profile; the row, a name, Save.
    app.click(*page->streamProfilesTile);
    auto& profiles = *page->streamProfiles;
    ASSERT_TRUE(pollWhilePumping([&] { return profiles.isShowing(); }))
        << app.screenshot("no-profiles-page").getFullPathName();
    app.click(profiles.addProfileButton);
    ASSERT_TRUE(pollWhilePumping([&] { return console.profiles().size() == 1 && profiles.profileItems.size() == 1; }))
        << "no new profile; " << app.screenshot("no-profile").getFullPathName();
    auto& row = *profiles.profileItems[0];
    app.x.clickAt(row.getScreenBounds().getCentre());
    ASSERT_TRUE(pollWhilePumping([&] { return profiles.selectedProfile.get() == 0; }))
        << app.screenshot("no-selection").getFullPathName();
    app.click(profiles.nameEditor);
    app.x.run({ app.x.xdotool, "key", "ctrl+a" });
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "Live Channel" });
    ASSERT_TRUE(pollWhilePumping([&] { return profiles.saveButton.isEnabled(); }));
    app.click(profiles.saveButton);
    ASSERT_TRUE(pollWhilePumping([&] {
        const auto listed = console.profiles();
        return listed.size() == 1 && listed[0].name == "Live Channel";
    })) << "the console does not list the saved name; " << app.screenshot("not-saved").getFullPathName();
    EXPECT_EQ(profiles.selectedProfile.get(), 0) << "the selection stays";
}
