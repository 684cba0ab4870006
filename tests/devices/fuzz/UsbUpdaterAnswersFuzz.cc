// libFuzzer target of what a USB device answers while one of the HID updaters steps it through a
// firmware update: the bootloader updater (restart, `I`, the blocks and their `E` and `P`, the
// bootloader replacement), the write protocol's updater (`W`, the reports and their `C` counts,
// the confirmation), the small wireless system's updater (the parts' versions, their starts and
// the receiver's block answers and offsets) and the audio production console's updater (`V`, `R`,
// `M`, `U`). The device answers each report it is sent with the fuzzer's bytes, and restarts
// when they say so; the first byte chooses the updater and the device, the second its version.
//
// Nothing may crash, hang or read out of bounds, whatever the device says. Every updater runs
// its steps on this thread on a fake clock (a missing answer costs nothing), at most `maxSlices`
// of them, and its end is delivered. The seeds (seeds/usb-updaters) answer every request as
// accepted, with the echo and the counts each protocol expects, and one answers nothing.
#include "support/FuzzBytes.h"
#include "support/FuzzScratch.h"
#include "devices/update/BravixFirmwareUpdater.h"
#include "devices/update/DefaultFirmwareUpdater.h"
#include "devices/update/FennikFirmwareUpdater.h"
#include "devices/update/OtaFirmwareUpdater.h"
#include "platform/FakeHidBackend.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/EmbeddedFirmware.h"
#include "update/FirmwareImages.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <cstdlib>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace {

using Input = tessiv::fuzz::FuzzBytes;

constexpr int maxSlices = 160;
constexpr const char* serialNumber = "FUZZ0001";

enum class Kind
{
    bootloader,
    ota,
    fennik,
    bravix
};

struct Product
{
    Kind kind;
    std::uint16_t productId;
};

// Application and bootloader ids of the bootloader updater's products (some whose restart is
// never answered, one with a replaceable old bootloader), and the other updaters' products.
const Product products[] = {
    { Kind::bootloader, 58 }, { Kind::bootloader, 59 }, { Kind::bootloader, 26 }, { Kind::bootloader, 27 },
    { Kind::bootloader, 28 }, { Kind::bootloader, 8 },  { Kind::bootloader, 9 },  { Kind::bootloader, 101 },
    { Kind::ota, 35 },        { Kind::fennik, 106 },    { Kind::fennik, 105 },    { Kind::bravix, 48 },
    { Kind::bravix, 120 },
};

// The product a device comes back as after a restart: its bootloader's id, or its application's
// from the bootloader, else the same.
std::uint16_t afterRestart(std::uint16_t productId)
{
    for (const auto& row : knownHidDevices())
    {
        if (row.vendorId != QuorVendorId || row.bootloaderProductId == 0xFFFF)
            continue;
        if (row.productId == productId)
            return row.bootloaderProductId;
        if (row.bootloaderProductId == productId)
            return row.productId;
    }
    return productId;
}

// Built-in images of the listed sizes, made once: what an image holds is not the device's answer.
struct Images
{
    std::map<std::string, juce::MemoryBlock> byName;

    Images()
    {
        for (const auto& entry : FirmwareImages::table())
            for (const auto& image : { entry.image, entry.alternate })
                if (image && image->size < 200000)
                    byName[image->name] = juce::MemoryBlock(image->size, true);
        byName[DefaultFirmwareUpdater::bootloaderImageName]
            = juce::MemoryBlock(DefaultFirmwareUpdater::bootloaderImageSize, true);
        // The small system's archive: one image per part, and notes that make up its listed size.
        const auto* fennik = FirmwareImages::find(106);
        if (fennik != nullptr && fennik->image)
            byName[fennik->image->name] = fennikArchive(fennik->image->size);
    }

    static juce::MemoryBlock zipOf(std::size_t notes)
    {
        juce::ZipFile::Builder builder;
        const auto add = [&builder](const char* name, std::size_t size, char fill) {
            juce::MemoryBlock bytes(size);
            bytes.fillWith((std::uint8_t) fill);
            builder.addEntry(new juce::MemoryInputStream(bytes, true), 0, name, juce::Time());
        };
        add("fennik_tx_1.04.bin", 6000, 0x3C);
        add("fennik_rx_1.04.bin", 5000, 0x5A);
        add("notes.txt", notes, ' ');
        juce::MemoryOutputStream out;
        builder.writeToStream(out, nullptr);
        return out.getMemoryBlock();
    }

    static juce::MemoryBlock fennikArchive(std::size_t size)
    {
        // Stored entries: the archive grows byte for byte with the notes.
        const auto first = zipOf(1000);
        if (first.getSize() > size)
            return first;
        return zipOf(1000 + size - first.getSize());
    }

    std::span<const std::uint8_t> find(const char* name) const
    {
        const auto it = byName.find(name);
        if (it == byName.end())
            return {};
        return { static_cast<const std::uint8_t*>(it->second.getData()), it->second.getSize() };
    }
};

struct Rig
{
    Rig()
    {
        mountInfo.replaceWithText({});
        bravixEnvironment.clock = &clock;
        bravixEnvironment.volumes.mountInfoPath = mountInfo.getFullPathName().toStdString();
        bravixEnvironment.volumes.sysfsRoot = tessiv::fuzz::scratchFolder().getFullPathName().toStdString();
        bravixEnvironment.flush = [](const juce::String&) { return false; };
        bravixEnvironment.eject = [](const juce::String&) {};
        // The latest versions, as the application lists them at start: the built-in ones.
        for (const auto& entry : FirmwareImages::table())
            for (const auto productId : entry.productIds)
                firmwareVersionList.push_back({ productId, entry.version, {}, std::nullopt });
    }

    // Each report sent takes a control byte: bit 0 answer at all, bit 1 a second answer after
    // it, bit 2 restart once this step is over, bit 3 begin each answer with the request's first
    // byte; then for each answer a length byte and the answer's bytes.
    void answer(const std::uint8_t* request, std::size_t size)
    {
        if (in == nullptr)
            return;
        const auto control = in->next();
        if ((control & 4) != 0)
            restart = true;
        for (int k = 0; k < ((control & 2) != 0 ? 2 : 1); ++k)
        {
            if ((control & 1) == 0)
                return;
            std::vector<std::uint8_t> report(1 + in->next() % 24, 0);
            std::size_t at = 0;
            if ((control & 8) != 0)
                report[at++] = size > 0 ? request[0] : 0;
            for (; at < report.size(); ++at)
                report[at] = in->next();
            device->pushInputReport(0, report.data(), report.size());
        }
    }

    void attach(std::uint16_t productId)
    {
        platform::HidDeviceDescription d;
        d.uniqueId = "fuzz-" + std::to_string(++attachments);
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.usagePage = 0xFF00;
        d.releaseNumber = release;
        d.serialNumber = serialNumber;
        d.maxInputReportSize = 64;
        device = backend.attach(d);
        device->onOutputReport = [this](std::uint8_t, const std::uint8_t* data, std::size_t size) { answer(data, size); };
        product = productId;
    }

    void detach()
    {
        if (device == nullptr)
            return;
        device->onOutputReport = nullptr;
        backend.detach(device->description.uniqueId);
        device.reset();
    }

    int idOf(std::uint16_t productId) const { return hidDeviceId(QuorVendorId, productId, serialNumber); }

    // Runs what the updaters posted to the message thread.
    static void drain()
    {
        bool drained = false;
        if (juce::MessageManager::callAsync([&drained] { drained = true; }))
            while (! drained)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(0);
    }

    // Steps the updater until it is idle again, at most `maxSlices` steps, with the clock moved on
    // by the delay each step asks for. A device told to restart is gone for one step and then back
    // under the product it restarts as; what that posts is delivered before the next step.
    template <typename Updater>
    void run(Updater& updater)
    {
        int gone = 0;
        for (int i = 0; i < maxSlices && updater.GetStep() != 0; ++i)
        {
            if (gone > 0 && --gone == 0)
            {
                attach(afterRestart(product));
                devices.Scan();
                drain();
            }
            // On a thread of its own, as on the updater thread: each write goes out within the
            // step (on the message thread the transport would only hand it over).
            const int delay = std::async(std::launch::async, [&updater] { return updater.useTimeSlice(); }).get();
            clock.advance(delay > 0 ? delay : 1);
            if (restart && device != nullptr)
            {
                restart = false;
                detach();
                devices.Scan();
                gone = 1;
            }
        }
    }

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    platform::FakeClock clock;
    juce::TimeSliceThread thread { "Fuzzed updaters" }; // never started: `run` steps them
    FirmwareDataOTA service { false, "", "", "" };
    Images images;
    FirmwareImages::ScopedResources resources { [this](const char* name) { return images.find(name); } };
    juce::File mountInfo = tessiv::fuzz::scratchFile("mountinfo");
    BravixFirmwareUpdater::Environment bravixEnvironment;
    std::shared_ptr<platform::FakeHidDevice> device;
    std::uint16_t product = 0;
    std::uint16_t release = 0;
    int attachments = 0;
    bool restart = false;
    Input* in = nullptr;
};

template <typename Updater>
void update(Rig& rig, Updater& updater, FirmwareUpdater::FlashMode mode, bool forced)
{
    const auto id = rig.idOf(rig.product);
    updater.flashMode.set(mode);
    updater.target.set(id);
    updater.Prepare(id);
    if (forced)
        updater.ForceUpdate();
    updater.StartUpdate();
    rig.run(updater);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 2)
        return 0;
    juce::MessageManager::getInstance(); // this thread is the message thread
    static Rig* rig = new Rig; // kept for the program's life
    Input input { data + 2, size - 2 };
    const auto& product = products[(data[0] & 0x0F) % (sizeof products / sizeof products[0])];
    const bool forced = (data[0] & 0x10) != 0;
    // The version: major 0-3, minor 0-7, patch 0-7.
    rig->release = (std::uint16_t) ((data[1] >> 6) << 8 | ((data[1] >> 3) & 7) << 4 | (data[1] & 7));
    rig->restart = false;
    rig->attach(product.productId);
    rig->devices.Scan();
    rig->in = &input;
    {
        // Opened for the whole input, as a device model holds its device.
        HidDevices::ScopedOpen open { rig->devices, rig->idOf(product.productId) };
        switch (product.kind)
        {
            case Kind::bootloader:
            {
                DefaultFirmwareUpdater updater { rig->devices, rig->thread, rig->service, rig->clock };
                update(*rig, updater, FirmwareUpdater::BuiltIn, false);
                break;
            }
            case Kind::ota:
            {
                OtaFirmwareUpdater updater { rig->devices, rig->thread, rig->service, rig->clock };
                update(*rig, updater, FirmwareUpdater::BuiltIn, false);
                break;
            }
            case Kind::fennik:
            {
                FennikFirmwareUpdater updater { rig->devices, rig->thread, rig->service, rig->clock };
                update(*rig, updater, FirmwareUpdater::Downloaded, forced);
                break;
            }
            case Kind::bravix:
            {
                BravixFirmwareUpdater updater { rig->devices, rig->thread, rig->service, rig->bravixEnvironment };
                update(*rig, updater, FirmwareUpdater::Downloaded, forced);
                break;
            }
        }
        // What the updater posted finds it gone and must do nothing.
        Rig::drain();
    }
    // What was handed over on the message thread is out before the answers' bytes go.
    rig->devices.WaitForWrites(rig->idOf(rig->product));
    rig->in = nullptr;
    rig->detach();
    rig->devices.Scan();
    Rig::drain();
    return 0;
}

// The program embeds no firmware: its images are the ones the rig hands in.
std::span<const EmbeddedFirmwareResource> embeddedFirmware()
{
    return {};
}
