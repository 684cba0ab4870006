#include "transport/HidSyncMultiClientConnection.h"

#include "transport/SyncChange.h"

#include <algorithm>
#include <chrono>

platform::Clock& HidSyncMultiClientConnection::clock() const
{
    return timing.clock != nullptr ? *timing.clock : platform::systemClock();
}

class HidSyncMultiClientConnection::TransmitThread final : public juce::Thread
{
public:
    explicit TransmitThread(HidSyncMultiClientConnection& c) : juce::Thread("HidSyncTxThread"), owner(c) {}

    void run() override
    {
        // A chunk waiting for a console that does not take it is given up once the link stops.
        HidStopScope stop(owner.transmitStopping);
        while (! threadShouldExit())
        {
            std::optional<juce::MemoryBlock> chunk;
            bool more = false;
            {
                std::lock_guard<std::mutex> l(owner.transmitLock);
                if (! owner.transmitQueue.empty())
                {
                    chunk = std::move(owner.transmitQueue.front());
                    owner.transmitQueue.pop_front();
                    owner.transmitting = true;
                    owner.transmittingSinceMs = owner.clock().nowMs();
                }
                more = ! owner.transmitQueue.empty();
            }
            if (chunk)
            {
                const bool sent = owner.devices.Send(owner.hidDeviceId, outputReportId,
                                                     static_cast<const std::uint8_t*>(chunk->getData()),
                                                     (std::uint16_t) chunk->getSize());
                {
                    std::lock_guard<std::mutex> l(owner.transmitLock);
                    owner.transmitting = false;
                    if (sent)
                        ++owner.sentCount;
                    else
                    {
                        // The console now misses part of a message: what follows of it is
                        // useless, and the exchange starts again from a full sync.
                        owner.transmitQueue.clear();
                        more = false;
                    }
                }
                owner.transmitProgress.notify_all();
                if (! sent)
                    owner.requestResync();
            }
            wait(more ? owner.timing.transmitChunkPaceMs : owner.timing.transmitIdleWaitMs);
        }
    }

private:
    HidSyncMultiClientConnection& owner;
};

class HidSyncMultiClientConnection::ReceiveThread final : public juce::Thread
{
public:
    explicit ReceiveThread(HidSyncMultiClientConnection& c) : juce::Thread("HidSyncRxThread"), owner(c) {}

    void run() override
    {
        auto dropped = owner.devices.GetDroppedReportCount(owner.hidDeviceId);
        while (! threadShouldExit())
        {
            if (! owner.devices.GetDeviceInfo(owner.hidDeviceId))
            {
                // The console is gone: nothing to read until it comes back or we are stopped.
                wait(owner.timing.receiveWaitMs);
                continue;
            }
            const auto nowDropped = owner.devices.GetDroppedReportCount(owner.hidDeviceId);
            if (nowDropped != dropped)
            {
                dropped = nowDropped;
                owner.requestResync();
            }

            std::uint8_t reportId = 0;
            juce::MemoryBlock block(HidChunkFraming::chunkSize, true);
            if (owner.devices.ReadReport(owner.hidDeviceId, reportId, static_cast<std::uint8_t*>(block.getData()),
                                         (std::uint8_t) HidChunkFraming::chunkSize))
            {
                if (reportId == inputReportId)
                {
                    {
                        std::lock_guard<std::mutex> l(owner.receiveLock);
                        owner.receiveQueue.push_back(std::move(block));
                    }
                    owner.triggerAsyncUpdate();
                }
                continue;
            }
            auto& clock = owner.timing.receiveClock != nullptr ? *owner.timing.receiveClock : platform::systemClock();
            clock.waitForEvent(owner.timing.receiveWaitMs,
                               [this](int ms) { owner.devices.WaitForInput(owner.hidDeviceId, ms); });
        }
    }

private:
    HidSyncMultiClientConnection& owner;
};

HidSyncMultiClientConnection::HidSyncMultiClientConnection(HidDevices& d, int id)
    : HidSyncMultiClientConnection(d, id, Timing {})
{
}

HidSyncMultiClientConnection::HidSyncMultiClientConnection(HidDevices& d, int id, Timing t)
    : hidDeviceId(id),
      devices(d),
      timing(t),
      transmitThread(std::make_unique<TransmitThread>(*this)),
      receiveThread(std::make_unique<ReceiveThread>(*this))
{
}

HidSyncMultiClientConnection::~HidSyncMultiClientConnection()
{
    stopTimer();
    stopThreads();
    cancelPendingUpdate();
}

void HidSyncMultiClientConnection::stopThreads()
{
    // A chunk waiting for its write stops waiting: the threads end at once, whatever the console.
    transmitStopping = true;
    devices.WakeWaiters();
    receiveThread->stopThread(1000);
    transmitThread->stopThread(1000);
}

bool HidSyncMultiClientConnection::IsRunning() const
{
    return transmitThread->isThreadRunning() && receiveThread->isThreadRunning();
}

bool HidSyncMultiClientConnection::IsTransmitting() const
{
    return transmitThread->isThreadRunning();
}

bool HidSyncMultiClientConnection::hasUnsentOutput() const
{
    {
        std::lock_guard<std::mutex> l(transmitLock);
        if (transmitQueue.empty() && ! transmitting)
            return false;
        if (transmitting && clock().nowMs() - transmittingSinceMs >= timing.stuckChunkMs)
            return false;
    }
    // A stopped link sends nothing more, and nor does a console that takes no writes.
    return transmitThread->isThreadRunning() && ! transmitThread->threadShouldExit()
           && devices.IsTakingWrites(hidDeviceId);
}

void HidSyncMultiClientConnection::waitForOutput(int maxMs)
{
    std::unique_lock<std::mutex> l(transmitLock);
    transmitProgress.wait_for(l, std::chrono::milliseconds(std::max(0, maxMs)),
                              [this] { return transmitQueue.empty() && ! transmitting; });
}

void HidSyncMultiClientConnection::send(const juce::MemoryBlock& message)
{
    queueChunks(HidChunkFraming::cut(message.getData(), message.getSize()));
}

void HidSyncMultiClientConnection::queueChunks(std::vector<juce::MemoryBlock> chunks)
{
    if (chunks.empty() || ! devices.GetDeviceInfo(hidDeviceId))
        return;
    // A message's chunks join the queue together and wake the transmit thread once. Queued one
    // by one, each with a wake-up, a thread that kept up with them found the queue empty after
    // every chunk and sent the whole message at once instead of one chunk per pace.
    {
        std::lock_guard<std::mutex> l(transmitLock);
        for (auto& chunk : chunks)
            if (chunk.getSize() == HidChunkFraming::chunkSize)
                transmitQueue.push_back(std::move(chunk));
    }
    transmitThread->notify();
}

void HidSyncMultiClientConnection::Start()
{
    JUCE_ASSERT_MESSAGE_THREAD
    // A thread that was asked to stop may still be finishing its last pass.
    stopThreads();
    transmitStopping = false;
    // Reports left from before are no part of the new exchange, and the first message that
    // counts is the console's full sync: whatever arrives ahead of it (possibly the tail of a
    // message cut short) is skipped rather than read as the start of a message.
    std::uint8_t reportId = 0;
    std::uint8_t stale[HidChunkFraming::chunkSize];
    for (std::size_t i = 0; i < HidDevices::ringSlots && devices.ReadReport(hidDeviceId, reportId, stale, sizeof(stale)); ++i)
    {
    }
    joiner.resynchronise();
    waitingSinceMs = clock().nowMs();
    resyncWanted = false;
    fullSyncTries = 1;
    gaveUp = false;
    {
        std::lock_guard<std::mutex> l(receiveLock);
        receiveQueue.clear();
    }
    {
        std::lock_guard<std::mutex> l(transmitLock);
        transmitQueue.clear();
    }
    transmitThread->startThread(juce::Thread::Priority::high);
    receiveThread->startThread(juce::Thread::Priority::high);
    startTimer(std::max(50, timing.stalledMessageMs / 4));
    if (onConnected)
        onConnected();
}

void HidSyncMultiClientConnection::Stop()
{
    JUCE_ASSERT_MESSAGE_THREAD
    transmitThread->signalThreadShouldExit();
    transmitThread->notify();
    receiveThread->signalThreadShouldExit();
    transmitStopping = true;
    devices.WakeWaiters();
    cancelPendingUpdate();
    stopTimer();
    if (onDisconnected)
        onDisconnected();
}

void HidSyncMultiClientConnection::requestResync()
{
    resyncWanted = true;
    triggerAsyncUpdate();
}

void HidSyncMultiClientConnection::resynchronise()
{
    if (fullSyncTries >= timing.maxFullSyncTries)
    {
        giveUp();
        return;
    }
    ++fullSyncTries;
    lastResyncMs = waitingSinceMs = clock().nowMs();
    joiner.resynchronise();
    {
        std::lock_guard<std::mutex> l(receiveLock);
        receiveQueue.clear();
    }
    if (onResyncRequired)
        onResyncRequired();
}

void HidSyncMultiClientConnection::giveUp()
{
    // Nothing more is asked of the console, and nothing of what it still sends is read: the
    // client and the console's model hear that the link stopped, and only a new start tries again.
    joiner.resynchronise();
    {
        std::lock_guard<std::mutex> l(receiveLock);
        receiveQueue.clear();
    }
    resyncWanted = false;
    gaveUp = true;
    Stop();
}

bool HidSyncMultiClientConnection::passesChecks(const juce::MemoryBlock& message)
{
    return message.isEmpty() || message == SyncMultiClient::fullSyncRequest()
           || SyncChange::read(message.getData(), message.getSize()).has_value();
}

void HidSyncMultiClientConnection::handleAsyncUpdate()
{
    if (resyncWanted)
    {
        // Too soon after the last restart: the timer asks again later.
        if (clock().nowMs() - lastResyncMs < timing.minResyncIntervalMs)
            return;
        resyncWanted = false;
        resynchronise();
        return;
    }

    for (;;)
    {
        juce::MemoryBlock block;
        {
            std::lock_guard<std::mutex> l(receiveLock);
            if (receiveQueue.empty())
                break;
            block = std::move(receiveQueue.front());
            receiveQueue.pop_front();
        }
        lastChunkMs = clock().nowMs();
        const auto outcome = joiner.add(block.getData(), block.getSize());
        if (outcome == HidChunkJoiner::Outcome::Message || outcome == HidChunkJoiner::Outcome::NeedMore)
            ++joined;
        switch (outcome)
        {
            case HidChunkJoiner::Outcome::Message:
                // A message of the right length can still hold the bytes of its neighbours.
                if (! passesChecks(joiner.message()))
                {
                    resynchronise();
                    return;
                }
                if (! joiner.message().isEmpty() && joiner.message()[0] == (char) SyncChange::Type::fullSync)
                    fullSyncTries = 0;
                if (onMessage)
                    onMessage(joiner.message());
                break;
            case HidChunkJoiner::Outcome::TooLong:
            case HidChunkJoiner::Outcome::Broken:
                resynchronise();
                return;
            case HidChunkJoiner::Outcome::NeedMore:
            case HidChunkJoiner::Outcome::Skipped:
                break;
        }
    }
}

void HidSyncMultiClientConnection::timerCallback()
{
    const auto now = clock().nowMs();
    if (joiner.isWaitingForFullSync())
    {
        // The request may still be waiting behind other chunks: the wait counts from when
        // everything has left.
        bool sending = false;
        {
            std::lock_guard<std::mutex> l(transmitLock);
            sending = ! transmitQueue.empty();
        }
        if (sending)
            waitingSinceMs = now;
    }

    // A message whose chunks stopped coming lost one of them, and a full sync that never
    // started was lost or never asked for: start again from a full sync.
    if (joiner.isJoining() && now - lastChunkMs >= timing.stalledMessageMs)
        requestResync();
    else if (joiner.isWaitingForFullSync() && now - waitingSinceMs >= timing.fullSyncWaitMs)
        requestResync();
    else if (resyncWanted)
        triggerAsyncUpdate();
}
