// Values the audio setup page and its strips and tiles pass between them.
#pragma once

#include "console/ConsoleTypes.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The link mode of one pair of neighbouring combo inputs (1+2, 2+3, 3+4).
enum class ChannelLinkModes : int
{
    notLinked = 0,
    linked = 1
};

// A re-assignment the page asks the user to confirm: on "Re-assign" the clashing sources leave
// every channel, the link modes are applied and `channel` receives `source`.
struct ReassignDialogVals
{
    juce::String message;
    std::vector<InputSourceType> clashes;
    InputSourceType source = InputSourceType::none;
    std::int64_t channel = -1;
    std::vector<ChannelLinkModes> linkModes;
};
