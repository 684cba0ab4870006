// What a screen reader does with a control, as one on the accessibility bus does it: through the
// JUCE accessibility handler of the component (its action, its value), with no pointer and no
// keys. For the gesture tables, where a row made by a screen reader must reach the device as the
// row made by a click does.
#pragma once

#include "support/MessageLoop.h"
#include "support/PopupMenus.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

namespace tessiv::test {

// Invokes the action `type` of `c`'s handler; a test failure when `c` has no handler (it is
// hidden from screen readers, or not on the screen) or no such action.
inline void screenReaderActs(juce::Component& c, juce::AccessibilityActionType type = juce::AccessibilityActionType::press)
{
    auto* handler = c.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr) << c.getName() << " is hidden from screen readers";
    ASSERT_TRUE(handler->getActions().invoke(type)) << c.getName() << " has no such action";
}

// Sets the value of `c`'s handler to `value`, as a screen reader sets a slider.
inline void screenReaderSets(juce::Component& c, double value)
{
    auto* handler = c.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr) << c.getName() << " is hidden from screen readers";
    auto* v = handler->getValueInterface();
    ASSERT_NE(v, nullptr) << c.getName() << " has no value";
    ASSERT_FALSE(v->isReadOnly()) << c.getName() << "'s value cannot be set";
    v->setValue(value);
}

// Opens the menu of `c` with its show-menu action and presses the item named `item` as a screen
// reader presses it; a test failure when there is no menu or no such item (the menu is closed).
inline void screenReaderChooses(juce::Component& c, const juce::String& item)
{
    screenReaderActs(c, juce::AccessibilityActionType::showMenu);
    juce::Component* menu = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (menu = shownPopupMenu()) != nullptr; })) << c.getName() << " opened no menu";
    juce::StringArray seen;
    for (auto* shown : menuItems(*menu))
        if (auto* h = shown->getAccessibilityHandler())
        {
            seen.add(h->getTitle());
            if (h->getTitle() == item)
            {
                ASSERT_TRUE(h->getActions().invoke(juce::AccessibilityActionType::press)) << item << " cannot be pressed";
                ASSERT_TRUE(pumpUntil([] { return shownPopupMenu() == nullptr; })) << "the menu stayed";
                return;
            }
        }
    juce::PopupMenu::dismissAllActiveMenus();
    pumpUntil([] { return shownPopupMenu() == nullptr; });
    FAIL() << item << " not among " << seen.joinIntoString(" | ");
}

// Whether a screen reader finds `c` at all: hidden from screen readers (setAccessible(false), or
// inside what is) or not on the screen, it has no handler.
inline bool screenReaderFinds(juce::Component& c)
{
    return c.getAccessibilityHandler() != nullptr;
}

} // namespace tessiv::test
