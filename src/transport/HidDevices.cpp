#include "transport/HidDevices.h"

#include "transport/CityHash.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <set>
#include <system_error>

const std::vector<KnownHidDevice>& knownHidDevices()
{
    static const std::vector<KnownHidDevice> table {
        { QuorVendorId, 8, 9, 2, "Welko" },
        { QuorVendorId, 10, 11, 2, "Tovra" },
        { QuorVendorId, 3, 4, 2, "Grendo" },
        { QuorVendorId, 21, 22, 2, "Mintra" },
        { QuorVendorId, 26, 27, 2, "Brisko" },
        { QuorVendorId, 30, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 31, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 45, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 46, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 41, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 42, 0xFFFF, 0, "Lumo" },
        { QuorVendorId, 68, 0xFFFF, 0, "Dovra" },
        { QuorVendorId, 70, 0xFFFF, 0, "Dovra" },
        { QuorVendorId, 60, 61, 2, "Harvo Digital" },
        { QuorVendorId, 86, 0xFFFF, 0, "Skarn" },
        { QuorVendorId, 88, 0xFFFF, 0, "Skarn" },
        { QuorVendorId, 95, 0xFFFF, 0, "Pirra" },
        { QuorVendorId, 97, 0xFFFF, 0, "Pirra" },
        { QuorVendorId, 99, 0xFFFF, 0, "Talvo" },
        { QuorVendorId, 105, 0xFFFF, 0, "Fennik" },
        { QuorVendorId, 106, 0xFFFF, 0, "Fennik" },
        { QuorVendorId, 110, 0xFFFF, 1, "Linvar" },
        { QuorVendorId, 112, 0xFFFF, 1, "Linvar" },
        { QuorVendorId, 34, 0xFFFF, 2, "Tolvik" },
        { QuorVendorId, 28, 29, 2, "Optrel" },
        { QuorVendorId, 35, 0xFFFF, 2, "Quillo" },
        { QuorVendorId, 51, 52, 2, "Jinto" },
        { QuorVendorId, 48, 0xFFFF, 2, "Bravix" },
        { QuorVendorId, 55, 0xFFFF, 2, "Bravix" },
        { QuorVendorId, 114, 0xFFFF, 2, "Bravix" },
        { QuorVendorId, 120, 0xFFFF, 2, "Bravix" },
        { QuorVendorId, 79, 0xFFFF, 2, "Tamlo" },
        { QuorVendorId, 80, 0xFFFF, 2, "Tamlo" },
        { QuorVendorId, 115, 0xFFFF, 2, "Tamlo" },
        { QuorVendorId, 121, 0xFFFF, 2, "Tamlo" },
        { QuorVendorId, 58, 59, 2, "Kovra" },
        { QuorVendorId, 62, 63, 2, "Hobra" },
        { QuorVendorId, 53, 54, 2, "Orvin" },
        { QuorVendorId, 74, 75, 2, "Casko USB" },
        { QuorVendorId, 76, 77, 2, "Feldo 5th Gen" },
        { QuorVendorId, 84, 77, 2, "Feldo 5th Gen" },
        { QuorVendorId, 56, 0xFFFF, 0, "Vocalo" },
        { QuorVendorId, 85, 0xFFFF, 0, "Vocalo" },
        { QuorVendorId, 90, 91, 1, "Dastro" },
        { QuorVendorId, 101, 103, 1, "Halvo" },
        { QuorVendorId, 122, 123, 1, "Ampello" },
    };
    return table;
}

const KnownHidDevice* findKnownHidDevice(std::uint16_t vendorId, std::uint16_t productId)
{
    for (const auto& row : knownHidDevices())
        if (row.vendorId == vendorId && (row.productId == productId || row.bootloaderProductId == productId))
            return &row;
    return nullptr;
}

int hidDeviceId(std::uint16_t vendorId, std::uint16_t productId, const juce::String& serialNumber)
{
    const auto text = (juce::String((int) vendorId) + "#" + juce::String((int) productId) + "#" + serialNumber)
                          .toStdString();
    return (int) (std::uint32_t) CityHash64(text.data(), text.size());
}

bool isWirelessTransmitterProductId(std::uint16_t p)
{
    switch (p)
    {
        case 30: case 41: case 45: case 68: case 86: case 95: case 99: case 105: case 110: return true;
        default: return false;
    }
}

bool isSyncTreeConsoleProductId(std::uint16_t p)
{
    switch (p)
    {
        case 48: case 55: case 56: case 79: case 80: case 85: case 114: case 115: case 120: case 121: return true;
        default: return false;
    }
}

// Told of every input report that arrives or could not be kept, and of removals: what
// WaitForInput waits on.
struct HidDevices::InputSignal
{
    void notify()
    {
        {
            std::lock_guard<std::mutex> l(lock);
            ++generation;
        }
        arrived.notify_all();
    }

    std::mutex lock;
    std::condition_variable arrived;
    std::uint64_t generation = 0;
};

// The ring an open device's input reports wait in. The backend's input thread is the only
// writer; readers take reports under the device lock. Held by the backend's input handler as
// long as the device's handle lives, which a write under way may keep beyond the close.
class HidDevices::InputRing
{
public:
    InputRing(std::size_t maxInputReportSize, std::shared_ptr<InputSignal> s)
        // Room for the leading 0xFF of an unnumbered report on top of the largest report.
        : slotSize(std::max<std::size_t>(maxInputReportSize == 0 ? 256 : maxInputReportSize, 1) + 1),
          // Neither is filled: a slot and its size are written before they are read, and the
          // pages a device never reaches are never touched.
          ring(new std::uint8_t[slotSize * ringSlots]),
          sizes(new std::size_t[ringSlots]),
          signal(std::move(s))
    {
    }

    // Backend input thread. Never allocates, never waits for a reader.
    void store(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
    {
        const auto w = writeIndex.load(std::memory_order_relaxed);
        if ((w + 1) % ringSlots == readIndex.load(std::memory_order_acquire))
        {
            // Full: keep what is waiting and count the report that could not be kept.
            dropped.fetch_add(1, std::memory_order_relaxed);
            signal->notify();
            return;
        }
        auto* slot = ring.get() + w * slotSize;
        std::size_t at = 0;
        if (reportId == 0)
            slot[at++] = 0xFF;
        const auto n = std::min(size, slotSize - at);
        if (n > 0)
            std::memcpy(slot + at, data, n);
        std::memset(slot + at + n, 0, slotSize - at - n);
        // The payload: what follows the report id byte (the leading 0xFF of an unnumbered report).
        sizes[w] = at + n > 0 ? at + n - 1 : 0;
        unreadBytes.fetch_add(slotSize, std::memory_order_relaxed);
        writeIndex.store((w + 1) % ringSlots, std::memory_order_release);
        signal->notify();
    }

    // Reader side, under the device lock.
    bool take(std::uint8_t* reportId, std::uint8_t* buffer, std::size_t length, std::size_t* received)
    {
        const auto r = readIndex.load(std::memory_order_relaxed);
        if (r == writeIndex.load(std::memory_order_acquire))
            return false;
        const auto* slot = ring.get() + r * slotSize;
        if (reportId != nullptr)
            *reportId = slot[0];
        if (received != nullptr)
            *received = sizes[r];
        const auto n = std::min(length, slotSize - 1);
        std::memcpy(buffer, slot + 1, n);
        std::memset(buffer + n, 0, length - n);
        unreadBytes.fetch_sub(slotSize, std::memory_order_relaxed);
        readIndex.store((r + 1) % ringSlots, std::memory_order_release);
        return true;
    }

    bool hasInput() const
    {
        return readIndex.load(std::memory_order_acquire) != writeIndex.load(std::memory_order_acquire);
    }

    const std::size_t slotSize;
    std::unique_ptr<std::uint8_t[]> ring;
    // Payload bytes of the report in each slot.
    std::unique_ptr<std::size_t[]> sizes;
    std::atomic<std::size_t> writeIndex { 0 };
    std::atomic<std::size_t> readIndex { 0 };
    std::atomic<std::size_t> unreadBytes { 0 };
    std::atomic<std::uint64_t> dropped { 0 };

private:
    const std::shared_ptr<InputSignal> signal;
};

// One output report on its way, with the handle it goes out on.
struct HidDevices::Write
{
    enum class State
    {
        queued,
        underWay,
        sent,
        failed,
        withdrawn // given up by its sender before it went out
    };

    std::shared_ptr<platform::HidDeviceHandle> handle;
    // Counts the device's writes in the order handed over, from 1.
    std::uint64_t number = 0;
    std::uint8_t reportId = 0;
    std::vector<std::uint8_t> bytes;
    // Under the writer's lock.
    State state = State::queued;
};

// The writer of one device: its queue and the thread that sends it, one write at a time. Shared
// with that thread, which may outlive the transport while a write is stuck; it then touches
// nothing else.
struct HidDevices::Writer
{
    explicit Writer(platform::Clock& c) : clock(c) {}

    // Whether a write has been under way for the time-out or more.
    bool stuck(std::int64_t nowMs) const { return current != nullptr && nowMs - currentSinceMs >= writeTimeoutMs; }

    platform::Clock& clock;
    std::mutex lock;
    // Told when a write ends, when writes are queued, and when the device is closed or the
    // transport goes.
    std::condition_variable changed;
    std::deque<std::shared_ptr<Write>> queue;
    // The number of the last write handed over.
    std::uint64_t handedOver = 0;
    std::shared_ptr<Write> current;
    std::int64_t currentSinceMs = 0;
    // Whether the device is open now: the thread ends once it is closed and its queue is out.
    bool open = false;
    bool running = false;
    // Set by the transport's destructor: nothing more goes out once the write under way returned.
    bool ending = false;
};

namespace {
thread_local const std::atomic<bool>* hidStopFlag = nullptr;
}

HidStopScope::HidStopScope(const std::atomic<bool>& stop) noexcept : outer(hidStopFlag)
{
    hidStopFlag = &stop;
}

HidStopScope::~HidStopScope()
{
    hidStopFlag = outer;
}

const std::atomic<bool>* HidStopScope::current() noexcept
{
    return hidStopFlag;
}

bool HidStopScope::stopped() noexcept
{
    return hidStopFlag != nullptr && hidStopFlag->load();
}

bool HidRequestLock::try_lock()
{
    std::lock_guard<std::mutex> l(m);
    if (held || reserved > 0)
        return false;
    held = true;
    return true;
}

void HidRequestLock::unlock()
{
    {
        std::lock_guard<std::mutex> l(m);
        held = false;
    }
    freed.notify_all();
}

bool HidRequestLock::lockUnless(const std::atomic<bool>* stop)
{
    std::unique_lock<std::mutex> l(m);
    ++waiters;
    freed.wait(l, [&] { return (! held && reserved == 0) || (stop != nullptr && stop->load()); });
    --waiters;
    // A waiter that was told to stop sends nothing, even when the lock came free meanwhile.
    if (held || reserved > 0 || (stop != nullptr && stop->load()))
        return false;
    held = true;
    return true;
}

int HidRequestLock::waiting() const
{
    std::lock_guard<std::mutex> l(m);
    return waiters;
}

int HidRequestLock::lastWrites() const
{
    std::lock_guard<std::mutex> l(m);
    return reserved;
}

void HidRequestLock::reserve()
{
    std::lock_guard<std::mutex> l(m);
    ++reserved;
}

void HidRequestLock::lockReserved()
{
    std::unique_lock<std::mutex> l(m);
    freed.wait(l, [&] { return ! held; });
    held = true;
}

void HidRequestLock::endReserved()
{
    {
        std::lock_guard<std::mutex> l(m);
        held = false;
        --reserved;
    }
    freed.notify_all();
}

void HidRequestLock::wake()
{
    {
        // Taken so that a waiter between its test of the flag and its sleep does not miss this.
        std::lock_guard<std::mutex> l(m);
    }
    freed.notify_all();
}

HidDevices::HidDevices(platform::HidBackend& b, bool scanPeriodically, platform::Clock& c)
    : backend(b),
      clock(c),
      giveUpWritesAtMs(std::numeric_limits<std::int64_t>::max()),
      input(std::make_shared<InputSignal>())
{
    if (scanPeriodically)
    {
        Scan();
        startTimer(scanIntervalMs);
    }
}

HidDevices::~HidDevices()
{
    stopTimer();
    // What is still to go gets shutdownWriteLimitMs from here: a Send waiting for a device that
    // does not take its write gives up then.
    giveUpWritesAtMs = clock.nowMs() + shutdownWriteLimitMs;
    WakeWaiters();

    // The last writes still to go are sent first (they wait for a request under way only).
    for (;;)
    {
        std::thread writer;
        {
            std::lock_guard<std::mutex> l(lastWritesLock);
            for (auto& [id, w] : lastWriters)
                if (w.thread.joinable())
                {
                    writer = std::move(w.thread);
                    break;
                }
        }
        if (! writer.joinable())
            break;
        writer.join();
    }

    std::map<int, OpenedDevice> closing;
    std::vector<std::shared_ptr<Writer>> all;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        closing.swap(openMap);
        infoMap.clear();
        maxInputSizes.clear();
        for (auto& [id, w] : writers)
        {
            all.push_back(w);
            std::lock_guard<std::mutex> wl(w->lock);
            w->open = false;
            w->changed.notify_all();
        }
    }
    // The writes queued keep their devices open until they are out.
    closing.clear();

    const auto giveUpAt = giveUpWritesAtMs.load();
    for (auto& w : all)
    {
        std::unique_lock<std::mutex> l(w->lock);
        for (;;)
        {
            const auto now = clock.nowMs();
            if (! w->running || now >= giveUpAt)
                break;
            l.unlock();
            clock.waitForEvent((int) std::min<std::int64_t>(giveUpAt - now, shutdownWriteLimitMs), [&w](int maxMs) {
                std::unique_lock<std::mutex> wl(w->lock);
                w->changed.wait_for(wl, std::chrono::milliseconds(std::max(0, maxMs)), [&w] { return ! w->running; });
            });
            l.lock();
        }
        // A write still under way is left to its thread; nothing queued behind it goes out.
        w->ending = true;
        std::deque<std::shared_ptr<Write>> left;
        left.swap(w->queue);
        for (auto& write : left)
            write->state = Write::State::failed;
        w->changed.notify_all();
        l.unlock();
    }
}

void HidDevices::timerCallback()
{
    Scan();
}

HidRequestLock& HidDevices::RequestLock(int id)
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto& lock = requestLocks[id];
    if (lock == nullptr)
        lock = std::make_unique<HidRequestLock>();
    return *lock;
}

void HidDevices::QueueLastWrite(int id, std::function<void()> write)
{
    auto& lock = RequestLock(id);
    // Held on the writer's side until the write ran: a model closing the device meanwhile does
    // not close it under the write.
    auto open = std::make_shared<ScopedOpen>(*this, id);
    lock.reserve();
    std::lock_guard<std::mutex> l(lastWritesLock);
    auto& writer = lastWriters[id];
    writer.writes.push_back([open, write = std::move(write)] { write(); });
    if (writer.running)
        return;
    // A writer that ended is joined (at once) before the next one starts.
    if (writer.thread.joinable())
        writer.thread.join();
    writer.running = true;
    writer.thread = std::thread([this, id, &lock] { writeLast(id, lock); });
}

void HidDevices::writeLast(int id, HidRequestLock& lock)
{
    juce::Thread::setCurrentThreadName("HID last writes");
    for (;;)
    {
        std::function<void()> write;
        {
            std::lock_guard<std::mutex> l(lastWritesLock);
            auto& writer = lastWriters[id];
            if (writer.writes.empty())
            {
                writer.running = false;
                return;
            }
            write = std::move(writer.writes.front());
            writer.writes.pop_front();
        }
        lock.lockReserved();
        write();
        write = nullptr; // lets the device go before the lock is free
        lock.endReserved();
    }
}

bool HidDevices::HasLastWrites(int id)
{
    return RequestLock(id).lastWrites() > 0;
}

void HidDevices::WakeWaiters()
{
    notifyInput();
    std::lock_guard<std::mutex> l(deviceLock);
    for (auto& [id, lock] : requestLocks)
        lock->wake();
    for (auto& [id, w] : writers)
    {
        {
            // Taken so that a sender between its test of its stop flag and its sleep does not
            // miss this.
            std::lock_guard<std::mutex> wl(w->lock);
        }
        w->changed.notify_all();
    }
}

void HidDevices::notifyInput()
{
    input->notify();
}

void HidDevices::Scan()
{
    // Accept the maker's known products on the vendor-defined usage page (and the two consoles
    // that show their interface on page 0x00FF).
    std::vector<platform::HidDeviceDescription> candidates;
    for (auto& d : backend.enumerate(QuorVendorId))
    {
        const auto* row = findKnownHidDevice(d.vendorId, d.productId);
        if (row == nullptr)
            continue;
        const bool accepted = d.usagePage == 0xFF00
                              || ((d.productId == 79 || d.productId == 48) && d.usagePage == 0x00FF);
        if (accepted)
            candidates.push_back(std::move(d));
    }

    std::set<std::string> present;
    for (auto& c : candidates)
        present.insert(c.uniqueId);

    std::vector<int> removed;
    std::set<std::string> known;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        for (auto& [id, info] : infoMap)
        {
            if (present.count(info.uniqueId.toStdString()) == 0)
                removed.push_back(id);
            else
                known.insert(info.uniqueId.toStdString());
        }
    }
    for (int id : removed)
    {
        OpenedDevice closing;
        {
            std::lock_guard<std::mutex> l(deviceLock);
            infoMap.erase(id);
            maxInputSizes.erase(id);
            if (auto it = openMap.find(id); it != openMap.end())
            {
                closing = std::move(it->second);
                openMap.erase(it);
                closeWriter(id);
            }
        }
        // The handle goes outside the lock (once the writes queued for it are out).
        closing = {};
        // Wakes whoever waits for input from the device: nothing more will come.
        notifyInput();
        deviceRemoved(id);
    }

    for (auto& c : candidates)
    {
        if (known.count(c.uniqueId) != 0)
            continue;
        known.insert(c.uniqueId);

        HidDeviceInfo info;
        info.vendorId = c.vendorId;
        info.productId = c.productId;
        info.usagePage = c.usagePage;
        info.uniqueId = juce::String(c.uniqueId);
        if (const auto* row = findKnownHidDevice(c.vendorId, c.productId))
            info.name = row->displayName;
        info.serialNumber = juce::String::fromUTF8(c.serialNumber.data(), (int) c.serialNumber.size());
        if (info.serialNumber.isEmpty() && c.locationId != 0)
            info.serialNumber = juce::String::formatted("%08X", (unsigned) c.locationId);
        info.version = { (std::uint8_t) (c.releaseNumber >> 8), (std::uint8_t) ((c.releaseNumber >> 4) & 0xF),
                         (std::uint8_t) (c.releaseNumber & 0xF) };

        int id = hidDeviceId(info.vendorId, info.productId, info.serialNumber);
        {
            std::lock_guard<std::mutex> l(deviceLock);
            // Two present devices whose ids collide keep one id each: the later one is named
            // again with its attachment appended, so that neither hides the other.
            for (int round = 0; infoMap.count(id) != 0; ++round)
            {
                const auto text = (juce::String((int) info.vendorId) + "#" + juce::String((int) info.productId) + "#"
                                   + info.serialNumber + "#" + info.uniqueId + "#" + juce::String(round))
                                      .toStdString();
                id = (int) (std::uint32_t) CityHash64(text.data(), text.size());
            }
            infoMap[id] = info;
            maxInputSizes[id] = c.maxInputReportSize;
        }
        deviceAdded(id);
    }
}

std::shared_ptr<HidDevices::Writer> HidDevices::writerOf(int id)
{
    auto& w = writers[id];
    if (w == nullptr)
        w = std::make_shared<Writer>(clock);
    return w;
}

void HidDevices::closeWriter(int id)
{
    auto w = writerOf(id);
    std::lock_guard<std::mutex> l(w->lock);
    w->open = false;
    w->changed.notify_all();
}

void HidDevices::OpenDevice(int id)
{
    std::string uniqueId;
    std::size_t maxInputSize = 0;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        if (auto it = openMap.find(id); it != openMap.end())
        {
            ++it->second.openCount;
            return;
        }
        auto info = infoMap.find(id);
        if (info == infoMap.end() || openMap.size() >= maxOpenDevices)
            return;
        uniqueId = info->second.uniqueId.toStdString();
        maxInputSize = maxInputSizes[id];
    }

    // The backend opens outside the lock: the window's look at the registry never waits for it.
    OpenedDevice opened;
    opened.ring = std::make_shared<InputRing>(maxInputSize, input);
    opened.handle = backend.open(uniqueId, [ring = opened.ring](std::uint8_t reportId, const std::uint8_t* data,
                                                                std::size_t size) { ring->store(reportId, data, size); });
    if (opened.handle == nullptr)
        return;
    opened.openCount = 1;

    std::lock_guard<std::mutex> l(deviceLock);
    if (auto it = openMap.find(id); it != openMap.end())
    {
        // Opened by another user meanwhile: theirs is the device's handle.
        ++it->second.openCount;
        return;
    }
    auto info = infoMap.find(id);
    // Gone meanwhile (or the last of the hundred places was taken).
    if (info == infoMap.end() || info->second.uniqueId.toStdString() != uniqueId || openMap.size() >= maxOpenDevices)
        return;
    auto w = writerOf(id);
    {
        std::lock_guard<std::mutex> wl(w->lock);
        w->open = true;
        if (! w->running)
        {
            try
            {
                std::thread(serveWrites, w).detach();
            }
            catch (const std::system_error&)
            {
                // No thread to write with: the device stays closed.
                w->open = false;
                return;
            }
            w->running = true;
        }
    }
    openMap[id] = std::move(opened);
}

void HidDevices::CloseDevice(int id)
{
    OpenedDevice closing;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        auto it = openMap.find(id);
        if (it == openMap.end())
            return;
        if (it->second.openCount-- > 1)
            return;
        closing = std::move(it->second);
        openMap.erase(it);
        closeWriter(id);
    }
    // The handle goes here, outside the lock, unless writes still queued for it keep it.
}

void HidDevices::serveWrites(std::shared_ptr<Writer> w)
{
    juce::Thread::setCurrentThreadName("HID writes");
    std::unique_lock<std::mutex> l(w->lock);
    for (;;)
    {
        w->changed.wait(l, [&w] { return ! w->queue.empty() || ! w->open || w->ending; });
        if (w->queue.empty() || w->ending)
        {
            if (! w->open || w->ending)
                break;
            continue;
        }
        auto write = std::move(w->queue.front());
        w->queue.pop_front();
        write->state = Write::State::underWay;
        w->current = write;
        w->currentSinceMs = w->clock.nowMs();
        auto handle = std::move(write->handle);
        l.unlock();
        const bool sent = handle->sendOutputReport(write->reportId, write->bytes.data(), write->bytes.size());
        // The last user of a device closed while its write was under way closes it here.
        handle.reset();
        l.lock();
        write->state = sent ? Write::State::sent : Write::State::failed;
        w->current.reset();
        w->changed.notify_all();
    }
    w->running = false;
    w->changed.notify_all();
}

bool HidDevices::Send(int id, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t length)
{
    auto write = std::make_shared<Write>();
    std::shared_ptr<Writer> writer;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        auto it = openMap.find(id);
        if (it == openMap.end() || it->second.handle == nullptr)
            return false;
        write->handle = it->second.handle;
        writer = writerOf(id);
    }
    write->reportId = reportId;
    if (length > 0)
        write->bytes.assign(data, data + length);

    const auto handedOverMs = clock.nowMs();
    {
        std::unique_lock<std::mutex> l(writer->lock);
        // A device stuck in a write takes no more, and a full queue takes nothing: the sender
        // learns it now rather than a write going missing later.
        if (writer->ending || ! writer->open || writer->stuck(handedOverMs) || writer->queue.size() >= writeQueueLimit)
        {
            l.unlock();
            return false;
        }
        write->number = ++writer->handedOver;
        writer->queue.push_back(write);
    }
    writer->changed.notify_all();
    if (juce::MessageManager::existsAndIsCurrentThread())
        return true;
    return awaitWrite(*writer, write, handedOverMs);
}

bool HidDevices::awaitWriter(Writer& w, std::int64_t handedOverMs, const std::function<bool()>& done,
                             const std::function<void()>& onGivingUp)
{
    const auto* stop = HidStopScope::current();
    std::unique_lock<std::mutex> l(w.lock);
    for (;;)
    {
        if (done())
            return true;
        const auto now = clock.nowMs();
        const auto limit = std::min(handedOverMs + writeTimeoutMs, giveUpWritesAtMs.load());
        if ((stop != nullptr && stop->load()) || w.ending || now >= limit || w.stuck(now))
        {
            onGivingUp();
            return false;
        }
        auto waitMs = limit - now;
        if (w.current != nullptr)
            waitMs = std::min(waitMs, w.currentSinceMs + writeTimeoutMs - now);
        l.unlock();
        clock.waitForEvent((int) std::clamp<std::int64_t>(waitMs, 1, writeTimeoutMs), [&](int maxMs) {
            std::unique_lock<std::mutex> wl(w.lock);
            w.changed.wait_for(wl, std::chrono::milliseconds(std::max(0, maxMs)),
                               [&] { return done() || (stop != nullptr && stop->load()) || w.ending; });
        });
        l.lock();
    }
}

bool HidDevices::awaitWrite(Writer& w, const std::shared_ptr<Write>& write, std::int64_t handedOverMs)
{
    std::shared_ptr<platform::HidDeviceHandle> dropped;
    const bool ended = awaitWriter(
        w, handedOverMs,
        [&] { return write->state == Write::State::sent || write->state == Write::State::failed; },
        [&] {
            if (write->state != Write::State::queued)
                return;
            // Given up before it went out: it never goes out.
            w.queue.erase(std::remove(w.queue.begin(), w.queue.end(), write), w.queue.end());
            write->state = Write::State::withdrawn;
            dropped = std::move(write->handle); // let go outside the writer's lock
        });
    std::lock_guard<std::mutex> l(w.lock);
    return ended && write->state == Write::State::sent;
}

std::shared_ptr<HidDevices::Writer> HidDevices::existingWriter(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = writers.find(id);
    return it == writers.end() ? nullptr : it->second;
}

bool HidDevices::WaitForWrites(int id)
{
    const auto w = existingWriter(id);
    if (w == nullptr)
        return true;
    std::uint64_t last;
    {
        std::lock_guard<std::mutex> l(w->lock);
        last = w->handedOver;
    }
    return awaitWriter(
        *w, clock.nowMs(),
        [&] {
            return (w->current == nullptr || w->current->number > last)
                   && (w->queue.empty() || w->queue.front()->number > last);
        },
        [] {});
}

bool HidDevices::IsTakingWrites(int id) const
{
    const auto w = existingWriter(id);
    if (w == nullptr)
        return true;
    const auto now = clock.nowMs();
    std::lock_guard<std::mutex> l(w->lock);
    return ! w->stuck(now);
}

bool HidDevices::takeReport(int id, std::uint8_t* reportId, std::uint8_t* buffer, std::uint8_t length,
                            std::size_t* received)
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    if (it == openMap.end())
        return false;
    return it->second.ring->take(reportId, buffer, length, received);
}

bool HidDevices::Read(int id, std::uint8_t* buffer, std::uint8_t length, std::size_t* received)
{
    return takeReport(id, nullptr, buffer, length, received);
}

bool HidDevices::ReadReport(int id, std::uint8_t& reportId, std::uint8_t* buffer, std::uint8_t length)
{
    return takeReport(id, &reportId, buffer, length);
}

bool HidDevices::WaitForInput(int id, int maxMs, const std::atomic<bool>* stop)
{
    std::uint64_t seen;
    {
        std::lock_guard<std::mutex> l(input->lock);
        seen = input->generation;
    }
    {
        std::lock_guard<std::mutex> l(deviceLock);
        auto it = openMap.find(id);
        if (it == openMap.end())
            return false;
        if (it->second.ring->hasInput())
            return true;
    }
    std::unique_lock<std::mutex> l(input->lock);
    input->arrived.wait_for(l, std::chrono::milliseconds(maxMs),
                            [&] { return input->generation != seen || (stop != nullptr && stop->load()); });
    l.unlock();
    std::lock_guard<std::mutex> dl(deviceLock);
    auto it = openMap.find(id);
    return it != openMap.end() && it->second.ring->hasInput();
}

std::uint64_t HidDevices::GetDroppedReportCount(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    return it == openMap.end() ? 0 : it->second.ring->dropped.load();
}

bool HidDevices::IsOpen(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    return openMap.count(id) != 0;
}

std::vector<int> HidDevices::GetDeviceIds() const
{
    std::lock_guard<std::mutex> l(deviceLock);
    std::vector<int> ids;
    for (auto& [id, info] : infoMap)
        ids.push_back(id);
    return ids;
}

std::optional<HidDeviceIdentity> HidDevices::GetDeviceIdentity(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = infoMap.find(id);
    if (it == infoMap.end())
        return std::nullopt;
    return HidDeviceIdentity { it->second.vendorId, it->second.productId, it->second.version };
}

std::optional<HidDeviceInfo> HidDevices::GetDeviceInfo(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = infoMap.find(id);
    if (it == infoMap.end())
        return std::nullopt;
    return it->second;
}
