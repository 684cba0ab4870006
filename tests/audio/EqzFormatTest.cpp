/*
 * Builds small EQZ files out of Ogg pages and checks what the format's reader makes of them. Pages
 * with serial 0 carry one level sample a byte, pages with serial 1 carry 16-byte event entries
 * that end up as cue metadata, and serial 7 stands for a foreign stream. A test puts its bytes
 * together with page() and entry(), and open() writes them to a file and returns the reader.
 * Entries count as one second apart, so entry i lies at sample (i + 1) * 15.625, rounded.
 */
#include "support/OggTestPages.h"

#include "audio/formats/EQZEncoderAudioFormat.h"

#include <gtest/gtest.h>

#include <memory>

using namespace tessiv::test;
using quor::EQZEncoderAudioFormat;

namespace {

// One 16-byte event entry: type, status word at bytes 3-4, the rest unused.
std::vector<uint8_t> entry(uint8_t type, uint16_t status)
{
    // The filler is not zero, so a reader that took an unused byte into account would give other
    // results.
    std::vector<uint8_t> e(16, 0xEE);
    e[0] = type;
    // The status word is stored low byte first: 0x07E0 becomes 0xE0 at byte 3 and 0x07 at byte 4.
    e[3] = uint8_t(status);
    e[4] = uint8_t(status >> 8);
    return e;
}

// Quality sits in bits 2 to 9, so its two lowest bits are dropped, and bit 10 is the user marker:
// status(992, true) is 0x3E0 + 0x400 = 0x7E0. The values used below bracket the limit for a
// dropout: 992 counts as one, 1000 does not.
uint16_t status(unsigned quality, bool user)
{
    return uint16_t((quality & 0x3FC) | (user ? 0x400 : 0));
}

class EqzFormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = makeTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    // The cast gives the tests beginGranule and endGranule, which the base reader lacks. It relies
    // on the format returning its own Reader type. A second call in the same test replaces the
    // file's content.
    std::unique_ptr<EQZEncoderAudioFormat::Reader> open(const std::vector<uint8_t>& bytes)
    {
        const std::string path = folder + "/levels.EQZ";
        writeFile(path, bytes);
        return std::unique_ptr<EQZEncoderAudioFormat::Reader>(static_cast<EQZEncoderAudioFormat::Reader*>(
            format.createReaderFor(new juce::FileInputStream(juce::File(path)), true)));
    }

    // Makes a page that holds one packet. The flags are Ogg's: 0x02 marks a stream's first page
    // and 0x04 its last.
    static std::vector<uint8_t> page(uint32_t serial, uint8_t flags, uint64_t granule, std::vector<uint8_t> payload)
    {
        OggPageLayout pageLayout;
        pageLayout.serial = serial;
        pageLayout.flags = flags;
        pageLayout.granule = granule;
        pageLayout.packets = { std::move(payload) };
        return makeOggPage(pageLayout);
    }

    EQZEncoderAudioFormat format;
    std::string folder;
};

TEST_F(EqzFormatTest, FormatDescribesItself)
{
    EXPECT_EQ(format.getFormatName(), "EQZ file");
    EXPECT_TRUE(format.getFileExtensions().contains(".EQZ"));
    EXPECT_FALSE(format.canDoStereo());
    EXPECT_TRUE(format.canDoMono());
    EXPECT_FALSE(format.isCompressed());
}

TEST_F(EqzFormatTest, LevelsReadAsSamplesAndZerosPastTheEnd)
{
    std::vector<uint8_t> file = page(0, 0x02, 0, { 'h', 'e', 'a', 'd' }); // carries nothing
    append(file, page(0, 0x00, 100, { 255, 128, 0, 1 }));
    append(file, page(7, 0x00, 100, { 9, 9, 9 })); // another stream: passed over
    append(file, page(0, 0x04, 200, { 2, 3 }));
    auto reader = open(file);
    EXPECT_EQ(reader->sampleRate, 15.625);
    EXPECT_EQ(reader->numChannels, 1u);
    ASSERT_EQ(reader->lengthInSamples, 6);
    EXPECT_EQ(reader->beginGranule, 0);
    EXPECT_EQ(reader->endGranule, 200);
    std::vector<int> out(10, -1);
    int* channels[] = { out.data() };
    ASSERT_TRUE(reader->readSamples(channels, 1, 0, 0, 10));
    // A level byte is shifted up by 23 bits, so 255 gives 2139095040 and stays positive. The last
    // four places lie past the six samples and must turn from -1 to zero.
    const std::vector<int> expected = { 2139095040, 1073741824, 0, 1 << 23, 2 << 23, 3 << 23, 0, 0, 0, 0 };
    EXPECT_EQ(out, expected);
    EXPECT_FALSE(reader->metadataValues.containsKey("NumCuePoints"));
}

TEST_F(EqzFormatTest, EventsBecomeCueMetadata)
{
    std::vector<uint8_t> events;
    append(events, entry(0, status(1000, false))); // 0: good signal, nothing
    append(events, entry(1, status(500, false)));  // 1: dropout at 2 s
    append(events, entry(2, status(100, true)));   // 2: not an event type, still counted
    append(events, entry(0, status(992, true)));   // 3: dropout and user marker at 4 s
    append(events, entry(1, status(1020, true)));  // 4: user marker at 5 s
    std::vector<uint8_t> file = page(1, 0x02, 0, {});
    append(file, page(0, 0, 0, std::vector<uint8_t>(80, 10)));
    append(file, page(1, 0, 0, events));
    auto reader = open(file);
    const auto& m = reader->metadataValues;
    EXPECT_EQ(m["NumCuePoints"], "4");
    EXPECT_EQ(m["NumCueLabels"], "4");
    // Entry 1 lies at 31.25 and gives 31, entry 3 at 62.5 gives 63, and entry 4 at 78.125 gives
    // 78. Entry 3 is both kinds at once and makes two cues, the dropout first.
    const struct
    {
        const char* offset;
        const char* label;
    } expected[] = { { "31", "Dropout" }, { "63", "Dropout" }, { "63", "User" }, { "78", "User" } };
    for (int i = 0; i < 4; ++i)
    {
        // Cues are numbered by themselves, not by entry: Cue0 comes from entry 1, since entry 0
        // gives none.
        const juce::String n(i);
        EXPECT_EQ(m["Cue" + n + "Identifier"], n);
        EXPECT_EQ(m["Cue" + n + "Offset"], expected[i].offset) << i;
        EXPECT_EQ(m["Cue" + n + "Order"], expected[i].offset) << i;
        EXPECT_EQ(m["CueLabel" + n + "Identifier"], n);
        EXPECT_EQ(m["CueLabel" + n + "Text"], expected[i].label) << i;
    }
}

TEST_F(EqzFormatTest, FirstEntryIsOneSecondIn)
{
    std::vector<uint8_t> file = page(1, 0, 0, entry(0, status(0, false)));
    auto reader = open(file);
    EXPECT_EQ(reader->metadataValues["Cue0Offset"], "16"); // 15.625 rounded half away from zero
}

TEST_F(EqzFormatTest, AnEventPageCutShortGivesOnlyTheEntriesItHolds)
{
    // The last page claims four entries; the file ends inside the second. The missing bytes are
    // no entries, so they are no dropouts either.
    std::vector<uint8_t> events = entry(1, status(500, false));
    append(events, entry(0, status(1020, true)));
    append(events, entry(1, status(1020, true)));
    append(events, entry(1, status(1020, true)));
    auto file = page(1, 0, 0, events);
    // Four entries take 64 bytes and 38 are cut off, leaving 26: the first entry and 10 bytes of
    // the second. The second one's type and status are still there, yet an incomplete entry must
    // give no cue.
    file.resize(file.size() - 2 * 16 - 6);
    auto reader = open(file);
    const auto& m = reader->metadataValues;
    EXPECT_EQ(m["NumCuePoints"], "1");
    EXPECT_EQ(m["CueLabel0Text"], "Dropout");
    EXPECT_FALSE(m.containsKey("Cue1Offset"));
}

TEST_F(EqzFormatTest, EntriesSplitAcrossPagesAtUnitBoundaries)
{
    // A 24-byte page after an even unit count: one entry read at byte 0; the next page is
    // then read from byte 8 of each 16-byte step.
    std::vector<uint8_t> first = entry(0, status(0, false));
    first.resize(24, 0); // plus the first half of the next entry
    std::vector<uint8_t> second(8, 0);
    append(second, entry(1, status(0, true)));
    second.resize(24, 0);
    std::vector<uint8_t> file = page(1, 0, 0, first);
    append(file, page(1, 0, 0, second));
    auto reader = open(file);
    const auto& m = reader->metadataValues;
    // The first page gives one dropout. The entry at byte 8 of the second page has quality 0 and
    // the user bit, so it gives a dropout and a user cue, both at 2 s.
    ASSERT_EQ(m["NumCuePoints"], "3");
    EXPECT_EQ(m["CueLabel0Text"], "Dropout");
    EXPECT_EQ(m["Cue0Offset"], "16");
    EXPECT_EQ(m["CueLabel1Text"], "Dropout");
    EXPECT_EQ(m["CueLabel2Text"], "User");
    EXPECT_EQ(m["Cue1Offset"], "31");
}

TEST_F(EqzFormatTest, UnreadableInputs)
{
    auto empty = open({});
    EXPECT_EQ(empty->sampleRate, 15.625);
    EXPECT_EQ(empty->numChannels, 1u);
    EXPECT_EQ(empty->lengthInSamples, 0);

    const std::vector<uint8_t> bytes = page(0, 0, 0, { 1, 2, 3 });
    // A stream that is not a file still gets a reader, but one without rate or channels, so it is
    // held by its base type here.
    std::unique_ptr<juce::AudioFormatReader> memory(
        format.createReaderFor(new juce::MemoryInputStream(bytes.data(), bytes.size(), true), true));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->sampleRate, 0.0);
    EXPECT_EQ(memory->numChannels, 0u);

    // Garbage before, between and after pages, a granule of -1 and a truncated last page.
    std::vector<uint8_t> messy(13, 'z');
    append(messy, page(0, 0, 5, { 7, 7 }));
    // A capture pattern with no page behind it: the reader must not skip the real page that
    // follows directly.
    append(messy, { 'O', 'g', 'g', 'S', 0 });
    append(messy, page(0, 0, ~uint64_t(0), { 99 }));
    append(messy, page(0, 0, 5, { 8 }));
    auto tail = page(0, 0, 5, std::vector<uint8_t>(50, 6));
    // The Ogg header takes 27 bytes and one length byte, so 12 of the 50 payload bytes remain. The
    // page still counts as 50 samples. The page with granule -1 adds none, as its 99 is missing
    // from the samples read below.
    tail.resize(40);
    append(messy, tail);
    auto reader = open(messy);
    EXPECT_EQ(reader->lengthInSamples, 3 + 50); // the cut page's missing bytes read as zeros
    std::vector<int> out(3);
    int* channels[] = { out.data() };
    reader->readSamples(channels, 1, 0, 0, 3);
    EXPECT_EQ(out, std::vector<int>({ 7 << 23, 7 << 23, 8 << 23 }));
}

} // namespace
