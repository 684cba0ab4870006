// The kit's accessibility handler for our own controls, as a screen reader meets it through
// JUCE: its name, its states, its actions (not while a modal component blocks the control, and
// safe when the action deletes the control) and its value (kept in its range, on its steps).
#include "ui/kit/AccessibleControl.h"

#include "platform/FakeAccessibilityBridge.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

using namespace tessiv::test;

namespace accessibleControlTest {

using A = juce::AccessibilityActionType;

struct Drawn : juce::Component
{
    AccessibleControl control;
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override { return control.handlerFor(*this); }
};

// A window on the desktop (a handler needs one) holding one drawn control.
struct ControlWindow
{
    explicit ControlWindow(AccessibleControl control)
    {
        drawn->control = std::move(control);
        window.setBounds(100, 100, 200, 100);
        drawn->setBounds(10, 10, 80, 30);
        window.addAndMakeVisible(*drawn);
        window.addToDesktop(0);
        window.setVisible(true);
    }
    ~ControlWindow() { window.removeFromDesktop(); }

    juce::AccessibilityHandler& handler() { return *drawn->getAccessibilityHandler(); }

    juce::Component window;
    std::unique_ptr<Drawn> drawn = std::make_unique<Drawn>();
};

} // namespace accessibleControlTest

using namespace accessibleControlTest;

TEST(AccessibleControl, IsNamedByItsTitleElseItsDescriptionElseTheTextItDraws)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    struct Case
    {
        const char* title;
        const char* description;
        // The handler's title and description, which a screen reader reads in that order.
        const char* readTitle;
        const char* readDescription;
    };
    const Case cases[] {
        { "Bypass", "Bypass Processing", "Bypass", "Bypass Processing" },
        { "", "Bypass Processing", "", "Bypass Processing" },
        { "", "", "FAST", "" },
    };
    for (const auto& c : cases)
    {
        ControlWindow w({ .title = [] { return juce::String("FAST"); }, .press = [] {} });
        w.drawn->setTitle(c.title);
        w.drawn->setDescription(c.description);
        EXPECT_EQ(w.handler().getTitle(), c.readTitle) << c.title << "/" << c.description;
        EXPECT_EQ(w.handler().getDescription(), c.readDescription) << c.title << "/" << c.description;
        EXPECT_EQ(w.handler().getRole(), juce::AccessibilityRole::button);
    }
}

TEST(AccessibleControl, ReportsItsCheckedExpandedAndSelectedStatesAsTheyAre)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    bool on = false;
    ControlWindow w({ .role = juce::AccessibilityRole::toggleButton,
               .press = [&] { on = ! on; },
               .checked = [&] { return on; },
               .expanded = [&] { return on; },
               .selected = [&] { return on; } });
    const auto state = [&] { return w.handler().getCurrentState(); };
    EXPECT_TRUE(state().isCheckable());
    EXPECT_TRUE(state().isExpandable());
    EXPECT_TRUE(state().isSelectable());
    EXPECT_FALSE(state().isChecked());
    EXPECT_FALSE(state().isExpanded());
    EXPECT_TRUE(state().isCollapsed());
    EXPECT_FALSE(state().isSelected());
    ASSERT_TRUE(w.handler().getActions().invoke(A::press));
    EXPECT_TRUE(state().isChecked());
    EXPECT_TRUE(state().isExpanded());
    EXPECT_FALSE(state().isCollapsed());
    EXPECT_TRUE(state().isSelected());

    // A control that is no toggle says so.
    ControlWindow plain({ .press = [] {} });
    EXPECT_FALSE(plain.handler().getCurrentState().isCheckable());
    EXPECT_FALSE(plain.handler().getCurrentState().isExpandable());
    EXPECT_FALSE(plain.handler().getCurrentState().isSelectable());
}

TEST(AccessibleControl, ActionsRunOnceEachAndNotWhileTheControlIsDisabledOrBlockedByAModalComponent)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    std::vector<const char*> ran;
    ControlWindow w({ .press = [&] { ran.push_back("press"); },
               .toggle = [&] { ran.push_back("toggle"); },
               .showMenu = [&] { ran.push_back("menu"); } });
    auto& actions = w.handler().getActions();
    EXPECT_FALSE(actions.contains(A::focus));
    for (auto type : { A::press, A::toggle, A::showMenu })
        EXPECT_TRUE(actions.invoke(type));
    EXPECT_EQ(ran, (std::vector<const char*> { "press", "toggle", "menu" }));

    // A modal window over the control: as a click, the press does not reach it.
    juce::Component modal;
    modal.setBounds(400, 100, 100, 100);
    modal.addToDesktop(0);
    modal.setVisible(true);
    modal.enterModalState(false);
    ASSERT_TRUE(w.drawn->isCurrentlyBlockedByAnotherModalComponent());
    ran.clear();
    actions.invoke(A::press);
    EXPECT_TRUE(ran.empty());
    modal.exitModalState(0);
    modal.removeFromDesktop();
    actions.invoke(A::press);
    EXPECT_EQ(ran, (std::vector<const char*> { "press" }));

    // Disabled, as a click, it takes no press either.
    w.drawn->setEnabled(false);
    ran.clear();
    w.handler().getActions().invoke(A::press);
    EXPECT_TRUE(ran.empty());

    // A control without actions offers none.
    ControlWindow none({ .role = juce::AccessibilityRole::group });
    EXPECT_FALSE(none.handler().getActions().contains(A::press));
}

TEST(AccessibleControl, AnActionMayDeleteTheControlItActsOn)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ControlWindow w({});
    int pressed = 0;
    w.drawn->control.press = [&] {
        ++pressed;
        w.drawn.reset();
    };
    w.drawn->invalidateAccessibilityHandler();
    w.handler().getActions().invoke(A::press);
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(w.drawn, nullptr);
}

TEST(AccessibleControl, AValueIsSetWithinItsRangeOnItsStepsAndNeverToANumberItIsNot)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    double value = 3.0;
    std::vector<double> set;
    ControlWindow w({ .role = juce::AccessibilityRole::slider,
               .range = [] { return AccessibleControl::Range { 0.0, 10.0, 0.5 }; },
               .value = [&] { return value; },
               .valueText = [&] { return juce::String(value) + " dB"; },
               .setValue = [&](double v) { set.push_back(value = v); } });
    auto& v = *w.handler().getValueInterface();
    EXPECT_FALSE(v.isReadOnly());
    EXPECT_EQ(v.getCurrentValue(), 3.0);
    EXPECT_EQ(v.getCurrentValueAsString(), "3 dB");
    ASSERT_TRUE(v.getRange().isValid());
    EXPECT_EQ(v.getRange().getMinimumValue(), 0.0);
    EXPECT_EQ(v.getRange().getMaximumValue(), 10.0);
    EXPECT_EQ(v.getRange().getInterval(), 0.5);

    struct Case
    {
        double given;
        std::vector<double> set;
    };
    const Case cases[] {
        { 4.2, { 4.0 } },
        { 4.3, { 4.5 } },
        { -7.0, { 0.0 } },
        { 1e300, { 10.0 } },
        { std::numeric_limits<double>::quiet_NaN(), {} },
        { std::numeric_limits<double>::infinity(), {} },
    };
    for (const auto& c : cases)
    {
        set.clear();
        v.setValue(c.given);
        EXPECT_EQ(set, c.set) << c.given;
    }
    const std::pair<const char*, std::vector<double>> texts[] { { "7.5", { 7.5 } }, { "loud", {} }, { "", {} } };
    for (const auto& [text, expected] : texts)
    {
        set.clear();
        v.setValueAsString(text);
        EXPECT_EQ(set, expected) << text;
    }
}

TEST(AccessibleControl, AValueWithoutARangeIsReadAsItsTextAndAnEmptyRangeIsNone)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ControlWindow text({ .value = [] { return 2.0; }, .valueText = [] { return juce::String("FAST"); } });
    auto& t = *text.handler().getValueInterface();
    EXPECT_TRUE(t.isReadOnly());
    EXPECT_EQ(t.getCurrentValueAsString(), "FAST");
    EXPECT_FALSE(t.getRange().isValid());

    ControlWindow empty({ .role = juce::AccessibilityRole::slider,
                   .range = [] { return AccessibleControl::Range { 5.0, 5.0, 0.0 }; },
                   .value = [] { return 5.0; } });
    EXPECT_FALSE(empty.handler().getValueInterface()->getRange().isValid());
    EXPECT_TRUE(empty.handler().getValueInterface()->isReadOnly());

    ControlWindow none({ .press = [] {} });
    EXPECT_EQ(none.handler().getValueInterface(), nullptr);
}

TEST(AccessibleControl, AComponentAPageMakesClickableIsPressedAsThePageTakesItsClick)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    juce::Component window;
    PressableComponent<juce::Label> label;
    int chosen = 0;
    label.control = { .role = juce::AccessibilityRole::button, .press = [&] { ++chosen; } };
    label.setText("/home/user/Recordings", juce::dontSendNotification);
    label.setDescription("Folder");
    window.setBounds(100, 100, 300, 50);
    label.setBounds(0, 0, 300, 50);
    window.addAndMakeVisible(label);
    window.addToDesktop(0);
    window.setVisible(true);
    auto* handler = label.getAccessibilityHandler();
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(handler->getRole(), juce::AccessibilityRole::button);
    EXPECT_EQ(handler->getDescription(), "Folder");
    handler->getActions().invoke(A::press);
    EXPECT_EQ(chosen, 1);
    window.removeFromDesktop();
}

// A switch that shows what its owner sets (the device's value): a screen reader's press or toggle
// is one click, which leaves the picture as it was for the owner to decide; it reads checked
// exactly while the owner has set it so, and hears each change the owner makes.
TEST(AccessibleControl, AButtonWhoseOwnerSetsItsStateIsAToggleThatOnlyTheOwnerFlips)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    platform::FakeAccessibilityBridge bridge;
    platform::ScopedAccessibilityBridge installed(bridge);
    juce::Component window;
    OwnerToggledButton<juce::ToggleButton> wifi;
    OwnerToggledButton<juce::TextButton> high("High");
    high.accessibleRole = juce::AccessibilityRole::radioButton;
    int clicks = 0;
    for (auto* b : { (juce::Button*) &wifi, (juce::Button*) &high })
    {
        b->setClickingTogglesState(false);
        b->onClick = [&] { ++clicks; };
        window.addAndMakeVisible(*b);
    }
    wifi.setDescription("Wi-Fi");
    window.setBounds(100, 100, 300, 100);
    wifi.setBounds(0, 0, 100, 40);
    high.setBounds(100, 0, 100, 40);
    window.addToDesktop(0);
    window.setVisible(true);

    auto& handler = *wifi.getAccessibilityHandler();
    EXPECT_EQ(handler.getRole(), juce::AccessibilityRole::toggleButton);
    EXPECT_EQ(handler.getTitle(), "");
    EXPECT_EQ(handler.getDescription(), "Wi-Fi");
    EXPECT_TRUE(handler.getCurrentState().isCheckable());
    EXPECT_FALSE(handler.getCurrentState().isChecked());
    for (auto type : { A::press, A::toggle })
    {
        clicks = 0;
        ASSERT_TRUE(handler.getActions().invoke(type));
        EXPECT_TRUE(pumpUntil([&] { return clicks > 0; }));
        pumpMessages(50);
        EXPECT_EQ(clicks, 1);
        EXPECT_FALSE(wifi.getToggleState()) << "the picture flipped before its owner decided";
    }
    const auto heard = [&] { return bridge.count(wifi, juce::AccessibilityEvent::valueChanged); };
    const int before = heard();
    wifi.setToggleState(true, juce::dontSendNotification); // the device's answer
    EXPECT_TRUE(handler.getCurrentState().isChecked());
    EXPECT_EQ(heard(), before + 1);
    wifi.setToggleState(false, juce::dontSendNotification);
    EXPECT_FALSE(handler.getCurrentState().isChecked());
    EXPECT_EQ(heard(), before + 2);

    // One of a row: a radio button named by its text, chosen while the owner says so.
    auto& choice = *high.getAccessibilityHandler();
    EXPECT_EQ(choice.getRole(), juce::AccessibilityRole::radioButton);
    EXPECT_EQ(choice.getTitle(), "High");
    high.setToggleState(true, juce::dontSendNotification);
    EXPECT_TRUE(choice.getCurrentState().isChecked());

    // Disabled, a press asks nothing, as a click would not.
    wifi.setEnabled(false);
    clicks = 0;
    wifi.getAccessibilityHandler()->getActions().invoke(A::press);
    pumpMessages(100);
    EXPECT_EQ(clicks, 0);
    window.removeFromDesktop();
}

// Tab through a window of ours: over a button hidden from screen readers, and over everything on
// a page that is, to the next control a screen reader finds; back again the same way.
TEST(ScreenReaderFocusOrder, TabPassesOverWhatScreenReadersDoNotFind)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    struct Window : juce::Component
    {
        std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
        {
            return std::make_unique<ScreenReaderFocusOrder>();
        }
    } window;
    juce::TextButton first("First"), hidden("Back"), last("Last");
    juce::Component page;
    juce::TextButton onPage("On the page");
    window.setBounds(100, 100, 400, 100);
    first.setBounds(0, 0, 50, 30);
    hidden.setBounds(60, 0, 50, 30);
    page.setBounds(120, 0, 100, 30);
    onPage.setBounds(0, 0, 50, 30);
    last.setBounds(240, 0, 50, 30);
    page.addAndMakeVisible(onPage);
    for (auto* c : { (juce::Component*) &first, (juce::Component*) &hidden, &page, (juce::Component*) &last })
        window.addAndMakeVisible(*c);
    window.addToDesktop(0);
    window.setVisible(true);

    ScreenReaderFocusOrder order;
    EXPECT_EQ(order.getNextComponent(&first), &hidden);
    EXPECT_EQ(order.getNextComponent(&hidden), &onPage);
    hidden.setAccessible(false);
    page.setAccessible(false);
    EXPECT_EQ(order.getNextComponent(&first), &last);
    EXPECT_EQ(order.getPreviousComponent(&last), &first);
    EXPECT_EQ(order.getAllComponents(&window), (std::vector<juce::Component*> { &first, &last }));
    hidden.setAccessible(true);
    EXPECT_EQ(order.getNextComponent(&first), &hidden);
    // (JUCE asks the window for the order, which is how Tab itself goes.)
    page.setAccessible(true);
    hidden.setAccessible(false);
    first.grabKeyboardFocus();
    if (first.hasKeyboardFocus(false))
    {
        first.moveKeyboardFocusToSibling(true);
        EXPECT_TRUE(onPage.hasKeyboardFocus(false));
    }
    // A scrolling list: Tab goes from the last control before it to the first in it, never to
    // the nameless view itself, which JUCE gives the focus for its arrow keys.
    juce::Viewport list;
    juce::Component rows;
    juce::TextButton row("Row");
    rows.setSize(100, 200);
    row.setBounds(0, 0, 50, 30);
    rows.addAndMakeVisible(row);
    list.setViewedComponent(&rows, false);
    list.setBounds(300, 0, 100, 60);
    window.addAndMakeVisible(list);
    ASSERT_TRUE(list.getWantsKeyboardFocus());
    EXPECT_EQ(order.getNextComponent(&last), &row);
    EXPECT_EQ(order.getPreviousComponent(&row), &last);
    window.removeFromDesktop();
}
