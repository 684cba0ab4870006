// The clock of the fakes that hold a path (a look, an open) until the test lets it go, for the
// code that waits a while for them. While something waits on a held path, every wait runs out its
// whole time at once. Otherwise it waits for the event on the machine's time in short turns (a
// wait that comes to a held path meanwhile ends the turn) and moves on at a hundredth of the
// machine's pace: a patience of 100 ms lasts 10 s of a loaded machine's time, so that what
// answers is never taken for what does not.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>

namespace platform {

class HeldClock final : public Clock
{
public:
    // `heldWaits`: whether something waits on a held path now. Any thread.
    explicit HeldClock(std::function<bool()> heldWaits) : aHeldWaitWaits(std::move(heldWaits)) {}

    std::int64_t nowMs() override { return nowUs / 1000; }
    void sleepMs(int ms) override { nowUs += (std::int64_t) ms * 1000; }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        if (aHeldWaitWaits())
        {
            nowUs += (std::int64_t) ms * 1000;
            return;
        }
        const auto start = std::chrono::steady_clock::now();
        waitForEvent(std::min(ms, turnMs));
        const auto waitedUs
            = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - start).count();
        nowUs += std::max<std::int64_t>(1, waitedUs / slowerBy);
    }

private:
    static constexpr int turnMs = 5;
    static constexpr std::int64_t slowerBy = 100;
    std::function<bool()> aHeldWaitWaits;
    std::atomic<std::int64_t> nowUs { 0 };
};

} // namespace platform
