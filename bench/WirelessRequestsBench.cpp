// Report-9 gets and sets of a wireless model per second against a simulated device that answers
// as soon as it can (from a thread of its own, as a device's input arrives), beside the bare
// transport floor (the same reports through Send, WaitForInput and Read) and beside the answer
// wait polled with a literal 1 ms sleep.
//
//   bench_wireless_requests [exchanges]
//
// Model and floor run in alternate rounds and the best round of each is reported, so that a
// loaded machine does not favour whichever ran first. Every answer is checked before a figure
// is printed. Target: the model's exchanges run at 0.8x the floor or faster.
#include "Benches.h"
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
    std::lock_guard<std::mutex> l(hid.requestLock);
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

    // The model: a get then a set, `count` times each.
    auto modelBatch = [&](int count) -> double {
        const auto t = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            std::uint8_t battery = 0;
            const auto value = (std::uint8_t) i;
            if (! model.GetValue(0, &battery, 1) || battery != 61 || ! model.SetValue(7, &value, 1))
            {
                std::fprintf(stderr, "model exchange %d failed\n", i);
                std::exit(1);
            }
        }
        if (sim.value(7).empty() || sim.value(7)[0] != (std::uint8_t) (count - 1))
            std::exit(1);
        return 2.0 * count / secondsSince(t);
    };

    // The same requests through the transport, waiting with `wait` between reads.
    auto transportBatch = [&](int count, auto&& wait) -> double {
        const auto t = Clock::now();
        for (int i = 0; i < count; ++i)
        {
            set[2] = (std::uint8_t) i;
            if (! exchange(devices, id, get, answer, wait) || answer[2] != 61 || ! exchange(devices, id, set, answer, wait))
            {
                std::fprintf(stderr, "transport exchange %d failed\n", i);
                std::exit(1);
            }
        }
        return 2.0 * count / secondsSince(t);
    };
    auto waitForInput = [&] { devices.WaitForInput(id, 100); };
    auto sleepOneMs = [] { std::this_thread::sleep_for(std::chrono::milliseconds(1)); };

    // Model and floor take turns, so that a busy machine slows both alike; the best round of
    // each counts.
    constexpr int rounds = 5;
    double modelRate = 0, floorRate = 0;
    for (int r = 0; r < rounds; ++r)
    {
        modelRate = std::max(modelRate, modelBatch(exchanges / rounds));
        floorRate = std::max(floorRate, transportBatch(exchanges / rounds, waitForInput));
    }
    const double sleepRate = transportBatch(sleepExchanges, sleepOneMs);

    std::printf("report-9 exchanges per second (a get and a set, %d each)\n", exchanges);
    std::printf("  model (SetValue / GetValue):          %10.0f\n", modelRate);
    std::printf("  transport floor (Send, WaitForInput): %10.0f\n", floorRate);
    std::printf("  1 ms sleep loop:                      %10.0f\n", sleepRate);
    std::printf("ratio model / floor:                    %10.2f (target >= 0.8)\n", modelRate / floorRate);
    return 0;
}

const bench::Registration registration("wireless_requests", run);

} // namespace bench_wireless_requests
