#include "transport/SyncMultiClient.h"

#include "support/Tools.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace {

// A transport that keeps what it is asked to send.
struct RecordingConnection final : SyncMultiClient::Connection
{
    void send(const juce::MemoryBlock& m) override { sent.push_back(m); }
    std::vector<juce::MemoryBlock> sent;
    void start() { onConnected(); }
    void stop() { onDisconnected(); }
    void deliver(const juce::MemoryBlock& m)
    {
        if (onMessage)
            onMessage(m);
    }
};

// The console's side: its own tree and JUCE's synchroniser, whose messages a test hands over.
struct ConsoleSide final : juce::ValueTreeSynchroniser
{
    explicit ConsoleSide(juce::ValueTree t) : juce::ValueTreeSynchroniser(t), tree(t) {}
    void stateChanged(const void* d, std::size_t n) override { out.emplace_back(d, n); }
    juce::MemoryBlock fullSync()
    {
        out.clear();
        sendFullSyncCallback();
        return out.back();
    }
    juce::ValueTree tree;
    std::vector<juce::MemoryBlock> out;
};

struct Changes : juce::ChangeListener
{
    void changeListenerCallback(juce::ChangeBroadcaster*) override { ++count; }
    int count = 0;
};

struct SyncMultiClientFixture : ::testing::Test
{
    SyncMultiClient client;
    std::shared_ptr<RecordingConnection> a = std::make_shared<RecordingConnection>();
    std::shared_ptr<RecordingConnection> b = std::make_shared<RecordingConnection>();
    juce::ValueTree consoleTree { "Sonvex" };
    ConsoleSide console { consoleTree };

    void SetUp() override
    {
        consoleTree.setProperty("name", "desk", nullptr);
        consoleTree.appendChild(juce::ValueTree("SYSTEM"), nullptr);
        console.out.clear();
        client.addConnection(a);
        client.addConnection(b);
    }

    void syncOn(RecordingConnection& c) { c.deliver(console.fullSync()); }
};

} // namespace

TEST(SyncMessages, ByteTables)
{
    EXPECT_EQ(tessiv::test::bytesOf(SyncMultiClient::fullSyncRequest()), (std::vector<std::uint8_t> { 0xAD, 0x10, 0xA7, 0xB0 }));

    juce::ValueTree root("Sonvex");
    root.appendChild(juce::ValueTree("GUI"), nullptr);
    root.appendChild(juce::ValueTree("SYSTEM"), nullptr);
    ConsoleSide side(root);

    EXPECT_EQ(tessiv::test::bytesOf(side.fullSync()),
              (std::vector<std::uint8_t> { 0x02, 'S', 'o', 'n', 'v', 'e', 'x', 0, 0x00, 0x01, 0x02,
                                           'G', 'U', 'I', 0, 0x00, 0x00, 'S', 'Y', 'S', 'T', 'E', 'M', 0, 0x00, 0x00 }));

    side.out.clear();
    root.setProperty("gain", 5, nullptr);
    root.getChild(1).setProperty("x", true, nullptr);
    ASSERT_EQ(side.out.size(), 2u);
    // type 1, path of 0 levels, "gain", var int: size 5, marker 1, value 5 little-endian
    EXPECT_EQ(tessiv::test::bytesOf(side.out[0]), (std::vector<std::uint8_t> { 0x01, 0x00, 'g', 'a', 'i', 'n', 0, 0x01, 0x05, 0x01,
                                                               0x05, 0x00, 0x00, 0x00 }));
    // type 1, path of 1 level: child 1, "x", var true: size 1, marker 2
    EXPECT_EQ(tessiv::test::bytesOf(side.out[1]), (std::vector<std::uint8_t> { 0x01, 0x01, 0x01, 0x01, 0x01, 'x', 0, 0x01, 0x01, 0x02 }));
}

TEST_F(SyncMultiClientFixture, StartsOnTheFirstConnectionThatComesUp)
{
    b->start();
    EXPECT_EQ(client.getCurrentConnection(), std::optional<std::size_t>(1));
    ASSERT_EQ(b->sent.size(), 1u);
    EXPECT_EQ(b->sent[0], SyncMultiClient::fullSyncRequest());
    a->start();
    EXPECT_EQ(client.getCurrentConnection(), std::optional<std::size_t>(1)) << "one exchange at a time";
    EXPECT_TRUE(a->sent.empty());
}

TEST_F(SyncMultiClientFixture, AFullSyncReplacesTheMirrorAndIsAnnounced)
{
    Changes changes;
    client.addChangeListener(&changes);
    a->start();
    EXPECT_FALSE(client.synced);
    syncOn(*a);
    EXPECT_TRUE(client.synced);
    EXPECT_TRUE(client.tree.isEquivalentTo(consoleTree));
    tessiv::test::pumpUntil([&] { return changes.count == 1; });
    EXPECT_EQ(changes.count, 1);

    // The same tree again still replaces the mirror and is announced again.
    const auto before = client.tree;
    syncOn(*a);
    EXPECT_NE(client.tree, before);
    tessiv::test::pumpUntil([&] { return changes.count == 2; });
    EXPECT_EQ(changes.count, 2);
    client.removeChangeListener(&changes);
}

TEST_F(SyncMultiClientFixture, AppliesConsoleChangesWithoutEchoAndSendsLocalOnes)
{
    a->start();
    syncOn(*a);
    a->sent.clear();

    consoleTree.setProperty("gain", 3, nullptr);
    a->deliver(console.out.back());
    EXPECT_EQ((int) client.tree["gain"], 3);
    EXPECT_TRUE(a->sent.empty()) << "an applied change is not sent back";

    client.tree.setProperty("gain", 4, nullptr);
    ASSERT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(a->sent[0][0], 1);
    juce::ValueTreeSynchroniser::applyChange(consoleTree, a->sent[0].getData(), a->sent[0].getSize(), nullptr);
    EXPECT_EQ((int) consoleTree["gain"], 4);
}

TEST_F(SyncMultiClientFixture, AnswersAFullSyncRequestOnlyOnceSynced)
{
    a->start();
    a->sent.clear();
    a->deliver(SyncMultiClient::fullSyncRequest());
    EXPECT_TRUE(a->sent.empty());
    syncOn(*a);
    a->deliver(SyncMultiClient::fullSyncRequest());
    ASSERT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(a->sent[0][0], 2);
}

TEST_F(SyncMultiClientFixture, LocalChangesBeforeSyncAreDropped)
{
    a->start();
    a->sent.clear();
    client.tree = juce::ValueTree("Local");
    client.tree.setProperty("x", 1, nullptr);
    EXPECT_TRUE(a->sent.empty());
}

TEST_F(SyncMultiClientFixture, SwitchingAndStoppingConnections)
{
    a->start();
    b->start();
    syncOn(*a);
    client.startComms(1);
    EXPECT_EQ(client.getCurrentConnection(), std::optional<std::size_t>(1));
    EXPECT_FALSE(client.synced);
    EXPECT_EQ(b->sent.back(), SyncMultiClient::fullSyncRequest());
    EXPECT_EQ(a->onMessage, nullptr);

    // A connection that stops while another is current still stops the exchange, which then
    // starts again on the first connected one.
    a->sent.clear();
    a->stop();
    EXPECT_EQ(client.getCurrentConnection(), std::optional<std::size_t>(1));
    EXPECT_EQ(b->sent.back(), SyncMultiClient::fullSyncRequest());
    b->stop();
    EXPECT_FALSE(client.getCurrentConnection());

    client.startComms(0); // not connected: nothing
    EXPECT_FALSE(client.getCurrentConnection());
}

TEST_F(SyncMultiClientFixture, EmptyMessagesChangeNothingAndBrokenChangesAskForTheTreeAgain)
{
    a->start();
    syncOn(*a);
    a->sent.clear();
    a->deliver(juce::MemoryBlock());
    EXPECT_TRUE(client.synced);
    EXPECT_TRUE(a->sent.empty());

    // A change for a child the mirror does not have: the two sides lost step.
    const std::uint8_t orphan[] { 0x01, 0x01, 0x01, 0x01, 0x07, 'x', 0, 0x01, 0x01, 0x02 };
    a->deliver(juce::MemoryBlock(orphan, sizeof(orphan)));
    EXPECT_EQ(client.getResyncCount(), 1);
    ASSERT_FALSE(a->sent.empty());
    EXPECT_EQ(a->sent.back(), SyncMultiClient::fullSyncRequest());
    EXPECT_FALSE(client.synced);
}

TEST_F(SyncMultiClientFixture, ADamagedMessageChangesNothingAndOnlyTheTreeIsAskedFor)
{
    a->start();
    syncOn(*a);
    a->sent.clear();
    const auto before = client.tree.createCopy();

    // A 600-character value whose end was replaced by the start of the next message, as when a
    // chunk is lost on the link: the text now holds zero bytes.
    consoleTree.setProperty("longText", juce::String::repeatedString("x", 600), nullptr);
    auto damaged = console.out.back();
    const std::uint8_t nextStart[] { 0x14, 0x00, 0x00, 0x00, 0x01, 0x00 };
    damaged.copyFrom(nextStart, 400, sizeof(nextStart));

    a->deliver(damaged);
    EXPECT_TRUE(client.tree.isEquivalentTo(before)) << client.tree.toXmlString();
    ASSERT_EQ(a->sent.size(), 1u) << "nothing but the request goes back";
    EXPECT_EQ(a->sent[0], SyncMultiClient::fullSyncRequest());
    EXPECT_FALSE(client.synced);
    EXPECT_EQ(client.getResyncCount(), 1);

    // While the tree is awaited, damage asks for nothing more, unless the full sync is damaged.
    a->deliver(damaged);
    EXPECT_EQ(a->sent.size(), 1u);
    auto cutFullSync = console.fullSync();
    cutFullSync.setSize(cutFullSync.getSize() - 1);
    a->deliver(cutFullSync);
    ASSERT_EQ(a->sent.size(), 2u);
    EXPECT_EQ(a->sent[1], SyncMultiClient::fullSyncRequest());
    EXPECT_FALSE(client.synced);

    syncOn(*a);
    EXPECT_TRUE(client.tree.isEquivalentTo(consoleTree));
    EXPECT_EQ(a->sent.size(), 2u);
}

TEST_F(SyncMultiClientFixture, AChildAddedPastTheLastIsDriftAndIsNotSentBack)
{
    a->start();
    syncOn(*a);
    a->sent.clear();
    // A child for index 5 of a root with one child: JUCE would append it and announce it at
    // index 1, a message the console never sent.
    const std::uint8_t add[] { 0x03, 0x00, 0x01, 0x05, 'G', 'U', 'I', 0, 0x00, 0x00 };
    a->deliver(juce::MemoryBlock(add, sizeof(add)));
    EXPECT_EQ(client.tree.getNumChildren(), 1);
    ASSERT_EQ(a->sent.size(), 1u);
    EXPECT_EQ(a->sent[0], SyncMultiClient::fullSyncRequest());
}
