// A table of gestures on the video console's windows and what each sends, as the simulated
// console receives it: each row's gesture is made by xdotool, and the messages under the row's
// addresses that arrived since it began are compared with the row's (address, type tags and
// values, in order, each as often as the gesture sends it). Every other message that reaches the
// console in the row's window, at any address, fails the row, unless it only asks the console
// for something (a refresh, the meters, a list: hostile::isVideoRequest): a Wi-Fi switch that
// also wrote the brightness fails its row. The rows run in table order, each on the state the rows
// before it left. Shared by the screen tests that start the application against a simulated
// video console.
#pragma once

#include "support/AppOnScreen.h"
#include "support/HostileConsoles.h"
#include "support/MenuChoice.h"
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
    // The addresses the row's messages lie under; a message under none of them that changes a
    // value fails the row.
    std::vector<std::string> under;
    GestureLines sent;
    // Where what is sent depends on where the gesture landed: the messages, read once the window
    // has taken the gesture (in place of `sent`).
    std::function<GestureLines()> landed = {};
    // Where a gesture sends a message per pointer event (a knob's drag): what must hold of them,
    // in place of `sent`.
    std::function<void(const GestureLines&)> check = {};
};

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

// The messages the console received from the `from`th on that lie under none of `under` and
// change a value rather than ask for one, as text.
inline GestureLines heardElsewhere(const SimulatedVideoConsole& console, size_t from, const std::vector<std::string>& under)
{
    GestureLines out;
    const auto all = console.received();
    for (size_t i = from; i < all.size(); ++i)
    {
        bool listed = false;
        for (const auto& prefix : under)
            listed = listed || all[i].address.rfind(prefix, 0) == 0;
        if (! listed && ! hostile::isVideoRequest(all[i]))
            out.push_back(all[i].text());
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
        const auto elsewhere = heardElsewhere(console, from, row.under);
        EXPECT_TRUE(elsewhere.empty()) << "the console also received, outside the row's addresses:" << joinedLines(elsewhere)
                                       << "\nthe screen is in " << app.screenshot("gestures-row-elsewhere").getFullPathName();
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
