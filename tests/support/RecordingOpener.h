// An xdg-open of the test's own, first on PATH while the object lives: it writes each of its
// arguments on a line of a log file, which appears whole once the opener has run. The system
// URL launcher finds it as it would find the desktop's.
#pragma once

#include "support/AudioFixtures.h"

#include <juce_core/juce_core.h>

#include <string>

namespace tessiv::test {

class RecordingOpener
{
public:
    // PATH becomes the opener's folder followed by `rest`.
    explicit RecordingOpener(const std::string& rest = "/usr/bin:/bin");
    ~RecordingOpener();
    RecordingOpener(const RecordingOpener&) = delete;
    RecordingOpener& operator=(const RecordingOpener&) = delete;

private:
    TemporaryFolder folder;
    std::string savedPath;

public:
    // Where the arguments of the opener's first run are, once it has run.
    const juce::File log;
};

} // namespace tessiv::test
