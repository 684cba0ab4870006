// An open handed to a thread of its own, whose answer the message thread waits for a little
// while: a file on a mount that stopped answering holds that thread, never the window. The
// opening thread hands its answer over once (`Hand`); whoever comes first takes it, the waiting
// caller while its patience lasts (`WaitFor`), else the late post (`TakeLate`), which the opening
// thread need only send when `Hand` says the caller gave up. An opening thread that is to do more
// with its answer on the caller's behalf while the caller waits may first claim the caller's wait
// (`Claim`): a caller whose patience runs out after that waits on for the answer. What nobody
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
    // The opening thread's answer; once. True when the caller's patience ran out before it came:
    // only a late post reaches the caller then. False while the caller waits, or has not yet
    // begun to (it takes the answer as it begins).
    bool Hand(Answer&& answer)
    {
        bool late = false;
        {
            const std::lock_guard<std::mutex> g(lock);
            result = std::move(answer);
            done = true;
            late = gaveUp;
        }
        ended.notify_all();
        return late;
    }

    // Before the answer, once: true when the caller still waits (or has not yet begun to), and it
    // then takes the answer in time however long it comes after; false when it gave up.
    bool Claim()
    {
        const std::lock_guard<std::mutex> g(lock);
        if (gaveUp || done)
            return false;
        claimed = true;
        return true;
    }

    // Whether the answer came (taken or not).
    bool Answered()
    {
        const std::lock_guard<std::mutex> g(lock);
        return done;
    }

    // Waits on `clock` at most `patience` for the answer; the answer when it came in that time
    // (or was claimed in that time) and nobody took it, else nothing (and an answer that comes
    // later is handed as late).
    std::optional<Answer> WaitFor(Clock& clock, std::chrono::milliseconds patience)
    {
        std::unique_lock<std::mutex> g(lock);
        const auto end = clock.nowMs() + patience.count();
        for (auto left = patience.count(); ! done && left > 0; left = end - clock.nowMs())
            clock.waitForEvent((int) left, [&](int maxMs) {
                ended.wait_for(g, std::chrono::milliseconds(std::max(maxMs, 0)), [&] { return done; });
            });
        if (claimed)
            ended.wait(g, [&] { return done; });
        gaveUp = ! done;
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
    bool gaveUp = false; // the caller's patience ran out before the answer came
    bool claimed = false; // the opening thread holds the caller's wait until its answer
    Answer result {};
};

} // namespace platform
