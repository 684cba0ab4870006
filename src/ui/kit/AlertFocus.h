// Which button of an alert has the keyboard focus when the alert comes. A focused button takes
// Return for itself, and JUCE gives the focus to the first button it meets, so that Return in a
// "Cancel" / "Continue" alert would press "Cancel". The looks that build alerts call this once
// the buttons are in.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The button that Return presses comes first in the focus order; Tab still reaches the others.
void focusReturnButtonFirst(juce::AlertWindow& alert);
