// HID devices that live in memory: tests and simulated devices attach them, read what the
// application sends and push input reports as a device would.
#pragma once

#include "platform/HidBackend.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

namespace platform {

class FakeHidBackend;

class FakeHidDevice
{
public:
    explicit FakeHidDevice(HidDeviceDescription d) : description(std::move(d)) {}

    const HidDeviceDescription description;

    // Called for every output report, on the thread that writes it (the transport's writer),
    // with the report id and the data. Set it before the application opens the device; stop it
    // with stopOutput.
    std::function<void(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)> onOutputReport;
    // From now on no output report reaches onOutputReport (each fails, as to a device that went,
    // and one held fails too); waits until one that is reaching it now has returned. What
    // `onOutputReport` calls may then go.
    void stopOutput();

    // Delivers an input report as the device would; `data` starts with the report id byte when
    // `reportId` is not 0. False when nobody has the device open.
    bool pushInputReport(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);

    // Faults to inject.
    std::atomic<bool> failOpen { false };
    std::atomic<bool> failWrites { false };
    // Cleared when the device is detached.
    std::atomic<bool> attached { true };

    // Holds every output report from now on, as a device that NAKs its interrupt-OUT endpoint
    // holds write() until the USB time-out: a held report waits until `releaseWrites` (it then
    // reaches the device and succeeds) or the device's detach (it fails); with `holdMs` above 0
    // also until that long has passed on the machine's clock, and it then fails unseen, as the
    // kernel's time-out fails the write. Tests hold and release; benchmarks, which measure real
    // time, give `holdMs`.
    void holdWrites(int holdMs = 0);
    // Ends the hold: the reports held go on to the device and the ones after them pass.
    void releaseWrites();
    // Output reports waiting in the hold now, and how many the holds have taken in all.
    int writesHeldNow() const;
    int writesHeldInAll() const;

    bool isOpen() const;
    int openCount() const;

private:
    friend class FakeHidBackend;
    friend class FakeHidHandle;
    // True when the report goes on to the device.
    bool passHold();
    void wakeHeld();
    // Calls onOutputReport unless the output was stopped; false then.
    bool deliver(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);

    std::mutex outputLock;
    std::atomic<bool> outputStopped { false };

    mutable std::mutex holdLock;
    std::condition_variable holdChanged;
    bool holding = false;
    int holdMs = 0;
    // Moves on at each release: the reports held before it go on.
    std::uint64_t holdRound = 0;
    int heldNow = 0;
    int heldInAll = 0;

    mutable std::mutex lock;
    std::map<int, HidInputHandler> handlers;
    int nextHandle = 0;
    int opens = 0;
};

class FakeHidBackend final : public HidBackend
{
public:
    // Attaches a device; it shows up in the next enumeration.
    std::shared_ptr<FakeHidDevice> attach(HidDeviceDescription d);
    // Detaches it; handles that are still open stay valid but receive nothing more.
    void detach(const std::string& uniqueId);

    // Whether a device attached now holds an output report (FakeHidDevice::holdWrites).
    bool holdsAWrite();

    std::vector<HidDeviceDescription> enumerate(std::uint16_t vendorId) override;
    std::unique_ptr<HidDeviceHandle> open(const std::string& uniqueId, HidInputHandler onInput) override;

    std::atomic<bool> failEnumeration { false };

private:
    std::mutex lock;
    std::vector<std::shared_ptr<FakeHidDevice>> devices;
};

} // namespace platform
