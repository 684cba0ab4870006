// Where the application's own windows come: over the window the user is working in.
//
// JUCE centres a window over the application's active window, and over the screen when none is
// active, as when a notice comes while the user is in another application; and it centres an
// alert over its component by that component's place in its own window, which is the screen's
// top-left when that window is not on the screen. A window placed here comes over `over` (or the
// window that shows it) whether or not it is active. Without such a component (none given, not
// showing) it comes over the application's active window, else over another window of the
// application that shows, else over the screen's centre. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Centres `window` over the top-level window that shows `over`. A window already on the desktop
// that the window manager moves off that window in its first second (as it maps it) is put back.
void centreOverWindowOf(juce::TopLevelWindow& window, juce::Component* over);

// Centres `window` over `over` itself while it shows.
void centreOver(juce::TopLevelWindow& window, juce::Component* over);

// Launches `chooser` as FileChooser::launchAsync does; where JUCE draws the chooser itself (the
// system offers none), its window comes over the window that shows `over`.
// The chooser is made with `makeChooser` (ui/kit/ChooserStart.h), which keeps its start off a
// mount that does not answer.
void launchChooserOver(juce::FileChooser& chooser, int flags, std::function<void(const juce::FileChooser&)> chosen,
                       juce::Component* over);

// Shows an alert as AlertWindow::showAsync does (in the look of the options' component), centred
// over that component while it shows.
void showAlertOver(const juce::MessageBoxOptions& options, std::function<void(int)> answered);

// A top-level window is put on the desktop as it is made (an alert is), and each later step of its
// layout resizes that window before it shows. The window manager passes resizes of a window it does
// not manage yet on in its own time, and JUCE takes the size the X server reports at each one: under
// load an alert then stayed at the size it had before its buttons were added, and showed without
// them. Called once the window is laid out and before it shows, this makes its window again at the
// size it has now. A window already showing is left as it is.
void remakeWindowAsLaidOut(juce::TopLevelWindow& window);
