// The console HID link and the mirror against the simulated console on the in-memory backend.
#include "transport/HidSyncMultiClientConnection.h"
#include "transport/QuorVendorId.h"

#include "platform/Clock.h"
#include "support/MessageLoop.h"
#include "support/StillClock.h"
#include "support/SimulatedConsole.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <random>

using tessiv::test::pumpUntil;

namespace {

// Builds a root whose child 0 is SYSTEM and whose children 1 to 10 are the ten channels. The
// traffic test below reaches them by these indices, getChild(0) and getChild(1 + step % 10), so
// the order must stay.
juce::ValueTree makeConsoleState()
{
    juce::ValueTree root("Sonvex");
    juce::ValueTree system("SYSTEM");
    system.setProperty("systemFirmwareVersion", "1.2.3", nullptr);
    system.setProperty("transferModeType", 0, nullptr);
    root.appendChild(system, nullptr);
    for (int c = 0; c < 10; ++c)
    {
        juce::ValueTree channel("CHANNEL");
        // Source and level differ from channel to channel, so two channels that changed places
        // would make isEquivalentTo fail.
        channel.setProperty("channelInputSource", c, nullptr);
        channel.setProperty("channelColour", "ff20a0c0", nullptr);
        channel.setProperty("channelLevel", 0.5 + c * 0.01, nullptr);
        root.appendChild(channel, nullptr);
    }
    return root;
}

// One random edit of a tree: a property set (several var types), a child added or removed.
void randomEdit(juce::ValueTree root, std::mt19937& rng)
{
    // A ValueTree is a handle on shared data, so although root comes by value the edits reach the
    // caller's tree. The walk goes down with a chance of two in three at each level and stops
    // early at a node without children.
    auto node = root;
    while (node.getNumChildren() > 0 && rng() % 3 != 0)
        node = node.getChild((int) (rng() % (unsigned) node.getNumChildren()));
    // With just twelve names, later edits often hit a property that exists already, so values also
    // change their type and removals find something to remove.
    const auto name = juce::Identifier("p" + juce::String((int) (rng() % 12)));
    switch (rng() % 7)
    {
        case 0: node.setProperty(name, (int) rng(), nullptr); break;
        case 1: node.setProperty(name, (double) (rng() % 1000) / 7.0, nullptr); break;
        // The text is 0 to 398 characters long, from the empty string to more than the 251 message
        // bytes a first chunk holds.
        case 2: node.setProperty(name, juce::String::repeatedString("ab", (int) (rng() % 200)), nullptr); break;
        case 3: node.setProperty(name, rng() % 2 == 0, nullptr); break;
        case 4: node.removeProperty(name, nullptr); break;
        case 5:
            // The root starts with 11 children, so 19 more can go straight under it. Its children
            // are not removed by case 6, so once it has 30 no later edit adds a child at any
            // depth.
            if (root.getNumChildren() < 30)
                node.appendChild(juce::ValueTree("EXTRA"), nullptr);
            break;
        case 6:
            // The root is left out so that SYSTEM and the channels stay in place; just children
            // further down are removed.
            if (node.getNumChildren() > 0 && node != root)
                node.removeChild((int) (rng() % (unsigned) node.getNumChildren()), nullptr);
            break;
    }
}

// Brings up a console, the transport, a client and a started link on one in-memory backend. The
// members are built from top to bottom: console and devices refer to the backend, and the link is
// made from devices, the id and the address of the clock, so it comes after all of them.
struct ConsoleLinkFixture : ::testing::Test
{
    platform::FakeHidBackend backend;
    tessiv::test::SimulatedConsole console { backend, { QuorVendorId } };
    HidDevices devices { backend, false };
    platform::FakeClock clock;
    SyncMultiClient client;
    std::shared_ptr<HidSyncMultiClientConnection> link;
    int id = 0;

    void SetUp() override
    {
        // Replaces the properties and children but not the type, so the state keeps the type it
        // was built with and stays the same shared object. It is filled before the link starts
        // because the first full sync carries it.
        console.state.copyPropertiesAndChildrenFrom(makeConsoleState(), nullptr);
        devices.Scan();
        ASSERT_EQ(devices.GetDeviceIds().size(), 1u);
        id = devices.GetDeviceIds()[0];
        devices.OpenDevice(id);
        HidSyncMultiClientConnection::Timing t;
        t.transmitChunkPaceMs = 0;
        t.transmitIdleWaitMs = 20;
        // Limits that the link measures on this clock run out just when a test calls advance,
        // however slow the machine is.
        t.clock = &clock;
        link = std::make_shared<HidSyncMultiClientConnection>(devices, id, t);
        client.addConnection(link);
        link->Start();
    }

    void TearDown() override { link->Stop(); }

    // Both halves are needed. After a failed exchange the tree can still hold its last content
    // while synced is false, and synced alone does not tell whether the newest change has arrived.
    bool mirrorInStep() const { return client.synced && client.tree.isEquivalentTo(console.state); }
};

} // namespace

TEST_F(ConsoleLinkFixture, MirrorsTheConsoleOnStart)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // Starting the link asks for the tree exactly once. The later counts of 2 and 3 include this
    // first request.
    EXPECT_EQ(console.fullSyncRequestsReceived(), 1);
    EXPECT_EQ(client.tree.getType().toString(), "Sonvex");
}

TEST_F(ConsoleLinkFixture, StaysInStepThroughRandomChangesBothWays)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // The fixed seed gives the same edits in each run, so a failing round can be repeated.
    std::mt19937 rng(2024);
    for (int round = 0; round < 12; ++round)
    {
        for (int i = 0; i < 15; ++i)
            randomEdit(console.state, rng);
        // The sides take turns: one side's 15 edits must have arrived before the other side
        // begins, so changes from the two sides do not cross on the way.
        ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); })) << "console to host, round " << round;

        for (int i = 0; i < 15; ++i)
            randomEdit(client.tree, rng);
        ASSERT_TRUE(pumpUntil([&] { return console.state.isEquivalentTo(client.tree); }))
            << "host to console, round " << round;
    }
    EXPECT_EQ(console.changesFailed(), 0);
    // Without this check a lost change could hide, because a full sync would mend the tree and the
    // comparisons above would still hold.
    EXPECT_EQ(client.getResyncCount(), 0);
    EXPECT_EQ(console.foreignReports(), 0);
}

TEST_F(ConsoleLinkFixture, RecoversAfterADroppedChunk)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // Chunks count from 0, so 1 is the middle one. The value of 600 characters is more than the
    // 251 + 255 = 506 bytes of two chunks and less than the 761 of three.
    console.dropOutgoingChunk(1);
    console.state.setProperty("longText", juce::String::repeatedString("x", 600), nullptr); // three chunks
    tessiv::test::pumpMessages(100);
    EXPECT_FALSE(client.tree.hasProperty("longText")) << "the message lacks a chunk";

    // The link's clock moves on until the half-joined message is stale, however late its chunks
    // arrive: at most 10 ms a pumped span, so that the stale limit spans many of them.
    ASSERT_TRUE(pumpUntil([&]
                          {
                              // The clock stands still once the resync is counted. Otherwise the
                              // limit for the answer could run out as well, and the request count
                              // below would no longer be 2.
                              if (client.getResyncCount() == 0)
                                  clock.advance(10);
                              return client.getResyncCount() >= 1 && mirrorInStep();
                          }));
    EXPECT_EQ(console.fullSyncRequestsReceived(), 2);

    // And the link goes on normally.
    console.state.setProperty("after", 1, nullptr);
    EXPECT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
}

TEST_F(ConsoleLinkFixture, AnAbsurdLengthRestartsTheExchange)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    juce::MemoryBlock chunk(255, true);
    // The first four bytes are the length, here 4294967295. It is refused as soon as the chunk is
    // read, so this test needs no clock.advance.
    std::memset(chunk.getData(), 0xFF, 8);
    console.sendRawChunk(chunk);
    ASSERT_TRUE(pumpUntil([&] { return client.getResyncCount() == 1 && mirrorInStep(); }));
    EXPECT_EQ(console.fullSyncRequestsReceived(), 2);
}

TEST_F(ConsoleLinkFixture, AFailedSendRestartsTheExchange)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // The link is in step before writes begin to fail, so the write that fails is the one for the
    // property set next.
    console.device->failWrites = true;
    client.tree.setProperty("lost", 1, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return client.getResyncCount() >= 1; }));
    // Writes still fail here, so the request for the full tree cannot reach the console either and
    // the client must stay out of step.
    EXPECT_FALSE(client.synced);

    console.device->failWrites = false;
    clock.advance(1000);
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // The failed change exists on the host alone. The full sync puts the console's tree in its
    // place, so the edit is given up and not sent again.
    EXPECT_FALSE(client.tree.hasProperty("lost")) << "the console's tree wins";
}

TEST_F(ConsoleLinkFixture, ReportsOfOtherIdsNeverReachTheMirror)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // A report with id 1 that would read as a message if it were taken for a chunk.
    std::uint8_t report[256] {};
    // Byte 0 is the report id. Behind it lies what would be a chunk: the length 4 in bytes 1 to 4,
    // then four message bytes.
    report[0] = 1;
    report[1] = 4;
    report[5] = 0xAD;
    report[6] = 0x10;
    report[7] = 0xA7;
    report[8] = 0xB0;
    console.device->pushInputReport(1, report, sizeof(report));
    // This change comes after the foreign report, so once it shows in the mirror the link has
    // already passed that report.
    console.state.setProperty("next", 2, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    EXPECT_EQ(client.getResyncCount(), 0);
    EXPECT_EQ(console.messagesReceived(), 1) << "only the first full-sync request";
}

TEST_F(ConsoleLinkFixture, StartingAgainForgetsAHalfJoinedMessage)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    juce::MemoryBlock half(255, true);
    static_cast<std::uint8_t*>(half.getData())[0] = 0x2C; // announces 300 bytes, sends 251
    static_cast<std::uint8_t*>(half.getData())[1] = 0x01;
    console.sendRawChunk(half);
    // Gives the link time to take the half message in before it is stopped; otherwise there would
    // be nothing to forget.
    tessiv::test::pumpMessages(50);
    link->Stop();
    EXPECT_FALSE(client.getCurrentConnection());
    // Stop takes the connection from the client at once, but the link may run on for a moment, so
    // the test waits before it starts it again.
    ASSERT_TRUE(pumpUntil([&] { return ! link->IsRunning(); }));
    link->Start();
    // If the 251 joined bytes were kept, the first 49 bytes of the new full sync would be taken as
    // the rest of the old message.
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    EXPECT_TRUE(link->IsRunning());
}

TEST_F(ConsoleLinkFixture, AConsoleThatAsksGetsTheMirror)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    client.tree.setProperty("hostOnly", 5, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return console.state.isEquivalentTo(client.tree); }));
    // The removal and the request travel in one stream, so the host has dropped the property
    // before it answers. An answer from the older mirror would bring hostOnly back.
    console.state.removeProperty("hostOnly", nullptr); // echoed to the host at once...
    console.sendFullSyncRequest();                    // ...then the console asks for everything
    ASSERT_TRUE(pumpUntil([&] { return console.state.isEquivalentTo(client.tree) && ! console.state.hasProperty("hostOnly"); }));
}

TEST_F(ConsoleLinkFixture, StartingAgainSkipsWhatArrivedWhileStopped)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    link->Stop();
    ASSERT_TRUE(pumpUntil([&] { return ! link->IsRunning(); }));

    // While the link is stopped the console's reports pile up in the ring until it is full: a
    // ring's worth of small changes, then a long message of which only the start fits.
    for (int i = 0; i < (int) HidDevices::ringSlots; ++i)
        console.state.setProperty("small", i, nullptr);
    console.state.setProperty("big", juce::String::repeatedString("y", 255 * 30), nullptr);
    // This last value comes when the ring is already full, so its report is lost and the mirror
    // can learn it from the full sync alone. Old reports read after that sync would leave another
    // number.
    console.state.setProperty("small", 1, nullptr);
    EXPECT_GT(devices.GetDroppedReportCount(id), 0u);

    link->Start();
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    EXPECT_EQ(client.getResyncCount(), 0) << "the full sync after starting was read cleanly";
    EXPECT_EQ((int) client.tree["small"], 1);
}

namespace {

// One chunk of the console's stream lost or repeated while the console keeps sending changes.
struct StreamDamage
{
    const char* name;
    bool inLongValue; // a chunk of a 600-character value (three chunks), else a one-chunk change
    // Index within the damaged message, from 0: 0 to 2 for the long value, 0 for a one-chunk
    // change.
    int chunk;
    bool repeated;    // sent twice, else lost
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// StreamDamage; without it a failure prints the raw bytes of the struct.
void PrintTo(const StreamDamage& d, std::ostream* os)
{
    *os << d.name;
}

struct ConsoleLinkUnderTraffic : ConsoleLinkFixture, ::testing::WithParamInterface<StreamDamage>
{
};

} // namespace

TEST_P(ConsoleLinkUnderTraffic, ADamagedMessageIsDroppedTheTreeAskedForAndNothingWrittenBack)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    const auto& damage = GetParam();
    // The digits repeat every 10 characters and a full chunk carries 255 bytes, so a value joined
    // with a chunk missing or doubled would not look right by chance.
    const auto longValue = juce::String::repeatedString("0123456789", 60);

    for (int step = 0; step < 60; ++step)
    {
        // The damage is armed right before the change it is meant for, so it falls on a chunk of
        // that message and not on one of the level changes around it.
        if (step == 30)
        {
            if (damage.repeated)
                console.repeatOutgoingChunk(damage.chunk);
            else
                console.dropOutgoingChunk(damage.chunk);
            if (damage.inLongValue)
                console.state.setProperty("longText", longValue, nullptr);
            else
                console.state.setProperty("shortText", "short", nullptr);
        }
        // Changes of several lengths, one message each, one after the other.
        console.state.getChild(1 + step % 10).setProperty("channelLevel", step / 100.0, nullptr);
        // Labels grow from 1 character at step 0 to 229 at step 57.
        if (step % 3 == 0)
            console.state.getChild(0).setProperty("label", juce::String::repeatedString("L", 1 + step * 4), nullptr);
        tessiv::test::pumpMessages(1);
    }

    // A lost message of one chunk leaves no trace: its neighbours are whole, and nothing can
    // tell that it was sent. Every other damage is seen, and the full sync then mends the mirror.
    const bool unseen = ! damage.inLongValue && ! damage.repeated;
    // A deep copy is needed: a plain assignment would share the data, and removing shortText would
    // then change the console's own state.
    auto expected = console.state.createCopy();
    if (unseen)
        expected.removeProperty("shortText", nullptr);
    ASSERT_TRUE(pumpUntil([&] { return client.synced && client.tree.isEquivalentTo(expected); }, 10000))
        << "mirror:\n" << client.tree.toXmlString() << "\nconsole:\n" << console.state.toXmlString();

    // Changes taken over from the console also alter client.tree. If they were treated as host
    // edits they would go back and could overwrite newer values on the console.
    EXPECT_TRUE(console.changesReceived().empty()) << "the host wrote something back to the console";
    EXPECT_EQ(console.state["longText"].toString(), damage.inLongValue ? longValue : juce::String());
    EXPECT_EQ(console.changesFailed(), 0);
    if (damage.inLongValue)
    {
        // These are lower bounds because the console goes on sending during the recovery, so how
        // often the exchange restarts depends on timing.
        EXPECT_GE(client.getResyncCount(), 1);
        EXPECT_GE(console.fullSyncRequestsReceived(), 2);
    }
    else
    {
        EXPECT_EQ(client.getResyncCount(), 0) << "a repeated change is applied twice, which changes nothing";
    }
}

// Three chunks lost or repeated give six cases, and the short message gives two. The lambda turns
// each name into part of the test's name, so names must be unique and hold just letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    OneChunk, ConsoleLinkUnderTraffic,
    ::testing::Values(StreamDamage { "LongValueStartLost", true, 0, false },
                      StreamDamage { "LongValueMiddleLost", true, 1, false },
                      StreamDamage { "LongValueEndLost", true, 2, false },
                      StreamDamage { "LongValueStartRepeated", true, 0, true },
                      StreamDamage { "LongValueMiddleRepeated", true, 1, true },
                      StreamDamage { "LongValueEndRepeated", true, 2, true },
                      StreamDamage { "ShortMessageLost", false, 0, false },
                      StreamDamage { "ShortMessageRepeated", false, 0, true }),
    [](const ::testing::TestParamInfo<StreamDamage>& info) { return std::string(info.param.name); });

TEST_F(ConsoleLinkFixture, AFullSyncWhoseStartIsLostIsAskedForAgain)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    // Two faults are armed together: the first makes the link ask for the tree a second time, the
    // second spoils the answer to that request.
    console.dropOutgoingChunk(1);
    console.dropStartOfNextFullSync();
    console.state.setProperty("longText", juce::String::repeatedString("x", 600), nullptr);
    console.state.setProperty("after", 1, nullptr); // completes the damaged message
    ASSERT_TRUE(pumpUntil([&] { return console.fullSyncRequestsReceived() == 2; }));

    // The answer came without its first chunk: the rest of it is skipped, and the link waits.
    tessiv::test::pumpMessages(100);
    EXPECT_FALSE(client.synced);
    EXPECT_FALSE(client.tree.hasProperty("longText"));

    // The link's clock has stood still so far, so it is this step that ends the wait for the
    // answer and brings the third request.
    clock.advance(5000);
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    EXPECT_EQ(console.fullSyncRequestsReceived(), 3);
    EXPECT_TRUE(console.changesReceived().empty());
}

TEST(ConsoleLink, AConsoleThatStopsTakingWritesHoldsNeitherTheLinksStopNorTheFlush)
{
    platform::FakeHidBackend backend;
    tessiv::test::SimulatedConsole console { backend, { QuorVendorId } };
    console.state.copyPropertiesAndChildrenFrom(makeConsoleState(), nullptr);
    tessiv::test::StillClock still;
    // The transport runs on a clock of its own, apart from the link's, so advancing the link's
    // clock does not also run out the transport's waits.
    HidDevices devices { backend, false, still };
    devices.Scan();
    ASSERT_EQ(devices.GetDeviceIds().size(), 1u);
    const int id = devices.GetDeviceIds()[0];
    devices.OpenDevice(id);
    platform::FakeClock clock;
    HidSyncMultiClientConnection::Timing t;
    t.transmitChunkPaceMs = 0;
    t.transmitIdleWaitMs = 20;
    t.clock = &clock;
    SyncMultiClient client;
    auto link = std::make_shared<HidSyncMultiClientConnection>(devices, id, t);
    client.addConnection(link);
    link->Start();
    const auto inStep = [&] { return client.synced && client.tree.isEquivalentTo(console.state); };
    ASSERT_TRUE(pumpUntil(inStep));

    console.device->holdWrites();
    client.tree.setProperty("held", 1, nullptr);
    // The limit is measured for a chunk under way, so the write must have reached the device
    // before the clock is moved.
    ASSERT_TRUE(pumpUntil([&] { return console.device->writesHeldNow() == 1; }));
    EXPECT_TRUE(link->hasUnsentOutput()) << "a chunk just taken is waited for";
    // Moving on by exactly stuckChunkMs is enough: a chunk counts as stuck at the limit, not just
    // past it.
    clock.advance(t.stuckChunkMs);
    EXPECT_FALSE(link->hasUnsentOutput()) << "one under way this long is one the console does not take";

    link->Stop();
    EXPECT_TRUE(pumpUntil([&] { return ! link->IsTransmitting(); })) << "the transmit thread still waits for the chunk";
    EXPECT_EQ(console.device->writesHeldNow(), 1) << "the write itself stays with the transport";

    // The held write has to return first, since the restarted link must get its own request out to
    // the console.
    console.device->releaseWrites();
    link->Start();
    EXPECT_TRUE(pumpUntil(inStep));
    link->Stop();
}

TEST_F(ConsoleLinkFixture, RestartsThatEachEndInAWholeFullSyncNeverExhaustTheTries)
{
    ASSERT_TRUE(pumpUntil([&] { return mirrorInStep(); }));
    juce::MemoryBlock chunk(255, true);
    std::memset(chunk.getData(), 0xFF, 8);
    // Runs twice as many restarts as there are tries. If a completed full sync did not clear the
    // count, the link would give up about halfway through.
    for (int i = 1; i <= 2 * HidSyncMultiClientConnection::Timing {}.maxFullSyncTries; ++i)
    {
        // Puts the smallest allowed interval between two restarts, so that none of them is held
        // back.
        clock.advance(HidSyncMultiClientConnection::Timing {}.minResyncIntervalMs);
        console.sendRawChunk(chunk);
        ASSERT_TRUE(pumpUntil([&] { return client.getResyncCount() == i && mirrorInStep(); })) << "restart " << i;
    }
    EXPECT_FALSE(link->hasGivenUp());
    EXPECT_TRUE(link->IsRunning());
}
