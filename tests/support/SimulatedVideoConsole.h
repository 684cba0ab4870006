// A simulated video console on 127.0.0.1: the OSC side of the console as the remote control
// meets it. Every packet it receives is decoded with liblo (an implementation of OSC that owes
// nothing to ours) and recorded; it answers the four full-state requests, confirms changes the
// way the console does (by sending the same message back), acts on a few commands, and sends
// reports and meter values when a test asks. Answers are encoded with liblo too.
#pragma once

#include "support/SimulatedOscPeer.h"

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

namespace tessiv::test {

class SimulatedVideoConsole
{
public:
    // One decoded message: its address, its type tags and each argument as text.
    struct Message
    {
        std::string address;
        std::string types;
        std::vector<std::string> args;
        std::string text() const; // "address types arg arg ..."
    };

    SimulatedVideoConsole();
    ~SimulatedVideoConsole();

    int port() const noexcept { return peer.port(); }
    SimulatedOscPeer& link() noexcept { return peer; }

    // What the console answers.
    void setDeviceName(const juce::String& name);
    void setShow(const juce::String& xml);
    void setLayouts(const juce::String& xml);

    // Messages received so far, decoded; packets liblo could not decode are counted apart.
    std::vector<Message> received() const;
    int undecodable() const;
    // Waits (on the calling thread) until at least `count` messages have been received.
    bool waitForMessages(std::size_t count, int maxMs = 30000) const;
    // Waits until a message to `address` has been received.
    bool waitForAddress(const std::string& address, int maxMs = 30000) const;

    // Sends one message; `types` holds 'i', 's', 'f' or 'b' per argument, given in order as
    // text (a blob as its bytes).
    bool send(const std::string& address, const std::string& types, const std::vector<std::string>& args);
    // Sends `count` "/meters/values" messages for `row` with every source of `mask` at `level`.
    bool sendMeters(int count, int row, std::uint64_t mask, float level);
    // The bytes of one "/meters/values" blob.
    static std::string metersBlob(int row, std::uint64_t mask, float level);

private:
    void onPacket(const juce::MemoryBlock& packet);
    void answer(const Message& m);

    SimulatedOscPeer peer;
    mutable std::mutex lock;
    mutable std::condition_variable arrived;
    std::vector<Message> messages;
    int badPackets = 0;
    juce::String deviceName { "Console" };
    juce::String show { "<ZblShow name=\"Default\"/>" };
    juce::String layouts { "<layouts/>" };
};

} // namespace tessiv::test
