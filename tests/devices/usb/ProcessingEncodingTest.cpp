// The processing records' device forms. Every expected word and value below was computed in
// Python (python3, its own double-precision math, float32 through struct) from the stated rules
// and the tables, not from this code.
#include "devices/usb/ProcessingEncoding.h"
#include "devices/usb/ProcessingTables.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

using namespace usbfx;

namespace {

// Puts four little-endian bytes together as unsigned, so that a top byte of 0x80 or more is not
// shifted into the sign of a signed int, and converts once at the end. The bytes 00 00 EC FF give
// 0xFFEC0000, which is -1310720. The caller must have four readable bytes at d.
std::int32_t wordOf(const std::uint8_t* d)
{
    return (std::int32_t) ((std::uint32_t) d[0] | ((std::uint32_t) d[1] << 8) | ((std::uint32_t) d[2] << 16)
                           | ((std::uint32_t) d[3] << 24));
}

// 26 answer bytes with a word at data byte 0.
std::array<std::uint8_t, dataLength> answerWithWord(std::int32_t w)
{
    // Bytes 4 to 25 stay zero, so a decoder that took its word from a wrong offset would read 0
    // and fail the expected value.
    std::array<std::uint8_t, dataLength> d {};
    const auto u = (std::uint32_t) w;
    for (int k = 0; k < 4; ++k)
        d[(std::size_t) k] = (std::uint8_t) (u >> (8 * k));
    return d;
}

} // namespace

// Pins both ends of each table and rows through the middle to literal words. The order and segment
// tests below allow a unit of error or check only direction, so a row changed by one could pass
// them and would be caught here.
TEST(ProcessingTables, HoldTheKnownRowsExactly)
{
    struct Row
    {
        int row;
        std::int32_t threshold, attack, release, gain, level, tuneA, tuneB;
    };
    const Row rows[] = {
        { 0, 0, 225591296, 1966080, 0, 0, 184549376, 603979776 },
        { 1, 1638400, 102526484, 1900544, 3684222, 0, 186346934, 603979776 },
        { 2, 2490368, 101728256, 1849684, 23026393, 1048576, 188144493, 603979776 },
        { 32, 33357824, 57522913, 1051581, 165025528, 49736448, 246451517, 603979776 },
        { 64, 80936960, 21992570, 576701, 337017493, 107748608, 343643665, 622492566 },
        { 96, 150077440, 8408924, 317219, 534805032, 176423680, 480754017, 671088640 },
        { 128, 251789312, 3215851, 175454, 753987951, 260583680, 600983844, 707039817 },
        { 160, 406257664, 1266155, 97986, 991918402, 369308928, 819087652, 840658358 },
        { 192, 655753216, 467927, 55677, 1273668256, 523136000, 1035559194, 1142007737 },
        { 224, 1109458944, 215613, 32542, 1593815118, 788711936, 1260687945, 1550694107 },
        { 254, 2091253760, 77987, 20500, 1948987439, 2073890816, 1560859612, 2127813807 },
        { 255, 2147287040, 73400, 20195, 1961013347, 2147483647, 1409286144, 2147483647 },
    };
    for (const auto& r : rows)
    {
        const auto i = (std::size_t) r.row;
        SCOPED_TRACE("row " + std::to_string(r.row));
        EXPECT_EQ(thresholdTable[i], r.threshold);
        EXPECT_EQ(compressorAttackTable[i], r.attack);
        EXPECT_EQ(compressorReleaseTable[i], r.release);
        EXPECT_EQ(makeUpGainTable[i], r.gain);
        EXPECT_EQ(levelTable[i], r.level);
        EXPECT_EQ(exciterTuneTableA[i], r.tuneA);
        EXPECT_EQ(exciterTuneTableB[i], r.tuneB);
    }
}

// The reads search these tables for the first row that fits a word, which gives one clear answer
// only while a table runs in one direction. Threshold and make-up gain rise and attack and release
// fall, so a row out of order would make part of its table unreachable.
TEST(ProcessingTables, KeepTheirOrderAndShape)
{
    // Stops at 254 because each pass compares a row with the one after it.
    for (int i = 0; i < 255; ++i)
    {
        SCOPED_TRACE("row " + std::to_string(i));
        const auto r = (std::size_t) i;
        // Threshold words are whole multiples of 65536: row 1 is 1638400, which is 25 x 65536.
        EXPECT_EQ(thresholdTable[r] % 65536, 0);
        EXPECT_LT(thresholdTable[r], thresholdTable[r + 1]);
        EXPECT_GT(compressorAttackTable[r], compressorAttackTable[r + 1]);
        EXPECT_GT(compressorReleaseTable[r], compressorReleaseTable[r + 1]);
        EXPECT_LE(makeUpGainTable[r], makeUpGainTable[r + 1]);
        // Rows 0 and 1 of the level table are both 0, so the strict rise starts at row 1.
        if (i >= 1)
        {
            EXPECT_LT(levelTable[r], levelTable[r + 1]);
        }
        // Equal neighbours are allowed here because tune B has flat stretches, such as rows 0 to
        // 55, which all hold 603979776.
        EXPECT_LE(exciterTuneTableB[r], exciterTuneTableB[r + 1]);
        // The pair 254 and 255 is left out of the rise because tune A drops there; that drop has
        // its own check after the loop.
        if (i < 254)
        {
            EXPECT_LT(exciterTuneTableA[r], exciterTuneTableA[r + 1]);
        }
    }
    EXPECT_LT(exciterTuneTableA[255], exciterTuneTableA[254]) << "row 255 of tune A lies below row 254";
    EXPECT_GT(compressorAttackTable[0], 2 * compressorAttackTable[1]) << "row 0 far above row 1";
}

// Between two anchors the gain words lie on a straight line. Row 32 falls between rows 25 and 54:
// 128947803 + 149464862 x 7 / 29 is 165025528.3, and the table holds 165025528. The tolerance of
// one unit covers the lost fraction.
TEST(ProcessingTables, MakeUpGainRowsLieOnTheirSegments)
{
    const std::vector<std::pair<int, std::int64_t>> anchors = { { 2, 23026393 },     { 25, 128947803 },
                                                                { 54, 278412665 },   { 82, 442506185 },
                                                                { 111, 633696654 },  { 139, 831823496 },
                                                                { 170, 1068154071 }, { 198, 1329717579 },
                                                                { 227, 1624287911 }, { 255, 1961013347 } };
    for (std::size_t k = 0; k + 1 < anchors.size(); ++k)
    {
        const auto [a, wa] = anchors[k];
        const auto [b, wb] = anchors[k + 1];
        // Both ends are included, so an inner anchor is checked against the segment before it and
        // the one after it.
        for (int r = a; r <= b; ++r)
        {
            const double line = (double) wa + (double) (wb - wa) * (r - a) / (b - a);
            EXPECT_NEAR((double) makeUpGainTable[(std::size_t) r], line, 1.0) << "row " << r;
        }
    }
    // From 1 dB on the anchors are the linear gains less one, in units of 2^-30.
    for (int dB = 1; dB <= 9; ++dB)
    {
        // The anchor's place in the list is its gain in dB, which holds from place 1 on, so
        // inserting an anchor would shift this check. For 1 dB, 128947803 / 2^30 is 0.1201, and 20
        // log10(1.1201) is 0.985, inside the 0.03 allowed.
        const double word = (double) anchors[(std::size_t) dB].second;
        EXPECT_NEAR(20.0 * std::log10(1.0 + word / 1073741824.0), dB, 0.03);
    }
}

TEST(ProcessingTables, TuneRowsLieOnTheirSegments)
{
    // Row r of a segment starting at f: trunc((first + (r - f) x step) x 2^24), within one unit.
    struct Segment
    {
        // Both row numbers are inclusive. The start value and the step per row are in units of
        // 2^24: row 1 of tune A is (11 + 3/28) x 16777216 = 186346934.86, cut to 186346934. The
        // segments leave no gap from row 0 to 254; row 255 follows no segment in either table and
        // is pinned by the known rows.
        int first, last;
        double word, step;
    };
    const Segment a[] = { { 0, 26, 11, 3.0 / 28 },     { 27, 55, 14, 4.0 / 29 },   { 56, 83, 18, 9.0 / 29 },
                          { 84, 112, 27, 4.0 / 29 },   { 113, 140, 31, 9.0 / 28 }, { 141, 168, 40, 13.0 / 28 },
                          { 169, 197, 53, 11.0 / 29 }, { 198, 226, 64, 3.0 / 7 },   { 227, 254, 76 + 8.0 / 29, 18.0 / 29 } };
    const Segment b[] = { { 0, 55, 36, 0 },           { 56, 83, 36, 4.0 / 29 },   { 84, 112, 40, 0 },
                          { 113, 140, 40, 1.0 / 7 },  { 141, 168, 44, 9.0 / 28 }, { 169, 197, 53, 19.0 / 29 },
                          { 198, 225, 72, 11.0 / 14 }, { 226, 254, 94, 34.0 / 29 } };
    // The segment list is taken by generic reference so that it keeps its array size: the loop
    // then works for the nine segments of tune A and the eight of tune B.
    const auto check = [](const std::array<std::int32_t, 256>& table, const auto& segments) {
        for (const auto& s : segments)
            for (int r = s.first; r <= s.last; ++r)
                EXPECT_NEAR((double) table[(std::size_t) r], std::trunc((s.word + (r - s.first) * s.step) * 16777216.0),
                            1.0)
                    << "row " << r;
    };
    check(exciterTuneTableA, a);
    check(exciterTuneTableB, b);
    // The segment from row 198 ends on a whole number, 64 + 28 x 3/7 = 76, so this row is compared
    // exactly and without the one-unit tolerance.
    EXPECT_EQ(exciterTuneTableA[226], 76 * 16777216);
}

// Q16 scales by 65536 and Q31 by 2^31, and both cut toward zero. For -1e-9 the Q31 product is
// -2.147 and gives -2, where rounding down would give -3; the Q16 product is a tiny negative and
// gives 0, not -1.
TEST(FixedPointWords, TruncateTowardZeroAndSaturate)
{
    struct Case
    {
        const char* what;
        double x;
        std::int32_t q16, q31;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The smallest word is written as -2147483647 - 1 because 2147483648 does not fit an int
    // literal. NaN goes to that word, so it does not turn into silence or zero; callers that want
    // another result must handle NaN before converting.
    const Case cases[] = {
        { "half", 0.5, 32768, 1073741824 },
        { "one", 1.0, 65536, 2147483647 },            // Q1.31 saturates, not -2^31
        { "minus one", -1.0, -65536, -2147483647 - 1 }, // exactly representable
        { "tiny negative", -1e-9, 0, -2 },
        { "-100 dB", 1e-5, 0, 21474 },
        { "large", 40000.0, 2147483647, 2147483647 },
        { "large negative", -40000.0, -2147483647 - 1, -2147483647 - 1 },
        { "NaN", nan, -2147483647 - 1, -2147483647 - 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(toQ16(c.x), c.q16);
        EXPECT_EQ(toQ31(c.x), c.q31);
    }
    EXPECT_DOUBLE_EQ(fromQ16(-98304), -1.5);
    EXPECT_DOUBLE_EQ(fromQ31(1073741824), 0.5);
    // Levels have a floor of -100 dB, the level of 1e-5. The input 9.9e-6 would be about -100.09
    // dB and is held at the floor, as are zero, negative numbers and NaN, for which the logarithm
    // gives no usable level.
    EXPECT_EQ(levelDbOf(0.0), -100.0);
    EXPECT_EQ(levelDbOf(9.9e-6), -100.0);
    EXPECT_EQ(levelDbOf(-1.0), -100.0);
    EXPECT_EQ(levelDbOf(nan), -100.0);
    EXPECT_DOUBLE_EQ(levelDbOf(0.1), -20.0);
}

// The row conversion wraps and does not clamp: 300 becomes 300 - 256 = 44 and -1 becomes 255,
// while -0.9 is first cut to 0. An encoder therefore has to bring a value into its range before it
// asks for a row.
TEST(TableRows, AreTheLowEightBitsOfTheTruncatedConversion)
{
    EXPECT_EQ(tableRow(255.9), 255);
    EXPECT_EQ(tableRow(-0.9), 0);
    EXPECT_EQ(tableRow(300.0), 44);
    EXPECT_EQ(tableRow(-1.0), 255);
    EXPECT_EQ(tableRow(std::numeric_limits<double>::quiet_NaN()), 0);
    // An infinity is expected to act like a very large finite number that still fits 64 bits. Only
    // this agreement is checked, not which row comes out.
    EXPECT_EQ(tableRow(std::numeric_limits<double>::infinity()), tableRow(9.0e18));
    EXPECT_EQ(tableRow(-std::numeric_limits<double>::infinity()), tableRow(-9.0e18));
}

// In a rising table the row is the first whose word is not below the one read: 80936960 is
// threshold row 64, -60 x 64 / 255 = -15.06 dB, and one more moves to row 65. In a falling table
// it is the first whose word is not above it: 77986 lies under attack row 254 (77987), so it takes
// row 255, which is 10 ms.
TEST(CompressorReads, LookUpTheFirstFittingRowOfRowsUpTo254)
{
    struct Case
    {
        std::int32_t word;
        float threshold, attack, release, gain;
    };
    const Case cases[] = {
        { 0, 0.0f, 10.0f, 199.99998474121094f, 0.0f },
        { 2147483647, -60.0f, 0.10000000149011612f, 5.0f, 9.0f },
        { 80936960, -15.058823585510254f, 0.13111339509487152f, 5.0f, 0.529411792755127f },
        { 80936961, -15.29411792755127f, 0.13111339509487152f, 5.0f, 0.529411792755127f },
        { 77986, -0.23529411852359772f, 10.0f, 61.07419204711914f, 0.03529411926865578f },
        { 225591296, -28.705883026123047f, 0.10000000149011612f, 5.0f, 1.5529412031173706f },
        { 3215851, -1.4117647409439087f, 1.009070634841919f, 5.0f, 0.03529411926865578f },
        { 175454, -0.23529411852359772f, 6.482831001281738f, 31.85233497619629f, 0.03529411926865578f },
        { 753987951, -47.29411697387695f, 0.10000000149011612f, 5.0f, 4.5176472663879395f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("word " + std::to_string(c.word));
        EXPECT_EQ(thresholdFromDevice(c.word), c.threshold);
        EXPECT_EQ(compressorAttackFromDevice(c.word), c.attack);
        EXPECT_EQ(compressorReleaseFromDevice(c.word), c.release);
        EXPECT_EQ(makeUpGainFromDevice(c.word), c.gain);
    }
    EXPECT_LT(compressorAttackFromDevice(77987), 10.0f) << "row 254 itself, not the 10 ms of row 255";
}

// The reads find a word's row without searching the table; the row must still be the one the
// search gives, for the tables' own words and their neighbours and for words at every place the
// finder divides the words (each 64th of a power of two).
TEST(CompressorReads, FindTheRowTheTableSearchGivesForAnyWord)
{
    std::vector<std::int32_t> words { std::numeric_limits<std::int32_t>::min(), -1, 0,
                                      std::numeric_limits<std::int32_t>::max() };
    // The offset is 64 bits wide, so the sum cannot overflow before the range check, and the cast
    // to 32 bits comes after it. The words one below and one above an entry are where a finder
    // that is off by one row would show.
    for (const auto* table : { &thresholdTable, &compressorAttackTable, &compressorReleaseTable, &makeUpGainTable })
        for (const auto w : *table)
            for (const std::int64_t d : { -1, 0, 1 })
                if (w + d >= std::numeric_limits<std::int32_t>::min() && w + d <= std::numeric_limits<std::int32_t>::max())
                    words.push_back((std::int32_t) (w + d));
    for (int length = 0; length < 31; ++length)
        for (std::int64_t step = 0; step < 64; ++step)
        {
            // For length 10 and step 3 this is 1024 + 3072 / 64 = 1072, and the word before it,
            // 1071, ends the previous division. Below length 6 several steps give the same word,
            // which only repeats a check. The largest, at length 30 and step 63, is 2130706432 and
            // still fits 32 bits.
            const std::int64_t w = (std::int64_t { 1 } << length) + (step << length) / 64;
            words.push_back((std::int32_t) w);
            words.push_back((std::int32_t) (w - 1));
        }

    // The list holds some seven thousand words, so the checks assert and stop at the first that
    // disagrees. The floats are compared exactly, which works only while the expected side
    // computes in double and narrows once at the end, as the reads do.
    for (const auto w : words)
    {
        SCOPED_TRACE("word " + std::to_string(w));
        ASSERT_EQ(thresholdFromDevice(w), (float) (-60.0 * lookupAscending(thresholdTable, w) / 255.0));
        ASSERT_EQ(makeUpGainFromDevice(w), (float) (9.0 * lookupAscending(makeUpGainTable, w) / 255.0));
        const auto attackRow = lookupDescending(compressorAttackTable, w);
        ASSERT_EQ(compressorAttackFromDevice(w), (float) (0.1 * std::pow(10.0, 2.0 * attackRow / 255.0)));
        const auto releaseRow = lookupDescending(compressorReleaseTable, w);
        // The exponent is a float constant widened to double. It lies just under log10(40), so row
        // 255 reads as 199.99998 ms and not 200; writing the constant as a double would change the
        // expected values.
        ASSERT_EQ(compressorReleaseFromDevice(w),
                  (float) (5.0 * std::pow(10.0, releaseRow / 255.0 * (double) 1.60206f)));
    }
}

// A value becomes a row, and the row becomes a table word; the ratio alone sends the row itself as
// one byte. A gain of 2 dB is 2 x 255 / 9 = 56.67, so row 56, whose word is 290133630. A ratio of
// 2 is (2 - 1.5) x 255 / 3 = 42.5, so byte 42.
TEST(CompressorParameters, SecondKindWritesTableWordsAndBytes)
{
    struct Case
    {
        int index;
        float value;
        std::int32_t word; // or the byte, for the ratio
    };
    const Case cases[] = {
        { 1, -60.0f, 2147287040 }, { 1, -45.5f, 666632192 }, { 1, -30.0f, 247726080 },   { 1, -12.3f, 58064896 },
        { 1, 0.0f, 0 },            { 2, 1.5f, 0 },           { 2, 2.0f, 42 },             { 2, 3.3f, 152 },
        { 2, 4.5f, 255 },          { 3, 0.1f, 225591296 },   { 3, 0.7f, 6042879 },        { 3, 3.0f, 529928 },
        { 3, 10.0f, 73400 },       { 4, 5.0f, 1966080 },     { 4, 21.0f, 300087 },        { 4, 100.0f, 43286 },
        { 4, 200.0f, 20195 },      { 5, 0.0f, 0 },           { 5, 2.0f, 290133630 },      { 5, 4.5f, 746911992 },
        { 5, 9.0f, 1961013347 },
        // Outside its range a value travels as its nearer end, never as a wrapped row (a ratio of
        // 1 would wrap to byte 214, about 4:1).
        { 2, 1.0f, 0 },            { 2, 0.0f, 0 },           { 2, 10.0f, 255 },           { 2, std::nanf(""), 0 },
        { 1, -70.0f, 2147287040 }, { 1, 5.0f, 0 },           { 3, 0.01f, 225591296 },     { 4, 1.0f, 1966080 },
        { 5, -3.0f, 0 },           { 5, 12.0f, 1961013347 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("index " + std::to_string(c.index) + " value " + std::to_string(c.value));
        CompressorParams p;
        // The chain yields the chosen field itself, so the assignment after it writes into the
        // record. Its last arm takes every index that is not 1 to 4, which here is 5, the gain.
        p.kind = 2;
        (c.index == 1 ? p.threshold : c.index == 2 ? p.ratio : c.index == 3 ? p.attack : c.index == 4 ? p.release : p.gain) =
            c.value;
        std::array<std::uint8_t, parameterDataLength> data {};
        // The return value is the number of data bytes to send: 1 for the ratio, 4 for a table
        // word and 0 when the record has nothing to send.
        const int length = encodeCompressorParameter(p, c.index, data.data());
        if (c.index == 2)
        {
            ASSERT_EQ(length, 1);
            EXPECT_EQ(data[0], c.word);
        }
        else
        {
            ASSERT_EQ(length, 4);
            EXPECT_EQ(wordOf(data.data()), c.word);
        }
    }
    CompressorParams none;
    std::array<std::uint8_t, parameterDataLength> data {};
    EXPECT_EQ(encodeCompressorParameter(none, 1, data.data()), 0) << "a record of no known kind sends no values";
    EXPECT_EQ(compressorParameterCount(0), 0);
    EXPECT_EQ(compressorParameterCount(1), 8);
    EXPECT_EQ(compressorParameterCount(2), 6);
}

// The first kind reads every word as the Q16.16 number it is, while writing encodes the ratio,
// attack and release: a value read and written back is encoded once more.
TEST(CompressorParameters, FirstKindReadsRawAndWritesEncoded)
{
    struct Case
    {
        int value;
        float x;
        std::int32_t word;
    };
    // Threshold, value 3 and gain are plain Q16.16: -20 x 65536 is -1310720. The ratio goes as one
    // less its inverse, so 3 gives (1 - 1/3) x 65536 = 43690.67, cut to 43690, and a ratio of 1
    // gives 0.
    const Case cases[] = { { 0, -20.0f, -1310720 }, { 1, 3.0f, 43690 }, { 2, 0.7f, 15603 }, { 3, 0.21f, 13762 },
                           { 4, 0.21f, 45 },        { 5, 2.0f, 131072 }, { 1, 1.0f, 0 },    { 2, 0.1f, 65536 } };
    for (const auto& c : cases)
        EXPECT_EQ(firstKindWordToDevice(c.value, c.x), c.word) << "value " << c.value;

    for (int value = 0; value < 6; ++value)
        EXPECT_EQ(firstKindValueFromDevice(value, 98304), 1.5f) << "value " << value << " is read as it comes";
    // The word 43690 reads back as 43690 / 65536, about 0.667, and not as 3. A record filled from
    // the device therefore holds encoded numbers in its ratio, attack and release.
    EXPECT_NE(firstKindValueFromDevice(1, firstKindWordToDevice(1, 3.0f)), 3.0f)
        << "the ratio read back is the encoded word's number";

    // Block form: enabled, the six words, the flag, filling all 26 data bytes.
    CompressorParams p;
    p.kind = 1;
    p.enabled = true;
    p.kind1Values = { -20.0f, 3.0f, 0.7f, 0.21f, 0.21f, 2.0f };
    p.kind1Flag = true;
    std::array<std::uint8_t, dataLength> block {};
    // Value k starts at byte 1 + 4k: the ratio at 5 and the last value at 21, which leaves byte 25
    // for the flag.
    ASSERT_TRUE(encodeCompressorBlock(p, block.data()));
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(wordOf(&block[1]), -1310720);
    EXPECT_EQ(wordOf(&block[5]), 43690);
    EXPECT_EQ(wordOf(&block[21]), 131072);
    EXPECT_EQ(block[25], 1);
    // The kind is passed in because the 26 bytes are full and carry no mark of it.
    const auto back = decodeCompressorBlock(1, block.data());
    EXPECT_EQ(back.kind1Values[0], -20.0f);
    EXPECT_EQ(back.kind1Values[1], (float) (43690 / 65536.0));
    EXPECT_TRUE(back.kind1Flag);

    CompressorParams second;
    second.kind = 2;
    EXPECT_FALSE(encodeCompressorBlock(second, block.data())) << "only a first-kind record goes as a block";
}

// The same number is sent in one of two scales, chosen by the flag. A threshold of -42 dB is the
// linear level 0.00794, which is 17058068 in Q31 and 520 in Q16. A level of 0 dB is 1.0: it
// saturates in Q31 but is exactly 65536 in Q16. The coarse scale can lose a value entirely, as a
// hold of 2.1 s becomes 0.
TEST(NoiseGateParameters, WriteQ31OrQ16Words)
{
    struct Case
    {
        int index;
        float x;
        std::int32_t q31, q16;
    };
    // The hold word falls as the time grows: 0.05 s gives 894784 and 0.1 s gives 447392.
    // Hysteresis h is sent as the level -(1 + 7h) dB, so 0.5 is -4.5 dB. Index 4 has no case;
    // adding one needs its own arm in the chain below, whose last arm is hysteresis.
    const Case cases[] = {
        { 1, -100.0f, 21474, 0 },         { 1, -42.0f, 17058068, 520 },     { 1, -6.0f, 1076291388, 32845 },
        { 1, 0.0f, 2147483647, 65536 },   { 2, 0.1f, 1323691644, 40395 },   { 2, 6.0f, 36960012, 1127 },
        { 2, 30.0f, 7443602, 227 },       { 2, 1000.0f, 223684, 6 },        { 3, 0.05f, 894784, 27 },
        { 3, 0.1f, 447392, 13 },          { 3, 2.1f, 21304, 0 },            { 5, -25.0f, 120761880, 3685 },
        { 5, -9.0f, 761955951, 23253 },   { 6, 0.0f, 1913946815, 58409 },   { 6, 0.2f, 1629032934, 49714 },
        { 6, 0.5f, 1279174712, 39037 },   { 6, 1.0f, 854928638, 26090 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("index " + std::to_string(c.index) + " value " + std::to_string(c.x));
        NoiseGateParams p;
        (c.index == 1 ? p.threshold : c.index == 2 ? p.attack : c.index == 3 ? p.hold : c.index == 5 ? p.range : p.hysteresis) =
            c.x;
        std::array<std::uint8_t, parameterDataLength> data {};
        ASSERT_EQ(encodeNoiseGateParameter(p, c.index, true, data.data()), 4);
        EXPECT_EQ(wordOf(data.data()), c.q31);
        ASSERT_EQ(encodeNoiseGateParameter(p, c.index, false, data.data()), 4);
        EXPECT_EQ(wordOf(data.data()), c.q16);
    }
    NoiseGateParams p;
    p.threshold = std::numeric_limits<float>::quiet_NaN();
    std::array<std::uint8_t, parameterDataLength> data {};
    encodeNoiseGateParameter(p, 1, true, data.data());
    EXPECT_EQ(wordOf(data.data()), -2147483647 - 1) << "NaN saturates to the smallest word";
}

// The result is false only for a hold or release out of range, and the field is still given the
// nearer limit: a hold of 10 ms reads as 0.05 s with false, a release of 3 s as 2.0 s with false.
// An attack out of range is clamped too but reports true, so a caller cannot learn of it from the
// result.
TEST(NoiseGateParameters, ReadsClampAttackAndHysteresisAndMarkTimesOutOfRange)
{
    struct Case
    {
        const char* what;
        int index;
        std::int32_t word;
        float expected;
        bool inRange;
    };
    const Case cases[] = {
        { "threshold word 0", 1, 0, -100.0f, true },
        { "threshold -100 dB", 1, 21474, -100.0f, true },
        { "threshold half", 1, 1073741824, -6.020599842071533f, true },
        { "attack below the slowest", 2, 100, 1000.0f, true },
        { "attack word 0", 2, 0, 1000.0f, true },
        { "attack above the fastest", 2, 2000000000, 0.1f, true },
        { "attack between", 2, 500000, 447.34033203125f, true },
        { "hold 1 s", 3, 44739, 1.0000054836273193f, true },
        { "hold word 0", 3, 0, 0.05f, false },
        { "hold 10 ms", 3, 4473924, 0.05f, false },
        { "release 3 s", 4, 14913, 2.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        NoiseGateParams p;
        const auto data = answerWithWord(c.word);
        EXPECT_EQ(decodeNoiseGateParameter(p, c.index, true, data.data()), c.inRange);
        const float got = c.index == 1 ? p.threshold : c.index == 2 ? p.attack : c.index == 3 ? p.hold : p.release;
        // The fastest attack is compared with a tolerance because the clamped result need not be
        // the exact float 0.1; the other expected values are exact.
        if (c.index == 2 && c.expected == 0.1f)
            EXPECT_NEAR(got, 0.1f, 1e-5f);
        else
            EXPECT_EQ(got, c.expected);
    }

    // Hysteresis: the level of its number decides; -0.5 dB reads as -0.0, -9 dB as 1.
    const auto hysteresisOf = [](double dB) {
        NoiseGateParams p;
        const auto data = answerWithWord(toQ31(std::pow(10.0, dB / 20.0)));
        decodeNoiseGateParameter(p, 6, true, data.data());
        return p.hysteresis;
    };
    EXPECT_EQ(hysteresisOf(-0.5), 0.0f);
    // Negative zero equals zero in the comparison above, so the sign needs its own check.
    EXPECT_TRUE(std::signbit(hysteresisOf(-0.5)));
    EXPECT_EQ(hysteresisOf(-9.0), 1.0f);
    EXPECT_NEAR(hysteresisOf(-4.5), 0.5f, 1e-6f);

    // The block form holds Q16.16 words and clamps nothing.
    std::array<std::uint8_t, dataLength> block {};
    NoiseGateParams g;
    g.enabled = true;
    g.threshold = -42.0f;
    g.hold = 0.1f;
    encodeNoiseGateBlock(g, block.data());
    EXPECT_EQ(block[0], 1);
    EXPECT_EQ(wordOf(&block[1]), 520);
    EXPECT_EQ(wordOf(&block[9]), 13);
    // Clears the hold word at bytes 9 to 12. As a single parameter a zero word reads as 0.05 s and
    // is marked out of range; in the block it comes through as 0.
    std::memset(&block[9], 0, 4);
    EXPECT_EQ(decodeNoiseGateBlock(block.data()).hold, 0.0f);
}

TEST(ExciterAndBassParameters, TravelAsRowsInOneOfTwoForms)
{
    struct Case
    {
        float harmonics, tune;
        std::uint8_t hi, ti;
        std::int32_t tuneA, tuneB;
    };
    // Harmonics are a share of 100 and tune runs from 600 to 5000 Hz, both cut to a row: 45 x 2.55
    // = 114.75 gives 114, and (3500 - 600) x 255 / 4400 = 168.07 gives 168.
    const Case cases[] = { { 0.0f, 600.0f, 0, 0, 184549376, 603979776 },
                           { 45.0f, 3500.0f, 114, 168, 881403026, 883799771 },
                           { 66.6f, 3705.0f, 169, 179, 952830163, 999112139 },
                           { 100.0f, 5000.0f, 255, 255, 1409286144, 2147483647 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE("harmonics " + std::to_string(c.harmonics));
        LumexaParams p;
        p.harmonics = c.harmonics;
        p.tune = c.tune;
        std::array<std::uint8_t, parameterDataLength> d {};
        ASSERT_EQ(encodeExciterParameter(p, 1, true, d.data()), 1);
        EXPECT_EQ(d[0], c.hi);
        // The long form puts the table words first and the row last: one word and the row make 5
        // bytes for harmonics, two words and the row make 9 for tune.
        ASSERT_EQ(encodeExciterParameter(p, 1, false, d.data()), 5);
        EXPECT_EQ(wordOf(d.data()), levelTable[c.hi]);
        EXPECT_EQ(d[4], c.hi);
        ASSERT_EQ(encodeExciterParameter(p, 2, true, d.data()), 1);
        EXPECT_EQ(d[0], c.ti);
        ASSERT_EQ(encodeExciterParameter(p, 2, false, d.data()), 9);
        EXPECT_EQ(wordOf(d.data()), c.tuneA);
        EXPECT_EQ(wordOf(d.data() + 4), c.tuneB);
        EXPECT_EQ(d[8], c.ti);
    }
    LumexaParams p;
    std::array<std::uint8_t, parameterDataLength> d {};
    EXPECT_EQ(encodeExciterParameter(p, 3, false, d.data()), 0) << "auxValue is never sent by parameter";

    // Reads take the row from data byte 0 (byte form) or after the words.
    std::array<std::uint8_t, dataLength> answer {};
    // Three different bytes show which one each read takes. Byte 0 is 51 and gives 20 %, byte 4 is
    // 102 and gives 40 %, and byte 8 is 204 and gives 600 + 4400 x 204 / 255 = 4120 Hz. The aux
    // number is byte 0 unscaled.
    answer[0] = 51;
    answer[4] = 102;
    answer[8] = 204;
    LumexaParams r;
    decodeExciterParameter(r, 1, true, answer.data());
    EXPECT_EQ(r.harmonics, 20.0f);
    decodeExciterParameter(r, 1, false, answer.data());
    EXPECT_EQ(r.harmonics, 40.0f);
    decodeExciterParameter(r, 2, false, answer.data());
    EXPECT_EQ(r.tune, 4120.0f);
    decodeExciterParameter(r, 3, false, answer.data());
    EXPECT_EQ(r.auxValue, 51.0f);

    // Bass: tune is always one byte.
    const std::pair<float, std::uint8_t> tunes[] = { { 60.0f, 0 }, { 90.0f, 30 }, { 158.0f, 99 }, { 312.0f, 255 } };
    // The bass tune covers 60 to 312 Hz: 90 Hz is 30 x 255 / 252 = 30.36, so row 30. The flag is
    // false here, which for the exciter's tune would give 9 bytes.
    for (const auto& [hz, row] : tunes)
    {
        DunvexParams b;
        b.tune = hz;
        ASSERT_EQ(encodeBassParameter(b, 2, false, d.data()), 1);
        EXPECT_EQ(d[0], row) << hz;
    }
    DunvexParams b;
    b.drive = 100.0f;
    ASSERT_EQ(encodeBassParameter(b, 1, false, d.data()), 5);
    EXPECT_EQ(wordOf(d.data()), 2147483647);

    // Blocks: the aux number goes as its low byte (300 -> 44); the bass block never reads it.
    LumexaParams e;
    e.enabled = true;
    e.auxValue = 300.0f;
    std::array<std::uint8_t, dataLength> block {};
    encodeExciterBlock(e, block.data());
    EXPECT_EQ(block[3], 44);
    DunvexParams bass;
    bass.auxValue = 110.0f;
    bass.drive = 63.0f;
    encodeBassBlock(bass, block.data());
    EXPECT_EQ(block[3], 110);
    EXPECT_EQ(decodeBassBlock(block.data()).auxValue, 0.0f);
    // Rows lose the fraction, so a drive does not survive a round trip: 63 x 2.55 = 160.65 becomes
    // row 160, which reads back as about 62.75.
    EXPECT_EQ(decodeBassBlock(block.data()).drive, (float) (160 / 255.0 * 100.0));
}

TEST(ProcessingForms, FollowProductAndFirmware)
{
    struct Case
    {
        std::uint16_t product;
        std::uint8_t major, minor, patch;
        ProcessingForms forms;
    };
    // The pairs sit on both sides of a firmware change: product 21 switches at 2.1.3. Product 28
    // does so in two steps, since 1.0.4 has the new first two values but keeps the third true
    // until 1.0.5. Product 26 keeps the older forms even at 9.9.9, and 52 gets the default record.
    const Case cases[] = {
        { 21, 2, 1, 2, { false, 1, true, false } }, { 21, 2, 1, 3, { true, 2, false, true } },
        { 26, 9, 9, 9, { false, 1, true, false } }, { 28, 1, 0, 3, { false, 1, true, false } },
        { 28, 1, 0, 4, { true, 2, true, true } },   { 28, 1, 0, 5, { true, 2, false, true } },
        { 35, 0, 0, 1, { false, 1, true, false } }, { 74, 0, 0, 0, { true, 2, false, true } },
        { 84, 1, 0, 0, { true, 2, false, true } },  { 56, 1, 0, 0, { false, 2, false, false } },
        { 85, 1, 0, 0, { false, 2, false, false } }, { 52, 1, 0, 0, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(processingFormsOf(c.product, c.major, c.minor, c.patch), c.forms)
            << "product " << c.product << " " << (int) c.major << "." << (int) c.minor << "." << (int) c.patch;

    EXPECT_EQ(processingReportId(35), std::optional<std::uint8_t>(6));
    for (std::uint16_t p : { 21, 26, 28, 51, 53, 58, 60, 62, 74, 76, 84 })
        EXPECT_EQ(processingReportId(p), std::optional<std::uint8_t>(4)) << p;
    // Products 56 and 85 have forms of their own above but no report id, so having forms does not
    // mean that processing can be sent. The answer is an empty optional, not an id of 0.
    for (std::uint16_t p : { 52, 56, 85, 0 })
        EXPECT_FALSE(processingReportId(p).has_value()) << p;
}
