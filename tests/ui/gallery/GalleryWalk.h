// A family's walk for the gallery: the application started once, the family's devices plugged in,
// and each view reached from the previous one by clicks and keys in the real window; every view
// kept as a picture with the faults of its text (support/Gallery.h) and what a screen reader
// finds wanting in it (AccessibilityAudit.h).
#pragma once

#include "support/AppOnScreen.h"
#include "support/Gallery.h"

#include <functional>
#include <string>
#include <vector>

namespace tessiv::test::gallery {

// One view of a walk: how a user reaches it from the view before; false when it does not come.
struct View
{
    std::string name;
    std::function<bool()> open;
};

// A fault the gallery finds that is known and left to a mend of its own: its family and view
// (empty: any) and a regular expression the fault's text matches, with why it is left.
struct KnownFault
{
    const char* family;
    const char* view;
    const char* fault;
    const char* why;
};

// The text components of the application: juce::Label and the interface kit's MultilineLabel.
const std::vector<TextMeasure>& applicationTexts();

// Clicks `target` once a click reaches it, then waits until `until` holds.
bool clickAndWait(AppOnScreen& app, juce::Component* target, const std::function<bool()>& until, int maxMs = 10000);

// A showing component of class T in any of the application's windows; null when none shows.
template <class T>
T* showingAnywhere()
{
    std::function<T*(juce::Component&)> within = [&](juce::Component& c) -> T* {
        if (auto* t = dynamic_cast<T*>(&c); t != nullptr && t->isShowing())
            return t;
        for (auto* child : c.getChildren())
            if (auto* t = within(*child))
                return t;
        return nullptr;
    };
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* t = within(*desktop.getComponent(i)))
            return t;
    return nullptr;
}

// Walks `views` in order. Each one reached is kept (after `settle`), its texts and its
// accessibility checked; a fault that `known` does not list fails the test. A view is tried
// twice, as a user tries again: one reached only at the second try fails the test, one not
// reached at all fails it and ends the walk, since the views after it start from it.
void walk(AppOnScreen& app, Family& family, const std::vector<View>& views, const std::function<void()>& settle,
          const std::vector<KnownFault>& known);

} // namespace tessiv::test::gallery
