// The session's camera table beside a bare parse of the workbook it is read from, and the 32
// records of the session's registry built and dropped.
//
//   bench_camera_presets [iterations]
//
// The table: LumoCameraPresets::BuiltIn() (parse, walk the rows, keep the texts) beside
// juce::XmlDocument::parse of the same text with JUCE's defaults, the median of each over the
// iterations. Target: at most 1.2x the bare parse. The records: 32 default
// SessionInfo built and destroyed, as the session does once at start-up (no peer; the time is
// printed for reference). Each figure is printed only after its result was checked.
#include "Benches.h"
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
    const auto text = juce::String::fromUTF8(sheet.data(), (int) sheet.size());

    size_t rows = 0;
    const double table = medianMs(iterations, [&] { rows = LumoCameraPresets::BuiltIn()->getRows().size(); });
    if (rows != 67)
    {
        std::fprintf(stderr, "the camera table has %zu records, not 67\n", rows);
        return 1;
    }
    int bareRows = 0;
    const double bare = medianMs(iterations, [&] {
        const auto root = juce::XmlDocument::parse(text);
        bareRows = root != nullptr ? root->getChildByName("Worksheet")->getChildByName("Table")->getNumChildElements() : 0;
    });
    if (bareRows < 76)
    {
        std::fprintf(stderr, "the bare parse found %d children in the table\n", bareRows);
        return 1;
    }
    std::printf("camera table (%zu records, %zu bytes): %.3f ms, bare XmlDocument parse: %.3f ms, ratio %.2f "
                "(target at most 1.20)\n",
                rows, sheet.size(), table, bare, table / bare);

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
        return 1;
    std::printf("32 default session records built and destroyed: %.3f ms\n", records);
    return table / bare <= 1.2 ? 0 : 2;
}

const bench::Registration registration("camera_presets", run);

} // namespace bench_camera_presets
