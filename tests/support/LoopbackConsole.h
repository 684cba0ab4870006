// A console on the other side of an in-memory link: its own tree kept by JUCE's own
// ValueTreeSynchroniser, exchanging the synchroniser's messages with a SyncMultiClient through
// the message loop. Tests change `state` as the console would and read what the application
// wrote there.
#pragma once

#include "transport/SyncMultiClient.h"

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace tessiv::test {

class LoopbackConsole
{
public:
    explicit LoopbackConsole(SyncMultiClient& client);
    ~LoopbackConsole();

    juce::ValueTree state { "Sonvex" };

    // Starts the link (the client then asks for a full sync, which the console answers).
    void connect();
    // The console sends a full sync of its state on its own.
    void sendFullSync();
    // Stops the link.
    void disconnect();

    int messagesFromApp() const;

private:
    struct Link;
    std::shared_ptr<Link> link;
};

} // namespace tessiv::test
