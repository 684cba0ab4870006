// Building the session (its 32 registry entries, the camera table, its timers and links, on the
// HID fake with no device present and no network) beside the two things it cannot do without:
// 32 default session records and a bare juce::XmlDocument parse of the camera workbook.
//
// Not shipped; run by hand:  bench_session_build [rounds]   (default 200).
// Target: a session costs at most 1.2 × the records plus the parse (median wall time).
//
// The machine is shared, so the two sides take turns: each round times one of each, back to
// back, the first side alternating from round to round, after one untimed round that brings the
// allocator and the caches to their working state. A slow stretch of the machine then falls on
// both sides alike. Besides the ratio of the medians, the quartiles of the rounds' own ratios
// show how steady the figure was.
#include "Benches.h"
#include "session/LumoCameraPresets.h"
#include "session/Session.h"
#include "session/SessionInfo.h"

#include "support/SessionRig.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

namespace bench_session_build {

using namespace tessiv::test;

namespace {

double elapsedMs(const std::function<void()>& run)
{
    const auto start = std::chrono::steady_clock::now();
    run();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

double medianOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double quartileOf(std::vector<double> values, int quarter)
{
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, values.size() * (std::size_t) quarter / 4)];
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
        for (int i = 0; i < 32; ++i)
            records.push_back(std::make_unique<SessionInfo>());
        // From the UTF-8 text the library carries, as the session's table starts from it.
        const auto root = juce::XmlDocument::parse(juce::String::fromUTF8(sheet.data(), (int) sheet.size()));
        rows = root != nullptr ? root->getChildByName("Worksheet")->getChildByName("Table")->getNumChildElements() : 0;
    };

    buildSession();
    buildFloor();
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

    std::vector<double> sessionTimes, floorTimes, roundRatios;
    for (int round = 0; round < rounds; ++round)
    {
        double session = 0.0, floor = 0.0;
        if (round % 2 == 0)
        {
            session = elapsedMs(buildSession);
            floor = elapsedMs(buildFloor);
        }
        else
        {
            floor = elapsedMs(buildFloor);
            session = elapsedMs(buildSession);
        }
        sessionTimes.push_back(session);
        floorTimes.push_back(floor);
        roundRatios.push_back(session / floor);
    }

    const double session = medianOf(sessionTimes);
    const double floor = medianOf(floorTimes);
    const double ratio = session / floor;
    std::printf("session built and destroyed: %.3f ms; 32 records + bare workbook parse: %.3f ms; ratio %.2f "
                "(target at most 1.20) %s; rounds' ratios %.2f to %.2f (quartiles of %d)\n",
                session, floor, ratio, ratio <= 1.2 ? "ok" : "ABOVE TARGET", quartileOf(roundRatios, 1),
                quartileOf(roundRatios, 3), rounds);
    return ratio <= 1.2 ? 0 : 2;
}

const bench::Registration registration("session_build", run);

} // namespace bench_session_build
