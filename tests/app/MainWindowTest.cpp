// The main window as a user meets it: its title-bar buttons clicked where they are on the
// screen (xdotool), and its size, under the openbox window manager and under none. Each test
// runs on an X server of its own, so no other window lies under the pointer.
#include "app/LoopbackConsoleNetwork.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "ui/kit/TessivLookAndFeelWithTitlebar.h"
#include "ui/shell/AppSettings.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>

#include <unistd.h>

using namespace tessiv::test;

namespace {

class MainWindowAsUsed : public ::testing::TestWithParam<bool>
{
protected:
    const bool windowManager = GetParam();
    const juce::String xdotool = findTool("xdotool");
    const juce::String xprop = findTool("xprop");
    juce::TemporaryFile settingsFolder;
    int quits = 0;
    // Video consoles are looked for on 127.0.0.1 only.
    tessiv::test::LoopbackConsoleNetwork network;
    std::unique_ptr<TessivApplication> app;
    MainWindow* window = nullptr;
    juce::String id; // the window, as the X tools name it

    AppPlatform platform()
    {
        AppPlatform p;
        p.locks = std::make_shared<platform::FakeInterProcessLocks>();
        p.fonts = std::make_shared<platform::FakeInstalledFonts>(
            juce::StringArray { "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B", "QUOR Noto Sans CJK SC R",
                                "QUOR Noto Sans CJK SC B" });
        p.power = std::make_shared<platform::FakePowerNotifications>();
        p.http = std::make_shared<platform::FakeHttpClient>();
        p.settingsFolder = settingsFolder.getFile();
        p.ownLockWaitMs = 0;
        p.quit = [this] { ++quits; };
        network.applyTo(p);
        return p;
    }

    void TearDown() override
    {
        if (app != nullptr)
        {
            app->shutdown();
            app.reset();
        }
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    juce::String run(const juce::StringArray& command) { return runTool(command, nullptr, 30000); }

    // Where the X server has the window (xdotool getwindowgeometry).
    juce::Rectangle<int> geometry()
    {
        juce::StringPairArray values;
        for (const auto& line : juce::StringArray::fromLines(run({ xdotool, "getwindowgeometry", "--shell", id })))
            values.set(line.upToFirstOccurrenceOf("=", false, false), line.fromFirstOccurrenceOf("=", false, false));
        return { values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                 values["HEIGHT"].getIntValue() };
    }

    juce::String property(const char* name) { return run({ xprop, "-id", id, name }); }

    // The shown windows named Tessiv that this process made (JUCE names the process on each):
    // a window of another program with that name is not the one under test.
    juce::String ourShownWindows()
    {
        return run({ xdotool, "search", "--onlyvisible", "--pid", juce::String((int) ::getpid()), "--name", "^Tessiv$" })
            .trim();
    }

    // Every shown window named Tessiv on the display, with the process that made it (and this
    // test's own), and the screen's top-level windows (an id's high bits name its X client):
    // what a failed search found.
    juce::String shownWindows()
    {
        juce::String said = "this process: " + juce::String((int) ::getpid()) + "\n";
        for (const auto& w : juce::StringArray::fromLines(run({ xdotool, "search", "--onlyvisible", "--name", "^Tessiv$" })))
            if (w.trim().isNotEmpty())
                said << "window " << juce::String::toHexString(w.trim().getLargeIntValue()) << ": "
                     << run({ xprop, "-id", w.trim(), "_NET_WM_PID", "WM_NAME" }).replace("\n", "; ") << "\n";
        const auto xwininfo = findTool("xwininfo");
        if (xwininfo.isNotEmpty())
            said << run({ xwininfo, "-root", "-children" });
        return said;
    }

    // Starts the application and finds its window as a user's tools do, shown where JUCE has it.
    void open()
    {
        ASSERT_TRUE(xdotool.isNotEmpty() && xprop.isNotEmpty()) << "xdotool and xprop (scripts/packages.txt)";
        app = std::make_unique<TessivApplication>(platform());
        app->initialise({});
        ASSERT_FALSE(app->startupError.has_value());
        window = app->getMainWindow();
        ASSERT_NE(window, nullptr);

        ASSERT_TRUE(pollWhilePumping([&] {
            id = ourShownWindows();
            return id.isNotEmpty();
        })) << "no window named Tessiv is shown";
        ASSERT_FALSE(id.containsAnyOf("\r\n")) << "more than one main window: " << shownWindows();
        ASSERT_EQ(id.getLargeIntValue(), (juce::int64) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle())
            << shownWindows();
        // A click lands where JUCE expects it only once JUCE knows where the window is.
        ASSERT_TRUE(pollWhilePumping([&] { return geometry() == window->getScreenBounds(); }))
            << "X has the window at " << geometry().toString() << ", JUCE at " << window->getScreenBounds().toString();
    }

    // Runs the test again on a display of its own (see runOnOwnDisplay) and opens the window
    // there. False where the test ends: in the calling process, and when the window is missing.
    bool startedOnOwnDisplay()
    {
        if (! runOnOwnDisplay(windowManager))
            return false;
        open();
        return ! HasFatalFailure();
    }

    // Moves the pointer to the middle of `c` on the screen and clicks there (`times` times).
    void click(juce::Component& c, int times = 1)
    {
        const auto at = geometry().getPosition() + window->getLocalArea(&c, c.getLocalBounds()).getCentre();
        run({ xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "--repeat", juce::String(times),
              "1" });
    }

    TessivLookAndFeelWithTitlebar::CustomPanel* panel()
    {
        return dynamic_cast<TessivLookAndFeelWithTitlebar::CustomPanel*>(window->getMaximiseButton());
    }
};

} // namespace

TEST_P(MainWindowAsUsed, TheCloseButtonQuitsWhenClickedAndTheTitleBarNeverMaximises)
{
    if (! startedOnOwnDisplay())
        return;
    auto* bar = panel();
    auto* close = window->getCloseButton();
    ASSERT_NE(bar, nullptr) << "the maximise button's place holds the title bar's panel";
    ASSERT_NE(close, nullptr);

    // The panel takes no click itself: a click and a double click on its empty part (which
    // JUCE would pass on as a maximise) change nothing.
    const auto bounds = geometry();
    juce::Component spot;
    spot.setBounds(bar->getX() + 200, bar->getY() + 40, 10, 10);
    window->Component::addChildComponent(spot);
    click(spot);
    click(spot, 2);
    pumpMessages(300);
    window->Component::removeChildComponent(&spot);
    EXPECT_EQ(geometry(), bounds);
    EXPECT_FALSE(window->isFullScreen());
    EXPECT_EQ(quits, 0);

    click(*close);
    EXPECT_TRUE(pumpUntil([&] { return quits == 1; }, 20000)) << "the click did not quit the application";
}

TEST_P(MainWindowAsUsed, TheTitleBarsButtonsWorkWhenClicked)
{
    if (! startedOnOwnDisplay())
        return;
    auto& engine = *app->getEngine();
    auto* bar = panel();
    ASSERT_NE(bar, nullptr);

    ASSERT_TRUE(bar->settingsButton->isShowing());
    click(*bar->settingsButton);
    EXPECT_TRUE(pumpUntil([&] { return engine.appSettingsShown.get(); }, 20000)) << "the settings button";
    click(*bar->settingsButton);
    EXPECT_TRUE(pumpUntil([&] { return ! engine.appSettingsShown.get(); }, 20000));

    int backs = 0;
    engine.backRequested.connect([&] { ++backs; });
    EXPECT_FALSE(bar->backButton->isShowing()) << "no device chosen";
    // The title bar hides its navigation while there is nothing to show; a recordings folder is.
    engine.settings.localContentsPath.set(settingsFolder.getFile().getFullPathName());
    engine.currentDevice.set({ BaseSessionInfo::LumoRx, 5 });
    ASSERT_TRUE(bar->backButton->isShowing());
    click(*bar->backButton);
    EXPECT_TRUE(pumpUntil([&] { return backs == 1; }, 20000)) << "the back button";

    // Locked, neither acts.
    engine.cambrelProgressMessage.set("Transferring show");
    click(*bar->backButton);
    click(*bar->settingsButton);
    pumpMessages(300);
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(engine.appSettingsShown.get());
    EXPECT_EQ(quits, 0);
}

TEST_P(MainWindowAsUsed, TheMinimiseButtonMinimisesWhenClicked)
{
    if (! startedOnOwnDisplay())
        return;
    auto* minimise = window->getMinimiseButton();
    ASSERT_NE(minimise, nullptr);
    int clicks = 0;
    minimise->onClick = [&] { ++clicks; };

    click(*minimise);
    EXPECT_TRUE(pumpUntil([&] { return clicks == 1; }, 20000)) << "the click did not reach the button";
    if (windowManager)
    {
        EXPECT_TRUE(pollWhilePumping([&] { return property("WM_STATE").contains("window state: Iconic"); }))
            << property("WM_STATE");
        EXPECT_TRUE(property("_NET_WM_STATE").contains("_NET_WM_STATE_HIDDEN")) << property("_NET_WM_STATE");
        EXPECT_TRUE(pumpUntil([&] { return window->isMinimised(); }));
    }
    else
    {
        // Nothing iconifies a window without a window manager: the request goes unanswered and
        // the window stays.
        EXPECT_EQ(ourShownWindows(), id) << shownWindows();
    }
    EXPECT_EQ(quits, 0);
}

TEST_P(MainWindowAsUsed, ItsSizeIsFixed)
{
    if (! startedOnOwnDisplay())
        return;
    const auto size = geometry();
    ASSERT_EQ(size.getWidth(), window->getWidth());
    const auto sizeText = juce::String(size.getWidth()) + " by " + juce::String(size.getHeight());
    auto limitsHold = [&] {
        const auto hints = property("WM_NORMAL_HINTS");
        return hints.contains("program specified minimum size: " + sizeText)
               && hints.contains("program specified maximum size: " + sizeText);
    };
    EXPECT_TRUE(pollWhilePumping(limitsHold)) << property("WM_NORMAL_HINTS");

    // JUCE writes the hints afresh whenever it moves the window itself.
    const auto before = geometry().getPosition();
    const auto target = before + juce::Point<int>(30, 20);
    const auto written = "location: " + juce::String(target.x) + ", " + juce::String(target.y);
    window->setTopLeftPosition(target);
    ASSERT_TRUE(pollWhilePumping([&] { return property("WM_NORMAL_HINTS").contains(written); }))
        << property("WM_NORMAL_HINTS");
    EXPECT_TRUE(pollWhilePumping(limitsHold)) << property("WM_NORMAL_HINTS");

    if (windowManager)
    {
        // The window manager refuses a resize. A move asked for after it shows when the window
        // manager has dealt with both.
        const auto moved = geometry().getPosition();
        run({ xdotool, "windowsize", id, "800", "500" });
        run({ xdotool, "windowmove", id, juce::String(moved.x - 60), juce::String(moved.y - 40) });
        ASSERT_TRUE(pollWhilePumping([&] { return geometry().getPosition() != moved; }));
        EXPECT_EQ(geometry().getWidth(), size.getWidth());
        EXPECT_EQ(geometry().getHeight(), size.getHeight());
        EXPECT_TRUE(pollWhilePumping([&] { return window->getScreenPosition() == geometry().getPosition(); }));
        EXPECT_EQ(window->getBounds().getWidth(), size.getWidth());
        EXPECT_EQ(window->getBounds().getHeight(), size.getHeight());
    }
}

TEST_P(MainWindowAsUsed, ItsTitleBarIsDrawnByTheApplication)
{
    if (! startedOnOwnDisplay())
        return;
    EXPECT_FALSE(window->isUsingNativeTitleBar());
    // JUCE asks the window manager for no decorations of its own (flags: decorations; none). It
    // sets the hint only when the atom exists, which a window manager makes; a bare server has none.
    if (windowManager)
    {
        EXPECT_TRUE(property("_MOTIF_WM_HINTS").contains("= 0x2, 0x0, 0x0")) << property("_MOTIF_WM_HINTS");
    }
    EXPECT_EQ(window->getTitleBarHeight(), MainWindow::titleBarHeight);

    auto* bar = panel();
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->getBounds(), juce::Rectangle<int>(312, 1, window->getWidth() - 2 - 311, 71));
    EXPECT_EQ(window->getCloseButton()->getBounds(), juce::Rectangle<int>(21, 23, 26, 26));
    EXPECT_EQ(window->getMinimiseButton()->getBounds(), juce::Rectangle<int>(58, 23, 26, 26));

    // What the window shows, kept as a picture; the panel's gradient and the word mark's dot. The
    // content fills the bar with its colour for the device list (none here): a transparent colour
    // leaves the bar's own drawing.
    window->windowColour.set(juce::Colour(0x00000000));
    const auto image = window->createComponentSnapshot(window->getLocalBounds());
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile("snapshots");
    folder.createDirectory();
    const auto png = folder.getChildFile(juce::String("main-window-") + (windowManager ? "openbox" : "bare") + ".png");
    png.deleteFile();
    if (juce::FileOutputStream out(png); out.openedOk())
        juce::PNGImageFormat().writeImageToStream(image, out);
    // The gradient's first row, a step darker than its top colour at most.
    const auto top = image.getPixelAt(312 + 200, 1);
    EXPECT_LE(std::abs(top.getRed() - 0x29), 1) << top.toDisplayString(true);
    EXPECT_TRUE(top.getRed() == top.getGreen() && top.getGreen() == top.getBlue() && top.isOpaque());
    EXPECT_EQ(image.getPixelAt(312 + 449, 48), juce::Colour(0xffaf9763u));

    // The colour ff212121 fills the bar and hides the navigation.
    window->windowColour.set(juce::Colour(0xff212121u));
    const auto hidden = window->createComponentSnapshot(window->getLocalBounds());
    EXPECT_EQ(hidden.getPixelAt(312 + 200, 1), juce::Colour(0xff212121u));
    EXPECT_EQ(hidden.getPixelAt(312 + 449, 48), juce::Colour(0xff212121u));
    EXPECT_TRUE(bar->settingsButton->isShowing());
}

// JUCE's own folder chooser, opened from the settings page and closed with Escape, leaves no
// picture of itself behind: where it lay over the main window, the screen shows again what it
// showed before, with the pointer still where it clicked (a moving pointer would bring other
// events that hide a repaint left waiting).
TEST_P(MainWindowAsUsed, TheFolderChoosersPictureGoesWithIt)
{
    if (! startedOnOwnDisplay())
        return;
    XWindows x;
    ASSERT_TRUE(x.import.isNotEmpty()) << "ImageMagick's import (scripts/packages.txt)";
    auto& engine = *app->getEngine();
    auto& settingsPage = *dynamic_cast<MainComponent&>(*window->getContentComponent()).appSettings;
    click(*panel()->settingsButton);
    ASSERT_TRUE(pumpUntil([&] { return engine.appSettingsShown.get() && settingsPage.folderEditButton.isShowing(); }, 20000));

    for (int round = 0; round < 8; ++round)
    {
        SCOPED_TRACE(testing::Message() << "round " << round);
        const auto pencil = geometry().getPosition()
                            + window->getLocalArea(&settingsPage.folderEditButton,
                                                   settingsPage.folderEditButton.getLocalBounds())
                                  .getCentre();
        run({ xdotool, "mousemove", juce::String(pencil.x), juce::String(pencil.y) });
        pumpMessages(300);
        const auto before = x.screen();
        ASSERT_TRUE(before.isValid());
        run({ xdotool, "click", "1" });
        juce::Component::SafePointer<juce::Component> box;
        ASSERT_TRUE(pollWhilePumping([&] {
            box = dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
            return box != nullptr && x.mapped(*box) && x.settled(*box);
        })) << "no chooser";
        const auto covered = x.geometry(*box).getIntersection(geometry());
        ASSERT_FALSE(covered.isEmpty());
        // Drawn before it goes, or its going proves nothing (a window just mapped shows what lay
        // under it until it paints).
        ASSERT_TRUE(pollWhilePumping([&] {
            return differingPixels(x.screen(), before, covered) * 10 > covered.getWidth() * covered.getHeight();
        })) << "the chooser never showed on the screen";
        run({ xdotool, "key", "--clearmodifiers", "Escape" });
        ASSERT_TRUE(pollWhilePumping([&] { return box == nullptr; })) << "Escape left the chooser";
        int left = 0;
        EXPECT_TRUE(pollWhilePumping(
            [&] {
                left = differingPixels(x.screen(), before, covered);
                return left * 100 < covered.getWidth() * covered.getHeight();
            },
            5000))
            << left << " pixels of " << covered.toString() << " still differ from what the screen showed there before";
    }
}

INSTANTIATE_TEST_SUITE_P(, MainWindowAsUsed, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutAWindowManager"; });
