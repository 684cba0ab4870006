#include "transport/SyncMultiClient.h"

#include <algorithm>

#include "transport/SyncChange.h"

SyncTree::SyncTree() = default;
SyncTree::~SyncTree() = default;

SyncTree::Sync::Sync(SyncTree& o, const juce::ValueTree& t) : juce::ValueTreeSynchroniser(t), owner(o) {}

void SyncTree::Sync::stateChanged(const void* data, std::size_t size)
{
    if (owner.requiresFullSync() && ! owner.synced)
        return;
    if (size == lastApplied.getSize() && size > 0 && std::memcmp(data, lastApplied.getData(), size) == 0)
        return;
    owner.send(data, size);
}

SyncMultiClient::Connection::~Connection()
{
    onConnected = nullptr;
    onDisconnected = nullptr;
    onMessage = nullptr;
    onResyncRequired = nullptr;
}

SyncMultiClient::SyncMultiClient() = default;

SyncMultiClient::~SyncMultiClient()
{
    for (auto& c : connections)
    {
        c->onConnected = nullptr;
        c->onDisconnected = nullptr;
        c->onMessage = nullptr;
        c->onResyncRequired = nullptr;
    }
    connections.clear();
    sync.reset();
}

const juce::MemoryBlock& SyncMultiClient::fullSyncRequest()
{
    static const juce::MemoryBlock request = []
    {
        const std::uint8_t bytes[] { 0xAD, 0x10, 0xA7, 0xB0 };
        return juce::MemoryBlock(bytes, sizeof(bytes));
    }();
    return request;
}

void SyncMultiClient::addConnection(std::shared_ptr<Connection> connection)
{
    JUCE_ASSERT_MESSAGE_THREAD
    const auto i = connections.size();
    connections.push_back(connection);
    connectedFlags.push_back(false);
    connection->onConnected = [this, i]
    {
        connectedFlags[i] = true;
        if (! currentConnection)
            startComms(i);
    };
    connection->onDisconnected = [this, i]
    {
        connectedFlags[i] = false;
        stopComms();
    };
    connection->onResyncRequired = [this, i]
    {
        if (currentConnection == i)
            restartComms();
    };
    connection->connectionAdded(true);
}

void SyncMultiClient::startComms(std::size_t i)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (i >= connections.size() || ! connectedFlags[i])
        return;
    if (currentConnection)
    {
        if (*currentConnection == i)
            return;
        restartOnStop = false;
        stopComms();
    }
    auto& c = connections[i];
    c->onMessage = [this](const juce::MemoryBlock& m) { receive(m); };
    currentConnection = i;
    c->send(fullSyncRequest());
}

void SyncMultiClient::stopComms()
{
    JUCE_ASSERT_MESSAGE_THREAD
    synced = false;
    if (! currentConnection)
        return;
    listeners.call([](Listener& l) { l.commsStopped(); });
    connections[*currentConnection]->onMessage = nullptr;
    currentConnection.reset();
    if (! restartOnStop)
    {
        restartOnStop = true;
        return;
    }
    for (std::size_t i = 0; i < connectedFlags.size() && i < connections.size(); ++i)
    {
        if (connectedFlags[i])
        {
            startComms(i);
            break;
        }
    }
}

void SyncMultiClient::restartComms()
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! currentConnection)
        return;
    const auto i = *currentConnection;
    ++resyncCount;
    restartOnStop = false;
    stopComms();
    startComms(i);
}

bool SyncMultiClient::waitUntilSent(int maxMs, platform::Clock& clock)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (! currentConnection || *currentConnection >= connections.size())
        return true;
    auto& connection = *connections[*currentConnection];
    const auto start = clock.nowMs();
    while (connection.hasUnsentOutput())
    {
        const auto left = (std::int64_t) maxMs - (clock.nowMs() - start);
        if (left <= 0)
            return false;
        clock.waitForEvent((int) std::min<std::int64_t>(left, 10), [&connection](int ms) { connection.waitForOutput(ms); });
    }
    return true;
}

void SyncMultiClient::send(const void* data, std::size_t size)
{
    if (! currentConnection)
        return;
    connections[*currentConnection]->send(juce::MemoryBlock(data, size));
}

void SyncMultiClient::receive(const juce::MemoryBlock& message)
{
    if (message == fullSyncRequest())
    {
        if (sync)
            sync->sendFullSyncCallback();
        return;
    }

    // An empty message is a change of no type: it changes nothing.
    if (message.isEmpty())
        return;

    // A message damaged on the way changes nothing and is not answered: applied, it would put
    // its neighbours' bytes in the mirror, and the mirror's own re-encoding of them, which
    // differs from the message, would pass the echo check and go back to the console. The
    // mirror then lacks the change, so the whole tree is asked for again; while a full sync
    // is awaited, only a damaged full sync needs another request.
    const auto change = SyncChange::read(message.getData(), message.getSize());
    if (! change)
    {
        if (synced || message[0] == 2)
            restartComms();
        return;
    }
    // A sound change that does not fit a synchronised mirror means the two sides lost step:
    // ask for the whole tree again rather than drift.
    if (! change->fits(tree))
    {
        if (synced)
            restartComms();
        return;
    }

    const bool isFullSync = change->type == SyncChange::Type::fullSync;
    if (sync && ! isFullSync)
        sync->lastApplied = message;

    auto copy = tree;
    juce::ValueTreeSynchroniser::applyChange(copy, message.getData(), message.getSize(), nullptr);

    if (copy != tree)
    {
        tree = copy;
        sync = std::make_unique<Sync>(*this, tree);
        synced = true;
        sendChangeMessage();
    }
    if (sync)
        sync->lastApplied.reset();
}
