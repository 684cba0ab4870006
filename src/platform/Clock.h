// Time as the code that waits sees it, so that tests can drive waits without sleeping.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

namespace platform {

class Clock
{
public:
    virtual ~Clock() = default;
    // Milliseconds on a steady clock.
    virtual std::int64_t nowMs() = 0;
    // Waits about `ms` milliseconds.
    virtual void sleepMs(int ms) = 0;
    // Waits at most `ms` milliseconds for an event that the caller's own `waitForEvent` waits
    // for (it blocks for at most its argument, in milliseconds, and returns early when the
    // event comes, such as input from a device). The machine's clock hands it the whole time;
    // a clock of a test moves its own time on instead.
    virtual void waitForEvent(int ms, const std::function<void(int maxMs)>& waitForEvent) { waitForEvent(ms); }
};

// The machine's steady clock.
Clock& systemClock();

// A clock that only moves when it is told to; sleeping moves it on at once. A test may move it
// while the code's own threads read it.
class FakeClock final : public Clock
{
public:
    std::int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    void waitForEvent(int ms, const std::function<void(int)>&) override { now += ms; }
    void advance(std::int64_t ms) { now += ms; }

private:
    std::atomic<std::int64_t> now { 0 };
};

} // namespace platform
