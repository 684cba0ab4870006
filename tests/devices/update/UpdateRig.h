// What the device updater tests share: the in-memory HID backend and the transport on it, a
// scripted clock, an updater thread that is never started (each test runs the steps itself),
// a download service without manifests, the built-in images the test hands in, and synthetic
// images made by the tools of the field (srec_cat for Intel HEX, zip -0 for archives).
#pragma once

#include "platform/Clock.h"
#include "platform/FakeHidBackend.h"
#include "platform/HeldClock.h"
#include "platform/HttpClient.h"
#include "support/MessageLoop.h"
#include "support/RunTool.h"
#include "support/ScriptedClock.h"
#include "support/SimulatedUpdateDevices.h"
#include "support/Tools.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareImages.h"
#include "update/FirmwareUpdater.h"

#include <gtest/gtest.h>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <span>
#include <string>
#include <vector>

namespace tessiv::test {

// A download service on a scripted HTTPS client, for the updaters that fetch their images: its
// manifest names files under https://updates.test/fw/, and `serve` answers one of them with its
// bytes and another with their MD5 digest.
struct ServedFirmware
{
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    platform::FakeClock clock;

    void serve(const juce::File& folder, const juce::String& name, const juce::String& md5Name,
               const juce::MemoryBlock& bytes)
    {
        const auto served = folder.getChildFile("served-" + name);
        served.replaceWithData(bytes.getData(), bytes.getSize());
        const auto digest = md5Of(served);
        http->responses["https://updates.test/fw/" + name] = { 200, bytes, {} };
        http->responses["https://updates.test/fw/" + md5Name]
            = { 200, juce::MemoryBlock(digest.toRawUTF8(), (size_t) digest.length()), {} };
    }

    std::unique_ptr<FirmwareDataOTA> makeService(const juce::File& cache, const char* manifest)
    {
        FirmwareDataOTA::Options options;
        options.http = http;
        options.service = "https://updates.test/";
        options.folder = cache;
        options.clock = &clock;
        options.stepMs = 5;
        return std::make_unique<FirmwareDataOTA>(true, manifest, "", "", options);
    }
};

struct UpdateRig : ::testing::Test
{
    platform::FakeHidBackend backend;
    // The transport's: while a device holds a write (SimulatedHidPeer::holdWrites), a write's
    // wait runs out its time at once; otherwise it waits on the machine's time, slowly.
    platform::HeldClock writeClock { [this] { return backend.holdsAWrite(); } };
    HidDevices devices { backend, false, writeClock };
    ScriptedClock clock;
    juce::TimeSliceThread updaterThread { "Updaters under test" };
    FirmwareDataOTA service { false, "", "", "" };
    // Built-in images by resource name.
    std::map<std::string, juce::MemoryBlock> builtIn;
    FirmwareImages::ScopedResources resources { [this](const char* name) -> std::span<const std::uint8_t> {
        auto it = builtIn.find(name);
        if (it == builtIn.end())
            return {};
        return { static_cast<const std::uint8_t*>(it->second.getData()), it->second.getSize() };
    } };
    juce::File folder = makeTempFolder("updaters");

    ~UpdateRig() override { folder.deleteRecursively(); }

    static int idOf(std::uint16_t productId, const std::string& serial)
    {
        return hidDeviceId(QuorVendorId, productId, juce::String(serial));
    }

    // Deterministic bytes.
    static juce::MemoryBlock randomBytes(std::size_t size, unsigned seed)
    {
        std::mt19937 generator(seed);
        juce::MemoryBlock block(size);
        auto* p = static_cast<std::uint8_t*>(block.getData());
        for (std::size_t i = 0; i < size; ++i)
            p[i] = (std::uint8_t) generator();
        return block;
    }

    // An Intel HEX text of the runs (address, bytes) made by srec_cat, padded with line ends
    // to `size` bytes when given.
    juce::MemoryBlock hexImage(const std::vector<std::pair<std::uint32_t, juce::MemoryBlock>>& runs,
                               std::size_t size = 0)
    {
        juce::StringArray command { "srec_cat" };
        int n = 0;
        for (const auto& [address, bytes] : runs)
        {
            const auto file = folder.getChildFile("run" + juce::String(n++) + ".bin");
            file.replaceWithData(bytes.getData(), bytes.getSize());
            command.addArray({ file.getFullPathName(), "-binary", "-offset", "0x" + juce::String::toHexString((int) address) });
        }
        const auto out = folder.getChildFile("image.hex");
        command.addArray({ "-o", out.getFullPathName(), "-intel", "-obs=16" });
        int code = -1;
        runTool(command, &code);
        EXPECT_EQ(code, 0) << command.joinIntoString(" ");
        juce::MemoryBlock text;
        out.loadFileAsData(text);
        if (size > 0)
        {
            EXPECT_LE(text.getSize(), size);
            while (text.getSize() < size)
                text.append("\n", 1);
        }
        return text;
    }

    // A stored zip archive of the entries, in this order, made by zip -0 (deflated by zip -9 when
    // asked).
    juce::MemoryBlock zipArchive(const std::vector<std::pair<std::string, juce::MemoryBlock>>& entries,
                                 bool deflated = false)
    {
        const auto dir = folder.getChildFile("zip" + juce::String(zips++));
        dir.createDirectory();
        const auto archive = dir.getChildFile("archive.zip");
        juce::StringArray command { "zip", deflated ? "-9" : "-0", "-X", "-j", "-q", archive.getFullPathName() };
        for (const auto& [name, bytes] : entries)
        {
            const auto file = dir.getChildFile(juce::String(name));
            file.replaceWithData(bytes.getData(), bytes.getSize());
            command.add(file.getFullPathName());
        }
        int code = -1;
        runTool(command, &code);
        EXPECT_EQ(code, 0);
        juce::MemoryBlock data;
        archive.loadFileAsData(data);
        return data;
    }

    // A stored zip archive of exactly `size` bytes: release notes are added when it is far too
    // short, the last entry is cut when it is too long, and the archive comment fills the rest.
    juce::MemoryBlock zipArchiveOfSize(std::vector<std::pair<std::string, juce::MemoryBlock>> entries, std::size_t size,
                                       bool deflated = false)
    {
        auto archive = zipArchive(entries, deflated);
        if (archive.getSize() + 60000 < size)
        {
            // Release notes make up the bulk (random bytes, which deflating does not shrink).
            const auto notes = size - archive.getSize() - 200;
            entries.emplace_back("Release_Notes.txt", deflated ? randomBytes(notes, 7) : juce::MemoryBlock(notes, true));
            archive = zipArchive(entries, deflated);
        }
        if (archive.getSize() > size)
        {
            auto& last = entries.back().second;
            last.setSize(last.getSize() - (archive.getSize() - size));
            archive = zipArchive(entries, deflated);
        }
        const auto missing = size - archive.getSize();
        EXPECT_LE(missing, 65535u);
        // The end record closes the archive; its last two bytes are the comment length.
        auto* end = static_cast<std::uint8_t*>(archive.getData()) + archive.getSize() - 2;
        end[0] = (std::uint8_t) missing;
        end[1] = (std::uint8_t) (missing >> 8);
        juce::MemoryBlock comment(missing);
        comment.fillWith(' ');
        archive.append(comment.getData(), comment.getSize());
        EXPECT_EQ(archive.getSize(), size);
        return archive;
    }

    // Whether two byte sequences are equal according to cmp.
    bool cmpEqual(const juce::MemoryBlock& a, const std::vector<std::uint8_t>& b)
    {
        const auto fa = folder.getChildFile("cmp-a.bin"), fb = folder.getChildFile("cmp-b.bin");
        fa.replaceWithData(a.getData(), a.getSize());
        fb.replaceWithData(b.data(), b.size());
        int code = -1;
        runTool({ "cmp", fa.getFullPathName(), fb.getFullPathName() }, &code);
        return code == 0;
    }

    // Runs one step of an updater after a scan (devices that re-enumerated are seen again),
    // with the clock moved on by the delay the last step asked for. The step runs on a thread
    // of its own, as on the updater thread: the transport waits there for each write to go out
    // (on the message thread it would only hand it over).
    template <typename Updater>
    int slice(Updater& updater, int delayMs)
    {
        clock.advance(delayMs);
        devices.Scan();
        return std::async(std::launch::async, [&updater] { return updater.useTimeSlice(); }).get();
    }

    // Steps until the updater is idle again, at most `maxSlices` slices; then delivers the
    // posted end. Returns what `finished` brought.
    template <typename Updater>
    std::optional<FirmwareUpdater::State> runToEnd(Updater& updater, int maxSlices = 400)
    {
        std::optional<FirmwareUpdater::State> result;
        sigslot::scoped_connection c = updater.finished.connect([&result](FirmwareUpdater::State s) { result = s; });
        int delay = 0;
        for (int i = 0; i < maxSlices && updater.GetStep() != 0; ++i)
            delay = slice(updater, delay);
        pumpUntil([&result] { return result.has_value(); }, 10000);
        return result;
    }

private:
    int zips = 0;
};

} // namespace tessiv::test
