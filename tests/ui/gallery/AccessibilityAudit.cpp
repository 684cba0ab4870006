#include "AccessibilityAudit.h"

#include "ui/kit/AccessibleControl.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace tessiv::test::gallery {

namespace {

juce::String className(const juce::Component& c)
{
    const char* mangled = typeid(c).name();
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain != nullptr ? juce::String(plain.get()) : juce::String(mangled);
}

bool isText(juce::AccessibilityRole role)
{
    using R = juce::AccessibilityRole;
    return role == R::staticText || role == R::label || role == R::image || role == R::tooltip;
}

bool isControl(const juce::Component& c, const juce::AccessibilityHandler& h)
{
    using A = juce::AccessibilityActionType;
    const auto& actions = h.getActions();
    // (JUCE's scrolling view takes the keyboard focus for its arrow keys; it offers no action
    // and a screen reader reads what it shows.)
    const bool focusable = c.getWantsKeyboardFocus() && ! isText(h.getRole()) && dynamic_cast<const juce::Viewport*>(&c) == nullptr;
    // A value a user sets (a slider, a knob, a number), and not a scroll bar's place.
    const auto* value = h.getValueInterface();
    const bool settable = h.getRole() == juce::AccessibilityRole::slider
                          || (value != nullptr && ! value->isReadOnly() && h.getRole() != juce::AccessibilityRole::scrollBar);
    return actions.contains(A::press) || actions.contains(A::toggle) || actions.contains(A::showMenu) || focusable || settable
           || dynamic_cast<const AccessibleControl::Handler*>(&h) != nullptr;
}

// A value read as a number; a value read as a text (a button's "On", a box's choice) has no range.
bool isNumeric(const juce::AccessibilityValueInterface& v)
{
    return dynamic_cast<const juce::AccessibilityTextValueInterface*>(&v) == nullptr;
}

void audit(juce::Component& c, juce::StringArray& faults)
{
    if (! c.isShowing())
        return;
    auto* h = c.getAccessibilityHandler();
    // Hidden from screen readers, and so is everything inside it.
    if (h == nullptr)
        return;
    // (A handler can be ignored by its state alone, as a list's rows past its end are: screen
    // readers skip it as they skip the role.)
    if (! h->isIgnored())
    {
        const auto name = h->getTitle().isNotEmpty() ? h->getTitle() : h->getDescription();
        const auto place = [&] {
            const auto b = c.getScreenBounds();
            return className(c) + " \"" + name + "\"" + (c.getName().isNotEmpty() ? " (" + c.getName() + ")" : juce::String())
                   + " at " + juce::String(b.getX()) + "," + juce::String(b.getY()) + " " + juce::String(b.getWidth()) + "x"
                   + juce::String(b.getHeight());
        };
        if (isControl(c, *h))
        {
            if (name.trim().isEmpty())
                faults.add("accessibility: no name: " + place());
            if (h->getRole() == juce::AccessibilityRole::unspecified)
                faults.add("accessibility: no role: " + place());
        }
        auto* value = h->getValueInterface();
        if ((h->getRole() == juce::AccessibilityRole::slider || (value != nullptr && isNumeric(*value)))
            && (value == nullptr || ! value->getRange().isValid()))
            faults.add("accessibility: no range: " + place());
    }
    for (auto* child : c.getChildren())
        audit(*child, faults);
}

} // namespace

juce::StringArray accessibilityFaults(juce::Component& root)
{
    juce::StringArray faults;
    audit(root, faults);
    return faults;
}

juce::StringArray accessibilityFaults()
{
    juce::StringArray faults;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* window = desktop.getComponent(i))
            audit(*window, faults);
    return faults;
}

} // namespace tessiv::test::gallery
