// The longest time the message thread is held while a video console floods its OSC link, beside
// the same loop's longest gap with a quiet link (the floor). The application's side is the
// console object as the session builds it (its link, its remote control and every bridge), linked
// to a peer on 127.0.0.1 that sends 200,000 reports as fast as the link takes them: levels and
// states of the mixer's sources and the scenes, and a final report that says it is the end.
// A listener on the link's messages holds the message thread 50 us for each, as a page that
// takes its time over every report would: the message thread then falls behind the receiving
// thread, whatever the machine's speed, so that what keeps a flood from holding the window is
// what is measured: the bound on the reports waiting for the message thread (without it, they
// pile up in memory) and the limit on those handed on in one turn of its loop (without it, one
// turn takes a bound's worth, 4096 x 50 us).
// A 5 ms timer on the message thread records the longest gap between two of its calls.
// Targets: the median of five interleaved rounds' longest stall at most 100 ms (the floor is
// printed beside it), and the process's peak resident memory over the five floods within 20 MB
// of its peak before the first (the resident memory after the last is printed too): the reports
// the bound lets wait take about 1 MB, an unbounded queue of a flood's reports about 30 MB. Exit
// code 2 when missed, 1 when a flood was not delivered.
//
//   bench_osc_flood [reports per flood [us held per report]]   (200000 and 50 by default)
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "platform/FakeHidBackend.h"
#include "support/SimulatedOscPeer.h"
#include "support/Tools.h"
#include "transport/HidDevices.h"
#include "videoconsole/Cambrel.h"
#include "videoconsole/discovery/CambrelDevices.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace bench_osc_flood {

namespace {

using Clock = std::chrono::steady_clock;

double residentMb()
{
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return (double) resident * (double) sysconf(_SC_PAGESIZE) / (1024.0 * 1024.0);
}

// The process's peak resident memory so far.
double peakResidentMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return (double) usage.ru_maxrss / 1024.0;
}

// Holds the calling thread for `us` microseconds.
void hold(int us)
{
    const auto until = Clock::now() + std::chrono::microseconds(us);
    while (Clock::now() < until)
    {
    }
}

using bench::GapMeter;

juce::MemoryBlock framedFlood(int reports)
{
    juce::MemoryOutputStream all;
    for (int i = 0; i < reports; ++i)
    {
        juce::OSCMessage m("/x");
        switch (i % 4)
        {
            case 0: m = juce::OSCMessage("/audioSource/" + juce::String(i % 27) + "/volume", (float) (i % 100) / 100.0f); break;
            case 1: m = juce::OSCMessage("/audioSource/" + juce::String(i % 27) + "/mute", (juce::int32) (i & 1)); break;
            case 2: m = juce::OSCMessage("/videoIn/" + juce::String(i % 6) + "/name", juce::String("Input ") + juce::String(i % 6)); break;
            default: m = juce::OSCMessage("/selectScene", (juce::int32) (i % 8)); break;
        }
        const auto framed = tessiv::test::SimulatedOscPeer::framed(tessiv::test::encodeOsc(m));
        all.write(framed.getData(), framed.getSize());
    }
    const auto framedEnd = tessiv::test::SimulatedOscPeer::framed(tessiv::test::encodeOsc(juce::OSCMessage("/bench/end", (juce::int32) 1)));
    all.write(framedEnd.getData(), framedEnd.getSize());
    return all.getMemoryBlock();
}

} // namespace

int run(int argc, char** argv)
{
    const int reports = argc > 1 ? std::max(1000, std::atoi(argv[1])) : 200000;
    const int heldUs = argc > 2 ? std::max(0, std::atoi(argv[2])) : 50;
    juce::ScopedJuceInitialiser_GUI juce;
    auto* mm = juce::MessageManager::getInstance();

    tessiv::test::SimulatedOscPeer peer;
    platform::FakeHidBackend backend;
    HidDevices hid(backend, false);
    CambrelDevices devices;
    devices.SetDeviceInfo(7, { .name = "Bench", .address = "127.0.0.1", .serialNo = "B1", .swVersion = "2.0", .simulator = true });
    Osc::TcpConnection::Options options;
    options.port = peer.port();
    Cambrel console(hid, devices, options);
    std::atomic<int> ends { 0 };
    sigslot::scoped_connection counting = console.CambrelOscRemoteControl::connection.messageReceived.connect(
        [&](const juce::OSCMessage& m) {
            if (m.getAddressPattern().toString() == "/bench/end")
                ++ends;
            else
                hold(heldUs);
        });
    console.deviceIndex.set(7);
    console.connectRequest();
    if (! peer.waitForClient())
    {
        std::fprintf(stderr, "the console object did not connect\n");
        return 1;
    }
    const auto flood = framedFlood(reports);

    const double before = residentMb(), peakBefore = peakResidentMb();
    std::vector<double> flooded, quiet;
    for (int round = 0; round < 5; ++round)
    {
        double floodMs = 0;
        {
            GapMeter meter;
            const int endsBefore = ends;
            std::thread sender([&] { peer.sendRaw(flood); });
            const auto limit = Clock::now() + std::chrono::seconds(120);
            while (ends == endsBefore && Clock::now() < limit)
                mm->runDispatchLoopUntil(5);
            sender.join();
            if (ends == endsBefore)
            {
                std::fprintf(stderr, "round %d: the flood did not reach its end\n", round);
                return 1;
            }
            floodMs = meter.longestMs();
            flooded.push_back(floodMs);
        }
        {
            GapMeter meter;
            const auto until = Clock::now() + std::chrono::milliseconds(500);
            while (Clock::now() < until)
                mm->runDispatchLoopUntil(5);
            quiet.push_back(meter.longestMs());
        }
        std::printf("round %d: longest stall %.1f ms flooded, %.1f ms quiet\n", round, floodMs, quiet.back());
    }
    const double after = residentMb(), peakAfter = peakResidentMb();
    std::printf("%d reports a flood, the message thread held %d us for each; resident memory %+.1f MB after five floods\n",
                reports, heldUs, after - before);
    bench::Outcome outcome;
    outcome.medianAtMost("longest message-thread stall under a flood", flooded, quiet, 100.0, "ms");
    outcome.atMost("peak resident memory over five floods", "beyond its peak before them", peakAfter - peakBefore, 20.0, "MB");
    return outcome.exitCode();
}

const bench::Registration registration("osc_flood", run);

} // namespace bench_osc_flood
