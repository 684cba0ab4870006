// The OSC link over TCP against the simulated video console endpoint on 127.0.0.1.
#include "platform/Clock.h"
#include "transport/OscCodec.h"
#include "transport/OscConnection.h"

#include "support/MessageLoop.h"
#include "support/SimulatedOscPeer.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <cstring>
#include <iterator>
#include <mutex>
#include <thread>

using tessiv::test::encodeOsc;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using Status = Osc::Connection::Status;

namespace {

juce::MemoryBlock prefix(std::int32_t length)
{
    juce::MemoryBlock b(4);
    for (int i = 0; i < 4; ++i)
        b[(std::size_t) i] = (char) ((std::uint32_t) length >> (8 * i));
    return b;
}

// Runs a job on a thread of its own, so that a test can tell a job that returns from one that
// hangs without hanging itself. The wait is a generous bound, never a measure of how long it took.
class Background
{
public:
    explicit Background(std::function<void()> job)
        : worker([this, job]
                 {
                     job();
                     std::lock_guard<std::mutex> l(lock);
                     finished = true;
                     done.notify_all();
                 })
    {
    }

    ~Background() { worker.join(); }

    bool returns(int maxMs = 10000)
    {
        std::unique_lock<std::mutex> l(lock);
        return done.wait_for(l, std::chrono::milliseconds(maxMs), [this] { return finished; });
    }

private:
    std::mutex lock;
    std::condition_variable done;
    bool finished = false;
    std::thread worker;
};

struct OscLinkFixture : ::testing::Test
{
    tessiv::test::SimulatedOscPeer peer;
    platform::FakeClock clock;
    std::unique_ptr<Osc::TcpConnection> link;
    std::vector<Status> statuses;
    std::vector<juce::OSCMessage> messages;
    std::vector<juce::OSCBundle> bundles;
    std::vector<juce::MemoryBlock> errors;
    std::vector<sigslot::scoped_connection> connections;

    // Polls of 10 ms; the send time-out counts on `clock`, which moves only when a test says so.
    void make(const std::function<void(Osc::TcpConnection::Options&)>& adjust = nullptr)
    {
        Osc::TcpConnection::Options o;
        o.port = peer.port();
        o.pollMs = 10;
        o.maxPacketBytes = 1 << 20;
        o.clock = &clock;
        if (adjust)
            adjust(o);
        link = std::make_unique<Osc::TcpConnection>(o);
        connections.emplace_back(link->statusChanged.connect([this](Status s) { statuses.push_back(s); }));
        connections.emplace_back(link->messageReceived.connect([this](const juce::OSCMessage& m) { messages.push_back(m); }));
        connections.emplace_back(link->bundleReceived.connect([this](const juce::OSCBundle& b) { bundles.push_back(b); }));
        connections.emplace_back(link->formatError.connect([this](const juce::MemoryBlock& b) { errors.push_back(b); }));
    }

    void SetUp() override { make(); }

    void TearDown() override
    {
        connections.clear();
        link.reset();
    }

    // With the console no longer reading, sends 64 KB messages numbered from 0 until the link
    // refuses one: the console's socket buffers are full by then, and the link's queue too.
    // Gives up after 256 MB. Returns how many were accepted.
    int sendUntilRefused()
    {
        const juce::MemoryBlock chunk(64 * 1024, true);
        int accepted = 0;
        while (accepted < 4000 && link->SendMessage(juce::OSCMessage("/fill", accepted, chunk)))
            ++accepted;
        return accepted;
    }

    // Stops the console reading and fills the line from a thread of its own, as above. A send
    // that hangs fails the test, and the console then drops the connection so that it ends.
    int fillTheLine()
    {
        peer.stopReading();
        int accepted = 0;
        {
            Background sender([&] { accepted = sendUntilRefused(); });
            if (! sender.returns())
            {
                ADD_FAILURE() << "a send waits for a console that does not read";
                peer.closeClient();
            }
        }
        return accepted;
    }

    void connect(bool legacy = false)
    {
        ASSERT_TRUE(link->Connect("127.0.0.1", legacy));
        ASSERT_TRUE(peer.waitForClient());
        ASSERT_TRUE(pumpUntil([&] { return ! statuses.empty() && statuses.back() == Status::Connected; }));
    }
};

} // namespace

TEST_F(OscLinkFixture, SendsAndReceivesFramedPackets)
{
    connect();
    EXPECT_EQ(statuses, (std::vector<Status> { Status::Disconnected, Status::Connected }));
    EXPECT_TRUE(link->IsConnected());

    const juce::OSCMessage out("/scene/select", 3, juce::String("Intro"));
    ASSERT_TRUE(link->SendMessage(out));
    ASSERT_TRUE(pumpUntil([&] { return peer.packets().size() == 1; }));
    EXPECT_EQ(peer.packets()[0], encodeOsc(out));

    peer.sendPacket(encodeOsc(juce::OSCMessage("/meters", 0.5f)));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].getAddressPattern().toString(), "/meters");
    EXPECT_EQ(messages[0][0].getFloat32(), 0.5f);
}

TEST_F(OscLinkFixture, APacketTheTapTakesGoesNoFurther)
{
    connect();
    // The tap runs on the receiving thread; it takes the packets whose address is "/tapped".
    std::atomic<int> tapped { 0 };
    link->SetPacketTap([&tapped](const void* data, std::size_t size) {
        const bool mine = size >= 8 && std::memcmp(data, "/tapped", 8) == 0;
        tapped += mine ? 1 : 0;
        return mine;
    });
    peer.sendPacket(encodeOsc(juce::OSCMessage("/tapped", 1)));
    peer.sendPacket(encodeOsc(juce::OSCMessage("/other", 2)));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0].getAddressPattern().toString(), "/other");
    EXPECT_EQ(tapped.load(), 1);

    // Without the tap, the same packet is a message again.
    link->SetPacketTap({});
    peer.sendPacket(encodeOsc(juce::OSCMessage("/tapped", 3)));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 2; }));
    EXPECT_EQ(messages[1].getAddressPattern().toString(), "/tapped");
    EXPECT_EQ(tapped.load(), 1);
}

TEST_F(OscLinkFixture, CollectsPrefixesAndBodiesSplitAcrossReads)
{
    connect();
    const auto whole = tessiv::test::SimulatedOscPeer::framed(encodeOsc(juce::OSCMessage("/split", 1, 2, 3)));
    for (std::size_t cut : { 1u, 2u, 3u, 6u })
    {
        peer.sendRaw(whole.getData(), cut);
        pumpMessages(30);
        peer.sendRaw(static_cast<const char*>(whole.getData()) + cut, whole.getSize() - cut);
    }
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 4; }));
    for (auto& m : messages)
        EXPECT_EQ(m[2].getInt32(), 3);
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(OscLinkFixture, AssemblesALargePacketArrivingInPieces)
{
    connect();
    juce::MemoryBlock payload(200000 - 24); // address 16, tags 4, count 4
    for (std::size_t i = 0; i < payload.getSize(); ++i)
        payload[i] = (char) (i * 7);
    const auto packet = encodeOsc(juce::OSCMessage("/media/chunk", payload));
    ASSERT_EQ(packet.getSize(), 200000u);
    const auto whole = tessiv::test::SimulatedOscPeer::framed(packet);
    for (std::size_t at = 0; at < whole.getSize(); at += 7001)
    {
        peer.sendRaw(static_cast<const char*>(whole.getData()) + at, std::min<std::size_t>(7001, whole.getSize() - at));
        pumpMessages(1);
    }
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0][0].getBlob(), payload);
    EXPECT_TRUE(errors.empty());
}

TEST_F(OscLinkFixture, AFormatErrorCarriesThePacketAndTheLinkGoesOn)
{
    connect();
    const juce::MemoryBlock garbage("not osc!", 8);
    peer.sendPacket(garbage);
    peer.sendPacket(encodeOsc(juce::OSCMessage("/after", 1)));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], garbage);
    EXPECT_EQ(messages[0].getAddressPattern().toString(), "/after");
}

TEST_F(OscLinkFixture, ZeroAndNegativeLengthsAreKeepAlives)
{
    connect();
    peer.sendRaw(prefix(0));
    peer.sendRaw(prefix(-5));
    peer.sendPacket(encodeOsc(juce::OSCMessage("/still/here")));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    EXPECT_TRUE(errors.empty());
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(OscLinkFixture, BundlesReachOnlyTheBundleSignal)
{
    connect();
    juce::OSCBundle b;
    b.addElement(juce::OSCMessage("/inside", 1));
    peer.sendPacket(encodeOsc(b));
    ASSERT_TRUE(pumpUntil([&] { return bundles.size() == 1; }));
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(bundles[0][0].getMessage().getAddressPattern().toString(), "/inside");
}

// A slot reads a delivered message's address through Osc::addressOf: the text decoded with that
// message, never the one of the message before it; any other message answers with its own pattern.
TEST_F(OscLinkFixture, EachDeliveredMessageAnswersWithItsOwnAddress)
{
    std::vector<juce::String> seen;
    const juce::OSCMessage other("/not/delivered");
    connections.emplace_back(link->messageReceived.connect([&](const juce::OSCMessage& m) {
        seen.push_back(Osc::addressOf(m));
        seen.push_back(Osc::addressOf(other));
        // A message handed on from inside a delivery answers for itself, and the outer one
        // still does afterwards.
        const juce::OSCMessage inner("/inner");
        const juce::String innerText = "/inner";
        {
            const Osc::DeliveredMessage nested(inner, innerText);
            seen.push_back(Osc::addressOf(inner));
        }
        seen.push_back(Osc::addressOf(m));
    }));
    connect();
    const char* const sent[] { "/show/record", "/videoIn/2/eng_a", "/show/record", "/logs/state" };
    for (const auto* address : sent)
        peer.sendPacket(encodeOsc(juce::OSCMessage(address, 1)));
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == std::size(sent); }));

    std::vector<juce::String> expected;
    for (const auto* address : sent)
        expected.insert(expected.end(), { address, "/not/delivered", "/inner", address });
    EXPECT_EQ(seen, expected);
    // After the delivery a kept copy reads its own pattern.
    EXPECT_EQ(Osc::addressOf(messages[1]), "/videoIn/2/eng_a");
}

TEST_F(OscLinkFixture, TheConsoleClosingEndsTheLink)
{
    connect();
    peer.closeClient();
    ASSERT_TRUE(pumpUntil([&] { return statuses.back() == Status::Disconnected; }));
    EXPECT_FALSE(link->IsConnected());
    EXPECT_FALSE(link->SendMessage(juce::OSCMessage("/late")));
}

TEST_F(OscLinkFixture, AStalledBodyIsWaitedForNotFilledWithZeros)
{
    make([](auto& o) { o.stalledBodyPolls = 1000; }); // ten seconds and more: far beyond the pause below
    connect();
    const auto whole = tessiv::test::SimulatedOscPeer::framed(encodeOsc(juce::OSCMessage("/slow", 12345)));
    peer.sendRaw(whole.getData(), 10);
    pumpMessages(300); // thirty polls or fewer without a byte
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
    peer.sendRaw(static_cast<const char*>(whole.getData()) + 10, whole.getSize() - 10);
    ASSERT_TRUE(pumpUntil([&] { return messages.size() == 1; }));
    EXPECT_EQ(messages[0][0].getInt32(), 12345);
    EXPECT_TRUE(errors.empty());
}

TEST(OscLink, ABodyThatNeverComesEndsTheLink)
{
    tessiv::test::SimulatedOscPeer peer;
    Osc::TcpConnection::Options o;
    o.port = peer.port();
    o.pollMs = 10;
    o.stalledBodyPolls = 5;
    Osc::TcpConnection link(o);
    std::vector<Status> statuses;
    int decoded = 0;
    sigslot::scoped_connection s = link.statusChanged.connect([&](Status st) { statuses.push_back(st); });
    sigslot::scoped_connection m = link.messageReceived.connect([&](const juce::OSCMessage&) { ++decoded; });
    sigslot::scoped_connection e = link.formatError.connect([&](const juce::MemoryBlock&) { ++decoded; });
    ASSERT_TRUE(link.Connect("127.0.0.1", false));
    ASSERT_TRUE(peer.waitForClient());
    const auto whole = tessiv::test::SimulatedOscPeer::framed(encodeOsc(juce::OSCMessage("/never", 1)));
    peer.sendRaw(whole.getData(), 9);
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() >= 3 && statuses.back() == Status::Disconnected; }));
    EXPECT_EQ(decoded, 0);
}

TEST_F(OscLinkFixture, ALengthBeyondTheLimitDropsTheLink)
{
    connect();
    peer.sendRaw(prefix(0x7FFFFFFF));
    ASSERT_TRUE(pumpUntil([&] { return statuses.back() == Status::Disconnected; }));
    EXPECT_TRUE(messages.empty());
    EXPECT_TRUE(errors.empty());
}

TEST_F(OscLinkFixture, KeepAlivesGoOutOnAQuietLine)
{
    // Every keep-alive comes after eleven quiet polls of at least 10 ms each, so a span can hold
    // no more than one per 110 ms of it; a slow machine only makes them fewer. When two of them
    // reach the console tells nothing: a busy message thread sends those it was late for together.
    const auto start = juce::Time::getMillisecondCounterHiRes();
    connect();
    ASSERT_TRUE(pumpUntil([&] { return peer.keepAlives() >= 3; }));
    const int count = peer.keepAlives();
    const auto span = juce::Time::getMillisecondCounterHiRes() - start;
    EXPECT_LE(count, (int) (span / 110.0)) << "over " << span << " ms";
    EXPECT_TRUE(peer.packets().empty());
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(OscLinkFixture, NoKeepAlivesToALegacyConsole)
{
    connect(true);
    pumpMessages(500);
    EXPECT_EQ(peer.keepAlives(), 0);
    EXPECT_TRUE(link->IsConnected());

    const juce::OSCMessage m("/firmware/start", 1);
    ASSERT_TRUE(link->SendMessageUnframed(m));
    ASSERT_TRUE(pumpUntil([&] { return peer.bytesReceived() == encodeOsc(m).getSize(); }));
}

TEST_F(OscLinkFixture, SendingCanBeSwitchedOff)
{
    connect();
    link->sendEnabled = false;
    EXPECT_FALSE(link->SendMessage(juce::OSCMessage("/quiet")));
    EXPECT_FALSE(link->SendBundle(juce::OSCBundle()));
    link->sendEnabled = true;
    ASSERT_TRUE(link->SendBundle(juce::OSCBundle()));
    ASSERT_TRUE(pumpUntil([&] { return peer.packets().size() == 1; }));
    EXPECT_EQ(peer.packets()[0], encodeOsc(juce::OSCBundle()));
}

TEST_F(OscLinkFixture, ReconnectingDropsWhatTheOldLinkLeftQueued)
{
    connect();
    peer.sendPacket(encodeOsc(juce::OSCMessage("/old")));
    statuses.clear();
    ASSERT_TRUE(link->Connect("127.0.0.1", false));
    EXPECT_EQ(statuses, std::vector<Status> { Status::Disconnected }) << "emitted on the caller's thread at once";
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }));
    EXPECT_EQ(statuses.back(), Status::Connected);
    ASSERT_TRUE(pumpUntil([&] { return peer.connections() == 2; })) << "the endpoint has taken the new link";
    peer.sendPacket(encodeOsc(juce::OSCMessage("/new")));
    ASSERT_TRUE(pumpUntil([&] { return ! messages.empty(); }));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].getAddressPattern().toString(), "/new") << "the old link's packet is never delivered";
}

TEST_F(OscLinkFixture, ConcurrentSendersNeverInterleavePackets)
{
    connect();
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([this, t]
                             {
                                 for (int i = 0; i < 200; ++i)
                                     link->SendMessage(juce::OSCMessage("/from/thread", t, i,
                                                                        juce::String::repeatedString("x", i % 50)));
                             });
    for (auto& s : senders)
        s.join();
    ASSERT_TRUE(pumpUntil([&] { return peer.packets().size() == 800; }));
    for (auto& p : peer.packets())
        EXPECT_NO_THROW(Osc::readPacket(p.getData(), p.getSize()));
}

TEST(OscLink, ConnectingToNothingFailsWithOneStatus)
{
    int port = 0;
    {
        tessiv::test::SimulatedOscPeer closed; // take a free port, then let it go
        port = closed.port();
    }
    Osc::TcpConnection::Options o;
    o.port = port;
    Osc::TcpConnection link(o);
    std::vector<Status> statuses;
    sigslot::scoped_connection s = link.statusChanged.connect([&](Status st) { statuses.push_back(st); });
    EXPECT_FALSE(link.Connect("127.0.0.1", false));
    pumpMessages(50);
    EXPECT_EQ(statuses, std::vector<Status> { Status::Disconnected });
    EXPECT_FALSE(link.IsConnected());
}

TEST(OscLink, DestroyingALinkedConnectionStopsItQuietly)
{
    tessiv::test::SimulatedOscPeer peer;
    Osc::TcpConnection::Options o;
    o.port = peer.port(); // the default 100 ms polls
    auto link = std::make_unique<Osc::TcpConnection>(o);
    std::vector<Status> statuses;
    sigslot::scoped_connection s = link->statusChanged.connect([&](Status st) { statuses.push_back(st); });
    ASSERT_TRUE(link->Connect("127.0.0.1", false));
    ASSERT_TRUE(peer.waitForClient());
    ASSERT_TRUE(pumpUntil([&] { return statuses.size() == 2; }));

    statuses.clear();
    link.reset(); // the receive thread notices within one poll
    EXPECT_TRUE(statuses.empty());
    EXPECT_TRUE(pumpUntil([&] { return peer.clientClosed() || ! peer.hasClient(); }));
}

TEST_F(OscLinkFixture, AConsoleThatStopsReadingHoldsUpNeitherSendsNorTheStateNorTheTeardown)
{
    connect();
    peer.stopReading();
    int accepted = 0;
    {
        Background sender([&] { accepted = sendUntilRefused(); });
        const bool sendsReturned = sender.returns();
        EXPECT_TRUE(sendsReturned) << "a send waits for a console that does not read";
        Background state([&] { link->IsConnected(); });
        EXPECT_TRUE(state.returns()) << "the link's state waits for a send";
        if (! sendsReturned)
            peer.closeClient(); // the stuck send fails at last, so that the test can end
    }
    EXPECT_LT(accepted, 4000) << "a full queue is a failed send";
    EXPECT_GT(accepted, 0);

    Background teardown([&] { link.reset(); });
    EXPECT_TRUE(teardown.returns()) << "destroying the link waits for the console";
}

TEST_F(OscLinkFixture, APacketTheQueueCannotHoldIsRefusedWholeAndTheRestArrivesIntact)
{
    connect();
    const int accepted = fillTheLine();
    ASSERT_LT(accepted, 4000) << "the queue has a limit";
    EXPECT_GT(link->QueuedBytes(), 0u);
    EXPECT_TRUE(link->IsConnected()) << "a full queue alone does not end the link";

    peer.resumeReading();
    ASSERT_TRUE(pumpUntil([&] { return (int) peer.packets().size() == accepted; }));
    const auto packets = peer.packets();
    for (int i = 0; i < accepted; ++i)
    {
        const auto m = Osc::readPacket(packets[(std::size_t) i].getData(), packets[(std::size_t) i].getSize()).getMessage();
        ASSERT_EQ(m[0].getInt32(), i) << "in order, and nothing of the refused packet between them";
        ASSERT_EQ(m[1].getBlob().getSize(), 64u * 1024);
    }
    ASSERT_TRUE(pumpUntil([&] { return link->QueuedBytes() == 0; }));
    EXPECT_TRUE(link->SendMessage(juce::OSCMessage("/after")));
    ASSERT_TRUE(pumpUntil([&] { return (int) peer.packets().size() == accepted + 1; }));
    EXPECT_TRUE(link->IsConnected());
}

TEST_F(OscLinkFixture, AConsoleThatTakesNothingForTheSendTimeOutLosesTheLink)
{
    const int timeOut = Osc::TcpConnection::Options {}.sendStallMs;
    connect();
    ASSERT_LT(fillTheLine(), 4000);
    ASSERT_GT(link->QueuedBytes(), 0u);

    pumpMessages(200);
    EXPECT_TRUE(link->IsConnected()) << "the link's clock has not moved";
    clock.advance(timeOut - 1);
    pumpMessages(200);
    EXPECT_TRUE(link->IsConnected()) << "less than the time-out on the link's clock";
    EXPECT_EQ(statuses.back(), Status::Connected);

    // The console's socket may still take a little while its buffers settle, and each byte it
    // takes starts the time-out again; once it takes nothing, the time-out ends the link.
    ASSERT_TRUE(pumpUntil([&]
                          {
                              clock.advance(100);
                              return statuses.back() == Status::Disconnected;
                          }));
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(link->QueuedBytes(), 0u);
    EXPECT_FALSE(link->SendMessage(juce::OSCMessage("/late")));
}

TEST_F(OscLinkFixture, DisconnectingFromAConsoleThatStopsReadingEndsAtOnce)
{
    connect();
    ASSERT_LT(fillTheLine(), 4000);
    statuses.clear();
    Background disconnect([&] { link->Disconnect(-1, true); });
    EXPECT_TRUE(disconnect.returns()) << "disconnecting waits for the console";
    EXPECT_EQ(statuses, std::vector<Status> { Status::Disconnected });
    EXPECT_FALSE(link->IsConnected());
    EXPECT_EQ(link->QueuedBytes(), 0u);
}

namespace {

// Waits, without running the message loop, until `done`; false after `maxMs`.
bool waitWithoutPumping(const std::function<bool()>& done, int maxMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(maxMs);
    while (! done())
    {
        if (std::chrono::steady_clock::now() >= end)
            return done();
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

std::vector<int> valuesAt(const std::vector<juce::OSCMessage>& messages, const juce::String& address)
{
    std::vector<int> values;
    for (const auto& m : messages)
        if (m.getAddressPattern().toString() == address)
            values.push_back(m[0].getInt32());
    return values;
}

} // namespace

TEST_F(OscLinkFixture, AFloodOfLatestValuesWaitsAsOneMessagePerAddressAndNoEventIsMerged)
{
    make([](Osc::TcpConnection::Options& o) {
        o.latestValueOnly = [](const juce::String& address) { return address.startsWith("/level/"); };
    });
    connect();
    constexpr int rounds = 500;
    for (int i = 0; i < rounds; ++i)
    {
        peer.sendPacket(encodeOsc(juce::OSCMessage("/level/1", i)));
        peer.sendPacket(encodeOsc(juce::OSCMessage("/event", i)));
        peer.sendPacket(encodeOsc(juce::OSCMessage("/level/2", -i)));
    }
    // One event more after the flood: once it waits, the last level has been read too (the count
    // alone reaches its figure with the last event, before the last "/level/2").
    peer.sendPacket(encodeOsc(juce::OSCMessage("/end", 0)));
    // All of it read by the link while the message thread was busy elsewhere: every event, and
    // one message for each level.
    ASSERT_TRUE(waitWithoutPumping([&] { return link->WaitingEvents() == rounds + 3; })) << link->WaitingEvents();
    ASSERT_TRUE(pumpUntil([&] { return valuesAt(messages, "/end").size() == 1; }));
    pumpMessages();

    std::vector<int> everyEvent;
    for (int i = 0; i < rounds; ++i)
        everyEvent.push_back(i);
    EXPECT_EQ(valuesAt(messages, "/event"), everyEvent);
    EXPECT_EQ(valuesAt(messages, "/level/1"), std::vector<int> { rounds - 1 });
    EXPECT_EQ(valuesAt(messages, "/level/2"), std::vector<int> { -(rounds - 1) });
    // A merged message waits where the first of its address waited.
    EXPECT_EQ(messages.front().getAddressPattern().toString(), "/level/1");
}

TEST_F(OscLinkFixture, WhileTheMessageThreadIsBehindTheLinkReadsNoMoreAndLosesNothing)
{
    make([](Osc::TcpConnection::Options& o) { o.maxWaitingEvents = 64; });
    connect();
    constexpr int count = 1000;
    for (int i = 0; i < count; ++i)
        peer.sendPacket(encodeOsc(juce::OSCMessage("/event", i)));
    ASSERT_TRUE(waitWithoutPumping([&] { return link->WaitingEvents() == 64; }));
    // The rest stays in the sockets' buffers until the message thread catches up.
    EXPECT_FALSE(waitWithoutPumping([&] { return link->WaitingEvents() > 64; }, 200));

    ASSERT_TRUE(pumpUntil([&] { return messages.size() == count; }));
    std::vector<int> expected;
    for (int i = 0; i < count; ++i)
        expected.push_back(i);
    EXPECT_EQ(valuesAt(messages, "/event"), expected);
}

TEST_F(OscLinkFixture, AFloodIsHandedOnInTurnsThatLeaveRoomForTheRestOfTheLoop)
{
    make([](Osc::TcpConnection::Options& o) { o.eventsPerTurn = 50; });
    connect();
    for (int i = 0; i < 400; ++i)
        peer.sendPacket(encodeOsc(juce::OSCMessage("/event", i)));
    ASSERT_TRUE(waitWithoutPumping([&] { return link->WaitingEvents() == 400; }));
    // Posted after the link's delivery was: it runs after the link's first turn, not after all.
    std::size_t deliveredBeforeIt = 0;
    bool ran = false;
    juce::MessageManager::callAsync([&] { deliveredBeforeIt = messages.size(); ran = true; });
    ASSERT_TRUE(pumpUntil([&] { return ran && messages.size() == 400; }));
    EXPECT_EQ(deliveredBeforeIt, 50u);
}

TEST_F(OscLinkFixture, DisconnectingWhileTheLinkWaitsForRoomEndsAtOnce)
{
    make([](Osc::TcpConnection::Options& o) { o.maxWaitingEvents = 8; });
    connect();
    for (int i = 0; i < 100; ++i)
        peer.sendPacket(encodeOsc(juce::OSCMessage("/event", i)));
    ASSERT_TRUE(waitWithoutPumping([&] { return link->WaitingEvents() == 8; }));
    Background disconnect([&] { link->Disconnect(-1, false); });
    EXPECT_TRUE(disconnect.returns());
    EXPECT_EQ(link->WaitingEvents(), 0u);
}
