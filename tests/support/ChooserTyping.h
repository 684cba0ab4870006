// Answering the application's file and folder choosers as a user does, on a test's own display:
// JUCE's own dialog (this machine's desktop has no other) found once it is the modal window, a
// click into its file name box, the path typed there key by key, and Return twice: the first
// takes the typed path's folder (or the folder itself), the second answers with the name left in
// the box, as its Open button would.
#pragma once

#include "support/XWindows.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tessiv::test {

// JUCE's chooser when it is the modal window and shown on the display; null otherwise.
juce::FileChooserDialogBox* shownChooser(XWindows& x);

// Waits for the chooser, types `path` into its name box and presses Return twice; false, after a
// test failure, when the chooser does not come or does not go.
bool answerChooserByTyping(XWindows& x, const juce::String& path, int maxMs = 20000);

// Waits for the chooser and cancels it with Escape; false, after a test failure, when it does not
// come or does not go.
bool cancelChooser(XWindows& x, int maxMs = 20000);

} // namespace tessiv::test
