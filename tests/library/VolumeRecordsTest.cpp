// The records the volume scans make of what they read from a file or folder, whatever its
// readers claim (a WAV's 64-bit sizes and broadcast-wave time reference say what they like).
#include "library/TessivContents.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TessivContents::RecorderFileRead recorderFile(double rate, juce::int64 length)
{
    TessivContents::RecorderFileRead read;
    read.path = "/media/user/REC/REC0001.WAV";
    read.sampleRate = rate;
    read.lengthInSamples = length;
    read.bitsPerSample = 24;
    return read;
}

} // namespace

// The time reference counts samples since midnight in 64 bits: its milliseconds are worked out
// wide (a count from about 10^16 samples on overflowed an int64, undefined) and kept within an
// int64. A file without one has none.
TEST(VolumeRecords, ATimeReferenceOfAnySizeGivesItsMilliseconds)
{
    constexpr auto largest = std::numeric_limits<std::int64_t>::max();
    struct Case
    {
        const char* reference;
        double rate;
        std::int64_t ms;
    };
    const Case cases[] {
        { "4800", 48000.0, 100 },
        { "4147200000", 48000.0, 86400000 },
        { "9223372036854775807", 48000.0, 192153584101141162 },
        { "-9223372036854775807", 48000.0, -192153584101141162 },
        { "9223372036854775807", 1.0, largest },
        { "99999999999999999999", 1.0, largest },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.reference);
        auto read = recorderFile(c.rate, 48000);
        read.timeReference = juce::String(c.reference);
        const auto record = TessivContents::recorderRecord(read, "QUILLO-1");
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->timeReference, c.ms);
    }
    const auto without = TessivContents::recorderRecord(recorderFile(48000.0, 48000), "QUILLO-1");
    ASSERT_TRUE(without.has_value());
    EXPECT_EQ(without->timeReference, -1);
}

// A length a file claims at a low rate can last longer than every count of milliseconds: the
// record keeps it, and its key shows the largest time (its conversion from a float was
// undefined). A negative length is no recording's.
TEST(VolumeRecords, ARecordersFileOfAnyLengthMakesARecordOrNone)
{
    constexpr auto largest = std::numeric_limits<juce::int64>::max();
    const auto longest = TessivContents::recorderRecord(recorderFile(1.0, largest), "QUILLO-1");
    ASSERT_TRUE(longest.has_value());
    EXPECT_EQ(longest->lengthInSamples, (std::uint64_t) largest);
    EXPECT_NE(juce::String(longest->key).indexOf(" : 5124095576030:25:51 : "), -1) << longest->key;
    EXPECT_FALSE(TessivContents::recorderRecord(recorderFile(48000.0, -1), "QUILLO-1").has_value());
    EXPECT_FALSE(TessivContents::recorderRecord(recorderFile(0.0, 48000), "QUILLO-1").has_value());
}

// A console's mix whose reader gives a negative length (an RF64 file's 64-bit size) lasts no time
// at all; its record is still listed, as one whose reader gives no rate is.
TEST(VolumeRecords, AConsoleMixOfANegativeLengthHasNoDuration)
{
    struct Case
    {
        const char* what;
        std::optional<std::pair<double, juce::int64>> reader;
        double rate, duration;
    };
    const Case cases[] {
        { "a minute at 48 kHz", std::make_pair(48000.0, juce::int64(2880000)), 48000.0, 60.0 },
        { "a negative length", std::make_pair(48000.0, juce::int64(-2880000)), 48000.0, 0.0 },
        { "no rate", std::make_pair(0.0, juce::int64(2880000)), 0.0, 0.0 },
        { "no reader", std::nullopt, 0.0, 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        TessivContents::ConsoleRecordingRead read;
        read.mixPath = "/media/user/Sonvex/Rec 12/Stereo Mix.wav";
        read.reader = c.reader;
        const auto record = TessivContents::consoleRecord(read, {});
        EXPECT_EQ(record.sampleRate, c.rate);
        EXPECT_EQ(record.duration, c.duration);
        EXPECT_TRUE(record.isConsoleRecording);
        EXPECT_EQ(record.name, "Stereo Mix");
    }
}
