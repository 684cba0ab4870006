// The video console's windows: the title bar's look and panel, the main menu's about pop-over,
// closing and showing again. Windows need the test command's X display.
#include "ui/videoconsole/CambrelAudioMixerWindow.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelLookAndFeelWithTitlebar.h"
#include "ui/videoconsole/CambrelMainMenu.h"
#include "ui/videoconsole/CambrelSceneBuilderWindow.h"
#include "ui/videoconsole/CambrelShowWindow.h"
#include "ui/videoconsole/CambrelWindow.h"
#include "ui/videoconsole/ZBLCloseButton.h"
#include "ui/videoconsole/ZBLMinimiseButton.h"
#include "ui/kit/AlertService.h"
#include "update/TessivAppUpdater.h"

#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/PageRig.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
using P = juce::Point<int>;
// Keys the rig's session entry, and is the value the tests put into a device property to point a
// window or panel at that console.
const BaseSessionInfo::UID studioDesk { BaseSessionInfo::Cambrel, 0x7F000001u };

// A session holding one video console, as discovery leaves its entry.
struct ConsoleWindowRig : PageRig
{
    // A reference to the session's own entry, so a later change such as rig.console.name.set
    // reaches whatever listens to the session. The base class is built before this member.
    SessionInfo& console = Hold(0, studioDesk);

    ConsoleWindowRig()
    {
        // These three values are the ones the tests look for: the name in the title panel, the
        // serial number and firmware version in the about text.
        console.name.set("Studio Desk");
        console.serialNumber = "ZBL-0042";
        console.cambrelInfo.swVersion.set("1.2.0.900");
    }
};

} // namespace

// The look and feel hands out new buttons that the caller owns, hence the unique_ptrs. They are
// then placed through the same call JUCE makes when a title bar is laid out.
TEST(CambrelTitleBar, PlacesItsButtonsAndPanelOnTheBar)
{
    ConsoleWindowRig rig;
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    CambrelLookAndFeelWithTitlebar look(*rig.session, device, nullptr);
    std::unique_ptr<juce::Button> close(look.createDocumentWindowButton(juce::DocumentWindow::closeButton));
    std::unique_ptr<juce::Button> minimise(look.createDocumentWindowButton(juce::DocumentWindow::minimiseButton));
    // The maximise slot carries the custom panel instead of a button. That way JUCE asks for it
    // and positions it along with the real title bar buttons.
    std::unique_ptr<juce::Button> panel(look.createDocumentWindowButton(juce::DocumentWindow::maximiseButton));
    EXPECT_NE(dynamic_cast<ZBLCloseButton*>(close.get()), nullptr);
    EXPECT_NE(dynamic_cast<ZBLMinimiseButton*>(minimise.get()), nullptr);
    EXPECT_NE(dynamic_cast<CambrelLookAndFeelWithTitlebar::CustomPanel*>(panel.get()), nullptr);
    // JUCE's three button flags are 1, 2 and 4, so 8 is the first value that names no button and
    // has to give null.
    EXPECT_EQ(look.createDocumentWindowButton(8), nullptr);

    struct Case
    {
        int barWidth;
        R close, minimise, panel;
    };
    // The buttons keep their places whatever the width. The panel starts at 303 and takes what is
    // left of the bar: 1323 - 303 = 1020 and 400 - 303 = 97. At 250 the remainder would be -53, so
    // the width stops at 0.
    const Case cases[] = {
        { 1323, R(20, 12, 16, 16), R(50, 12, 16, 16), R(303, 0, 1020, 40) },
        { 400, R(20, 12, 16, 16), R(50, 12, 16, 16), R(303, 0, 97, 40) },
        { 250, R(20, 12, 16, 16), R(50, 12, 16, 16), R(303, 0, 0, 40) },
    };
    // It asks for no buttons of its own and stays off the desktop. It is there because the
    // positioning call takes a window.
    juce::DocumentWindow window("w", juce::Colours::black, 0, false);
    for (const auto& c : cases)
    {
        // JUCE's argument order is minimise, maximise, close, so the panel goes in the middle. The
        // final false asks for buttons on the right, yet the expected bounds keep them on the
        // left.
        look.positionDocumentWindowButtons(window, 0, 0, c.barWidth, 40, minimise.get(), panel.get(), close.get(), false);
        EXPECT_EQ(close->getBounds(), c.close) << c.barWidth;
        EXPECT_EQ(minimise->getBounds(), c.minimise) << c.barWidth;
        EXPECT_EQ(panel->getBounds(), c.panel) << c.barWidth;
    }
}

TEST(CambrelTitleBar, TooltipsStayBesideThePointerAndInsideTheArea)
{
    ConsoleWindowRig rig;
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    CambrelLookAndFeelWithTitlebar look(*rig.session, device, nullptr);
    const juce::String text = "Close";
    // Measured with the font the tip is expected to use and rounded up, so the expected bounds
    // follow the fonts of the machine. The tip is then t + 10 wide and 20 high.
    const int t = (int) std::ceil(makeCambrelFont(14.0f).getStringWidthFloat(text));
    const R area(0, 0, 1000, 600);
    struct Case
    {
        const char* name;
        P pointer;
        R want;
    };
    // The area's centre is (500, 300). Left of it the tip starts 24 right of the pointer; right of
    // it the tip ends 12 before the pointer, so x = 800 - 12 - (t + 10) = 800 - t - 22. Vertically
    // it starts 6 below, or in the lower half ends 6 above: 500 - 6 - 20 = 474. A pointer exactly
    // at 300 still counts as the upper half.
    const Case cases[] = {
        { "top left: right of and below", P(100, 100), R(124, 106, t + 10, 20) },
        { "right half: left of it", P(800, 100), R(800 - t - 22, 106, t + 10, 20) },
        { "bottom half: above it", P(100, 500), R(124, 474, t + 10, 20) },
        { "at the vertical centre: below", P(100, 300), R(124, 306, t + 10, 20) },
        { "bottom edge: kept inside", P(100, 599), R(124, 573, t + 10, 20) },
        { "far right: kept inside", P(990, 10), R(990 - t - 22, 16, t + 10, 20) },
    };
    for (const auto& c : cases)
    {
        const auto got = look.getTooltipBounds(text, c.pointer, area);
        EXPECT_EQ(got, c.want) << c.name;
        EXPECT_TRUE(area.contains(got)) << c.name;
    }
    // An area smaller than the tip: the tip shrinks to it and its top left wins.
    EXPECT_EQ(look.getTooltipBounds(text, P(5, 5), R(0, 0, 20, 10)), R(0, 0, std::min(t + 10, 20), 10));
}

// The panel is tried without a window: changing the device property binds it to a console's name,
// and noDevice releases it again.
TEST(CambrelTitleBar, ThePanelFollowsTheNameOfTheWindowsConsole)
{
    ConsoleWindowRig rig;
    Property_Base<BaseSessionInfo::UID> device { BaseSessionInfo::noDevice };
    // Built while the device is still noDevice, which is why the name starts out empty. It is
    // declared after the rig and the property, so it is destroyed before the things it listens to.
    CambrelLookAndFeelWithTitlebar::CustomPanel panel(*rig.session, device);
    panel.setSize(1020, 40);
    EXPECT_EQ(panel.accentBar.getBounds(), R(0, 10, 2, 20));
    EXPECT_EQ(panel.nameLabel.getBounds(), R(6, 0, 1014, 40));
    // Laid out from the right edge: the menu takes 69, so it starts at 1020 - 69 = 951, and the
    // divider's 2 pixels put it at 949. The name label runs to 1020 as well and so overlaps both.
    EXPECT_EQ(panel.divider.getBounds(), R(949, 0, 2, 40));
    EXPECT_EQ(panel.mainMenu.getBounds(), R(951, 0, 69, 40));
    EXPECT_TRUE(panel.nameLabel.getText().isEmpty());
    // Only the menu takes clicks: the rest reaches the window, whose title bar it is.
    const auto takesClicks = [](juce::Component& c) {
        bool self = false, children = false;
        c.getInterceptsMouseClicks(self, children);
        // The second flag is left out on purpose: a component can refuse clicks for itself and
        // still let its children receive them.
        return self;
    };
    EXPECT_FALSE(takesClicks(panel));
    EXPECT_FALSE(takesClicks(panel.nameLabel));
    EXPECT_FALSE(takesClicks(panel.accentBar));
    EXPECT_TRUE(takesClicks(panel.mainMenu));

    // No messages are pumped between this and the check, so the label has to change within the set
    // call itself.
    device.set(studioDesk);
    EXPECT_EQ(panel.nameLabel.getText(), "Studio Desk");
    rig.console.name.set("Stage Left");
    EXPECT_EQ(panel.nameLabel.getText(), "Stage Left");
    // Unbound: the last name stays, and a later rename no longer reaches it.
    device.set(BaseSessionInfo::noDevice);
    rig.console.name.set("Stage Right");
    EXPECT_EQ(panel.nameLabel.getText(), "Stage Left");
}

// One pop-over serves every opening of the menu's about entry, so its text has to be rebuilt from
// the window's current device on each showing.
TEST(CambrelMainMenu, TheAboutTextNamesTheWindowsConsoleAndThisVersion)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ConsoleWindowRig rig;
    Property_Base<bool> showWindowOpen { false };
    CambrelSceneBuilderWindow window(*rig.session, rig.settings, showWindowOpen);
    // Null when the title bar holds no custom panel; the assertion guards the dereference that
    // follows.
    auto* panel = window.titlePanel();
    ASSERT_NE(panel, nullptr);
    auto& menu = panel->mainMenu;
    auto& about = *menu.aboutPopOver;
    EXPECT_EQ(about.getBounds().getWidth(), 402);
    // Centred across the pop-over: (402 - 203) / 2 is 99 in whole pixels.
    EXPECT_EQ(about.closeButton.getBounds(), R(99, 291, 203, 34));

    // Dismissed: nothing.
    menu.OnMenuResult(0);
    EXPECT_EQ(menu.shownBox.getComponent(), nullptr);

    struct Case
    {
        const char* name;
        BaseSessionInfo::UID device;
        juce::String serial, firmware;
    };
    // The order matters: the empty case reuses the pop-over that has just shown a console, so it
    // also proves that the earlier serial and firmware do not linger.
    const Case cases[] = {
        { "the window's console", studioDesk, "ZBL-0042", "1.2.0.900" },
        { "no console", BaseSessionInfo::noDevice, "", "" },
    };
    const auto version = cambrelApplicationVersion();
    EXPECT_EQ(version, TessivAppUpdater::ownVersion) << "no application object runs in this test";
    for (const auto& c : cases)
    {
        window.windowDevice.set(c.device);
        // Result 1 is the about entry, while 0 is what JUCE reports for a menu closed without a
        // choice.
        menu.OnMenuResult(1);
        EXPECT_EQ(about.aboutText.getText(), "ABOUT\nSERIAL\n" + c.serial + "\nDEVICE FIRMWARE\n" + c.firmware
                                                 + "\nSOFTWARE VERSION\n" + version)
            << c.name;
        // shownBox does not keep the box alive and turns null once the box is deleted. An
        // assertion is needed because the next line dereferences it.
        ASSERT_NE(menu.shownBox.getComponent(), nullptr) << c.name;
        EXPECT_TRUE(menu.shownBox->isParentOf(&about)) << c.name;
        EXPECT_EQ(about.aboutText.getAttribute(1).colour.getARGB(), 0xFF6C6C6Cu) << "SERIAL is grey";
        // CLOSE ends the call-out box; the pop-over stays the menu's.
        about.closeButton.triggerClick();
        // triggerClick posts a message instead of clicking at once, and the box goes away through
        // the message loop too, so the test pumps for up to five seconds.
        EXPECT_TRUE(pumpUntil([&] { return menu.shownBox.getComponent() == nullptr; }, 5000)) << c.name;
        // Without a parent the pop-over can be put into a new box on the next round. The reference
        // taken above stays valid because the box never owned it.
        EXPECT_EQ(about.getParentComponent(), nullptr) << c.name;
    }

    // A menu outside any document window: "ABOUT" does nothing.
    Property_Base<BaseSessionInfo::UID> device { studioDesk };
    // The device is a real console here, so the missing window is what makes the entry do nothing,
    // not a missing device.
    CambrelMainMenu loose(nullptr, nullptr, *rig.session, device);
    loose.OnMenuResult(1);
    EXPECT_EQ(loose.shownBox.getComponent(), nullptr);
}

// Follows one scene window through its life: built hidden, shown centred, moved by hand, asked for
// again, closed, then shown once more with the same content.
TEST(CambrelWindows, CloseTakesTheWindowOffAndShowingAgainNeverMovesAShownOne)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ConsoleWindowRig rig;
    Property_Base<bool> showWindowOpen { false };
    CambrelSceneBuilderWindow scene(*rig.session, rig.settings, showWindowOpen);
    CambrelAudioMixerWindow mixer(*rig.session);
    EXPECT_EQ(scene.getContentComponent(), scene.content.get());
    EXPECT_EQ(scene.content->getBounds().getWidth(), 1323);
    EXPECT_EQ(scene.content->getHeight(), 720);
    // The bar and the content inside the window's one-pixel border.
    EXPECT_EQ(scene.getHeight(), 1 + CambrelWindow::titleBarHeight + 720 + 1);
    EXPECT_EQ(mixer.content->getWidth(), 1197);
    EXPECT_EQ(mixer.content->getHeight(), 644);
    // Addresses are compared, not values: the content works on the window's own property, so
    // setting windowDevice is enough to point the whole page at another console.
    EXPECT_EQ(&scene.content->targetDevice, &scene.windowDevice);
    EXPECT_EQ(&mixer.content->currentDevice, &mixer.windowDevice);
    EXPECT_EQ(scene.getName(), "CAMBREL");
    EXPECT_FALSE(scene.isOnDesktop());

    // Centred on a component of another window.
    juce::DocumentWindow host("host", juce::Colours::grey, 0, true);
    host.setUsingNativeTitleBar(false);
    host.setBounds(100, 80, 1200, 800);
    host.setVisible(true);
    juce::Component page;
    page.setBounds(0, 0, 900, 600);
    // The page is a local variable, so the host must not delete it. The false keeps the host at
    // its set size instead of fitting it to the page.
    host.setContentNonOwned(&page, false);
    scene.windowDevice.set(studioDesk);
    scene.ShowCentredOn(page);
    EXPECT_TRUE(scene.isOnDesktop());
    EXPECT_TRUE(scene.isVisible());
    const auto centre = page.getScreenBounds().getCentre();
    // One pixel of slack, since an odd width or height has no whole-pixel centre.
    EXPECT_LE(std::abs(scene.getScreenBounds().getCentreX() - centre.x), 1);
    EXPECT_LE(std::abs(scene.getScreenBounds().getCentreY() - centre.y), 1);
    ASSERT_NE(scene.titlePanel(), nullptr);
    EXPECT_EQ(scene.titlePanel()->nameLabel.getText(), "Studio Desk");

    // Shown already: brought to the front where it is.
    scene.setTopLeftPosition(10, 10);
    // Taken after the move away from the centred place, so a second centring would show up as a
    // difference.
    const auto moved = scene.getScreenBounds();
    scene.ShowCentredOn(page);
    EXPECT_EQ(scene.getScreenBounds(), moved);

    // Maximising does nothing; closing takes it off the desktop and empties its device.
    scene.maximiseButtonPressed();
    EXPECT_EQ(scene.getScreenBounds(), moved);
    scene.closeButtonPressed();
    EXPECT_FALSE(scene.isOnDesktop());
    EXPECT_EQ(scene.windowDevice.get(), BaseSessionInfo::noDevice);
    // The same content comes back, centred again.
    auto* content = scene.content.get();
    // Closing emptied the device, so it has to be set again before the window is shown.
    scene.windowDevice.set(studioDesk);
    scene.ShowCentredOn(page);
    EXPECT_EQ(scene.getContentComponent(), content);
    EXPECT_LE(std::abs(scene.getScreenBounds().getCentreX() - centre.x), 1);
    scene.closeButtonPressed();
    // The page was declared after the host and is destroyed first, so it is taken out of the host
    // beforehand.
    host.clearContentComponent();
}

// Under openbox, with the main window away from the screen's centre and the user in another
// application: the console's windows and its pages' alerts come over the page that asks, and
// over the application's window when that page does not show (a page taken off, or one whose
// window is closed), never at the screen's top-left where JUCE puts them by the page's place in
// a window that is not on the screen.
TEST(CambrelWindows, TheyAndTheAlertsOfItsPagesComeOverTheApplication)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";
    const auto screen = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    // Away from the screen's centre, with room for the mixer window centred over it.
    StandInMainWindow stand(screen.getTopLeft() + P(300, 150), 700, 560);
    auto& main = stand.window;
    // X maps and places windows asynchronously; geometry read before the window has settled could
    // be a passing one.
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(main) && x.settled(main); }));
    // A page of the main window, and one of a window that is not on the screen.
    juce::Component& shownPage = stand.content;
    juce::Component offScreenHolder, unshownPage;
    offScreenHolder.setBounds(0, 0, 1000, 700);
    unshownPage.setBounds(40, 30, 900, 600);
    // The page is visible in its parent, but the holder is never put on the desktop, so the page
    // does not show. Its centre within the holder is (40 + 450, 30 + 300) = (490, 330), which is
    // no position on the screen.
    offScreenHolder.addAndMakeVisible(unshownPage);

    ConsoleWindowRig rig;
    CambrelAudioMixerWindow mixer(*rig.session);
    Property_Base<BaseSessionInfo::UID> target { studioDesk };
    Property_Base<bool> editable { false };
    CambrelShowWindow show(*rig.session, target, editable);
    const auto alerts = makeJuceAlertService();
    // Finds the alert as the current modal component, so it has to be modal by the time ask
    // returns. Gives null when something other than an alert window is modal.
    const auto alertUp = [] { return dynamic_cast<juce::AlertWindow*>(juce::Component::getCurrentlyModalComponent()); };

    // The two expected centres differ because the page fills only the part of the main window that
    // its frame and title bar leave free.
    enum class Over { page, mainWindow };
    struct Case
    {
        const char* name;
        std::function<juce::Component*()> open;
        std::function<void()> close;
        Over over;
    };
    const Case cases[] = {
        { "mixer window on a shown page",
          [&]() -> juce::Component* {
              mixer.windowDevice.set(studioDesk);
              mixer.ShowCentredOn(shownPage);
              return &mixer;
          },
          [&] { mixer.closeButtonPressed(); }, Over::page },
        { "mixer window on a page that does not show",
          [&]() -> juce::Component* {
              mixer.windowDevice.set(studioDesk);
              mixer.ShowCentredOn(unshownPage);
              return &mixer;
          },
          [&] { mixer.closeButtonPressed(); }, Over::mainWindow },
        { "show window over a shown page's window, as its button asks",
          [&]() -> juce::Component* {
              // The top-level component is passed rather than the page, so the centre expected is
              // that of the main window although the page shows.
              show.Open(shownPage.getTopLevelComponent());
              return &show;
          },
          [&] { show.closeButtonPressed(); }, Over::mainWindow },
        { "show window over a page that does not show",
          [&]() -> juce::Component* {
              show.Open(&unshownPage);
              return &show;
          },
          [&] { show.closeButtonPressed(); }, Over::mainWindow },
        { "alert of a shown page",
          [&]() -> juce::Component* {
              alerts->ask(shownPage, "All functions will be interrupted.", { "Cancel", "Continue" }, nullptr);
              return alertUp();
          },
          [&] { alertUp()->exitModalState(0); }, Over::page },
        { "alert of a page that does not show",
          [&]() -> juce::Component* {
              alerts->ask(unshownPage, "All functions will be interrupted.", { "Cancel", "Continue" }, nullptr);
              return alertUp();
          },
          [&] { alertUp()->exitModalState(0); }, Over::mainWindow },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case starts with another application active, so a window that comes up properly
        // only while ours is in front would be caught.
        ASSERT_TRUE(x.leaveForAnotherApplication(main)) << "a window of ours is still active";
        // A safe pointer, because closing may delete the component, as with an alert, or merely
        // hide it, as with the mixer window that later cases reuse.
        juce::Component::SafePointer<juce::Component> window(c.open());
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window) && x.settled(*window); }));
        const auto at = x.geometry(*window);
        const auto mainArea = x.geometry(main);
        // The page's centre is worked out inside the main window and added to that window's
        // position from x.geometry, so both sides of the comparison use the same coordinates.
        const auto centre = c.over == Over::page
                                ? mainArea.getPosition() + main.getLocalArea(&shownPage, shownPage.getLocalBounds()).getCentre()
                                : mainArea.getCentre();
        EXPECT_NEAR(at.getCentreX(), centre.x, 2) << at.toString() << " over " << mainArea.toString();
        EXPECT_NEAR(at.getCentreY(), centre.y, 2) << at.toString() << " over " << mainArea.toString();
        c.close();
        // Gone can mean deleted, taken off the desktop or unmapped. The null test has to come
        // first, as the other two dereference the pointer.
        ASSERT_TRUE(pollWhilePumping([&] { return window == nullptr || window->getPeer() == nullptr || ! x.mapped(*window); }));
        pumpMessages(100);
    }
}

TEST(CambrelWindows, TheTitleBarIsDrawnInTheConsolesGreys)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ConsoleWindowRig rig;
    CambrelAudioMixerWindow mixer(*rig.session);
    mixer.windowDevice.set(studioDesk);
    FailureSnapshots shots;
    const auto image = shots.take(mixer, "title-bar");
    // The bar starts inside the window's one-pixel border.
    EXPECT_TRUE(pixelIs(image, 80, 4, 0xFF2C2C2C, "bar"));
    // Button bounds are relative to the bar, so the border adds 1. The close button spans 21 to 37
    // across and 13 to 29 down, and (24, 21) lies near its left edge at mid height. For minimise,
    // (59, 17) is the middle column, a quarter of the way down.
    EXPECT_TRUE(pixelIs(image, 1 + 20 + 3, 1 + 20, 0xFFEB6A5E, "close", 12));
    EXPECT_TRUE(pixelIs(image, 1 + 50 + 8, 1 + 12 + 4, 0xFFF3BD4F, "minimise", 12));
    // The panel: its white accent bar, the divider left of the menu, the content's black below.
    EXPECT_TRUE(pixelIs(image, 1 + 303, 21, 0xFFFFFFFF, "accent", 8));
    // Counted from the right: border 1, menu 69, then the divider's two columns at width - 72 and
    // width - 71. The second of them is sampled.
    EXPECT_TRUE(pixelIs(image, mixer.getWidth() - 71, 21, 0xFF383838, "divider", 8));
    EXPECT_TRUE(pixelIs(image, 600, 300, 0xFF000000, "content"));
}
