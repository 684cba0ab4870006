// What a video console says while it installs a firmware image: its "/device/upgradeProgress"
// messages, [address, percent (int), status (text)].
#pragma once

#include <juce_osc/juce_osc.h>

#include <optional>

struct CambrelInstallAnswer
{
    int percent = 0; // 0 to 100
    bool done = false;
    bool failed = false;
};

// The answer one message to `address` carries; none for another address. A percent that is
// missing or not an int counts as 0, one outside 0 to 100 is taken as the nearer end, so that a
// console's stray number never moves the progress bar off its scale. Done at 100 with "Install
// OK"; failed on any status other than "Downloading", "Installing" and "Install OK" (in any
// case), a missing one included.
std::optional<CambrelInstallAnswer> readInstallAnswer(const juce::String& address, const juce::OSCMessage& message);
