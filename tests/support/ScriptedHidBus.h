// A HID bus a test plugs the maker's devices into and pulls them out of, over the HID fake:
// each device is described by its product id, serial number and firmware version (the USB
// release number the transport reads it from), and answers nothing. Devices that must answer
// (simulated consoles, wireless and USB microphones) are attached to the same backend.
#pragma once

#include "platform/FakeHidBackend.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>

namespace tessiv::test {

class ScriptedHidBus
{
public:
    struct Device
    {
        std::uint16_t productId = 34;
        std::string serialNumber = "SCRIPTED-1";
        std::uint8_t major = 1, minor = 0, patch = 0;
        std::uint16_t vendorId = 0; // the maker's when 0
    };

    explicit ScriptedHidBus(platform::FakeHidBackend& backend) : backend(backend) {}

    // Plugs the device in; returns the HID id the transport will give it.
    int plug(const Device& device);
    // Pulls out the device plugged in under this HID id.
    void unplug(int id);
    // The device leaves and comes back as `productId` (its bootloader, or its product after an
    // update), keeping its serial number and version; returns its new HID id.
    int reenumerate(int id, std::uint16_t productId);
    // Plugs `count` devices of `productId` with serial numbers prefix + 1 ... prefix + count.
    std::vector<int> plugMany(int count, std::uint16_t productId, const std::string& prefix);

    // The HID id the transport gives such a device.
    static int idOf(const Device& device);
    const Device& device(int id) const { return plugged.at(id).device; }
    // The fake device plugged in under this HID id (to watch what is written to it).
    platform::FakeHidDevice& fake(int id) { return *plugged.at(id).fake; }

    platform::FakeHidBackend& backend;

private:
    struct Plugged
    {
        Device device;
        std::string uniqueId;
        std::shared_ptr<platform::FakeHidDevice> fake;
    };
    std::map<int, Plugged> plugged;
    int attachments = 0;
};

} // namespace tessiv::test
