/*
 * Searches the JUCE desktop's top-level components for an alert window, and checks a given alert's
 * direct child buttons against its bounds, collecting every misplaced one into a single failure
 * message.
 */
#include "support/Alerts.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test {

juce::AlertWindow* findAlert()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
            return alert;
    return nullptr;
}

::testing::AssertionResult showsAllItsButtons(juce::AlertWindow& alert)
{
    juce::String outside;
    // Both rectangles use the alert's own coordinates: in an alert 400 wide, a button at x 350
    // with width 80 ends at 430 and is reported.
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child);
            button != nullptr && ! alert.getLocalBounds().contains(button->getBounds()))
            outside << " \"" << button->getButtonText() << "\" at " << button->getBounds().toString() << ";";
    if (outside.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "the alert of " << alert.getLocalBounds().toString()
                                         << " shows without buttons that lie outside it:" << outside;
}

} // namespace tessiv::test
