#include "ui/kit/AccessibleControl.h"

#include <algorithm>
#include <cmath>

namespace {

// An action as the click takes it: not while another modal component blocks the control, nor
// while it is disabled (JUCE delivers a disabled component no click). The function is copied
// before it runs, since what it does may delete the control and its handler.
std::function<void()> asClicked(juce::Component& component, const std::function<void()>& action)
{
    return [safe = juce::Component::SafePointer<juce::Component>(&component), action] {
        if (safe == nullptr || ! safe->isEnabled() || safe->isCurrentlyBlockedByAnotherModalComponent())
            return;
        auto run = action;
        run();
    };
}

juce::AccessibilityActions actionsOf(juce::Component& component, const AccessibleControl& control)
{
    juce::AccessibilityActions actions;
    if (control.press)
        actions.addAction(juce::AccessibilityActionType::press, asClicked(component, control.press));
    if (control.toggle)
        actions.addAction(juce::AccessibilityActionType::toggle, asClicked(component, control.toggle));
    if (control.showMenu)
        actions.addAction(juce::AccessibilityActionType::showMenu, asClicked(component, control.showMenu));
    return actions;
}

// A value in a range: read as a number (or its text) and set within the range, on its steps.
class Value : public juce::AccessibilityValueInterface
{
public:
    Value(juce::Component& component, const AccessibleControl& control)
        : component(component), range(control.range), value(control.value), text(control.valueText),
          set(control.setValue)
    {
    }

    bool isReadOnly() const override { return ! set; }
    double getCurrentValue() const override { return value ? value() : 0.0; }
    juce::String getCurrentValueAsString() const override
    {
        if (text)
            return text();
        return juce::String(getCurrentValue());
    }

    // A value from outside: a number within the range, on its steps, and set as a drag sets it.
    void setValue(double v) override
    {
        if (! set || ! std::isfinite(v) || ! component.isEnabled() || component.isCurrentlyBlockedByAnotherModalComponent())
            return;
        if (range)
        {
            const auto r = range();
            if (r.interval > 0.0)
                v = r.minimum + std::round((v - r.minimum) / r.interval) * r.interval;
            v = std::clamp(v, std::min(r.minimum, r.maximum), std::max(r.minimum, r.maximum));
        }
        auto run = set;
        run(v);
    }

    void setValueAsString(const juce::String& s) override
    {
        if (s.trim().containsOnly("+-0123456789.eE") && s.trim().isNotEmpty())
            setValue(s.getDoubleValue());
    }

    AccessibleValueRange getRange() const override
    {
        if (! range)
            return {};
        const auto r = range();
        if (! (r.minimum < r.maximum))
            return {};
        return { { r.minimum, r.maximum }, r.interval };
    }

private:
    juce::Component& component;
    const std::function<AccessibleControl::Range()> range;
    const std::function<double()> value;
    const std::function<juce::String()> text;
    const std::function<void(double)> set;
};

// A value without a range (one of a few settings): read as its text, not set by a screen reader.
class TextValue : public juce::AccessibilityTextValueInterface
{
public:
    explicit TextValue(const AccessibleControl& control) : value(control.value), text(control.valueText) {}

    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return text ? text() : juce::String(value()); }
    void setValueAsString(const juce::String&) override {}

private:
    const std::function<double()> value;
    const std::function<juce::String()> text;
};

juce::AccessibilityHandler::Interfaces interfacesOf(juce::Component& component, const AccessibleControl& control)
{
    if (! control.value)
        return {};
    if (! control.range)
        return { std::make_unique<TextValue>(control) };
    return { std::make_unique<Value>(component, control) };
}

} // namespace

AccessibleControl::Handler::Handler(juce::Component& component, AccessibleControl c)
    : juce::AccessibilityHandler(component, c.role, actionsOf(component, c), interfacesOf(component, c)),
      control(std::move(c))
{
}

juce::String AccessibleControl::Handler::getTitle() const
{
    auto title = juce::AccessibilityHandler::getTitle();
    if (title.isEmpty() && getComponent().getDescription().isEmpty() && control.title)
        title = control.title();
    return title;
}

juce::AccessibleState AccessibleControl::Handler::getCurrentState() const
{
    auto state = juce::AccessibilityHandler::getCurrentState();
    if (control.checked)
    {
        state = state.withCheckable();
        if (control.checked())
            state = state.withChecked();
    }
    if (control.expanded)
    {
        state = state.withExpandable();
        state = control.expanded() ? state.withExpanded() : state.withCollapsed();
    }
    if (control.selected)
    {
        state = state.withSelectable();
        if (control.selected())
            state = state.withSelected();
    }
    return state;
}

AccessibleControl AccessibleControl::selector(juce::String title, std::function<void()> open,
                                              std::function<juce::String()> choice)
{
    AccessibleControl control { .role = juce::AccessibilityRole::comboBox,
                                .title = [title] { return title; },
                                .press = open,
                                .showMenu = open };
    if (choice)
    {
        control.value = [] { return 0.0; };
        control.valueText = std::move(choice);
    }
    return control;
}

AccessibleControl AccessibleControl::ownerToggled(juce::Button& button, juce::AccessibilityRole role)
{
    // triggerClick posts the click, which the button then takes as a click of the mouse (not
    // while it is disabled); the owner's listeners decide what comes of it.
    const auto click = [&button] { button.triggerClick(); };
    return { .role = role,
             .title = [&button] { return button.getButtonText(); },
             .press = click,
             .toggle = click,
             .checked = [&button] { return button.getToggleState(); } };
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleControl::handlerFor(juce::Component& component) const
{
    return std::make_unique<Handler>(component, *this);
}

std::unique_ptr<juce::AccessibilityHandler> AccessibleControl::passThrough(juce::Component& component)
{
    return std::make_unique<juce::AccessibilityHandler>(component, juce::AccessibilityRole::ignored);
}

void AccessibleControl::changed(juce::Component& component)
{
    if (auto* handler = component.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
}

void AccessibleControl::renamed(juce::Component& component)
{
    if (auto* handler = component.getAccessibilityHandler())
        handler->notifyAccessibilityEvent(juce::AccessibilityEvent::titleChanged);
}

bool ScreenReaderFocusOrder::reaches(const juce::Component& c)
{
    // (A handler JUCE makes ignored, a pass-through of ours, takes no screen reader's focus either.
    // Nor does JUCE's scrolling view, which asks for the focus for its arrow keys: it has no name
    // and no action, a screen reader on it says nothing, and the arrow keys reach it all the same
    // from what it holds.)
    if (! c.isAccessible() || dynamic_cast<const juce::Viewport*>(&c) != nullptr)
        return false;
    auto* handler = const_cast<juce::Component&>(c).getAccessibilityHandler();
    return handler == nullptr || ! handler->isIgnored();
}

juce::Component* ScreenReaderFocusOrder::getNextComponent(juce::Component* current)
{
    auto* next = juce::KeyboardFocusTraverser::getNextComponent(current);
    while (next != nullptr && ! reaches(*next))
        next = juce::KeyboardFocusTraverser::getNextComponent(next);
    return next;
}

juce::Component* ScreenReaderFocusOrder::getPreviousComponent(juce::Component* current)
{
    auto* previous = juce::KeyboardFocusTraverser::getPreviousComponent(current);
    while (previous != nullptr && ! reaches(*previous))
        previous = juce::KeyboardFocusTraverser::getPreviousComponent(previous);
    return previous;
}

juce::Component* ScreenReaderFocusOrder::getDefaultComponent(juce::Component* parentComponent)
{
    const auto all = getAllComponents(parentComponent);
    return all.empty() ? nullptr : all.front();
}

std::vector<juce::Component*> ScreenReaderFocusOrder::getAllComponents(juce::Component* parentComponent)
{
    auto all = juce::KeyboardFocusTraverser::getAllComponents(parentComponent);
    all.erase(std::remove_if(all.begin(), all.end(), [](const juce::Component* c) { return ! reaches(*c); }), all.end());
    return all;
}
