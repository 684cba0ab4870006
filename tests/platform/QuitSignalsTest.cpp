// The fallback of a quit that SIGTERM or SIGHUP asked for: it waits its grace on its clock from
// the signal, stands down when the quit finishes (the object goes) in time, and otherwise runs
// the last resort and then ends the process, on a thread of its own. The process here is the
// test's, so the end is one that only records.
#include "platform/QuitSignals.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <mutex>
#include <thread>
#include <unistd.h>

namespace {

// A clock whose time moves only when the test moves it; a wait on it waits for its event a few
// milliseconds at a time and counts itself, so that the test knows the fallback is waiting.
class HeldClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return now.load(); }
    void sleepMs(int) override {}
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        ++waits;
        waitForEvent(std::min(ms, 5));
    }
    void advance(std::int64_t ms) { now += ms; }
    std::atomic<int> waits { 0 };

private:
    std::atomic<std::int64_t> now { 1'000'000 };
};

// What the fallback did, in order, from its thread.
struct Record
{
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> steps;
    int endedWith = 0;

    void add(std::string step, int signal = 0)
    {
        const std::lock_guard<std::mutex> l(lock);
        steps.push_back(std::move(step));
        if (signal != 0)
            endedWith = signal;
        changed.notify_all();
    }
    // Waits (bounded, for a loaded machine) until `count` steps are recorded.
    bool reached(std::size_t count)
    {
        std::unique_lock<std::mutex> l(lock);
        return changed.wait_for(l, std::chrono::seconds(30), [&] { return steps.size() >= count; });
    }
};

// Waits (bounded) until the fallback is in its grace: its clock has been waited on.
bool inGrace(HeldClock& clock)
{
    for (int k = 0; k < 30000 && clock.waits.load() == 0; ++k)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return clock.waits.load() > 0;
}

struct GraceCase
{
    const char* name;
    int signal;
    std::int64_t quitTakesMs; // the time on the clock when the quit finishes
    bool fallbackRuns;
};

const GraceCase graceCases[] = {
    { "TermWithTheQuitFinishingJustInTime", SIGTERM, 2999, false },
    { "HangUpWithTheQuitFinishingAtOnce", SIGHUP, 0, false },
    { "TermWithTheQuitStuckForTheWholeGrace", SIGTERM, 3000, true },
    { "HangUpWithTheQuitStuckLonger", SIGHUP, 60000, true },
};

} // namespace

TEST(QuitSignals, TheFallbackRunsTheLastResortThenEndsOnlyWhenTheQuitOutlastsItsGrace)
{
    for (const auto& c : graceCases)
    {
        SCOPED_TRACE(c.name);
        HeldClock clock;
        Record record;
        int quits = 0;
        {
            platform::QuitSignals::Fallback fallback;
            fallback.clock = &clock;
            fallback.end = [&record](int signal) { record.add("end", signal); };
            platform::QuitSignals signals([&quits] { ++quits; }, fallback);
            ASSERT_TRUE(signals.isActive());
            signals.setLastResort([&record] { record.add("save"); });

            ASSERT_EQ(::raise(c.signal), 0);
            ASSERT_TRUE(inGrace(clock)) << "the fallback did not wake on the signal";
            // A second signal while it waits starts no second grace.
            ASSERT_EQ(::raise(c.signal), 0);
            clock.advance(c.quitTakesMs);
            if (c.fallbackRuns)
            {
                ASSERT_TRUE(record.reached(2));
                EXPECT_EQ(record.steps, (std::vector<std::string> { "save", "end" }));
                EXPECT_EQ(record.endedWith, c.signal);
            }
            // Leaving the block is the quit finishing.
        }
        if (! c.fallbackRuns)
        {
            EXPECT_TRUE(record.steps.empty()) << "the fallback ran though the quit finished in time";
        }
    }
}

TEST(QuitSignals, WithoutASignalTimeAloneRunsNothing)
{
    HeldClock clock;
    Record record;
    {
        platform::QuitSignals::Fallback fallback;
        fallback.clock = &clock;
        fallback.end = [&record](int signal) { record.add("end", signal); };
        platform::QuitSignals signals([] {}, fallback);
        signals.setLastResort([&record] { record.add("save"); });
        clock.advance(3'600'000);
    }
    EXPECT_TRUE(record.steps.empty());
    EXPECT_EQ(clock.waits.load(), 0);
}

TEST(QuitSignals, AnEmptiedLastResortIsNotRun)
{
    HeldClock clock;
    Record record;
    platform::QuitSignals::Fallback fallback;
    fallback.clock = &clock;
    fallback.end = [&record](int signal) { record.add("end", signal); };
    platform::QuitSignals signals([] {}, fallback);
    signals.setLastResort([&record] { record.add("save"); });
    // What it reached is about to go (the settings' deletion).
    signals.setLastResort(nullptr);
    ASSERT_EQ(::raise(SIGTERM), 0);
    ASSERT_TRUE(inGrace(clock));
    clock.advance(3000);
    ASSERT_TRUE(record.reached(1));
    EXPECT_EQ(record.steps, (std::vector<std::string> { "end" }));
}
