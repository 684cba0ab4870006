// Where the file and folder choosers start: a start kept only once a look at it answered, and the
// home folder at once in place of one on a mount that does not answer.
#include "ui/kit/ChooserStart.h"

#include "support/AudioFixtures.h"
#include "support/MessageThreadWatchdog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <set>
#include <thread>

using namespace tessiv::test;

namespace {

juce::File home()
{
    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

// The chooser's start as a path, so that a failure names it.
std::string startFor(const ChooserStart& start)
{
    return chooserStartFor(start).getFullPathName().toStdString();
}

std::string pathOf(const juce::File& f)
{
    return f.getFullPathName().toStdString();
}

// A clock for looks that run together, some held: a wait runs out at once when `ready` said so
// as the turn before began (a whole turn has passed since, in which the answers on their way were
// taken); otherwise it waits for its event on the machine's time in
// turns of 20 ms and moves on at a hundredth of that pace.
class TurnedClock final : public platform::Clock
{
public:
    explicit TurnedClock(std::function<bool()> r) : ready(std::move(r)) {}
    std::int64_t nowMs() override { return nowUs / 1000; }
    void sleepMs(int ms) override { nowUs += (std::int64_t) ms * 1000; }
    void waitForEvent(int ms, const std::function<void(int)>& wait) override
    {
        if (readyBefore)
        {
            nowUs += (std::int64_t) ms * 1000;
            return;
        }
        const bool readyNow = ready();
        const auto start = std::chrono::steady_clock::now();
        wait(std::min(ms, 20));
        const auto waitedUs
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        nowUs += std::max<std::int64_t>(1, waitedUs / 100);
        readyBefore = readyNow;
    }

private:
    std::function<bool()> ready;
    bool readyBefore = false;
    std::atomic<std::int64_t> nowUs { 0 };
};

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

// What a page hands its chooser: the last folder it used, then the documents folder. When both
// are on a mount that stops answering (a home on a network mount), the one look gives them up
// within one patience in all, never one each; a start that answers is started in.
TEST_F(ChooserStartTest, APagesStartsAreLookedAtTogetherWithinOnePatience)
{
    using Want = ChooserStart::Want;
    const auto last = folder / "last";
    const auto documents = folder / "documents";
    ASSERT_TRUE(last.createDirectory());
    ASSERT_TRUE(documents.createDirectory());
    const auto patience = platform::FileLooks::defaultPatience.count();
    struct Case
    {
        const char* what;
        juce::File last;
        Want want;
        std::vector<juce::File> held;
        juce::File expected;
    };
    const Case cases[] = {
        { "the last folder answers", last, Want::folder, {}, last },
        { "the last folder answers, the documents folder does not", last, Want::folder, { documents }, last },
        { "the last folder does not answer", last, Want::folder, { last }, documents },
        { "neither answers", last, Want::folder, { last, documents }, home() },
        { "the last folder is gone", folder / "gone", Want::folder, {}, documents },
        { "a file where a folder is wanted", folder / "take.wav", Want::folder, {}, documents },
        { "a folder where a file is wanted", last, Want::file, {}, documents },
        { "the last file", folder / "take.wav", Want::file, {}, folder / "take.wav" },
    };
    MessageThreadWatchdog watchdog;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(std::string("a page's chooser when ") + c.what);
        platform::HeldFileLook looks { platform::FileLooks::listingLook };
        std::set<std::string> heldPaths;
        for (const auto& f : c.held)
        {
            looks.hold(pathOf(f));
            heldPaths.insert(pathOf(f));
        }
        // A clock that runs a wait out at once while a held start is looked at, as the held
        // looks' own does, but only once every start that answers has answered and a turn has
        // passed since on the machine's time (the looks run together, and an answer on its way
        // is not to lose a race with the clock).
        const auto answered = std::make_shared<std::atomic<int>>(0);
        const int answering = 2 - (int) heldPaths.size();
        TurnedClock clock([&] {
            return std::any_of(heldPaths.begin(), heldPaths.end(), [&](const std::string& p) { return looks.waiting(p) > 0; })
                   && answered->load() >= answering;
        });
        platform::FileLooks::Look look = [inner = looks.look(), heldPaths, answered](const std::string& path) {
            const auto facts = inner(path);
            if (heldPaths.count(path) == 0)
                ++*answered;
            return facts;
        };
        chooserStartLooks() = platform::FileLooks(look, platform::FileLooks::defaultPatience, &clock);
        const auto start = ChooserStart().orElse(c.last, c.want).orElse(documents);
        const auto before = clock.nowMs();
        EXPECT_EQ(startFor(start), pathOf(c.expected));
        const auto waited = clock.nowMs() - before;
        if (c.held.empty() || c.expected == c.last)
            EXPECT_LT(waited, patience) << "nothing that answered is waited past";
        else
            EXPECT_LE(waited, patience) << "one patience in all";
        // Each held start was looked at once (its look's thread may only now begin to wait).
        for (const auto& f : c.held)
        {
            const auto end = juce::Time::getMillisecondCounter() + 10000;
            while (looks.waiting(pathOf(f)) == 0 && juce::Time::getMillisecondCounter() < end)
                std::this_thread::yield();
            EXPECT_EQ(looks.waiting(pathOf(f)), 1) << "one look each: " << pathOf(f);
        }

        // Once the mount answers, the page's own start is started in again.
        for (const auto& f : c.held)
            looks.release(pathOf(f));
        if (! c.held.empty())
        {
            const auto end = juce::Time::getMillisecondCounter() + 10000;
            auto again = chooserStartFor(start);
            for (; again != c.last && juce::Time::getMillisecondCounter() < end; again = chooserStartFor(start))
                std::this_thread::yield();
            EXPECT_EQ(pathOf(again), pathOf(c.last));
        }
        chooserStartLooks() = platform::FileLooks(platform::FileLooks::listingLook);
    }
}

} // namespace
