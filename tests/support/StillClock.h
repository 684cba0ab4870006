// A clock on which no time passes: a wait for an event waits for it (or for its stop) in short
// turns of the machine's time and never runs out, so that only the event or a stop ends it. For
// the code under test that must not wait out a silent or stuck device's time-out: a test that
// hangs on it has found such a wait.
#pragma once

#include "platform/Clock.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>

namespace tessiv::test {

class StillClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return 1'000'000; }
    void sleepMs(int) override {}
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        ++waits;
        waitForEvent(std::min(ms, 20));
    }
    // How many waits have begun.
    std::atomic<int> waits { 0 };
};

} // namespace tessiv::test
