/*
 * Joins a SyncMultiClient to a console's tree in memory. Link is both the client's connection and
 * the tree's synchroniser: messages from the client are applied to the tree, and changes to the
 * tree go back through onMessage. Both directions are queued on the message loop, so a test must
 * let it run before it checks a result.
 */
#include "support/LoopbackConsole.h"

#include <juce_events/juce_events.h>

namespace tessiv::test {

struct LoopbackConsole::Link final : SyncMultiClient::Connection,
                                     juce::ValueTreeSynchroniser,
                                     std::enable_shared_from_this<LoopbackConsole::Link>
{
    explicit Link(juce::ValueTree& t) : juce::ValueTreeSynchroniser(t), tree(t) {}

    // From the application to the console, delivered on a later turn of the message loop.
    void send(const juce::MemoryBlock& message) override
    {
        // A queued call may outlive the link; the weak pointer then drops the message.
        std::weak_ptr<Link> weak = shared_from_this();
        juce::MessageManager::callAsync([weak, message]
        {
            if (auto self = weak.lock())
                self->receive(message);
        });
    }

    void receive(const juce::MemoryBlock& message)
    {
        ++received;
        // A request carries no tree change, so it is counted and answered but never applied.
        if (message == SyncMultiClient::fullSyncRequest())
        {
            sendFullSyncCallback();
            return;
        }
        // Applying a change makes the synchroniser report it through stateChanged() before
        // applyChange returns. These bytes let that echo be recognised and not sent back; a
        // different change made meanwhile still goes out.
        applying = message;
        if (! juce::ValueTreeSynchroniser::applyChange(tree, message.getData(), message.getSize(), nullptr))
            ++failed;
        applying.reset();
    }

    // From the console to the application.
    void stateChanged(const void* data, std::size_t size) override
    {
        if (applying.getSize() == size && std::memcmp(applying.getData(), data, size) == 0)
            return;
        juce::MemoryBlock message(data, size);
        std::weak_ptr<Link> weak = shared_from_this();
        juce::MessageManager::callAsync([weak, message]
        {
            if (auto self = weak.lock(); self != nullptr && self->onMessage)
                self->onMessage(message);
        });
    }

    juce::ValueTree& tree;
    juce::MemoryBlock applying;
    int received = 0;
    int failed = 0;
};

LoopbackConsole::LoopbackConsole(SyncMultiClient& client) : link(std::make_shared<Link>(state))
{
    client.addConnection(link);
}

LoopbackConsole::~LoopbackConsole()
{
    // Messages still queued for the application then find no handler, even if the link itself
    // lives on.
    link->onMessage = nullptr;
}

void LoopbackConsole::connect()
{
    if (link->onConnected)
        link->onConnected();
}

void LoopbackConsole::sendFullSync()
{
    link->sendFullSyncCallback();
}

void LoopbackConsole::disconnect()
{
    if (link->onDisconnected)
        link->onDisconnected();
}

int LoopbackConsole::messagesFromApp() const
{
    return link->received;
}

} // namespace tessiv::test
