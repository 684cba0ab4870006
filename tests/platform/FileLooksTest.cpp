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
        bool regular;
        std::int64_t size;
    };
    for (const auto& c : { Case { "take.wav", true, 5 }, Case { "empty.wav", true, 0 }, Case { "fifo.wav", false, 0 },
                           Case { "folder.wav", false, -1 }, Case { "missing.wav", false, 0 } })
    {
        SCOPED_TRACE(c.name);
        const auto facts = looks.lookAt((folder / c.name).getFullPathName());
        ASSERT_TRUE(facts.has_value());
        EXPECT_EQ(facts->regular, c.regular);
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
