/*
 * Looks up and runs command-line tools, blocking the caller until the tool has ended or the wait
 * runs out.
 */
#include "support/RunTool.h"

namespace tessiv::test {

juce::String findTool(const juce::String& name)
{
    for (const char* dir : { "/usr/bin/", "/bin/", "/usr/local/bin/" })
    {
        const juce::File f(juce::String(dir) + name);
        if (f.existsAsFile())
            return f.getFullPathName();
    }
    return {};
}

juce::String runTool(const juce::StringArray& command, int* exitCode, int timeoutMs)
{
    juce::ChildProcess process;
    if (!process.start(command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return {};
    // Reading comes before the wait: a tool that fills its output pipe would otherwise block and
    // not end.
    const auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish(timeoutMs);
    if (exitCode != nullptr)
        *exitCode = (int) process.getExitCode();
    return output;
}

} // namespace tessiv::test
