// A wireless application transfer (702,976 bytes in 1536-byte blocks at the offsets the device
// names) against the tests' simulated device, which answers each block at once, beside the bare
// transport floor: the same blocks through Send and Read with nothing else around them.
//
//   bench_wireless_transfer [rounds]
//
// Transfer and floor run in alternate rounds and the best round of each is reported, so that a
// loaded machine does not favour whichever ran first. The received image is checked before a
// figure is printed. Target: the transfer runs at 0.8x the floor or faster.
#include "Benches.h"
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

namespace bench_wireless_transfer {

namespace {

using SteadyClock = std::chrono::steady_clock;

double secondsSince(SteadyClock::time_point t)
{
    return std::chrono::duration<double>(SteadyClock::now() - t).count();
}

constexpr std::size_t imageSize = 702976;
constexpr std::size_t block = 1536;

} // namespace

int run(int argc, char** argv)
{
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    tessiv::test::SimulatedWirelessUpdateDevice sim { backend, QuorVendorId, 68, "BENCH" };
    sim.applicationSize = (std::uint32_t) imageSize;
    devices.Scan();
    const int id = hidDeviceId(QuorVendorId, 68, "BENCH");
    HidDevices::ScopedOpen open { devices, id };

    juce::MemoryBlock image(imageSize);
    std::mt19937 generator(1);
    for (std::size_t i = 0; i < imageSize; ++i)
        static_cast<std::uint8_t*>(image.getData())[i] = (std::uint8_t) generator();

    WirelessUpdateLink link { devices, platform::systemClock() };
    link.deviceId = id;
    std::uint8_t answer[16];

    double bestTransfer = 1e9, bestFloor = 1e9;
    for (int r = 0; r < rounds; ++r)
    {
        // The device's offset starts again at 0.
        sendWirelessCommand(79, id, 5000, devices, answer);
        juce::MemoryInputStream stream(image, false);
        link.transferOffset = 0;
        int blocks = 0;
        auto t = SteadyClock::now();
        if (! link.OtaProgramFile(&stream, [&blocks](int) { ++blocks; }, {}))
        {
            std::fprintf(stderr, "transfer failed\n");
            return 1;
        }
        bestTransfer = std::min(bestTransfer, secondsSince(t));
        if (blocks != (int) (imageSize / block))
        {
            std::fprintf(stderr, "%d blocks sent, %zu expected\n", blocks, imageSize / block);
            return 1;
        }
        const auto received = sim.application();
        const auto whole = imageSize / block * block;
        if (received.size() < whole || ! std::equal(received.begin(), received.begin() + (std::ptrdiff_t) whole,
                                                    static_cast<const std::uint8_t*>(image.getData())))
        {
            std::fprintf(stderr, "the device holds another image\n");
            return 1;
        }

        sendWirelessCommand(79, id, 5000, devices, answer);
        t = SteadyClock::now();
        std::uint8_t reply[8];
        for (std::size_t offset = 0; imageSize - offset >= block; offset += block)
        {
            if (! devices.Send(id, 7, static_cast<const std::uint8_t*>(image.getData()) + offset, (std::uint16_t) block))
                return 1;
            while (! devices.Read(id, reply, sizeof(reply)))
                devices.WaitForInput(id, 100);
        }
        bestFloor = std::min(bestFloor, secondsSince(t));
    }

    const auto ratio = bestFloor / bestTransfer;
    std::printf("wireless transfer of %zu bytes: %.2f ms; transport floor %.2f ms; %.2fx the floor (target >= 0.8x) %s\n",
                imageSize, bestTransfer * 1000, bestFloor * 1000, ratio, ratio >= 0.8 ? "ok" : "BELOW TARGET");
    return 0;
}

const bench::Registration registration("wireless_transfer", run);

} // namespace bench_wireless_transfer
