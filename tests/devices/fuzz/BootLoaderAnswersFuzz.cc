// libFuzzer target of what a wireless device's boot loader answers during a firmware update:
// every exchange of the update link (requests and their answers, the transfer offset, a loader
// blob, a HEX image verified and programmed under the device's credit window, and the
// application image in blocks at the offsets the device names) against a device that answers
// each report it is sent with the fuzzer's bytes. The first byte chooses the exchanges' options.
//
// Nothing may crash, hang or read out of bounds, whatever the device says; waits run on a fake
// clock, so a missing answer costs nothing. An application transfer never sends more blocks than
// the device asked for, and a complete one ends on its own rule, not on a stray byte.
#include "support/FuzzBytes.h"
#include "devices/update/WirelessUpdateProtocol.h"
#include "platform/FakeHidBackend.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace {

using Input = tessiv::fuzz::FuzzBytes;

// A HEX image of two runs, one of them not on a 256-byte boundary.
const char* const hexImage = ":100000000102030405060708090A0B0C0D0E0F1068\n"
                             ":10011000AABBCCDDEEFF00112233445566778899E7\n"
                             ":00000001FF\n";

struct Rig
{
    Rig()
    {
        platform::HidDeviceDescription d;
        d.uniqueId = "fuzz";
        d.vendorId = QuorVendorId;
        d.productId = 68;
        d.usagePage = 0xFF00;
        d.serialNumber = "FUZZ0001";
        d.maxInputReportSize = 64;
        device = backend.attach(d);
        device->onOutputReport = [this](std::uint8_t, const std::uint8_t*, std::size_t) { answer(); };
        devices.Scan();
        id = hidDeviceId(d.vendorId, d.productId, juce::String(d.serialNumber));
        // Open for the program's life: an open sets up the device's input ring, which cost more
        // than the exchanges themselves.
        devices.OpenDevice(id);
    }
    ~Rig() { device->onOutputReport = nullptr; }

    // Each report sent takes a control byte: bit 0 answer at all, bit 1 a second answer after it,
    // then a length byte and the answer's bytes.
    void answer()
    {
        const std::lock_guard<std::mutex> l(inputLock);
        if (in == nullptr)
            return;
        const auto control = in->next();
        for (int k = 0; k < ((control & 2) != 0 ? 2 : 1); ++k)
        {
            if ((control & 1) == 0)
                return;
            std::vector<std::uint8_t> report(1 + in->next() % 24, 0);
            for (auto& b : report)
                b = in->next();
            device->pushInputReport(0, report.data(), report.size());
        }
    }

    platform::FakeHidBackend backend;
    std::shared_ptr<platform::FakeHidDevice> device;
    HidDevices devices { backend, false };
    platform::FakeClock clock;
    std::mutex inputLock;
    Input* in = nullptr;
    int id = -1;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    static Rig* rig = new Rig; // kept for the program's life
    Input input { data + 1, size - 1 };
    const auto options = data[0];
    {
        const std::lock_guard<std::mutex> l(rig->inputLock);
        rig->in = &input;
    }
    {
        // What the last input's device said and nobody read is not this input's.
        std::uint8_t stale[64];
        while (rig->devices.Read(rig->id, stale, sizeof stale))
        {
        }
        WirelessUpdateLink link { rig->devices, rig->clock };
        link.deviceId = rig->id;
        link.SendRequest('U');
        link.QueryTransferOffset((options & 1) != 0, (options & 2) != 0);

        std::vector<std::uint8_t> blob(76, 0x5A);
        juce::MemoryInputStream blobStream(blob.data(), blob.size(), false);
        uploadWirelessBlob(blobStream, rig->devices, rig->id, rig->clock);
        waitForWirelessAck(rig->devices, rig->id, (std::uint8_t) 'F', std::nullopt, rig->clock);

        juce::MemoryInputStream hex(hexImage, std::strlen(hexImage), false);
        link.ProgramHexImage(&hex, (options & 4) != 0, (options & 8) != 0, nullptr);

        // Four blocks and a bit: from the offset the device named.
        std::vector<std::uint8_t> image(4 * wirelessupdate::blockLength + 100, 0xC3);
        juce::MemoryInputStream imageStream(image.data(), image.size(), false);
        int blocksSent = 0;
        link.OtaProgramFile(&imageStream, [&](int) { ++blocksSent; }, nullptr);
        // One block, then one more for each answer the device gave at most.
        if ((std::size_t) blocksSent > 1 + input.length())
            std::abort();
    }
    {
        const std::lock_guard<std::mutex> l(rig->inputLock);
        rig->in = nullptr;
    }
    return 0;
}
