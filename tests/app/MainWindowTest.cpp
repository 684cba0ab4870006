// The main window as a user meets it: its title-bar buttons clicked where they are on the
// screen (xdotool), and its size, under the openbox window manager and under none. Each test
// runs on an X server of its own, so no other window lies under the pointer.
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

using namespace tessiv::test;

namespace {

// True once `check` holds, asking it every 50 ms of message-loop time for at most `maxMs`.
// (The checks run system tools; the message loop goes on between them.)
bool pollWhilePumping(const std::function<bool()>& check, int maxMs = 20000)
{
    juce::uint32 next = 0;
    return pumpUntil(
        [&] {
            const auto now = juce::Time::getMillisecondCounter();
            if (now < next)
                return false;
            next = now + 50;
            return check();
        },
        maxMs);
}

class MainWindowAsUsed : public ::testing::TestWithParam<bool>
{
protected:
    const bool windowManager = GetParam();
    const juce::String xdotool = findTool("xdotool");
    const juce::String xprop = findTool("xprop");
    juce::TemporaryFile settingsFolder;
    int quits = 0;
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
            id = run({ xdotool, "search", "--onlyvisible", "--name", "^Tessiv$" }).trim();
            return id.isNotEmpty();
        })) << "no window named Tessiv is shown";
        ASSERT_EQ(id.getLargeIntValue(), (juce::int64) (juce::pointer_sized_uint) window->getPeer()->getNativeHandle());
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

    // Moves the pointer to the middle of `button` on the screen and clicks there.
    void click(juce::Button& button)
    {
        const auto at = geometry().getPosition() + window->getLocalArea(&button, button.getLocalBounds()).getCentre();
        run({ xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "1" });
    }
};

} // namespace

TEST_P(MainWindowAsUsed, TheCloseButtonQuitsWhenClickedAndTheMaximiseButtonChangesNothing)
{
    if (! startedOnOwnDisplay())
        return;
    auto* maximise = window->getMaximiseButton();
    auto* close = window->getCloseButton();
    ASSERT_NE(maximise, nullptr);
    ASSERT_NE(close, nullptr);

    const auto bounds = geometry();
    int clicks = 0;
    maximise->onClick = [&] { ++clicks; };
    click(*maximise);
    ASSERT_TRUE(pumpUntil([&] { return clicks == 1; }, 20000)) << "the click did not reach the button";
    EXPECT_EQ(geometry(), bounds);
    EXPECT_EQ(quits, 0);

    click(*close);
    EXPECT_TRUE(pumpUntil([&] { return quits == 1; }, 20000)) << "the click did not quit the application";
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
        EXPECT_EQ(run({ xdotool, "search", "--onlyvisible", "--name", "^Tessiv$" }).trim(), id);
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

INSTANTIATE_TEST_SUITE_P(, MainWindowAsUsed, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "UnderOpenbox" : "WithoutAWindowManager"; });
