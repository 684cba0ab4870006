/*
 * Carries OSC packets over a TCP stream and hands what arrives to signal slots on the JUCE message
 * thread. A receive thread polls the socket, reads a length and then a body, offers the bytes to
 * the tap, decodes them and queues an event; handleAsyncUpdate later takes events off that queue
 * and emits the signals. Sends run on the caller's thread and leave in a bounded queue what the
 * socket won't take, which the receive thread or a later send writes out. The socket lock guards
 * the socket and unsent bytes, the queue lock the events; where both are held, the socket lock is
 * taken first.
 */
#include "transport/OscConnection.h"

#include "transport/OscCodec.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

#include <poll.h>
#include <sys/socket.h>

namespace Osc {

//==============================================================================
namespace {

// Head of this thread's chain of open delivery scopes, innermost first. Being thread-local it
// needs no lock, and a scope opened on one thread is invisible to the others.
thread_local const DeliveredMessage* deliveredMessage = nullptr;

} // namespace

DeliveredMessage::DeliveredMessage(const juce::OSCMessage& m, const juce::String& a) noexcept
    : message(m), address(a), outer(deliveredMessage)
{
    // The enclosing scope was saved in `outer` by the initialiser list, so it must be read before
    // this line replaces it.
    deliveredMessage = this;
}

// Restores the enclosing scope. This is right only when scopes end in the reverse order of their
// creation, as local variables do.
DeliveredMessage::~DeliveredMessage()
{
    deliveredMessage = outer;
}

// Walks from the innermost scope outwards and compares object addresses, not contents, so a copy
// of the delivered message finds nothing and addressOf falls back to its address pattern.
const juce::String* deliveredAddressOf(const juce::OSCMessage& message) noexcept
{
    // Only the delivered object itself: no other message lives at its place while it does.
    for (const auto* d = deliveredMessage; d != nullptr; d = d->outer)
        if (&d->message == &message)
            return &d->address;
    return nullptr;
}

juce::String addressOf(const juce::OSCMessage& message)
{
    if (const auto* delivered = deliveredAddressOf(message))
        return *delivered;
    return message.getAddressPattern().toString();
}

//==============================================================================
void Logger::setLogSink(std::unique_ptr<Sink> s)
{
    std::lock_guard<std::mutex> l(sinkLock);
    // The old sink is destroyed here under the lock, so no write to it can still be running.
    sink = std::move(s);
}

bool Logger::hasLogSink() const
{
    std::lock_guard<std::mutex> l(sinkLock);
    return sink != nullptr;
}

void Logger::setRedactedPrefixes(juce::StringArray prefixes)
{
    std::lock_guard<std::mutex> l(sinkLock);
    redacted = std::move(prefixes);
}

// The sink is called with the lock held, which keeps lines of several threads whole. The mutex is
// not recursive, so a sink must not log through the same Logger.
void Logger::Log(const juce::String& text)
{
    std::lock_guard<std::mutex> l(sinkLock);
    if (sink == nullptr)
        return;
    const auto now = juce::Time::getCurrentTime();
    sink->write(now.toString(false, true, true, false) + "." + juce::String(now.getMilliseconds()) + ": " + text);
}

void Logger::LogMessage(const juce::OSCMessage& message, bool sent)
{
    // Spares the work of building a line nobody will read. The lock is released again before Log
    // takes it, so the sink may go in between; Log checks once more.
    if (! hasLogSink())
        return;
    const auto address = addressOf(message);
    // These are prefixes: "/meters/1" is left out as well as "/meters".
    for (auto* quiet : { "/diskStatus", "/meters", "/inputPresent" })
        if (address.startsWith(quiet))
            return;

    bool hide = false;
    {
        // Holds the lock just for the prefix test, because Log below locks the same mutex and
        // would deadlock.
        std::lock_guard<std::mutex> l(sinkLock);
        for (auto& p : redacted)
            hide = hide || address.startsWith(p);
    }

    auto line = juce::String(sent ? "[Send] " : "[Receive] ") + address;
    for (const auto& arg : message)
    {
        line << " ";
        // Numbers are written even under a redacted prefix; just strings and blobs become "***".
        // An argument of a type not listed here leaves only its separating space.
        if (arg.isInt32())
            line << arg.getInt32();
        else if (arg.isFloat32())
            line << juce::String(arg.getFloat32());
        else if (arg.isString())
            line << (hide ? juce::String("***") : arg.getString());
        else if (arg.isBlob())
            line << (hide ? juce::String("***")
                          : juce::String::fromUTF8(static_cast<const char*>(arg.getBlob().getData()),
                                                   (int) arg.getBlob().getSize()));
    }
    Log(line);
}

void Logger::LogBundle(const juce::OSCBundle&, bool sent)
{
    if (hasLogSink())
        Log(juce::String(sent ? "[Send] " : "[Receive] ") + "[OSC Bundle]");
}

//==============================================================================
Connection::Connection()
{
    // The connection logs received traffic as an ordinary slot of its own signals. While
    // TcpConnection delivers a message with its address, LogMessage runs inside that scope and so
    // gets the decoded text without a copy.
    messageReceived.connect([this](const juce::OSCMessage& m) { LogMessage(m, false); });
    bundleReceived.connect([this](const juce::OSCBundle& b) { LogBundle(b, false); });
    formatError.connect([this](const juce::MemoryBlock&) { Log("[Receive] FORMAT ERROR!"); });
    internalError.connect([this](const juce::String& t) { Log("[Receive] INTERNAL ERROR! " + t); });
}

void Connection::SetPacketTap(PacketTap tap)
{
    std::lock_guard<std::mutex> l(tapLock);
    packetTap = std::move(tap);
}

bool Connection::TapPacket(const void* data, std::size_t size)
{
    // The lock stays held through the call, which is how SetPacketTap waits for a running tap. A
    // tap that called SetPacketTap on its own connection would therefore deadlock.
    std::lock_guard<std::mutex> l(tapLock);
    return packetTap && packetTap(data, size);
}

Connection::~Connection()
{
    statusChanged.disconnect_all();
    messageReceived.disconnect_all();
    bundleReceived.disconnect_all();
    formatError.disconnect_all();
    internalError.disconnect_all();
}

//==============================================================================
namespace {

// Tells errors that merely mean "try again later" from those that end the link. An interrupted
// call counts as the former, since no bytes were moved.
bool wouldBlock(int error)
{
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

} // namespace

TcpConnection::TcpConnection() : TcpConnection(Options {}) {}

TcpConnection::TcpConnection(Options o) : juce::Thread("OSC TCP Connection Thread"), options(o) {}

TcpConnection::~TcpConnection()
{
    // Emits no status, so no slot is called on an object being destroyed. The thread and any
    // pending update must be gone before the base classes are.
    Disconnect(2000, false);
}

platform::Clock& TcpConnection::clock() const
{
    return options.clock != nullptr ? *options.clock : platform::systemClock();
}

bool TcpConnection::Connect(const juce::String& host, bool legacy)
{
    // Emits Disconnected even when there was no link before. The old thread has ended when this
    // returns, so the peer kind set next is read by the new thread alone.
    Disconnect(-1, true);
    legacyPeer = legacy;
    return Start(OpenSocket(host, options.port, options.connectTimeoutMs));
}

std::unique_ptr<juce::StreamingSocket> TcpConnection::OpenSocket(const juce::String& host, int port, int timeoutMs)
{
    auto s = std::make_unique<juce::StreamingSocket>();
    if (! s->connect(host, port, timeoutMs))
        return nullptr;
    return s;
}

bool TcpConnection::Attach(std::unique_ptr<juce::StreamingSocket> s, bool legacy)
{
    Disconnect(-1, true);
    legacyPeer = legacy;
    return Start(std::move(s));
}

bool TcpConnection::Start(std::unique_ptr<juce::StreamingSocket> s)
{
    if (s == nullptr || ! s->isConnected())
        return false;
    std::lock_guard<std::mutex> l(socketLock);
    socket = std::move(s);
    // Queued before the thread starts, so that Connected comes ahead of everything the new link
    // receives.
    PushEvent({ EventKind::Connected, juce::MemoryBlock() });
    startThread();
    return true;
}

void TcpConnection::Disconnect(int timeoutMs, bool notify)
{
    // Shutting the socket down wakes the receive thread at once and fails any later send; the
    // socket itself goes only once the thread has stopped, so the thread never polls a closed one.
    signalThreadShouldExit();
    {
        std::lock_guard<std::mutex> l(socketLock);
        if (socket != nullptr && socket->isConnected())
            ::shutdown(socket->getRawSocketHandle(), SHUT_RDWR);
    }
    // The exiting thread still pushes a ReceiverStopped event. Stopping it before the queue is
    // cleared removes that event too; left behind, it would end the next link made on this object.
    stopThread(timeoutMs);
    {
        std::lock_guard<std::mutex> l(socketLock);
        dropSocketLocked();
    }
    cancelPendingUpdate();
    {
        std::lock_guard<std::mutex> l(queueLock);
        events.clear();
        waitingLatest.clear();
    }
    roomForEvents.notify_all();
    if (notify)
        statusChanged(Status::Disconnected);
}

bool TcpConnection::IsConnected()
{
    std::lock_guard<std::mutex> l(socketLock);
    return socket != nullptr && socket->isConnected() && isThreadRunning();
}

std::size_t TcpConnection::QueuedBytes()
{
    std::lock_guard<std::mutex> l(socketLock);
    return heldBytes;
}

std::size_t TcpConnection::WaitingEvents()
{
    std::lock_guard<std::mutex> l(queueLock);
    return events.size();
}

void TcpConnection::PushEvent(Event e)
{
    // Marks the kinds that come from the peer's data and are subject to the queue limit.
    const bool received = e.kind == EventKind::Message || e.kind == EventKind::Bundle || e.kind == EventKind::FormatError;
    // Asked before the queue lock is taken, so the callback never runs under it.
    const bool latestOnly = e.kind == EventKind::Message && e.address.isNotEmpty() && options.latestValueOnly
                            && options.latestValueOnly(e.address);
    std::unique_lock<std::mutex> l(queueLock);
    if (latestOnly)
        if (const auto waiting = waitingLatest.find(e.address); waiting != waitingLatest.end())
        {
            // The newer value takes the older one's place: with /a=1, /b=2 waiting, a new /a=3
            // leaves /a=3, /b=2. The queue doesn't grow, so this works even when it is full, and
            // the waiting event already has an update due.
            waiting->second->payload = std::move(e.payload);
            return;
        }
    // Only what the console sends waits for room, on the receiving thread; the link's own events
    // (connected, keep-alive, stopped) always go in.
    if (received)
        while (events.size() >= options.maxWaitingEvents && ! threadShouldExit())
            roomForEvents.wait_for(l, std::chrono::milliseconds(20));
    // When the thread is told to exit, the event goes in even above the limit, rather than waiting
    // for room that may never come.
    events.push_back(std::move(e));
    // Points into the deque, so handleAsyncUpdate must remove this entry before it pops the
    // element.
    if (latestOnly)
        waitingLatest[events.back().address] = &events.back();
    triggerAsyncUpdate();
}

// May be called again when the socket is already gone. The byte counters are reset together with
// the queue, as a leftover `sentOfFirst` would skip the start of the next link's first held block.
void TcpConnection::dropSocketLocked()
{
    if (socket != nullptr)
        socket->close();
    socket.reset();
    held.clear();
    sentOfFirst = 0;
    heldBytes = 0;
}

TcpConnection::Wake TcpConnection::waitForSocket()
{
    int fd = -1;
    bool holding = false;
    {
        std::lock_guard<std::mutex> l(socketLock);
        if (socket == nullptr || ! socket->isConnected())
            return Wake::Failed;
        holding = heldBytes > 0;
        // With the default of 5000 ms, bytes held since 1000 with none taken end the link at the
        // first check from 6000 on.
        if (holding && clock().nowMs() - lastTakenMs >= options.sendStallMs)
        {
            dropSocketLocked(); // the console has stopped reading
            return Wake::Failed;
        }
        fd = socket->getRawSocketHandle();
    }
    // Only this thread deletes the socket while it runs, so `fd` stays open here.
    pollfd p { fd, (short) (POLLIN | (holding ? POLLOUT : 0)), 0 };
    // Polls without the lock, so senders are not kept waiting for up to a whole poll. Bytes that
    // become held meanwhile are watched for from the next call.
    const int ready = ::poll(&p, 1, options.pollMs);
    if (ready == 0)
        return Wake::Idle;
    if (ready < 0)
        return errno == EINTR ? Wake::Other : Wake::Failed;
    if ((p.revents & (POLLERR | POLLNVAL)) != 0)
        return Wake::Failed;
    if ((p.revents & POLLOUT) != 0)
    {
        std::lock_guard<std::mutex> l(socketLock);
        if (socket == nullptr || ! flushLocked())
            return Wake::Failed;
    }
    // A hang-up counts as readable so that recv can fetch what is still buffered and then report
    // the end of the stream. Writing alone gives Other, which run does not count as idle.
    return (p.revents & (POLLIN | POLLHUP)) != 0 ? Wake::Readable : Wake::Other;
}

void TcpConnection::run()
{
    // Read once, as the peer kind is set only while no receive thread runs.
    const bool legacy = legacyPeer;
    int idle = options.idleLimit;
    while (! threadShouldExit())
    {
        const auto wake = waitForSocket();
        if (wake == Wake::Failed)
        {
            std::lock_guard<std::mutex> l(socketLock);
            dropSocketLocked();
            break;
        }
        if (wake == Wake::Readable)
        {
            const bool more = ReceivePacket();
            idle = options.idleLimit;
            if (! more)
                break;
            continue;
        }
        if (wake == Wake::Other)
            continue;
        if (! legacy)
        {
            // With a limit of 10, ten idle polls count down to 0 and the eleventh queues the
            // keep-alive and starts over. It is sent by handleAsyncUpdate, not from this thread.
            if (idle > 0)
                --idle;
            else
            {
                PushEvent({ EventKind::KeepAlive, juce::MemoryBlock() });
                idle = options.idleLimit;
            }
        }
        wait(1);
    }
    // Pushed whichever way the loop ended. Its handler calls Disconnect, which cleans up and tells
    // the listeners.
    PushEvent({ EventKind::ReceiverStopped, juce::MemoryBlock() });
}

bool TcpConnection::readFully(void* dest, std::size_t size, bool isPrefix)
{
    auto* out = static_cast<char*>(dest);
    std::size_t have = 0;
    int emptyPolls = 0;
    while (have < size)
    {
        if (threadShouldExit())
            return false;
        const auto wake = waitForSocket();
        if (wake == Wake::Failed)
            return false;
        if (wake == Wake::Idle)
        {
            // A pause before a packet starts is an idle line; a pause inside one is a stall.
            if ((! isPrefix || have > 0) && ++emptyPolls >= options.stalledBodyPolls)
                return false;
            continue;
        }
        if (wake == Wake::Other)
            continue;
        ssize_t got = 0;
        {
            std::lock_guard<std::mutex> l(socketLock);
            if (socket == nullptr || ! socket->isConnected())
                return false;
            // Must not block, because the socket lock is held and senders need it. If the
            // readiness was false, the error is a retryable one and the loop polls again.
            got = ::recv(socket->getRawSocketHandle(), out + have, std::min<std::size_t>(size - have, 65536),
                         MSG_DONTWAIT);
        }
        if (got == 0)
            return false; // the console closed the stream
        if (got < 0)
        {
            if (wouldBlock(errno))
                continue;
            return false;
        }
        have += (std::size_t) got;
        // Any byte restarts the count: with the defaults, a body ends the link only after 100
        // silent polls of 100 ms in a row, however slowly it arrives as a whole.
        emptyPolls = 0;
    }
    return true;
}

// Returns true when the stream can be read on, even if this packet was empty or malformed, and
// false when the link has to end.
bool TcpConnection::ReceivePacket()
{
    {
        std::lock_guard<std::mutex> l(socketLock);
        if (socket == nullptr || ! socket->isConnected())
        {
            dropSocketLocked();
            // Pushed with the socket lock held, which is fine for this kind alone among those used
            // here: a received kind could wait for room and block every sender meanwhile.
            PushEvent({ EventKind::Disconnected, juce::MemoryBlock() });
            return false;
        }
    }

    std::uint8_t prefix[4];
    if (! readFully(prefix, 4, true))
        return false;
    // Little-endian whatever the host's byte order: 2C 01 00 00 gives 0x12C, a body of 300 bytes.
    // A set top bit makes the length negative, and no body is read for it.
    const auto length = (std::int32_t) ((std::uint32_t) prefix[0] | ((std::uint32_t) prefix[1] << 8)
                                        | ((std::uint32_t) prefix[2] << 16) | ((std::uint32_t) prefix[3] << 24));
    if (length <= 0)
        return true; // keep-alive
    // Checked before the allocation, so a wrong length can't ask for gigabytes.
    if (length > options.maxPacketBytes)
        return false; // no console sends this: the stream is not what we think it is

    juce::MemoryBlock body;
    try
    {
        body.setSize((std::size_t) length, true);
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
    if (! readFully(body.getData(), body.getSize(), false))
        return false;

    // Runs before decoding, so a packet the tap takes costs no decoding and no place in the event
    // queue.
    if (TapPacket(body.getData(), body.getSize()))
        return true;
    try
    {
        juce::String address;
        auto packet = decodePacket(body.getData(), body.getSize(), address);
        if (auto* m = std::get_if<juce::OSCMessage>(&packet))
            PushEvent({ EventKind::Message, std::move(*m), std::move(address) });
        else
            PushEvent({ EventKind::Bundle, std::move(std::get<juce::OSCBundle>(packet)) });
    }
    catch (const juce::OSCException&)
    {
        // A malformed body doesn't end the link: it was read to its full length, so the next
        // prefix is still where it is expected. The decoder only read the bytes, so they can be
        // handed on unchanged.
        PushEvent({ EventKind::FormatError, std::move(body) });
    }
    return true;
}

// Runs on the message thread. Events are moved out under the lock and delivered after it is
// released, so slots may send or disconnect and the receive thread can go on queueing.
void TcpConnection::handleAsyncUpdate()
{
    std::vector<Event> taken;
    {
        std::lock_guard<std::mutex> l(queueLock);
        // At least one is taken, since a setting of 0 would retrigger forever without emptying the
        // queue. With 300 waiting and 128 a turn, the turns take 128, 128 and 44.
        const auto count = std::min(events.size(), std::max<std::size_t>(options.eventsPerTurn, 1));
        taken.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
        {
            // The message is about to leave the deque, so its latest-value entry goes first.
            // Otherwise the next message of that address would be written through a dangling
            // pointer.
            if (events.front().kind == EventKind::Message)
                if (const auto waiting = waitingLatest.find(events.front().address);
                    waiting != waitingLatest.end() && waiting->second == &events.front())
                    waitingLatest.erase(waiting);
            taken.push_back(std::move(events.front()));
            events.pop_front();
        }
        // The rest on the loop's next turn, after what else waits there.
        if (! events.empty())
            triggerAsyncUpdate();
    }
    roomForEvents.notify_all();
    for (auto& e : taken)
    {
        switch (e.kind)
        {
            case EventKind::Connected: statusChanged(Status::Connected); break;
            case EventKind::Disconnected: statusChanged(Status::Disconnected); break;
            case EventKind::FormatError:
                if (auto* b = std::get_if<juce::MemoryBlock>(&e.payload))
                    formatError(*b);
                break;
            case EventKind::Message:
                if (auto* m = std::get_if<juce::OSCMessage>(&e.payload))
                {
                    if (e.address.isEmpty())
                    {
                        messageReceived(*m);
                        break;
                    }
                    // Lets addressOf and deliveredAddressOf find the decoded text during the
                    // emission. It refers to `e`, which lives in `taken` until the loop is over.
                    const DeliveredMessage delivering(*m, e.address);
                    messageReceived(*m);
                }
                break;
            case EventKind::Bundle:
                if (auto* b = std::get_if<juce::OSCBundle>(&e.payload))
                    bundleReceived(*b);
                break;
            case EventKind::KeepAlive:
            {
                // A queue too full for four more bytes means the console has stopped reading.
                const std::uint8_t zeros[4] {};
                // Four zero bytes are a length prefix of 0, a packet without a body.
                if (IsConnected() && SendBytes(zeros, sizeof(zeros)))
                    break;
                // Returning drops the rest of this batch, which belongs to the link that has just
                // ended.
                Disconnect(-1, true);
                return;
            }
            case EventKind::ReceiverStopped: Disconnect(-1, true); return;
        }
    }
}

bool TcpConnection::SendPacket(const juce::MemoryOutputStream& encoded)
{
    const auto size = encoded.getDataSize();
    // Prefix and body share one block, so SendBytes accepts or refuses them together. A size of
    // 300 is written as 2C 01 00 00.
    juce::MemoryBlock block(size + 4);
    auto* out = static_cast<std::uint8_t*>(block.getData());
    for (int i = 0; i < 4; ++i)
        out[i] = (std::uint8_t) ((std::uint32_t) size >> (8 * i));
    std::memcpy(out + 4, encoded.getData(), size);
    return SendBytes(out, block.getSize());
}

bool TcpConnection::SendBytes(const void* data, std::size_t size)
{
    std::lock_guard<std::mutex> l(socketLock);
    if (socket == nullptr || ! socket->isConnected())
        return false;
    // Held bytes go first, and a packet joins the queue whole or not at all, so that packets of
    // several senders never mix and a refused one leaves nothing of itself on the line.
    if (! flushLocked())
        return false;
    // `heldBytes` never exceeds the limit, so the subtraction can't wrap. A packet larger than the
    // whole limit is refused even when the queue is empty.
    if (size > options.maxQueuedBytes - heldBytes)
        return false;
    std::size_t sent = 0;
    // Writing directly is allowed only with nothing held; otherwise this packet would overtake
    // older bytes.
    if (held.empty())
    {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE,
        // which would end the process by default.
        const auto n = ::send(socket->getRawSocketHandle(), data, size, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0 && ! wouldBlock(errno))
            return false;
        sent = n > 0 ? (std::size_t) n : 0;
        if (sent == size)
            return true;
        // Set only when the queue goes from empty to filled. Packets joining a filled queue leave
        // the time alone, so steady sending can't put off the time-out.
        lastTakenMs = clock().nowMs(); // the send time-out counts from here
    }
    // If the socket took 600 of 1000 bytes, the block holds just the other 400, and `sentOfFirst`
    // rightly stays 0.
    held.emplace_back(static_cast<const char*>(data) + sent, size - sent);
    heldBytes += size - sent;
    return true;
}

// True means the socket still works, not that the queue is empty: it also covers a full socket
// buffer with bytes left over.
bool TcpConnection::flushLocked()
{
    while (! held.empty())
    {
        const auto& first = held.front();
        const auto n = ::send(socket->getRawSocketHandle(), static_cast<const char*>(first.getData()) + sentOfFirst,
                              first.getSize() - sentOfFirst, MSG_DONTWAIT | MSG_NOSIGNAL);
        if (n < 0)
            return wouldBlock(errno);
        lastTakenMs = clock().nowMs();
        // If 150 bytes of a 400-byte block are taken, the next send starts at offset 150 and 250
        // stay counted as held. The block itself is freed only once it is written out completely.
        sentOfFirst += (std::size_t) n;
        heldBytes -= (std::size_t) n;
        if (sentOfFirst == first.getSize())
        {
            held.pop_front();
            sentOfFirst = 0;
        }
    }
    return true;
}

bool TcpConnection::SendMessage(const juce::OSCMessage& message)
{
    if (! sendEnabled)
        return false;
    // Logged before encoding and sending, so a [Send] line shows an attempt, not a success.
    LogMessage(message, true);
    // Encoded into a local stream first, so a message that fails halfway puts nothing on the line.
    juce::MemoryOutputStream out(256);
    if (! writeMessage(out, message))
        return false;
    return SendPacket(out);
}

bool TcpConnection::SendBundle(const juce::OSCBundle& bundle)
{
    // Takes the same path as SendMessage, with the whole bundle framed as one packet.
    if (! sendEnabled)
        return false;
    LogBundle(bundle, true);
    juce::MemoryOutputStream out(256);
    if (! writeBundle(out, bundle))
        return false;
    return SendPacket(out);
}

bool TcpConnection::SendMessageUnframed(const juce::OSCMessage& message)
{
    if (! sendEnabled)
        return false;
    LogMessage(message, true);
    juce::MemoryOutputStream out(256);
    if (! writeMessage(out, message))
        return false;
    // Goes straight to SendBytes, past the length prefix that SendPacket adds, but keeps the same
    // queue order and the same whole-or-nothing rule.
    return SendBytes(out.getData(), out.getDataSize());
}

} // namespace Osc
