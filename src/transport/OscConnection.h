// The OSC link to the video console: an abstract connection with two send operations and five
// receive-side signals, and its implementation over TCP with a 4-byte little-endian length in
// front of every packet.
#pragma once

#include "core/sigslot/signal.hpp"
#include "platform/Clock.h"

#include <juce_events/juce_events.h>
#include <juce_osc/juce_osc.h>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <variant>
#include <vector>

namespace Osc {

// The text of a message's address. Reading it from the message copies the whole address
// pattern (the text and each of its parts); while a connection hands a received message to the
// slots of messageReceived, the text decoded with it is returned instead. Any thread.
juce::String addressOf(const juce::OSCMessage& message);

// The text handed with `message` while a connection delivers it, else null; copies nothing.
// Any thread.
const juce::String* deliveredAddressOf(const juce::OSCMessage& message) noexcept;

// For as long as it lives, addressOf on this thread answers `address` for `message` (which must
// outlive it, as must `address`). Connections open one around each delivery; they nest.
class DeliveredMessage
{
public:
    DeliveredMessage(const juce::OSCMessage& message, const juce::String& address) noexcept;
    // A temporary text would be gone before the scope ends.
    DeliveredMessage(const juce::OSCMessage& message, juce::String&& address) = delete;
    ~DeliveredMessage();
    DeliveredMessage(const DeliveredMessage&) = delete;
    DeliveredMessage& operator=(const DeliveredMessage&) = delete;

    const juce::OSCMessage& message;
    const juce::String& address;

private:
    const DeliveredMessage* outer;
    friend const juce::String* deliveredAddressOf(const juce::OSCMessage&) noexcept;
};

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

    // Reads whole packets where they arrive, before they are decoded: true when it took the
    // packet, which then goes no further (no signal, no log line). For streams whose values are
    // stored where any thread reads them; it runs on the receiving thread. One at a time; an
    // empty one removes it, waiting for a call in progress to return. Any thread.
    using PacketTap = std::function<bool(const void* data, std::size_t size)>;
    void SetPacketTap(PacketTap tap);

protected:
    // Offers a packet to the tap; false when there is none or it did not take the packet.
    bool TapPacket(const void* data, std::size_t size);

private:
    std::mutex tapLock;
    PacketTap packetTap;
};

// A connection that is never up: sends fail and nothing is ever received.
class NullConnection final : public Connection
{
public:
    bool SendMessage(const juce::OSCMessage&) override { return false; }
    bool SendBundle(const juce::OSCBundle&) override { return false; }
};

// Sends never wait for the console. What its socket cannot take at once waits in a bounded queue
// that the receive thread writes out as the console reads; a packet that would overfill the queue
// is refused, and a queue from which nothing could be written for the send time-out ends the link
// as a closed socket does. The socket lock is only ever held for calls that return at once, so
// `IsConnected`, `Disconnect` and the destructor never wait for a send, whatever the console does.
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
        // Bytes handed to the link that the socket has not taken yet are held up to this limit;
        // a packet that does not fit is refused whole. The application sends nothing near it.
        std::size_t maxQueuedBytes = 1 << 20;
        // Held bytes of which none could be written for this long end the link: the console
        // has stopped reading.
        int sendStallMs = 5000;
        // Measures the send time-out; the machine's steady clock when null.
        platform::Clock* clock = nullptr;
        // Addresses whose messages carry only the latest value of something (a meter, a level, a
        // state): while one waits for the message thread, a newer message of the same address
        // takes its place, where it waits. Messages that each mean an event are never merged.
        // Called on the receiving thread. None when empty.
        std::function<bool(const juce::String& address)> latestValueOnly;
        // At most this many received packets wait for the message thread; while so many wait the
        // receiving thread reads no more, and TCP's flow control holds the console back.
        std::size_t maxWaitingEvents = 4096;
        // The message thread hands on at most this many in one turn of its loop, so that a flood
        // leaves the user's clicks and the window's painting their turns in between.
        std::size_t eventsPerTurn = 128;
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
        // A message's address as it was decoded (see addressOf); empty for other kinds.
        juce::String address = {};
    };

    TcpConnection();
    explicit TcpConnection(Options options);
    ~TcpConnection() override;

    // Drops any previous link, connects to `host` and starts receiving. Blocks for up to the
    // connect time-out.
    bool Connect(const juce::String& host, bool legacyPeer);
    // Opens a TCP connection to `host` on `port`, blocking for up to `timeoutMs`; null when it
    // failed. It touches no link, so any thread may call it: a caller that must not wait (the
    // message thread) opens the connection on another thread and hands it to Attach.
    static std::unique_ptr<juce::StreamingSocket> OpenSocket(const juce::String& host, int port, int timeoutMs);
    // Drops any previous link and starts receiving on `socket`, which OpenSocket opened to this
    // link's port. False, with no link, when the socket is null or no longer connected.
    bool Attach(std::unique_ptr<juce::StreamingSocket> socket, bool legacyPeer);
    const Options& GetOptions() const noexcept { return options; }
    // Stops receiving (waiting at most `timeoutMs`, -1 without limit; the receive thread stops
    // within one poll), closes the socket, drops queued events and bytes not yet sent and, when
    // `notify` is set, emits Disconnected on the calling thread.
    void Disconnect(int timeoutMs, bool notify);
    bool IsConnected();

    // True when the whole packet went to the socket or joined the send queue; false, with
    // nothing sent, when not connected or the queue has no room for it. Never waits.
    bool SendMessage(const juce::OSCMessage& message) override;
    bool SendBundle(const juce::OSCBundle& bundle) override;
    // The encoded message without its length, for consoles of software 1.0.0 and older.
    bool SendMessageUnframed(const juce::OSCMessage& message);

    // Bytes handed to the link that the socket has not taken yet. Any thread.
    std::size_t QueuedBytes();
    // Received packets waiting for the message thread. Any thread.
    std::size_t WaitingEvents();

private:
    void run() override;
    void handleAsyncUpdate() override;
    // Takes a connected socket as the link and starts receiving on it.
    bool Start(std::unique_ptr<juce::StreamingSocket> s);

    enum class Wake
    {
        Readable,
        Idle, // a whole poll went by without a byte from the console
        Other,
        Failed
    };
    // Receive thread: waits up to one poll for the console's bytes, meanwhile writing held bytes
    // out as the socket takes them. Failed when the socket is gone or broken, or when the held
    // bytes have waited out the send time-out.
    Wake waitForSocket();
    // Reads exactly `size` bytes, waiting for readiness in between. False when the link ended,
    // stalled or the thread was told to exit.
    bool readFully(void* dest, std::size_t size, bool isPrefix);
    bool ReceivePacket();
    bool SendPacket(const juce::MemoryOutputStream& encoded);
    // Hands all of `data` to the socket or, for what it cannot take now, to the send queue;
    // false, with nothing sent, when not connected, the socket failed or the queue is full.
    bool SendBytes(const void* data, std::size_t size);
    // Under the socket lock, with a socket: writes what the socket takes now of the held bytes.
    // False on a socket error.
    bool flushLocked();
    // Under the socket lock: closes and deletes the socket and drops the held bytes.
    void dropSocketLocked();
    void PushEvent(Event e);
    platform::Clock& clock() const;

    const Options options;
    std::mutex socketLock;
    std::unique_ptr<juce::StreamingSocket> socket;
    // Under the socket lock: bytes not yet sent, oldest first, the first block's first
    // `sentOfFirst` bytes already written, and when the socket last took any of them.
    std::deque<juce::MemoryBlock> held;
    std::size_t sentOfFirst = 0;
    std::size_t heldBytes = 0;
    std::int64_t lastTakenMs = 0;
    std::mutex queueLock;
    std::condition_variable roomForEvents;
    // Under the queue lock: received events, oldest first, and for each address whose messages
    // carry only a latest value, its message that still waits (deque elements stay in place
    // while others are added or taken at the ends).
    std::deque<Event> events;
    struct AddressHash
    {
        std::size_t operator()(const juce::String& s) const noexcept { return (std::size_t) s.hashCode64(); }
    };
    std::unordered_map<juce::String, Event*, AddressHash> waitingLatest;
    std::atomic<bool> legacyPeer { false };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TcpConnection)
};

} // namespace Osc
