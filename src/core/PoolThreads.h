// Ending a juce::ThreadPool's threads without a time limit. Every layer may use it.
//
// The pool's destructor stops each of its threads with half a second's wait and kills one that
// has not ended by then, which aborts the program (the forced unwind meets a frame that may not
// be left). A thread woken to end needs only its next turn on a processor, but on a loaded
// machine that turn came later than half a second. Called before the pool is destroyed, with no
// job of the caller's left in it, this has each thread take one job that marks it to end, and
// waits, without a limit, until every thread has ended: the destructor then finds none running.
#pragma once

#include <juce_core/juce_core.h>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

inline void endPoolThreads(juce::ThreadPool& pool)
{
    struct Ends
    {
        std::mutex lock;
        std::condition_variable changed;
        std::vector<juce::Thread*> threads;
    };
    const auto ends = std::make_shared<Ends>();
    const auto count = (std::size_t) pool.getNumThreads();
    for (std::size_t i = 0; i < count; ++i)
        pool.addJob([ends, count] {
            auto* self = juce::Thread::getCurrentThread();
            std::unique_lock held(ends->lock);
            ends->threads.push_back(self);
            ends->changed.notify_all();
            // Held until every thread has one of these jobs, so that no thread takes two.
            ends->changed.wait(held, [&] { return ends->threads.size() == count; });
            self->signalThreadShouldExit();
        });
    std::vector<juce::Thread*> threads;
    {
        std::unique_lock held(ends->lock);
        ends->changed.wait(held, [&] { return ends->threads.size() == count; });
        threads = ends->threads;
    }
    for (auto* thread : threads)
        thread->waitForThreadToExit(-1);
}
