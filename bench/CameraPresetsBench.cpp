// The session's camera table beside a bare parse of the workbook it is read from, and the 32
// records of the session's registry built and dropped.
//
//   bench_camera_presets [iterations]
//
// The table: LumoCameraPresets::BuiltIn() (parse, walk the rows, keep the texts, drop the
// document) beside juce::XmlDocument::parse of the same workbook with JUCE's defaults and the
// document dropped, both starting from the UTF-8 text the library carries (each makes its
// juce::String of it), one of each a round, the median of the rounds' ratios. Target: at most
// 1.2x the bare parse; exit code 2 when missed. The records: 32 default SessionInfo built and
// destroyed, as the session does once at start-up (no peer; the time is printed for reference).
// Each figure is printed only after its result was checked.
#include "Benches.h"
#include "BenchTiming.h"
#include "session/LumoCameraPresets.h"
#include "session/SessionInfo.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

namespace bench_camera_presets {

namespace {

using Clock = std::chrono::steady_clock;

template <typename F>
double medianMs(int iterations, F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i)
    {
        const auto start = Clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int run(int argc, char** argv)
{
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 50;
    const auto sheet = cameraPresetSheet();

    // The table and the bare parse take turns, one of each a round, each checked.
    const auto tableSide = [&]() -> double {
        const auto start = Clock::now();
        const auto rows = LumoCameraPresets::BuiltIn()->getRows().size();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return rows == 67 ? ms : -1;
    };
    // The document is dropped inside the time, as the table drops its own once it has read it.
    const auto bareSide = [&]() -> double {
        const auto start = Clock::now();
        auto root = juce::XmlDocument::parse(juce::String::fromUTF8(sheet.data(), (int) sheet.size()));
        const int bareRows =
            root != nullptr ? root->getChildByName("Worksheet")->getChildByName("Table")->getNumChildElements() : 0;
        root.reset();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        return bareRows >= 76 ? ms : -1;
    };
    const auto r = bench::interleave(iterations, tableSide, bareSide);
    bench::Outcome outcome;
    std::printf("camera table (67 records expected, %zu bytes), beside a bare XmlDocument parse\n", sheet.size());
    outcome.judge("camera table vs bare parse", r, 1.2, 1.0, "ms");

    int connected = 0;
    const double records = medianMs(std::max(1, iterations / 5), [&] {
        std::vector<std::unique_ptr<SessionInfo>> entries;
        for (int i = 0; i < 32; ++i)
            entries.push_back(std::make_unique<SessionInfo>());
        connected = 0;
        for (const auto& e : entries)
            connected += e->connected.get() ? 1 : 0;
    });
    if (connected != 0)
        outcome.fail("32 default records, none connected");
    else
        std::printf("32 default session records built and destroyed: %.3f ms (for reference, not judged)\n", records);
    return outcome.exitCode();
}

const bench::Registration registration("camera_presets", run);

} // namespace bench_camera_presets
