// Building the session (its 32 registry entries, the camera table, its timers and links, on the
// HID fake with no device present and no network) beside the two things it cannot do without:
// 32 default session records and a bare juce::XmlDocument parse of the camera workbook.
//
// Not shipped; run by hand:  bench_session_build [iterations]   (default 30).
// Target: a session costs at most 1.2 × the records plus the parse (median wall time).
#include "session/LumoCameraPresets.h"
#include "session/Session.h"
#include "session/SessionInfo.h"

#include "support/SessionRig.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace tessiv::test;

namespace {

template <typename F>
double medianMsOf(int iterations, F&& run)
{
    std::vector<double> times;
    for (int i = 0; i < iterations; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        run();
        times.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 30;

    SessionRig rig;
    std::size_t entries = 0;
    const double session = medianMsOf(iterations, [&] {
        auto s = rig.make(rig.options());
        entries = s->devices.size();
    });
    if (entries != 32)
    {
        std::fprintf(stderr, "the session has %zu entries, not 32\n", entries);
        return 1;
    }

    const auto sheet = cameraPresetSheet();
    const auto text = juce::String::fromUTF8(sheet.data(), (int) sheet.size());
    int rows = 0;
    const double floor = medianMsOf(iterations, [&] {
        std::vector<std::unique_ptr<SessionInfo>> records;
        for (int i = 0; i < 32; ++i)
            records.push_back(std::make_unique<SessionInfo>());
        const auto root = juce::XmlDocument::parse(text);
        rows = root != nullptr ? root->getChildByName("Worksheet")->getChildByName("Table")->getNumChildElements() : 0;
    });
    if (rows < 67)
    {
        std::fprintf(stderr, "the bare parse found %d rows\n", rows);
        return 1;
    }

    const double ratio = session / floor;
    std::printf("session built and destroyed: %.3f ms; 32 records + bare workbook parse: %.3f ms; ratio %.2f "
                "(target at most 1.20) %s\n",
                session, floor, ratio, ratio <= 1.2 ? "ok" : "ABOVE TARGET");
    return 0;
}
