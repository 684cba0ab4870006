// What the USB microphone tests share: the in-memory HID backend, the transport on it, a scripted
// clock, and simulated microphones attached and announced by a scan.
#pragma once

#include "platform/FakeHidBackend.h"
#include "support/MessageLoop.h"
#include "support/ScriptedClock.h"
#include "support/SimulatedUsbMicrophone.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <chrono>
#include <initializer_list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace tessiv::test {

struct UsbRig : ::testing::Test
{
    using Sim = SimulatedUsbMicrophone;
    using Fault = SimulatedUsbMicrophone::Fault;
    using Bytes = std::vector<std::vector<std::uint8_t>>;

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;

    static Sim::Identity identity(std::uint16_t productId, std::string serial = "USB-1", std::uint8_t major = 1,
                                  std::uint8_t minor = 0, std::uint8_t patch = 0, std::uint16_t vendor = QuorVendorId)
    {
        Sim::Identity id { vendor };
        id.productId = productId;
        id.serialNumber = serial;
        id.uniqueId = "sim-" + serial;
        id.major = major;
        id.minor = minor;
        id.patch = patch;
        return id;
    }

    // Attaches a simulated microphone and scans; `id` receives its transport id.
    std::unique_ptr<Sim> attach(const Sim::Identity& identity, int& id)
    {
        auto sim = std::make_unique<Sim>(backend, identity, &clock);
        devices.Scan();
        id = hidDeviceId(identity.vendorId, identity.productId, juce::String(identity.serialNumber));
        return sim;
    }

    // Waits until the model's worker has sent what was asked of it and what it read is stored
    // (message thread). False when it never got there.
    template <typename Model>
    static bool settle(Model& model)
    {
        return settleWorker([&] { return model.HasRequestsQueued(); });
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
