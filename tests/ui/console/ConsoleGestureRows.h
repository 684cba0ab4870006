// The rows of the audio consoles' gesture tables: one gesture made in the real window and the
// property messages the simulated console receives for it, each counted as often as it comes,
// and the drags whose every message goes to one property.
#pragma once

#include "console/SyncProperty.h"

#include "support/AppOnScreen.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace consoleGestures {

using namespace tessiv::test;

// One gesture and the property messages the console receives for it, in any order:
// "node/property=value", numbers to two places. Defaults the application's views write into
// properties the console's state lacks answer no gesture and are left out.
struct GestureRow
{
    const char* gesture;
    std::function<void()> act;
    std::vector<juce::String> messages;
    // What "@" in the messages stands for, read once the window has taken the gesture.
    std::function<juce::String()> landed = {};
    // Further messages, worked out from the console's state before the gesture.
    std::function<std::vector<juce::String>()> before = {};
    // Messages that may come, each at most once, worked out the same way.
    std::function<std::vector<juce::String>()> mayCome = {};
    // When given: the children the gesture adds and removes, in order, as
    // SimulatedConsole::childMessagesReceived gives them, worked out once the window has taken it.
    std::function<std::vector<juce::String>()> children = {};
};

// A value as the rows give it: numbers with a fraction to two places, whether the tree holds
// them as numbers or (as read from a file) as text; a signal as "signal" and its value.
inline juce::String shown(const juce::var& v)
{
    // A signal travels as its value and a toggle: "signal" and the value.
    if (v.isBinaryData())
        return "signal " + shown(readValueBlock(v).first);
    if (v.isDouble())
        return juce::String((double) v, 2);
    const auto text = v.toString();
    if (text.containsOnly("-0123456789.eE") && text.contains("."))
        return juce::String(text.getDoubleValue(), 2);
    return text;
}

// The sibling index of `node` among its parent's children of its type, as the console's
// messages name it.
inline juce::String nodeName(const juce::ValueTree& node)
{
    const auto parent = node.getParent();
    int index = 0;
    for (int i = 0; i < parent.indexOf(node); ++i)
        if (parent.getChild(i).hasType(node.getType()))
            ++index;
    return node.getType().toString() + "[" + juce::String(index) + "]";
}
// What a drag on one knob sends: only `property` of one node, at least once, each message a new
// value (the same value twice in a row is a copy), the last the value the console now holds.
struct DragRow
{
    const char* gesture;
    std::function<void()> act;
    juce::String property;
};

inline void expectDrags(AppOnScreen& app, SimulatedConsole& console, const std::vector<DragRow>& rows)
{
    for (const auto& row : rows)
    {
        // Each row starts where the rows before it left the page: once one has failed, the rest
        // would only wait out their time-outs.
        if (::testing::Test::HasFailure())
            return;
        SCOPED_TRACE(row.gesture);
        const auto from = console.propertyMessagesReceived().size();
        row.act();
        EXPECT_TRUE(pollWhilePumping([&] { return console.propertyMessagesReceived().size() > from; }));
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        const auto& all = console.propertyMessagesReceived();
        juce::StringArray seen;
        juce::var last;
        bool repeated = false, others = false;
        for (auto i = from; i < all.size(); ++i)
        {
            if (all[i].filledIn)
                continue;
            const auto name = all[i].node + "/" + all[i].name.toString();
            seen.add(name + "=" + shown(all[i].value));
            if (name != row.property)
                others = true;
            else if (! last.isVoid() && last == all[i].value)
                repeated = true;
            else
                last = all[i].value;
        }
        const auto shot = [&] { return app.screenshot("console-drag").getFullPathName(); };
        EXPECT_FALSE(seen.isEmpty()) << "nothing reached the console; the screen is in " << shot();
        EXPECT_FALSE(others) << "sent besides " << row.property << ": " << seen.joinIntoString(", ") << "; the screen is in " << shot();
        EXPECT_FALSE(repeated) << "a value sent twice in a row: " << seen.joinIntoString(", ") << "; the screen is in " << shot();
    }
}

inline std::vector<juce::String> messagesSince(SimulatedConsole& console, std::size_t from)
{
    std::vector<juce::String> seen;
    const auto& all = console.propertyMessagesReceived();
    for (auto i = from; i < all.size(); ++i)
    {
        if (all[i].filledIn)
            continue;
        seen.push_back(all[i].node + "/" + all[i].name.toString() + "=" + shown(all[i].value));
    }
    std::sort(seen.begin(), seen.end());
    return seen;
}

inline void expectMessages(AppOnScreen& app, SimulatedConsole& console, const std::vector<GestureRow>& rows)
{
    for (const auto& row : rows)
    {
        // Each row starts where the rows before it left the page: once one has failed, the rest
        // would only wait out their time-outs.
        if (::testing::Test::HasFailure())
            return;
        SCOPED_TRACE(row.gesture);
        const auto from = console.propertyMessagesReceived().size();
        const auto childrenFrom = console.childMessagesReceived().size();
        auto expected = row.messages;
        if (row.before)
            for (const auto& m : row.before())
                expected.push_back(m);
        const auto optional = row.mayCome ? row.mayCome() : std::vector<juce::String> {};
        row.act();
        // On two loaded cores a write can take longer than a quick machine's turn to arrive.
        EXPECT_TRUE(pollWhilePumping([&] { return messagesSince(console, from).size() >= expected.size(); }, 60000));
        // A second copy or a late write has come by now: the link is drained and the window has
        // had its turns.
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        for (auto& m : expected)
            if (row.landed)
                m = m.replace("@", row.landed());
        std::sort(expected.begin(), expected.end());
        auto received = messagesSince(console, from);
        for (const auto& m : optional)
            if (auto at = std::find(received.begin(), received.end(), m); at != received.end())
                received.erase(at);
        juce::StringArray missing, extra;
        std::vector<juce::String> left = received;
        for (const auto& m : expected)
            if (auto at = std::find(left.begin(), left.end(), m); at != left.end())
                left.erase(at);
            else
                missing.add(m);
        for (const auto& m : left)
            extra.add(m);
        EXPECT_EQ(received, expected) << "missing: " << missing.joinIntoString(", ") << "; sent besides (or again): "
                                      << extra.joinIntoString(", ") << "; the screen is in "
                                      << app.screenshot("console-gesture").getFullPathName();
        if (row.children)
        {
            const auto& all = console.childMessagesReceived();
            const std::vector<juce::String> children(all.begin() + (std::ptrdiff_t) childrenFrom, all.end());
            EXPECT_EQ(children, row.children()) << "the screen is in " << app.screenshot("console-children").getFullPathName();
        }
    }
}

} // namespace consoleGestures
