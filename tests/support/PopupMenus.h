// JUCE's pop-up menus as a window test finds them on screen: the menu's desktop window, its items
// top to bottom, and whether one is highlighted (where a release would take it).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <functional>
#include <typeinfo>
#include <vector>

namespace tessiv::test {

// Every shown window of JUCE's pop-up menus, the menu first and each open sub-menu after the menu
// it came from (the desktop lists its windows, and a component its children, in the order they
// were added): a desktop window of its own, or a menu kept inside the window it opened from.
inline std::vector<juce::Component*> shownPopupMenus()
{
    std::vector<juce::Component*> menus;
    const auto isMenu = [](juce::Component& c) { return juce::String(typeid(c).name()).contains("MenuWindow"); };
    std::function<void(juce::Component&)> inside = [&](juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (isMenu(*child))
            {
                if (child->isShowing())
                    menus.push_back(child);
            }
            else
                inside(*child);
        }
    };
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* c = desktop.getComponent(i); c != nullptr && c->isShowing())
        {
            if (isMenu(*c))
                menus.push_back(c);
            else
                inside(*c);
        }
    return menus;
}

// The window of JUCE's pop-up menu; null while none is up.
inline juce::Component* shownPopupMenu()
{
    const auto menus = shownPopupMenus();
    return menus.empty() ? nullptr : menus.front();
}

// The items of a shown menu, top to bottom (a separator is an item too).
inline std::vector<juce::Component*> menuItems(juce::Component& menu)
{
    std::vector<juce::Component*> items;
    std::function<void(juce::Component&)> walk = [&](juce::Component& c) {
        for (auto* child : c.getChildren())
        {
            if (juce::String(typeid(*child).name()).contains("ItemComponent"))
                items.push_back(child);
            else
                walk(*child);
        }
    };
    walk(menu);
    std::sort(items.begin(), items.end(),
              [](auto* a, auto* b) { return a->getScreenBounds().getY() < b->getScreenBounds().getY(); });
    return items;
}

// True while an item of `menu` is highlighted (the menu gives the highlighted item the
// accessibility focus): a release takes that item, and nothing before the menu has seen the
// pointer over one, which under load can take longer than a fixed pause.
inline bool highlightsAnItem(juce::Component& menu)
{
    for (auto* child : menu.getChildren())
        if (auto* handler = child->getAccessibilityHandler(); (handler != nullptr && handler->hasFocus(false))
                                                              || highlightsAnItem(*child))
            return true;
    return false;
}

} // namespace tessiv::test
