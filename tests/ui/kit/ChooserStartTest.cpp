// Where the file and folder choosers start: a start kept only once a look at it answered, and the
// home folder at once in place of one on a mount that does not answer.
#include "ui/kit/ChooserStart.h"

#include "support/AudioFixtures.h"
#include "support/MessageThreadWatchdog.h"

#include <gtest/gtest.h>

#include <thread>

using namespace tessiv::test;

namespace {

juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// The chooser's start as a path, so that a failure names it.
std::string startFor(const juce::File& start)
{
    return chooserStartFor(start).getFullPathName().toStdString();
}

std::string pathOf(const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

struct ChooserStartTest : ::testing::Test
{
    TemporaryFolder folder;
    // Looks as the choosers' own do (the listing's first entry too), held where the test says.
    platform::HeldFileLook held { platform::FileLooks::listingLook };

    void SetUp() override
    {
        ASSERT_TRUE(folder.get().getChildFile("take.wav").replaceWithText("RIFF"));
        chooserStartLooks() =
            platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
    }
    void TearDown() override { chooserStartLooks() = platform::FileLooks(platform::FileLooks::listingLook); }
};

TEST_F(ChooserStartTest, AStartThatAnswersIsKeptWhileItIsThere)
{
    struct Case
    {
        const char* what;
        juce::File start;
        juce::File expected;
    };
    const Case cases[] = {
        { "a folder with a file in it", folder.get(), folder.get() },
        { "a file, shown in its folder", folder / "take.wav", folder / "take.wav" },
        { "an empty folder", folder / "empty", folder / "empty" },
        { "a folder that is gone", folder / "gone", home() },
        { "no start at all", juce::File(), juce::File() },
    };
    ASSERT_TRUE((folder / "empty").createDirectory());
    MessageThreadWatchdog watchdog;
    for (const auto& c : cases)
    {
        watchdog.doing(std::string("a chooser started in ") + c.what);
        EXPECT_EQ(startFor(c.start), pathOf(c.expected)) << c.what;
    }
}

TEST_F(ChooserStartTest, AStartWhoseMountDoesNotAnswerGivesTheHomeFolderAtOnce)
{
    const auto dead = folder / "dead";
    ASSERT_TRUE(dead.createDirectory());
    held.hold(dead.getFullPathName().toStdString());

    MessageThreadWatchdog watchdog;
    watchdog.doing("a chooser started in a folder whose mount does not answer");
    EXPECT_EQ(startFor(dead), pathOf(home()));
    watchdog.doing("a second chooser there while the first look still waits");
    EXPECT_EQ(startFor(dead), pathOf(home())) << "nobody waits twice for one folder";
    EXPECT_EQ(held.waiting(dead.getFullPathName().toStdString()), 1);

    // Once the mount answers again, the folder is started in again.
    held.release(dead.getFullPathName().toStdString());
    watchdog.doing("a chooser started in the folder once its mount answers");
    const auto end = juce::Time::getMillisecondCounter() + 10000;
    auto start = chooserStartFor(dead);
    for (; start != dead && juce::Time::getMillisecondCounter() < end; start = chooserStartFor(dead))
        std::this_thread::yield();
    EXPECT_EQ(pathOf(start), pathOf(dead));
}

} // namespace
