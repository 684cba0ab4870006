// The two-way link between two properties: how often each side's listeners hear a change made
// at either end (a remote control listening to the leader sends each time it hears), and a
// value that is not equal to itself (NaN) entering at either end: it crosses once each way and
// stops, and the link still carries what follows.
#include "videoconsole/model/PropertyLinks.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <limits>

namespace {

enum class End
{
    leader,
    follower
};

struct NanCase
{
    const char* name;
    End enters;
    bool withList;
};

const NanCase nanCases[] = {
    { "AtTheLeader", End::leader, false },
    { "AtTheFollower", End::follower, false },
    { "AtTheLeaderWithAList", End::leader, true },
    { "AtTheFollowerWithAList", End::follower, true },
};

template <typename T>
struct CountedPair
{
    Property_Base<T> leader { T(1) };
    Property_Base<T> follower { T(0) };
    int leaderChanges = 0, followerChanges = 0;
    ConnectionList list;
    ConnectionList counters;

    explicit CountedPair(bool withList)
    {
        chain(leader, follower, withList ? &list : nullptr);
        counters.emplace_back(leader.changed.connect([this](const T&) { ++leaderChanges; }));
        counters.emplace_back(follower.changed.connect([this](const T&) { ++followerChanges; }));
    }
};

template <typename T>
void nanCrossesOnceAndTheLinkStillWorks(const NanCase& c)
{
    SCOPED_TRACE(c.name);
    CountedPair<T> pair(c.withList);
    ASSERT_EQ(pair.follower.get(), T(1));

    // Before the mend each end handed the NaN back to the other until the stack ran out.
    const T nan = std::numeric_limits<T>::quiet_NaN();
    (c.enters == End::leader ? pair.leader : pair.follower).set(nan);
    EXPECT_TRUE(std::isnan(pair.leader.get()));
    EXPECT_TRUE(std::isnan(pair.follower.get()));
    // Each side hears it once: the leader's own NaN coming back from the follower is no news.
    EXPECT_EQ(pair.followerChanges, 1);
    EXPECT_EQ(pair.leaderChanges, 1);

    // A NaN set again at either end goes no further than the follower's forward link.
    pair.leaderChanges = pair.followerChanges = 0;
    pair.follower.set(nan);
    EXPECT_EQ(pair.followerChanges, 1);
    EXPECT_LE(pair.leaderChanges, 1);

    // Numbers travel both ways as before.
    pair.leader.set(T(2.5));
    EXPECT_EQ(pair.follower.get(), T(2.5));
    pair.follower.set(T(-4));
    EXPECT_EQ(pair.leader.get(), T(-4));

    // Undone, the link carries nothing either way.
    if (c.withList)
        pair.list.clear();
    else
        unchain(pair.leader, pair.follower);
    pair.leader.set(nan);
    EXPECT_EQ(pair.follower.get(), T(-4));
    pair.follower.set(T(7));
    EXPECT_TRUE(std::isnan(pair.leader.get()));
}

// One change made at one end of a linked pair (leader 1, follower 1 unless the row says) and
// what each side's listeners hear.
struct HeardCase
{
    const char* change;
    End at;
    bool forced;        // setAlways, as a page does to make the device side send again
    int value;
    int followerBefore; // what the follower holds before the change
    int leaderHears, followerHears;
};

const HeardCase heardCases[] = {
    { "a new value at the leader (a device's report)", End::leader, false, 5, 1, 1, 1 },
    { "a new value at the follower (a page's write)", End::follower, false, 5, 1, 1, 1 },
    { "the held value forced at the follower", End::follower, true, 1, 1, 1, 1 },
    { "the held value forced at the leader", End::leader, true, 1, 1, 1, 0 },
    { "a new value forced at the leader", End::leader, true, 5, 1, 1, 1 },
    { "the held value set at the leader", End::leader, false, 1, 1, 0, 0 },
    { "the held value set at the follower", End::follower, false, 1, 1, 0, 0 },
    { "at the follower, the value the leader already holds", End::follower, false, 1, 9, 1, 1 },
};

template <typename P>
void eachSideHearsAChangeOnce(const HeardCase& c, bool withList)
{
    using T = std::decay_t<decltype(std::declval<P&>().get())>;
    SCOPED_TRACE(std::string(c.change) + (withList ? ", with a list" : ""));
    P leader { T(c.followerBefore) }, follower { T(c.followerBefore) };
    ConnectionList list;
    chain(leader, follower, withList ? &list : nullptr);
    // The leader alone takes 1 (a write that did not go through the link).
    if (withList)
        list[1].block();
    leader.set(T(1));
    if (withList)
        list[1].unblock();
    int leaderHeard = 0, followerHeard = 0;
    ConnectionList counters;
    counters.emplace_back(leader.changed.connect([&](const T&) { ++leaderHeard; }));
    counters.emplace_back(follower.changed.connect([&](const T&) { ++followerHeard; }));

    auto& end = c.at == End::leader ? leader : follower;
    if (c.forced)
        end.setAlways(T(c.value));
    else
        end.set(T(c.value));
    EXPECT_EQ(leaderHeard, c.leaderHears);
    EXPECT_EQ(followerHeard, c.followerHears);
    EXPECT_EQ(leader.get(), T(c.value));
    EXPECT_EQ(follower.get(), T(c.value));
    counters.clear();
    unchain(leader, follower);
}

} // namespace

// Before, a change made at the leader was heard there twice, the second time nested in the
// first (the follower forced it back), and the video console's remote control sent it twice.
TEST(PropertyLinks, EachSideHearsAChangeOnceWhereverItIsMade)
{
    for (const auto& c : heardCases)
        for (const bool withList : { false, true })
        {
            if (c.followerBefore != 1 && ! withList)
                continue; // only a link with handles can be held apart
            eachSideHearsAChangeOnce<Property_Base<int>>(c, withList);
            eachSideHearsAChangeOnce<Property_Base<float>>(c, withList);
        }
}

// A follower's listener that answers the leader's change with another value (a page that keeps
// its copy within its range): that value goes back to the leader, once.
TEST(PropertyLinks, AFollowersOwnAnswerToAChangeReachesTheLeaderOnce)
{
    Property_Base<int> leader { 1 }, follower { 1 };
    chain(leader, follower);
    ConnectionList counters;
    counters.emplace_back(follower.changed.connect([&](int v) {
        if (v > 10)
            follower.set(10);
    }));
    std::vector<int> leaderHeard;
    counters.emplace_back(leader.changed.connect([&](int v) { leaderHeard.push_back(v); }));
    leader.set(50);
    EXPECT_EQ(leader.get(), 10);
    EXPECT_EQ(follower.get(), 10);
    // The leader announced 50, then, nested, the follower's 10; the rest of the first
    // announcement's listeners read the stored value.
    EXPECT_EQ(leaderHeard, (std::vector<int> { 10, 10 }));
    counters.clear();
    unchain(leader, follower);
}

TEST(PropertyLinks, ANanAtEitherEndCrossesOnceAndTheLinkStillCarriesNumbers)
{
    for (const auto& c : nanCases)
    {
        nanCrossesOnceAndTheLinkStillWorks<float>(c);
        nanCrossesOnceAndTheLinkStillWorks<double>(c);
    }
}

TEST(PropertyLinks, AFollowerThatAlreadyHoldsTheLeadersNanIsLinkedWithoutALoop)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    for (const bool withList : { false, true })
    {
        Property_Base<float> leader { nan }, follower { nan };
        ConnectionList list;
        chain(leader, follower, withList ? &list : nullptr);
        leader.set(nan);
        follower.set(nan);
        EXPECT_TRUE(std::isnan(leader.get()));
        EXPECT_TRUE(std::isnan(follower.get()));
        leader.set(3.0f);
        EXPECT_EQ(follower.get(), 3.0f);
    }
}
