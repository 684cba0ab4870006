#include "core/PoolThreads.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The pool's threads, each made to take one job that waits for the others. (The jobs may still be
// leaving when this returns: what they share lives as long as the last of them.)
std::vector<juce::Thread*> threadsOf(juce::ThreadPool& pool)
{
    struct Shared
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<juce::Thread*> threads;
    };
    const auto shared = std::make_shared<Shared>();
    const auto count = (std::size_t) pool.getNumThreads();
    for (std::size_t i = 0; i < count; ++i)
        pool.addJob([shared, count] {
            std::unique_lock held(shared->lock);
            shared->threads.push_back(juce::Thread::getCurrentThread());
            shared->changed.notify_all();
            shared->changed.wait(held, [&] { return shared->threads.size() == count; });
        });
    std::unique_lock held(shared->lock);
    shared->changed.wait(held, [&] { return shared->threads.size() == count; });
    return shared->threads;
}

} // namespace

// Every thread of the pool has ended once the call returns, and the pool then goes without
// waiting on any of them; a pool that never had work ends as well.
TEST(PoolThreads, EveryThreadHasEndedWhenTheCallReturns)
{
    for (const int count : { 1, 2, 5 })
    {
        SCOPED_TRACE(juce::String(count) + " threads");
        juce::ThreadPool idle(count);
        endPoolThreads(idle);

        auto pool = std::make_unique<juce::ThreadPool>(count);
        const auto threads = threadsOf(*pool);
        ASSERT_EQ(threads.size(), (std::size_t) count);
        endPoolThreads(*pool);
        for (auto* thread : threads)
            EXPECT_FALSE(thread->isThreadRunning());
        EXPECT_EQ(pool->getNumJobs(), 0);
        pool.reset();
    }
}
