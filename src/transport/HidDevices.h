// The one access point to the maker's HID devices: finds them, names them with a 32-bit id,
// announces arrivals and removals, opens them for any number of users and carries their
// reports. Input reports of an open device wait in a ring of 4096 reports until read.
//
// Output reports go out on a writer thread of the device's own, in the order they were handed
// over, never under a lock that the window or another device takes: a device that stops taking
// writes (one that NAKs its interrupt-OUT endpoint holds write() until the USB time-out) holds
// only its own writer and the requesters waiting for it. A write under way keeps its device
// handle alive, so a device closed meanwhile is closed once the write has returned.
#pragma once

#include "core/sigslot/signal.hpp"
#include "platform/Clock.h"
#include "platform/HidBackend.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct HidVersion
{
    std::uint8_t major = 255, minor = 255, patch = 255;
    friend bool operator==(const HidVersion&, const HidVersion&) = default;
};

struct HidDeviceInfo
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t usagePage = 0;
    // Names this attachment of the device.
    juce::String uniqueId;
    juce::String name;
    juce::String serialNumber;
    HidVersion version;
};

// While one lives on a thread, the transport's waits made there (for input, for a device's
// request lock, for a write to go out) end as soon as `stop` is set and HidDevices::WakeWaiters
// is called: a model that goes does not wait out a silent or stuck device's time-out.
class HidStopScope
{
public:
    explicit HidStopScope(const std::atomic<bool>& stop) noexcept;
    ~HidStopScope();
    HidStopScope(const HidStopScope&) = delete;
    HidStopScope& operator=(const HidStopScope&) = delete;

    // The flag of the innermost scope on this thread, if any.
    static const std::atomic<bool>* current() noexcept;
    static bool stopped() noexcept;

private:
    const std::atomic<bool>* const outer;
};

// Serialises the requests to one device: held from the write of a request to the end of the
// wait for its answer, so that one request at a time goes to a device and nobody else takes its
// answer. Each device has its own, so a device that answers nothing holds only its own
// requesters. A lock, like std::mutex, for std::lock_guard and std::unique_lock; a waiter that
// has a stop flag can also give up once the flag is set (see HidDevices::WakeWaiters).
class HidRequestLock
{
public:
    HidRequestLock() = default;
    HidRequestLock(const HidRequestLock&) = delete;
    HidRequestLock& operator=(const HidRequestLock&) = delete;

    // A device's last writes handed to the transport (HidDevices::QueueLastWrite) take the lock
    // before anyone else: until they are out, try_lock fails and the other waiters wait on.
    void lock() { lockUnless(nullptr); }
    bool try_lock();
    void unlock();
    // Waits for the lock unless `stop` is set, before the wait or during it once the waiters are
    // woken: true when the lock is now held, false (not held) when `stop` was set.
    bool lockUnless(const std::atomic<bool>* stop);
    // How many wait for the lock now (the last writes not counted).
    int waiting() const;
    // How many last writes wait for the lock or hold it.
    int lastWrites() const;

private:
    friend class HidDevices;
    void wake();
    // Keeps a place ahead of every other waiter; the last writer takes it with lockReserved.
    void reserve();
    void lockReserved();
    void endReserved();

    mutable std::mutex m;
    std::condition_variable freed;
    bool held = false;
    int waiters = 0;
    int reserved = 0;
};

// The part of a description that decides what a device is spoken to with: no text, so that a
// look-up per request costs no allocation.
struct HidDeviceIdentity
{
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    HidVersion version;
};

struct KnownHidDevice
{
    std::uint16_t vendorId;
    std::uint16_t productId;
    std::uint16_t bootloaderProductId; // 0xFFFF: none
    std::uint8_t kind;
    const char* displayName;
};

// The maker's products, in matching order.
const std::vector<KnownHidDevice>& knownHidDevices();
// The first row whose product or bootloader product id is this one; null when none.
const KnownHidDevice* findKnownHidDevice(std::uint16_t vendorId, std::uint16_t productId);

// The device id: the low 32 bits of CityHash64 over "vendor#product#serial".
int hidDeviceId(std::uint16_t vendorId, std::uint16_t productId, const juce::String& serialNumber);
bool isWirelessTransmitterProductId(std::uint16_t productId);
bool isSyncTreeConsoleProductId(std::uint16_t productId);

class HidDevices : private juce::Timer
{
public:
    // Room for a console's whole tree of 1 MB: a full sync that overflows the ring loses step
    // again and asks for another, so a tree larger than the ring does not come in while the
    // reader lags, and the console link gives up after its tries.
    static constexpr std::size_t ringSlots = 4096;
    static constexpr std::size_t maxOpenDevices = 100;
    static constexpr int scanIntervalMs = 250;
    // A write not out this long after it was handed over has failed, and a device whose writer
    // has been in one write this long does not take writes (IsTakingWrites). As long as the
    // longest acknowledgement wait the firmware updaters give a device (5000 ms: the wireless
    // updaters' acknowledgements and their transfer-offset and radio answers, the OTA updater's
    // acknowledgements), so that a device busy with its flash is never given up before its
    // updater would, and as long as usbhid's own limit on an interrupt-OUT transfer (5 s).
    static constexpr int writeTimeoutMs = 5000;
    // Writes of one device handed over and not out yet; Send refuses one more.
    static constexpr std::size_t writeQueueLimit = 256;
    // How long the destructor gives the writes still queued or under way before it leaves them.
    static constexpr int shutdownWriteLimitMs = 250;

    // Scans once at once and then every 250 ms on the message thread, unless told not to
    // (tests call Scan themselves). `clock` times the writes.
    explicit HidDevices(platform::HidBackend& backend, bool scanPeriodically = true,
                        platform::Clock& clock = platform::systemClock());
    // Gives the writes still to go shutdownWriteLimitMs, then leaves a write that is still
    // under way to its writer thread, which ends once the write returns (the kernel's time-out
    // bounds it): the quit never waits for a stuck device.
    ~HidDevices() override;

    sigslot::signal_st<int> deviceAdded;
    sigslot::signal_st<int> deviceRemoved;

    // The request lock of a device (see HidRequestLock), held by device models, jobs and
    // updaters around a request and the wait for its answer; never taken here. Any thread. A
    // device's lock lives as long as this object, also after the device is gone, and one that
    // comes back under the same id finds the same lock.
    HidRequestLock& RequestLock(int id);

    // One enumeration pass. Message thread.
    void Scan();

    // Any thread. A close lets the writes handed over go out first, in order, on the handle
    // they were handed over for.
    void OpenDevice(int id);
    void CloseDevice(int id);
    // Sends one output report of an open device: hands it to the device's writer, behind the
    // writes handed over before it, and waits until it is out. True when the device took it;
    // false when the device is not open, does not take writes (IsTakingWrites), has
    // writeQueueLimit writes waiting already, refused it, or did not take it within
    // writeTimeoutMs, or when the thread's HidStopScope is stopped first. A write given up
    // before it went out never goes out. On the message thread it waits for nothing: true
    // once the report is handed over (a device that does not take it then leaves the request's
    // answer unanswered), so the window never waits for a device's write. Any thread.
    bool Send(int id, std::uint8_t reportId, const std::uint8_t* data, std::uint16_t length);
    // Waits until the writes handed over for the device before the call are out (sent or
    // refused), as Send waits for its own; true then. False when it gave up as Send gives up (the
    // time-out, a device that does not take writes, the thread's HidStopScope). What waits for
    // a device's answer to a request handed over on the message thread starts here, so that its
    // time-out counts from when the request went out. Any thread.
    bool WaitForWrites(int id);
    // False while a write to the device has been under way for writeTimeoutMs or more: the
    // device does not take writes, and Send fails at once until that write returns. Any thread.
    bool IsTakingWrites(int id) const;
    // Takes the oldest input report: `length` bytes of its payload (after its report id byte),
    // zero-filled past the report's end. `received`, when given, gets the number of payload bytes
    // the report had, so that a caller can tell a short report from one that ends in zeros.
    bool Read(int id, std::uint8_t* buffer, std::uint8_t length, std::size_t* received = nullptr);
    // The same, also handing back the report id byte (0xFF for an unnumbered report).
    bool ReadReport(int id, std::uint8_t& reportId, std::uint8_t* buffer, std::uint8_t length);
    // Waits at most `maxMs` for an input report of an open device. True when one is waiting.
    // A device that is removed meanwhile ends the wait, and so does `stop` once it is set and
    // WakeWaiters is called.
    bool WaitForInput(int id, int maxMs, const std::atomic<bool>* stop = nullptr);
    // Sends `write` on a writer thread of this object's while holding the device's request lock,
    // which it takes before every other requester waiting for it or coming later; the writes
    // handed over for one device go in the order handed over. For the last writes of a model that
    // goes while another request holds the device: its thread does not wait for that request,
    // and a new model of the device does not overtake them. `write` sends and waits for what it
    // needs itself (the device is kept open until it ran); it must not take the lock. Any thread.
    void QueueLastWrite(int id, std::function<void()> write);
    // Whether writes handed over for the device are not all out yet. Any thread.
    bool HasLastWrites(int id);

    // Wakes every WaitForInput, every wait for a request lock (HidRequestLock::lockUnless) and
    // every Send waiting for its write, which then end if their `stop` is set or wait on. Any
    // thread.
    void WakeWaiters();
    // Reports that arrived while the device's ring was full and were dropped.
    std::uint64_t GetDroppedReportCount(int id) const;
    bool IsOpen(int id) const;

    // Message thread.
    std::vector<int> GetDeviceIds() const;
    // Any thread.
    std::optional<HidDeviceInfo> GetDeviceInfo(int id) const;
    std::optional<HidDeviceIdentity> GetDeviceIdentity(int id) const;

    // Opens a device for its lifetime.
    class ScopedOpen
    {
    public:
        ScopedOpen(HidDevices& d, int i) : devices(d), id(i) { devices.OpenDevice(id); }
        ~ScopedOpen() { devices.CloseDevice(id); }
        ScopedOpen(const ScopedOpen&) = delete;
        ScopedOpen& operator=(const ScopedOpen&) = delete;
        int deviceId() const noexcept { return id; }

    private:
        HidDevices& devices;
        const int id;
    };

private:
    class InputRing;
    struct InputSignal;
    struct Writer;
    struct Write;
    struct OpenedDevice
    {
        std::shared_ptr<InputRing> ring;
        // Shared with the writes handed over for it, which keep it open until they are out.
        std::shared_ptr<platform::HidDeviceHandle> handle;
        int openCount = 0;
    };

    void timerCallback() override;
    bool takeReport(int id, std::uint8_t* reportId, std::uint8_t* buffer, std::uint8_t length,
                    std::size_t* received = nullptr);
    void notifyInput();
    // The device's writer (made on first use) and its close; under deviceLock.
    std::shared_ptr<Writer> writerOf(int id);
    void closeWriter(int id);
    // The device's writer, if it has one; takes deviceLock.
    std::shared_ptr<Writer> existingWriter(int id) const;

    bool awaitWrite(Writer& writer, const std::shared_ptr<Write>& write, std::int64_t handedOverMs);
    // Waits until `done` (called under the writer's lock) or the sender gives up (then
    // `onGivingUp`, under the lock); true when done.
    bool awaitWriter(Writer& writer, std::int64_t handedOverMs, const std::function<bool()>& done,
                     const std::function<void()>& onGivingUp);
    static void serveWrites(std::shared_ptr<Writer> writer);

    platform::HidBackend& backend;
    platform::Clock& clock;
    // Guards the registry the window reads (what is present and open); never held across a
    // write, an open or a close of the backend's.
    mutable std::mutex deviceLock;
    std::map<int, HidDeviceInfo> infoMap;
    std::map<int, OpenedDevice> openMap;
    // One writer per device id, kept while this object lives: writes handed over before a
    // close and after a new open of the same device go out in the order handed over.
    std::map<int, std::shared_ptr<Writer>> writers;
    // Set by the destructor: writes still waiting give up then.
    std::atomic<std::int64_t> giveUpWritesAtMs;
    // Largest input report of each present device, as enumeration gave it.
    std::map<int, std::size_t> maxInputSizes;
    // Never erased while this object lives: holders keep a reference across a removal.
    std::map<int, std::unique_ptr<HidRequestLock>> requestLocks;

    // The writers of the last writes, one thread per device while it has some.
    struct LastWriter
    {
        std::deque<std::function<void()>> writes;
        std::thread thread;
        bool running = false;
    };
    void writeLast(int id, HidRequestLock& lock);
    std::mutex lastWritesLock;
    std::map<int, LastWriter> lastWriters;

    // Told of every input report; shared with the rings, which may outlive this object while
    // a write keeps their device open.
    std::shared_ptr<InputSignal> input;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HidDevices)
};
