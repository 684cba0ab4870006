// How long the message thread is held when the waveform strip's files change while its worker
// sits inside a read of a mount that stopped answering, beside the same change while reads answer
// (the floor). The mount is the held opener; the worker is sent into the held read by a new zoom
// once its pages are done, and a thread of the benchmark lets the read go one second later, so
// that a miss ends instead of hanging.
//
// Both sides then show the other file with the same points. Target: the median of seven
// interleaved rounds' change with the read held at most 100 ms (the floor's is printed beside
// it). Exit code 2 when missed, 1 when the two sides disagree.
//
//   bench_strip_stuck_read
#include "Benches.h"
#include "BenchTiming.h"

#include "platform/FileOpener.h"
#include "support/AudioFixtures.h"
#include "support/Tools.h"
#include "ui/kit/WaveformThumbnail.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench_strip_stuck_read {

namespace {

using Clock = std::chrono::steady_clock;

struct Side
{
    double ms = 0;
    std::vector<float> points;
    bool ok = false;
};

} // namespace

int run(int, char**)
{
    juce::ScopedJuceInitialiser_GUI juce;
    auto* mm = juce::MessageManager::getInstance();
    const auto pump = [&](const std::function<bool()>& done) {
        const auto limit = Clock::now() + std::chrono::seconds(30);
        while (! done() && Clock::now() < limit)
            mm->runDispatchLoopUntil(1);
        return done();
    };

    const auto folder = tessiv::test::makeTempFolder("tessiv-bench-strip-stuck-read");
    const auto slow = folder.getChildFile("slow.wav");
    const auto other = folder.getChildFile("other.wav");
    const auto wave = [](int, std::int64_t i) { return (float) std::sin((double) i * 0.001) * 0.8f; };
    if (! tessiv::test::writeWav(slow, 2, 48000, 16, 48000 * 3, wave)
        || ! tessiv::test::writeWav(other, 2, 48000, 16, 48000, wave))
    {
        std::fprintf(stderr, "could not write the recordings\n");
        return 1;
    }
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const auto side = [&](bool held) {
        Side s;
        const auto opener = std::make_shared<platform::HeldFileOpener>();
        WaveformThumbnail t(formats, nullptr);
        // The machine's clock: the stop waits out its whole patience for a worker that does not end.
        t.opener = opener;
        t.barWidth.set(11);
        t.zoom.set(1.0);
        t.setSize(550, 80);
        t.sampleRate.set(48000.0);
        t.file.set(slow.getFullPathName());
        if (! pump([&] { return t.allPagesDone(); }))
            return s;
        std::atomic<bool> released { false };
        std::thread releaser;
        if (held)
            opener->holdReads(slow.getFullPathName());
        t.zoom.set(0.5);
        if (held)
        {
            if (! pump([&] { return opener->waiting(slow.getFullPathName()) >= 1; }))
                return s;
            releaser = std::thread([&] {
                const auto until = Clock::now() + std::chrono::seconds(1);
                while (Clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                opener->release(slow.getFullPathName());
                released = true;
            });
        }
        const auto start = Clock::now();
        t.file.set(other.getFullPathName());
        s.ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (held)
        {
            pump([&] { return released.load(); });
            releaser.join();
        }
        if (! pump([&] { return ! t.opening.get() && t.allPagesDone(); }))
            return s;
        for (int p = 0; p < 3; ++p)
            for (int i = 0; i < t.page(p).numPoints; ++i)
                s.points.push_back(t.page(p).points[i].maximum.load());
        s.ok = t.getTotalLength() == 48000u && ! s.points.empty();
        return s;
    };

    std::vector<double> withHeldRead, floor;
    int status = 0;
    for (int round = 0; round < 7; ++round)
    {
        const auto stuck = side(true);
        const auto answering = side(false);
        if (! stuck.ok || ! answering.ok || stuck.points != answering.points)
        {
            std::fprintf(stderr, "round %d: the sides did not show the other file alike (%d, %d)\n", round,
                         (int) stuck.ok, (int) answering.ok);
            status = 1;
            break;
        }
        withHeldRead.push_back(stuck.ms);
        floor.push_back(answering.ms);
        std::printf("round %d: %.2f ms with the read held, %.2f ms with reads answering\n", round, withHeldRead.back(),
                    floor.back());
    }
    folder.deleteRecursively();
    if (status != 0)
        return status;
    bench::Outcome outcome;
    outcome.medianAtMost("the strip's new files while its read hangs", withHeldRead, floor, 100.0, "ms", 2);
    return outcome.exitCode();
}

const bench::Registration registration("strip_stuck_read", run);

} // namespace bench_strip_stuck_read
