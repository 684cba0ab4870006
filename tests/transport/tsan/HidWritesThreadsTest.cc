// The HID transport's writes under ThreadSanitizer: the transport and the HID fake are compiled
// again with it (JUCE is not). A device is closed, opened again and removed while its writer is
// inside a write, and the transport itself goes while a write is stuck: what the writer touches
// after the write returns must be its own, and a hand-over the sanitizer cannot see fails the
// program.
#include "platform/FakeHidBackend.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <future>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace {

platform::HidDeviceDescription describe(const std::string& name)
{
    platform::HidDeviceDescription d;
    d.uniqueId = name;
    d.vendorId = QuorVendorId;
    d.productId = 88;
    d.usagePage = 0xFF00;
    d.releaseNumber = 0x0100;
    d.serialNumber = name;
    d.maxInputReportSize = 64;
    return d;
}

// A device whose output reports are counted and answered with an input report, as a device
// answers a request; a hold keeps its writer inside the write.
struct CountingDevice
{
    explicit CountingDevice(platform::FakeHidBackend& backend, const std::string& name)
        : fake(backend.attach(describe(name)))
    {
        fake->onOutputReport = [this](std::uint8_t, const std::uint8_t* data, std::size_t size) {
            {
                std::lock_guard<std::mutex> l(lock);
                last.assign(data, data + size);
            }
            ++received;
            const std::uint8_t answer[] { data[0], 'A' };
            fake->pushInputReport(0, answer, sizeof answer);
        };
    }

    std::shared_ptr<platform::FakeHidDevice> fake;
    std::mutex lock;
    std::vector<std::uint8_t> last;
    std::atomic<int> received { 0 };
};

bool soon(const std::function<bool()>& done)
{
    for (int i = 0; i < 2'000'000 && ! done(); ++i)
        std::this_thread::yield();
    return done();
}

int scanFor(HidDevices& devices)
{
    int id = 0;
    auto c = devices.deviceAdded.connect([&id](int i) { id = i; });
    devices.Scan();
    return id;
}

} // namespace

TEST(HidWritesThreads, ADeviceClosedDuringAWriteIsClosedOnceTheWriteHasReturned)
{
    platform::FakeHidBackend backend;
    CountingDevice device(backend, "a");
    HidDevices devices(backend, false);
    const int id = scanFor(devices);
    devices.OpenDevice(id);

    device.fake->holdWrites();
    auto sent = std::async(std::launch::async, [&] {
        const std::uint8_t data[] { 1, 2, 3 };
        return devices.Send(id, 9, data, sizeof data);
    });
    ASSERT_TRUE(soon([&] { return device.fake->writesHeldNow() == 1; }));
    devices.CloseDevice(id);
    EXPECT_TRUE(device.fake->isOpen());
    device.fake->releaseWrites();
    EXPECT_TRUE(sent.get());
    EXPECT_EQ(device.received.load(), 1);
    ASSERT_TRUE(soon([&] { return ! device.fake->isOpen(); }));
}

TEST(HidWritesThreads, SendersOpenersAndClosersOfOneDeviceAtOnce)
{
    platform::FakeHidBackend backend;
    CountingDevice device(backend, "busy");
    HidDevices devices(backend, false);
    const int id = scanFor(devices);
    devices.OpenDevice(id);

    std::atomic<bool> stop { false };
    std::vector<std::thread> senders;
    std::atomic<int> taken { 0 };
    for (int t = 0; t < 3; ++t)
        senders.emplace_back([&, t] {
            std::uint8_t data[] { (std::uint8_t) t, 0 };
            while (! stop)
            {
                ++data[1];
                taken += devices.Send(id, 9, data, sizeof data) ? 1 : 0;
                std::uint8_t answer[2];
                while (devices.Read(id, answer, sizeof answer)) {}
            }
        });
    std::thread closer([&] {
        for (int i = 0; i < 2000; ++i)
        {
            devices.OpenDevice(id);
            devices.CloseDevice(id);
            if (i % 50 == 0)
            {
                // Held for a moment: the close lands while a write is under way.
                device.fake->holdWrites();
                soon([&] { return device.fake->writesHeldNow() > 0 || stop; });
                devices.CloseDevice(id);
                devices.OpenDevice(id);
                device.fake->releaseWrites();
            }
        }
    });
    closer.join();
    stop = true;
    for (auto& s : senders)
        s.join();
    EXPECT_GT(taken.load(), 0);
    EXPECT_GE(device.received.load(), taken.load());
    devices.CloseDevice(id);
    ASSERT_TRUE(devices.WaitForWrites(id));
}

TEST(HidWritesThreads, ADeviceRemovedDuringAWriteAndATransportThatGoesMeanwhile)
{
    platform::FakeHidBackend backend;
    CountingDevice gone(backend, "gone");
    CountingDevice stuck(backend, "stuck");
    auto devices = std::make_unique<HidDevices>(backend, false);
    std::vector<int> ids;
    auto c = devices->deviceAdded.connect([&ids](int i) { ids.push_back(i); });
    devices->Scan();
    ASSERT_EQ(ids.size(), 2u);
    for (int id : ids)
        devices->OpenDevice(id);

    gone.fake->holdWrites();
    stuck.fake->holdWrites();
    const std::uint8_t data[] { 7 };
    // Handed over from the message thread: nothing waits for them.
    ASSERT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
    for (int id : ids)
        ASSERT_TRUE(devices->Send(id, 9, data, sizeof data));
    ASSERT_TRUE(soon([&] { return gone.fake->writesHeldNow() == 1 && stuck.fake->writesHeldNow() == 1; }));

    // One device leaves while its write is under way (the detach fails the write).
    backend.detach("gone");
    devices->Scan();
    EXPECT_FALSE(devices->IsOpen(ids[0]));

    // The transport goes while the other's write is still held.
    devices.reset();
    EXPECT_TRUE(stuck.fake->isOpen());
    stuck.fake->releaseWrites();
    ASSERT_TRUE(soon([&] { return ! stuck.fake->isOpen(); }));
    ASSERT_TRUE(soon([&] { return ! gone.fake->isOpen(); }));
}
