// The application's entry, for the program's main(). It declares nothing of JUCE, so that the
// program's own source compiles without parsing JUCE's headers.
#pragma once

// Runs Tessiv as JUCE's START_JUCE_APPLICATION would: makes the application object through
// juce::JUCEApplicationBase::createInstance (which also marks the process as a standalone
// application), runs the message loop until the application quits and returns its exit code.
int runTessivApplication(int argc, char* argv[]);
