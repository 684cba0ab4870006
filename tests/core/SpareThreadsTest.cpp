#include "core/SpareThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace {

// Whether `done` came true within a minute (a loaded machine's threads park late).
bool eventually(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    while (! done())
    {
        if (std::chrono::steady_clock::now() > end)
            return done();
        std::this_thread::yield();
    }
    return true;
}

// A gate that jobs wait at until the test opens it.
struct Gate
{
    void open()
    {
        {
            const std::lock_guard<std::mutex> g(lock);
            opened = true;
        }
        changed.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> g(lock);
        changed.wait(g, [&] { return opened; });
    }
    std::mutex lock;
    std::condition_variable changed;
    bool opened = false;
};

// What a job saw of its thread: the thread, its name, and that it ran.
struct Seen
{
    void record()
    {
        char name[16] {};
        pthread_getname_np(pthread_self(), name, sizeof(name));
        {
            const std::lock_guard<std::mutex> g(lock);
            thread = pthread_self();
            threadName = name;
            ran = true;
        }
        changed.notify_all();
    }
    void waitUntilRan()
    {
        std::unique_lock<std::mutex> g(lock);
        changed.wait(g, [&] { return ran; });
    }
    std::mutex lock;
    std::condition_variable changed;
    pthread_t thread {};
    std::string threadName;
    bool ran = false;
};

} // namespace

// A job runs on the thread it was given, named as asked; once it returns the thread parks, and
// the next job goes to it under its own name, with no thread started for it.
TEST(SpareThreads, AJobThatReturnedLeavesItsThreadForTheNext)
{
    SpareThreads threads(4);
    Seen first, second;
    const auto given = threads.run("FirstJob", [&] { first.record(); });
    first.waitUntilRan();
    EXPECT_TRUE(pthread_equal(given, first.thread));
    EXPECT_EQ(first.threadName, "FirstJob");
    ASSERT_TRUE(eventually([&] { return threads.parked() == 1; }));

    const auto again = threads.run("SecondJob", [&] { second.record(); });
    second.waitUntilRan();
    EXPECT_TRUE(pthread_equal(again, given)) << "the parked thread took it";
    EXPECT_TRUE(pthread_equal(second.thread, given));
    EXPECT_EQ(second.threadName, "SecondJob");
    EXPECT_EQ(threads.threads(), 1u);
}

// A job that does not return (a read of a mount that stopped answering) holds its thread only:
// the next job gets a thread of its own. Past the limit, a thread whose job returns ends.
TEST(SpareThreads, AHeldJobHoldsOnlyItsOwnThreadAndPastTheLimitThreadsEnd)
{
    SpareThreads threads(1);
    Gate gate;
    Seen held, next;
    threads.run("Held", [&] {
        held.record();
        gate.pass();
    });
    held.waitUntilRan();
    threads.run("Next", [&] { next.record(); });
    next.waitUntilRan();
    EXPECT_FALSE(pthread_equal(held.thread, next.thread));
    ASSERT_TRUE(eventually([&] { return threads.parked() == 1; }));
    EXPECT_EQ(threads.threads(), 2u);

    gate.open();
    EXPECT_TRUE(eventually([&] { return threads.threads() == 1; })) << "one parked already: the other ends";
    EXPECT_EQ(threads.parked(), 1u);
}

// Going, the threads end: the parked ones at once, a running job's once it returns, which is
// waited for.
TEST(SpareThreads, GoingWaitsForTheJobsThatRun)
{
    auto threads = std::make_unique<SpareThreads>(4);
    Gate gate;
    Seen running, parked;
    threads->run("Parks", [&] { parked.record(); });
    parked.waitUntilRan();
    ASSERT_TRUE(eventually([&] { return threads->parked() == 1; }));
    bool jobEnded = false;
    threads->run("Runs", [&] {
        running.record();
        gate.pass();
        jobEnded = true;
    });
    running.waitUntilRan();

    std::atomic<bool> gone { false };
    std::thread going([&] {
        threads.reset();
        gone = true;
    });
    EXPECT_FALSE(gone.load()) << "the job has not returned yet";
    gate.open();
    going.join();
    EXPECT_TRUE(gone.load());
    EXPECT_TRUE(jobEnded);
}
