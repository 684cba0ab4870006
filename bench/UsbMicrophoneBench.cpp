// Two figures of a USB microphone with voice knobs, against the tests' simulated microphone,
// which answers every request at once:
//
// - a knob drag: 10,000 changes of the punch knob made on the message thread, the message
//   thread's processor time per change beside a bare Property_Base::set whose one slot keeps the
//   value, timed the same way (target: at most 2x). The knob worker sends the knob, computes the
//   records and writes the blocks on its own thread meanwhile; after each drag the benchmark
//   waits for the last value to reach the device and the records, and checks them.
// - a generation-2 ReadAll (20 exchanges) beside the bare transport floor for the same 20
//   requests (Send, WaitForInput, Read), in exchanges per second (target: at least 0.8x); wall
//   time, since both sides wait for the simulator's answers.
//
//   bench_usb_microphone [rounds (1000)] [changes per drag (10000)]
//
// The two sides of each figure run in alternate rounds and the median of the rounds' ratios
// counts, so that a loaded machine does not favour whichever ran first; exit code 2 when a
// target is missed. The two reads swap places every
// round: whichever runs first after a drag finds the simulator and the transport cold and pays
// for it in every exchange (in a profile its sends took about 1.8x those of the side after it),
// so a fixed order would charge that to one side alone. The ReadAll still follows the drag in
// every round, so its records differ from the model's and it sets them, as it does when a
// microphone is targeted.
//
// A change costs about 8 ns on either side. Timed by the wall clock, a drag of 1,000 changes
// (8 us) counted whatever else ran on the core meanwhile (the model's and the knob worker's
// threads, other programs): single rounds spread from 0.14 to 15.7 on two loaded cores and one
// run of a loaded machine gave a median of 2.6 where others gave 1.05 to 1.20. By the thread's
// processor time (the clock's own cost taken off) over 10,000 changes they spread 0.3 to 2.4,
// median 0.84 to 0.99 over eight runs; with 40 empty loop steps added to each change of the
// knob it missed (2.23 and 2.29).
//
// A thousand rounds by default (15 to 20 seconds on a loaded machine): with twenty, the best
// round of a side still depends on what else the machine ran meanwhile. On a loaded 8-core
// machine one build of this program gave read ratios from 0.47 to 0.83 over twenty runs of twenty
// rounds, and from 0.79 to 0.87 over seven runs of a thousand.
#include "Benches.h"
#include "BenchTiming.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/ProcessingTables.h"
#include "platform/FakeHidBackend.h"
#include "support/SimulatedUsbMicrophone.h"
#include "transport/QuorVendorId.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <time.h>

namespace bench_usb_microphone {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

// The calling thread's processor time, in seconds.
double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

void fail(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::exit(1);
}

// Known words in every parameter a ReadAll asks for (hold and release in range).
void fillBlocks(tessiv::test::SimulatedUsbMicrophone& sim)
{
    sim.setParameter(0, 0, { 1 });
    sim.setParameterWord(0, 1, usbfx::thresholdTable[64]);
    sim.setParameter(0, 2, { 128 });
    sim.setParameterWord(0, 3, usbfx::compressorAttackTable[100]);
    sim.setParameterWord(0, 4, usbfx::compressorReleaseTable[100]);
    sim.setParameterWord(0, 5, usbfx::makeUpGainTable[50]);
    sim.setParameter(1, 0, { 1 });
    for (std::uint8_t i = 1; i <= 6; ++i)
        sim.setParameterWord(1, i, 44739);
    for (std::uint8_t b = 2; b <= 3; ++b)
        for (std::uint8_t i = 0; i <= 3; ++i)
            sim.setParameter(b, i, { 1, 0, 0, 0, 60, 0, 0, 0, 90 });
}

// Delivers the messages waiting until `done`, for at most 20 s, without leaving the core idle.
// runDispatchLoopUntil sleeps a millisecond whenever no message waits, and a side timed after
// such a sleep starts on a core that has been idle (or given to another machine): it ran both
// reads about twice as slowly, the read that touches more code slower still, and the read's
// ratio moved between 1.13 and 1.56 with one build. A message of our own, delivered after
// everything that waits before it, keeps one waiting until the queue is drained; the yield
// lets the model's workers have the core on a machine of one.
bool pumpUntil(const std::function<bool()>& done)
{
    auto* mm = juce::MessageManager::getInstance();
    const auto end = Clock::now() + std::chrono::seconds(20);
    while (! done() && Clock::now() < end)
    {
        auto drained = std::make_shared<bool>(false);
        juce::MessageManager::callAsync([drained] { *drained = true; });
        while (! *drained && mm->runDispatchLoopUntil(0))
        {
        }
        std::this_thread::yield();
    }
    return done();
}

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(3, std::atoi(argv[1])) : 1000;
    const int changes = argc > 2 ? std::max(100, std::atoi(argv[2])) : 10000;
    juce::MessageManager::getInstance(); // this thread is the message thread

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    tessiv::test::SimulatedUsbMicrophone::Identity identity { QuorVendorId };
    identity.productId = 74;
    identity.serialNumber = "BENCH-USB";
    identity.uniqueId = "bench-usb";
    tessiv::test::SimulatedUsbMicrophone sim { backend, identity };
    for (std::uint8_t c : { 1, 3, 4, 8, 11, 13 })
        sim.setSetting(c, 0);
    fillBlocks(sim);
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, 74, "BENCH-USB");

    CaskoUsb model { devices, SorvikFx::FxOn, -1 };
    model.UseManualTicks();
    model.deviceIndex.set(id);
    // The binding's reads run on the model's worker and reach the model through the message loop.
    if (! pumpUntil([&] { return model.GetSorvikFx().IsServing() && model.knobs.connected.get(); }))
        fail("the microphone was not bound");
    // The knob worker links its knobs only once its reads at the connection have reached the
    // message thread (a knob moved before that is set back to what the microphone read, and
    // never sent), which can come after `connected`: the punch knob is moved, a little while
    // apart, until the microphone has one of its moves.
    {
        unsigned char probe = 0;
        auto moved = Clock::now() - std::chrono::seconds(1);
        if (! pumpUntil([&] {
                if (probe != 0 && sim.knob(2) == probe)
                    return true;
                if (secondsSince(moved) > 0.05)
                {
                    probe = probe == 1 ? 2 : 1;
                    model.knobs.punch.set(probe);
                    moved = Clock::now();
                }
                return false;
            }))
            fail("the microphone took no move of the punch knob");
        if (! pumpUntil([&] { return ! model.HasRequestsQueued(); }))
            fail("the knob's move did not end");
    }

    // What reading the clock twice costs, taken off every drag's time.
    std::vector<double> empty;
    for (int i = 0; i < 1001; ++i)
    {
        const double start = threadSeconds();
        empty.push_back(threadSeconds() - start);
    }
    const double clockCost = bench::median(empty);

    // A knob drag on the message thread, then the wait for its end, which is checked.
    int value = 0;
    auto drag = [&]() -> double {
        const double t = threadSeconds();
        for (int i = 0; i < changes; ++i)
        {
            value = (value + 1) % 101;
            model.knobs.punch.set((unsigned char) value);
        }
        const double perChange = (threadSeconds() - t - clockCost) / changes;
        const float threshold = -16.0f * ((float) value / 100.0f) - 14.0f;
        // The drag ends once its last records are written too: the writer sends them on the
        // model's requests worker after the records changed, and a read started before they
        // went waited for them and counted them as its own.
        if (! pumpUntil([&] {
                return sim.knob(2) == value && model.processing.compressor.get().threshold == threshold
                    && ! model.HasRequestsQueued();
            }))
            fail("the drag's last value did not arrive");
        return perChange;
    };

    Property_Base<unsigned char> bare { 0 };
    unsigned kept = 0;
    sigslot::scoped_connection keep = bare.changed.connect([&kept](unsigned char v) { kept += v; });
    auto bareDrag = [&]() -> double {
        const double t = threadSeconds();
        for (int i = 0; i < changes; ++i)
        {
            value = (value + 1) % 101;
            bare.set((unsigned char) value);
        }
        return (threadSeconds() - t - clockCost) / changes;
    };

    // Generation-2 ReadAll, and the same requests by hand.
    SorvikFx& fx = model.GetSorvikFx();
    auto readAll = [&]() -> double {
        sim.clearRequests();
        const auto t = Clock::now();
        fx.ReadAll();
        const double rate = 20.0 / secondsSince(t);
        if (sim.processingRequests().size() != 20 || ! fx.compressor.get().enabled)
            fail("ReadAll did not make its 20 exchanges");
        return rate;
    };
    std::array<std::array<std::uint8_t, 28>, 20> requests {};
    {
        int k = 0;
        const int counts[] = { 6, 7, 4, 3 };
        for (int b = 0; b < 4; ++b)
            for (int i = 0; i < counts[b]; ++i)
                requests[(std::size_t) k++] = { (std::uint8_t) b, 3, (std::uint8_t) i };
    }
    auto floor = [&]() -> double {
        sim.clearRequests();
        std::array<std::uint8_t, 28> answer {};
        const auto t = Clock::now();
        for (const auto& r : requests)
        {
            std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
            if (! devices.Send(id, 4, r.data(), 28))
                fail("send failed");
            bool got = false;
            for (int passes = 0; passes < 100000 && ! got; ++passes)
            {
                if (devices.Read(id, answer.data(), 28))
                    got = answer[0] == r[0] && answer[1] == 'A';
                else
                    devices.WaitForInput(id, 100);
            }
            if (! got)
                fail("floor exchange failed");
        }
        return 20.0 / secondsSince(t);
    };

    // Each round: the two drags and the two reads, each pair in turns; the median of the
    // rounds' ratios counts (reads compared by their time per exchange).
    bench::Rounds knob, read;
    for (int r = 0; r < rounds; ++r)
    {
        double k = 0, b = 0, a = 0, f = 0;
        if (r % 2 == 0)
        {
            k = drag();
            b = bareDrag();
            a = readAll();
            f = floor();
        }
        else
        {
            b = bareDrag();
            k = drag();
            f = floor();
            a = readAll();
        }
        knob.ours.push_back(k);
        knob.peer.push_back(b);
        read.ours.push_back(a > 0 ? 1.0 / a : 1e9);
        read.peer.push_back(f > 0 ? 1.0 / f : 1e9);
    }
    if (kept == 0)
        fail("the bare property's slot did not run");

    std::printf("knob drag, message thread's processor time per change (%d changes, median of %d rounds)\n", changes,
                rounds);
    std::printf("generation-2 ReadAll, 20 exchanges per read: %.0f exchanges per second, floor %.0f\n",
                1.0 / bench::median(read.ours), 1.0 / bench::median(read.peer));
    bench::Outcome outcome;
    outcome.judge("punch knob vs bare Property_Base::set", knob, 2.0, 1e9, "ns");
    // At least 0.8x the floor's exchanges per second: at most 1.25x its time.
    outcome.judge("ReadAll vs transport floor, per exchange", read, 1.25, 1e6, "us");
    return outcome.exitCode();
}

const bench::Registration registration("usb_microphone", run);

} // namespace bench_usb_microphone
