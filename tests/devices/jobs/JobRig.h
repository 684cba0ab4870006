// What the recorder job tests share: the wireless rig (in-memory HID backend, transport,
// scripted clock), a time-slice thread that is never started, so that each test drives the
// job's steps itself on the scripted clock, and the posted ends delivered by the message loop.
#pragma once

#include <future>

#include "support/MessageLoop.h"

#include "../wireless/WirelessRig.h"

#include <juce_core/juce_core.h>

#include <optional>

namespace tessiv::test {

struct JobRig : WirelessRig
{
    juce::TimeSliceThread jobThread { "Recorder jobs under test" };

    // Moves the clock on by `ms`, then runs one step of the job, on a thread of its own as on the
    // jobs' thread (the transport waits there for each write to go out; on the message thread it
    // would only hand it over); returns the delay it asked for.
    template <typename Job>
    int step(Job& job, int ms)
    {
        clock.advance(ms);
        return std::async(std::launch::async, [&job] { return job.useTimeSlice(); }).get();
    }

    // Steps the job every `sliceMs` until its state is `until` or `maxMs` have passed; returns
    // the time since `fromMs` at which it got there (-1 when it did not).
    template <typename Job, typename State>
    std::int64_t stepUntil(Job& job, State until, int sliceMs, std::int64_t maxMs, std::int64_t fromMs)
    {
        for (std::int64_t t = 0; t <= maxMs; t += sliceMs)
        {
            if (job.GetState() == until)
                return clock.nowMs() - fromMs;
            step(job, sliceMs);
        }
        return job.GetState() == until ? clock.nowMs() - fromMs : -1;
    }

    // Waits for a posted `finished` to arrive.
    template <typename State>
    static bool pumpUntilFinished(const std::optional<State>& finished)
    {
        return pumpUntil([&] { return finished.has_value(); });
    }
};

} // namespace tessiv::test
