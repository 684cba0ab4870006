// The message thread's longest wait, as a user feels it: a 5 ms timer that notes the longest
// gap between two of its calls while it lives. Message thread only.
#pragma once

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>

namespace bench {

class GapMeter final : private juce::Timer
{
public:
    GapMeter()
    {
        last = std::chrono::steady_clock::now();
        startTimer(5);
    }
    ~GapMeter() override { stopTimer(); }
    double longestMs() const { return longest; }
    // The same, the time since its last call counted as a gap too (message thread).
    double longestUntilNowMs() const
    {
        return std::max(longest, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - last).count());
    }

private:
    void timerCallback() override
    {
        const auto now = std::chrono::steady_clock::now();
        longest = std::max(longest, std::chrono::duration<double, std::milli>(now - last).count());
        last = now;
    }
    std::chrono::steady_clock::time_point last;
    double longest = 0;
};

} // namespace bench
