/*
 * Keeps a simulated time that moves only in moveTo(), which waits and advance() both reach with a
 * target time. Events run on the thread that moves the clock, earliest first, and the mutex guards
 * the time, the wait total and the event map.
 */
#include "support/ScriptedClock.h"

#include <algorithm>

namespace tessiv::test {

std::int64_t ScriptedClock::nowMs()
{
    std::lock_guard<std::mutex> l(lock);
    return now;
}

std::int64_t ScriptedClock::waitedMs() const
{
    std::lock_guard<std::mutex> l(lock);
    return waited;
}

void ScriptedClock::waitForEvent(int ms, const std::function<void(int)>&)
{
    std::int64_t target;
    {
        std::lock_guard<std::mutex> l(lock);
        target = now + std::max(ms, 0);
        // At 1000, a wait of 50 with an event at 1020 ends at 1020 and adds 20 to `waited`. An
        // overdue event gives a target of `now`: it runs with no time added.
        if (! events.empty() && events.begin()->first < target)
            target = std::max(events.begin()->first, now);
        waited += target - now;
    }
    moveTo(target);
}

void ScriptedClock::advance(std::int64_t ms)
{
    std::int64_t target;
    {
        std::lock_guard<std::mutex> l(lock);
        target = now + std::max<std::int64_t>(ms, 0);
    }
    moveTo(target);
}

void ScriptedClock::at(std::int64_t timeMs, std::function<void()> event)
{
    std::lock_guard<std::mutex> l(lock);
    events.emplace(timeMs, std::move(event));
}

void ScriptedClock::moveTo(std::int64_t target)
{
    for (;;)
    {
        std::function<void()> due;
        {
            std::lock_guard<std::mutex> l(lock);
            if (events.empty() || events.begin()->first > target)
            {
                // An event may itself have moved the clock past `target`, and time must not run
                // backwards.
                now = std::max(now, target);
                return;
            }
            now = std::max(now, events.begin()->first);
            due = std::move(events.begin()->second);
            events.erase(events.begin());
        }
        due(); // outside the lock: an event may schedule another
    }
}

} // namespace tessiv::test
