// Report-9 gets and sets of a wireless model per second against a simulated device that answers
// as soon as it can (from a thread of its own, as a device's input arrives), beside the bare
// transport floor (the same reports through Send, WaitForInput and Read) and beside the answer
// wait polled with a literal 1 ms sleep.
//
//   bench_wireless_requests [exchanges]
//
// Model and floor run in nine interleaved rounds and the median of the rounds' ratios counts;
// every round checks its answers and the value set last. Target: the model's exchanges run at
// 0.8x the floor or faster (at most 1.25x its time); exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "devices/wireless/CinvarTx.h"
#include "platform/FakeHidBackend.h"
#include "support/SimulatedWirelessDevice.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <thread>

namespace bench_wireless_requests {

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

constexpr std::uint8_t reportLength = 36;

// One exchange by hand: the request, then the echo.
template <typename Wait>
bool exchange(HidDevices& hid, int id, const std::uint8_t* request, std::uint8_t* answer, Wait&& wait)
{
    std::lock_guard<HidRequestLock> l(hid.RequestLock(id));
    if (! hid.Send(id, 9, request, reportLength))
        return false;
    for (int passes = 0; passes < 100000; ++passes)
    {
        if (hid.Read(id, answer, reportLength) && answer[0] == request[0])
            return answer[1] == 'A';
        wait();
    }
    return false;
}

} // namespace

int run(int argc, char** argv)
{
    const int exchanges = argc > 1 ? std::max(100, std::atoi(argv[1])) : 5000;
    const int sleepExchanges = std::max(50, exchanges / 20);

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    tessiv::test::SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 110;
    identity.serialNumber = "BENCH-1";
    identity.uniqueId = "bench-1";
    tessiv::test::SimulatedWirelessDevice sim { backend, identity, nullptr, true };
    sim.setValue(0, { 61 });
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, 110, "BENCH-1");

    CinvarTx model { devices };
    model.deviceIndex.set(id);
    if (model.GetReportLength() != reportLength)
        return 1;

    std::uint8_t get[reportLength] = { 0, 1 }, set[reportLength] = { 7, 0 }, answer[reportLength] = {};

    // The model: a get then a set, `count` times each; seconds per exchange, negative when an
    // answer was wrong.
    int modelRound = 0;
    auto modelBatch = [&](int count) -> double {
        const int base = 100 * modelRound++;
        const auto t = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            std::uint8_t battery = 0;
            const auto value = (std::uint8_t) (base + i);
            if (! model.GetValue(0, &battery, 1) || battery != 61 || ! model.SetValue(7, &value, 1))
            {
                std::fprintf(stderr, "model exchange %d failed\n", i);
                return -1;
            }
        }
        const double seconds = secondsSince(t);
        if (sim.value(7).empty() || sim.value(7)[0] != (std::uint8_t) (base + count - 1))
            return -1;
        return seconds / (2.0 * count);
    };

    // The same requests through the transport, waiting with `wait` between reads.
    int transportRound = 0;
    auto transportBatch = [&](int count, auto&& wait) -> double {
        const int base = 100 * transportRound++ + 50;
        const auto t = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            set[2] = (std::uint8_t) (base + i);
            if (! exchange(devices, id, get, answer, wait) || answer[2] != 61 || ! exchange(devices, id, set, answer, wait))
            {
                std::fprintf(stderr, "transport exchange %d failed\n", i);
                return -1;
            }
        }
        const double seconds = secondsSince(t);
        if (sim.value(7).empty() || sim.value(7)[0] != (std::uint8_t) (base + count - 1))
            return -1;
        return seconds / (2.0 * count);
    };
    auto waitForInput = [&] { devices.WaitForInput(id, 100); };
    auto sleepOneMs = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };

    // Model and floor take turns; the median of the rounds' ratios counts. The target, the
    // model at 0.8x the floor's exchanges per second or faster, is at most 1.25x its time.
    constexpr int rounds = 9;
    const int perRound = std::max(1, exchanges / rounds);
    const auto r = bench::interleave(rounds, [&] { return modelBatch(perRound); },
                                     [&] { return transportBatch(perRound, waitForInput); });
    bench::Outcome outcome;
    std::printf("report-9 exchanges (a get and a set, %d each a round)\n", perRound);
    outcome.judge("time per exchange, model vs transport floor", r, 1.25, 1e6, "us");
    if (r.ok)
        std::printf("exchanges per second: model %.0f, floor %.0f\n", 1.0 / bench::median(r.ours),
                    1.0 / bench::median(r.peer));

    // Not judged: what polling with a literal 1 ms sleep would give.
    const double sleepSeconds = transportBatch(sleepExchanges, sleepOneMs);
    if (sleepSeconds < 0)
        outcome.fail("the 1 ms sleep loop's answers");
    else
        std::printf("1 ms sleep loop: %.0f exchanges per second (for comparison, not judged)\n", 1.0 / sleepSeconds);
    return outcome.exitCode();
}

const bench::Registration registration("wireless_requests", run);

} // namespace bench_wireless_requests
