// Running the command-line tools the tests compare with: only JUCE's core, so that a test that
// runs a tool does not parse the audio headers of the audio fixtures.
#pragma once

#include <juce_core/juce_core.h>

namespace tessiv::test {

// Runs a program with arguments and answers its standard output, or an empty string when it
// could not be started. `exitCode` receives its exit code.
juce::String runTool(const juce::StringArray& command, int* exitCode = nullptr, int timeoutMs = 600000);

// Whether a program is installed (found under /usr/bin or /bin).
juce::String findTool(const juce::String& name);

} // namespace tessiv::test
