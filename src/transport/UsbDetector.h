// Notices USB devices that the HID layer does not see (the video console attached over USB).
// One platform detector polls the bus once a second for the whole process; each front end
// passes on the arrivals and removals of the devices its filter names.
#pragma once

#include "core/sigslot/signal.hpp"
#include "platform/UsbDevices.h"

#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

namespace Usb {

struct Device
{
    std::int32_t id = 0;
    juce::String productName;
    juce::String serialNumber;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    std::uint16_t version = 0;
};

// The identity of a device: a hash over its product name, serial number and the hexadecimal
// vendor id, product id and release number.
std::int32_t deviceIdentity(const juce::String& productName, const juce::String& serialNumber,
                            std::int32_t vendorId, std::int32_t productId, std::int32_t version);

namespace Platform {

class DetectorImpl
{
public:
    virtual ~DetectorImpl() = default;
    virtual const std::vector<Device>& getDevices() const = 0;

    sigslot::signal_st<const Device&> deviceConnected;
    sigslot::signal_st<const Device&> deviceDisconnected;
};

} // namespace Platform

class Detector : public Platform::DetectorImpl, private juce::Timer
{
public:
    static constexpr int pollIntervalMs = 1000;

    // Reads the machine's USB bus.
    Detector();
    // Reads the given enumerator; polls on its timer only when told to.
    explicit Detector(std::unique_ptr<platform::UsbEnumerator> enumerator, bool pollPeriodically = true);
    ~Detector() override;

    const std::vector<Device>& getDevices() const override { return devices; }

    // One pass: enumerate, then report what vanished and what appeared. Message thread.
    void poll();

private:
    void timerCallback() override { poll(); }

    std::unique_ptr<platform::UsbEnumerator> enumerator;
    std::vector<Device> devices;
};

class DeviceDetector
{
public:
    // Shares the process-wide detector.
    DeviceDetector(std::vector<std::uint16_t> vendorIds, std::vector<std::uint16_t> productIds,
                   juce::StringArray serialNumbers);
    // Follows the given detector instead.
    DeviceDetector(Platform::DetectorImpl& detector, std::vector<std::uint16_t> vendorIds,
                   std::vector<std::uint16_t> productIds, juce::StringArray serialNumbers);
    ~DeviceDetector();

    sigslot::signal<const Device&> deviceAdded;
    sigslot::signal<const Device&> deviceRemoved;

    bool matches(const Device& d) const;
    Platform::DetectorImpl& getDetector() const noexcept { return *detector; }

private:
    void initCallbacks();

    std::unique_ptr<juce::SharedResourcePointer<Detector>> shared;
    Platform::DetectorImpl* detector = nullptr;
    std::vector<sigslot::scoped_connection> connections;
    std::vector<std::uint16_t> vendorIds;
    std::vector<std::uint16_t> productIds;
    juce::StringArray serialNumbers;
};

} // namespace Usb
