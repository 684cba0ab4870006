#include "core/sigslot/signal.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

struct Recorder
{
    std::vector<std::string> calls;
    void onInt(int v) { calls.push_back("member " + std::to_string(v)); }
    void onOther(int v) { calls.push_back("other " + std::to_string(v)); }
};

void freeSlot(int) {}

} // namespace

TEST(Signal, ConnectsLambdasMembersFunctionsAndStdFunction)
{
    sigslot::signal_st<int> sig;
    Recorder r;
    std::vector<std::string> seen;
    sig.connect([&](int v) { seen.push_back("lambda " + std::to_string(v)); });
    sig.connect(&Recorder::onInt, &r);
    std::function<void(int)> f = [&](int v) { seen.push_back("function " + std::to_string(v)); };
    sig.connect(f);
    sig.connect(&freeSlot);

    sig(7);

    EXPECT_EQ(seen, (std::vector<std::string> { "lambda 7", "function 7" }));
    EXPECT_EQ(r.calls, (std::vector<std::string> { "member 7" }));
    EXPECT_EQ(sig.slot_count(), 4u);
}

TEST(Signal, GroupsRunInAscendingOrderAndSlotsOfAGroupInConnectionOrder)
{
    sigslot::signal_st<> sig;
    std::string order;
    sig.connect([&] { order += "a"; }, 2);
    sig.connect([&] { order += "b"; }, 0);
    sig.connect([&] { order += "c"; }, -1);
    sig.connect([&] { order += "d"; }, 2);
    sig.connect([&] { order += "e"; });
    sig();
    EXPECT_EQ(order, "cbead");
}

TEST(Signal, BlockingTheSignalOrOneSlot)
{
    struct Case
    {
        const char* name;
        bool blockSignal;
        int blockSlot; // -1: none
        std::string expected;
    };
    const Case cases[] = {
        { "nothing blocked", false, -1, "abc" },
        { "signal blocked", true, -1, "" },
        { "first slot blocked", false, 0, "bc" },
        { "middle slot blocked", false, 1, "ac" },
        { "signal and slot blocked", true, 2, "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        sigslot::signal_st<> sig;
        std::string out;
        std::vector<sigslot::connection> conns;
        conns.push_back(sig.connect([&] { out += "a"; }));
        conns.push_back(sig.connect([&] { out += "b"; }));
        conns.push_back(sig.connect([&] { out += "c"; }));
        if (c.blockSignal)
            sig.block();
        if (c.blockSlot >= 0)
            conns[(size_t) c.blockSlot].block();
        sig();
        EXPECT_EQ(out, c.expected);

        // Unblocking restores every slot.
        sig.unblock();
        for (auto& conn : conns)
            conn.unblock();
        out.clear();
        sig();
        EXPECT_EQ(out, "abc");
    }
}

TEST(Signal, ConnectionBlockerUnblocksOnScopeExit)
{
    sigslot::signal_st<> sig;
    int n = 0;
    auto c = sig.connect([&] { ++n; });
    {
        sigslot::connection_blocker b(c);
        sig();
    }
    sig();
    EXPECT_EQ(n, 1);
}

TEST(Signal, ScopedConnectionDisconnectsAndMayOutliveItsSignal)
{
    int n = 0;
    sigslot::scoped_connection outliving;
    {
        sigslot::signal_st<> sig;
        {
            sigslot::scoped_connection sc = sig.connect([&] { ++n; });
            sig();
        }
        sig();
        EXPECT_EQ(n, 1);
        EXPECT_EQ(sig.slot_count(), 0u);

        outliving = sig.connect([&] { ++n; });
        EXPECT_TRUE(outliving.connected());
    }
    EXPECT_FALSE(outliving.connected());
    outliving.disconnect(); // the signal is gone: nothing happens
}

TEST(Signal, ScopedConnectionAssignmentDropsThePreviousSlot)
{
    sigslot::signal_st<> sig;
    std::string out;
    sigslot::scoped_connection sc = sig.connect([&] { out += "a"; });
    sc = sig.connect([&] { out += "b"; });
    sig();
    EXPECT_EQ(out, "b");

    std::vector<sigslot::scoped_connection> many;
    for (int i = 0; i < 3; ++i)
        many.emplace_back(sig.connect([&] { out += "x"; }));
    many.clear();
    out.clear();
    sig();
    EXPECT_EQ(out, "b");
}

namespace {

// A way in which a slot leaves its signal while handles on it are kept.
template <typename Sig>
struct SlotLeaving
{
    const char* name;
    void (*leave)(std::unique_ptr<Sig>& sig, sigslot::connection& handle);
};

template <typename Sig>
void checkASlotGoesWhenItLeaves()
{
    using Handle = sigslot::connection;
    const SlotLeaving<Sig> ways[] = {
        { "disconnected through its handle", [](std::unique_ptr<Sig>&, Handle& h) { EXPECT_TRUE(h.disconnect()); } },
        { "disconnected by a scoped copy of its handle", [](std::unique_ptr<Sig>&, Handle& h) { sigslot::scoped_connection s(h); } },
        { "disconnected with every slot", [](std::unique_ptr<Sig>& s, Handle&) { s->disconnect_all(); } },
        { "left with its signal", [](std::unique_ptr<Sig>& s, Handle&) { s.reset(); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        auto sig = std::make_unique<Sig>();
        auto captured = std::make_shared<int>(7);
        std::weak_ptr<int> watch = captured;
        int calls = 0;
        Handle handle = sig->connect([captured, &calls](int) { calls += *captured; });
        captured.reset();
        const Handle copy = handle;
        (*sig)(1);
        EXPECT_EQ(calls, 7);

        way.leave(sig, handle);
        EXPECT_TRUE(watch.expired()); // what the slot captured went with it
        for (const Handle* h : { static_cast<const Handle*>(&handle), &copy })
        {
            EXPECT_FALSE(h->valid());
            EXPECT_FALSE(h->connected());
            EXPECT_FALSE(h->blocked());
        }
        Handle again = copy;
        EXPECT_FALSE(again.disconnect());
        if (sig != nullptr)
        {
            (*sig)(1);
            EXPECT_EQ(calls, 7);
            EXPECT_EQ(sig->slot_count(), 0u);
        }
    }
}

} // namespace

TEST(Signal, ASlotAndWhatItCapturedGoWhenItLeavesThoughHandlesOnItAreKept)
{
    checkASlotGoesWhenItLeaves<sigslot::signal_st<int>>();
    checkASlotGoesWhenItLeaves<sigslot::signal<int>>();
}

TEST(Signal, HandlesUsedOnOtherThreadsWhileTheirSlotLeaves)
{
    for (int round = 0; round < 40; ++round)
    {
        sigslot::signal<int> sig;
        auto captured = std::make_shared<int>(0);
        std::weak_ptr<int> watch = captured;
        sigslot::connection handle = sig.connect([captured](int) {});
        captured.reset();
        std::vector<std::thread> users;
        for (int t = 0; t < 3; ++t)
            users.emplace_back([copy = handle, &sig] {
                for (int i = 0; i < 50; ++i)
                {
                    sigslot::connection c = copy;
                    if (c.connected())
                        c.block();
                    c.unblock();
                    sig(i);
                }
            });
        EXPECT_TRUE(handle.disconnect());
        for (auto& t : users)
            t.join();
        EXPECT_TRUE(watch.expired());
        EXPECT_FALSE(handle.valid());
        EXPECT_EQ(sig.slot_count(), 0u);
    }
}

TEST(Signal, DisconnectByMemberFunctionAndObject)
{
    sigslot::signal_st<int> sig;
    Recorder r1, r2;
    sig.connect(&Recorder::onInt, &r1);
    sig.connect(&Recorder::onOther, &r1);
    sig.connect(&Recorder::onInt, &r2);

    EXPECT_EQ(sig.disconnect(&Recorder::onInt, &r1), 1u);
    sig(1);
    EXPECT_EQ(r1.calls, (std::vector<std::string> { "other 1" }));
    EXPECT_EQ(r2.calls, (std::vector<std::string> { "member 1" }));

    EXPECT_EQ(sig.disconnect(&r2), 1u);
    sig(2);
    EXPECT_EQ(r1.calls.size(), 2u);
    EXPECT_EQ(r2.calls.size(), 1u);
}

TEST(Signal, SlotsMayChangeTheSignalWhileItEmits)
{
    sigslot::signal_st<int> sig;
    std::string out;
    sigslot::connection later;

    // A slot that disconnects a later slot: the later one is skipped in this emission.
    sig.connect([&](int) {
        out += "a";
        later.disconnect();
    });
    later = sig.connect([&](int) { out += "b"; });
    // A slot that connects a new one: it runs from the next emission on.
    bool added = false;
    sig.connect([&](int) {
        out += "c";
        if (! added)
        {
            added = true;
            sig.connect([&](int) { out += "n"; });
        }
    });
    // A slot that disconnects itself.
    sigslot::connection self;
    self = sig.connect([&](int) {
        out += "s";
        self.disconnect();
    });
    // A slot that emits the signal again, once.
    int depth = 0;
    sig.connect([&](int v) {
        out += "r";
        if (depth++ == 0)
            sig(v + 1);
    });

    sig(0);
    EXPECT_EQ(out, "acsr" "acrn");
    out.clear();
    sig(0);
    EXPECT_EQ(out, "acrn");
}

TEST(Signal, EveryArgumentIsTheSameLvalueReadWhenTheSlotRuns)
{
    sigslot::signal_st<int> sig;
    int value = 1;
    std::vector<int> seen;
    sig.connect([&](int v) {
        seen.push_back(v);
        value = 5;
    });
    sig.connect([&](int v) { seen.push_back(v); });
    sig(value);
    EXPECT_EQ(seen, (std::vector<int> { 1, 5 }));
}

namespace {

// An observer whose member slot counts its calls, and which lets go of its slots when destroyed.
struct CountingObserver : sigslot::observer_st
{
    int* count;
    explicit CountingObserver(int* c) : count(c) {}
    ~CountingObserver() override { disconnect_all(); }
    void slot() { ++*count; }
};

} // namespace

TEST(Signal, ObserverDisconnectsItsMemberSlotsWhenDestroyed)
{
    sigslot::signal_st<> sig;
    int n = 0;
    {
        CountingObserver o(&n);
        sig.connect(&CountingObserver::slot, &o);
        sig();
    }
    sig();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(sig.slot_count(), 0u);
}

TEST(Signal, RecursiveMutexSignalsTakeConnectionsAndEmissionsFromManyThreads)
{
    sigslot::signal<int> sig;
    std::atomic<int> total { 0 };
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 200; ++i)
            {
                sigslot::scoped_connection c = sig.connect([&](int v) { total += v; });
                sig(1);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(sig.slot_count(), 0u);
    EXPECT_GE(total.load(), 800);
}

namespace {

struct Counter
{
    std::string name;
    std::string* out;
    void hit(int) { *out += name; }
    void other(int) { *out += "!"; }
};

} // namespace

TEST(Signal, SilentConnectionsRunInOrderAndLeaveEveryWayOthersDo)
{
    enum class Way { functionAndObject, object, all, signalGone };
    for (const auto way : { Way::functionAndObject, Way::object, Way::all, Way::signalGone })
    {
        SCOPED_TRACE(static_cast<int>(way));
        std::string out;
        Counter a { "a", &out }, b { "b", &out };
        auto sig = std::make_unique<sigslot::signal_st<int>>();
        sig->connect([&](int) { out += "l"; }, 1);
        sig->connect_silently<&Counter::hit>(&a, 2);
        sig->connect_silently<&Counter::hit>(&b);
        sig->connect_silently<&Counter::other>(&b, 1);
        (*sig)(0);
        EXPECT_EQ(out, "bl!a");
        EXPECT_EQ(sig->slot_count(), 4u);

        out.clear();
        switch (way)
        {
            case Way::functionAndObject:
                EXPECT_EQ(sig->disconnect(&Counter::hit, &b), 1u);
                EXPECT_EQ(sig->disconnect(&Counter::hit, &b), 0u);
                (*sig)(0);
                EXPECT_EQ(out, "l!a");
                EXPECT_EQ(sig->slot_count(), 3u);
                break;
            case Way::object:
                EXPECT_EQ(sig->disconnect(&b), 2u);
                (*sig)(0);
                EXPECT_EQ(out, "la");
                EXPECT_EQ(sig->slot_count(), 2u);
                break;
            case Way::all:
                sig->disconnect_all();
                (*sig)(0);
                EXPECT_EQ(out, "");
                EXPECT_EQ(sig->slot_count(), 0u);
                break;
            case Way::signalGone:
                sig.reset();
                break;
        }
    }
}

// A signal asked to disconnect a handle's slot removes its own slot itself, wherever it stands
// among the others, and leaves any other slot to the handle.
TEST(Signal, ASignalRemovesItsOwnSlotOfAHandleAndLeavesOthersToTheHandle)
{
    struct Case
    {
        std::size_t target;
        const char* after;
    };
    for (const auto& c : { Case { 0, "bch" }, Case { 1, "ach" }, Case { 2, "abh" } })
    {
        SCOPED_TRACE(c.target);
        std::string out;
        Counter held { "h", &out };
        sigslot::signal_st<int> sig;
        std::vector<sigslot::connection> handles;
        std::vector<std::weak_ptr<int>> captured;
        for (const char name : std::string("abc"))
        {
            auto value = std::make_shared<int>(0);
            captured.push_back(value);
            handles.push_back(sig.connect([&out, name, value](int) { out += name; }));
        }
        sig.connect_silently<&Counter::hit>(&held, 1);
        const sigslot::connection copy = handles[c.target];

        EXPECT_TRUE(sig.disconnect(handles[c.target]));
        sig(0);
        EXPECT_EQ(out, c.after);
        EXPECT_EQ(sig.slot_count(), 3u);
        EXPECT_FALSE(copy.connected());
        EXPECT_FALSE(handles[c.target].valid());
        EXPECT_TRUE(captured[c.target].expired()); // the slot went, with what it held
        EXPECT_FALSE(sig.disconnect(handles[c.target]));
        for (std::size_t i = 0; i < handles.size(); ++i)
            EXPECT_EQ(handles[i].connected(), i != c.target);
    }

    // The only slot, in the list made in front of it: the signal is left empty and takes new
    // slots as before.
    {
        sigslot::signal_st<> sig;
        int n = 0;
        sigslot::scoped_connection kept = sig.connect([&n] { ++n; });
        EXPECT_TRUE(sig.disconnect(kept));
        EXPECT_EQ(sig.slot_count(), 0u);
        kept = sig.connect([&n] { n += 10; });
        sig();
        EXPECT_EQ(n, 10);
        EXPECT_TRUE(sig.disconnect(kept));
        sig();
        EXPECT_EQ(n, 10);
    }

    // Another signal's slot goes through its handle; an empty handle or one whose signal has
    // gone disconnects nothing.
    {
        std::string out;
        sigslot::signal_st<> mine, other;
        mine.connect([&out] { out += "m"; });
        sigslot::connection theirs = other.connect([&out] { out += "o"; });
        EXPECT_TRUE(mine.disconnect(theirs));
        mine();
        other();
        EXPECT_EQ(out, "m");
        EXPECT_EQ(other.slot_count(), 0u);
        sigslot::connection none;
        EXPECT_FALSE(mine.disconnect(none));
        sigslot::connection orphan;
        {
            sigslot::signal_st<> gone;
            orphan = gone.connect([] {});
        }
        EXPECT_FALSE(mine.disconnect(orphan));
        EXPECT_EQ(mine.slot_count(), 1u);
    }
}

// Slots removed through their signal while it emits: a later one is skipped from then on, and
// one may remove itself as it runs.
TEST(Signal, SlotsRemovedThroughTheirSignalWhileItEmits)
{
    sigslot::signal_st<> sig;
    std::string out;
    sigslot::connection later, self;
    sig.connect([&] {
        out += "a";
        sig.disconnect(later);
    });
    self = sig.connect([&] {
        out += "s";
        EXPECT_TRUE(sig.disconnect(self));
    });
    later = sig.connect([&] { out += "l"; });
    sig.connect([&] { out += "z"; });
    sig();
    EXPECT_EQ(out, "asz");
    out.clear();
    sig();
    EXPECT_EQ(out, "az");
    EXPECT_EQ(sig.slot_count(), 2u);
}

TEST(Signal, SilentSlotsDisconnectedWhileTheSignalEmitsAreSkipped)
{
    sigslot::signal_st<int> sig;
    std::string out;
    Counter a { "a", &out }, b { "b", &out };

    // The first slot removes the later silent slot; the list the emission walks stays whole.
    sig.connect([&](int v) {
        out += "x";
        if (v == 0)
            sig.disconnect(&Counter::hit, &b);
    });
    sig.connect_silently<&Counter::hit>(&a);
    sig.connect_silently<&Counter::hit>(&b);
    sig(0);
    EXPECT_EQ(out, "xa");
    out.clear();
    sig(1);
    EXPECT_EQ(out, "xa");
    EXPECT_EQ(sig.slot_count(), 2u);

    // A slot that removes every slot, itself the last to go, while the signal emits.
    sigslot::signal_st<int> lone;
    Counter c { "c", &out };
    lone.connect_silently<&Counter::hit>(&c);
    lone.connect([&](int) { lone.disconnect_all(); });
    lone.connect_silently<&Counter::other>(&c);
    out.clear();
    lone(0);
    EXPECT_EQ(out, "c");
    EXPECT_EQ(lone.slot_count(), 0u);
    lone(0);
    EXPECT_EQ(out, "c");
    lone.connect_silently<&Counter::hit>(&c);
    lone(0);
    EXPECT_EQ(out, "cc");
}

// disconnect_all() on a signal for one thread empties its list whatever the list holds: slots
// that nothing else holds, a silent slot beside them, a slot with a handle. So does
// disconnect_all_inline(), which frees a lone listener's block itself and leaves the rest to it.
TEST(Signal, DisconnectingEverySlotOfAListLeavesNothingBehind)
{
    struct Case
    {
        const char* name;
        int slots;       // connected with a lambda each
        bool silent;     // and a silent slot beside them
        bool keepHandle; // on the first lambda
        bool owning = true; // the lambdas own what they capture (else they need no destructor)
        bool large = false; // and capture more than the block cache keeps blocks of
    };
    const Case cases[] = {
        { "one slot", 1, false, false },
        { "one slot and a silent slot beside it", 1, true, false },
        { "one slot with a handle", 1, false, true },
        { "one slot with a handle and a silent slot", 1, true, true },
        { "two slots", 2, false, false },
        { "two slots and a silent slot", 2, true, false },
        { "one slot without a destructor", 1, false, false, false },
        { "one slot without a destructor and a silent slot", 1, true, false, false },
        { "one slot without a destructor, with a handle", 1, false, true, false },
        { "two slots without a destructor", 2, false, false, false },
        { "one large slot without a destructor", 1, false, false, false, true },
        { "one large slot without a destructor and a silent slot", 1, true, false, false, true },
        { "two large slots without a destructor, with a handle", 2, false, true, false, true },
    };
    for (const bool inlined : { false, true })
    {
        for (const auto& c : cases)
        {
            SCOPED_TRACE(std::string(c.name) + (inlined ? " (inlined)" : ""));
            sigslot::signal_st<int> sig;
            std::string out;
            Counter silent { "s", &out };
            std::vector<std::weak_ptr<int>> watches;
            sigslot::connection handle;
            for (int i = 0; i < c.slots; ++i)
            {
                sigslot::connection h;
                if (c.owning)
                {
                    auto captured = std::make_shared<int>(i);
                    watches.push_back(captured);
                    h = sig.connect([captured, &out](int) { out += std::to_string(*captured); });
                }
                else if (c.large)
                {
                    std::array<char, 400> text {};
                    text[0] = static_cast<char>('0' + i);
                    h = sig.connect([text, &out](int) { out += text[0]; });
                }
                else
                    h = sig.connect([i, &out](int) { out += std::to_string(i); });
                if (i == 0 && c.keepHandle)
                    handle = h;
            }
            if (c.silent)
                sig.connect_silently<&Counter::hit>(&silent);
            sig(0);
            EXPECT_EQ(out, std::string(c.slots == 2 ? "01" : "0") + (c.silent ? "s" : ""));

            if (inlined)
                sig.disconnect_all_inline();
            else
                sig.disconnect_all();
            for (const auto& w : watches)
                EXPECT_TRUE(w.expired());
            EXPECT_EQ(sig.slot_count(), 0u);
            EXPECT_FALSE(handle.connected());
            EXPECT_FALSE(handle.disconnect());
            out.clear();
            sig(0);
            EXPECT_EQ(out, "");

            sig.connect_silently<&Counter::hit>(&silent);
            sig.connect([&out](int) { out += "n"; });
            sig(0);
            EXPECT_EQ(out, "sn");
        }
    }
}

// A slot's going may reach its signal again: a slot that empties its own signal while it runs,
// and what a slot captured connecting a new slot when the slot goes.
TEST(Signal, ASlotThatReachesItsSignalAsItRunsOrGoesFindsItEmpty)
{
    sigslot::signal_st<int> self;
    int runs = 0;
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    self.connect([&self, &runs, captured](int) {
        ++runs;
        self.disconnect_all();
        EXPECT_EQ(self.slot_count(), 0u);
    });
    captured.reset();
    self(0);
    EXPECT_TRUE(watch.expired()); // once the emission let go of it
    self(0);
    EXPECT_EQ(runs, 1);

    struct OnDestroy
    {
        std::function<void()> run;
        ~OnDestroy() { run(); }
    };
    sigslot::signal_st<int> sig;
    std::string out;
    auto hook = std::make_shared<OnDestroy>();
    hook->run = [&] {
        EXPECT_EQ(sig.slot_count(), 0u);
        sig.connect([&out](int) { out += "late"; });
    };
    sig.connect([hook](int) {});
    hook.reset();
    sig.disconnect_all();
    EXPECT_EQ(sig.slot_count(), 1u);
    sig(0);
    EXPECT_EQ(out, "late");
}

// A signal for one thread keeps its only silent slot in place and moves it to a list when a
// second slot comes; the order of groups and connections must not notice the move.
TEST(Signal, ALoneSilentSlotKeepsItsPlaceWhenOthersJoinAndLeave)
{
    struct Case
    {
        const char* name;
        sigslot::group_id loneGroup;
        sigslot::group_id laterGroup;
        const char* expected;
    };
    const Case cases[] = {
        { "later group", 0, 1, "al" },
        { "same group", 0, 0, "al" },
        { "earlier group", 1, 0, "la" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out;
        Counter a { "a", &out };
        sigslot::signal_st<int> sig;
        sig.connect_silently<&Counter::hit>(&a, c.loneGroup);
        sig(0);
        EXPECT_EQ(out, "a");
        EXPECT_EQ(sig.slot_count(), 1u);

        auto later = sig.connect([&](int) { out += "l"; }, c.laterGroup);
        out.clear();
        sig(0);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(sig.slot_count(), 2u);

        // The moved slot is still found by function and object once the other has gone.
        EXPECT_TRUE(later.disconnect());
        out.clear();
        sig(0);
        EXPECT_EQ(out, "a");
        EXPECT_EQ(sig.disconnect(&Counter::hit, &a), 1u);
        EXPECT_EQ(sig.slot_count(), 0u);

        // Empty again: the next silent slot is kept in place once more.
        sig.connect_silently<&Counter::other>(&a);
        out.clear();
        sig(0);
        EXPECT_EQ(out, "!");
        EXPECT_EQ(sig.slot_count(), 1u);
    }
}

TEST(Signal, ASilentSlotLeavesOnlyByItsOwnFunctionAndObject)
{
    // Both ways of naming the function: a value, or a template argument as connect_silently
    // takes it; each alone and after the slot has moved to a list.
    using Sig = sigslot::signal_st<int>;
    using Remove = std::size_t (*)(Sig&, bool other, Counter*);
    const std::pair<const char*, Remove> ways[] = {
        { "by value", [](Sig& s, bool other, Counter* c) { return s.disconnect(other ? &Counter::other : &Counter::hit, c); } },
        { "by template argument",
          [](Sig& s, bool other, Counter* c) { return other ? s.disconnect<&Counter::other>(c) : s.disconnect<&Counter::hit>(c); } },
    };
    for (const auto& [name, remove] : ways)
    {
        for (const bool inList : { false, true })
        {
            SCOPED_TRACE(std::string(name) + (inList ? ", in a list" : ", alone"));
            std::string out;
            Counter a { "a", &out }, b { "b", &out };
            Sig sig;
            sig.connect_silently<&Counter::hit>(&a);
            sigslot::scoped_connection extra;
            if (inList)
                extra = sig.connect([](int) {});
            const std::size_t others = inList ? 1 : 0;
            EXPECT_EQ(remove(sig, true, &a), 0u);
            EXPECT_EQ(remove(sig, false, &b), 0u);
            EXPECT_EQ(sig.disconnect(&b), 0u);
            EXPECT_EQ(sig.slot_count(), 1 + others);
            EXPECT_EQ(remove(sig, false, &a), 1u);
            EXPECT_EQ(remove(sig, false, &a), 0u);
            EXPECT_EQ(sig.slot_count(), others);
            sig(0);
            EXPECT_EQ(out, "");

            sig.connect_silently<&Counter::hit>(&b);
            EXPECT_EQ(sig.disconnect(&b), 1u);
            EXPECT_EQ(sig.disconnect(&b), 0u);
            sig.connect_silently<&Counter::hit>(&b);
            sig.disconnect_all();
            sig(0);
            EXPECT_EQ(out, "");
            EXPECT_EQ(sig.slot_count(), 0u);
        }
    }

    // A const member function of a const object.
    struct Reader
    {
        int* seen;
        void read(int v) const { *seen += v; }
    };
    int seen = 0;
    const Reader reader { &seen };
    Sig sig;
    sig.connect_silently<&Reader::read>(&reader);
    sig(5);
    EXPECT_EQ(seen, 5);
    EXPECT_EQ(sig.disconnect<&Reader::read>(&reader), 1u);
    sig.connect_silently<&Reader::read>(&reader);
    EXPECT_EQ(sig.disconnect(&Reader::read, &reader), 1u);
}

TEST(Signal, ALoneSilentSlotMayChangeItsSignalWhileItRuns)
{
    struct Host
    {
        std::unique_ptr<sigslot::signal_st<int>> sig = std::make_unique<sigslot::signal_st<int>>();
        std::string out;
        int mode = 0;
        void replaceItself(int)
        {
            out += "r";
            sig->disconnect(&Host::replaceItself, this);
            sig->connect_silently<&Host::plain>(this);
        }
        void addAnother(int)
        {
            out += "a";
            sig->connect([this](int) { out += "l"; });
        }
        void endSignal(int)
        {
            out += "e";
            sig.reset();
        }
        void plain(int) { out += "p"; }
    };

    // Removes itself and puts another in its place: the new slot runs from the next emission.
    Host h;
    h.sig->connect_silently<&Host::replaceItself>(&h);
    (*h.sig)(0);
    EXPECT_EQ(h.out, "r");
    (*h.sig)(0);
    EXPECT_EQ(h.out, "rp");
    EXPECT_EQ(h.sig->slot_count(), 1u);

    // Connects a second slot, which moves the running slot to a list.
    Host g;
    g.sig->connect_silently<&Host::addAnother>(&g);
    (*g.sig)(0);
    EXPECT_EQ(g.out, "a");
    EXPECT_EQ(g.sig->slot_count(), 2u);
    (*g.sig)(0);
    EXPECT_EQ(g.out, "aal");

    // Destroys its signal (the sanitizers watch the emission that is still on the stack).
    Host d;
    d.sig->connect_silently<&Host::endSignal>(&d);
    (*d.sig)(0);
    EXPECT_EQ(d.out, "e");
    EXPECT_EQ(d.sig, nullptr);
}

TEST(Signal, ASlotPutInPlaceDuringAnEmissionWaitsForTheNext)
{
    std::string out;
    Counter a { "a", &out };
    sigslot::signal_st<int> sig;
    // The list's only slot empties the signal and makes a lone silent slot; the emission that
    // is walking the old list must not reach it.
    sig.connect([&](int) {
        out += "x";
        sig.disconnect_all();
        sig.connect_silently<&Counter::hit>(&a);
    });
    sig(0);
    EXPECT_EQ(out, "x");
    EXPECT_EQ(sig.slot_count(), 1u);
    sig(0);
    EXPECT_EQ(out, "xa");
}

// Silent slots that follow other slots: while an emission walks the list, a change to it must
// reach the emission exactly as it would reach a slot with a handle.
TEST(Signal, SilentSlotsInAListFollowChangesMadeWhileTheSignalEmits)
{
    struct Case
    {
        const char* name;
        bool connectFirst;  // the first slot connects another slot before it removes one
        bool removeB;       // ... removes b by function and object
        bool removeAll;     // ... disconnects every slot
        bool destroy;       // ... destroys the signal
        const char* expected;
    };
    const Case cases[] = {
        { "remove a later slot", false, true, false, false, "xa" },
        { "the list was copied before the removal", true, true, false, false, "xa" },
        { "connect only", true, false, false, false, "xab" },
        { "disconnect every slot", false, false, true, false, "x" },
        { "the list was copied, then every slot goes", true, false, true, false, "x" },
        { "the signal goes", false, false, false, true, "x" },
        { "the list was copied, then the signal goes", true, false, false, true, "x" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out;
        Counter a { "a", &out }, b { "b", &out };
        auto sig = std::make_unique<sigslot::signal_st<int>>();
        int added = 0;
        sig->connect([&](int v) {
            out += "x";
            if (v != 0)
                return;
            if (c.connectFirst)
                sig->connect([&](int) { ++added; });
            if (c.removeB) {
                EXPECT_EQ(sig->disconnect<&Counter::hit>(&b), 1u);
            }
            if (c.removeAll)
                sig->disconnect_all();
            if (c.destroy)
                sig.reset();
        });
        sig->connect_silently<&Counter::hit>(&a);
        sig->connect_silently<&Counter::hit>(&b);
        (*sig)(0);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(added, 0); // connected during the emission
        if (c.destroy)
            continue;

        // The next emission sees the list as the changes left it.
        out.clear();
        (*sig)(1);
        std::string next = c.removeAll ? "" : (c.removeB ? "xa" : "xab");
        EXPECT_EQ(out, next);
        EXPECT_EQ(added, (c.connectFirst && ! c.removeAll) ? 1 : 0);
        EXPECT_EQ(sig->slot_count(), c.removeAll ? 0u : 1u + (c.removeB ? 1u : 2u) + (c.connectFirst ? 1u : 0u));

        // Slots that became shared are still found by function and object, and by object.
        if (! c.removeAll)
        {
            EXPECT_EQ(sig->disconnect(&Counter::hit, &a), 1u);
            EXPECT_EQ(sig->disconnect(&b), c.removeB ? 0u : 1u);
        }
    }
}

TEST(Signal, ASilentSlotInAListMayRemoveItselfWhileItRuns)
{
    struct Self
    {
        sigslot::signal_st<int>* sig;
        std::string* out;
        void once(int)
        {
            *out += "o";
            EXPECT_EQ(sig->disconnect<&Self::once>(this), 1u);
        }
    };
    sigslot::signal_st<int> sig;
    std::string out;
    Counter a { "a", &out };
    Self self { &sig, &out };
    sig.connect([&](int) { out += "x"; });
    sig.connect_silently<&Self::once>(&self);
    sig.connect_silently<&Counter::hit>(&a);
    sig(0);
    EXPECT_EQ(out, "xoa");
    sig(0);
    EXPECT_EQ(out, "xoaxa");
    EXPECT_EQ(sig.slot_count(), 2u);
}

TEST(Signal, ABlockedSignalDoesNotCallItsLoneSlot)
{
    std::string out;
    Counter a { "a", &out };
    sigslot::signal_st<int> sig;
    sig.connect_silently<&Counter::hit>(&a);
    sig.block();
    sig(0);
    EXPECT_EQ(out, "");
    sig.unblock();
    sig(0);
    EXPECT_EQ(out, "a");
}

TEST(Signal, ConnectingSilentlyToAnObserverStillEndsWithTheObserver)
{
    struct Obs : sigslot::observer_st
    {
        int count = 0;
        ~Obs() override { disconnect_all(); }
        void slot(int) { ++count; }
    };
    sigslot::signal_st<int> sig;
    {
        Obs o;
        sig.connect_silently<&Obs::slot>(&o);
        sig(1);
        EXPECT_EQ(o.count, 1);
        EXPECT_EQ(sig.slot_count(), 1u);
    }
    EXPECT_EQ(sig.slot_count(), 0u);
    sig(1);
}

TEST(Signal, AHandleOfARemovedSlotNeverReachesTheSlotThatReusesItsMemory)
{
    sigslot::signal_st<int> sig;
    int first = 0, second = 0;
    for (int round = 0; round < 3; ++round)
    {
        auto old = sig.connect([&](int) { ++first; });
        EXPECT_TRUE(old.disconnect());
        // Same size of slot: it may take the block the old one left.
        auto fresh = sig.connect([&](int) { ++second; });
        EXPECT_FALSE(old.valid());
        EXPECT_FALSE(old.connected());
        EXPECT_FALSE(old.disconnect());
        old.block();
        EXPECT_FALSE(fresh.blocked());
        sig(0);
        EXPECT_EQ(first, 0);
        EXPECT_EQ(second, round + 1);
        EXPECT_TRUE(fresh.disconnect());
    }
    EXPECT_EQ(sig.slot_count(), 0u);
}

// A signal that has slots already (a page's listeners) keeps a silent slot beside them; it must
// run exactly where a slot in the list would: after every slot connected before it in its group
// or an earlier group, before every later slot of its group and every slot of a later group.
TEST(Signal, ASilentSlotBesideOtherSlotsRunsWhereAListSlotWould)
{
    struct Case
    {
        const char* name;
        std::vector<sigslot::group_id> before; // groups of the slots connected before the link
        sigslot::group_id link;
        std::vector<sigslot::group_id> after;  // ... and after it
        const char* expected;                  // slots named by their order of connection
    };
    const Case cases[] = {
        { "all in one group", { 0, 0 }, 0, { 0, 0 }, "01L23" },
        { "a later group before, an earlier one after", { 1 }, 0, { -1 }, "1L0" },
        { "between groups", { 2, 0 }, 1, { 1, 0, 2, -1 }, "513L204" },
        { "the link in the earliest group", { 0, 1 }, -1, { -1, 0 }, "L2031" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out;
        Counter link { "L", &out };
        sigslot::signal_st<int> sig;
        std::vector<sigslot::connection> listeners;
        int n = 0;
        for (auto g : c.before)
            listeners.push_back(sig.connect([&out, k = n++](int) { out += std::to_string(k); }, g));
        sig.connect_silently<&Counter::hit>(&link, c.link);
        for (auto g : c.after)
            listeners.push_back(sig.connect([&out, k = n++](int) { out += std::to_string(k); }, g));
        sig(0);
        EXPECT_EQ(out, c.expected);
        EXPECT_EQ(sig.slot_count(), listeners.size() + 1);

        // The listeners leave one by one; the link keeps its place among those that stay.
        std::string expected = c.expected;
        for (size_t k = 0; k < listeners.size(); ++k)
        {
            EXPECT_TRUE(listeners[k].disconnect());
            expected.erase(expected.find(std::to_string(k)), 1);
            out.clear();
            sig(0);
            EXPECT_EQ(out, expected);
        }
        EXPECT_EQ(sig.slot_count(), 1u);
        EXPECT_EQ(sig.disconnect<&Counter::hit>(&link), 1u);
        EXPECT_EQ(sig.slot_count(), 0u);
    }
}

TEST(Signal, ASilentSlotBesideOtherSlotsLeavesEveryWayAndEveryCopyOfItGoes)
{
    using Sig = sigslot::signal_st<int>;
    std::string out;
    Counter a { "a", &out }, b { "b", &out };
    struct Way
    {
        const char* name;
        std::size_t (*remove)(Sig&, Counter&);
    };
    const Way ways[] = {
        { "by template argument", [](Sig& s, Counter& c) { return s.disconnect<&Counter::hit>(&c); } },
        { "by value", [](Sig& s, Counter& c) { return s.disconnect(&Counter::hit, &c); } },
        { "by object", [](Sig& s, Counter& c) { return s.disconnect(&c); } },
    };
    for (const auto& way : ways)
    {
        SCOPED_TRACE(way.name);
        Sig sig;
        sigslot::scoped_connection listener = sig.connect([&](int) { out += "l"; });
        // Linked twice (the second goes into the list), and with a handle: all go together.
        sig.connect_silently<&Counter::hit>(&a);
        sig.connect_silently<&Counter::hit>(&a);
        auto handle = sig.connect(&Counter::hit, &a);
        sig.connect_silently<&Counter::hit>(&b);
        out.clear();
        sig(0);
        EXPECT_EQ(out, "laaab");
        EXPECT_EQ(way.remove(sig, b), 1u);
        EXPECT_EQ(way.remove(sig, b), 0u);
        EXPECT_EQ(way.remove(sig, a), 3u);
        EXPECT_FALSE(handle.connected());
        EXPECT_EQ(sig.slot_count(), 1u);
        out.clear();
        sig(0);
        EXPECT_EQ(out, "l");
    }

    // A silent slot of another function of the same object stays.
    Sig sig;
    sigslot::scoped_connection listener = sig.connect([&](int) { out += "l"; });
    sig.connect_silently<&Counter::other>(&a);
    EXPECT_EQ(sig.disconnect<&Counter::hit>(&a), 0u);
    EXPECT_EQ(sig.disconnect(&Counter::hit, &a), 0u);
    EXPECT_EQ(sig.disconnect<&Counter::hit>(&b), 0u);
    out.clear();
    sig(0);
    EXPECT_EQ(out, "l!");
    EXPECT_EQ(sig.slot_count(), 2u);
}

// While an emission walks the list, a change to the slot held beside it must reach the emission
// exactly as it would reach a slot in the list.
TEST(Signal, ASilentSlotBesideOtherSlotsFollowsChangesMadeWhileTheSignalEmits)
{
    enum class Change { removeA, copyThenRemoveA, removeAThenLinkItAgain, copyOnly, removeB, removeAll, destroy };
    struct Case
    {
        const char* name;
        Change change;
        const char* expected; // this emission
        const char* next;     // the next one
    };
    const Case cases[] = {
        { "the link leaves", Change::removeA, "xb", "xb" },
        { "the list is copied, then the link leaves", Change::copyThenRemoveA, "xb", "xbc" },
        { "the link leaves and is made again", Change::removeAThenLinkItAgain, "xb", "xba" },
        { "the list is copied", Change::copyOnly, "xab", "xabc" },
        { "a later slot leaves", Change::removeB, "xa", "xa" },
        { "every slot leaves", Change::removeAll, "x", "" },
        { "the signal goes", Change::destroy, "x", "" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::string out;
        Counter a { "a", &out }, b { "b", &out };
        auto sig = std::make_unique<sigslot::signal_st<int>>();
        sig->connect([&](int v) {
            out += "x";
            if (v != 0)
                return;
            switch (c.change)
            {
                case Change::copyThenRemoveA:
                    sig->connect([&](int) { out += "c"; });
                    [[fallthrough]];
                case Change::removeA:
                    EXPECT_EQ(sig->disconnect<&Counter::hit>(&a), 1u);
                    break;
                case Change::removeAThenLinkItAgain:
                    EXPECT_EQ(sig->disconnect<&Counter::hit>(&a), 1u);
                    sig->connect_silently<&Counter::hit>(&a);
                    break;
                case Change::copyOnly:
                    sig->connect([&](int) { out += "c"; });
                    break;
                case Change::removeB:
                    EXPECT_EQ(sig->disconnect(&b), 1u);
                    break;
                case Change::removeAll:
                    sig->disconnect_all();
                    break;
                case Change::destroy:
                    sig.reset();
                    break;
            }
        });
        sig->connect_silently<&Counter::hit>(&a); // held beside the list
        sig->connect_silently<&Counter::hit>(&b); // in the list
        (*sig)(0);
        EXPECT_EQ(out, c.expected);
        if (c.change == Change::destroy)
            continue;
        out.clear();
        (*sig)(1);
        EXPECT_EQ(out, c.next);

        // Whatever became of it, the link is still found by function and object.
        const bool linked = c.change != Change::removeA && c.change != Change::copyThenRemoveA && c.change != Change::removeAll;
        EXPECT_EQ(sig->disconnect<&Counter::hit>(&a), linked ? 1u : 0u);
        EXPECT_EQ(sig->disconnect<&Counter::hit>(&a), 0u);
    }
}

TEST(Signal, ListsGrowAndShrinkKeepingGroupOrder)
{
    sigslot::signal_st<int> sig;
    std::string out;
    std::vector<Counter> counters;
    counters.reserve(26);
    for (int k = 0; k < 26; ++k)
        counters.push_back({ std::string(1, static_cast<char>('a' + k)), &out });
    // Groups 2, 1, 0, 2, 1, 0, ...: far more slots than a small list holds.
    for (int k = 0; k < 26; ++k)
        sig.connect_silently<&Counter::hit>(&counters[(size_t) k], 2 - k % 3);
    sig(0);
    EXPECT_EQ(out, "cfilorux" "behknqtwz" "adgjmpsvy");
    EXPECT_EQ(sig.slot_count(), 26u);

    for (int k = 0; k < 26; k += 2)
        EXPECT_EQ(sig.disconnect(&counters[(size_t) k]), 1u);
    out.clear();
    sig(0);
    EXPECT_EQ(out, "flrx" "bhntz" "djpv");
    for (int k = 1; k < 26; k += 2)
        EXPECT_EQ(sig.disconnect(&Counter::hit, &counters[(size_t) k]), 1u);
    EXPECT_EQ(sig.slot_count(), 0u);

    // A slot that connects many more while the signal emits: they run from the next emission.
    int added = 0;
    sig.connect([&](int) {
        for (int k = 0; k < 10; ++k)
            sig.connect([&](int) { ++added; });
    });
    sig(0);
    EXPECT_EQ(added, 0);
    EXPECT_EQ(sig.slot_count(), 11u);
}

// A signal's first list is made in the block of the slot that needs it. The slot, its handles
// and the list each may go first; the block stays until all three have gone (under the address
// sanitizer, a use of it after that, or a block never freed, fails the test).
TEST(Signal, AListMadeInItsFirstSlotsBlockAndThatSlotMayEachGoFirst)
{
    using Sig = sigslot::signal_st<int>;
    struct World
    {
        std::unique_ptr<Sig> sig = std::make_unique<Sig>();
        std::string out;
        Counter link { "s", &out };
        std::weak_ptr<int> first, second;
        sigslot::connection handle;
        bool inlined = false; // empties the signal with disconnect_all_inline()

        void empty()
        {
            if (inlined)
                sig->disconnect_all_inline();
            else
                sig->disconnect_all();
        }

        // The first slot, with a handle, owning what it captures (or needing no destructor).
        void connectFirst(bool owning)
        {
            if (owning)
            {
                auto captured = std::make_shared<int>(0);
                first = captured;
                handle = sig->connect([captured, this](int) { out += "a"; });
            }
            else
                handle = sig->connect([this](int) { out += "a"; });
        }
        void connectSecond()
        {
            auto captured = std::make_shared<int>(0);
            second = captured;
            sig->connect([captured, this](int) { out += "b"; });
        }
        std::string emit()
        {
            out.clear();
            (*sig)(0);
            return out;
        }
    };
    struct Case
    {
        const char* name;
        void (*run)(World& w);
    };
    const Case cases[] = {
        { "the first slot leaves through its handle, the link beside it stays and a new slot joins",
          [](World& w) {
              w.sig->connect_silently<&Counter::hit>(&w.link);
              EXPECT_EQ(w.emit(), "as");
              EXPECT_TRUE(w.handle.disconnect());
              EXPECT_TRUE(w.first.expired());
              EXPECT_EQ(w.emit(), "s");
              w.connectSecond();
              EXPECT_EQ(w.emit(), "sb");
              w.empty();
              EXPECT_TRUE(w.second.expired());
              EXPECT_EQ(w.emit(), "");
          } },
        { "the first slot leaves through its handle, a slot without a destructor takes its place, "
          "and every slot goes",
          [](World& w) {
              EXPECT_TRUE(w.handle.disconnect());
              EXPECT_TRUE(w.first.expired());
              w.sig->connect([&w](int) { w.out += "c"; });
              EXPECT_EQ(w.emit(), "c");
              w.empty();
              EXPECT_EQ(w.emit(), "");
              EXPECT_EQ(w.sig->slot_count(), 0u);
          } },
        { "a second slot moves both to a larger list, then each leaves",
          [](World& w) {
              w.connectSecond();
              EXPECT_EQ(w.emit(), "ab");
              EXPECT_TRUE(w.handle.disconnect());
              EXPECT_TRUE(w.first.expired());
              EXPECT_EQ(w.emit(), "b");
              w.sig.reset();
              EXPECT_TRUE(w.second.expired());
          } },
        { "the signal goes first and the handle after it",
          [](World& w) {
              w.sig->connect_silently<&Counter::hit>(&w.link);
              w.sig.reset();
              EXPECT_TRUE(w.first.expired());
              EXPECT_FALSE(w.handle.connected());
              EXPECT_FALSE(w.handle.disconnect());
              w.handle = {};
          } },
        { "every slot goes while the handle stays",
          [](World& w) {
              w.sig->connect_silently<&Counter::hit>(&w.link);
              w.empty();
              EXPECT_TRUE(w.first.expired());
              EXPECT_FALSE(w.handle.connected());
              EXPECT_EQ(w.emit(), "");
              w.connectSecond();
              EXPECT_EQ(w.emit(), "b");
          } },
        { "the first slot empties its signal as it runs, before the link's turn",
          [](World& w) {
              w.empty();
              auto captured = std::make_shared<int>(0);
              w.first = captured;
              w.handle = w.sig->connect([captured, &w](int) {
                  w.out += "a";
                  w.empty();
              });
              captured.reset();
              w.sig->connect_silently<&Counter::hit>(&w.link);
              EXPECT_EQ(w.emit(), "a");
              EXPECT_TRUE(w.first.expired());
              EXPECT_EQ(w.sig->slot_count(), 0u);
              EXPECT_EQ(w.emit(), "");
          } },
        { "the signal is moved and its slots leave the new one",
          [](World& w) {
              w.sig->connect_silently<&Counter::hit>(&w.link);
              auto moved = std::make_unique<Sig>(std::move(*w.sig));
              EXPECT_EQ(w.emit(), "");
              std::swap(w.sig, moved);
              moved.reset();
              EXPECT_EQ(w.emit(), "as");
              EXPECT_TRUE(w.handle.disconnect());
              EXPECT_EQ(w.emit(), "s");
              EXPECT_EQ(w.sig->disconnect(&w.link), 1u);
              EXPECT_EQ(w.sig->slot_count(), 0u);
          } },
    };
    for (const bool inlined : { false, true })
    {
        for (const bool owning : { true, false })
        {
            for (const auto& c : cases)
            {
                SCOPED_TRACE(std::string(c.name) + (owning ? "" : " (a first slot without a destructor)")
                             + (inlined ? ", emptied inline" : ""));
                World w;
                w.inlined = inlined;
                w.connectFirst(owning);
                c.run(w);
                EXPECT_TRUE(w.first.expired());
            }
        }

        // A lone link first: the list made for the first slot holds the link beside it, in front.
        World w;
        w.inlined = inlined;
        w.sig->connect_silently<&Counter::hit>(&w.link);
        w.connectFirst(true);
        EXPECT_EQ(w.emit(), "sa");
        EXPECT_EQ((w.sig->disconnect<&Counter::hit>(&w.link)), 1u);
        EXPECT_EQ(w.emit(), "a");
        w.empty();
        EXPECT_TRUE(w.first.expired());
    }
}

TEST(Signal, SlotsMadeOnOneThreadAndRemovedOnAnother)
{
    sigslot::signal<int> sig;
    std::string unused;
    std::vector<Counter> counters(300, Counter { "", &unused });
    std::atomic<int> calls { 0 };
    std::thread maker([&] {
        for (auto& c : counters)
            sig.connect_silently<&Counter::other>(&c);
        sig.connect([&](int) { ++calls; });
    });
    maker.join();
    EXPECT_EQ(sig.slot_count(), 301u);
    // The blocks go to the remover's cache, which is emptied when it ends.
    std::thread remover([&] {
        for (auto& c : counters)
            EXPECT_EQ(sig.disconnect(&c), 1u);
    });
    remover.join();
    sig(1);
    EXPECT_EQ(calls.load(), 1);
    EXPECT_EQ(sig.slot_count(), 1u);
    for (auto& c : counters)
        sig.connect_silently<&Counter::other>(&c);
    EXPECT_EQ(sig.slot_count(), 301u);
}

namespace {

// The ways a signal holds its slots, each with what an emission prints. `handles` gets the
// handles of the slots that have one, in emission order, with the letter each slot prints.
struct MoveSetup
{
    const char* name;
    std::function<void(sigslot::signal_st<int>&, std::string&, Counter&, Counter&,
                       std::vector<std::pair<char, sigslot::connection>>&)>
        connect;
    std::string emits;
};

std::vector<MoveSetup> moveSetups()
{
    using Handles = std::vector<std::pair<char, sigslot::connection>>;
    return {
        { "no slot", [](auto&, std::string&, Counter&, Counter&, Handles&) {}, "" },
        { "a lone silent slot",
          [](auto& sig, std::string&, Counter& a, Counter&, Handles&) { sig.template connect_silently<&Counter::hit>(&a); },
          "a" },
        { "one slot with a handle",
          [](auto& sig, std::string& out, Counter&, Counter&, Handles& h) {
              h.emplace_back('l', sig.connect([&out](int) { out += "l"; }));
          },
          "l" },
        { "a silent slot held beside a slot with a handle",
          [](auto& sig, std::string& out, Counter& a, Counter&, Handles& h) {
              h.emplace_back('l', sig.connect([&out](int) { out += "l"; }));
              sig.template connect_silently<&Counter::hit>(&a);
          },
          "la" },
        { "slots with handles and silent slots in three groups",
          [](auto& sig, std::string& out, Counter& a, Counter& b, Handles& h) {
              auto m = sig.connect([&out](int) { out += "m"; }, 2);
              sig.template connect_silently<&Counter::hit>(&a, 1);
              auto l = sig.connect([&out](int) { out += "l"; }, 0);
              sig.template connect_silently<&Counter::hit>(&b, 2);
              sig.template connect_silently<&Counter::other>(&b, 0);
              h.emplace_back('l', l);
              h.emplace_back('m', m);
          },
          "l!amb" },
    };
}

std::string without(std::string s, char c)
{
    s.erase(std::remove(s.begin(), s.end(), c), s.end());
    return s;
}

} // namespace

TEST(Signal, AMovedSignalTakesEverySlotInItsPlaceAndLeavesTheOtherEmpty)
{
    for (const auto& setup : moveSetups())
    {
        SCOPED_TRACE(setup.name);
        std::string out;
        Counter a { "a", &out }, b { "b", &out };
        std::vector<std::pair<char, sigslot::connection>> handles;
        auto source = std::make_unique<sigslot::signal_st<int>>();
        setup.connect(*source, out, a, b, handles);
        const auto slots = source->slot_count();

        sigslot::signal_st<int> moved(std::move(*source));
        moved(0);
        EXPECT_EQ(out, setup.emits);
        EXPECT_EQ(moved.slot_count(), slots);

        // The source is empty, and takes new slots that the moved signal never calls.
        out.clear();
        (*source)(0);
        EXPECT_EQ(out, "");
        EXPECT_EQ(source->slot_count(), 0u);
        source->connect([&out](int) { out += "s"; });
        (*source)(0);
        moved(0);
        EXPECT_EQ(out, "s" + setup.emits);

        // Handles reach the slots in the moved signal, also once the source is gone.
        source.reset();
        std::string remaining = setup.emits;
        for (auto& [letter, handle] : handles)
        {
            EXPECT_TRUE(handle.connected());
            EXPECT_TRUE(handle.disconnect());
            remaining = without(remaining, letter);
            out.clear();
            moved(0);
            EXPECT_EQ(out, remaining);
        }
        EXPECT_EQ(moved.slot_count(), slots - handles.size());

        // Silent slots leave by function and object as before.
        EXPECT_EQ(moved.disconnect(&a) + moved.disconnect(&b), slots - handles.size());
        EXPECT_EQ(moved.slot_count(), 0u);
    }
}

TEST(Signal, AMovedSignalKeepsItsBlockedFlag)
{
    for (const bool blocked : { false, true })
    {
        SCOPED_TRACE(blocked);
        int n = 0;
        sigslot::signal_st<> source;
        source.connect([&n] { ++n; });
        if (blocked)
            source.block();
        sigslot::signal_st<> moved(std::move(source));
        EXPECT_EQ(moved.blocked(), blocked);
        moved();
        EXPECT_EQ(n, blocked ? 0 : 1);
        moved.unblock();
        moved();
        EXPECT_EQ(n, blocked ? 1 : 2);
    }
}

TEST(Signal, ScopedConnectionsAndObserversLetGoOfTheMovedSignal)
{
    int n = 0;
    auto source = std::make_unique<sigslot::signal_st<>>();
    auto observer = std::make_unique<CountingObserver>(&n);
    source->connect(&CountingObserver::slot, observer.get());
    std::optional<sigslot::scoped_connection> kept;
    kept.emplace(source->connect([&n] { n += 10; }));

    sigslot::signal_st<> moved(std::move(*source));
    source.reset();
    moved();
    EXPECT_EQ(n, 11);

    kept.reset();
    moved();
    EXPECT_EQ(n, 12);
    observer.reset();
    moved();
    EXPECT_EQ(n, 12);
    EXPECT_EQ(moved.slot_count(), 0u);
}

TEST(Signal, ASignalMovedWhileItEmitsFinishesThatEmissionAndGoesOnInItsNewPlace)
{
    // A slot joins while the silent slot is held beside the list (the list is copied with the
    // silent slot in it), then moves the signal. The emission runs on with the slots it began with.
    std::string out;
    Counter a { "a", &out };
    auto source = std::make_unique<sigslot::signal_st<int>>();
    std::unique_ptr<sigslot::signal_st<int>> moved;
    sigslot::connection late;
    auto first = source->connect([&](int) {
        out += "1";
        if (moved != nullptr)
            return;
        late = source->connect([&out](int) { out += "2"; });
        moved = std::make_unique<sigslot::signal_st<int>>(std::move(*source));
    });
    source->connect_silently<&Counter::hit>(&a);
    (*source)(0);
    EXPECT_EQ(out, "1a");
    EXPECT_EQ(source->slot_count(), 0u);
    source.reset();

    out.clear();
    (*moved)(0);
    EXPECT_EQ(out, "1a2");
    EXPECT_TRUE(late.disconnect());
    EXPECT_EQ(moved->disconnect<&Counter::hit>(&a), 1u);
    EXPECT_TRUE(first.disconnect());
    EXPECT_EQ(moved->slot_count(), 0u);
}

TEST(Signal, AMovedSignalForManyThreadsTakesItsSlotsUnderItsLock)
{
    auto source = std::make_unique<sigslot::signal<int>>();
    std::atomic<int> calls { 0 };
    std::vector<sigslot::connection> handles;
    for (int k = 0; k < 64; ++k)
        handles.push_back(source->connect([&calls](int) { ++calls; }));
    std::string unused;
    Counter c { "", &unused };
    source->connect_silently<&Counter::other>(&c);
    source->block();

    // Half of the handles disconnect on another thread while the signal moves: each slot is
    // either removed or left disconnected, and no emission calls it again.
    std::thread disconnecting([&] {
        for (size_t k = 0; k < handles.size(); k += 2)
            handles[k].disconnect();
    });
    sigslot::signal<int> moved(std::move(*source));
    disconnecting.join();
    source.reset();

    EXPECT_TRUE(moved.blocked());
    moved.unblock();
    moved(1);
    EXPECT_EQ(calls.load(), 32);
    // The other half disconnects from yet another thread, after the move.
    std::thread rest([&] {
        for (size_t k = 1; k < handles.size(); k += 2)
            EXPECT_TRUE(handles[k].disconnect());
    });
    rest.join();
    calls = 0;
    moved(1);
    EXPECT_EQ(calls.load(), 0);
    EXPECT_EQ(moved.disconnect(&c), 1u);
}

// Signals of every argument list keep their slots in lists of one kind: wherever a slot of a
// signal with several arguments stands (in place, beside a list, in a list, or in the copy that
// a change makes while an emission walks the list), it must be called with its own signal's
// arguments, in its place.
TEST(Signal, SlotsOfASignalWithSeveralArgumentsRunWhereverTheyStand)
{
    struct Sink
    {
        std::string name;
        std::vector<std::string>* seen;
        void take(std::string text, double value)
        {
            seen->push_back(name + ":" + text + "/" + std::to_string(static_cast<int>(value)));
        }
    };
    using Sig = sigslot::signal_st<std::string, double>;
    std::vector<std::string> seen;
    Sink held { "held", &seen }, listed { "listed", &seen };
    Sig sig;
    auto lambda = [&seen](const char* name) {
        return [&seen, name](std::string text, double value) {
            seen.push_back(std::string(name) + ":" + text + "/" + std::to_string(static_cast<int>(value)));
        };
    };

    // A lone slot in place, then beside the list that a second slot makes.
    sig.connect_silently<&Sink::take>(&held);
    sig(std::string("a"), 1.0);
    EXPECT_EQ(seen, (std::vector<std::string> { "held:a/1" }));
    sigslot::connection first = sig.connect(lambda("first"));
    sig.connect_silently<&Sink::take>(&listed); // in the list: the place beside it is taken
    seen.clear();
    sig(std::string("b"), 2.0);
    EXPECT_EQ(seen, (std::vector<std::string> { "held:b/2", "first:b/2", "listed:b/2" }));

    // A slot put in front of them disconnects the slot that a handle reaches and connects one
    // more while the signal emits: the held slot goes into a copy of the list, the emission goes
    // on over the list as it was but skips the removed slot, and the new slot waits.
    sigslot::connection front = sig.connect(
        [&](std::string text, double value) {
            seen.push_back("front:" + text + "/" + std::to_string(static_cast<int>(value)));
            if (value == 3.0)
            {
                EXPECT_TRUE(first.disconnect());
                sig.connect(lambda("late"));
            }
        },
        -1);
    seen.clear();
    sig(std::string("c"), 3.0);
    EXPECT_EQ(seen, (std::vector<std::string> { "front:c/3", "held:c/3", "listed:c/3" }));
    seen.clear();
    sig(std::string("d"), 4.0);
    EXPECT_EQ(seen, (std::vector<std::string> { "front:d/4", "held:d/4", "listed:d/4", "late:d/4" }));
    EXPECT_EQ(sig.slot_count(), 4u);

    // The held slot, now in the list, still leaves by its function and object.
    EXPECT_EQ(sig.disconnect<&Sink::take>(&held), 1u);
    EXPECT_TRUE(front.disconnect());
    seen.clear();
    sig(std::string("e"), 5.0);
    EXPECT_EQ(seen, (std::vector<std::string> { "listed:e/5", "late:e/5" }));
}
