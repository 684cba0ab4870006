// The exchanges of a wireless update with a simulated device: report waits, acknowledgements,
// loader blobs, HEX regions and their CRCs, region programming under the credit window and the
// application transfer.
#include "devices/update/WirelessUpdateProtocol.h"
#include "devices/wireless/WirelessRequests.h"

#include "support/RunTool.h"

#include "UpdateRig.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>
#include <vector>

namespace tessiv::test {
namespace {

using namespace wirelessupdate;

struct ProtocolTest : UpdateRig
{
    SimulatedWirelessUpdateDevice sim { backend, QuorVendorId, 68, "PROTO" };
    int id = (devices.Scan(), idOf(68, "PROTO"));
    HidDevices::ScopedOpen open { devices, id };
    WirelessUpdateLink link { devices, clock };

    ProtocolTest() { link.deviceId = id; }

    juce::MemoryInputStream streamOf(const juce::MemoryBlock& block)
    {
        return juce::MemoryInputStream(block.getData(), block.getSize(), false);
    }
};

// An archive entry that tells the length it is given (-1: unknown) and reads as zeros.
struct EntryOfLength final : juce::InputStream
{
    explicit EntryOfLength(juce::int64 told) : length(told) {}
    juce::int64 getTotalLength() override { return length; }
    bool isExhausted() override { return false; }
    int read(void* buffer, int bytes) override
    {
        std::memset(buffer, 0, (std::size_t) bytes);
        position += bytes;
        return bytes;
    }
    juce::int64 getPosition() override { return position; }
    bool setPosition(juce::int64 to) override
    {
        position = to;
        return true;
    }

    juce::int64 length, position = 0;
};

TEST_F(ProtocolTest, ReportWaitEndsOnInputOnTimeOutOrWhenTheDeviceIsGone)
{
    std::uint8_t buffer[8];
    const auto before = clock.nowMs();
    EXPECT_FALSE(readReport(buffer, sizeof(buffer), id, devices, 300, clock));
    EXPECT_EQ(clock.nowMs() - before, 300);

    ASSERT_TRUE(link.SendRequest('U')); // answered: the answer was read
    sim.unplug();
    devices.Scan();
    const auto atUnplug = clock.nowMs();
    EXPECT_FALSE(readReport(buffer, sizeof(buffer), id, devices, 5000, clock));
    EXPECT_EQ(clock.nowMs(), atUnplug) << "no waiting for a device that is gone";
}

TEST_F(ProtocolTest, LoaderBlobGoesOutInPiecesWithLengthAndCheckByte)
{
    for (const std::size_t size : { std::size_t { 76 }, std::size_t { 9872 } })
    {
        const auto blob = randomBytes(size, (unsigned) size);
        auto stream = streamOf(blob);
        const auto before = sim.count(5);
        ASSERT_TRUE(uploadWirelessBlob(stream, devices, id, clock)) << size;
        const auto pieces = sim.count(5) - before;
        EXPECT_EQ(pieces, (int) ((size + 3 + 1071) / 1072)) << size;
        const auto reports = sim.reports();
        const auto& first = reports[reports.size() - (std::size_t) pieces].bytes;
        ASSERT_EQ(first.size(), 1072u);
        EXPECT_EQ(first[0], (std::uint8_t) size);
        EXPECT_EQ(first[1], (std::uint8_t) (size >> 8));
        ASSERT_FALSE(sim.blobs().empty());
        EXPECT_TRUE(cmpEqual(blob, sim.blobs().back())) << size;
    }
    // The 76-byte blob fits one report: length, bytes, check byte, zeros.
    const auto first = sim.reports()[0].bytes;
    std::uint8_t check = 0;
    for (int i = 0; i < 76; ++i)
        check ^= first[2 + (std::size_t) i];
    EXPECT_EQ(first[78], check);
    EXPECT_TRUE(std::all_of(first.begin() + 79, first.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST_F(ProtocolTest, HexImageBecomesRegionsOfItsRuns)
{
    const auto low = randomBytes(600, 1), high = randomBytes(0x180, 2);
    const auto text = hexImage({ { 0x0000, low }, { 0x10040, high } });
    auto stream = streamOf(text);
    const auto read = readHexRegions(stream);
    ASSERT_TRUE(read.has_value());
    const auto& regions = *read;
    ASSERT_EQ(regions.size(), 2u);
    EXPECT_EQ(regions[0].start, 0u);
    EXPECT_EQ(regions[0].end, 600u);
    EXPECT_EQ(regions[0].firstPage, 0u);
    EXPECT_EQ(regions[0].lastPage, 2u);
    EXPECT_TRUE(cmpEqual(low, regions[0].bytes));
    // A run off a 256-byte boundary starts its region at the boundary, the gap filled with 0xFF.
    EXPECT_EQ(regions[1].start, 0x10000u);
    EXPECT_EQ(regions[1].end, 0x101C0u);
    ASSERT_EQ(regions[1].bytes.size(), 0x1C0u);
    EXPECT_TRUE(std::all_of(regions[1].bytes.begin(), regions[1].bytes.begin() + 0x40,
                            [](std::uint8_t b) { return b == 0xFF; }));
    EXPECT_TRUE(cmpEqual(high, std::vector<std::uint8_t>(regions[1].bytes.begin() + 0x40, regions[1].bytes.end())));

    const juce::String onlyEnd = ":00000001FF\n";
    juce::MemoryInputStream noData(onlyEnd.toRawUTF8(), (size_t) onlyEnd.length(), false);
    const auto none = readHexRegions(noData);
    ASSERT_TRUE(none.has_value());
    EXPECT_TRUE(none->empty());
}

TEST_F(ProtocolTest, DamagedHexImagesAreRefusedAsSrecCatAndObjcopyRefuseThem)
{
    const std::string end = ":00000001FF";
    struct Case
    {
        const char* what;
        std::vector<std::string> lines;
        bool srecCatClean, objcopyClean; // exit 0 and not a word on either output
        bool taken;
    };
    const std::vector<Case> cases {
        { "sound", { hexRecord("0400000011223344"), end }, true, true, true },
        { "data after the end record", { hexRecord("0100000011"), end, hexRecord("0100010022") }, true, true, true },
        { "one byte longer than its length, checksum over the whole line",
          { hexRecord("0300000011223344"), end }, false, false, false },
        { "shorter than its length", { hexRecord("04000000112233"), end }, false, false, false },
        { "checksum", { ":0400000011223344FF", end }, false, false, false },
        { "not a hexadecimal digit", { ":04000000112G334400", end }, false, false, false },
        { "odd number of digits", { hexRecord("0400000011223344") + "1", end }, false, false, false },
        { "unknown record type", { hexRecord("00000006"), end }, false, false, false },
        { "extended address of 3 bytes", { hexRecord("03000004000000"), hexRecord("0100000011"), end },
          false, false, false },
        { "two values for one address", { hexRecord("0100000011"), hexRecord("0100000022"), end },
          false, true, false },
        // srec_cat warns; objcopy takes it. What lost its end may have lost more.
        { "no end record", { hexRecord("0400000011223344") }, false, true, false },
        { "empty", {}, false, false, false },
        // Both tools take it; the reader counts a second end record as an error, and any error refuses.
        { "two end records", { hexRecord("0100000011"), end, end }, true, true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        std::string text;
        for (const auto& line : c.lines)
            text += line + "\n";
        const auto file = folder.getChildFile("damaged.hex");
        file.replaceWithText(juce::String(text));
        int code = -1;
        const auto srec = runTool({ "srec_cat", file.getFullPathName(), "-intel", "-o", "/dev/null", "-binary" }, &code);
        EXPECT_EQ(code == 0 && srec.trim().isEmpty(), c.srecCatClean) << srec;
        const auto objcopy = runTool({ "objcopy", "-I", "ihex", "-O", "binary", file.getFullPathName(),
                                       folder.getChildFile("damaged.bin").getFullPathName() },
                                     &code);
        EXPECT_EQ(code == 0 && objcopy.trim().isEmpty(), c.objcopyClean) << objcopy;
        // What the reader takes, both tools take.
        EXPECT_TRUE(! c.taken || (c.srecCatClean && c.objcopyClean));

        juce::MemoryBlock bytes(text.data(), text.size());
        auto stream = streamOf(bytes);
        EXPECT_EQ(readHexRegions(stream).has_value(), c.taken);

        // A refused image is not written, nor is the radio prepared for it.
        const auto reportsBefore = sim.reports().size();
        auto entry = streamOf(bytes);
        const auto outcome = link.ProgramHexImage(&entry, true, true, [](int) {});
        if (! c.taken)
        {
            EXPECT_EQ(outcome, WirelessUpdateLink::HexOutcome::damaged);
            EXPECT_EQ(sim.reports().size(), reportsBefore);
        }
    }
}

// A HEX text is read whole before it is parsed: one longer than any image's is refused without
// being held, however well it parses.
TEST_F(ProtocolTest, HexTextsLongerThanAnyImagesAreRefused)
{
    const auto text = hexImage({ { 0x0000, randomBytes(600, 3) } });
    for (const auto& [size, taken] : { std::pair { (std::size_t) largestHexText, true },
                                       std::pair { (std::size_t) largestHexText + 1, false } })
    {
        juce::MemoryBlock padded(text);
        padded.setSize(size, false);
        std::memset(static_cast<char*>(padded.getData()) + text.getSize(), '\n', size - text.getSize());
        auto stream = streamOf(padded);
        EXPECT_EQ(readHexRegions(stream).has_value(), taken) << size;
    }
}

TEST_F(ProtocolTest, CrcIsTheOneRhashComputes)
{
    for (const std::size_t size : { std::size_t { 1 }, std::size_t { 256 }, std::size_t { 70001 } })
    {
        const auto bytes = randomBytes(size, 7);
        const auto file = folder.getChildFile("crc.bin");
        file.replaceWithData(bytes.getData(), bytes.getSize());
        const auto printed = runTool({ "rhash", "--crc32", "--printf=%C", file.getFullPathName() }).trim();
        const auto ours = crc32Of(static_cast<const std::uint8_t*>(bytes.getData()), size);
        EXPECT_EQ(printed.getHexValue64(), (juce::int64) ours) << size << " " << printed;
    }
}

TEST_F(ProtocolTest, MainRangesOfOddLengthAreCheckedWithOneFillByte)
{
    struct Case
    {
        bool radio;
        std::size_t length;
        std::uint32_t checked;
    };
    for (const auto& c : { Case { false, 5, 6 }, Case { true, 5, 5 }, Case { false, 6, 6 } })
    {
        std::vector<std::uint8_t> bytes(c.length, 0x11);
        auto& memory = c.radio ? sim.radio : sim.main;
        memory.clear();
        for (std::uint32_t i = 0; i < c.length; ++i)
            memory[0x2000 + i] = 0x11;
        bool match = false;
        ASSERT_TRUE(link.VerifyRegion(0x2000, bytes, match, c.radio));
        EXPECT_TRUE(match) << c.radio << " " << c.length;
        EXPECT_EQ(bytes.size(), c.length) << "the fill byte is gone again";
        const auto last = sim.reports().back().bytes;
        EXPECT_EQ(last[0], c.radio ? 'A' : 'V');
        EXPECT_EQ(last[5] | last[6] << 8, (int) c.checked);
        bytes[0] ^= 1;
        ASSERT_TRUE(link.VerifyRegion(0x2000, bytes, match, c.radio));
        EXPECT_FALSE(match);
    }
}

TEST_F(ProtocolTest, RegionIsPaddedToPagesAndSentUnderCredit)
{
    HexRegion region;
    region.start = 0x1000;
    region.end = 0x1000 + 600;
    region.firstPage = 0x10;
    region.lastPage = (0x1000 + 600) >> 8;
    const auto source = randomBytes(600, 3);
    region.bytes.assign(static_cast<const std::uint8_t*>(source.getData()),
                        static_cast<const std::uint8_t*>(source.getData()) + 600);
    ASSERT_TRUE(link.ProgramRegion(region, false, 0, false, 1));

    const auto headers = sim.headers();
    ASSERT_EQ(headers.size(), 1u);
    EXPECT_EQ(headers[0].code, 'P');
    EXPECT_EQ(headers[0].start, 0x1000u);
    EXPECT_EQ(headers[0].length, 768u);
    EXPECT_EQ(headers[0].mainFlag, 1);
    EXPECT_EQ(sim.count(5), 1);
    const auto piece = sim.reports().back().bytes;
    EXPECT_EQ(piece[0] | piece[1] << 8, 768);
    for (std::uint32_t i = 0; i < 768; ++i)
        EXPECT_EQ(sim.main[0x1000 + i], i < 600 ? static_cast<const std::uint8_t*>(source.getData())[i] : 0xFF) << i;
}

TEST_F(ProtocolTest, LargeRegionKeepsTheDevicesWindowAndArrivesWhole)
{
    HexRegion region;
    region.start = 0x20000;
    region.end = 0x20000 + 64 * 1024;
    const auto source = randomBytes(64 * 1024, 4);
    region.bytes.assign(static_cast<const std::uint8_t*>(source.getData()),
                        static_cast<const std::uint8_t*>(source.getData()) + source.getSize());
    ASSERT_TRUE(link.ProgramRegion(region, true, 1, false, 0));
    std::vector<std::uint8_t> stored;
    for (std::uint32_t i = 0; i < 64 * 1024; ++i)
        stored.push_back(sim.radio[0x20000 + i]);
    EXPECT_TRUE(cmpEqual(source, stored));
    // Never more than the window less the reserve ahead of what the device committed.
    std::uint32_t sent = 0;
    for (const auto& r : sim.reports())
        if (r.reportId == 5)
        {
            const auto n = (std::uint32_t) (r.bytes[0] | r.bytes[1] << 8);
            EXPECT_LE(n, 1070u);
            sent += n;
        }
    EXPECT_EQ(sent, 64u * 1024u);
}

TEST_F(ProtocolTest, ModelPollingMeanwhileTakesNoCreditReports)
{
    // A device model keeps polling the same device from its own thread while a region goes out.
    std::atomic<bool> stop { false };
    std::atomic<int> polls { 0 };
    std::thread poller([&] {
        std::uint8_t answer[16];
        while (! stop)
            if (sendWirelessCommand(55, id, 50, devices, answer))
                ++polls;
    });
    while (polls.load() == 0)
        std::this_thread::yield();
    HexRegion region;
    region.start = 0x40000;
    region.end = 0x40000 + 256 * 1024;
    region.bytes.assign(256 * 1024, 0x3C);
    const bool programmed = link.ProgramRegion(region, true, 1, false, 0);
    stop = true;
    poller.join();
    EXPECT_TRUE(programmed);
}

TEST_F(ProtocolTest, CreditNamingAnotherRegionIsIgnoredAndAddressZeroIsTaken)
{
    for (const auto& [address, ok] : { std::pair { 0x4000u, false }, std::pair { 0u, true } })
    {
        sim.creditAddress = address;
        HexRegion region;
        region.start = 0x8000;
        region.end = 0x8100;
        region.bytes.assign(256, 0x42);
        const auto before = clock.nowMs();
        EXPECT_EQ(link.ProgramRegion(region, false, 0, false, 1), ok) << address;
        if (! ok)
        {
            EXPECT_GE(clock.nowMs() - before, creditLimitMs);
        }
    }
}

TEST_F(ProtocolTest, HexPhaseProgramsOnlyWhatDiffers)
{
    const auto image = randomBytes(512, 5);
    const auto text = hexImage({ { 0x0000, image } });
    std::vector<int> progress;
    const auto onRegion = [&progress](int regions) { progress.push_back(regions); };

    // Radio memory empty: a header-only request opens the reprogramming, then the region.
    auto stream = streamOf(text);
    EXPECT_EQ(link.ProgramHexImage(&stream, true, true, onRegion), WirelessUpdateLink::HexOutcome::complete);
    auto headers = sim.headers();
    ASSERT_EQ(headers.size(), 2u);
    EXPECT_EQ(headers[0].headerOnly, 1);
    EXPECT_EQ(headers[1].radioFlag, 1);
    EXPECT_EQ(progress, std::vector<int> { 1 });
    EXPECT_EQ(sim.count(1, 104), 1);

    // Now it matches: nothing is programmed.
    auto again = streamOf(text);
    EXPECT_EQ(link.ProgramHexImage(&again, true, false, onRegion), WirelessUpdateLink::HexOutcome::complete);
    EXPECT_EQ(sim.headers().size(), 2u);

    // A device that stores the bytes wrongly: mismatching after programming.
    sim.corruptRegions = true;
    auto mainStream = streamOf(text);
    EXPECT_EQ(link.ProgramHexImage(&mainStream, false, false, onRegion), WirelessUpdateLink::HexOutcome::mismatching);
    headers = sim.headers();
    EXPECT_EQ(headers.back().code, 'P');
    EXPECT_EQ(headers.back().mainFlag, 1);

    EXPECT_EQ(link.ProgramHexImage(nullptr, false, false, onRegion), WirelessUpdateLink::HexOutcome::complete);
}

TEST_F(ProtocolTest, ApplicationTransferFollowsTheDevicesOffsets)
{
    constexpr std::size_t size = 702976;
    const auto image = randomBytes(size, 6);
    sim.applicationSize = (std::uint32_t) size;
    auto stream = streamOf(image);
    link.transferOffset = 0;
    int blocks = 0, calls = 0;
    bool complete = false;
    ASSERT_TRUE(link.OtaProgramFile(
        &stream, [&](int n) { blocks = n; ++calls; }, [&] { complete = true; }));
    EXPECT_TRUE(complete);
    EXPECT_EQ(blocks, 458);
    const auto offsets = sim.blockOffsets();
    ASSERT_EQ(offsets.size(), 457u);
    EXPECT_EQ(offsets.back(), 701952u - 1536u);
    EXPECT_EQ(calls, 457);
    // Everything up to the last whole block arrived as sent; the last 1024 bytes are never sent.
    const auto app = sim.application();
    EXPECT_TRUE(cmpEqual(juce::MemoryBlock(image.getData(), 701952), std::vector<std::uint8_t>(app.begin(), app.begin() + 701952)));
}

TEST_F(ProtocolTest, TransferEndStatusDecides)
{
    const auto image = randomBytes(1536 * 4, 8);
    sim.applicationSize = 1536 * 4;
    for (const auto& [status, ok] : { std::pair { 'D', true }, std::pair { 'O', true }, std::pair { 'R', true },
                                      std::pair { 'E', false } })
    {
        sim.endStatus = (std::uint8_t) status;
        sim.offsetScript = { 1536 * 3 }; // the device jumps to the last block, then ends
        auto stream = streamOf(image);
        link.transferOffset = 0;
        sendWirelessCommand(79, id, 5000, devices, link.commandAnswer, clock); // resets the device's script
        EXPECT_EQ(link.OtaProgramFile(&stream, {}, {}), ok) << status;
    }
}

// A second reply to a block waits when the next block goes: it is dropped before that block is
// sent, and each block follows the reply to itself.
TEST_F(ProtocolTest, AReplyLeftFromTheBlockBeforeIsNotTakenForTheNextBlocks)
{
    const auto image = randomBytes(1536 * 4, 10);
    sim.applicationSize = 1536 * 4;
    sim.onBlockReply = [this](std::vector<std::uint8_t> reply) {
        sim.send(reply);
        sim.send(reply);
    };
    sendWirelessCommand(79, id, 5000, devices, link.commandAnswer, clock); // resets the device's offset
    const auto before = sim.blockOffsets().size();
    auto stream = streamOf(image);
    link.transferOffset = 0;
    EXPECT_TRUE(link.OtaProgramFile(&stream, {}, {}));
    const auto offsets = sim.blockOffsets();
    EXPECT_EQ(std::vector<std::uint32_t>(offsets.begin() + (std::ptrdiff_t) before, offsets.end()),
              (std::vector<std::uint32_t> { 0, 1536, 3072, 4608 }));
    const auto app = sim.application();
    ASSERT_GE(app.size(), image.getSize());
    EXPECT_TRUE(std::equal(app.begin(), app.begin() + (std::ptrdiff_t) image.getSize(),
                           static_cast<const std::uint8_t*>(image.getData())));
}

// The second block's reply comes late or never: the transfer waits for it on the clock, up to
// the block's limit, and then fails.
TEST_F(ProtocolTest, ABlockReplyIsAwaitedOnTheClockUpToItsLimit)
{
    const auto image = randomBytes(1536 * 4, 11);
    sim.applicationSize = 1536 * 4;
    struct Case
    {
        const char* what;
        int lateMs; // negative: never
        bool ok;
        std::int64_t waitedMs;
        std::size_t blocks;
    };
    const Case cases[] = {
        { "a reply 1000 ms late", 1000, true, 1000, 4 },
        { "a reply just inside the limit", blockReplyLimitMs - 1, true, blockReplyLimitMs - 1, 4 },
        { "no reply", -1, false, blockReplyLimitMs, 2 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int replies = 0;
        sim.onBlockReply = [&](std::vector<std::uint8_t> reply) {
            if (++replies != 2)
                sim.send(std::move(reply));
            else if (c.lateMs >= 0)
                clock.after(c.lateMs, [this, reply] { sim.send(reply); });
        };
        sendWirelessCommand(79, id, 5000, devices, link.commandAnswer, clock); // resets the device's offset
        const auto before = sim.blockOffsets().size();
        auto stream = streamOf(image);
        link.transferOffset = 0;
        const auto start = clock.nowMs();
        EXPECT_EQ(link.OtaProgramFile(&stream, {}, {}), c.ok);
        EXPECT_EQ(clock.nowMs() - start, c.waitedMs);
        EXPECT_EQ(sim.blockOffsets().size() - before, c.blocks);
    }
}

// A device that goes while its block's reply is awaited ends the transfer at once.
TEST_F(ProtocolTest, ADeviceThatGoesDuringABlocksWaitEndsTheTransfer)
{
    const auto image = randomBytes(1536 * 4, 12);
    sim.applicationSize = 1536 * 4;
    int replies = 0;
    sim.onBlockReply = [&](std::vector<std::uint8_t> reply) {
        if (++replies != 2)
            sim.send(std::move(reply));
        else
            clock.after(100, [this] {
                sim.unplug();
                devices.Scan();
            });
    };
    auto stream = streamOf(image);
    link.transferOffset = 0;
    const auto start = clock.nowMs();
    EXPECT_FALSE(link.OtaProgramFile(&stream, {}, {}));
    EXPECT_EQ(clock.nowMs() - start, 100) << "no waiting for a device that is gone";
    EXPECT_EQ(sim.blockOffsets().size(), 2u);
}

// An entry whose length no device takes (past the largest image, past the transfer's 32-bit
// offsets, or not known at all) sends nothing and ends false; the largest image is sent.
TEST_F(ProtocolTest, ApplicationImagesNoDeviceTakesSendNothing)
{
    struct Case
    {
        const char* what;
        juce::int64 length;
        bool sent;
    };
    const Case cases[] = {
        { "the largest image", largestApplicationImage, true },
        { "a byte more", (juce::int64) largestApplicationImage + 1, false },
        { "two blocks past 4 GiB", (1ll << 32) + 2 * blockLength, false },
        { "an unknown length", -1, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // The device ends the transfer after the last whole block of what it was told.
        sim.applicationSize = (std::uint32_t) c.length;
        sim.endStatus = 'D';
        sendWirelessCommand(79, id, 5000, devices, link.commandAnswer, clock); // resets the device's script
        const auto before = sim.blockOffsets().size();
        EntryOfLength entry(c.length);
        link.transferOffset = 0;
        bool complete = false;
        EXPECT_EQ(link.OtaProgramFile(&entry, {}, [&] { complete = true; }), c.sent);
        EXPECT_FALSE(complete);
        const auto blocks = sim.blockOffsets().size() - before;
        EXPECT_EQ(blocks, c.sent ? (std::size_t) largestApplicationImage / blockLength : 0u);
    }
}

// The device names the block it wants next. Asking for blocks again is its right; naming one
// offset for good ends the transfer after four times the image's blocks.
TEST_F(ProtocolTest, ADeviceThatKeepsNamingOneBlockEndsTheTransfer)
{
    const auto image = randomBytes(1536 * 4, 9);
    sim.applicationSize = 1536 * 4;
    struct Case
    {
        const char* what;
        std::vector<std::uint32_t> script;
        bool ok;
        std::size_t blocks;
    };
    const Case cases[] = {
        { "every block asked for twice", { 0, 1536, 1536, 3072, 3072, 4608, 4608 }, true, 8 },
        { "the first block for good", std::vector<std::uint32_t>(200, 0), false, 16 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        sim.offsetScript = c.script;
        sendWirelessCommand(79, id, 5000, devices, link.commandAnswer, clock); // resets the device's script
        const auto before = sim.blockOffsets().size();
        auto stream = streamOf(image);
        link.transferOffset = 0;
        EXPECT_EQ(link.OtaProgramFile(&stream, {}, {}), c.ok);
        EXPECT_EQ(sim.blockOffsets().size() - before, c.blocks);
    }
}

} // namespace
} // namespace tessiv::test
