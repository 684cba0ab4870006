/*
 * Ties an application value to one property of the console tree through a bridge, and checks which
 * side wins and how many writes reach the tree. The fixture owns the tree; Bridged adds the
 * application value, a counter of its changes and the bridge. Its build() links the two and then
 * clears the write log and the counter, so that a test counts just what follows. A change by the
 * application normally waits for the message loop, so tests set, pump and then read the log; a
 * change by the console arrives within the call and is not logged.
 */
#include "console/SyncTreePropertyBridge.h"

#include "TreeUnderTest.h"
#include "support/MessageLoop.h"

#include "support/AnyValueDomain.h"

#include <gtest/gtest.h>

using tessiv::test::anyValue;

using tessiv::test::pumpMessages;
using tessiv::test::TreeUnderTest;

namespace {

const juce::Identifier value { "value" };

// An application value with a count of its changes, and a bridge on INPUTSOURCE [0] / value.
template <typename A, typename B>
struct Bridged
{
    explicit Bridged(TreeUnderTest& t, A initial = A {}) : tree(t), app(initial)
    {
        // The slot captures this, so the object must stay where it was constructed.
        connection = app.changed.connect([this](const A&) { ++changes; });
        // Makes the element but not its property, so a test can also start from a missing value.
        tree.node(SvIds::INPUTSOURCE, 0);
    }

    // Kept apart from the constructor so that the application's initial value is in place first.
    // Afterwards the application holds the tree's value: with 7 in the tree and 0 in the
    // application, both read 7.
    void build()
    {
        bridge = std::make_unique<SyncTreePropertyBridge<A, B>>(app, tree.client, 0, SyncPath { SvIds::INPUTSOURCE },
                                                                value, anyValue<B>());
        bridge->Push();
        // Building on a missing property puts its default into the tree, which the log counts as
        // an application write.
        tree.writes.clear();
        changes = 0;
    }

    juce::var inTree() { return tree.node(SvIds::INPUTSOURCE, 0)[value]; }

    TreeUnderTest& tree;
    Property_Base<A> app;
    int changes = 0;
    sigslot::scoped_connection connection;
    // Declared last and so destroyed first, while the application value it is linked to still
    // exists.
    std::unique_ptr<SyncTreePropertyBridge<A, B>> bridge;
};

struct TreePropertyBridge : ::testing::Test
{
    TreeUnderTest tree;
    void console(const juce::var& v) { tree.consoleSets(SvIds::INPUTSOURCE, 0, value, v); }
};

} // namespace

TEST_F(TreePropertyBridge, AValueTheTreeHoldsAlreadyIsNeitherCachedNorWritten)
{
    console(7);
    Bridged<int, int> b(tree);
    b.build();
    EXPECT_EQ(b.app.get(), 7);
    // 8 and back to 7 within one turn of the loop: when the pump runs, the value equals the tree's
    // again and no write is left to make.
    b.app.set(8);
    b.app.set(7);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
    EXPECT_EQ(b.bridge->treeProperty.get(), 7);
}

TEST_F(TreePropertyBridge, ChangesWithinOneLoopTurnGiveOneWriteOfTheLast)
{
    Bridged<int, int> b(tree);
    b.build();
    b.app.set(1);
    b.app.set(2);
    EXPECT_TRUE(tree.writes.empty()) << "nothing before the message loop runs";
    pumpMessages(5);
    ASSERT_EQ(tree.writesOf(value).size(), 1u);
    EXPECT_EQ((int) tree.writesOf(value)[0], 2);
    EXPECT_EQ(b.app.get(), 2) << "the echo changes nothing";
    // One for each set. An echo that signalled again would make it 3.
    EXPECT_EQ(b.changes, 2);
}

TEST_F(TreePropertyBridge, AConsoleChangeSetsTheApplicationOnceAndIsNotWrittenBack)
{
    Bridged<int, int> b(tree);
    b.build();
    console(42);
    EXPECT_EQ(b.app.get(), 42);
    EXPECT_EQ(b.changes, 1);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
}

TEST_F(TreePropertyBridge, AConsoleChangeWinsOverAWriteStillWaiting)
{
    Bridged<int, int> b(tree);
    b.build();
    b.app.set(5);
    // 9 lands in the tree while 5 is still waiting. The waiting write must be dropped, or the pump
    // would put 5 over the newer value.
    console(9);
    pumpMessages(5);
    EXPECT_TRUE(tree.writes.empty());
    EXPECT_EQ((int) b.inTree(), 9);
    EXPECT_EQ(b.app.get(), 9);
}

TEST_F(TreePropertyBridge, PowerAsAnIntegerKeepsTheConsolesNumberUntilTheApplicationChangesIt)
{
    // 2 reads as true, but true written back would be 1. So building must not write; only the two
    // later changes do, giving 0 and then 1.
    console(2);
    Bridged<bool, int> b(tree);
    b.build();
    EXPECT_TRUE(b.app.get());
    pumpMessages(5);
    EXPECT_EQ((int) b.inTree(), 2);
    b.app.set(false);
    pumpMessages(5);
    EXPECT_EQ((int) b.inTree(), 0);
    b.app.set(true);
    pumpMessages(5);
    EXPECT_EQ((int) b.inTree(), 1);
    EXPECT_EQ(tree.writes.size(), 2u);
}

TEST_F(TreePropertyBridge, ABytesFractionIsDroppedOnTheWayInAndTheTreeKeepsIt)
{
    console(3.7);
    Bridged<unsigned char, float> b(tree);
    b.build();
    EXPECT_EQ(b.app.get(), 3);
    pumpMessages(5);
    // Comparing as a double also shows that the value did not go back through a float, which would
    // have left about 3.70000005.
    EXPECT_DOUBLE_EQ((double) b.inTree(), 3.7);
    EXPECT_TRUE(tree.writes.empty());

    // Beyond a byte: the low eight bits; beyond an int: the nearest int's; NaN: 0.
    const std::pair<float, int> bytes[] = { { 300.9f, 44 }, { -1.5f, 255 }, { 3e10f, 128 }, { -3e10f, 0 },
                                            { std::nanf(""), 0 } };
    // 300.9 truncates to 300, which is 256 + 44. -1.5 truncates to -1, whose low byte is 255. 3e10
    // ends at 2147483520, the largest int a float holds exactly, with low byte 128; the greatest
    // int itself would give 255.
    for (const auto& [v, byte] : bytes)
        EXPECT_EQ(lowByteOfTruncated(v), byte) << v;
}

TEST_F(TreePropertyBridge, ALevelIsSentWithTheAnchorMinusOne)
{
    Bridged<float, SvSyncTypes::Mix::LevelWithAnchorT> b(tree);
    b.build();
    EXPECT_EQ(b.app.get(), -1.0f) << "a missing level is created as -1|-1";
    b.app.set(0.5f);
    pumpMessages(5);
    EXPECT_EQ(b.inTree().toString(), "0.5|-1");
}

TEST_F(TreePropertyBridge, DestroyingTheBridgeWritesWhatIsStillWaiting)
{
    Bridged<int, int> b(tree);
    b.build();
    b.app.set(11);
    // The waiting 11 is written during destruction, without a turn of the loop.
    b.bridge.reset();
    EXPECT_EQ((int) b.inTree(), 11);
    b.app.set(12);
    pumpMessages(5);
    EXPECT_EQ((int) b.inTree(), 11) << "the application value is no longer linked";
}

TEST_F(TreePropertyBridge, ABridgeByTargetHasItsOwnMirrorOfTheSameAddress)
{
    SyncProperty<int> target(tree.client, 0, SyncPath { SvIds::INPUTSOURCE }, value, anyValue<int>(), 4);
    EXPECT_EQ((int) tree.node(SvIds::INPUTSOURCE, 0)[value], 4);
    Property_Base<int> app { 0 };
    // Takes address, default and undo manager from the target, but keeps a value of its own.
    SyncTreePropertyBridge<int, int> bridge(app, target);
    EXPECT_EQ(bridge.treeProperty.index, 0);
    EXPECT_EQ(bridge.treeProperty.name, value);
    EXPECT_EQ(bridge.treeProperty.defaultValue, 4);
    EXPECT_EQ(bridge.treeProperty.undoManager, target.undoManager);
    bridge.Push();
    EXPECT_EQ(app.get(), 4);

    app.set(6);
    // The bridge's mirror shows the new value at once, before the tree has it.
    EXPECT_EQ(bridge.treeProperty.get(), 6);
    EXPECT_EQ(target.get(), 4) << "the target hears of it through the tree";
    pumpMessages(5);
    EXPECT_EQ(target.get(), 6);
}

TEST_F(TreePropertyBridge, BuildingOnAMissingPropertyCreatesItWithTheDefault)
{
    // The application starts as true, yet the property's default, false, wins when the tree has no
    // value.
    Bridged<bool, bool> b(tree, true);
    b.build();
    EXPECT_FALSE(b.app.get());
    EXPECT_TRUE(b.inTree().isBool());
    EXPECT_FALSE((bool) b.inTree());
}

TEST_F(TreePropertyBridge, SettlingKeepsAnApplicationValueTheTreeCannotHoldInStepWithIt)
{
    Bridged<int, int> b(tree);
    b.build();
    // Anything above 10 goes out as -1. With settling on, the application is set to that result at
    // once: 50 becomes -1 before the pump. 70 also becomes -1, but the tree holds -1 by then, so
    // there is still just one write.
    b.bridge->toRemote = [](int v) { return v > 10 ? -1 : v; };
    b.bridge->settleApplicationValue = true;
    b.app.set(50);
    EXPECT_EQ(b.app.get(), -1);
    pumpMessages(5);
    EXPECT_EQ((int) b.inTree(), -1);
    b.app.set(70);
    EXPECT_EQ(b.app.get(), -1) << "also when the tree holds that value already";
    pumpMessages(5);
    EXPECT_EQ(tree.writes.size(), 1u);
}
