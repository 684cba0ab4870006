/*
 * Gives the alert's text button that answers to Return focus order 1, its other text buttons 2.
 */
#include "ui/kit/AlertFocus.h"

void focusReturnButtonFirst(juce::AlertWindow& alert)
{
    const juce::KeyPress enter(juce::KeyPress::returnKey);
    for (auto* child : alert.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child))
            button->setExplicitFocusOrder(button->isRegisteredForShortcut(enter) ? 1 : 2);
}
