// The gallery's audit of what a screen reader finds in the application's windows, through the
// accessibility handlers JUCE gives every component (the ones a screen reader on the bus reads).
//
// Looked at: every component that shows and is not hidden from screen readers. A control (a
// handler with a press, toggle or show-menu action, a component that takes the keyboard focus
// and is neither plain text nor a scrolling view, a slider or a value a user sets, and every
// control of ours that draws and clicks itself) must have a name (its title, or its
// description) and a role other than `unspecified`. A slider, and every
// value read as a number, must have a range. What a page hides (setAccessible(false)) is not
// looked at, nor anything inside it.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test::gallery {

// One line per fault, naming the component's class, its name and where it is on screen.
juce::StringArray accessibilityFaults(juce::Component& root);

// The faults of every window of the application that shows.
juce::StringArray accessibilityFaults();

} // namespace tessiv::test::gallery
