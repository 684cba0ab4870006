// A wireless application transfer (702,976 bytes in 1536-byte blocks at the offsets the device
// names) against the tests' simulated device, which answers each block at once, beside the bare
// transport floor: the same blocks, at the offsets the device's replies name, through Send and
// Read with nothing else around them.
//
//   bench_wireless_transfer [rounds]   (9 by default; a side's turn is five transfers)
//
// Transfer and floor run in interleaved rounds and the median of the rounds' ratios counts.
// Each turn sends an image of its own and checks that the device holds it. Target: the transfer
// runs at 0.8x the floor's speed or faster; exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "devices/update/WirelessUpdateProtocol.h"
#include "devices/wireless/WirelessRequests.h"
#include "platform/FakeHidBackend.h"
#include "support/SimulatedUpdateDevices.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace bench_wireless_transfer {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point t)
{
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

constexpr std::size_t imageSize = 702976;
constexpr std::size_t block = 1536;

std::uint32_t bigEndian32(const std::uint8_t* p)
{
    return (std::uint32_t) p[0] << 24 | (std::uint32_t) p[1] << 16 | (std::uint32_t) p[2] << 8 | p[3];
}

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 9;

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    tessiv::test::SimulatedWirelessUpdateDevice sim { backend, QuorVendorId, 68, "BENCH" };
    sim.applicationSize = (std::uint32_t) imageSize;
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, 68, "BENCH");
    HidDevices::ScopedOpen open { devices, id };

    // A turn sends its image `passes` times (one transfer takes a fraction of a millisecond).
    constexpr std::size_t passes = 5;
    // Every turn sends an image of its own, so that each side's check sees what that side sent.
    std::mt19937 generator(1);
    std::vector<std::uint8_t> base(imageSize);
    for (auto& b : base)
        b = (std::uint8_t) generator();
    int turn = 0;
    const auto nextImage = [&] {
        ++turn;
        juce::MemoryBlock image(base.data(), imageSize);
        for (std::size_t i = 0; i < imageSize; i += 97)
            static_cast<std::uint8_t*>(image.getData())[i] ^= (std::uint8_t) turn;
        return image;
    };

    WirelessUpdateLink link { devices, platform::systemClock() };
    link.deviceId = id;
    std::uint8_t answer[16];
    constexpr auto whole = imageSize / block * block;
    // After a side: the device holds the side's image and was sent every block once.
    const auto holds = [&](const juce::MemoryBlock& image, std::size_t blocksBefore) {
        const auto received = sim.application();
        return sim.blockOffsets().size() - blocksBefore == passes * (imageSize / block) && received.size() >= whole
               && std::equal(received.begin(), received.begin() + (std::ptrdiff_t) whole,
                             static_cast<const std::uint8_t*>(image.getData()));
    };

    const auto transfer = [&]() -> double {
        const auto image = nextImage();
        // The device's offset starts again at 0.
        if (! sendWirelessCommand(79, id, 5000, devices, answer))
            return -1;
        const auto before = sim.blockOffsets().size();
        double seconds = 0;
        for (std::size_t pass = 0; pass < passes; ++pass)
        {
            if (pass > 0 && ! sendWirelessCommand(79, id, 5000, devices, answer))
                return -1;
            juce::MemoryInputStream stream(image, false);
            link.transferOffset = 0;
            const auto t = SteadyClock::now();
            if (! link.OtaProgramFile(&stream, {}, {}))
                return -1;
            seconds += secondsSince(t);
        }
        return holds(image, before) ? seconds : -1;
    };
    // The transport's share of the same work: each block at the offset the device names sent
    // through Send, its reply taken through Read (and WaitForInput, were it not there yet).
    const auto floor = [&]() -> double {
        const auto image = nextImage();
        if (! sendWirelessCommand(79, id, 5000, devices, answer))
            return -1;
        const auto before = sim.blockOffsets().size();
        const auto* bytes = static_cast<const std::uint8_t*>(image.getData());
        std::uint8_t reply[8];
        double seconds = 0;
        for (std::size_t pass = 0; pass < passes; ++pass)
        {
            if (pass > 0 && ! sendWirelessCommand(79, id, 5000, devices, answer))
                return -1;
            const auto t = SteadyClock::now();
            for (std::uint32_t offset = 0; imageSize - offset >= block;)
            {
                if (! devices.Send(id, 7, bytes + offset, (std::uint16_t) block))
                    return -1;
                while (! devices.Read(id, reply, sizeof(reply)))
                    if (! devices.WaitForInput(id, 100))
                        return -1;
                if (reply[0] != 'A')
                    return -1;
                offset = bigEndian32(reply + 2);
            }
            seconds += secondsSince(t);
        }
        return holds(image, before) ? seconds : -1;
    };

    // The target, the transfer at 0.8x the floor's speed or faster, is at most 1.25x its time.
    const auto r = bench::interleave(rounds, transfer, floor);
    bench::Outcome outcome;
    std::printf("wireless transfer of %zu bytes in %zu-byte blocks, each side checked\n", imageSize, block);
    outcome.judge("transfer vs transport floor", r, 1.25, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("wireless_transfer", run);

} // namespace bench_wireless_transfer
