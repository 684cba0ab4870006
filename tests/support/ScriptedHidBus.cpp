/*
 * Turns short device descriptions into attachments on the fake HID backend and keeps them in a map
 * under their HID id, which unplug(), device() and fake() look up.
 */
#include "support/ScriptedHidBus.h"

#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

namespace tessiv::test {

namespace {

std::uint16_t vendorOf(const ScriptedHidBus::Device& d)
{
    return d.vendorId != 0 ? d.vendorId : QuorVendorId;
}

} // namespace

int ScriptedHidBus::idOf(const Device& d)
{
    return hidDeviceId(vendorOf(d), d.productId, juce::String(d.serialNumber));
}

int ScriptedHidBus::plug(const Device& d)
{
    platform::HidDeviceDescription description;
    // The counter only rises, so a device plugged in again gets a new unique id even when its HID
    // id is the same.
    description.uniqueId = "scripted-" + std::to_string(++attachments);
    description.vendorId = vendorOf(d);
    description.productId = d.productId;
    description.usagePage = 0xFF00;
    // Major sits in the high byte, minor and patch in four bits each: 1.2.3 gives 0x0123. Minor
    // and patch above 15 lose their upper bits.
    description.releaseNumber = (std::uint16_t) ((d.major << 8) | ((d.minor & 0xF) << 4) | (d.patch & 0xF));
    description.serialNumber = d.serialNumber;
    description.maxInputReportSize = 64;
    auto fake = backend.attach(description);
    const int id = idOf(d);
    plugged[id] = { d, description.uniqueId, std::move(fake) };
    return id;
}

void ScriptedHidBus::unplug(int id)
{
    const auto it = plugged.find(id);
    if (it == plugged.end())
        return;
    backend.detach(it->second.uniqueId);
    plugged.erase(it);
}

int ScriptedHidBus::reenumerate(int id, std::uint16_t productId)
{
    // A copy, because unplug() erases the map entry that device() refers to. An id that is not
    // plugged in throws here, whereas unplug() ignores it.
    auto d = device(id);
    unplug(id);
    d.productId = productId;
    return plug(d);
}

std::vector<int> ScriptedHidBus::plugMany(int count, std::uint16_t productId, const std::string& prefix)
{
    std::vector<int> ids;
    for (int i = 1; i <= count; ++i)
    {
        Device d;
        d.productId = productId;
        d.serialNumber = prefix + std::to_string(i);
        ids.push_back(plug(d));
    }
    return ids;
}

} // namespace tessiv::test
