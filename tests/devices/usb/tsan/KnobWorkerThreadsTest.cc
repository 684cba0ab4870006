// A USB microphone's voice-knob worker under ThreadSanitizer: the worker and the processing
// writer are compiled again with it (JUCE and the transport are not). The worker is held in the
// middle of a pass, inside a knob's send to the microphone, until it is told to exit; what it did
// in that pass must come before what the stopping side then frees, and a hand-over the sanitizer
// cannot see fails the program.
#include "devices/usb/DepthSparklePunch.h"
#include "devices/usb/SorvikFx.h"
#include "devices/usb/UsbRequests.h"
#include "platform/FakeHidBackend.h"
#include "session/ValueInstances.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

// The processing records' values, which the devices' library (not linked here) instantiates.
TESSIV_PROCESSING_PARAMS_TYPES(TESSIV_VALUE_DEFINE)

namespace {

// A microphone that accepts every request and echoes it. While `holding`, the next knob it is
// sent keeps the sending thread until that thread is told to exit.
struct HeldMicrophone
{
    explicit HeldMicrophone(platform::FakeHidBackend& backend)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = "knobs-1";
        d.vendorId = QuorVendorId;
        d.productId = 26;
        d.usagePage = 0xFF00;
        d.releaseNumber = 0x0100;
        d.serialNumber = "KNOBS-1";
        d.maxInputReportSize = 64;
        device = backend.attach(d);
        device->onOutputReport = [this](std::uint8_t reportId, const std::uint8_t* data, std::size_t size) {
            if (size < 4)
                return;
            if (data[0] == DepthSparklePunch::knobCommand && data[1] == 0 && holding.exchange(false))
            {
                held = true;
                auto* sender = juce::Thread::getCurrentThread();
                while (sender != nullptr && ! sender->threadShouldExit())
                    std::this_thread::yield();
            }
            const std::vector<std::uint8_t> answer { reportId, data[0], usb::accepted, data[2], data[3] };
            device->pushInputReport(reportId, answer.data(), answer.size());
        };
    }
    ~HeldMicrophone() { device->onOutputReport = nullptr; }

    std::shared_ptr<platform::FakeHidDevice> device;
    std::atomic<bool> holding { false }, held { false };
};

} // namespace

TEST(KnobWorkerThreads, WhatTheStoppedWorkerTouchedIsFreedWithoutARace)
{
    // As the microphone's model ends: it stops the worker, frees the processing writer, and the
    // worker goes with the model.
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    HeldMicrophone microphone(backend);
    hid.Scan();
    Property_Base<int> target { hidDeviceId(QuorVendorId, 26, "KNOBS-1") };
    ASSERT_TRUE(hid.GetDeviceInfo(target.get()).has_value());
    HidDevices::ScopedOpen open(hid, target.get());
    AllAudioFxParams records;
    auto writer = std::make_unique<SorvikFx>(hid, 0);
    auto knobs = std::make_unique<DepthSparklePunch>(hid, target, records, 0);
    knobs->SetBlockWriter(writer.get());
    knobs->connected.set(true);

    microphone.holding = true;
    knobs->depth.set((unsigned char) (knobs->depth.get() == 40 ? 41 : 40));
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return microphone.held.load(); }, 10000));
    knobs->Stop(); // lets the held send go on; the pass then applies the knob through the writer
    writer.reset();
    knobs.reset();
    tessiv::test::pumpMessages(5);
}
