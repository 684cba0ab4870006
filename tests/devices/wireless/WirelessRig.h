// What the wireless model tests share: the in-memory HID backend, the transport on it, a scripted
// clock, and simulated devices attached and announced by a scan.
#pragma once

#include "devices/wireless/WirelessDevice.h"
#include "platform/FakeHidBackend.h"
#include "support/MessageLoop.h"
#include "support/ScriptedClock.h"
#include "support/SimulatedWirelessDevice.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace tessiv::test {

struct WirelessRig : ::testing::Test
{
    using Sim = SimulatedWirelessDevice;

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;

    static Sim::Identity identity(std::uint16_t productId, std::string serial = "SIM-1", std::uint8_t major = 2,
                                  std::uint8_t minor = 3, std::uint8_t patch = 3)
    {
        Sim::Identity id { QuorVendorId };
        id.productId = productId;
        id.serialNumber = serial;
        id.uniqueId = "sim-" + serial;
        id.major = major;
        id.minor = minor;
        id.patch = patch;
        return id;
    }

    // Attaches a simulated device and scans; `id` receives its transport id.
    std::unique_ptr<Sim> attach(const Sim::Identity& identity, int& id, bool ownThread = false)
    {
        auto sim = std::make_unique<Sim>(backend, identity, &clock, ownThread);
        sim->followTransport(devices);
        sim->onUnplug = [this, unique = identity.uniqueId] {
            backend.detach(unique);
            devices.Scan();
        };
        devices.Scan();
        id = hidDeviceId(identity.vendorId, identity.productId, juce::String(identity.serialNumber));
        return sim;
    }

    // The settings a wireless device answers on every poll and refresh.
    static void fillBasics(Sim& sim, std::uint8_t battery = 77, std::uint32_t seconds = 1'700'000'000)
    {
        sim.setValue(0, { battery });
        sim.setValue(1, { (std::uint8_t) seconds, (std::uint8_t) (seconds >> 8), (std::uint8_t) (seconds >> 16),
                          (std::uint8_t) (seconds >> 24) });
        sim.setName(3, "LUMO");
    }

    // Pumps the message loop until what the model's refresh read on its worker (asked by a
    // targeting on this, the message thread) is stored.
    static bool refreshIn(const WirelessDevice& model)
    {
        return pumpUntil([&] { return ! model.IsRefreshPending(); });
    }

    // Pumps the message loop until the writes asked of the model on this, the message thread,
    // are out and answered: the transport hands a write made here over without waiting for it,
    // and a write asked while another one's answer is awaited goes out on the model's worker.
    static bool settled(const WirelessDevice& model)
    {
        return pumpUntil([&] { return ! model.HasRequestsQueued(); });
    }

    static std::vector<std::uint8_t> bytes(std::initializer_list<int> v)
    {
        std::vector<std::uint8_t> out;
        for (int b : v)
            out.push_back((std::uint8_t) b);
        return out;
    }
};

} // namespace tessiv::test
