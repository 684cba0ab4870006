/*
 * Checks a value holder that tells listeners about a write through two signals, changing before
 * the new value is stored and changed after it. Most tests connect lambdas that append to a
 * string, list or counter, write to the property, and compare that record with the exact sequence
 * expected. The later ones cover what happens when emissions overlap with other work: slots that
 * write again, links between two properties, listeners or properties that go first, a second
 * thread, and a move. Slots capture locals by reference or a listener's this, so what they capture
 * has to outlive the last emission that reaches them.
 */
#include "core/Property_Base.h"

#include <gtest/gtest.h>
#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// Records every emission of both signals of a property as "changing:v" / "changed:v".
template <typename P>
struct Log
{
    std::vector<std::string> events;
    // These end the slots when the Log goes. Both slots capture this, so a Log has to stay where
    // it was built while they are connected.
    std::vector<sigslot::scoped_connection> conns;

    explicit Log(P& p)
    {
        conns.emplace_back(p.changing.connect([this](const typename P::value_type& v) {
            events.push_back("changing:" + juce::String(v).toStdString());
        }));
        conns.emplace_back(p.changed.connect([this](const typename P::value_type& v) {
            events.push_back("changed:" + juce::String(v).toStdString());
        }));
    }
};

using Strings = std::vector<std::string>;

} // namespace

TEST(PropertyBase, ConstructionStoresWithoutNotifying)
{
    Property_Base<int> a;
    Property_Base<int> b(42);
    Property_Base<juce::String> s;
    EXPECT_EQ(a.get(), 0);
    EXPECT_EQ(b.get(), 42);
    EXPECT_TRUE(s.get().isEmpty());
    EXPECT_EQ(a.changed.slot_count(), 0u);
    EXPECT_FALSE(a.changed.blocked());
}

TEST(PropertyBase, SetSetAlwaysAndNotify)
{
    struct Case
    {
        const char* name;
        std::function<void(Property_Base<int>&)> action;
        Strings expected;
        int value;
    };
    // Every case starts from a stored 1, which is why set(1) is silent while setAlways(1) and
    // notify() still emit both signals. Blocking one signal mutes that signal alone: with changed
    // blocked, set(3) still emits changing and stores 3.
    const std::vector<Case> cases = {
        { "set of a new value", [](auto& p) { p.set(2); }, { "changing:2", "changed:2" }, 2 },
        { "set of the stored value", [](auto& p) { p.set(1); }, {}, 1 },
        { "setAlways of the stored value", [](auto& p) { p.setAlways(1); }, { "changing:1", "changed:1" }, 1 },
        { "notify", [](auto& p) { p.notify(); }, { "changing:1", "changed:1" }, 1 },
        { "set with changed blocked",
          [](auto& p) {
              p.changed.block();
              p.set(3);
          },
          { "changing:3" }, 3 },
        { "set with changing blocked",
          [](auto& p) {
              p.changing.block();
              p.set(4);
          },
          { "changed:4" }, 4 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new property for each case keeps a block made by one from muting the next.
        Property_Base<int> p(1);
        Log log(p);
        c.action(p);
        EXPECT_EQ(log.events, c.expected);
        EXPECT_EQ(p.get(), c.value);
    }
}

TEST(PropertyBase, ChangingSeesTheOldValueAndChangedTheNew)
{
    Property_Base<juce::String> p("old");
    juce::String duringChanging, argChanging, duringChanged;
    // The coming value is available here only as the argument, since get() still returns the
    // stored "old".
    p.changing.connect([&](const juce::String& v) {
        duringChanging = p.get();
        argChanging = v;
    });
    p.changed.connect([&](const juce::String&) { duringChanged = p.get(); });
    p.set("new");
    EXPECT_EQ(duringChanging, "old");
    EXPECT_EQ(argChanging, "new");
    EXPECT_EQ(duringChanged, "new");
}

TEST(PropertyBase, ABlockedSlotIsSkippedAndTheOthersRun)
{
    Property_Base<int> p;
    std::string out;
    auto a = p.changed.connect([&](int) { out += "a"; });
    p.changed.connect([&](int) { out += "b"; });
    a.block();
    p.set(1);
    EXPECT_EQ(out, "b");
}

TEST(PropertyBase, NestedSetInASlotCompletesFirstAndLaterSlotsSeeTheNewerValue)
{
    Property_Base<int> p;
    std::vector<std::string> seen;
    // set(1) reaches this slot, whose set(3) runs a whole emission of its own (first:3, second:3)
    // before the outer one goes on. The outer one then hands the second slot 3 and not 1, because
    // the argument refers to the stored value. The test for 1 ends the recursion.
    p.changed.connect([&](int v) {
        seen.push_back("first:" + std::to_string(v));
        if (v == 1)
            p.set(3);
    });
    p.changed.connect([&](int v) { seen.push_back("second:" + std::to_string(v)); });
    p.set(1);
    EXPECT_EQ(seen, (Strings { "first:1", "first:3", "second:3", "second:3" }));
    EXPECT_EQ(p.get(), 3);
}

TEST(PropertyBase, NaNNotifiesEveryTime)
{
    // NaN compares unequal even to itself, so both writes of NaN count as changes although NaN is
    // already stored. The first 1.0 differs from NaN and makes 3; the second equals the stored
    // value and adds nothing.
    Property_Base<float> p(std::numeric_limits<float>::quiet_NaN());
    int n = 0;
    p.changed.connect([&](float) { ++n; });
    p.set(std::numeric_limits<float>::quiet_NaN());
    p.set(std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(n, 2);
    p.set(1.0f);
    p.set(1.0f);
    EXPECT_EQ(n, 3);
}

TEST(PropertyBase, StringsCompareCaseSensitively)
{
    Property_Base<juce::String> p("Tessiv");
    int n = 0;
    p.changed.connect([&](const juce::String&) { ++n; });
    p.set("Tessiv");
    p.set("tessiv");
    EXPECT_EQ(n, 1);
}

TEST(PropertyBase, ListenerDestroyedBeforeOrAfterItsProperty)
{
    // The slot captures this, so it has to end with the listener; destroying conns along with the
    // other members does that.
    struct Listener
    {
        int calls = 0;
        std::vector<sigslot::scoped_connection> conns;
        void bind(Property_Base<int>& p)
        {
            conns.emplace_back(p.changed.connect([this](int) { ++calls; }));
        }
    };

    // Listener first: its slot is gone and the property emits into nothing.
    {
        Property_Base<int> p;
        auto l = std::make_unique<Listener>();
        l->bind(p);
        p.set(1);
        EXPECT_EQ(l->calls, 1);
        l.reset();
        p.set(2);
        EXPECT_EQ(p.changed.slot_count(), 0u);
    }
    // Property first: the listener's scoped connections later disconnect nothing.
    {
        Listener l;
        {
            Property_Base<int> p;
            l.bind(p);
            p.set(1);
        }
        EXPECT_EQ(l.calls, 1);
        l.conns.clear();
    }
}

TEST(PropertyBase, LinkedPropertiesEndTheirEcho)
{
    Property_Base<int> a, b;
    // The link back uses setAlways, which emits even for an equal value, so only the comparison in
    // b's set stops the loop. With setAlways in both directions it would never end.
    a.changed.connect(&Property_Base<int>::set, &b);
    b.changed.connect(&Property_Base<int>::setAlways, &a);
    int aChanges = 0, bChanges = 0;
    a.changed.connect([&](int) { ++aChanges; });
    b.changed.connect([&](int) { ++bChanges; });

    // a emits 5, b stores it and calls a.setAlways(5), a emits again, and b.set(5) now finds an
    // equal value and stops: two changes of a, one of b. b.set(6) then adds one to each, which
    // gives 3 and 2.
    a.set(5);
    EXPECT_EQ(b.get(), 5);
    b.set(6);
    EXPECT_EQ(a.get(), 6);
    EXPECT_EQ(aChanges, 3);
    EXPECT_EQ(bChanges, 2);
}

TEST(PropertyBase, EmissionWhileSlotsDisconnect)
{
    Property_Base<int> p;
    std::string out;
    std::vector<sigslot::scoped_connection> conns;
    conns.emplace_back(p.changed.connect([&](int) {
        out += "a";
        conns.clear(); // drops every slot, this one included
    }));
    conns.emplace_back(p.changed.connect([&](int) { out += "b"; }));
    p.set(1);
    p.set(2);
    // A single "a" shows two things: the second slot was skipped in the emission already under
    // way, and set(2) found no slot left.
    EXPECT_EQ(out, "a");
}

TEST(PropertyBase, RecursiveMutexPropertyHoldsItsLockAcrossASet)
{
    Property_Base<std::recursive_mutex, int> p;
    std::atomic<bool> inSlot { false }, release { false };
    std::vector<int> order;
    std::mutex orderLock;
    p.changed.connect([&](int v) {
        {
            // This lock is released before the nested set below, whose slot takes it again on the
            // same thread; a std::mutex is not recursive.
            std::lock_guard<std::mutex> l(orderLock);
            order.push_back(v);
        }
        if (v == 1)
        {
            inSlot = true;
            while (! release)
                std::this_thread::yield();
            p.set(2); // same thread: the recursive lock lets it through
        }
    });
    std::thread first([&] { p.set(1); });
    // Waiting for the slot makes sure the first thread is already inside set(1); otherwise 10
    // could be recorded first.
    while (! inSlot)
        std::this_thread::yield();
    std::thread second([&] { p.set(10); });
    // The second thread may or may not have reached the property's lock by now. The expected order
    // holds in both cases, since the first thread keeps the lock until its nested set(2) is done.
    release = true;
    first.join();
    second.join();
    ASSERT_EQ(order.size(), 3u);
    EXPECT_EQ(order[0], 1);
    EXPECT_EQ(order[1], 2); // the other thread waited for the whole first set
    EXPECT_EQ(order[2], 10);
}

namespace {

// Moves a property with one listener on each signal, then checks what each side holds and that
// the listeners stayed with the source.
template <typename P>
void checkMove(typename P::value_type start, typename P::value_type other, typename P::value_type leftInSource)
{
    // Held by pointer so that the source can be destroyed before the moved property is used for
    // the last time.
    auto source = std::make_unique<P>(start);
    int heard = 0;
    source->changed.connect([&heard](const typename P::value_type&) { ++heard; });
    source->changing.connect([&heard](const typename P::value_type&) { ++heard; });

    P moved(std::move(*source));
    EXPECT_TRUE(moved.get() == start);
    EXPECT_TRUE(source->get() == leftInSource);
    EXPECT_EQ(moved.changed.slot_count() + moved.changing.slot_count(), 0u);

    moved.set(other);
    EXPECT_TRUE(moved.get() == other);
    EXPECT_EQ(heard, 0);
    source->set(other);
    // One set on the source counts twice, once for each signal, so both listeners are still
    // connected there.
    EXPECT_EQ(heard, 2);
    source.reset();
    moved.set(start);
    EXPECT_EQ(heard, 2);
}

} // namespace

TEST(PropertyBase, AMovedPropertyTakesTheValueAndNoListener)
{
    {
        SCOPED_TRACE("text: taken");
        checkMove<Property_Base<juce::String>>("Receiver", "Transmitter", {});
    }
    {
        SCOPED_TRACE("list: taken");
        checkMove<Property_Base<std::vector<int>>>({ 1, 2, 3 }, { 4 }, {});
    }
    {
        SCOPED_TRACE("number: copied");
        // Moving a number leaves the original as it was, so the source keeps 0.5 where the text
        // and the list are left empty.
        checkMove<Property_Base<float>>(0.5f, 0.25f, 0.5f);
    }
    {
        SCOPED_TRACE("value for several threads: copied under the source's lock");
        checkMove<Property_Base<std::recursive_mutex, int>>(1, 2, 1);
    }
    {
        SCOPED_TRACE("text for several threads: taken");
        // The standard leaves a moved-from std::string valid but unspecified; this case requires
        // the source to be empty, even for a text as short as "a".
        checkMove<Property_Base<std::recursive_mutex, std::string>>("a", "b", {});
    }
}
