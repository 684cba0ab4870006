#include "platform/FileLooks.h"

#include "support/AudioFixtures.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tessiv::test;

namespace {

// Turns until `done` holds, for at most 10 s: a look's thread answers on its own time.
template <typename Done>
bool until(Done done)
{
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    while (! done())
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        std::this_thread::yield();
    }
    return true;
}

} // namespace

TEST(FileLooks, SayWhatAFileIsWithoutOpeningIt)
{
    TemporaryFolder folder;
    (folder / "take.wav").replaceWithText("bytes");
    (folder / "empty.wav").create();
    (folder / "folder.wav").createDirectory();
    Fifo fifo(folder / "fifo.wav");
    ASSERT_TRUE(fifo.made());
    // Time enough for a file that answers on a loaded machine.
    platform::FileLooks looks({}, std::chrono::seconds(1));
    struct Case
    {
        const char* name;
        bool exists, regular, isFolder;
        std::int64_t size;
    };
    for (const auto& c : { Case { "take.wav", true, true, false, 5 }, Case { "empty.wav", true, true, false, 0 },
                           Case { "fifo.wav", true, false, false, 0 }, Case { "folder.wav", true, false, true, -1 },
                           Case { "missing.wav", false, false, false, 0 } })
    {
        SCOPED_TRACE(c.name);
        const auto facts = looks.lookAt((folder / c.name).getFullPathName());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->exists, c.exists);
        EXPECT_EQ(facts->regular, c.regular);
        EXPECT_EQ(facts->folder, c.isFolder);
        if (c.size >= 0)
        {
            EXPECT_EQ(facts->size, c.size);
        }
    }
}

TEST(FileLooks, AFileThatDoesNotAnswerIsWaitedForOnceAndItsAnswerComesLater)
{
    TemporaryFolder folder;
    const auto take = (folder / "take.wav").getFullPathName();
    (folder / "take.wav").replaceWithText("bytes");
    platform::HeldFileLook held;
    held.hold(take.toStdString());
    platform::FileLooks looks(held.look(), std::chrono::milliseconds(20));

    EXPECT_FALSE(looks.lookAt(take).has_value()) << "not answered within the patience";
    EXPECT_EQ(held.waiting(take.toStdString()), 1);
    // Asked again while the look is out: no second look, no answer.
    EXPECT_FALSE(looks.lookAt(take).has_value());
    EXPECT_EQ(held.waiting(take.toStdString()), 1);
    // Another file is looked at meanwhile.
    EXPECT_TRUE(looks.lookAt((folder / "other.wav").getFullPathName()).has_value());

    held.release(take.toStdString());
    std::optional<platform::FileFacts> facts;
    ASSERT_TRUE(until([&] { return (facts = looks.lookAt(take)).has_value(); }));
    EXPECT_TRUE(facts->regular);
    EXPECT_EQ(facts->size, 5);
    // The answer is given once; the next ask looks anew.
    (folder / "take.wav").replaceWithText("more bytes");
    const auto again = looks.lookAt(take);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(again->size, 10);
}

TEST(FileLooks, TheLooksMayGoWhileALookWaits)
{
    TemporaryFolder folder;
    const auto take = (folder / "take.wav").getFullPathName().toStdString();
    platform::HeldFileLook held;
    held.hold(take);
    {
        platform::FileLooks looks(held.look(), std::chrono::milliseconds(1));
        EXPECT_FALSE(looks.lookAt(take).has_value());
    }
    held.release(take);
    EXPECT_TRUE(until([&] { return held.waiting(take) == 0; }));
}

// The patience is waited on the clock the looks are given: a test's clock runs it out without
// waiting, and a look that has answered is taken whatever the clock says.
TEST(FileLooks, ThePatienceIsWaitedOnTheirClock)
{
    TemporaryFolder folder;
    const auto take = (folder / "take.wav").getFullPathName();
    (folder / "take.wav").replaceWithText("bytes");
    platform::HeldFileLook held;
    held.hold(take.toStdString());

    // A clock that moves only when it is told to: the look that does not answer is given up
    // when the patience has run out on that clock.
    platform::FakeClock fake;
    platform::FileLooks looks(held.look(), std::chrono::minutes(10), &fake);
    EXPECT_FALSE(looks.lookAt(take).has_value());
    EXPECT_EQ(fake.nowMs(), 600000);
    held.release(take.toStdString());

    // The held looks' own clock: the held path runs the patience out at once, and the next file
    // is answered as soon as its look comes, however long the machine takes.
    const auto late = (folder / "late.wav").getFullPathName();
    const auto other = (folder / "other.wav").getFullPathName();
    (folder / "other.wav").replaceWithText("more bytes");
    held.hold(late.toStdString());
    platform::FileLooks heldLooks(held.look(), std::chrono::minutes(10), &held.clock());
    const auto before = held.clock().nowMs();
    EXPECT_FALSE(heldLooks.lookAt(late).has_value());
    EXPECT_GE(held.clock().nowMs() - before, 600000);
    held.release(late.toStdString());
    const auto facts = heldLooks.lookAt(other);
    ASSERT_TRUE(facts.has_value());
    EXPECT_EQ(facts->size, 10);
}
