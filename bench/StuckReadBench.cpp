// How long the message thread is held by the transport's calls (a seek while playing, Stop, a
// seek while stopped and Play, the look at the first reader) while the player's reading thread
// sits inside a read of a mount that stopped answering, beside the same calls while reads answer
// (the floor). The mount is the held opener; its reads are held from the moment the player has
// played its first blocks until a thread of the benchmark lets them go one second later, so that
// a miss ends instead of hanging.
//
// Each side then plays on from the sought position; both must render the same samples. Target:
// the median of seven interleaved rounds' longest call with the read held at most 100 ms (the
// floor's is printed beside it). Exit code 2 when missed, 1 when the two sides disagree.
//
//   bench_player_stuck_read
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/streams/FilePlayer.h"
#include "platform/FileOpener.h"
#include "support/AudioFixtures.h"
#include "support/SimulatedAudioDevice.h"
#include "support/Tools.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench_player_stuck_read {

namespace {

using Clock = std::chrono::steady_clock;
constexpr int fileLength = 96000;
constexpr int block = 512;

struct Side
{
    double longestMs = 0;
    std::vector<float> after; // what plays once the calls are done and the mount answers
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

    const auto folder = tessiv::test::makeTempFolder("tessiv-bench-stuck-read");
    const auto file = folder.getChildFile("ramp.wav");
    if (! tessiv::test::writeWav(file, 1, 48000, 32, fileLength,
                                 [](int, std::int64_t i) { return (float) i / (float) fileLength; }))
    {
        std::fprintf(stderr, "could not write the recording\n");
        return 1;
    }
    const auto path = file.getFullPathName();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::TimeSliceThread thread("Tessiv Background");
    thread.startThread();
    platform::FakeClock clock;

    const auto side = [&](bool held) {
        Side s;
        const auto opener = std::make_shared<platform::HeldFileOpener>();
        FilePlayer player(thread, formats, clock);
        auto& stream = player.GetStream();
        stream.opener = opener;
        stream.openClock = &opener->clock();
        player.SetDeviceFormat(48000.0, block);
        player.file.set(path);
        if (! pump([&] { return ! stream.opening.get() && stream.GetFirstReader() != nullptr; }))
            return s;
        tessiv::test::SimulatedAudioDevice device(1, block, [&](juce::AudioBuffer<float>& b) { player.RenderNextBlock(b); });
        player.Play();
        for (int i = 0; i < 4; ++i)
        {
            if (! pump([&] { return stream.GetNumReady() >= block; }))
                return s;
            device.RenderBlock();
        }
        std::atomic<bool> released { false };
        std::thread releaser;
        if (held)
        {
            opener->holdReads(path);
            if (! pump([&] {
                    if (stream.GetNumReady() >= block)
                        device.RenderBlock();
                    return opener->waiting(path) >= 1;
                }))
                return s;
            releaser = std::thread([&] {
                const auto until = Clock::now() + std::chrono::seconds(1);
                while (Clock::now() < until)
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                opener->release(path);
                released = true;
            });
        }
        const auto timed = [&](const std::function<void()>& call) {
            const auto start = Clock::now();
            call();
            s.longestMs = std::max(s.longestMs, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        };
        timed([&] { player.SetPosition(48000); });
        timed([&] { player.Stop(); });
        timed([&] { (void) stream.GetFirstReader()->lengthInSamples; });
        timed([&] {
            player.SetPosition(24000);
            player.Play();
        });
        if (held)
        {
            pump([&] { return released.load(); });
            releaser.join();
        }
        const auto heard = device.Recorded()[0].size();
        for (int i = 0; i < 8; ++i)
        {
            if (! pump([&] { return stream.GetNumReady() >= block; }))
                return s;
            device.RenderBlock();
        }
        const auto& out = device.Recorded()[0];
        s.after.assign(out.begin() + (std::ptrdiff_t) heard, out.end());
        s.ok = s.after.size() == 8 * block && s.after[1000] == (float) (24000 + 1000) / (float) fileLength;
        player.Stop();
        return s;
    };

    std::vector<double> withHeldRead, floor;
    int status = 0;
    for (int round = 0; round < 7 && status == 0; ++round)
    {
        const auto stuck = side(true);
        const auto answering = side(false);
        if (! stuck.ok || ! answering.ok || stuck.after != answering.after)
        {
            std::fprintf(stderr, "round %d: the sides did not play on alike from the sought position (%d, %d)\n", round,
                         (int) stuck.ok, (int) answering.ok);
            status = 1;
            break;
        }
        withHeldRead.push_back(stuck.longestMs);
        floor.push_back(answering.longestMs);
        std::printf("round %d: %.2f ms with the read held, %.2f ms with reads answering\n", round, withHeldRead.back(),
                    floor.back());
    }
    thread.stopThread(5000);
    folder.deleteRecursively();
    if (status != 0)
        return status;
    bench::Outcome outcome;
    outcome.medianAtMost("the transport's longest call while a read hangs", withHeldRead, floor, 100.0, "ms", 2);
    return outcome.exitCode();
}

const bench::Registration registration("player_stuck_read", run);

} // namespace bench_player_stuck_read
