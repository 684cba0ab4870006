// The application's mirror of a console's state tree, kept in step over one of several
// transports through juce::ValueTreeSynchroniser messages.
#pragma once

#include "platform/Clock.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_events/juce_events.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class SyncTree : public juce::ChangeBroadcaster
{
public:
    class Sync;

    SyncTree();
    ~SyncTree() override;

    virtual void send(const void* data, std::size_t size) = 0;
    virtual bool requiresFullSync() = 0;

    // True from the arrival of a full sync until the exchange stops.
    bool synced = false;
    // The mirror; invalid until the first full sync.
    juce::ValueTree tree;
    // Watches `tree` once a full sync has arrived.
    std::unique_ptr<Sync> sync;
};

// Turns every local change of the mirror into a change message, except the echo of the
// message being applied (the same bytes: the client applies only messages that are exactly
// what the synchroniser writes, so their echo is byte for byte the message).
class SyncTree::Sync final : public juce::ValueTreeSynchroniser
{
public:
    Sync(SyncTree& owner, const juce::ValueTree& tree);
    void stateChanged(const void* data, std::size_t size) override;

    juce::MemoryBlock lastApplied;

private:
    SyncTree& owner;
};

class SyncTreeClient : public SyncTree
{
};

class SyncMultiClient : public SyncTreeClient
{
public:
    // A transport to one console.
    class Connection
    {
    public:
        virtual ~Connection();
        // Called by addConnection after adding the connection; nothing to do by default.
        virtual void connectionAdded(bool) {}
        virtual void send(const juce::MemoryBlock& message) = 0;
        // Whether messages handed to send are still waiting to go out; a transport that sends
        // at once has none.
        virtual bool hasUnsentOutput() const { return false; }
        // Waits at most `maxMs` for what is waiting to go out, returning early once it has.
        virtual void waitForOutput(int /*maxMs*/) {}

        // Set by the client: the transport calls them when it starts and when it stops.
        std::function<void()> onConnected;
        std::function<void()> onDisconnected;
        // Set while the transport carries the exchange: each whole message received.
        std::function<void(const juce::MemoryBlock&)> onMessage;
        // Set by the client: the transport lost step with the console (a chunk lost or cut,
        // a length beyond reason) and the exchange must start again from a full sync.
        std::function<void()> onResyncRequired;
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void commsStopped() = 0;
    };

    SyncMultiClient();
    ~SyncMultiClient() override;

    // The 4-byte request that asks the other side for a full sync: AD 10 A7 B0.
    static const juce::MemoryBlock& fullSyncRequest();

    // Message thread, all of them.
    void addConnection(std::shared_ptr<Connection> connection);
    void startComms(std::size_t index);
    void stopComms();
    // Stops the running exchange and starts it again on the same connection.
    void restartComms();
    // Waits at most `maxMs` on `clock` until the running connection has sent everything it was
    // given. True when nothing is left to send.
    bool waitUntilSent(int maxMs, platform::Clock& clock);

    void send(const void* data, std::size_t size) override;
    bool requiresFullSync() override { return true; }

    void addListener(Listener* l) { listeners.add(l); }
    void removeListener(Listener* l) { listeners.remove(l); }

    const std::vector<std::shared_ptr<Connection>>& getConnections() const noexcept { return connections; }
    std::optional<std::size_t> getCurrentConnection() const noexcept { return currentConnection; }
    bool isConnected(std::size_t index) const { return index < connectedFlags.size() && connectedFlags[index]; }

    // How many times the exchange was started again after losing step; for tests and status.
    int getResyncCount() const noexcept { return resyncCount; }

private:
    void receive(const juce::MemoryBlock& message);

    std::vector<std::shared_ptr<Connection>> connections;
    std::vector<bool> connectedFlags;
    std::optional<std::size_t> currentConnection;
    juce::ListenerList<Listener> listeners;
    bool restartOnStop = true;
    int resyncCount = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SyncMultiClient)
};
