// The kit's accessibility handler for our own controls, as a screen reader meets it through
// JUCE: its name, its states, its actions (not while a modal component blocks the control, and
// safe when the action deletes the control) and its value (kept in its range, on its steps).
#include "ui/kit/AccessibleControl.h"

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

TEST(AccessibleControl, ActionsRunOnceEachAndNotWhileAModalComponentBlocksTheControl)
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
