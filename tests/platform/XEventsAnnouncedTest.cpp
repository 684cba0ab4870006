// A click the X server has sent while the message thread was busy, read off JUCE's connection by
// a round trip of JUCE's own (a pointer query) before JUCE's reader looked: the descriptor no
// longer announces it. With the watch the window still gets its press and release, whether the
// round trip ran on the message thread or on another one (as an OpenGL window's render thread
// reads input while it swaps); without, the click waits in Xlib's queue while nothing more comes,
// as the fault was. On a display of the test's own, without a window manager: xdotool's click
// lands where the window is put.
#include "platform/XEventsAnnounced.h"

#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/XWindows.h"

#include <gtest/gtest.h>

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <thread>

using namespace tessiv::test;

namespace {

struct ClickTarget : juce::Component
{
    int presses = 0, releases = 0;
    void mouseDown(const juce::MouseEvent&) override { ++presses; }
    void mouseUp(const juce::MouseEvent&) override { ++releases; }
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }
};

} // namespace

TEST(XEventsAnnounced, AClickReadOffTheConnectionByARoundTripStillReachesTheWindow)
{
    if (! runOnOwnDisplay(false))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty()) << "xdotool (scripts/packages.txt)";
    struct Row
    {
        const char* what;
        bool watched;
        bool elsewhere; // the round trip on another thread
    };
    for (const Row row : { Row { "watched", true, false }, Row { "watched, read on another thread", true, true },
                           Row { "JUCE alone", false, false } })
    {
        SCOPED_TRACE(row.what);
        std::optional<platform::XEventsAnnounced> watch;
        if (row.watched)
        {
            watch.emplace();
            ASSERT_TRUE(watch->watching());
        }
        ClickTarget target;
        target.setBounds(100, 100, 200, 120);
        target.addToDesktop(0);
        target.setVisible(true);
        ASSERT_TRUE(x.settled(target));
        // The pointer's arrival is delivered first: only the click is left to come.
        x.run({ x.xdotool, "mousemove", "200", "160" });
        ASSERT_TRUE(pumpUntil([&] { return target.isMouseOver(); }, 20000));
        pumpMessages(100);

        // xdotool has ended once the server took the click: press and release are on their way
        // to the connection before the query's answer, which the query reads behind them.
        x.run({ x.xdotool, "click", "1" });
        if (row.elsewhere)
            std::thread([] { juce::ignoreUnused(juce::ModifierKeys::getCurrentModifiersRealtime()); }).join();
        else
            juce::ignoreUnused(juce::ModifierKeys::getCurrentModifiersRealtime());

        if (row.watched)
        {
            EXPECT_TRUE(pumpUntil([&] { return target.releases == 1; }, 20000));
            EXPECT_EQ(target.presses, 1);
        }
        else
        {
            pumpMessages(500);
            EXPECT_EQ(target.presses + target.releases, 0) << "JUCE took the click without the watch: the test "
                                                              "no longer shows the fault it guards against";
            // The next event the server sends brings JUCE to its queue.
            x.nudge();
            EXPECT_TRUE(pumpUntil([&] { return target.releases == 1; }, 20000));
        }
    }
}

TEST(XEventsAnnounced, OneWatchAtATime)
{
    if (! runOnOwnDisplay(false))
        return;
    juce::Component window;
    window.setBounds(0, 0, 10, 10);
    window.addToDesktop(0);
    {
        platform::XEventsAnnounced first;
        EXPECT_TRUE(first.watching());
        const platform::XEventsAnnounced second;
        EXPECT_FALSE(second.watching());
    }
    const platform::XEventsAnnounced again;
    EXPECT_TRUE(again.watching()) << "the first one's end left the connection watched";
}
