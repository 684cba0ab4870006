// Running a test on an X server of its own, with or without a window manager.
//
// The shared display that the test command starts stays bare and is used by many test programs
// at once. A test that clicks at screen positions (where another program's window could lie) or
// needs a window manager (which would change every other test's windows) runs on its own.
#pragma once

#include <juce_core/juce_core.h>

namespace tessiv::test {

// Runs the current test again, in a new process of this program, on a private Xvfb (with the
// openbox window manager when `windowManager`), and reports that run's failures in this one;
// the server and the window manager are stopped afterwards. Answers true inside the new process,
// where the test goes on, and false in the calling one, where the test must return at once:
//
//     if (! runOnOwnDisplay(true))
//         return;
bool runOnOwnDisplay(bool windowManager);

// Whether this process runs a test on its own display (inside runOnOwnDisplay).
bool onOwnDisplay();

} // namespace tessiv::test
