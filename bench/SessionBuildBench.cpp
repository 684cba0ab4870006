// Building the session (its 32 registry entries, the camera table, its timers and links, on the
// HID fake with no device present and no network) beside the two things it cannot do without:
// 32 default session records and a bare juce::XmlDocument parse of the camera workbook.
//
// Not shipped; run by hand:  bench_session_build [rounds]   (default 200).
// Target: a session costs at most 1.2 × the records plus the parse: the median of the rounds'
// ratios of the message thread's processor time. A session waits for nothing while it is built
// and destroyed (no thread, file or message loop): the first, untimed build checks that it
// starts no thread, so that the processor time is the whole cost; by the wall clock, a loaded
// machine's turns to other processes made up most of a round.
//
// The machine is shared, so the two sides take turns: each round times one of each, back to
// back, the first side alternating from round to round, after one untimed round that brings the
// allocator and the caches to their working state. A slow stretch of the machine then falls on
// both sides alike.
#include "Benches.h"
#include "BenchTiming.h"
#include "session/LumoCameraPresets.h"
#include "session/Session.h"
#include "session/SessionInfo.h"

#include "support/SessionRig.h"

#include <juce_events/juce_events.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace bench_session_build {

using namespace tessiv::test;

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// Milliseconds of this thread's processor time that `run` takes.
double processorMs(const std::function<void()>& run)
{
    const double start = threadSeconds();
    run();
    return (threadSeconds() - start) * 1e3;
}

// The threads of this process.
int threadCount()
{
    int n = 0;
    for ([[maybe_unused]] const auto& task : std::filesystem::directory_iterator("/proc/self/task"))
        ++n;
    return n;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;

    SessionRig rig;
    std::size_t entries = 0;
    const std::function<void()> buildSession = [&] {
        auto s = rig.make(rig.options());
        entries = s->devices.size();
    };

    const auto sheet = cameraPresetSheet();
    int rows = 0;
    const std::function<void()> buildFloor = [&] {
        std::vector<std::unique_ptr<SessionInfo>> records;
        // Default-initialised, as the session's entries hold theirs: make_unique's value
        // initialisation would first zero each whole record, which no session does.
        for (int i = 0; i < 32; ++i)
            records.push_back(std::unique_ptr<SessionInfo>(new SessionInfo));
        // From the UTF-8 text the library carries, as the session's table starts from it.
        const auto root = juce::XmlDocument::parse(juce::String::fromUTF8(sheet.data(), (int) sheet.size()));
        rows = root != nullptr ? root->getChildByName("Worksheet")->getChildByName("Table")->getNumChildElements() : 0;
    };

    int threadsBefore = 0, threadsDuring = 0;
    {
        threadsBefore = threadCount();
        const auto first = rig.make(rig.options());
        threadsDuring = threadCount();
        entries = first->devices.size();
    }
    buildFloor();
    if (threadsDuring != threadsBefore)
    {
        std::fprintf(stderr, "a session started %d threads: its processor time is not its cost\n",
                     threadsDuring - threadsBefore);
        return 1;
    }
    if (entries != 32)
    {
        std::fprintf(stderr, "the session has %zu entries, not 32\n", entries);
        return 1;
    }
    if (rows < 67)
    {
        std::fprintf(stderr, "the bare parse found %d rows\n", rows);
        return 1;
    }

    // Each turn counts only when it built what the first did.
    const auto r = bench::interleave(
        rounds,
        [&] {
            entries = 0;
            const double ms = processorMs(buildSession);
            return entries == 32 ? ms : -1.0;
        },
        [&] {
            rows = 0;
            const double ms = processorMs(buildFloor);
            return rows >= 67 ? ms : -1.0;
        });
    bench::Outcome outcome;
    outcome.judge("session built and destroyed vs 32 records + workbook parse", r, 1.2, 1.0, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("session_build", run);

} // namespace bench_session_build
