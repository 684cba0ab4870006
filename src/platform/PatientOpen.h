// An open handed to a thread of its own, whose answer the message thread waits for a little
// while: a file on a mount that stopped answering holds that thread, never the window. The
// opening thread hands its answer over once (`Hand`); whoever comes first takes it, the waiting
// caller while its patience lasts (`WaitFor`), else the late post (`TakeLate`). What nobody
// takes goes with the last holder of the job. Any thread.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace platform {

template <typename Answer>
class PatientOpen
{
public:
    // The opening thread's answer; once.
    void Hand(Answer&& answer)
    {
        {
            const std::lock_guard<std::mutex> g(lock);
            result = std::move(answer);
            done = true;
        }
        ended.notify_all();
    }

    // Whether the answer came (taken or not).
    bool Answered()
    {
        const std::lock_guard<std::mutex> g(lock);
        return done;
    }

    // Waits on `clock` at most `patience` for the answer; the answer when it came in that time
    // and nobody took it, else nothing.
    std::optional<Answer> WaitFor(Clock& clock, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> g(lock);
        const auto end = clock.nowMs() + patience.count();
        for (auto left = patience.count(); ! done && left > 0; left = end - clock.nowMs())
            clock.waitForEvent((int) left, [&](int maxMs) {
                ended.wait_for(g, std::chrono::milliseconds(std::max(maxMs, 0)), [&] { return done; });
            });
        return takeLocked();
    }

    // The answer when it came and nobody took it yet, else nothing.
    std::optional<Answer> TakeLate()
    {
        const std::lock_guard<std::mutex> g(lock);
        return takeLocked();
    }

private:
    std::optional<Answer> takeLocked()
    {
        if (! done || taken)
            return std::nullopt;
        taken = true;
        return std::optional<Answer>(std::move(result));
    }

    std::mutex lock;
    std::condition_variable ended;
    bool done = false;
    bool taken = false;
    Answer result {};
};

} // namespace platform
