// A choice from a JUCE pop-up menu as a user makes it in a window test: a click on what opens the
// menu, the pointer over the items, a click on the last, each click made once.
#pragma once

#include "support/AppOnScreen.h"
#include "support/PopupMenus.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace tessiv::test {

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

} // namespace tessiv::test
