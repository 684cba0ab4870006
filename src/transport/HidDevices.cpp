#include "transport/HidDevices.h"

#include "transport/CityHash.h"
#include "transport/QuorVendorId.h"

#include <algorithm>
#include <cstring>
#include <set>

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

// One open device: its backend handle and the ring its input reports wait in. The backend's
// input thread is the only writer; readers take reports under the device lock.
class HidDevices::OpenedDevice
{
public:
    OpenedDevice(std::size_t maxInputReportSize, HidDevices& owner)
        // Room for the leading 0xFF of an unnumbered report on top of the largest report.
        : slotSize(std::max<std::size_t>(maxInputReportSize == 0 ? 256 : maxInputReportSize, 1) + 1),
          // Neither is filled: a slot and its size are written before they are read, and the
          // pages a device never reaches are never touched.
          ring(new std::uint8_t[slotSize * ringSlots]),
          sizes(new std::size_t[ringSlots]),
          devices(owner)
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
            devices.notifyInput();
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
        devices.notifyInput();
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

    // Closes the device: once the handle is gone the input thread no longer writes here.
    void close() { handle.reset(); }

    const std::size_t slotSize;
    std::unique_ptr<std::uint8_t[]> ring;
    // Payload bytes of the report in each slot.
    std::unique_ptr<std::size_t[]> sizes;
    std::atomic<std::size_t> writeIndex { 0 };
    std::atomic<std::size_t> readIndex { 0 };
    std::atomic<std::size_t> unreadBytes { 0 };
    std::atomic<std::uint64_t> dropped { 0 };
    std::unique_ptr<platform::HidDeviceHandle> handle;
    int openCount = 0;

private:
    HidDevices& devices;
};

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

HidDevices::HidDevices(platform::HidBackend& b, bool scanPeriodically) : backend(b)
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
    std::map<int, std::unique_ptr<OpenedDevice>> closing;
    {
        std::lock_guard<std::mutex> l(deviceLock);
        closing.swap(openMap);
        infoMap.clear();
        maxInputSizes.clear();
    }
    for (auto& [id, dev] : closing)
        dev->close();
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
}

void HidDevices::notifyInput()
{
    {
        std::lock_guard<std::mutex> l(inputLock);
        ++inputGeneration;
    }
    inputArrived.notify_all();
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
        std::unique_ptr<OpenedDevice> closing;
        {
            std::lock_guard<std::mutex> l(deviceLock);
            infoMap.erase(id);
            maxInputSizes.erase(id);
            if (auto it = openMap.find(id); it != openMap.end())
            {
                closing = std::move(it->second);
                openMap.erase(it);
                closing->close();
            }
        }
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

void HidDevices::OpenDevice(int id)
{
    std::lock_guard<std::mutex> l(deviceLock);
    if (auto it = openMap.find(id); it != openMap.end())
    {
        ++it->second->openCount;
        return;
    }
    auto info = infoMap.find(id);
    if (info == infoMap.end() || openMap.size() >= maxOpenDevices)
        return;

    auto dev = std::make_unique<OpenedDevice>(maxInputSizes[id], *this);
    auto* raw = dev.get();
    dev->handle = backend.open(info->second.uniqueId.toStdString(),
                               [raw](std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
                               { raw->store(reportId, data, size); });
    if (dev->handle == nullptr)
        return;
    dev->openCount = 1;
    openMap[id] = std::move(dev);
}

void HidDevices::CloseDevice(int id)
{
    std::unique_ptr<OpenedDevice> closing;
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    if (it == openMap.end())
        return;
    if (it->second->openCount-- > 1)
        return;
    closing = std::move(it->second);
    openMap.erase(it);
    closing->close();
}

bool HidDevices::Send(int id, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t length)
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    if (it == openMap.end() || it->second->handle == nullptr)
        return false;
    return it->second->handle->sendOutputReport(reportId, data, length);
}

bool HidDevices::takeReport(int id, std::uint8_t* reportId, std::uint8_t* buffer, std::uint8_t length,
                            std::size_t* received)
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    if (it == openMap.end())
        return false;
    return it->second->take(reportId, buffer, length, received);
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
        std::lock_guard<std::mutex> l(inputLock);
        seen = inputGeneration;
    }
    {
        std::lock_guard<std::mutex> l(deviceLock);
        auto it = openMap.find(id);
        if (it == openMap.end())
            return false;
        if (it->second->hasInput())
            return true;
    }
    std::unique_lock<std::mutex> l(inputLock);
    inputArrived.wait_for(l, std::chrono::milliseconds(maxMs),
                          [&] { return inputGeneration != seen || (stop != nullptr && stop->load()); });
    l.unlock();
    std::lock_guard<std::mutex> dl(deviceLock);
    auto it = openMap.find(id);
    return it != openMap.end() && it->second->hasInput();
}

std::uint64_t HidDevices::GetDroppedReportCount(int id) const
{
    std::lock_guard<std::mutex> l(deviceLock);
    auto it = openMap.find(id);
    return it == openMap.end() ? 0 : it->second->dropped.load();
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
