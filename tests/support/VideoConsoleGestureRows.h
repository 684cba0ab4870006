// A table of gestures on the video console's windows and what each sends, as the simulated
// console receives it: each row's gesture is made by xdotool, and the messages under the row's
// addresses that arrived since it began are compared with the row's (address, type tags and
// values, in order, each as often as the gesture sends it). The rows run in table order, each on
// the state the rows before it left. Shared by the screen tests that start the application
// against a simulated video console.
#pragma once

#include "support/AppOnScreen.h"
#include "support/PopupMenus.h"
#include "support/SimulatedVideoConsole.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace tessiv::test {

using GestureLines = std::vector<std::string>;

struct GestureRow
{
    const char* control;
    std::function<void()> gesture;
    // Only messages under these addresses count (the application also asks for status and
    // meters on its own).
    std::vector<std::string> under;
    GestureLines sent;
    // Where what is sent depends on where the gesture landed: the messages, read once the window
    // has taken the gesture (in place of `sent`).
    std::function<GestureLines()> landed = {};
    // Where a gesture sends a message per pointer event (a knob's drag): what must hold of them,
    // in place of `sent`.
    std::function<void(const GestureLines&)> check = {};
};

// A click on `opener`, which opens its menu, then the pointer over the item `path[0]` of the menu,
// which opens its sub-menu, over the item `path[1]` of that, and so on, and a click on the last.
// Each click is made once and must be taken: a menu whose first click is lost fails the row.
// A menu takes no release in the first 250 ms of its window (JUCE's PopupMenu, so that the
// release of the press that opened it picks nothing), which a user's hand, moving to the item
// and clicking, never beats; the click on the last item waits until its menu has been shown for
// longer than that.
inline void chooseFromMenu(AppOnScreen& app, juce::Component& opener, const std::vector<size_t>& path,
                           const std::function<bool()>& taken)
{
    constexpr juce::uint32 menuIgnoresReleasesMs = 250;
    juce::Component* menu = nullptr;
    app.click(opener);
    ASSERT_TRUE(pollWhilePumping([&] { return (menu = shownPopupMenu()) != nullptr && app.x.mapped(*menu); }))
        << "the first click opened no menu; " << app.screenshot("gestures-no-menu").getFullPathName();
    // (Seen after its window was made, so no earlier than the menu counts from.)
    auto lastMenuSeen = juce::Time::getMillisecondCounter();
    const auto pointAt = [&](size_t level) {
        const auto menus = shownPopupMenus();
        if (level >= menus.size())
            return false;
        const auto items = menuItems(*menus[level]);
        if (path[level] >= items.size())
        {
            ADD_FAILURE() << "the menu at depth " << level << " has " << items.size() << " items";
            return false;
        }
        const auto at = items[path[level]]->getScreenBounds().getCentre();
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y) });
        return true;
    };
    const auto last = path.size() - 1;
    for (size_t level = 0; level < last; ++level)
    {
        ASSERT_TRUE(pointAt(level)) << app.screenshot("gestures-no-sub-menu").getFullPathName();
        ASSERT_TRUE(pollWhilePumping([&] { return shownPopupMenus().size() > level + 1 && app.x.mapped(*shownPopupMenus()[level + 1]); }))
            << "the sub-menu did not open; " << app.screenshot("gestures-sub-menu-closed").getFullPathName();
        lastMenuSeen = juce::Time::getMillisecondCounter();
    }
    ASSERT_TRUE(pointAt(last)) << app.screenshot("gestures-no-item").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] {
        const auto menus = shownPopupMenus();
        return menus.size() > last && highlightsAnItem(*menus[last]);
    })) << "no item under the pointer; " << app.screenshot("gestures-no-item").getFullPathName();
    pollWhilePumping([&] { return juce::Time::getMillisecondCounter() > lastMenuSeen + menuIgnoresReleasesMs; });
    app.x.run({ app.x.xdotool, "click", "1" });
    ASSERT_TRUE(pollWhilePumping(taken)) << "the menu's item did not take the first click; "
                                         << app.screenshot("gestures-menu").getFullPathName();
}

inline void chooseFromMenu(AppOnScreen& app, juce::Component& opener, size_t index, const std::function<bool()>& taken)
{
    chooseFromMenu(app, opener, std::vector<size_t> { index }, taken);
}

// The messages under `under` the console received from the `from`th on, as text.
inline GestureLines heardSince(const SimulatedVideoConsole& console, size_t from, const std::vector<std::string>& under)
{
    GestureLines out;
    const auto all = console.received();
    for (size_t i = from; i < all.size(); ++i)
        for (const auto& prefix : under)
            if (all[i].address.rfind(prefix, 0) == 0)
            {
                out.push_back(all[i].text());
                break;
            }
    return out;
}

inline std::string joinedLines(const GestureLines& lines)
{
    std::string s;
    for (const auto& l : lines)
        s += "\n  " + l;
    return s.empty() ? " (nothing)" : s;
}

// Whether a message that starts as `start` has come from the `from`th on.
inline bool heardFrom(const SimulatedVideoConsole& console, size_t from, const std::string& start)
{
    const auto all = console.received();
    for (size_t i = from; i < all.size(); ++i)
        if (all[i].text().rfind(start, 0) == 0)
            return true;
    return false;
}

// A drag's messages, one per step: each under `prefix` and new, the last with the value `last`.
inline void eachStepNew(const GestureLines& heard, const std::string& prefix, const std::string& last)
{
    ASSERT_FALSE(heard.empty()) << "the drag sent nothing";
    EXPECT_EQ(heard.back(), prefix + last);
    for (size_t i = 0; i < heard.size(); ++i)
    {
        EXPECT_EQ(heard[i].rfind(prefix, 0), 0u) << heard[i];
        if (i > 0)
        {
            EXPECT_NE(heard[i], heard[i - 1]) << "sent twice in a row";
        }
    }
}

// A click in the scene builder where the screen shows `c`, again while `came` has not come:
// under load a click on its OpenGL window is now and then lost. Each wait is long enough for a
// slow answer, so that a click that was only late is not doubled.
inline void clickInBuilderUntil(AppOnScreen& app, juce::Component& c, const std::function<bool()>& came, const char* what)
{
    for (int clicks = 0; clicks < 3 && ! came(); ++clicks)
    {
        ASSERT_TRUE(pollWhilePumping([&] { return app.reachable(c); }))
            << what << " is out of reach; " << app.screenshot("gestures-builder-unreachable").getFullPathName();
        app.x.clickAt(c.getScreenBounds().getCentre());
        if (pollWhilePumping(came, 5000))
            return;
    }
    ASSERT_TRUE(pollWhilePumping(came)) << what << " took no click; " << app.screenshot("gestures-builder-click").getFullPathName();
}

// Runs the rows in order; `rowStart` is set to where each row begins in what the console
// received before its gesture is made. False after a fatal failure in a gesture (the rows after
// it are not run).
template <typename Rows>
bool runGestureRows(AppOnScreen& app, const SimulatedVideoConsole& console, const Rows& rows, size_t& rowStart)
{
    for (const GestureRow& row : rows)
    {
        SCOPED_TRACE(row.control);
        const auto from = console.received().size();
        rowStart = from;
        row.gesture();
        if (::testing::Test::HasFatalFailure())
            return false;
        const auto least = row.landed || row.check ? size_t(1) : row.sent.size();
        pollWhilePumping([&] { return heardSince(console, from, row.under).size() >= least; });
        // Whatever a second copy or a later write would add has come by now.
        pumpMessages(500);
        const auto heard = heardSince(console, from, row.under);
        const auto sent = row.landed ? row.landed() : row.sent;
        if (row.check)
        {
            SCOPED_TRACE("the console received:" + joinedLines(heard));
            row.check(heard);
            continue;
        }
        EXPECT_EQ(heard, sent) << "the console received:" << joinedLines(heard) << "\nthe screen is in "
                               << app.screenshot("gestures-row").getFullPathName();
    }
    return true;
}

} // namespace tessiv::test
