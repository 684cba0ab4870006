// How a screen reader reaches a control of ours that draws itself and takes its own clicks (a
// device tile, a hand-drawn switch, a value dragged up and down): JUCE gives a plain component a
// handler without a role or an action, so such a control would be read as nothing and could not
// be pressed.
//
// A control describes itself once, in its createAccessibilityHandler, as an `AccessibleControl`:
// its role, and for each action the function its click already calls, so that a press from a
// screen reader does exactly what a click does and nothing more. It is named as JUCE names
// every handler: its title, else its description (which the pages set as the control's spoken
// text); `title` gives the text it draws for a control that has neither.
//
//     std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
//     {
//         return AccessibleControl { .role = juce::AccessibilityRole::toggleButton,
//                                    .press = [this] { Flip(); },
//                                    .checked = [this] { return on.get(); } }
//             .handlerFor(*this);
//     }
//
// An action does nothing while the control is disabled or another modal component blocks it, as
// a click is not delivered then. A control whose checked state or value changes calls `changed` so that the
// screen reader hears of it (as juce::Button tells of its toggle state). What a page hides from
// screen readers (`setAccessible(false)`) has no handler at all and stays hidden.
//
// `PressableComponent` is the same for a JUCE component that a page makes clickable by listening
// to its mouse (a label that is clicked, a picture): the page hands it the function its mouse
// handler calls. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <utility>

struct AccessibleControl
{
    // A value's range in the units `value` reads and `setValue` takes; `interval` 0: continuous.
    struct Range
    {
        double minimum = 0.0, maximum = 1.0, interval = 0.0;
    };

    juce::AccessibilityRole role = juce::AccessibilityRole::button;
    // The name when the component has neither a title nor a description: the text it draws.
    std::function<juce::String()> title = {};
    // The click's own path; empty: no such action.
    std::function<void()> press = {};
    // What flips a two-state control; for most it is the press itself.
    std::function<void()> toggle = {};
    // What opens the menu a click opens.
    std::function<void()> showMenu = {};
    // Given: the control is checkable (checked while true), expandable (expanded while true),
    // selectable (selected while true).
    std::function<bool()> checked = {};
    std::function<bool()> expanded = {};
    std::function<bool()> selected = {};
    // A value control: its range, its value, its text (else the number) and how a screen reader
    // sets it (empty: read only), in the range; `setValue` takes the path a drag takes. Without
    // a range the value is read as its text only (a setting of a few, which a press steps).
    std::function<Range()> range = {};
    std::function<double()> value = {};
    std::function<juce::String()> valueText = {};
    std::function<void(double)> setValue = {};

    // The handler of `component` as described.
    std::unique_ptr<juce::AccessibilityHandler> handlerFor(juce::Component& component) const;

    // A selector that shows its choice (`choice`, empty: none) and opens a menu of the others on
    // a press: named `title`, its press and its show-menu action both `open`.
    static AccessibleControl selector(juce::String title, std::function<void()> open,
                                      std::function<juce::String()> choice = {});

    // The handler of a component that only lays out controls (a panel that stands in for a
    // window's button, a row around a field): screen readers pass through it to what it holds.
    static std::unique_ptr<juce::AccessibilityHandler> passThrough(juce::Component& component);

    // Tells screen readers that the checked, expanded or selected state or the value that the
    // handler of `component` reports has changed. Nothing when the component has no handler (it
    // is hidden, or not on the screen).
    static void changed(juce::Component& component);
    // Tells screen readers that what `component` is called (its title or description) has
    // changed: JUCE's setTitle and setDescription tell no one.
    static void renamed(juce::Component& component);

    // A JUCE button that shows a state its owner sets (setClickingTogglesState(false): a switch
    // that shows the device's value, a chosen one of a row): its click only asks, and the owner
    // sets the state once it has decided, or once the device has answered. JUCE reads such a
    // button as no toggle at all, and the toggle action it gives a toggleable one flips the
    // state itself before anyone decides. This reads it as a two-state control (`role`: a
    // toggle, or a radio button for one of a row), checked while its state is on, named by its
    // text when it has no title or description; its press and its toggle are its click, through
    // JUCE's own triggerClick, so the owner decides as for a click. The state it reports is heard
    // as the owner sets it (JUCE's setToggleState tells the handler).
    static AccessibleControl ownerToggled(juce::Button& button,
                                          juce::AccessibilityRole role = juce::AccessibilityRole::toggleButton);

    // The handler made by handlerFor: the audit of the interface finds our own controls by it.
    class Handler;
};

class AccessibleControl::Handler : public juce::AccessibilityHandler
{
public:
    Handler(juce::Component& component, AccessibleControl control);

    juce::String getTitle() const override;
    juce::AccessibleState getCurrentState() const override;

    const AccessibleControl control;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Handler)
};

// The order Tab and Shift-Tab take through a window of ours: JUCE's own, without what a screen
// reader does not find (hidden from screen readers with `setAccessible(false)`, or inside what
// is, such as a page covered by a question, or a title bar's buttons while a popup shows). JUCE
// gives those the keyboard focus all the same, and a screen reader then says nothing at all; a
// control hidden only from screen readers is kept from the keyboard too. Each of our windows
// returns it from createKeyboardFocusTraverser (JUCE asks the window for the order of
// everything inside it).
class ScreenReaderFocusOrder : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    juce::Component* getDefaultComponent(juce::Component* parentComponent) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parentComponent) override;

    // Whether Tab may give `c` the focus.
    static bool reaches(const juce::Component& c);
};

// A JUCE component (a label, a picture) that its page makes a control by listening to its clicks:
// `control` is what the page's mouse handler does with a click on it, and replaces the handler
// JUCE would give the component. Set it before the component shows; a later change takes effect
// at the next handler (invalidateAccessibilityHandler).
template <class Base>
class PressableComponent : public Base
{
public:
    using Base::Base;
    // A copy of `other` that is a control: a picture loaded elsewhere, made one.
    explicit PressableComponent(const Base& other) : Base(other) {}

    AccessibleControl control;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override { return control.handlerFor(*this); }
};

// A JUCE button whose owner sets its state (AccessibleControl::ownerToggled), for a page that
// holds one: `OwnerToggledButton<juce::ToggleButton> wifiSwitch;`.
template <class Base>
class OwnerToggledButton : public Base
{
public:
    using Base::Base;

    // What a screen reader calls it: a toggle, or a radio button for one of a row. Set it before
    // the button shows.
    juce::AccessibilityRole accessibleRole = juce::AccessibilityRole::toggleButton;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
    {
        return AccessibleControl::ownerToggled(*this, accessibleRole).handlerFor(*this);
    }
};
