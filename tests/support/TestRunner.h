// What the test programs' main() runs. It declares nothing of GoogleTest or JUCE, so that the
// test main (TestMain.cpp, an object of its own) compiles without their headers.
#pragma once

namespace tessiv::test {

// Runs the program's tests with JUCE's message manager alive for the whole run, so that tests
// can post messages, run timers and create components (under Xvfb) on the test thread.
// Returns RUN_ALL_TESTS()'s result, or skippedExitCode when every case that ran was skipped.
int runAllTests(int argc, char** argv);

// The exit code of a run whose every case was skipped (CTest's SKIP_RETURN_CODE).
inline constexpr int skippedExitCode = 77;

} // namespace tessiv::test
