// The two-way link between two properties when a value that is not equal to itself (NaN) enters
// at either end: it crosses once each way and stops, and the link still carries what follows.
#include "videoconsole/model/PropertyLinks.h"

#include <gtest/gtest.h>

#include <cmath>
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
    // The follower hears it once; the leader at most twice (its own echo is forced back to it).
    EXPECT_EQ(pair.followerChanges, 1);
    EXPECT_GE(pair.leaderChanges, 1);
    EXPECT_LE(pair.leaderChanges, 2);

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

} // namespace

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
