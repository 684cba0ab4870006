// Another requester of a device (the session's question, a job, an updater) holding the device's
// request lock on a thread of its own until the test lets it go.
#pragma once

#include "transport/HidDevices.h"

#include <future>
#include <mutex>
#include <thread>

namespace tessiv::test {

class HeldRequestLock
{
public:
    explicit HeldRequestLock(HidRequestLock& lock)
    {
        std::promise<void> taken;
        auto isTaken = taken.get_future();
        thread = std::thread([&lock, taken = std::move(taken), go = letGo.get_future()]() mutable {
            std::lock_guard<HidRequestLock> l(lock);
            taken.set_value();
            go.wait();
        });
        isTaken.wait();
    }
    ~HeldRequestLock() { release(); }
    HeldRequestLock(const HeldRequestLock&) = delete;
    HeldRequestLock& operator=(const HeldRequestLock&) = delete;

    void release()
    {
        if (! thread.joinable())
            return;
        letGo.set_value();
        thread.join();
    }

private:
    std::promise<void> letGo;
    std::thread thread;
};

} // namespace tessiv::test
