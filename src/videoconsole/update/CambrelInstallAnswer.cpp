/*
 * Turns one OSC message into an install answer, reading its arguments by position and type.
 */
#include "videoconsole/update/CambrelInstallAnswer.h"

#include <algorithm>

std::optional<CambrelInstallAnswer> readInstallAnswer(const juce::String& address, const juce::OSCMessage& message)
{
    if (address != "/device/upgradeProgress")
        return std::nullopt;
    int percent = 0;
    juce::String status;
    // The first argument is ignored. With fewer than two, percent stays 0 and status empty, and an
    // empty status matches none of the accepted texts, so failed is set.
    if (message.size() >= 2)
    {
        if (message[1].isInt32())
            percent = message[1].getInt32();
        if (message.size() >= 3 && message[2].isString())
            status = message[2].getString();
    }
    CambrelInstallAnswer answer;
    answer.percent = std::clamp(percent, 0, 100);
    answer.done = percent == 100 && status == "Install OK";
    answer.failed = ! (status.equalsIgnoreCase("Downloading") || status.equalsIgnoreCase("Installing")
                       || status.equalsIgnoreCase("Install OK"));
    return answer;
}
