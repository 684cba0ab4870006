// A clock for code under test that only moves when it waits or is told to, and runs the events
// scheduled for a moment when it gets there (a late answer, a device unplugged mid-wait). A wait
// for an event moves the clock to the next scheduled event, or by the whole wait when there is
// none before its end.
#pragma once

#include "platform/Clock.h"

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>

namespace tessiv::test {

class ScriptedClock final : public platform::Clock
{
public:
    explicit ScriptedClock(std::int64_t startMs = 1'000'000) : now(startMs) {}

    std::int64_t nowMs() override;
    void sleepMs(int ms) override { advance(ms); }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override;

    // Moves on by `ms`, running every event that falls due on the way, in time order.
    void advance(std::int64_t ms);
    void at(std::int64_t timeMs, std::function<void()> event);
    void after(std::int64_t ms, std::function<void()> event) { at(nowMs() + ms, std::move(event)); }

    // How long the clock has spent in waits so far.
    std::int64_t waitedMs() const;

private:
    void moveTo(std::int64_t target);

    mutable std::mutex lock;
    std::int64_t now;
    std::int64_t waited = 0;
    std::multimap<std::int64_t, std::function<void()>> events;
};

} // namespace tessiv::test
