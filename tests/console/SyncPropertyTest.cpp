/*
 * Tests the properties that mirror a console's state, running a SyncMultiClient against a
 * LoopbackConsole in the same process. A property's write goes into client.tree and from there
 * over the link to console.state; a change made in console.state travels the other way and ends in
 * the property's listeners. The test thread pumps the message loop itself, so a test decides when
 * queued writes and link messages get their turn, and most tests set up console.state first,
 * connect, act and then pump until both sides agree. A full sync replaces client.tree, after which
 * properties have to bind to nodes of the new tree. The plain TEST cases check value conversion
 * and the look-up of children by type without a link.
 */
#include "console/ConsoleTypes.h"
#include "console/SoundPads.h"
#include "console/SyncProperty.h"

#include "support/AnyValueDomain.h"
#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <thread>

using tessiv::test::anyValue;

using tessiv::test::LoopbackConsole;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

// Keeps what a property tells its listeners, in order of arrival. about and oldWhenAbout grow
// together, so entries at one position belong to one announcement: for a change from 0.5 to 0.75,
// about gets 0.75, oldWhenAbout gets 0.5, and changed gets 0.75 afterwards.
template <typename T>
struct Recorder final : SyncPropertyBase<T>::Listener
{
    void valueChanged(SyncPropertyBase<T>& p) override
    {
        changed.push_back(p.get());
        // The value is recorded first, so the notification in which the listener leaves still
        // counts. The removal happens inside the property's own walk over its listeners, which is
        // the situation a test wants when it sets this flag.
        if (removeSelfOnChange)
            p.removeListener(this);
    }
    void aboutToChange(SyncPropertyBase<T>& p, const T& v) override
    {
        about.push_back(v);
        oldWhenAbout.push_back(p.get());
    }
    std::vector<T> changed, about, oldWhenAbout;
    bool removeSelfOnChange = false;
};

struct ConsoleFixture : ::testing::Test
{
    SyncMultiClient client;
    LoopbackConsole console { client };
    int syncsSeen = 0;

    struct Counter : juce::ChangeListener
    {
        // Points at the fixture's syncsSeen. The fixture's constructor sets it, and SetUp
        // registers the counter only after that, so the callback finds a valid pointer.
        int* n;
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++*n; }
    } counter;

    ConsoleFixture() { counter.n = &syncsSeen; }

    void SetUp() override { client.addChangeListener(&counter); }
    // Unregisters while all members still exist: counter is declared after client and so is
    // destroyed before it, and client would otherwise be left with a pointer to a dead listener.
    void TearDown() override { client.removeChangeListener(&counter); }

    // Connects and waits until the full sync was applied and announced.
    void connect()
    {
        // The count is compared with its value at the start, not with a fixed number, so the
        // helper also works for a later connection: with 2 announcements seen so far it waits for
        // the third.
        const int before = syncsSeen;
        console.connect();
        ASSERT_TRUE(pumpUntil([&] { return syncsSeen > before; }));
    }
    void fullSyncAgain()
    {
        const int before = syncsSeen;
        console.sendFullSync();
        ASSERT_TRUE(pumpUntil([&] { return syncsSeen > before; }));
    }
    // isEquivalentTo compares types, properties and children all the way down. The == of
    // ValueTree, used in many expectations below, asks something else: whether two handles refer
    // to the very same node.
    bool treesEqual() const { return client.tree.isEquivalentTo(console.state); }
    // Waits for both sides to hold the same content but does not report a timeout, so tests check
    // what they need after the call. It is no help while a NaN is in the trees, since a NaN equals
    // nothing; settleWith serves there.
    void settle() { pumpUntil([&] { return treesEqual(); }); }

    // Asking is enough to create the node on the console when it is missing. A test that wants to
    // show a node does not exist has to use getChildWithName instead.
    juce::ValueTree consoleNode(const char* type) { return console.state.getOrCreateChildWithName(type, nullptr); }
};

} // namespace

TEST_F(ConsoleFixture, BeforeTheFirstFullSyncOnlyTheCacheChanges)
{
    // Made without any tree to bind to, the property starts from its default 4. The two writes
    // below change just what get() returns, to 7 and then to 8.
    SyncProperty<int> level(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>(), 4);
    Recorder<int> r;
    level.addListener(&r);
    EXPECT_EQ(level.get(), 4);
    EXPECT_FALSE(level.isBound());
    level.set(7);
    level.setAsync(8);
    // Gives the queued write its turn. There is still no tree for it to go into, so the value
    // stays in the property and no listener is called.
    pumpMessages();
    EXPECT_EQ(level.get(), 8);
    EXPECT_TRUE(r.changed.empty());
    EXPECT_FALSE(client.tree.isValid());
    // r is declared after level and so is destroyed first. It is taken out while both exist, so
    // the property is not left with a pointer to a dead listener; the other tests do the same for
    // the same reason.
    level.removeListener(&r);
}

TEST_F(ConsoleFixture, EveryFullSyncRebindsAndNotifiesOnce)
{
    // Set before the connection, so the value 2 arrives with the first full sync and not as a
    // single change.
    consoleNode("SYSTEM").setProperty("systemChannelSelected", 2, nullptr);
    SyncProperty<int> selected(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    Recorder<int> r;
    selected.addListener(&r);

    connect();
    EXPECT_TRUE(selected.isBound());
    EXPECT_EQ(selected.get(), 2);
    EXPECT_EQ(r.changed, (std::vector<int> { 2 }));

    fullSyncAgain();
    EXPECT_EQ(r.changed, (std::vector<int> { 2, 2 })) << "notified again although unchanged";
    // The second full sync brought a new tree. A property still holding its old node would give
    // the right value here but have another root, and later changes would pass it by.
    EXPECT_EQ(selected.node.getRoot(), client.tree);
    selected.removeListener(&r);
}

TEST_F(ConsoleFixture, WritesReachTheConsoleAndConsoleChangesReachListeners)
{
    connect();
    // 0.25, 0.5 and 0.75 are exact in binary, so they survive the way from float to double and
    // back and can be compared for equality.
    SyncProperty<float> level(client, { "OUTPUT" }, "outputMonLevel", anyValue<float>(), 0.25f);
    Recorder<float> r;
    level.addListener(&r);
    settle();
    EXPECT_DOUBLE_EQ((double) console.state.getChildWithName("OUTPUT")["outputMonLevel"], 0.25)
        << "the missing property took its default, and the console got it";

    level.set(0.5f);
    EXPECT_EQ(r.about, (std::vector<float> { 0.5f }));
    EXPECT_EQ(r.changed, (std::vector<float> { 0.5f })) << "listeners hear a set before it returns";
    settle();
    EXPECT_DOUBLE_EQ((double) console.state.getChildWithName("OUTPUT")["outputMonLevel"], 0.5);

    // A set of the value the tree holds changes nothing.
    const int messages = console.messagesFromApp();
    // The tree holds 0.5 already, so this set must neither send a message nor call a listener. The
    // pump after it would bring out a message that was merely delayed.
    level.set(0.5f);
    pumpMessages();
    EXPECT_EQ(console.messagesFromApp(), messages);
    EXPECT_EQ(r.changed.size(), 1u);

    // Changed on the console's side, so it has to cross the link before the property sees it. One
    // change was recorded for the first set and none for the repeated one, so this is the second.
    console.state.getChildWithName("OUTPUT").setProperty("outputMonLevel", 0.75, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return r.changed.size() == 2; }));
    EXPECT_EQ(r.about.back(), 0.75f);
    EXPECT_EQ(r.oldWhenAbout.back(), 0.5f) << "get still gives the old value in aboutToChange";
    EXPECT_EQ(level.get(), 0.75f);
    level.removeListener(&r);
}

TEST_F(ConsoleFixture, AsyncWritesFromAnotherThreadMergeIntoOne)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    // Creating the property wrote its default into the tree. That write has to be through before
    // the messages are counted, or it would be taken for the asynchronous one.
    settle();
    const int before = console.messagesFromApp();

    std::thread worker([&] { p.setAsync(1); p.setAsync(2); p.setAsync(3); });
    // The test thread pumps nothing before the worker has ended, so all three values are in before
    // a write can go out. The merge into one message is therefore certain and does not depend on
    // timing.
    worker.join();
    // setAsync changes what get() returns at once, on the calling thread; the tree and the console
    // follow when messages are pumped.
    EXPECT_EQ(p.get(), 3);
    ASSERT_TRUE(pumpUntil([&] { return (int) consoleNode("SYSTEM")["systemChannelSelected"] == 3; }));
    // Pumps on after the value has arrived, so a second, superfluous write would show up in the
    // count.
    pumpMessages();
    EXPECT_EQ(console.messagesFromApp(), before + 1) << "one write, carrying the latest value";
}

TEST_F(ConsoleFixture, FirstAsyncWritesRacingFromSeveralThreadsStillMergeIntoOne)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>(), 0);
    settle();
    const int before = console.messagesFromApp();

    // None of these threads finds a write machinery made yet: they all race to make it.
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    // The threads write 1 to 4, none of them the 0 the tree holds. Whichever comes last, its value
    // differs from the tree's and so has to produce a message.
    for (int t = 1; t <= 4; ++t)
        workers.emplace_back([&, t]
        {
            // Holds every thread back until all of them have been started, so that their first
            // calls to setAsync fall as close together as possible.
            while (! go.load())
                std::this_thread::yield();
            p.setAsync(t);
        });
    go = true;
    for (auto& w : workers)
        w.join();
    EXPECT_TRUE(p.isWritePending());
    // Which thread was last is open, so the winner is read from the property. It cannot change any
    // more: the threads have been joined and no console change is under way.
    const int last = p.get();
    ASSERT_TRUE(pumpUntil([&] { return (int) consoleNode("SYSTEM")["systemChannelSelected"] == last; }));
    pumpMessages();
    EXPECT_EQ(console.messagesFromApp(), before + 1) << "one write, carrying the latest value";
    EXPECT_FALSE(p.isWritePending());
}

TEST_F(ConsoleFixture, StepsAndTogglesFromSeveralThreadsAreNoneLost)
{
    connect();
    SyncProperty<int> count(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>(), 0);
    SyncProperty<bool> flag(client, { "GUI" }, "flag", anyValue<bool>(), false);
    SyncProperty<juce::String> name(client, { "GUI" }, "name", anyValue<juce::String>(), juce::String());
    settle();

    // Each thread steps up and down, toggles an even number of times and writes a text; every
    // step lands once, whichever thread another interrupts.
    constexpr int threads = 4, rounds = 2000;
    std::atomic<bool> go { false };
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t]
        {
            while (! go.load())
                std::this_thread::yield();
            for (int i = 0; i < rounds; ++i)
            {
                // One round adds 3 and takes away 1, a gain of 2. With 4 threads and 2000 rounds
                // the sum is 4 * 2000 * 2 = 16000, and one step lost between a read and a write
                // would leave a different number.
                count.increment(3);
                count.decrement(1);
                // Two toggles a round make 16000 in all, an even number, so the flag has to end
                // where it began, at false.
                flag.toggle();
                flag.toggle();
                // The name starts empty, but each thread writes before it reads. From then on a
                // read can give its own text or another thread's, and an empty one would mean it
                // saw a half-finished write.
                name.setAsync("thread " + juce::String(t));
                if (name.get().isEmpty())
                    ADD_FAILURE() << "a text read while another thread wrote it came out empty";
            }
        });
    go = true;
    for (auto& w : workers)
        w.join();
    EXPECT_EQ(count.get(), threads * rounds * 2);
    EXPECT_FALSE(flag.get());
    EXPECT_TRUE(name.get().startsWith("thread "));
    // The steps changed the property's own value on the worker threads; the total still has to
    // reach the console once the test thread pumps.
    ASSERT_TRUE(pumpUntil([&] { return (int) consoleNode("SYSTEM")["systemChannelSelected"] == threads * rounds * 2; }));
}

TEST_F(ConsoleFixture, AConsoleChangeCancelsAPendingWrite)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    settle();
    Recorder<int> r;
    p.addListener(&r);

    // Sets the held value to 9 and queues the write. No listener hears of the 9 yet, which is why
    // the record at the end holds 5 alone.
    p.setAsync(9);
    EXPECT_TRUE(p.isWritePending());
    // The console's change is applied before the write gets its turn.
    client.tree.getChildWithName("SYSTEM").setProperty("systemChannelSelected", 5, nullptr);
    // The change of the tree takes effect in the property at once, without pumping: the later
    // value wins and the queued 9 is dropped.
    EXPECT_FALSE(p.isWritePending());
    EXPECT_EQ(p.get(), 5);
    // If the queued write were still alive, it would run here and put 9 over the console's 5.
    pumpMessages();
    EXPECT_EQ(p.get(), 5);
    EXPECT_EQ(r.changed, (std::vector<int> { 5 }));
    p.removeListener(&r);
}

TEST_F(ConsoleFixture, AConsoleValueThePropertyRefusesLeavesAPendingWriteToGoOut)
{
    connect();
    SyncProperty<float> p(client, { "DUCKER" }, "duckerDepth", anyValue<float>(), -6.0f);
    // Both ends belong to the range: the double 0.0 and -12.0 would be held, while 40.0 below lies
    // outside and a NaN lies in no range.
    p.acceptOnly(-12.0f, 0.0f);
    settle();

    p.setAsync(-3.0f);
    ASSERT_TRUE(p.isWritePending());
    // A NaN, and a number past the range, come in before the user's write gets its turn.
    client.tree.getChildWithName("DUCKER").setProperty("duckerDepth", std::numeric_limits<double>::quiet_NaN(), nullptr);
    client.tree.getChildWithName("DUCKER").setProperty("duckerDepth", 40.0, nullptr);
    // This differs from the test before in one point: a value that the property refuses does not
    // count as newer than the user's -3, so the write stays queued.
    EXPECT_TRUE(p.isWritePending());
    pumpMessages();
    EXPECT_FALSE(p.isWritePending());
    EXPECT_EQ(p.get(), -3.0f);
    // The tree held the refused 40 until the queued write replaced it, so the user's value wins in
    // the tree as well as in the property.
    EXPECT_EQ((double) client.tree.getChildWithName("DUCKER")["duckerDepth"], -3.0);
}

TEST_F(ConsoleFixture, DestroyingAPropertyCarriesOutItsPendingWrite)
{
    connect();
    {
        SyncProperty<bool> p(client, { "EMERGENCYMUTE" }, "emergencyMuteActive", anyValue<bool>());
        p.setAsync(true);
    }
    // Nothing has been pumped since setAsync, so the value can only have come into the tree from
    // the destructor. Without that, closing a view right after a user's action would lose the
    // action.
    EXPECT_TRUE((bool) client.tree.getChildWithName("EMERGENCYMUTE")["emergencyMuteActive"]);
    settle();
    EXPECT_TRUE((bool) console.state.getChildWithName("EMERGENCYMUTE")["emergencyMuteActive"]);
}

TEST_F(ConsoleFixture, AnAbsentIndexedElementIsNeverStoodInForByAnother)
{
    // Sources 0 to 2 exist on the console; nothing beyond.
    for (int i = 0; i < 3; ++i)
    {
        // The sources get the values 10, 11 and 12. As each differs from the default 1 and from 98
        // and 99, a write that landed on the wrong element would be seen.
        juce::ValueTree source("INPUTSOURCE");
        source.setProperty("inputPower", i + 10, nullptr);
        console.state.appendChild(source, nullptr);
    }
    connect();

    // Element 11 is absent, and with three elements the next free place is 3. Creating one here
    // would put the property on the wrong element, so it stays unbound and keeps its values to
    // itself.
    SyncProperty<int> sounds(client, 11, { "INPUTSOURCE" }, "inputPower", anyValue<int>(), 1);
    EXPECT_FALSE(sounds.isBound());
    EXPECT_EQ(sounds.get(), 1);
    sounds.set(99);
    sounds.setAsync(98);
    pumpMessages();
    settle();
    EXPECT_EQ(countChildrenOfType(client.tree, "INPUTSOURCE"), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((int) console.state.getChild(i)["inputPower"], i + 10) << "element " << i << " untouched";

    // The next element of its type is created and bound.
    SyncProperty<int> next(client, 3, { "INPUTSOURCE" }, "inputPower", anyValue<int>(), 1);
    EXPECT_TRUE(next.isBound());
    settle();
    EXPECT_EQ(countChildrenOfType(console.state, "INPUTSOURCE"), 4);

    // The console adds the elements later: the property binds as its element arrives.
    Recorder<int> r;
    sounds.addListener(&r);
    // Adds elements 4 to 11 with the values 54 to 61. Until the last one there is no element 11,
    // so the property has to keep watching the parent and bind at the twelfth.
    for (int i = 4; i < 12; ++i)
        console.state.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputPower", 50 + i, nullptr), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return sounds.isBound(); }));
    EXPECT_EQ(sounds.get(), 61);
    // One notification, from the unsent 98 to the console's 61. The local value gives way when the
    // property binds and is not written over the console's.
    EXPECT_EQ(r.changed, (std::vector<int> { 61 }));
    EXPECT_EQ(sounds.node, getChildOfTypeAt(client.tree, "INPUTSOURCE", 11));

    // And a full sync binds it as well.
    fullSyncAgain();
    EXPECT_TRUE(sounds.isBound());
    EXPECT_EQ(sounds.get(), 61);
    sounds.removeListener(&r);
}

TEST_F(ConsoleFixture, OfTheNegativeIndicesOnlyMinusOneAddressesAnElement)
{
    for (int i = 0; i < 3; ++i)
        console.state.appendChild(juce::ValueTree("CHANNEL").setProperty("channelDepth", i, nullptr), nullptr);
    // The smallest int is among them because it has no positive counterpart: negating it, or
    // taking 1 from it, would overflow.
    const int negatives[] { -2, -3, std::numeric_limits<int>::min() };
    // For elsewhere even the parent is missing. An index that addresses nothing must not cause the
    // nodes on the way to be created either.
    const SyncPath channel { "CHANNEL" }, elsewhere { "NOWHERE", "LEAF" };

    // Made before the first full sync, made after it, and moved there from a bound element.
    std::vector<std::unique_ptr<SyncProperty<int>>> props;
    for (int index : negatives)
        props.push_back(
            std::make_unique<SyncProperty<int>>(client, index, channel, "channelDepth", anyValue<int>(), 50));
    connect();
    for (int index : negatives)
    {
        props.push_back(
            std::make_unique<SyncProperty<int>>(client, index, channel, "channelDepth", anyValue<int>(), 50));
        props.push_back(std::make_unique<SyncProperty<int>>(client, index, elsewhere, "x", anyValue<int>(), 50));
        // Bound to element 1 at first, so the move has to let go of a real node. If it did not,
        // the writes of 70 and 71 below would end up in that element.
        props.push_back(std::make_unique<SyncProperty<int>>(client, 1, channel, "channelDepth", anyValue<int>(), 50));
        props.back()->retarget(index, channel, "channelDepth");
    }
    // -1 stands for the first element of its type, the way a path without an index is addressed;
    // it is compared with index 0 here.
    SyncProperty<int> first(client, -1, channel, "channelDepth", anyValue<int>(), 50);
    EXPECT_EQ(first.node, getChildOfTypeAt(client.tree, "CHANNEL", 0));

    for (auto& p : props)
    {
        SCOPED_TRACE(p->index);
        EXPECT_FALSE(p->isBound());
        p->set(70);
        p->setAsync(71);
        EXPECT_EQ(p->get(), 71);
    }
    pumpMessages();
    settle();
    // A full sync makes every property look for its element again, so a refusal at creation alone
    // would not be enough.
    fullSyncAgain();
    for (auto& p : props)
        EXPECT_FALSE(p->isBound()) << p->index;
    settle();
    EXPECT_EQ(countChildrenOfType(console.state, "CHANNEL"), 3);
    EXPECT_FALSE(console.state.getChildWithName("NOWHERE").isValid());
    // The elements keep their own values 0, 1 and 2; neither the default 50 nor the written 70 and
    // 71 has reached one of them.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ((int) getChildOfTypeAt(console.state, "CHANNEL", i)["channelDepth"], i) << "element " << i;
}

TEST_F(ConsoleFixture, ElementsMissingAtAFullSyncAreCreatedInIndexOrder)
{
    // The console has the first transmitter slot and no headphone output.
    consoleNode("RADIO").appendChild(juce::ValueTree("RADIOTX").setProperty("x", 7, nullptr), nullptr);
    struct Case
    {
        SyncPath path;
        int index;
    };
    // As views make them, before the first full sync: each group in ascending order, then a lone
    // element whose predecessor nobody asks for.
    const Case cases[] {
        { { "HEADPHONE" }, 0 },        { { "HEADPHONE" }, 1 },        { { "HEADPHONE" }, 2 },
        { { "HEADPHONE" }, 3 },        { { "RADIO", "RADIOTX" }, 0 }, { { "RADIO", "RADIOTX" }, 1 },
        { { "RADIO", "RADIOTX" }, 2 }, { { "HEADPHONE" }, 5 },
    };
    std::vector<std::unique_ptr<SyncProperty<int>>> props;
    std::vector<std::unique_ptr<Recorder<int>>> heard;
    // Two properties for each case, so props[2 * i] and props[2 * i + 1] belong to cases[i]. Two
    // on one element also show that the second finds the element the first had created and does
    // not add another.
    for (const auto& c : cases)
        for (const char* name : { "x", "y" })
        {
            props.push_back(std::make_unique<SyncProperty<int>>(client, c.index, c.path, name, anyValue<int>(), 1));
            // Held by pointer because a property keeps the listener's address, which must not move
            // when the vector grows.
            heard.push_back(std::make_unique<Recorder<int>>());
            props.back()->addListener(heard.back().get());
        }
    // Properties made last rebind first, so the tree is asked for the higher indices before the
    // lower ones. Headphone 3 can be appended only once 0 to 2 exist, so those that are too early
    // have to wait until the rest have been created in ascending order.
    connect();

    for (std::size_t i = 0; i < props.size(); ++i)
    {
        // The pairing undone: props 14 and 15 both give case 7, the lone headphone 5.
        const auto& c = cases[i / 2];
        auto& p = *props[i];
        SCOPED_TRACE(p.path.back().toString() + " " + juce::String(c.index) + " " + p.name.toString());
        // Even a property that finds no element tells its listeners after a full sync, with the
        // value it holds.
        ASSERT_FALSE(heard[i]->changed.empty());
        EXPECT_EQ(heard[i]->changed.back(), p.get());
        // Headphones 0 to 3 exist and nobody asks for 4. Appending one for index 5 would make it
        // element 4, so the property remains unbound.
        if (c.index == 5)
        {
            EXPECT_FALSE(p.isBound());
            continue;
        }
        ASSERT_TRUE(p.isBound());
        // For a path of one name the parent is the tree itself, for RADIO and RADIOTX it is the
        // RADIO node. The comparison is by identity: the property must sit on the very node at
        // that position.
        EXPECT_EQ(p.node, getChildOfTypeAt(getOrCreatePath(c.path, client.tree, nullptr), c.path.back(), c.index));
        // The console sent x = 7 for the first RADIOTX and nothing else, so all other properties,
        // the y of that same node included, hold the default 1.
        const bool setByConsole = c.path.size() == 2 && c.index == 0 && p.name == juce::Identifier("x");
        EXPECT_EQ(p.get(), setByConsole ? 7 : 1);
    }
    settle();
    EXPECT_TRUE(treesEqual());
    EXPECT_EQ(countChildrenOfType(console.state, "HEADPHONE"), 4) << "created in the mirror, sent to the console";
    EXPECT_EQ(countChildrenOfType(console.state.getChildWithName("RADIO"), "RADIOTX"), 3);
    for (std::size_t i = 0; i < props.size(); ++i)
        props[i]->removeListener(heard[i].get());
}

TEST_F(ConsoleFixture, AnElementRemovedWhileAFullSyncRebindsIsNotBoundAgain)
{
    for (int i = 0; i < 4; ++i)
        console.state.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputPower", 10 + i, nullptr), nullptr);
    connect();
    // Two mirrors of one address; the one made last rebinds first after a full sync.
    SyncProperty<int> second(client, 2, { "INPUTSOURCE" }, "inputPower", anyValue<int>());
    SyncProperty<int> first(client, 2, { "INPUTSOURCE" }, "inputPower", anyValue<int>());
    EXPECT_EQ(first.get(), 12);

    // A listener of the first to rebind removes that element from the new tree.
    struct Remover final : SyncPropertyBase<int>::Listener
    {
        // Off while the tests sets up and switched on right before the full sync; that it is off
        // again afterwards proves the removal took place.
        bool armed = false;
        void valueChanged(SyncPropertyBase<int>& p) override
        {
            if (armed && p.node.getParent().isValid())
            {
                // Switched off before the removal, so a notification that the removal itself sets
                // off cannot remove a second element.
                armed = false;
                p.node.getParent().removeChild(p.node, nullptr);
            }
        }
    } remover;
    first.addListener(&remover);
    remover.armed = true;
    fullSyncAgain();
    EXPECT_FALSE(remover.armed);

    // The other mirror finds the element that is third now, not the removed one.
    EXPECT_EQ(countChildrenOfType(client.tree, "INPUTSOURCE"), 3);
    // The elements hold 10, 11, 12 and 13. With the 12 gone, the one at index 2 is the 13, and the
    // mirror that rebinds second has to look it up after the removal, not use a node found before
    // it.
    EXPECT_EQ(second.node, getChildOfTypeAt(client.tree, "INPUTSOURCE", 2));
    EXPECT_EQ(second.get(), 13);
    first.removeListener(&remover);
}

// A mirror whose element the new tree lacks waits until the others have bound; when a listener
// of another destroys it meanwhile (a page closed by what the new tree says), the rebinding leaves
// it alone (it called the gone mirror: the application ended).
TEST_F(ConsoleFixture, AMirrorDestroyedWhileAFullSyncRebindsIsNotCalledAfterwards)
{
    console.state.appendChild(juce::ValueTree("INPUTSOURCE").setProperty("inputPower", 10, nullptr), nullptr);
    connect();
    SyncProperty<int> watched(client, 0, { "INPUTSOURCE" }, "inputPower", anyValue<int>());
    // Made after `watched`, so it rebinds first: its element is missing and not the next of its
    // type, so it is held back.
    auto waiting = std::make_unique<SyncProperty<int>>(client, 3, SyncPath { "HEADPHONE" }, "x", anyValue<int>(), 1);
    struct Closer final : SyncPropertyBase<int>::Listener
    {
        // Points at the owning unique_ptr and not at the mirror, so that the reset leaves the test
        // with a null pointer to check. A further call would reset an empty pointer, which does
        // nothing.
        std::unique_ptr<SyncProperty<int>>* victim = nullptr;
        void valueChanged(SyncPropertyBase<int>&) override
        {
            if (victim != nullptr)
                victim->reset();
        }
    } closer;
    closer.victim = &waiting;
    watched.addListener(&closer);
    fullSyncAgain(); // every mirror tells its listeners once
    // Shows that the listener did run during the rebinding, while this mirror was still waiting
    // for its turn.
    EXPECT_EQ(waiting, nullptr);
    EXPECT_EQ(watched.get(), 10);
    watched.removeListener(&closer);
}

TEST_F(ConsoleFixture, IndexedNodesAreAppendedAsTheIndicesRequire)
{
    struct Case
    {
        SyncPath path;
        int index;
        const char* type;
        int expectedCount;
    };
    connect();
    // Each case adds one node to what the cases before it made.
    const Case cases[] {
        { { "RADIO", "RADIOTX" }, 0, "RADIOTX", 1 },
        { { "RADIO", "RADIOTX" }, 1, "RADIOTX", 2 },
        { { "RADIO", "RADIOTX" }, 1, "RADIOTX", 2 },
        { { "HEADPHONE" }, 0, "HEADPHONE", 1 },
        { { "HEADPHONE" }, 1, "HEADPHONE", 2 },
        { { "RADIO", "RADIOTX" }, 3, "RADIOTX", 2 },
    };
    // All properties are kept to the end, so the nodes of earlier cases are compared while their
    // properties are still bound to them.
    std::vector<std::unique_ptr<SyncProperty<int>>> props;
    for (const auto& c : cases)
    {
        props.push_back(std::make_unique<SyncProperty<int>>(client, c.index, c.path, "x", anyValue<int>(), 1));
        auto parent = getOrCreatePath(c.path, client.tree, nullptr);
        // The third case asks for a slot that is there already and shares it, so the count stays
        // 2. The last asks for slot 3 when slot 2 is missing, so nothing is appended and the count
        // stays 2 as well.
        EXPECT_EQ(countChildrenOfType(parent, c.type), c.expectedCount) << c.type << " " << c.index;
    }
    EXPECT_EQ(props[1]->node, getChildOfTypeAt(client.tree.getChildWithName("RADIO"), "RADIOTX", 1));
    EXPECT_EQ(props[1]->node, props[2]->node);
    EXPECT_FALSE(props[5]->isBound());
    settle();
    EXPECT_TRUE(treesEqual());
}

TEST_F(ConsoleFixture, AChangeReachesEveryMirrorOfItsPropertyOnceAndNoOtherProperty)
{
    connect();
    // Mirrors of two properties of one node, and of the same name on a sibling node.
    SyncProperty<int> a1(client, 0, { "CHANNEL" }, "channelDepth", anyValue<int>());
    // Same node as the first mirror but another name, while `other` below has the same name on
    // another node. Together they show that node and name both have to match before a listener is
    // called.
    SyncProperty<int> b1(client, 0, { "CHANNEL" }, "channelPunch", anyValue<int>());
    SyncProperty<int> a2(client, -1, { "CHANNEL" }, "channelDepth", anyValue<int>());
    SyncProperty<int> other(client, 1, { "CHANNEL" }, "channelDepth", anyValue<int>());
    // The cast selects the constructor that takes the base class, which makes a further mirror of
    // the same address.
    SyncProperty<int> a3(static_cast<const SyncPropertyBase<int>&>(a1));
    Recorder<int> ra1, rb1, ra2, rOther, ra3;
    a1.addListener(&ra1);
    b1.addListener(&rb1);
    a2.addListener(&ra2);
    other.addListener(&rOther);
    a3.addListener(&ra3);
    ASSERT_EQ(a1.node, a2.node);

    // The change is made through a handle fetched from the tree, not through one of the mirrors.
    // All handles share the node, so it must not matter which of them a change comes through.
    client.tree.getChild(client.tree.indexOf(a1.node)).setProperty("channelDepth", 7, nullptr);
    for (auto* r : { &ra1, &ra2, &ra3 })
        EXPECT_EQ(r->changed, (std::vector<int> { 7 }));
    EXPECT_TRUE(rb1.changed.empty());
    EXPECT_TRUE(rOther.changed.empty());

    // A change further down the tree is no change of the node's own properties.
    a1.node.appendChild(juce::ValueTree("SUB").setProperty("channelDepth", 3, nullptr), nullptr);
    // A listener on a ValueTree is also told of changes below its node. The child's property has
    // the same name, so comparing the name alone would wrongly give the mirrors the 4.
    a1.node.getChild(0).setProperty("channelDepth", 4, nullptr);
    EXPECT_EQ(ra1.changed, (std::vector<int> { 7 }));
    for (auto* p : { &a1, &a2, &a3 })
        EXPECT_EQ(p->get(), 7);
    a1.removeListener(&ra1);
    b1.removeListener(&rb1);
    a2.removeListener(&ra2);
    other.removeListener(&rOther);
    a3.removeListener(&ra3);
}

TEST_F(ConsoleFixture, MirrorsMadeOrDroppedDuringAChangeOfTheirNode)
{
    connect();
    // The path's type is spelled out because make_unique cannot deduce one from a bare brace list.
    auto first
        = std::make_unique<SyncProperty<int>>(client, SyncPath { "GUI" }, "screenBrightness", anyValue<int>(), 10);
    auto second
        = std::make_unique<SyncProperty<int>>(client, SyncPath { "GUI" }, "screenBrightness", anyValue<int>(), 10);
    std::unique_ptr<SyncProperty<int>> made;
    Recorder<int> rSecond, rMade;
    second->addListener(&rSecond);

    // The first mirror's listener drops the second and makes a third, inside the change.
    struct Reshaper final : SyncPropertyBase<int>::Listener
    {
        std::function<void()> action;
        void valueChanged(SyncPropertyBase<int>&) override
        {
            // The action is taken out before it runs, so it happens once even if running it leads
            // to another notification. It also keeps the running function in a local variable,
            // apart from the member a test may assign again.
            if (auto a = std::exchange(action, nullptr))
                a();
        }
    } reshaper;
    reshaper.action = [&]
    {
        second->removeListener(&rSecond);
        // The second mirror is destroyed while the change that it has yet to hear of is still
        // being passed round, so the walk must not rely on a list of mirrors taken at its start.
        second.reset();
        made = std::make_unique<SyncProperty<int>>(client, SyncPath { "GUI" }, "screenBrightness", anyValue<int>(), 10);
        made->addListener(&rMade);
    };
    first->addListener(&reshaper);
    const auto gui = first->node;
    // Goes through the parent to get a fresh handle, as gui is const and setProperty is not.
    gui.getParent().getChild(gui.getParent().indexOf(gui)).setProperty("screenBrightness", 20, nullptr);
    EXPECT_EQ(second, nullptr);
    EXPECT_TRUE(rSecond.changed.empty()) << "a mirror dropped before its turn is not called";
    EXPECT_TRUE(rMade.changed.empty()) << "a mirror made during the change hears the next one";
    // The tree already holds 20 when the third mirror is made, so it reads the new value while
    // binding. Telling it of the change as well would announce a value it has from the start.
    EXPECT_EQ(made->get(), 20);

    first->node.setProperty("screenBrightness", 30, nullptr);
    EXPECT_EQ(rMade.changed, (std::vector<int> { 30 }));

    // The node's last mirrors leave it inside its change: one is dropped, the other moves to
    // another node. The node's next change and new mirrors work as before.
    made->removeListener(&rMade);
    reshaper.action = [&]
    {
        // Now the node loses its last mirrors during its own change: this one is destroyed and the
        // next line moves the other away. Whatever is kept for the node must outlive the walk that
        // is still using it.
        made.reset();
        first->retarget(-1, SyncPath { "OUTPUT" }, "outputMonLevel");
    };
    client.tree.getChildWithName("GUI").setProperty("screenBrightness", 40, nullptr);
    EXPECT_EQ(made, nullptr);
    EXPECT_EQ(first->node, client.tree.getChildWithName("OUTPUT"));
    // Changes the node while no mirror is on it; the new mirror below has to pick up this 50 from
    // the tree.
    client.tree.getChildWithName("GUI").setProperty("screenBrightness", 50, nullptr);

    SyncProperty<int> again(client, { "GUI" }, "screenBrightness", anyValue<int>(), 10);
    Recorder<int> rAgain;
    again.addListener(&rAgain);
    EXPECT_EQ(again.get(), 50);
    client.tree.getChildWithName("GUI").setProperty("screenBrightness", 60, nullptr);
    EXPECT_EQ(rAgain.changed, (std::vector<int> { 60 }));
    settle();
    EXPECT_EQ((int) console.state.getChildWithName("GUI")["screenBrightness"], 60);
    again.removeListener(&rAgain);
    first->removeListener(&reshaper);
}

TEST_F(ConsoleFixture, PathsDeeperThanTheHeldOnesWorkAlike)
{
    connect();
    const SyncPath deep { "A", "B", "C", "D", "E", "LEAF" };
    const SyncPath copy = deep;
    EXPECT_EQ(copy, deep);
    // Differs in the sixth name alone, so a comparison that stops after the first few would call
    // the two equal.
    EXPECT_NE(copy, (SyncPath { "A", "B", "C", "D", "E", "OTHER" }));
    EXPECT_EQ(copy.size(), 6u);
    EXPECT_EQ(copy.back(), juce::Identifier("LEAF"));

    SyncProperty<int> p(client, 0, deep, "x", anyValue<int>(), 3);
    ASSERT_TRUE(p.isBound());
    EXPECT_TRUE(p.node.hasType("LEAF"));
    // The five names before the last were created as nested nodes, and the index applies to the
    // last name alone.
    EXPECT_EQ(p.node.getParent().getType(), juce::Identifier("E"));
    EXPECT_EQ(p.node.getRoot(), client.tree);
    EXPECT_EQ((int) p.node["x"], 3);
}

TEST(SyncColour, TextForms)
{
    struct Case
    {
        juce::uint32 argb;
        const char* text;
    };
    // The text is plain hex without leading zeros, so 0x0000FF00 gives ff00, and a fully
    // transparent black gives a single 0.
    for (const auto& c : { Case { 0xFFFFFFFFu, "ffffffff" }, Case { 0x0000FF00u, "ff00" }, Case { 0u, "0" },
                           Case { 0xFFFF0000u, "ffff0000" } })
        EXPECT_EQ(SyncValueTraits<juce::Colour>::toVar(juce::Colour(c.argb)).toString(), c.text);

    struct Read
    {
        const char* text;
        juce::uint32 argb;
    };
    // Reading allows a leading # and capitals. Of the nine digits in 1ff00ff00 the low 32 bits
    // count, which drops the leading 1 and leaves ff00ff00.
    for (const auto& r : { Read { "#FF00FF00", 0xFF00FF00u }, Read { "1ff00ff00", 0xFF00FF00u }, Read { "0", 0u } })
        EXPECT_EQ(SyncValueTraits<juce::Colour>::read(r.text).value_or(juce::Colour()).getARGB(), r.argb) << r.text;
}

TEST_F(ConsoleFixture, StepOperationsOnlyWhereTheTypeHasThem)
{
    connect();
    SyncProperty<int> i(client, { "GUI" }, "screenBrightness", anyValue<int>(), 10);
    SyncProperty<float> f(client, { "DUCKER" }, "duckerDepth", anyValue<float>(), 1.5f);
    SyncProperty<bool> b(client, { "GUI" }, "autoBrightness", anyValue<bool>());
    SyncSignal<bool> s(client, 0, { "MIX" }, "mixLinkRequest", anyValue<bool>());

    i.increment(5);
    EXPECT_EQ(i.get(), 15);
    i.decrement(3);
    EXPECT_EQ(i.get(), 12);
    // increment compiles for a float but leaves it alone: 1.5 stays 1.5. The toggle of a signal
    // below is without effect in the same way.
    f.increment(1.0f);
    EXPECT_EQ(f.get(), 1.5f);
    b.toggle();
    EXPECT_TRUE(b.get());
    s.toggle();
    EXPECT_FALSE(s.get());
    // Lets the queued writes of the steps reach the tree, which is read next: 10 + 5 - 3 = 12.
    pumpMessages();
    EXPECT_EQ((int) client.tree.getChildWithName("GUI")["screenBrightness"], 12);
    EXPECT_TRUE((bool) client.tree.getChildWithName("GUI")["autoBrightness"]);
}

TEST_F(ConsoleFixture, AListenerThatLeavesDuringANotificationDoesNotMakeAnotherMissIt)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    Recorder<int> first, leaving, last;
    // The order of calls is last added first, so `last` and `leaving` come before `first`. When
    // `leaving` takes itself out in the middle, a walk by position could skip `first`, whose
    // record has to contain the 3 nonetheless.
    leaving.removeSelfOnChange = true;
    p.addListener(&first);
    p.addListener(&leaving);
    p.addListener(&last);
    p.set(3);
    p.set(4);
    EXPECT_EQ(first.changed, (std::vector<int> { 3, 4 }));
    EXPECT_EQ(leaving.changed, (std::vector<int> { 3 }));
    EXPECT_EQ(last.changed, (std::vector<int> { 3, 4 }));
    // `leaving` is not removed here, as it went by itself at the 3.
    p.removeListener(&first);
    p.removeListener(&last);
}

// A page may drop its view (and the properties in it) from inside a notification. The walk ends
// there: no later listener is called and the property is not touched again.
TEST_F(ConsoleFixture, APropertyDestroyedByItsListenerEndsTheNotification)
{
    struct Destroyer final : SyncPropertyBase<int>::Listener
    {
        // The property is owned by the test through this pointer, and the listener destroys it
        // from within the property's own call. The Destroyer lives in the test too, so it stays
        // valid after the reset.
        std::unique_ptr<SyncProperty<int>>* owner = nullptr;
        bool onAbout = false;
        int calls = 0;
        void valueChanged(SyncPropertyBase<int>&) override
        {
            ++calls;
            if (! onAbout)
                owner->reset();
        }
        void aboutToChange(SyncPropertyBase<int>&, const int&) override
        {
            if (onAbout)
                owner->reset();
        }
    };
    struct Case
    {
        const char* what;
        bool onAbout;
        bool asPriority;
    };
    const Case cases[] = {
        { "in valueChanged, as a listener", false, false },
        { "in aboutToChange, as a listener", true, false },
        { "in valueChanged, as a priority listener", false, true },
        { "in aboutToChange, as a priority listener", true, true },
    };
    connect();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto p = std::make_unique<SyncProperty<int>>(client, SyncPath { "SYSTEM" }, "systemChannelSelected",
                                                     anyValue<int>());
        Recorder<int> before, after;
        Destroyer d;
        d.owner = &p;
        d.onAbout = c.onAbout;
        p->addListener(&after); // called last
        if (c.asPriority)
            p->addPriorityListener(&d);
        else
            p->addListener(&d);
        // Calls run from the last added to the first: before, d, after. As a priority listener d
        // comes ahead of both, and then neither of them may be called after the reset.
        p->addListener(&before); // called first, unless d is a priority listener
        // The console changes the value, so the change arrives through the tree as a device's would.
        settle();
        auto node = consoleNode("SYSTEM");
        // Counts up from whatever the console holds, so every one of the four cases is a real
        // change; setting an equal value would notify nobody.
        node.setProperty("systemChannelSelected", (int) node["systemChannelSelected"] + 1, nullptr);
        ASSERT_TRUE(pumpUntil([&] { return p == nullptr; }));
        pumpMessages();
        EXPECT_TRUE(after.changed.empty()) << "no listener after the one that destroyed the property";
        // All listeners hear aboutToChange before the first hears valueChanged. A property
        // destroyed in valueChanged may thus have announced the change to `after` already; one
        // destroyed in aboutToChange may not.
        EXPECT_TRUE(after.about.empty() || ! c.onAbout);
        // With the reset in aboutToChange the property is gone before the round of valueChanged
        // starts, so that count stays 0.
        EXPECT_EQ(d.calls, c.onAbout ? 0 : 1);
        settle();
    }
}

TEST_F(ConsoleFixture, ListenersAreCalledLastAddedFirstAndPriorityListenersBeforeThem)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    std::vector<int> order;
    struct Tag final : SyncPropertyBase<int>::Listener
    {
        Tag(std::vector<int>& o, int i) : order(o), id(i) {}
        std::vector<int>& order;
        int id;
        void valueChanged(SyncPropertyBase<int>&) override { order.push_back(id); }
    } a { order, 1 }, b { order, 2 }, c { order, 3 };
    p.addListener(&a);
    p.addListener(&b);
    // Adding the same listener again has no effect: the order below shows its 2 once.
    p.addListener(&b);
    p.addPriorityListener(&c);
    p.set(6);
    EXPECT_EQ(order, (std::vector<int> { 3, 2, 1 }));
    p.removeListener(&a);
    p.removeListener(&b);
    // removeListener takes out priority listeners as well.
    p.removeListener(&c);
}

TEST_F(ConsoleFixture, AWriteBetweenAFullSyncAndItsAnnouncementIsNotLost)
{
    connect();
    SyncProperty<int> p(client, { "SYSTEM" }, "systemChannelSelected", anyValue<int>());
    settle();
    // A full sync has replaced the mirror; its announcement has not been delivered yet.
    const auto replaced = client.tree.createCopy();
    // Assigning a ValueTree makes client.tree refer to the same node as `replaced`, so a write
    // into the new mirror can be read through either. Nothing has been pumped, so the property has
    // not heard of the replacement through an announcement.
    client.tree = replaced;
    p.set(8);
    EXPECT_EQ((int) replaced.getChildWithName("SYSTEM")["systemChannelSelected"], 8);
    // Had the set gone to the old node, the value would have vanished with the old tree. The
    // property therefore has to be in the new tree by the time set returns.
    EXPECT_EQ(p.node.getRoot(), replaced);
}

TEST_F(ConsoleFixture, ManyRandomChangesBothWaysKeepTheTreesEqual)
{
    for (int i = 0; i < 4; ++i)
        console.state.appendChild(juce::ValueTree("CHANNEL"), nullptr);
    connect();
    const char* names[] { "channelDepth", "channelSparkle", "channelPunch", "channelOutputMute" };
    std::vector<std::unique_ptr<SyncProperty<int>>> props;
    // Fills props channel by channel with four names each, so entry k stands for channel k / 4 and
    // name k % 4: entry 6 is channelPunch of channel 1.
    for (int ch = 0; ch < 4; ++ch)
        for (auto* n : names)
            props.push_back(
                std::make_unique<SyncProperty<int>>(client, ch, SyncPath { "CHANNEL" }, n, anyValue<int>()));
    settle();

    // Bursts of changes from both sides. Within a burst the two sides change different
    // properties: crossing changes of one property are a race that no mirror can settle.
    juce::Random random(1234);
    for (int burst = 0; burst < 40; ++burst)
    {
        std::vector<int> owner(props.size(), 0); // 0 free, 1 application, 2 console
        for (int step = 0; step < 12; ++step)
        {
            const int which = random.nextInt((int) props.size());
            const int side = random.nextBool() ? 1 : 2;
            // A property belongs to the side that first changes it in the burst; a step that would
            // let the other side change it too is left out.
            if (owner[(std::size_t) which] != 0 && owner[(std::size_t) which] != side)
                continue;
            owner[(std::size_t) which] = side;
            const int value = random.nextInt(1000);
            if (side == 1 && random.nextBool())
                props[(std::size_t) which]->setAsync(value);
            else if (side == 1)
                props[(std::size_t) which]->set(value);
            else
                console.state.getChild(which / 4).setProperty(names[which % 4], value, nullptr);
            // Pumps after about one step in four, so some changes travel while others are still
            // waiting and the two directions overlap.
            if (random.nextInt(4) == 0)
                pumpMessages(1);
        }
        // Ends the burst with both sides equal, so that ownership can start afresh and a property
        // may change sides in the next one.
        settle();
    }
    settle();
    EXPECT_TRUE(treesEqual()) << client.tree.toXmlString() << console.state.toXmlString();
    // Checks the value each property holds itself; equal trees alone would not show a property
    // that missed a change.
    for (std::size_t k = 0; k < props.size(); ++k)
        EXPECT_EQ(props[k]->get(), (int) console.state.getChild((int) k / 4)[names[k % 4]]);
}

TEST_F(ConsoleFixture, APropertyTheConsoleRemovesIsWrittenBackWithItsDefault)
{
    consoleNode("GUI").setProperty("screenBrightness", 40, nullptr);
    connect();
    SyncProperty<int> brightness(client, { "GUI" }, "screenBrightness", anyValue<int>(), 70);
    EXPECT_EQ(brightness.get(), 40);
    console.state.getChildWithName("GUI").removeProperty("screenBrightness", nullptr);
    // The property goes to its default 70 and does not stay at the last value, 40. The default is
    // then written to the tree and reaches the console, so the two sides have the property again.
    ASSERT_TRUE(pumpUntil([&] { return brightness.get() == 70; }));
    settle();
    EXPECT_EQ((int) console.state.getChildWithName("GUI")["screenBrightness"], 70);
}

// A full sync keeps the elements whose key the console still has, bound to the new tree, and
// tells their listeners what changed; the keys it no longer has go, its new ones come.
TEST_F(ConsoleFixture, KeyedArraysKeepTheirElementsThroughAFullSync)
{
    juce::ValueTree pads("SOUNDPADS");
    for (int key : { 3, 8 })
        pads.appendChild(juce::ValueTree("PAD").setProperty("padIdx", key, nullptr).setProperty("padName", "old", nullptr),
                         nullptr);
    console.state.appendChild(pads, nullptr);
    SvSyncTypes::SoundPads soundPads(client);
    EXPECT_EQ(soundPads.size(), 0u) << "no tree yet";
    connect();
    ASSERT_EQ(soundPads.size(), 2u);
    const auto before = soundPads.get(8);
    // Pad 3 leaves the array later on. Holding it here keeps the object alive, so its last values
    // can still be read afterwards.
    const auto gone = soundPads.get(3);

    // Listens to the array and to one pad's name together, so one object shows both what came or
    // went and what merely changed its value.
    struct L final : SyncArray::Indexed<SvSyncTypes::Pad>::Listener, SyncPropertyBase<juce::String>::Listener
    {
        std::vector<int> added, removed;
        int changed = 0;
        std::vector<juce::String> names;
        // Reads the key inside the callback, which requires a pad to have its key when it is
        // announced as added, and to have it still when it is announced as removed.
        void elementAdded(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& p) override { added.push_back(p.padIdx.get()); }
        void elementRemoved(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& p) override { removed.push_back(p.padIdx.get()); }
        void arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>&) override { ++changed; }
        void valueChanged(SyncPropertyBase<juce::String>& p) override { names.push_back(p.get()); }
    } listener;
    soundPads.addListener(&listener);
    before->padName.addListener(&listener);

    // Unchanged: the same objects, bound to the new tree, nothing heard but the array's change.
    fullSyncAgain();
    EXPECT_TRUE(listener.added.empty());
    EXPECT_TRUE(listener.removed.empty());
    EXPECT_EQ(listener.changed, 1);
    EXPECT_TRUE(listener.names.empty()) << "told of a name that did not change";
    EXPECT_EQ(soundPads.get(8), before) << "a kept pad made again";
    // Keeping the objects is not enough: their properties have to move to the nodes of the new
    // tree, or they would follow a tree nobody changes any more.
    EXPECT_EQ(before->padIdx.node.getRoot(), client.tree);
    EXPECT_EQ(before->padName.node.getRoot(), client.tree);

    // The console's next full sync, its state changed while the link was down: pad 8 renamed,
    // pad 3 gone, pad 11 new.
    console.disconnect();
    auto consolePads = console.state.getChildWithName("SOUNDPADS");
    // Child 1 is pad 8. It is renamed before pad 3 is removed, as the removal moves it to position
    // 0.
    consolePads.getChild(1).setProperty("padName", "renamed", nullptr);
    consolePads.removeChild(0, nullptr);
    consolePads.appendChild(juce::ValueTree("PAD").setProperty("padIdx", 11, nullptr), nullptr);
    pumpMessages();
    EXPECT_EQ(before->padName.get(), "old") << "a change reached the mirror without the link";
    // Cleared so that the checks after the reconnection see just what the second state brought.
    listener.added.clear();
    listener.removed.clear();
    listener.names.clear();
    connect();
    ASSERT_TRUE(pumpUntil([&] { return soundPads.get(11) != nullptr; }));
    EXPECT_EQ(soundPads.get(8), before);
    EXPECT_EQ(before->padName.get(), "renamed");
    EXPECT_EQ(listener.names, (std::vector<juce::String> { "renamed" }));
    // The pad is found by its key and not by its position: it was child 1 before and is child 0
    // now.
    EXPECT_EQ(before->padIdx.node, client.tree.getChildWithName("SOUNDPADS").getChild(0));
    EXPECT_EQ(soundPads.get(3), nullptr);
    EXPECT_EQ(gone->padName.get(), "old") << "a holder's pad keeps what it had";
    EXPECT_EQ(listener.added, (std::vector<int> { 11 }));
    before->padName.removeListener(&listener);
    listener.added.clear();
    listener.removed.clear();

    // A pad the console adds later joins; one it removes leaves.
    console.state.getChildWithName("SOUNDPADS").appendChild(juce::ValueTree("PAD").setProperty("padIdx", 12, nullptr), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return soundPads.get(12) != nullptr; }));
    // The children are now pads 8, 11 and 12, so position 0 is pad 8.
    console.state.getChildWithName("SOUNDPADS").removeChild(0, nullptr);
    ASSERT_TRUE(pumpUntil([&] { return soundPads.get(8) == nullptr; }));
    EXPECT_EQ(listener.removed, (std::vector<int> { 8 }));
    soundPads.removeListener(&listener);
}

// The look-ups of indexed children against a plain walk of the parent, for a parent large enough
// that the look-ups keep an index of it, after each kind of change a parent's children can see.
TEST(ChildrenOfType, LookupsFollowEveryChangeOfALargeParent)
{
    ASSERT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
    juce::UndoManager undo;
    juce::ValueTree root("ROOT");
    int made = 0;
    // Numbers the nodes as they are made, which gives each its own n for the sorting step to order
    // by.
    const auto node = [&made](const char* type) { return juce::ValueTree(type).setProperty("n", made++, nullptr); };
    // Every third child is a CHANNEL: of 40 that makes 14, at 0, 3 and so on to 39, and leaves 26
    // MIX nodes.
    for (int i = 0; i < 40; ++i)
        root.appendChild(node(i % 3 == 0 ? "CHANNEL" : "MIX"), nullptr);

    // The reference result: the children of one type in their order, found by visiting all of them
    // and remembering nothing between calls.
    const auto walked = [&root](const juce::Identifier& type) {
        std::vector<juce::ValueTree> found;
        for (int i = 0; i < root.getNumChildren(); ++i)
            if (root.getChild(i).hasType(type))
                found.push_back(root.getChild(i));
        return found;
    };
    const auto agree = [&](const std::string& step) {
        for (const juce::Identifier& type : { juce::Identifier("MIX"), juce::Identifier("CHANNEL"), juce::Identifier("NONE") })
        {
            const auto expected = walked(type);
            EXPECT_EQ(countChildrenOfType(root, type), (int) expected.size()) << step << " " << type.toString();
            // Goes two places past the end, where an invalid tree is expected. For 26 MIX nodes
            // that means asking for 26 and 27 too, and for NONE, which no child has, for 0 and 1.
            for (int i = 0; i < (int) expected.size() + 2; ++i)
            {
                const auto wanted = i < (int) expected.size() ? expected[(size_t) i] : juce::ValueTree();
                EXPECT_EQ(getChildOfTypeAt(root, type, i), wanted) << step << " " << type.toString() << "[" << i << "]";
            }
        }
    };

    struct Step
    {
        const char* name;
        std::function<void()> change;
    };
    // The steps build on one another, each changing the tree the one before left, so their order
    // matters. `agree` looks everything up after each step, so whatever the look-ups keep is up to
    // date when the next change comes and has to follow it.
    const Step steps[] {
        { "as built", [] {} },
        { "a MIX inserted at the front", [&] { root.addChild(node("MIX"), 0, nullptr); } },
        { "a MIX inserted in the middle", [&] { root.addChild(node("MIX"), 17, nullptr); } },
        { "a MIX appended", [&] { root.appendChild(node("MIX"), nullptr); } },
        { "the first MIX removed", [&] { root.removeChild(getChildOfTypeAt(root, "MIX", 0), nullptr); } },
        { "a CHANNEL removed by position", [&] { root.removeChild(0, nullptr); } },
        { "a child moved to the end", [&] { root.moveChild(3, root.getNumChildren() - 1, nullptr); } },
        { "two MIX nodes swapped by sorting",
          [&] {
              struct ByN
              {
                  int compareElements(const juce::ValueTree& a, const juce::ValueTree& b) const
                  {
                      // The newer node has the higher n and comes first, which turns the order
                      // nearly round without adding or removing a child. Anything remembered by
                      // position is wrong afterwards although the counts are the same.
                      return (int) b["n"] - (int) a["n"];
                  }
              } descending;
              root.sort(descending, nullptr, true);
          } },
        { "a grandchild added below a MIX", [&] { getChildOfTypeAt(root, "MIX", 2).appendChild(node("MIX"), nullptr); } },
        { "a MIX moved under another parent",
          [&] {
              // The handle keeps the node alive between its removal and its new parent.
              auto moved = getChildOfTypeAt(root, "MIX", 5);
              root.removeChild(moved, nullptr);
              getChildOfTypeAt(root, "CHANNEL", 1).appendChild(moved, nullptr);
          } },
        { "a MIX inserted through the undo manager", [&] { root.addChild(node("MIX"), 9, &undo); } },
        { "that insertion undone", [&] { undo.undo(); } },
        { "that insertion redone", [&] { undo.redo(); } },
        { "the children replaced by another tree's",
          [&] {
              juce::ValueTree other("ROOT");
              for (int i = 0; i < 50; ++i)
                  other.appendChild(node(i % 4 == 0 ? "CHANNEL" : "MIX"), nullptr);
              // Replaces all children by copies: 13 CHANNEL nodes, at 0, 4 and so on to 48, and 37
              // MIX nodes. Nodes remembered from before no longer belong to root.
              root.copyPropertiesAndChildrenFrom(other, nullptr);
          } },
        { "all children removed but a few", [&] {
              while (root.getNumChildren() > 5)
                  root.removeChild(root.getNumChildren() - 1, nullptr);
          } },
        { "grown back past the indexed size", [&] {
              // Inserts at positions 0 to 6 and so always near the front, which shifts the rest
              // each time. The 5 children left grow to 50.
              for (int i = 0; i < 45; ++i)
                  root.addChild(node(i % 2 == 0 ? "MIX" : "CHANNEL"), i % 7, nullptr);
          } },
    };
    for (const auto& step : steps)
    {
        step.change();
        agree(step.name);
    }
}

// A mirror of MIX [i] made after the console inserted and removed MIX nodes before it binds to
// the node that is the i-th MIX now.
TEST_F(ConsoleFixture, AnIndexedMirrorBindsToTheElementThatIsThereAfterInsertionsAndRemovals)
{
    for (int i = 0; i < 60; ++i)
        console.state.appendChild(juce::ValueTree("MIX").setProperty("mixLevel", i, nullptr), nullptr);
    connect();
    {
        // Looks an element up before the changes, so that anything remembered of the old order
        // exists and would give a wrong answer later.
        SyncProperty<int> before(client, 30, { "MIX" }, "mixLevel", anyValue<int>());
        EXPECT_EQ(before.get(), 30);
    }
    console.state.addChild(juce::ValueTree("MIX").setProperty("mixLevel", 100, nullptr), 0, nullptr);
    console.state.addChild(juce::ValueTree("CHANNEL"), 1, nullptr);
    // After the two insertions child 0 is the new MIX, child 1 the CHANNEL and child 2 the old MIX
    // 0. Child 20 is therefore the old MIX 18.
    console.state.removeChild(20, nullptr);
    settle();
    ASSERT_TRUE(treesEqual());
    // MIX nodes now: 100, 0 .. 17, 19 .. 59.
    const std::pair<int, int> cases[] { { 0, 100 }, { 1, 0 }, { 18, 17 }, { 19, 19 }, { 30, 30 }, { 59, 59 } };
    // The new node at the front moves the first ones up by one, so index 18 has level 17. Behind
    // the removed 18 both changes cancel out, and from index 19 on index and level agree again.
    for (const auto& [index, level] : cases)
    {
        SyncProperty<int> p(client, index, { "MIX" }, "mixLevel", anyValue<int>());
        EXPECT_EQ(p.get(), level) << "MIX " << index;
        EXPECT_EQ(p.node, getChildOfTypeAt(client.tree, "MIX", index)) << "MIX " << index;
    }
    // There are 60 MIX nodes, so index 60 would be the next and would be created. 61 leaves a gap
    // and stays unbound.
    SyncProperty<int> beyond(client, 61, { "MIX" }, "mixLevel", anyValue<int>(), -1);
    EXPECT_FALSE(beyond.isBound());
}

// What a console's var becomes in each value type: values no property of the type can hold
// give nothing (and the property then keeps what it held), a text among them unless it holds a
// number and nothing else; the rest read as JUCE reads them.
TEST(SyncValueRead, ValuesThePropertyTypeCannotHoldGiveNothing)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        const char* what;
        juce::var value;
        std::optional<int> asInt;
        std::optional<float> asFloat;
        std::optional<bool> asBool;
    };
    // The columns are the results as int, float and bool, with {} for no value. A number that is
    // merely rounded is accepted: the largest int becomes 2147483648.0f, the nearest float. 1e39
    // is refused as a float, whose largest value is about 3.4e38, yet is a fine double.
    const Case cases[] = {
        { "NaN", nan, {}, {}, {} },
        { "+inf", inf, {}, {}, {} },
        { "-inf", -inf, {}, {}, {} },
        { "1e30", 1e30, {}, 1e30f, true },
        { "1e39, past float", 1e39, {}, {}, true },
        { "largest double", std::numeric_limits<double>::max(), {}, {}, true },
        { "2^31, one past int", 2147483648.0, {}, 2147483648.0f, true },
        { "-2^31 - 1", -2147483649.0, {}, -2147483648.0f, true },
        { "int64 past int", juce::var((juce::int64) 1 << 40), {}, 1099511627776.0f, true },
        { "largest int", std::numeric_limits<int>::max(), std::numeric_limits<int>::max(), 2147483648.0f, true },
        { "smallest int", std::numeric_limits<int>::min(), std::numeric_limits<int>::min(), -2147483648.0f, true },
        { "3.75 truncates", 3.75, 3, 3.75f, true },
        { "-3.75 truncates", -3.75, -3, -3.75f, true },
        { "zero", 0, 0, 0.0f, false },
        { "text of a number", "12", 12, 12.0f, true },
        { "text of a number with blanks around", " -12 ", -12, -12.0f, true },
        { "text of a fraction truncates", "2.5", 2, 2.5f, true },
        { "text of a number past int", "99999999999", {}, 99999999999.0f, true },
        { "text that is no number", "x", {}, {}, false },
        { "empty text", "", {}, {}, false },
        { "text starting with a number", "3 apples", {}, {}, false },
        { "text of NaN", "nan", {}, {}, false },
        { "text of an infinity", "-inf", {}, {}, false },
        { "void", juce::var(), {}, {}, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(SyncValueTraits<int>::read(c.value), c.asInt);
        EXPECT_EQ(SyncValueTraits<float>::read(c.value), c.asFloat);
        if (! c.value.isString())
        {
            EXPECT_EQ(SyncValueTraits<bool>::read(c.value), c.asBool);
        }
        // For a text the float column serves for double too, as no text here holds a number
        // between the two ranges. Other values are held when they are finite, so 1e39 gives a
        // double though it gives no float.
        EXPECT_EQ(SyncValueTraits<double>::read(c.value).has_value(),
                  c.value.isString() ? c.asFloat.has_value() : (! c.value.isVoid() && std::isfinite((double) c.value)));
        EXPECT_EQ(SyncValueTraits<InputSourceType>::read(c.value).has_value(), c.asInt.has_value())
            << "codes read as int";
    }
    // The largest long long is about 9.22e18, so 9.3e18 is just past it. The next line reads 2^50,
    // which fits long long but not int.
    EXPECT_FALSE(SyncValueTraits<long long>::read(9.3e18).has_value());
    EXPECT_EQ(SyncValueTraits<long long>::read(juce::var((juce::int64) 1 << 50)), (long long) 1 << 50);

    // A text read from a number is the number's text, but for a NaN, which JUCE cannot write (its
    // writer converts the number to an int on the way, undefined for a NaN): no text, as no
    // number is read from one.
    EXPECT_EQ(SyncValueTraits<juce::String>::read(2.5), juce::String("2.5"));
    EXPECT_EQ(SyncValueTraits<juce::String>::read(inf), juce::String("inf"));
    EXPECT_FALSE(SyncValueTraits<juce::String>::read(nan).has_value());
    EXPECT_FALSE(SyncValueTraits<juce::String>::read(-nan).has_value());
    EXPECT_FALSE(SyncValueTraits<juce::Colour>::read(nan).has_value());

    struct Colour
    {
        const char* text;
        std::optional<juce::uint32> argb;
    };
    // A colour text must consist of hex digits, after an optional #, and hold at least one. One
    // wrong letter, a blank or a line break spoils the whole, and so do 17 digits, though each is
    // a hex digit.
    for (const auto& c : { Colour { "ff00ff00", 0xff00ff00u }, Colour { "#FF00FF00", 0xff00ff00u },
                           Colour { "0", 0u }, Colour { "", {} }, Colour { "zz", {} }, Colour { "ff00ff0g", {} },
                           Colour { "12345678901234567", {} }, Colour { "ff 00 ff", {} }, Colour { "\n", {} } })
    {
        SCOPED_TRACE(c.text);
        const auto read = SyncValueTraits<juce::Colour>::read(juce::String(c.text));
        EXPECT_EQ(read.has_value(), c.argb.has_value());
        // EXPECT_EQ goes on after a failure, so both sides are checked again before they are
        // dereferenced.
        if (read && c.argb)
        {
            EXPECT_EQ(read->getARGB(), *c.argb);
        }
    }
}

namespace {

// The same var, NaN and the infinities included (JUCE's comparison of doubles finds neither equal
// to itself).
bool sameVar(const juce::var& a, const juce::var& b)
{
    if (a.isDouble() && b.isDouble())
    {
        const double x = a, y = b;
        // x == y covers the infinities, which equal themselves, and the second part covers NaN,
        // which does not.
        return x == y || (std::isnan(x) && std::isnan(y));
    }
    // The types have to match as well, so the int 3 and the double 3.0 count as different.
    return a.equalsWithSameType(b);
}

// Everything the application sent has reached the console once `marker`'s write has: the
// link keeps the order.
void settleWith(ConsoleFixture& f, SyncProperty<int>& marker)
{
    // Adding 1 makes sure that the value differs from the one the tree holds, as an equal one
    // would send nothing. The function waits for this one property and compares no trees, so a NaN
    // elsewhere does not disturb it.
    marker.set(marker.get() + 1);
    ASSERT_TRUE(pumpUntil([&] { return (int) f.console.state.getChildWithName("TEST")["marker"] == marker.get(); }));
}

} // namespace

// A value the property cannot hold (by its type or by the values it accepts) stays out: the
// property keeps what it held, no listener hears of it, and nothing goes back to the console, which
// keeps the value it sent. A later value it can hold enters as usual.
TEST_F(ConsoleFixture, AValueThePropertyCannotHoldKeepsTheHeldValueAndGoesNowhere)
{
    const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
    connect();
    SyncProperty<int> marker(client, { "TEST" }, "marker", anyValue<int>(), 0);
    SyncProperty<int> code(client, { "SYSTEM" }, "transferModeType", anyValue<int>(), 1);
    code.acceptOnly(0, 2);
    SyncProperty<float> depth(client, { "DUCKER" }, "duckerDepth", anyValue<float>(), -3.0f);
    depth.acceptOnly(-12.0f, 0.0f);
    SyncProperty<double> level(client, { "OUTPUT" }, "outputMonLevel", anyValue<double>(), 0.5);
    SyncProperty<juce::Colour> colour(client, 0, { "HEADPHONE" }, "headphoneColour", anyValue<juce::Colour>(),
                                      juce::Colour(0xff112233u));
    Recorder<int> codeHeard;
    Recorder<float> depthHeard;
    Recorder<double> levelHeard;
    Recorder<juce::Colour> colourHeard;
    code.addListener(&codeHeard);
    depth.addListener(&depthHeard);
    level.addListener(&levelHeard);
    colour.addListener(&colourHeard);
    // Binding wrote the defaults of the properties above into the tree. They must have reached the
    // console before the messages are counted below.
    settleWith(*this, marker);

    struct Case
    {
        const char* what;
        const char* node;
        const char* name;
        juce::var value;
    };
    // The cases for one property follow each other with a different value each time, so the wait
    // for the mirror cannot be satisfied by what the case before left. level was given no range,
    // so the values it refuses are those that are not finite.
    const Case cases[] = {
        { "code NaN", "SYSTEM", "transferModeType", nan },
        { "code +inf", "SYSTEM", "transferModeType", inf },
        { "code past int", "SYSTEM", "transferModeType", 1e30 },
        { "code past its set", "SYSTEM", "transferModeType", 3 },
        { "code below its set", "SYSTEM", "transferModeType", -1 },
        { "code of the smallest int", "SYSTEM", "transferModeType", std::numeric_limits<int>::min() },
        { "depth NaN", "DUCKER", "duckerDepth", nan },
        { "depth -inf", "DUCKER", "duckerDepth", -inf },
        { "depth past float", "DUCKER", "duckerDepth", 1e300 },
        { "depth past its range", "DUCKER", "duckerDepth", 0.5 },
        { "depth below its range", "DUCKER", "duckerDepth", -12.5 },
        { "level NaN", "OUTPUT", "outputMonLevel", nan },
        { "level +inf", "OUTPUT", "outputMonLevel", inf },
        { "colour of no hex digits", "HEADPHONE", "headphoneColour", "not a colour" },
        { "colour empty", "HEADPHONE", "headphoneColour", "" },
        { "colour with a line break", "HEADPHONE", "headphoneColour", "ff\nff0000" },
    };
    const int messages = console.messagesFromApp();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        consoleNode(c.node).setProperty(c.name, c.value, nullptr);
        // Waits with sameVar because a plain comparison would never find the NaN equal and would
        // run into the timeout.
        ASSERT_TRUE(pumpUntil([&] { return sameVar(client.tree.getChildWithName(c.node)[c.name], c.value); }))
            << "the application's mirror has the console's value";
        pumpMessages();
        // All four properties are checked in every case, the ones not addressed included.
        EXPECT_EQ(code.get(), 1);
        EXPECT_EQ(depth.get(), -3.0f);
        EXPECT_EQ(level.get(), 0.5);
        EXPECT_EQ(colour.get(), juce::Colour(0xff112233u));
    }
    EXPECT_TRUE(codeHeard.changed.empty() && codeHeard.about.empty());
    EXPECT_TRUE(depthHeard.changed.empty() && depthHeard.about.empty());
    EXPECT_TRUE(levelHeard.changed.empty() && levelHeard.about.empty());
    EXPECT_TRUE(colourHeard.changed.empty() && colourHeard.about.empty());
    EXPECT_EQ(console.messagesFromApp(), messages) << "nothing written back";

    // A full sync with the same values changes nothing either.
    fullSyncAgain();
    pumpMessages();
    EXPECT_EQ(code.get(), 1);
    EXPECT_EQ(depth.get(), -3.0f);
    EXPECT_EQ(level.get(), 0.5);
    EXPECT_EQ(colour.get(), juce::Colour(0xff112233u));
    // A full sync normally notifies even of an unchanged value, but not here, where the tree's
    // value is one the property refuses.
    EXPECT_TRUE(codeHeard.changed.empty() && depthHeard.changed.empty() && levelHeard.changed.empty()
                && colourHeard.changed.empty());
    EXPECT_EQ(console.messagesFromApp(), messages) << "nothing written back at the full sync";
    // The infinity of the last level case is still there, which shows that the held 0.5 was not
    // sent to replace it.
    EXPECT_FALSE(std::isfinite((double) console.state.getChildWithName("OUTPUT")["outputMonLevel"]))
        << "the console keeps its value";

    // Values it can hold enter and are heard.
    consoleNode("SYSTEM").setProperty("transferModeType", 2, nullptr);
    consoleNode("DUCKER").setProperty("duckerDepth", -6.0, nullptr);
    consoleNode("HEADPHONE").setProperty("headphoneColour", "ff0000ff", nullptr);
    EXPECT_TRUE(pumpUntil([&] { return code.get() == 2 && depth.get() == -6.0f && colour.get() == juce::Colour(0xff0000ffu); }));
    EXPECT_EQ(codeHeard.changed, (std::vector<int> { 2 }));
    EXPECT_EQ(depthHeard.changed, (std::vector<float> { -6.0f }));

    // A user's write of a value it holds reaches the console as any write does.
    level.set(0.25);
    // The marker is written after level, so once it has arrived the 0.25 has arrived too and has
    // taken the place of the infinity.
    settleWith(*this, marker);
    EXPECT_EQ((double) console.state.getChildWithName("OUTPUT")["outputMonLevel"], 0.25);

    code.removeListener(&codeHeard);
    depth.removeListener(&depthHeard);
    level.removeListener(&levelHeard);
    colour.removeListener(&colourHeard);
}

// A property told its range after it has bound takes the tree's value when it lies within, and
// its default when neither the tree's value nor what it held does.
TEST_F(ConsoleFixture, ARangeGivenAfterBindingReadsTheTreeAgain)
{
    consoleNode("SYSTEM").setProperty("transferModeType", 7, nullptr);
    consoleNode("GUI").setProperty("selectedBank", 2, nullptr);
    connect();
    // No range is known yet when the property binds, so it takes the 7.
    SyncProperty<int> outOfRange(client, { "SYSTEM" }, "transferModeType", anyValue<int>(), 1);
    SyncProperty<int> inRange(client, { "GUI" }, "selectedBank", anyValue<int>(), 0);
    SyncProperty<juce::String> missing(client, { "GUI" }, "noSuchText", anyValue<juce::String>(), "kept");
    EXPECT_EQ(outOfRange.get(), 7);
    // Both candidates fail: the tree's value is 7 and so is the held one. That leaves the default
    // 1. inRange below finds 2 within 0 to 3 and keeps it.
    outOfRange.acceptOnly(0, 2);
    EXPECT_EQ(outOfRange.get(), 1) << "the default, not the console's 7";
    inRange.acceptOnly(0, 3);
    EXPECT_EQ(inRange.get(), 2);
    // acceptOnly also takes a function, for types where a range makes no sense. The console has no
    // such text, so the property holds its default, which passes.
    missing.acceptOnly([](const juce::String& s) { return s.isNotEmpty(); });
    EXPECT_EQ(missing.get(), "kept");

    // A mirror of the property keeps its range.
    SyncProperty<int> mirror(static_cast<const SyncPropertyBase<int>&>(outOfRange));
    // The mirror was built from the property alone and never told a range, so the rule must have
    // come with it.
    EXPECT_FALSE(mirror.accepts(7));
    EXPECT_EQ(mirror.get(), 1);
}

// Moved to another element whose value it cannot hold, a property holds its default there (not
// what it held of the element it left), and tells its listeners as every move does.
TEST_F(ConsoleFixture, MovedToAnElementWithAValueItCannotHoldAPropertyHoldsItsDefault)
{
    auto channels = consoleNode("CHANNELS");
    for (const double sparkle : { 0.25, std::numeric_limits<double>::quiet_NaN(), 5.0 })
        channels.appendChild(juce::ValueTree("CHANNEL").setProperty("channelSparkle", sparkle, nullptr), nullptr);
    connect();
    SyncProperty<float> sparkle(client, 0, { "CHANNELS", "CHANNEL" }, "channelSparkle", anyValue<float>(), 0.0f);
    sparkle.acceptOnly(0.0f, 1.0f);
    Recorder<float> heard;
    sparkle.addListener(&heard);
    EXPECT_EQ(sparkle.get(), 0.25f);
    const int messages = console.messagesFromApp();
    for (const int element : { 1, 2 })
    {
        SCOPED_TRACE(element);
        // Goes back to element 0 first, so that the property holds 0.25 and not the default. The 0
        // found after the next move then cannot be left over from the round before.
        sparkle.retarget(0, sparkle.path, sparkle.name);
        ASSERT_EQ(sparkle.get(), 0.25f);
        sparkle.retarget(element, sparkle.path, sparkle.name);
        EXPECT_EQ(sparkle.get(), 0.0f);
        EXPECT_EQ(heard.changed.back(), 0.0f);
    }
    pumpMessages();
    // Neither move wrote anything: elements 1 and 2 still have the NaN and the 5 on the console,
    // while the property shows 0.
    EXPECT_EQ(console.messagesFromApp(), messages) << "the console keeps its values";
    // Bound again where it is, it keeps what it holds.
    sparkle.retarget(0, sparkle.path, sparkle.name);
    fullSyncAgain();
    EXPECT_EQ(sparkle.get(), 0.25f);
    sparkle.removeListener(&heard);
}

// A request whose value the signal cannot hold is not heard; the next one is.
TEST_F(ConsoleFixture, ASignalRequestItCannotHoldIsNotHeard)
{
    connect();
    SyncSignal<double> request(client, { "TEST" }, "request", anyValue<double>(), 0.0);
    SyncSignal<int> code(client, { "TEST" }, "code", anyValue<int>(), 0);
    Recorder<double> heard;
    Recorder<int> codeHeard;
    request.addListener(&heard);
    code.addListener(&codeHeard);
    settle();
    // Forgets what was heard while the signals were being set up, so the checks below see the
    // requests alone.
    heard.changed.clear();
    codeHeard.changed.clear();
    const int messages = console.messagesFromApp();

    for (const double bad : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity() })
    {
        // The console sends a signal's value in the form that writeValueBlock gives it, together
        // with a flag, and not as a bare number.
        consoleNode("TEST").setProperty("request", writeValueBlock(bad, true), nullptr);
        consoleNode("TEST").setProperty("code", writeValueBlock(bad, true), nullptr);
        ASSERT_TRUE(pumpUntil([&] { return client.tree.getChildWithName("TEST")["code"] == consoleNode("TEST")["code"]
                                           && client.tree.getChildWithName("TEST")["request"] == consoleNode("TEST")["request"]; }));
        pumpMessages();
    }
    EXPECT_TRUE(heard.changed.empty());
    EXPECT_TRUE(codeHeard.changed.empty());
    // A refused request leaves no trace in the value either.
    EXPECT_EQ(request.get(), 0.0);

    consoleNode("TEST").setProperty("request", writeValueBlock(2.5, false), nullptr);
    consoleNode("TEST").setProperty("code", writeValueBlock(3, false), nullptr);
    EXPECT_TRUE(pumpUntil([&] { return heard.changed.size() == 1 && codeHeard.changed.size() == 1; }));
    EXPECT_EQ(heard.changed, (std::vector<double> { 2.5 }));
    EXPECT_EQ(codeHeard.changed, (std::vector<int> { 3 }));
    EXPECT_EQ(console.messagesFromApp(), messages) << "nothing written back";
    request.removeListener(&heard);
    code.removeListener(&codeHeard);
}

// A step from either end of int stops there.
TEST_F(ConsoleFixture, StepsStopAtTheEndsOfInt)
{
    consoleNode("GUI").setProperty("top", std::numeric_limits<int>::max(), nullptr);
    consoleNode("GUI").setProperty("bottom", std::numeric_limits<int>::min(), nullptr);
    connect();
    SyncProperty<int> top(client, { "GUI" }, "top", anyValue<int>(), 0),
        bottom(client, { "GUI" }, "bottom", anyValue<int>(), 0);
    // A plain addition would overflow here, which is undefined for int; the step has to stop at
    // the end of the range.
    top.increment(1);
    EXPECT_EQ(top.get(), std::numeric_limits<int>::max());
    bottom.decrement(1);
    EXPECT_EQ(bottom.get(), std::numeric_limits<int>::min());
    // Taking away -5 is a step up, so decrement has to guard the upper end as well, and increment
    // with -5 the lower one.
    top.decrement(-5);
    EXPECT_EQ(top.get(), std::numeric_limits<int>::max());
    bottom.increment(-5);
    EXPECT_EQ(bottom.get(), std::numeric_limits<int>::min());
    // A value at the end is not stuck: a step inwards moves it as usual.
    top.increment(-1);
    EXPECT_EQ(top.get(), std::numeric_limits<int>::max() - 1);
}
