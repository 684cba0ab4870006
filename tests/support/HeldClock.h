// A clock whose waits for an answer hold the thread that waits until the test lets them go, and
// then run out their whole time. (A wait held for a minute lets go by itself, so that a fault
// fails the test instead of hanging it.)
#pragma once

#include "platform/Clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>

namespace tessiv::test {

class HeldClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override
    {
        std::lock_guard<std::mutex> l(lock);
        return now;
    }
    void sleepMs(int ms) override
    {
        std::lock_guard<std::mutex> l(lock);
        now += ms;
    }
    void waitForEvent(int ms, const std::function<void(int)>&) override
    {
        std::unique_lock<std::mutex> l(lock);
        ++waiting;
        waiter = std::this_thread::get_id();
        changed.wait_for(l, std::chrono::minutes(1), [this] { return released; });
        --waiting;
        now += ms;
    }
    void release()
    {
        std::lock_guard<std::mutex> l(lock);
        released = true;
        changed.notify_all();
    }
    int waits() const
    {
        std::lock_guard<std::mutex> l(lock);
        return waiting;
    }
    std::thread::id waitingThread() const
    {
        std::lock_guard<std::mutex> l(lock);
        return waiter;
    }

private:
    mutable std::mutex lock;
    std::condition_variable changed;
    std::int64_t now = 1'000'000;
    int waiting = 0;
    bool released = false;
    std::thread::id waiter;
};

} // namespace tessiv::test
