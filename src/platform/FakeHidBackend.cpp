#include "platform/FakeHidBackend.h"

#include <algorithm>
#include <chrono>

namespace platform {

class FakeHidHandle final : public HidDeviceHandle
{
public:
    FakeHidHandle(std::shared_ptr<FakeHidDevice> d, int k) : device(std::move(d)), key(k) {}

    ~FakeHidHandle() override
    {
        std::lock_guard<std::mutex> l(device->lock);
        device->handlers.erase(key);
        --device->opens;
    }

    bool sendOutputReport(std::uint8_t reportId, const std::uint8_t* data, std::size_t size) override
    {
        if (device->failWrites || ! device->attached)
            return false;
        if (! device->passHold())
            return false;
        return device->deliver(reportId, data, size);
    }

    std::shared_ptr<FakeHidDevice> device;
    const int key;
};

bool FakeHidDevice::pushInputReport(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
{
    std::lock_guard<std::mutex> l(lock);
    for (auto& [k, h] : handlers)
        h(reportId, data, size);
    return ! handlers.empty();
}

bool FakeHidDevice::deliver(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)
{
    std::lock_guard<std::mutex> l(outputLock);
    if (outputStopped || ! attached)
        return false;
    if (onOutputReport)
        onOutputReport(reportId, data, size);
    return true;
}

void FakeHidDevice::stopOutput()
{
    outputStopped = true;
    wakeHeld();
    std::lock_guard<std::mutex> l(outputLock);
}

void FakeHidDevice::holdWrites(int ms)
{
    std::lock_guard<std::mutex> l(holdLock);
    holding = true;
    holdMs = ms;
}

void FakeHidDevice::releaseWrites()
{
    {
        std::lock_guard<std::mutex> l(holdLock);
        holding = false;
        ++holdRound;
    }
    holdChanged.notify_all();
}

void FakeHidDevice::wakeHeld()
{
    {
        std::lock_guard<std::mutex> l(holdLock);
    }
    holdChanged.notify_all();
}

int FakeHidDevice::writesHeldNow() const
{
    std::lock_guard<std::mutex> l(holdLock);
    return heldNow;
}

int FakeHidDevice::writesHeldInAll() const
{
    std::lock_guard<std::mutex> l(holdLock);
    return heldInAll;
}

bool FakeHidDevice::passHold()
{
    std::unique_lock<std::mutex> l(holdLock);
    if (! holding)
        return true;
    const auto round = holdRound;
    ++heldNow;
    ++heldInAll;
    const auto released = [&] { return holdRound != round || ! attached || outputStopped; };
    if (holdMs > 0)
        holdChanged.wait_for(l, std::chrono::milliseconds(holdMs), released);
    else
        holdChanged.wait(l, released);
    --heldNow;
    return holdRound != round && attached && ! outputStopped;
}

bool FakeHidDevice::isOpen() const
{
    std::lock_guard<std::mutex> l(lock);
    return opens > 0;
}

int FakeHidDevice::openCount() const
{
    std::lock_guard<std::mutex> l(lock);
    return opens;
}

std::shared_ptr<FakeHidDevice> FakeHidBackend::attach(HidDeviceDescription d)
{
    auto dev = std::make_shared<FakeHidDevice>(std::move(d));
    std::lock_guard<std::mutex> l(lock);
    devices.push_back(dev);
    return dev;
}

void FakeHidBackend::detach(const std::string& uniqueId)
{
    std::lock_guard<std::mutex> l(lock);
    for (auto& d : devices)
    {
        if (d->description.uniqueId != uniqueId)
            continue;
        d->attached = false;
        d->wakeHeld();
        std::lock_guard<std::mutex> dl(d->lock);
        d->handlers.clear();
    }
    devices.erase(std::remove_if(devices.begin(), devices.end(),
                                 [&](auto& d) { return d->description.uniqueId == uniqueId; }),
                  devices.end());
}

bool FakeHidBackend::holdsAWrite()
{
    std::lock_guard<std::mutex> l(lock);
    return std::any_of(devices.begin(), devices.end(), [](const auto& d) { return d->writesHeldNow() > 0; });
}

std::vector<HidDeviceDescription> FakeHidBackend::enumerate(std::uint16_t vendorId)
{
    std::vector<HidDeviceDescription> out;
    if (failEnumeration)
        return out;
    std::lock_guard<std::mutex> l(lock);
    for (auto& d : devices)
        if (d->description.vendorId == vendorId)
            out.push_back(d->description);
    return out;
}

std::unique_ptr<HidDeviceHandle> FakeHidBackend::open(const std::string& uniqueId, HidInputHandler onInput)
{
    std::lock_guard<std::mutex> l(lock);
    for (auto& d : devices)
    {
        if (d->description.uniqueId != uniqueId || d->failOpen)
            continue;
        std::lock_guard<std::mutex> dl(d->lock);
        const int key = d->nextHandle++;
        d->handlers[key] = std::move(onInput);
        ++d->opens;
        return std::make_unique<FakeHidHandle>(d, key);
    }
    return nullptr;
}

} // namespace platform
