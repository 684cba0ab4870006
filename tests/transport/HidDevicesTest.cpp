/*
 * Exercises the transport that finds HID devices, gives them ids, buffers their input reports and
 * sends their output reports. A test attaches a fake device to the in-memory backend, calls Scan
 * so that deviceAdded gives it the id, and opens the device by that id before reading or sending.
 * Input goes through a ring of fixed slots for each device, output through a queue that another
 * thread empties. On the message thread Send returns once a report is queued, on other threads it
 * waits for the result, so many write tests send from a worker. Fake devices can hold or refuse
 * writes to bring about the stuck cases.
 */
#include "transport/CityHash.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include "platform/FakeHidBackend.h"
#include "platform/HeldClock.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <cstring>
#include <future>
#include <mutex>
#include <set>
#include <thread>

namespace {

// The defaults describe a device that a scan accepts if the product is known. Devices made with
// the same product and serial number get the same hash as id, so tests that need several give each
// its own serial.
platform::HidDeviceDescription describe(std::string uniqueId, std::uint16_t product, std::string serial = "SN1",
                                        std::uint16_t page = 0xFF00, std::size_t maxInput = 64)
{
    platform::HidDeviceDescription d;
    d.uniqueId = std::move(uniqueId);
    d.vendorId = QuorVendorId;
    d.productId = product;
    d.usagePage = page;
    d.serialNumber = std::move(serial);
    d.releaseNumber = 0x0123;
    d.maxInputReportSize = maxInput;
    return d;
}

// The connections are declared after devices and the two vectors, so they are cut first on
// destruction and no signal can reach a vector that is gone.
struct HidDevicesFixture : ::testing::Test
{
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    std::vector<int> added, removed;
    sigslot::scoped_connection a = devices.deviceAdded.connect([this](int id) { added.push_back(id); });
    sigslot::scoped_connection r = devices.deviceRemoved.connect([this](int id) { removed.push_back(id); });

    int attachAndScan(platform::HidDeviceDescription d)
    {
        backend.attach(std::move(d));
        // Forgets earlier arrivals, so that the result belongs to this device. A return of 0 means
        // that the scan announced nothing.
        added.clear();
        devices.Scan();
        return added.empty() ? 0 : added.back();
    }

    // Pushes an unnumbered report whose first byte is `tag`.
    static void push(platform::FakeHidDevice& dev, std::uint8_t tag, std::size_t size = 8)
    {
        // The size must be at least 1, since the tag is written to the first byte.
        std::vector<std::uint8_t> report(size, 0);
        report[0] = tag;
        dev.pushInputReport(0, report.data(), report.size());
    }
};

} // namespace

TEST(HidDeviceId, IsTheLowHalfOfCityHashOverVendorProductAndSerial)
{
    const std::string text = "1234#48#A1";
    // The hashed text is vendor, product and serial joined by '#'. Its low 32 bits are read as a
    // signed int, so an id can be negative and must not be tested with id > 0.
    EXPECT_EQ(hidDeviceId(1234, 48, "A1"), (int) (std::uint32_t) CityHash64(text.data(), text.size()));
    EXPECT_NE(hidDeviceId(1234, 48, "A1"), hidDeviceId(1234, 48, "A2"));
    // CityHash64 of nothing is its constant k2.
    EXPECT_EQ(CityHash64("", 0), 0x9ae16a3b2f90404fULL);
    // Every length class hashes, deterministically.
    std::string s;
    std::set<std::uint64_t> seen;
    // The text grows by one letter a round, so the loop hashes the lengths 0 to 199, and the set
    // shows that no two of the 200 results are equal.
    for (int n = 0; n < 200; ++n, s += (char) ('a' + n % 26))
    {
        EXPECT_EQ(CityHash64(s.data(), s.size()), CityHash64(s.data(), s.size()));
        seen.insert(CityHash64(s.data(), s.size()));
    }
    EXPECT_EQ(seen.size(), 200u);
}

TEST(HidProductIds, TransmittersAndConsoles)
{
    const std::set<int> transmitters { 30, 41, 45, 68, 86, 95, 99, 105, 110 };
    const std::set<int> consoles { 48, 55, 56, 79, 80, 85, 114, 115, 120, 121 };
    // Goes through all numbers from 0 to 199 and not just the listed ones, so a product accepted
    // by mistake fails as well.
    for (int p = 0; p < 200; ++p)
    {
        EXPECT_EQ(isWirelessTransmitterProductId((std::uint16_t) p), transmitters.count(p) == 1) << p;
        EXPECT_EQ(isSyncTreeConsoleProductId((std::uint16_t) p), consoles.count(p) == 1) << p;
    }
    EXPECT_EQ(knownHidDevices().size(), 46u);
}

TEST_F(HidDevicesFixture, ScanAcceptsKnownProductsOnTheirUsagePages)
{
    struct Case
    {
        std::uint16_t product;
        std::uint16_t page;
        bool accepted;
        const char* name;
    };
    // The usage page matters for each product: 48 is taken on both 0xFF00 and 0x00FF, while 30 is
    // refused on 0x00FF. 200 is refused even on 0xFF00 because the product is unknown.
    const std::vector<Case> cases {
        { 48, 0xFF00, true, "Bravix" },        { 48, 0x00FF, true, "Bravix" },
        { 79, 0x00FF, true, "Tamlo" }, { 30, 0x00FF, false, "" },
        { 30, 0x0001, false, "" },             { 9, 0xFF00, true, "Welko" }, // bootloader id
        { 77, 0xFF00, true, "Feldo 5th Gen" },         // shared bootloader id: the first row wins
        { 200, 0xFF00, false, "" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        // Devices of earlier cases stay attached, so each case needs a unique id and a serial of
        // its own to count as a new arrival.
        ++n;
        const int id = attachAndScan(describe("dev" + std::to_string(n), c.product, "S" + std::to_string(n), c.page));
        EXPECT_EQ(id != 0, c.accepted);
        if (c.accepted)
        {
            const auto info = devices.GetDeviceInfo(id);
            ASSERT_TRUE(info);
            EXPECT_EQ(info->name, c.name);
            EXPECT_EQ(info->productId, c.product);
        }
    }

    // Another maker's device is never asked for.
    auto other = describe("other", 48);
    other.vendorId = 0x1234;
    EXPECT_EQ(attachAndScan(other), 0);
}

TEST_F(HidDevicesFixture, IdsVersionsAndSerialFallbacks)
{
    auto d = describe("a", 48, "A1");
    d.releaseNumber = 0x1234;
    const int id = attachAndScan(d);
    EXPECT_EQ(id, hidDeviceId(QuorVendorId, 48, "A1"));
    // The high byte is read as one plain number, 0x12 = 18, and the low byte 0x34 is split into
    // its two hex digits, 3 and 4.
    EXPECT_EQ(devices.GetDeviceInfo(id)->version, (HidVersion { 18, 3, 4 }));
    EXPECT_EQ(devices.GetDeviceInfo(id)->uniqueId, "a");

    auto located = describe("b", 55, "");
    located.locationId = 0x14200000;
    const int byLocation = attachAndScan(located);
    // Without a serial number the location id stands in, written as hex digits without a prefix.
    // The device id is then tied to the port and not to the device.
    EXPECT_EQ(devices.GetDeviceInfo(byLocation)->serialNumber, "14200000");

    const int anonymous = attachAndScan(describe("c", 56, ""));
    EXPECT_EQ(anonymous, hidDeviceId(QuorVendorId, 56, ""));

    const auto ids = devices.GetDeviceIds();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    EXPECT_EQ(ids.size(), 3u);
    EXPECT_FALSE(devices.GetDeviceInfo(12345));
}

TEST_F(HidDevicesFixture, ArrivalRemovalAndReturn)
{
    const int id = attachAndScan(describe("a", 48));
    added.clear();
    devices.Scan();
    EXPECT_TRUE(added.empty()) << "a known device is not announced again";

    devices.OpenDevice(id);
    // Opened twice on purpose: one close would leave a user behind, but the removal below must
    // close the device all the same.
    devices.OpenDevice(id);
    backend.detach("a");
    devices.Scan();
    EXPECT_EQ(removed, std::vector<int> { id });
    EXPECT_FALSE(devices.IsOpen(id)) << "a removed device is closed whatever its users";
    std::uint8_t buf[8];
    EXPECT_FALSE(devices.Send(id, 0, buf, 8));
    EXPECT_FALSE(devices.Read(id, buf, 8));
    devices.CloseDevice(id); // harmless

    // The backend's unique id is now a2, but product and serial are the same, so the id is too.
    // Users can keep an id across a replug.
    EXPECT_EQ(attachAndScan(describe("a2", 48)), id) << "back again: announced again";
}

TEST_F(HidDevicesFixture, CollidingIdsStayApartAndQuiet)
{
    // Two devices that report the same serial number yield the same id.
    const int first = attachAndScan(describe("one", 48, "SAME"));
    const int second = attachAndScan(describe("two", 48, "SAME"));
    EXPECT_NE(first, 0);
    EXPECT_NE(second, 0);
    EXPECT_NE(first, second);
    // The first device keeps the plain hash, and the second has to take another value. Which one
    // gets the plain hash therefore depends on the order of arrival.
    EXPECT_EQ(first, hidDeviceId(QuorVendorId, 48, "SAME"));
    added.clear();
    // Scanning again must match each device to the id it already has. Working the ids out afresh
    // would bring back the collision and announce arrivals or removals.
    for (int i = 0; i < 5; ++i)
        devices.Scan();
    EXPECT_TRUE(added.empty());
    EXPECT_TRUE(removed.empty());
    EXPECT_EQ(devices.GetDeviceIds().size(), 2u);
}

TEST_F(HidDevicesFixture, OpenCountsUsers)
{
    const int id = attachAndScan(describe("a", 48));
    {
        HidDevices::ScopedOpen one(devices, id);
        {
            HidDevices::ScopedOpen two(devices, id);
            EXPECT_TRUE(devices.IsOpen(id));
        }
        // The inner scope has closed its use, but the outer one still counts, so the device stays
        // open until the last user goes.
        EXPECT_TRUE(devices.IsOpen(id));
    }
    EXPECT_FALSE(devices.IsOpen(id));
    devices.OpenDevice(777); // unknown: ignored
    EXPECT_FALSE(devices.IsOpen(777));
}

TEST_F(HidDevicesFixture, SendsOutputReportsOnlyToAnOpenDevice)
{
    auto dev = backend.attach(describe("a", 48));
    devices.Scan();
    const int id = added.back();
    std::vector<std::uint8_t> seen;
    int seenId = -1;
    dev->onOutputReport = [&](std::uint8_t rid, const std::uint8_t* d, std::size_t n)
    {
        seenId = rid;
        seen.assign(d, d + n);
    };
    const std::uint8_t data[] { 1, 2, 3 };
    EXPECT_FALSE(devices.Send(id, 3, data, 3)) << "not open";
    devices.OpenDevice(id);
    EXPECT_TRUE(devices.Send(id, 3, data, 3));
    // Send has just queued the report here and the callback runs later, so seen and seenId may be
    // read after this wait and not before.
    ASSERT_TRUE(devices.WaitForWrites(id));
    EXPECT_EQ(seenId, 3);
    EXPECT_EQ(seen, (std::vector<std::uint8_t> { 1, 2, 3 }));
}

TEST_F(HidDevicesFixture, ReadsReportsOldestFirstWithTheirIds)
{
    auto dev = backend.attach(describe("a", 48, "S", 0xFF00, 8));
    devices.Scan();
    const int id = added.back();
    devices.OpenDevice(id);

    push(*dev, 0x11);
    // For a numbered report the first byte is the id itself. ReadReport returns it in rid and
    // leaves it out of the data, so buf starts with 0x22.
    const std::uint8_t numbered[] { 4, 0x22, 0x33 };
    dev->pushInputReport(4, numbered, sizeof(numbered));

    std::uint8_t buf[4] {};
    std::uint8_t rid = 0;
    ASSERT_TRUE(devices.ReadReport(id, rid, buf, 4));
    EXPECT_EQ(rid, 0xFF) << "an unnumbered report is kept behind 0xFF";
    EXPECT_EQ(buf[0], 0x11);
    ASSERT_TRUE(devices.ReadReport(id, rid, buf, 4));
    EXPECT_EQ(rid, 4);
    EXPECT_EQ(buf[0], 0x22);
    EXPECT_EQ(buf[1], 0x33);
    EXPECT_EQ(buf[2], 0) << "past the report's end the buffer is zero";
    // Reads do not wait: with both reports taken the ring is empty and the call fails at once.
    EXPECT_FALSE(devices.Read(id, buf, 4));
}

TEST_F(HidDevicesFixture, CopiesStayInsideSlotsAndBuffers)
{
    // Reports larger than the device said, and reads longer than a slot, at the ring's last slot.
    auto dev = backend.attach(describe("a", 48, "S", 0xFF00, 8));
    devices.Scan();
    const int id = added.back();
    devices.OpenDevice(id);
    std::uint8_t big[255];
    // Three rounds more than the ring has slots, so the last slot is used and the position wraps
    // to the start. A copy too long for its slot would do harm exactly there.
    for (std::size_t i = 0; i < HidDevices::ringSlots + 3; ++i)
    {
        std::memset(big, 0xAB, sizeof(big));
        dev->pushInputReport(0, big, sizeof(big));
        std::uint8_t out[255];
        // Fills the buffer with a value that is neither report data nor zero, so bytes that Read
        // leaves untouched are noticed.
        std::memset(out, 0x5C, sizeof(out));
        ASSERT_TRUE(devices.Read(id, out, 255));
        EXPECT_EQ(out[7], 0xAB);  // the slot holds 8 bytes after its id byte
        EXPECT_EQ(out[8], 0);     // the rest is zero, not the neighbour's bytes
        EXPECT_EQ(out[254], 0);
    }
}

TEST_F(HidDevicesFixture, EachReadSaysHowLongItsOwnReportWas)
{
    // Reports of every length up to past the slot's 8 bytes, twice round the ring: a slot's
    // length is its own report's, never one left there before.
    auto dev = backend.attach(describe("a", 48, "S", 0xFF00, 8));
    devices.Scan();
    const int id = added.back();
    devices.OpenDevice(id);
    for (std::size_t i = 0; i < 2 * HidDevices::ringSlots + 5; ++i)
    {
        // Gives the sizes 1, 8, 3, 10, 5, 12, 7, 2, 9, 4, 11, 6 and then starts over, so long and
        // short reports alternate and a length left from the round before would not match.
        const std::size_t size = 1 + (i * 7) % 12;
        push(*dev, (std::uint8_t) i, size);
        std::uint8_t out[16];
        std::size_t received = 999;
        ASSERT_TRUE(devices.Read(id, out, sizeof out, &received));
        // A report of 12 bytes counts as 8, because the length is that of the stored part and not
        // of what the device sent.
        ASSERT_EQ(received, std::min<std::size_t>(size, 8)) << "report " << i;
        ASSERT_EQ(out[0], (std::uint8_t) i);
    }
}

TEST_F(HidDevicesFixture, AFullRingKeepsWhatItHoldsAndCountsTheDrops)
{
    auto dev = backend.attach(describe("a", 48));
    devices.Scan();
    const int id = added.back();
    devices.OpenDevice(id);
    const std::size_t pushed = HidDevices::ringSlots + 76;
    for (std::size_t i = 0; i < pushed; ++i)
        push(*dev, (std::uint8_t) (i % 251));

    // One slot stays free to tell a full ring from an empty one, so it holds ringSlots - 1
    // reports. Of the ringSlots + 76 pushed, 77 are dropped.
    EXPECT_EQ(devices.GetDroppedReportCount(id), pushed - (HidDevices::ringSlots - 1));
    std::uint8_t buf[1];
    for (std::size_t i = 0; i < HidDevices::ringSlots - 1; ++i)
    {
        ASSERT_TRUE(devices.Read(id, buf, 1));
        EXPECT_EQ(buf[0], (std::uint8_t) (i % 251)) << "oldest first, none overwritten";
    }
    EXPECT_FALSE(devices.Read(id, buf, 1));
    // After it has been full and then emptied, the ring must take new reports again.
    push(*dev, 0x42);
    ASSERT_TRUE(devices.Read(id, buf, 1));
    EXPECT_EQ(buf[0], 0x42);
}

TEST_F(HidDevicesFixture, AtMostAHundredDevicesAreOpen)
{
    std::vector<int> ids;
    for (int i = 0; i < 101; ++i)
        ids.push_back(attachAndScan(describe("d" + std::to_string(i), 48, "S" + std::to_string(i))));
    for (int id : ids)
        devices.OpenDevice(id);
    for (int i = 0; i < 100; ++i)
        EXPECT_TRUE(devices.IsOpen(ids[(std::size_t) i]));
    // OpenDevice returns no result, so a caller has to ask IsOpen to learn that the limit of 100
    // has been reached.
    EXPECT_FALSE(devices.IsOpen(ids.back()));
    // Closing any one device makes room for another; the limit counts open devices and not
    // attached ones.
    devices.CloseDevice(ids.front());
    devices.OpenDevice(ids.back());
    EXPECT_TRUE(devices.IsOpen(ids.back()));
}

TEST_F(HidDevicesFixture, FailedOpenLeavesTheDeviceClosed)
{
    auto d = describe("a", 48);
    auto dev = backend.attach(d);
    devices.Scan();
    const int id = added.back();
    // The device is still listed after a failed open, so callers see the failure in IsOpen and in
    // the refused Send.
    dev->failOpen = true;
    devices.OpenDevice(id);
    EXPECT_FALSE(devices.IsOpen(id));
    const std::uint8_t data[1] {};
    EXPECT_FALSE(devices.Send(id, 0, data, 1));
}

TEST_F(HidDevicesFixture, WaitForInputWakesOnAReport)
{
    auto dev = backend.attach(describe("a", 48));
    devices.Scan();
    const int id = added.back();
    devices.OpenDevice(id);
    // With a wait of 0 the call just looks and returns, and an empty ring gives false.
    EXPECT_FALSE(devices.WaitForInput(id, 0));
    std::thread pusher([&] { push(*dev, 1); });
    EXPECT_TRUE(devices.WaitForInput(id, 5000));
    pusher.join();
    EXPECT_FALSE(devices.WaitForInput(4242, 0));
}

TEST_F(HidDevicesFixture, EachDeviceHasARequestLockOfItsOwnThatOutlivesItsRemoval)
{
    const int a = attachAndScan(describe("a", 88, "RX-A"));
    const int b = attachAndScan(describe("b", 88, "RX-B"));
    // The test keeps this reference over a removal and a return, so the lock must stay at its
    // address as long as the transport lives.
    auto& lockA = devices.RequestLock(a);
    EXPECT_EQ(&devices.RequestLock(a), &lockA) << "one lock per device";

    std::unique_lock<HidRequestLock> heldA(lockA);
    EXPECT_TRUE(std::async(std::launch::async, [&] {
                    std::unique_lock<HidRequestLock> l(devices.RequestLock(b), std::try_to_lock);
                    return l.owns_lock();
                }).get())
        << "a request to one device never waits for another device's";
    // The lock is not recursive: even the thread that holds it is refused.
    EXPECT_FALSE(lockA.try_lock());

    // The device goes and comes back under its id while a request still holds its lock: the
    // holder still keeps the next request out.
    backend.detach("a");
    devices.Scan();
    ASSERT_EQ(removed, (std::vector<int> { a }));
    EXPECT_EQ(attachAndScan(describe("a", 88, "RX-A")), a);
    // A fresh lock for the returned device would let a second request run beside the one that
    // still holds the old lock.
    EXPECT_EQ(&devices.RequestLock(a), &lockA);
    EXPECT_FALSE(devices.RequestLock(a).try_lock());
    heldA.unlock();
    EXPECT_TRUE(devices.RequestLock(a).try_lock());
    devices.RequestLock(a).unlock();
}

TEST_F(HidDevicesFixture, AWaitForARequestLockEndsOnlyForTheWaiterWhoseStopIsSet)
{
    const int a = attachAndScan(describe("a", 88, "RX-A"));
    auto& lock = devices.RequestLock(a);
    std::atomic<bool> stop { false };
    {
        // A stopped requester sends nothing, even when the lock is free.
        stop = true;
        EXPECT_FALSE(lock.lockUnless(&stop));
        stop = false;
    }

    std::unique_lock<HidRequestLock> held(lock);
    auto stopped = std::async(std::launch::async, [&] { return lock.lockUnless(&stop); });
    // Without a stop flag lockUnless waits until it gets the lock. The thread lets go again at
    // once so that the last check can take it.
    auto patient = std::async(std::launch::async, [&] {
        const bool got = lock.lockUnless(nullptr);
        if (got)
            lock.unlock();
        return got;
    });
    // Both threads must be waiting before the wakes below, otherwise the test would not show what
    // a wake does to a waiter.
    while (lock.waiting() < 2)
        std::this_thread::yield();

    // A wake without a stop changes nothing; with it, only the stopped waiter gives up.
    devices.WakeWaiters();
    // The flag is set before the wake. In the other order a waiter could wake, find no stop and go
    // back to waiting.
    stop = true;
    devices.WakeWaiters();
    EXPECT_FALSE(stopped.get());
    EXPECT_EQ(patient.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    held.unlock();
    EXPECT_TRUE(patient.get());
    EXPECT_TRUE(lock.try_lock()) << "the stopped waiter holds nothing";
    lock.unlock();
}

// Writes: each device's go out on a writer of its own, never under the lock the window's reads
// take, and a device that stops taking them holds only its own senders.
namespace {

struct HidWritesFixture : HidDevicesFixture
{
    // The callback writes to seen on the thread that sends the reports while the test reads it on
    // another, so both go through lock.
    struct Device
    {
        std::shared_ptr<platform::FakeHidDevice> fake;
        int id = 0;
        std::mutex lock;
        std::vector<std::vector<std::uint8_t>> seen;

        std::vector<std::vector<std::uint8_t>> received()
        {
            // Returns a copy made under the lock, so the caller can compare it while more reports
            // come in.
            std::lock_guard<std::mutex> l(lock);
            return seen;
        }
    };

    std::unique_ptr<Device> plug(const std::string& name)
    {
        auto d = std::make_unique<Device>();
        d->fake = backend.attach(describe(name, 88, name));
        // The callback keeps this address, which is why plug hands out a unique_ptr: the Device
        // can change owner without moving in memory.
        auto* raw = d.get();
        d->fake->onOutputReport = [raw](std::uint8_t rid, const std::uint8_t* data, std::size_t n) {
            // Each entry starts with the report id. A send of tag 3 through sendOffThread with id
            // 1 is therefore recorded as 1, 3, 0, 0.
            std::vector<std::uint8_t> bytes { rid };
            bytes.insert(bytes.end(), data, data + n);
            std::lock_guard<std::mutex> l(raw->lock);
            raw->seen.push_back(std::move(bytes));
        };
        added.clear();
        devices.Scan();
        d->id = added.back();
        devices.OpenDevice(d->id);
        return d;
    }

    // Sends on a thread of its own, as the models' workers and the console link do.
    std::future<bool> sendOffThread(int id, std::uint8_t tag)
    {
        // launch::async forces a real thread. A deferred call would run inside get() on the test's
        // own thread, where Send does not wait for the device.
        return std::async(std::launch::async, [this, id, tag] {
            const std::uint8_t data[] { tag, 0, 0 };
            return devices.Send(id, 1, data, sizeof data);
        });
    }

    // Waits until n writes are inside the device. The number of turns is limited, so a write that
    // never arrives gives a failed check and not a test that hangs.
    static bool heldSoon(platform::FakeHidDevice& d, int n = 1)
    {
        for (int i = 0; i < 20000 && d.writesHeldNow() < n; ++i)
            std::this_thread::yield();
        return d.writesHeldNow() >= n;
    }

    static bool ready(std::future<bool>& f) { return f.wait_for(std::chrono::seconds(60)) == std::future_status::ready; }
};

} // namespace

TEST_F(HidDevicesFixture, SendReportsWhetherTheDeviceTookTheReport)
{
    auto dev = backend.attach(describe("a", 48));
    devices.Scan();
    const int id = added.back();
    const std::uint8_t data[] { 1, 2, 3 };
    // Sent from a worker because the message thread would get true as soon as the report was
    // queued, whatever the device did with it later.
    auto sendOffThread = [&] { return std::async(std::launch::async, [&] { return devices.Send(id, 3, data, 3); }).get(); };
    devices.OpenDevice(id);
    dev->failWrites = true;
    EXPECT_FALSE(sendOffThread()) << "a refused report is a failed send";
    dev->failWrites = false;
    EXPECT_TRUE(sendOffThread());
}

TEST_F(HidWritesFixture, AStuckWriteHoldsNeitherTheRegistryNorAnotherDevice)
{
    auto stuck = plug("stuck");
    auto other = plug("other");
    stuck->fake->holdWrites();
    auto held = sendOffThread(stuck->id, 1);
    ASSERT_TRUE(heldSoon(*stuck->fake));

    // What the window does meanwhile: every look at the registry, a scan with an arrival, an open
    // and a close, and another device's writes.
    auto window = std::async(std::launch::async, [&] {
        backend.attach(describe("late", 88, "late"));
        devices.Scan();
        const int late = added.back();
        const bool looked = devices.GetDeviceInfo(stuck->id).has_value() && devices.IsOpen(stuck->id)
                            && devices.GetDeviceIdentity(stuck->id).has_value() && devices.GetDeviceIds().size() == 3;
        devices.OpenDevice(late);
        const bool opened = devices.IsOpen(late);
        devices.CloseDevice(late);
        const std::uint8_t data[] { 9 };
        return looked && opened && devices.Send(other->id, 2, data, 1);
    });
    ASSERT_TRUE(ready(window)) << "the registry or another device waited for the stuck write";
    EXPECT_TRUE(window.get());
    EXPECT_EQ(other->received(), (std::vector<std::vector<std::uint8_t>> { { 2, 9 } }));
    EXPECT_TRUE(stuck->received().empty());
    // The held sender has no answer yet, which shows that the calls above went through during the
    // stuck write and not after it.
    EXPECT_EQ(held.wait_for(std::chrono::seconds(0)), std::future_status::timeout) << "still under way";

    stuck->fake->releaseWrites();
    ASSERT_TRUE(ready(held));
    EXPECT_TRUE(held.get());
    EXPECT_EQ(stuck->received(), (std::vector<std::vector<std::uint8_t>> { { 1, 1, 0, 0 } }));
}

TEST_F(HidWritesFixture, TheMessageThreadHandsItsWritesOverAndTheyGoOutInOrder)
{
    // Send behaves differently on this thread, so the test first makes sure that it runs there.
    ASSERT_TRUE(juce::MessageManager::existsAndIsCurrentThread());
    auto d = plug("a");
    d->fake->holdWrites();
    const std::uint8_t first[] { 1 }, second[] { 2 };
    EXPECT_TRUE(devices.Send(d->id, 5, first, 1)) << "handed over, not waited for";
    EXPECT_TRUE(devices.Send(d->id, 5, second, 1));
    // The first write is now held in the device and the second waits in the queue, so the worker's
    // write can only line up behind both.
    ASSERT_TRUE(heldSoon(*d->fake));
    // A sender on a worker comes after them.
    auto third = sendOffThread(d->id, 3);
    EXPECT_TRUE(d->received().empty());
    d->fake->releaseWrites();
    ASSERT_TRUE(ready(third));
    EXPECT_TRUE(third.get());
    EXPECT_EQ(d->received(), (std::vector<std::vector<std::uint8_t>> { { 5, 1 }, { 5, 2 }, { 1, 3, 0, 0 } }));
    EXPECT_TRUE(devices.WaitForWrites(d->id));
}

TEST_F(HidWritesFixture, AFullQueueRefusesTheNextWriteAndKeepsTheOrderOfWhatItHolds)
{
    auto d = plug("a");
    d->fake->holdWrites();
    std::uint8_t n = 0;
    // The first one leaves the queue for the device and is held there.
    ASSERT_TRUE(devices.Send(d->id, 1, &n, 1));
    // The first write must have left the queue before the loop counts. If it were still waiting
    // there, the queue would accept one write fewer than its limit.
    ASSERT_TRUE(heldSoon(*d->fake));
    std::size_t accepted = 0;
    for (std::size_t i = 0; i < HidDevices::writeQueueLimit + 10; ++i)
    {
        // The same byte is overwritten for each send, so the values checked below also prove that
        // Send copies the data before it returns.
        n = (std::uint8_t) (i + 1);
        accepted += devices.Send(d->id, 1, &n, 1) ? 1 : 0;
    }
    EXPECT_EQ(accepted, HidDevices::writeQueueLimit) << "the writes past the limit are refused, and the sender is told";
    d->fake->releaseWrites();
    ASSERT_TRUE(devices.WaitForWrites(d->id));
    const auto got = d->received();
    // The limit plus the one write that was already in the device. Their values run on from 0
    // without a gap, as the refused writes all came last.
    ASSERT_EQ(got.size(), HidDevices::writeQueueLimit + 1);
    for (std::size_t i = 0; i < got.size(); ++i)
        ASSERT_EQ(got[i], (std::vector<std::uint8_t> { 1, (std::uint8_t) i })) << "nothing dropped or moved";
}

TEST_F(HidWritesFixture, AWriteNotOutWithinItsTimeOutMarksOnlyItsDeviceAsNotTakingWrites)
{
    // The transport's clock runs out the stuck device's sender's wait at once once its write is
    // held, and waits on the machine's time (at a hundredth of its pace) otherwise
    // (platform::HeldClock).
    std::vector<std::shared_ptr<platform::FakeHidDevice>> fakes;
    std::atomic<std::thread::id> stuckSender {};
    platform::HeldClock clock([&] {
        // The thread is compared first, so fakes[0] is looked at just by the sender that is meant
        // to time out. Other threads skip it, also while the vector is still empty.
        return std::this_thread::get_id() == stuckSender.load() && fakes[0]->writesHeldNow() > 0;
    });
    HidDevices timed(backend, false, clock);
    auto open = [&](const std::string& name) {
        // The devices are kept in the order of the open calls: fakes[0] is the stuck one, fakes[1]
        // the other.
        fakes.push_back(backend.attach(describe(name, 88, name)));
        std::vector<int> ids;
        auto c = timed.deviceAdded.connect([&](int id) { ids.push_back(id); });
        timed.Scan();
        timed.OpenDevice(ids.back());
        return ids.back();
    };
    const int stuck = open("stuck");
    const int other = open("other");
    const std::uint8_t data[] { 7 };
    auto send = [&](int id, bool timesOut = false) {
        return std::async(std::launch::async, [&, id, timesOut] {
            // The id is stored by the sending thread itself before it calls Send, so the clock
            // already knows the thread when its wait begins.
            if (timesOut)
                stuckSender = std::this_thread::get_id();
            return timed.Send(id, 1, data, 1);
        });
    };

    fakes[0]->holdWrites();
    auto first = send(stuck, true);
    ASSERT_TRUE(ready(first));
    EXPECT_FALSE(first.get()) << "not taken within its time-out";
    stuckSender = std::thread::id {}; // (a later thread may be given the same id)
    // The sender has given up, but its write is still held in the device. That write is the reason
    // the device counts as not taking any.
    EXPECT_FALSE(timed.IsTakingWrites(stuck));
    EXPECT_TRUE(timed.IsTakingWrites(other));
    EXPECT_EQ(fakes[0]->writesHeldInAll(), 1);

    // While that write is under way, the device refuses more at once; the other takes its own.
    auto refused = send(stuck);
    ASSERT_TRUE(ready(refused));
    EXPECT_FALSE(refused.get());
    // This counts all writes held since the start, so 1 means that the second send was turned away
    // before the device saw it.
    EXPECT_EQ(fakes[0]->writesHeldInAll(), 1) << "a refused write never reaches the device";
    EXPECT_FALSE(timed.WaitForWrites(stuck));
    auto taken = send(other);
    ASSERT_TRUE(ready(taken));
    EXPECT_TRUE(taken.get());

    // Once the stuck write returns the device takes writes again.
    fakes[0]->releaseWrites();
    // The mark goes when the held write returns on the writer's thread, a little after
    // releaseWrites, so the test polls for a limited number of turns.
    for (int i = 0; i < 20000 && ! timed.IsTakingWrites(stuck); ++i)
        std::this_thread::yield();
    EXPECT_TRUE(timed.IsTakingWrites(stuck));
    auto again = send(stuck);
    ASSERT_TRUE(ready(again));
    EXPECT_TRUE(again.get());
}

TEST_F(HidWritesFixture, AStoppedSenderGivesUpAndAWriteGivenUpNeverGoesOut)
{
    auto d = plug("a");
    d->fake->holdWrites();
    // Occupies the device, so that the next write has to wait in the queue. A write can be
    // withdrawn from there, but not once the device has it.
    auto underWay = sendOffThread(d->id, 1);
    ASSERT_TRUE(heldSoon(*d->fake));
    std::atomic<bool> stop { false };
    auto queued = std::async(std::launch::async, [&] {
        // Send takes no stop flag as an argument. The scope makes this one count for the sends of
        // this thread until the lambda ends.
        HidStopScope scope(stop);
        const std::uint8_t data[] { 2 };
        return devices.Send(d->id, 1, data, 1);
    });
    EXPECT_EQ(queued.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    stop = true;
    devices.WakeWaiters();
    ASSERT_TRUE(ready(queued));
    EXPECT_FALSE(queued.get());

    d->fake->releaseWrites();
    // The stop ends just the sender it belongs to: the write that was already under way still
    // succeeds.
    ASSERT_TRUE(ready(underWay));
    EXPECT_TRUE(underWay.get());
    EXPECT_TRUE(devices.WaitForWrites(d->id));
    EXPECT_EQ(d->received(), (std::vector<std::vector<std::uint8_t>> { { 1, 1, 0, 0 } }))
        << "the write given up while it waited stayed home";
}

TEST_F(HidWritesFixture, AClosedDeviceStaysOpenUntilItsWritesAreOut)
{
    auto d = plug("a");
    d->fake->holdWrites();
    const std::uint8_t data[] { 4 };
    ASSERT_TRUE(devices.Send(d->id, 1, data, 1)); // handed over on the message thread
    ASSERT_TRUE(heldSoon(*d->fake));
    devices.CloseDevice(d->id);
    // The device is closed for its users at once, while the handle below stays until the write
    // that uses it has returned.
    EXPECT_FALSE(devices.IsOpen(d->id));
    EXPECT_TRUE(d->fake->isOpen()) << "the write under way keeps its handle";
    EXPECT_FALSE(devices.Send(d->id, 1, data, 1)) << "closed: nothing more is taken";

    // Opened again meanwhile: the new writes go out after the old one.
    devices.OpenDevice(d->id);
    auto after = sendOffThread(d->id, 5);
    d->fake->releaseWrites();
    ASSERT_TRUE(ready(after));
    EXPECT_TRUE(after.get());
    EXPECT_EQ(d->received(), (std::vector<std::vector<std::uint8_t>> { { 1, 4 }, { 1, 5, 0, 0 } }));
    // Reopening brought a second handle while the first was still in use, and the count has to
    // fall from two to one without another close.
    EXPECT_EQ(d->fake->openCount(), 1) << "the old handle went once its write was out";
    devices.CloseDevice(d->id);
    ASSERT_TRUE(devices.WaitForWrites(d->id));
    // The handle may be closed slightly after the last write is out, so WaitForWrites alone does
    // not prove that it is gone.
    for (int i = 0; i < 20000 && d->fake->isOpen(); ++i)
        std::this_thread::yield();
    EXPECT_FALSE(d->fake->isOpen());
}

TEST_F(HidWritesFixture, TheTransportGoesWithoutWaitingForAStuckWrite)
{
    // A transport of the test's own, held by pointer, so that it can be destroyed in the middle of
    // the test.
    auto holder = std::make_unique<HidDevices>(backend, false);
    std::vector<int> ids;
    auto c = holder->deviceAdded.connect([&](int id) { ids.push_back(id); });
    auto fake = backend.attach(describe("stuck", 88, "stuck"));
    holder->Scan();
    holder->OpenDevice(ids.back());
    fake->holdWrites();
    const std::uint8_t data[] { 1 };
    ASSERT_TRUE(holder->Send(ids.back(), 1, data, 1));
    ASSERT_TRUE(heldSoon(*fake));
    // Destroyed on another thread, so that a destructor that blocks shows as a time-out of the
    // wait below.
    auto gone = std::async(std::launch::async, [&] { holder.reset(); });
    ASSERT_TRUE(gone.wait_for(std::chrono::seconds(60)) == std::future_status::ready)
        << "the destructor waited for the stuck write";
    EXPECT_TRUE(fake->isOpen()) << "the write under way still holds its handle";
    // The write returns after its transport has gone; its thread then closes the device.
    fake->releaseWrites();
    // No transport is left to wait on, so the test can just poll the fake device, with a limit on
    // the turns.
    for (int i = 0; i < 200000 && fake->isOpen(); ++i)
        std::this_thread::yield();
    EXPECT_FALSE(fake->isOpen());
}
