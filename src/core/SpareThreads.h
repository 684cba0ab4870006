// Threads kept for jobs that each want a thread of their own for as long as they run: a job may
// wait for work, or be held in a read that does not return, without holding any other. A job goes
// to a parked thread when there is one, else to a new thread; a thread whose job returned parks
// for the next, unless `idleLimit` are parked already, and then ends. Waking a parked thread costs
// its caller a futex call; starting one cost it tens of microseconds on a loaded machine, more
// than a short job's whole work. Any thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <memory>
#include <mutex>
#include <pthread.h>
#include <vector>

class SpareThreads
{
public:
    explicit SpareThreads(std::size_t idleLimit);
    // Ends the parked threads and waits until every thread has ended: a job that still runs is
    // waited for.
    ~SpareThreads();

    // The process's own, never destroyed: its threads may still be parked on it as the process
    // ends.
    static SpareThreads& process();

    // Runs `job` on a thread whose name (as the kernel keeps it, 15 bytes at most) is `name`, and
    // returns that thread, which is the job's until the job returns.
    pthread_t run(const char* name, std::function<void()> job);

    // Threads parked now, and threads there are (running a job or parked).
    std::size_t parked() const;
    std::size_t threads() const;

    SpareThreads(const SpareThreads&) = delete;
    SpareThreads& operator=(const SpareThreads&) = delete;

private:
    struct Slot;
    struct State;
    static void serve(std::shared_ptr<State> state, std::shared_ptr<Slot> slot);
    const std::shared_ptr<State> state;
};
