// Carries the console tree's messages over the console's HID interface: chunks go out as
// output reports with id 3 from a transmit thread, chunks arrive as input reports with id 4
// that a receive thread takes from the device's ring; messages are joined on the message thread.
//
// Only messages that pass their checks reach the client: the framing's (HidChunkJoiner) and
// the synchroniser's (SyncChange). When one fails, or reports were lost, the link has lost step:
// it drops what it was joining, skips chunks until the start of a full sync, and asks the client
// to start the exchange again, which asks the console for that full sync. It does so a bounded
// number of times in a row without a full sync coming in whole (Timing::maxFullSyncTries), then
// stops and says so (hasGivenUp) until it is started again.
#pragma once

#include "platform/Clock.h"
#include "transport/HidChunkFraming.h"
#include "transport/HidDevices.h"
#include "transport/SyncMultiClient.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <limits>
#include <mutex>
#include <vector>

class HidSyncMultiClientConnection : public SyncMultiClient::Connection,
                                     private juce::AsyncUpdater,
                                     private juce::Timer
{
public:
    static constexpr std::uint8_t outputReportId = 3;
    static constexpr std::uint8_t inputReportId = 4;
    // Far above the largest full sync a console sends; a longer announcement means the link
    // lost step.
    static constexpr std::uint32_t maxMessageBytes = 4u << 20;

    struct Timing
    {
        // The transmit thread waits this long for new chunks when its queue is empty...
        int transmitIdleWaitMs = 100;
        // ...and this long between two chunks of a burst, which paces large messages.
        int transmitChunkPaceMs = 100;
        // The receive thread waits this long for a report before it checks for an exit request.
        int receiveWaitMs = 10;
        // A message that receives no chunk for this long is abandoned and the exchange restarted.
        int stalledMessageMs = 2000;
        // Two restarts of the exchange are at least this far apart, so that a console that
        // refuses every report is not asked again and again.
        int minResyncIntervalMs = 500;
        // After losing step, the start of a full sync that has not come this long after the
        // last outgoing chunk left is taken as lost, and the exchange is started again.
        int fullSyncWaitMs = 5000;
        // A chunk not out this long after the transmit thread took it is one the console does
        // not take (its writes are stuck): what is left to send is then no longer waited for
        // (hasUnsentOutput), so that the quit's flush does not wait for a stuck console.
        int stuckChunkMs = 250;
        // How many full syncs are asked for in a row, the first included, before the link gives
        // up: each restart of the exchange that comes before a full sync arrived whole is one more.
        // A tree larger than the input ring overflows it at every try while the reader lags
        // behind the console, and a console that spoils each full sync would be asked forever.
        int maxFullSyncTries = 5;
        // Measures that stall; the machine's steady clock when null.
        platform::Clock* clock = nullptr;
        // The receive thread waits for input on it; the machine's steady clock when null.
        platform::Clock* receiveClock = nullptr;
    };

    HidSyncMultiClientConnection(HidDevices& devices, int hidDeviceId);
    HidSyncMultiClientConnection(HidDevices& devices, int hidDeviceId, Timing timing);
    ~HidSyncMultiClientConnection() override;

    // Message thread. Cuts the message into chunks and queues them; returns at once.
    void send(const juce::MemoryBlock& message) override;
    // Chunks queued or being sent while the transmit thread runs and the console takes them (a
    // chunk under way for stuckChunkMs counts as not taken).
    bool hasUnsentOutput() const override;
    void waitForOutput(int maxMs) override;

    // Message thread.
    void Start();
    void Stop();

    int GetHidDeviceId() const noexcept { return hidDeviceId; }
    bool IsRunning() const;
    // How many chunks have gone into a message being joined so far (not those skipped while a
    // full sync is awaited): a watcher of the exchange sees by it that the console is getting
    // on with what it sends. Message thread.
    std::uint64_t chunksJoined() const noexcept { return joined; }
    // How many chunks have gone out to the console so far; any thread.
    std::uint64_t chunksSent() const noexcept { return sentCount; }
    // Whether the transmit thread runs: it ends soon after Stop, also while the console does not
    // take the chunk it was sending (that write stays with the transport).
    bool IsTransmitting() const;
    // Whether the link stopped itself after maxFullSyncTries full syncs in a row that did not
    // come in whole; cleared by Start. Message thread.
    bool hasGivenUp() const noexcept { return gaveUp; }

private:
    class TransmitThread;
    class ReceiveThread;

    void queueChunks(std::vector<juce::MemoryBlock> chunks);
    void stopThreads();
    void handleAsyncUpdate() override;
    void timerCallback() override;
    void requestResync();
    void resynchronise();
    void giveUp();
    static bool passesChecks(const juce::MemoryBlock& message);
    platform::Clock& clock() const;

    const int hidDeviceId;
    HidDevices& devices;
    const Timing timing;

    std::mutex receiveLock;
    std::deque<juce::MemoryBlock> receiveQueue;
    mutable std::mutex transmitLock;
    std::deque<juce::MemoryBlock> transmitQueue;
    // A chunk taken from the queue that has not gone out yet, and since when; under transmitLock.
    bool transmitting = false;
    std::int64_t transmittingSinceMs = 0;
    // Told each time the transmit thread has sent a chunk or dropped the queue.
    std::condition_variable transmitProgress;

    std::unique_ptr<TransmitThread> transmitThread;
    std::unique_ptr<ReceiveThread> receiveThread;

    // Message thread only.
    HidChunkJoiner joiner { maxMessageBytes };
    std::uint64_t joined = 0;
    std::int64_t lastChunkMs = 0;
    std::int64_t lastResyncMs = std::numeric_limits<std::int64_t>::min() / 2;
    // Since when the joiner has been waiting for a full sync with nothing left to send.
    std::int64_t waitingSinceMs = 0;
    // Full syncs asked for since the last one that arrived whole (the start's included).
    int fullSyncTries = 0;
    bool gaveUp = false;

    // Set by the threads when the link lost step (a chunk not sent, reports dropped).
    std::atomic<bool> resyncWanted { false };
    std::atomic<std::uint64_t> sentCount { 0 };
    // Set when the link stops: the transmit thread's write gives up (HidStopScope).
    std::atomic<bool> transmitStopping { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HidSyncMultiClientConnection)
};
