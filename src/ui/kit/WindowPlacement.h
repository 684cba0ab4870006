// Where the application's own windows come: over the window the user is working in.
//
// JUCE centres a window over the application's active window, and over the screen when none is
// active, as when a notice comes while the user is in another application. A window placed here
// comes over the window that shows `over` instead, whether or not it is active; without such a
// window (none given, not showing) JUCE's rule stands. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Centres `window` over the top-level window that shows `over`.
void centreOverWindowOf(juce::TopLevelWindow& window, juce::Component* over);

// Launches `chooser` as FileChooser::launchAsync does; where JUCE draws the chooser itself (the
// system offers none), its window comes over the window that shows `over`.
void launchChooserOver(juce::FileChooser& chooser, int flags, std::function<void(const juce::FileChooser&)> chosen,
                       juce::Component* over);
