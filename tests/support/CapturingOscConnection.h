// An OSC connection that keeps what is sent through it instead of writing it anywhere. It
// refuses sends while the sending switch is off, as the real connection does.
#pragma once

#include "transport/OscConnection.h"

#include <vector>

namespace tessiv::test {

class CapturingOscConnection final : public Osc::Connection
{
public:
    bool SendMessage(const juce::OSCMessage& message) override
    {
        if (! sendEnabled.load())
            return false;
        sent.push_back(message);
        return true;
    }

    bool SendBundle(const juce::OSCBundle&) override { return false; }

    // "address tag:value tag:value ..." per message, e.g. "/show/frameRate i:30".
    std::vector<std::string> lines() const;
    // The lines so far, and forgets them.
    std::vector<std::string> take();
    void clear() { sent.clear(); }

    std::vector<juce::OSCMessage> sent;
};

std::string describe(const juce::OSCMessage& m);

} // namespace tessiv::test
