// The OSC link to the video console: an abstract connection with two send operations and five
// receive-side signals, and its implementation over TCP with a 4-byte little-endian length in
// front of every packet.
#pragma once

#include "core/sigslot/signal.hpp"

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

namespace Osc {

// Forms log lines for an optional sink. Lines are only built while a sink is installed, and
// string and blob arguments of addresses under a redacted prefix are never written out.
class Logger
{
public:
    class Sink
    {
    public:
        virtual ~Sink() = default;
        virtual void write(const juce::String& line) = 0;
    };

    void setLogSink(std::unique_ptr<Sink> s);
    bool hasLogSink() const;
    void setRedactedPrefixes(juce::StringArray prefixes);

    void Log(const juce::String& text);
    void LogMessage(const juce::OSCMessage& message, bool sent);
    void LogBundle(const juce::OSCBundle& bundle, bool sent);

private:
    mutable std::mutex sinkLock;
    std::unique_ptr<Sink> sink;
    juce::StringArray redacted;
};

class Connection : public Logger
{
public:
    enum class Status
    {
        Disconnected = 0,
        Connected = 1
    };

    Connection();
    virtual ~Connection();

    // True when the whole packet was handed to the transport. Any thread.
    virtual bool SendMessage(const juce::OSCMessage& message) = 0;
    virtual bool SendBundle(const juce::OSCBundle& bundle) = 0;

    sigslot::signal<Status> statusChanged;
    sigslot::signal<const juce::OSCMessage&> messageReceived;
    sigslot::signal<const juce::OSCBundle&> bundleReceived;
    sigslot::signal<const juce::MemoryBlock&> formatError;
    sigslot::signal<const juce::String&> internalError;

    // While false, sends return false at once and nothing reaches the console.
    std::atomic<bool> sendEnabled { true };
};

// A connection that is never up: sends fail and nothing is ever received.
class NullConnection final : public Connection
{
public:
    bool SendMessage(const juce::OSCMessage&) override { return false; }
    bool SendBundle(const juce::OSCBundle&) override { return false; }
};

class TcpConnection final : public Connection, private juce::AsyncUpdater, private juce::Thread
{
public:
    static constexpr int defaultPort = 10024;

    struct Options
    {
        int port = defaultPort;
        int connectTimeoutMs = 3000;
        // The receive thread waits this long for data before it counts an idle period.
        int pollMs = 100;
        // A keep-alive goes out after this many idle periods in a row.
        int idleLimit = 10;
        // A packet whose body stops arriving for this many polls in a row ends the link.
        int stalledBodyPolls = 100;
        // Longer packets end the link; the console never sends anything near this.
        std::int32_t maxPacketBytes = 16 << 20;
    };

    enum class EventKind
    {
        Connected = 0,
        Disconnected = 1,
        FormatError = 2,
        Message = 3,
        Bundle = 4,
        KeepAlive = 5,
        ReceiverStopped = 6
    };

    struct Event
    {
        EventKind kind;
        std::variant<juce::MemoryBlock, juce::OSCMessage, juce::OSCBundle> payload;
    };

    TcpConnection();
    explicit TcpConnection(Options options);
    ~TcpConnection() override;

    // Drops any previous link, connects to `host` and starts receiving. Blocks for up to the
    // connect time-out.
    bool Connect(const juce::String& host, bool legacyPeer);
    // Stops receiving (waiting at most `timeoutMs`, -1 without limit), closes the socket, drops
    // queued events and, when `notify` is set, emits Disconnected on the calling thread.
    void Disconnect(int timeoutMs, bool notify);
    bool IsConnected();

    bool SendMessage(const juce::OSCMessage& message) override;
    bool SendBundle(const juce::OSCBundle& bundle) override;
    // The encoded message without its length, for consoles of software 1.0.0 and older.
    bool SendMessageUnframed(const juce::OSCMessage& message);

private:
    void run() override;
    void handleAsyncUpdate() override;

    enum class ReadResult
    {
        Got,
        Nothing,
        Closed
    };
    // Reads exactly `size` bytes, waiting for readiness in between. False when the link ended,
    // stalled or the thread was told to exit.
    bool readFully(void* dest, std::size_t size, bool isPrefix);
    ReadResult readSome(void* dest, std::size_t size, int& got);
    bool ReceivePacket();
    bool SendPacket(const juce::MemoryOutputStream& encoded);
    // Writes all of `data` to the socket under its lock; false when not connected or it fails.
    bool SendBytes(const void* data, std::size_t size);
    void PushEvent(Event e);

    const Options options;
    std::mutex socketLock;
    std::unique_ptr<juce::StreamingSocket> socket;
    std::mutex queueLock;
    std::vector<Event> events;
    std::atomic<bool> legacyPeer { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TcpConnection)
};

} // namespace Osc
