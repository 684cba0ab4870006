// A call made once, some milliseconds after it was started, on the message thread, timed by a
// platform::Clock (so that tests move time on instead of waiting). Destroying or stopping it
// cancels the call: an owner that holds it never hears from it once gone.
#pragma once

#include "platform/Clock.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>

class ClockedCall : private juce::Timer
{
public:
    explicit ClockedCall(platform::Clock& clock);
    ~ClockedCall() override;

    // Replaces a pending call.
    void Start(int delayMs, std::function<void()> action);
    void Stop();
    bool IsPending() const { return isTimerRunning(); }

private:
    void timerCallback() override;

    platform::Clock& clock;
    std::int64_t dueMs = 0;
    std::function<void()> action;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ClockedCall)
};
