// Access to HID devices: enumeration, opening, output reports, and input reports delivered on
// a thread of the backend's own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// One HID interface of one attached device, as enumeration sees it.
struct HidDeviceDescription
{
    // Names this attachment of the device: a device that leaves and comes back gets a new one.
    std::string uniqueId;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
    // Usage page of the interface's first top-level collection; 0 when unknown.
    std::uint16_t usagePage = 0;
    // The USB release number (bcdDevice); 0 when unknown.
    std::uint16_t releaseNumber = 0;
    // UTF-8; empty when the device has none.
    std::string serialNumber;
    // Where the device sits on the bus (bus number in the top byte, one nibble per port after
    // it); 0 when unknown.
    std::uint32_t locationId = 0;
    // Largest input report in bytes, its report id byte included when reports are numbered.
    std::size_t maxInputReportSize = 0;
};

// Receives one input report. `reportId` is 0 for a device without numbered reports; for a
// numbered report `data` begins with the report id byte.
using HidInputHandler =
    std::function<void(std::uint8_t reportId, const std::uint8_t* data, std::size_t size)>;

// An open device. Destroying it closes the device; once the destructor has returned the input
// handler is never called again. A handle may outlive its backend (a write still under way when
// the backend goes) and may be destroyed on any thread.
class HidDeviceHandle
{
public:
    virtual ~HidDeviceHandle() = default;
    // Sends one output report: `size` bytes of data after the report id (0 = unnumbered). It
    // blocks while the device does not take the report (a device that NAKs its OUT endpoint
    // holds it until the USB time-out), so the caller is never a thread that must not wait.
    virtual bool sendOutputReport(std::uint8_t reportId, const std::uint8_t* data, std::size_t size) = 0;
};

class HidBackend
{
public:
    virtual ~HidBackend() = default;

    // The HID interfaces of devices with this vendor id that are attached now.
    virtual std::vector<HidDeviceDescription> enumerate(std::uint16_t vendorId) = 0;

    // Opens the interface enumerated under `uniqueId`; its input reports go to `onInput` on the
    // backend's input thread while the handle lives. Empty when the device is gone or cannot be
    // opened (for example for lack of permission).
    virtual std::unique_ptr<HidDeviceHandle> open(const std::string& uniqueId, HidInputHandler onInput) = 0;
};

// hidraw nodes found through sysfs. The roots are parameters so that tests can use fixture trees.
std::unique_ptr<HidBackend> makeHidrawBackend(const std::string& sysfsRoot = "/sys",
                                              const std::string& devRoot = "/dev");

} // namespace platform
