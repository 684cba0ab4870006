// The session's volume scan, one unchanged tick over a 200-line mount table (three USB volumes
// below the media folder, two of them a console's, the rest system file systems), beside
// parsing that table alone the same way: on a thread of its own, the result handed back to the
// message thread. A tick hands the look to a thread of its own, which reads and parses the table
// and looks for the two folders on the volumes below the media folder; the message thread then
// compares the result with the last one. Both are timed until the message thread has the
// result, in the process's processor time (both threads, and the message loop's turns).
//
// Not shipped; run by hand:  bench_session_volume_scan [ticks]   (default 2000).
// Target: a tick costs at most 1.5 × the parse alone (processor time, the median of nine
// interleaved rounds' ratios); exit code 2 when missed.
#include "Benches.h"
#include "platform/Volumes.h"
#include "session/Session.h"

#include "BenchTiming.h"
#include "support/ScriptedMassStorage.h"
#include "support/SessionRig.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace bench_session_volume_scan {

using namespace tessiv::test;

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int ticks = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    ScriptedMassStorage storage;
    storage.addSystemMounts(196);
    storage.mount({ "CONSOLE-A", { "Sonvex" }, "BENCH-1" });
    storage.mount({ "CONSOLE-B", { "Sonvex", "pads" }, "BENCH-2" });
    storage.mount({ "STICK", {}, "BENCH-3" });
    const auto lines = platform::readMountInfo(storage.environment().mountInfoPath).size();

    SessionRig rig;
    auto options = rig.options();
    options.volumeRoots = { storage.mediaRoot() };
    options.storage = storage.environment();
    auto session = rig.make(std::move(options));
    if (! scanVolumes(*session))
    {
        std::printf("the volume scan never ended\n");
        return 1;
    }
    // The first tick found what is mounted: check it before timing anything.
    if (lines != 200 || session->consoleVolumePaths.size() != 2 || session->padsVolumePaths.size() != 1
        || session->GetActiveDeviceUids().size() != 2)
    {
        std::printf("the scan found %zu consoles and %zu pads in %zu lines: not what is mounted\n",
                    session->consoleVolumePaths.size(), session->padsVolumePaths.size(), lines);
        return 1;
    }

    // Parse and tick take turns in rounds of `ticks / rounds` each, each round checked; processor
    // time, the median of the rounds' ratios.
    constexpr int rounds = 9;
    const int perRound = std::max(1, ticks / rounds);
    const auto parse = [&]() -> double {
        std::size_t parsed = 0;
        const auto t = bench::timeInProcess([&] {
            for (int i = 0; i < perRound; ++i)
            {
                bool handed = false;
                std::thread([&parsed, &handed, path = storage.environment().mountInfoPath] {
                    const auto n = platform::readMountInfo(path).size();
                    juce::MessageManager::callAsync([&parsed, &handed, n] {
                        parsed += n;
                        handed = true;
                    });
                }).detach();
                if (! pumpUntil([&] { return handed; }))
                    return false;
            }
            return parsed == lines * (std::size_t) perRound;
        });
        return t.ok() ? t.cpu / perRound : -1;
    };
    const auto tick = [&]() -> double {
        const auto t = bench::timeInProcess([&] {
            bool ended = true;
            for (int i = 0; i < perRound; ++i)
                ended = scanVolumes(*session) && ended;
            return ended && session->consoleVolumePaths.size() == 2 && session->padsVolumePaths.size() == 1;
        });
        return t.ok() ? t.cpu / perRound : -1;
    };
    const auto r = bench::interleave(rounds, tick, parse);
    bench::Outcome outcome;
    std::printf("mount table: %zu lines, %d ticks a round\n", lines, perRound);
    outcome.judge("unchanged tick vs parse alone (cpu)", r, 1.5, 1e6, "us");
    return outcome.exitCode();
}

const bench::Registration registration("session_volume_scan", run);

} // namespace bench_session_volume_scan
