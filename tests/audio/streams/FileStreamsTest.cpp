#include "audio/export/ExportMetadata.h"
#include "audio/streams/FileDescriptorOutputStream.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

using tessiv::test::pumpUntil;

namespace {

class FileStreams : public ::testing::Test
{
protected:
    void SetUp() override
    {
        formats.registerBasicFormats();
        thread.startThread();
    }
    void TearDown() override { thread.stopThread(5000); }

    // Reads everything the stream produces until it reaches its end (and the ring is empty) or
    // `limit` samples have been read.
    juce::AudioBuffer<float> drain(FileInputAudioStream& s, int channels, std::int64_t limit, int chunk = 256)
    {
        juce::AudioBuffer<float> all(channels, (int) limit);
        all.clear();
        juce::AudioBuffer<float> block(channels, chunk);
        std::int64_t got = 0;
        pumpUntil(
            [&] {
                while (got < limit && s.GetNumReady() >= chunk)
                {
                    s.Read(block);
                    const int n = (int) std::min<std::int64_t>(chunk, limit - got);
                    for (int c = 0; c < channels; ++c)
                        all.copyFrom(c, (int) got, block, c, 0, n);
                    got += n;
                }
                return got >= limit || (s.HasReachedEnd() && s.GetNumReady() < chunk) || s.HasFailed();
            },
            60000);
        all.setSize(channels, (int) got, true);
        return all;
    }

    tessiv::test::TemporaryFolder folder;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Stream test" };
};

} // namespace

TEST_F(FileStreams, TwoFilesPlayAsOneRecording)
{
    const auto a = folder / "a.wav", b = folder / "b.wav";
    ASSERT_TRUE(tessiv::test::writeWav(a, 1, 48000, 32, 1000, [](int, std::int64_t i) { return (float) i / 2000.0f; }));
    ASSERT_TRUE(tessiv::test::writeWav(b, 1, 48000, 32, 500, [](int, std::int64_t i) { return -(float) i / 2000.0f; }));

    FileInputAudioStream s(thread, formats, false);
    s.sampleRate.set(48000.0);
    s.blockSize.set(64); // blocks of 512: one of them straddles the two files
    s.files.set({ a.getFullPathName(), b.getFullPathName() });
    EXPECT_EQ(s.GetLength(), 1500u);
    EXPECT_EQ(s.GetOutputLength(), 1500u);
    EXPECT_EQ(s.GetRingCapacity(), 1024);

    const auto out = drain(s, 1, 1536, 256);
    ASSERT_EQ(out.getNumSamples(), 1536);
    EXPECT_FLOAT_EQ(out.getSample(0, 999), 999.0f / 2000.0f);
    EXPECT_FLOAT_EQ(out.getSample(0, 1000), 0.0f);
    EXPECT_FLOAT_EQ(out.getSample(0, 1001), -1.0f / 2000.0f);
    EXPECT_FLOAT_EQ(out.getSample(0, 1499), -499.0f / 2000.0f);
    for (int i = 1500; i < 1536; ++i)
        EXPECT_EQ(out.getSample(0, i), 0.0f); // the last block is padded with silence
    EXPECT_TRUE(s.HasReachedEnd());
}

TEST_F(FileStreams, RingSizes)
{
    const auto a = folder / "a.wav";
    ASSERT_TRUE(tessiv::test::writeWav(a, 2, 48000, 16, 100, [](int, std::int64_t) { return 0.0f; }));
    struct Case
    {
        std::uint64_t blockSize;
        int capacity;
    };
    for (const auto& k : { Case { 7, 1029 }, Case { 440, 1760 }, Case { 1024, 4096 }, Case { 32768, 131072 } })
    {
        FileInputAudioStream s(thread, formats, true);
        s.sampleRate.set(48000.0);
        s.blockSize.set(k.blockSize);
        s.files.set({ a.getFullPathName() });
        EXPECT_EQ(s.GetRingCapacity(), k.capacity) << k.blockSize;
    }
}

TEST_F(FileStreams, UnreadableListsOpenNothingAndSaySo)
{
    const auto a = folder / "a.wav";
    ASSERT_TRUE(tessiv::test::writeWav(a, 1, 48000, 16, 4800, [](int, std::int64_t) { return 0.25f; }));
    const auto junk = folder / "junk.wav";
    junk.replaceWithText("not audio at all");

    for (const auto& list : { juce::StringArray { a.getFullPathName(), (folder / "missing.wav").getFullPathName() },
                              juce::StringArray { junk.getFullPathName() },
                              juce::StringArray { folder.get().getFullPathName() },
                              juce::StringArray { "relative.wav" } })
    {
        FileInputAudioStream s(thread, formats, false);
        s.sampleRate.set(48000.0);
        s.blockSize.set(440);
        s.files.set(list);
        EXPECT_TRUE(s.HasFailed()) << list.joinIntoString(",");
        EXPECT_EQ(s.GetLength(), 0u);
        EXPECT_EQ(s.GetNumReady(), 0);
        EXPECT_EQ(s.GetNumChannels(), 0);
    }
}

// A format whose readers say whatever a damaged file made them say about rate, channels and
// length.
class ClaimingFormat final : public juce::AudioFormat
{
public:
    ClaimingFormat(double rateToClaim, unsigned int channelsToClaim, juce::int64 lengthToClaim = 48000)
        : juce::AudioFormat("Claiming file", ".claim"), rate(rateToClaim), channels(channelsToClaim),
          length(lengthToClaim)
    {
    }
    juce::Array<int> getPossibleSampleRates() override { return { 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 16 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    juce::AudioFormatReader* createReaderFor(juce::InputStream* in, bool) override
    {
        struct Reader final : juce::AudioFormatReader
        {
            explicit Reader(juce::InputStream* s) : juce::AudioFormatReader(s, "Claiming file") {}
            bool readSamples(int* const* dest, int numDest, int offset, juce::int64, int n) override
            {
                for (int c = 0; c < numDest; ++c)
                    if (dest[c] != nullptr)
                        std::fill(dest[c] + offset, dest[c] + offset + n, 0);
                return true;
            }
        };
        auto* reader = new Reader(in);
        reader->sampleRate = rate;
        reader->numChannels = channels;
        reader->bitsPerSample = 16;
        reader->lengthInSamples = length;
        return reader;
    }

private:
    double rate;
    unsigned int channels;
    juce::int64 length;
};

TEST_F(FileStreams, ReadersClaimingImpossibleRatesOrChannelsAreRefused)
{
    const auto a = folder / "a.claim";
    a.replaceWithText("whatever the reader says");
    struct Case
    {
        double rate;
        unsigned int channels;
        std::uint64_t blockSize;
    };
    // A damaged recording's reader once said 2147531648 Hz; the stream sized its staging from
    // that ratio (gigabytes for an export's blocks).
    const Case cases[] = { { 2147531648.0, 1, 7 },   { 2147531648.0, 2, 32768 }, { 999.0, 1, 440 },
                           { 48000.0, 1000, 7 },     { 1.0e300, 1, 440 },        { 48000.0, 0, 440 } };
    for (const auto& k : cases)
    {
        juce::AudioFormatManager claiming;
        claiming.registerFormat(new ClaimingFormat(k.rate, k.channels), true);
        FileInputAudioStream s(thread, claiming, true);
        s.sampleRate.set(48000.0);
        s.blockSize.set(k.blockSize);
        s.files.set({ a.getFullPathName() });
        EXPECT_TRUE(s.HasFailed()) << k.rate << " Hz, " << k.channels << " channels";
        EXPECT_EQ(s.GetRingCapacity(), 0) << k.rate << " Hz, " << k.channels << " channels";
        EXPECT_EQ(s.GetNumReady(), 0);
    }

    // The same reader at a rate a file can have plays.
    juce::AudioFormatManager honest;
    honest.registerFormat(new ClaimingFormat(44100.0, 2), true);
    FileInputAudioStream s(thread, honest, true);
    s.sampleRate.set(48000.0);
    s.blockSize.set(32768);
    s.files.set({ a.getFullPathName() });
    EXPECT_FALSE(s.HasFailed());
    EXPECT_EQ(s.GetRingCapacity(), 131072);

    // An output rate nothing can play at is refused as well, whatever the file's rate.
    s.sampleRate.set(0.001);
    EXPECT_EQ(s.GetRingCapacity(), 0);
    EXPECT_TRUE(s.HasFailed());
}

// A reader's length is what its file claims (a WAV's 64-bit data size says what it likes). Files
// whose lengths together pass the largest int64, what a reader's position counts, are refused
// like unreadable ones: three claiming the largest each wrapped the joined length to less than
// any of them. A length or a seek that the rate conversion takes past an int64 stops at the
// largest (the conversion of such a double was undefined: the length came out as 2^63 or 0).
TEST_F(FileStreams, LengthsPastWhatAPositionCountsAreRefusedOrBounded)
{
    constexpr auto largest = std::numeric_limits<juce::int64>::max();
    juce::StringArray paths;
    for (const char* name : { "a.claim", "b.claim", "c.claim" })
    {
        (folder / name).replaceWithText("whatever the reader says");
        paths.add((folder / name).getFullPathName());
    }
    {
        juce::AudioFormatManager claiming;
        claiming.registerFormat(new ClaimingFormat(48000.0, 1, largest), true);
        FileInputAudioStream s(thread, claiming, true);
        s.sampleRate.set(48000.0);
        s.blockSize.set(512);
        s.files.set(paths);
        EXPECT_TRUE(s.HasFailed());
        EXPECT_EQ(s.GetLength(), 0u);
        EXPECT_EQ(s.GetRingCapacity(), 0);
    }
    {
        juce::AudioFormatManager claiming;
        claiming.registerFormat(new ClaimingFormat(48000.0, 1, largest / 2), true);
        FileInputAudioStream s(thread, claiming, true);
        s.sampleRate.set(48000.0);
        s.blockSize.set(512);
        s.files.set({ paths[0], paths[1] });
        EXPECT_FALSE(s.HasFailed());
        EXPECT_EQ(s.GetLength(), (std::uint64_t) (largest / 2) * 2);
    }
    // One file at 1 kHz played at 48 kHz: its output would be 48 times the largest length.
    juce::AudioFormatManager claiming;
    claiming.registerFormat(new ClaimingFormat(1000.0, 1, largest), true);
    FileInputAudioStream s(thread, claiming, true);
    s.sampleRate.set(48000.0);
    s.blockSize.set(512);
    s.files.set({ paths[0] });
    ASSERT_FALSE(s.HasFailed());
    EXPECT_EQ(s.GetOutputLength(), (std::uint64_t) largest);
    // A seek that far lands inside the file, not at a wrapped position, and plays from there to
    // the end.
    s.SetPosition(s.GetOutputLength() - 4096, true);
    const auto played = drain(s, 1, 8192);
    EXPECT_EQ(played.getNumSamples(), 4096);
    EXPECT_TRUE(s.HasReachedEnd());
    EXPECT_FALSE(s.HasFailed());
}

TEST_F(FileStreams, SetPositionWithAndWithoutFlush)
{
    const auto a = folder / "a.wav";
    ASSERT_TRUE(tessiv::test::writeWav(a, 1, 48000, 32, 48000, [](int, std::int64_t i) { return (float) i / 48000.0f; }));
    FileInputAudioStream s(thread, formats, false);
    s.sampleRate.set(48000.0);
    s.blockSize.set(440);
    s.files.set({ a.getFullPathName() });
    ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 880; }));

    juce::AudioBuffer<float> one(1, 1);
    s.SetPosition(24000, true);
    EXPECT_EQ(s.GetNumReady(), 0);
    ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 1; }));
    s.Read(one);
    EXPECT_FLOAT_EQ(one.getSample(0, 0), 0.5f);

    // Without a flush the queued audio plays first.
    ASSERT_TRUE(pumpUntil([&] { return s.GetNumReady() >= 800; }));
    const auto queued = s.GetNumReady();
    s.SetPosition(0, false);
    EXPECT_EQ(s.GetNumReady(), queued);
    s.Read(one);
    EXPECT_FLOAT_EQ(one.getSample(0, 0), 24001.0f / 48000.0f);
}

TEST_F(FileStreams, RateConversionKeepsItsTimeBase)
{
    struct Case
    {
        double fileRate, outputRate;
        std::uint64_t blockSize;
        bool offline;
        int seconds;
    };
    // A click near the end must come out where the exact ratio puts it (a ratio rounded to whole
    // block sizes would be hundreds of samples off). The playback stream paces itself, so its
    // recording is shorter.
    for (const auto& k : { Case { 44100, 48000, 440, false, 20 }, Case { 48000, 44100, 32768, true, 120 } })
    {
        const auto a = folder / "long.wav";
        const std::int64_t length = (std::int64_t) (k.fileRate * k.seconds);
        const std::int64_t click = length - (std::int64_t) k.fileRate / 2;
        ASSERT_TRUE(tessiv::test::writeWav(a, 1, k.fileRate, 16, length,
                                           [&](int, std::int64_t i) { return i == click ? 0.9f : 0.0f; }));
        FileInputAudioStream s(thread, formats, k.offline);
        s.sampleRate.set(k.outputRate);
        s.blockSize.set(k.blockSize);
        s.files.set({ a.getFullPathName() });
        const auto expectedLength = (std::int64_t) ((double) length * k.outputRate / k.fileRate);
        EXPECT_NEAR((double) s.GetOutputLength(), (double) expectedLength, 1.0);

        const auto out = drain(s, 1, expectedLength + 4096, 512);
        ASSERT_GE(out.getNumSamples(), expectedLength) << k.fileRate;
        int peakAt = 0;
        float peak = 0.0f;
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (std::abs(out.getSample(0, i)) > peak)
            {
                peak = std::abs(out.getSample(0, i));
                peakAt = i;
            }
        const double expectedAt = (double) click * k.outputRate / k.fileRate;
        EXPECT_NEAR(peakAt, expectedAt, 3.0) << k.fileRate << " -> " << k.outputRate;
        EXPECT_GT(peak, 0.5f);
        juce::File(a).deleteFile();
    }
}

TEST_F(FileStreams, RateConversionIsBandLimited)
{
    // 48 kHz to 44.1 kHz: a 23 kHz tone lies above the new Nyquist frequency and must not come
    // back as an alias; a 1 kHz tone keeps its level. (Interpolation without a filter lets the
    // 23 kHz tone through at -12 dB.)
    const auto a = folder / "tones.wav";
    const std::int64_t length = 96000;
    ASSERT_TRUE(tessiv::test::writeWav(a, 2, 48000, 32, length, [](int c, std::int64_t i) {
        const double f = c == 0 ? 23000.0 : 1000.0;
        return (float) (0.5 * std::sin(2.0 * juce::MathConstants<double>::pi * f * (double) i / 48000.0));
    }));
    FileInputAudioStream s(thread, formats, true);
    s.sampleRate.set(44100.0);
    s.blockSize.set(32768);
    s.files.set({ a.getFullPathName() });
    ASSERT_EQ(s.GetOutputLength(), 88200u);
    const auto out = drain(s, 2, 88200, 4096);
    ASSERT_EQ(out.getNumSamples(), 88200);
    const auto levelDb = [&](int channel) {
        return 20.0 * std::log10(out.getRMSLevel(channel, 8000, 88200 - 16000));
    };
    EXPECT_LT(levelDb(0), -100.0);
    EXPECT_NEAR(levelDb(1), 20.0 * std::log10(0.5 / std::sqrt(2.0)), 0.01);
}

TEST_F(FileStreams, RateConversionGivesExactlyTheOutputLengthFromAnyPosition)
{
    // A click at a known place, and audio up to the last sample: the converted stream holds
    // exactly length / ratio samples (truncated), the click lands where the ratio puts it, also
    // after a move, and what follows the last sample is silence.
    const auto a = folder / "click.wav";
    const std::int64_t length = 100001;
    const std::int64_t click = 60000;
    ASSERT_TRUE(tessiv::test::writeWav(a, 1, 48000, 32, length,
                                       [&](int, std::int64_t i) { return i == click ? 0.9f : 0.01f; }));
    FileInputAudioStream s(thread, formats, true);
    s.sampleRate.set(44100.0);
    s.blockSize.set(1000);
    s.files.set({ a.getFullPathName() });
    const std::int64_t expected = (std::int64_t) ((double) length * 44100.0 / 48000.0);
    ASSERT_EQ((std::int64_t) s.GetOutputLength(), expected);

    for (const std::int64_t from : { std::int64_t(0), std::int64_t(30000) })
    {
        s.SetPosition((std::uint64_t) from, true);
        const auto out = drain(s, 1, expected - from + 3000, 100);
        ASSERT_GE(out.getNumSamples(), expected - from + 1) << from;
        int peakAt = 0;
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (std::abs(out.getSample(0, i)) > std::abs(out.getSample(0, peakAt)))
                peakAt = i;
        EXPECT_EQ(peakAt + from, std::llround((double) click * 44100.0 / 48000.0)) << from;
        EXPECT_NEAR(out.getSample(0, (int) (expected - from - 1)), 0.01f, 0.002f) << from;
        for (int i = (int) (expected - from); i < out.getNumSamples(); ++i)
            ASSERT_EQ(out.getSample(0, i), 0.0f) << from << " at " << i;
    }
}

TEST_F(FileStreams, AResetOrFlushingSeekDropsTheBlockReadBeforeIt)
{
    // The reading thread has read its first block (from the start) and not queued it yet when
    // the stream is moved: that block is of the old position and must not play. Played, it put
    // the click one block (2000 samples) late.
    const auto a = folder / "click.wav";
    const std::int64_t length = 100000;
    const std::int64_t click = 60000;
    ASSERT_TRUE(tessiv::test::writeWav(a, 1, 48000, 32, length,
                                       [&](int, std::int64_t i) { return i == click ? 0.9f : 0.01f; }));
    struct Case
    {
        const char* what;
        double outputRate;
        std::int64_t seekTo; // -1: a reset; -2: a rebuild (another block size, a new ring)
    };
    const Case cases[] = { { "flushing seek", 48000.0, 30000 },
                           { "flushing seek while converting", 44100.0, 30000 },
                           { "reset while converting", 44100.0, -1 },
                           { "rebuild while converting", 44100.0, -2 },
                           { "reset", 48000.0, -1 } };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        FileInputAudioStream s(thread, formats, true);
        std::atomic<bool> moved { false };
        s.betweenReadAndQueue = [&] {
            if (moved.exchange(true))
                return;
            if (k.seekTo >= 0)
                s.SetPosition((std::uint64_t) k.seekTo, true);
            else if (k.seekTo == -2)
                s.blockSize.set(700);
            else
                s.Reset();
        };
        s.sampleRate.set(k.outputRate);
        s.blockSize.set(1000);
        s.files.set({ a.getFullPathName() });
        const std::int64_t from = std::max<std::int64_t>(k.seekTo, 0);
        const auto out = drain(s, 1, (std::int64_t) s.GetOutputLength() - from, 100);
        ASSERT_TRUE(moved.load());
        int peakAt = 0;
        for (int i = 0; i < out.getNumSamples(); ++i)
            if (std::abs(out.getSample(0, i)) > std::abs(out.getSample(0, peakAt)))
                peakAt = i;
        EXPECT_EQ(peakAt + from, std::llround((double) click * k.outputRate / 48000.0));
    }
}

TEST_F(FileStreams, OutputWritesAndCompletesOnReset)
{
    const auto path = folder / "out.wav";
    FileOutputAudioStream out(thread, formats);
    out.sampleRate.set(48000.0);
    out.numChannels.set(2);
    out.blockSize.set(16);
    out.bitsPerSample.set(24);
    out.file.set(path.getFullPathName());
    EXPECT_TRUE(out.IsOpen());
    EXPECT_FALSE(out.HasFailed());
    EXPECT_EQ(out.GetFreeSpace(), FileOutputAudioStream::minimumQueueSamples);

    juce::AudioBuffer<float> block(2, 1000);
    for (int i = 0; i < 1000; ++i)
    {
        block.setSample(0, i, 0.5f);
        block.setSample(1, i, -0.25f);
    }
    out.Write(block);
    EXPECT_EQ(out.GetFreeSpace(), FileOutputAudioStream::minimumQueueSamples - 1000);
    out.Reset();
    EXPECT_EQ(out.GetFreeSpace(), 0);
    EXPECT_FALSE(out.IsOpen());
    out.Write(block); // discarded

    double rate = 0;
    int bits = 0;
    const auto back = tessiv::test::readAudio(path, &rate, &bits);
    EXPECT_EQ(back.getNumSamples(), 1000);
    EXPECT_EQ(back.getNumChannels(), 2);
    EXPECT_EQ(rate, 48000.0);
    EXPECT_EQ(bits, 24);
    EXPECT_NEAR(back.getSample(1, 500), -0.25f, 1e-6f);
}

TEST_F(FileStreams, OutputRefusesWhatItCannotOrMustNotWrite)
{
    const auto existing = folder / "existing.wav";
    existing.replaceWithText("the user's file");
    const juce::String paths[] = { existing.getFullPathName(), (folder / "no-such-folder").getChildFile("x.wav").getFullPathName(),
                                   (folder / "x.unknown").getFullPathName() };
    for (const auto& p : paths)
    {
        FileOutputAudioStream out(thread, formats);
        out.sampleRate.set(48000.0);
        out.numChannels.set(1);
        out.file.set(p);
        EXPECT_TRUE(out.HasFailed()) << p;
        EXPECT_FALSE(out.IsOpen()) << p;
        EXPECT_EQ(out.GetFreeSpace(), 0) << p;
    }
    EXPECT_EQ(existing.loadFileAsString(), "the user's file");
    EXPECT_FALSE((folder / "x.unknown").exists());
}

TEST(FileDescriptorOutput, FailedWritesAreKeptAndStopTheStream)
{
    // /dev/full takes nothing: the buffered bytes fail when they go out, and so does all after.
    const int fd = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    auto status = std::make_shared<FileDescriptorOutputStream::WriteStatus>();
    {
        FileDescriptorOutputStream out(fd, status);
        const char bytes[100] = {};
        EXPECT_TRUE(out.write(bytes, sizeof(bytes))); // buffered
        EXPECT_FALSE(status->failed());
        out.flush();
        EXPECT_TRUE(status->failed());
        EXPECT_FALSE(out.write(bytes, sizeof(bytes)));
    }
    EXPECT_EQ(status->error.load(), ENOSPC);
    EXPECT_TRUE(status->describe().isNotEmpty());
    ::close(fd);

    // A failure that only shows when the stream is destroyed (a writer finishing its file) is
    // still known afterwards.
    const int again = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(again, 0);
    auto late = std::make_shared<FileDescriptorOutputStream::WriteStatus>();
    {
        FileDescriptorOutputStream out(again, late);
        out.writeInt(1);
    }
    EXPECT_TRUE(late->failed());
    ::close(again);
}

TEST(FileDescriptorOutput, PositionsAndLargeWritesLandWhereAsked)
{
    tessiv::test::TemporaryFolder folder;
    const auto path = folder / "bytes";
    const int fd = ::open(path.getFullPathName().toRawUTF8(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    {
        FileDescriptorOutputStream out(fd, nullptr);
        std::vector<char> big(100000, 'b');
        out.write("head", 4);
        out.write(big.data(), big.size()); // larger than the buffer
        out.write("tail", 4);
        EXPECT_EQ(out.getPosition(), 100008);
        EXPECT_TRUE(out.setPosition(1));
        out.write("EA", 2);
        EXPECT_TRUE(out.setPosition(100008));
        out.write("!", 1);
        EXPECT_FALSE(out.getStatus()->failed());
    }
    ::close(fd);
    juce::MemoryBlock back;
    ASSERT_TRUE(path.loadFileAsData(back));
    ASSERT_EQ(back.getSize(), 100009u);
    const auto* b = static_cast<const char*>(back.getData());
    EXPECT_EQ(std::string(b, 4), "hEAd");
    EXPECT_EQ(b[50000], 'b');
    EXPECT_EQ(std::string(b + 100004, 5), "tail!");
}

TEST_F(FileStreams, OutputWritesThroughTheFileItCreatedWhateverHappensToTheName)
{
    // Someone replaces the new file's name with a link to a file of the user's while it is being
    // written: the audio and the appended chunk still go to the file that was created.
    const auto path = folder / "take.wav";
    const auto victim = folder / "precious.txt";
    const auto moved = folder / "moved-aside.wav";
    victim.replaceWithText("keep me");

    FileOutputAudioStream out(thread, formats);
    out.sampleRate.set(48000.0);
    out.numChannels.set(1);
    out.blockSize.set(1024);
    out.bitsPerSample.set(16);
    out.file.set(path.getFullPathName());
    ASSERT_TRUE(out.IsOpen());
    ASSERT_TRUE(path.moveFileTo(moved));
    ASSERT_EQ(::symlink(victim.getFullPathName().toRawUTF8(), path.getFullPathName().toRawUTF8()), 0);

    juce::AudioBuffer<float> block(1, 4800);
    for (int i = 0; i < 4800; ++i)
        block.setSample(0, i, 0.25f);
    out.Write(block);
    ASSERT_TRUE(out.Finish());
    const juce::File created(out.GetDescriptorPath());
    ASSERT_TRUE(created.existsAsFile());
    EXPECT_EQ(exportmetadata::appendWaveChunk(created, "iXML", juce::MemoryBlock("<BWFXML/>", 9)),
              exportmetadata::AppendResult::appended);
    out.Reset();
    EXPECT_FALSE(out.HasFailed());
    EXPECT_TRUE(out.GetDescriptorPath().isEmpty());

    EXPECT_EQ(victim.loadFileAsString(), "keep me");
    const auto back = tessiv::test::readAudio(moved);
    ASSERT_EQ(back.getNumSamples(), 4800);
    EXPECT_NEAR(back.getSample(0, 4799), 0.25f, 1e-4f);
    juce::MemoryBlock bytes;
    ASSERT_TRUE(moved.loadFileAsData(bytes));
    const std::string chunk("iXML\x09\0\0\0<BWFXML/>", 17);
    EXPECT_NE(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()).find(chunk), std::string::npos);
}

TEST_F(FileStreams, OutputThatCannotWriteSaysSoAndWhy)
{
    // Files cannot grow past 100 KB, as on a nearly full disk: the writer's thread finds it,
    // and the stream says so, before and after it is closed.
    const auto path = folder / "full.wav";
    FileOutputAudioStream out(thread, formats);
    out.sampleRate.set(48000.0);
    out.numChannels.set(2);
    out.blockSize.set(32768);
    out.bitsPerSample.set(24);
    {
        tessiv::test::FileSizeLimit limit(100 * 1024);
        out.file.set(path.getFullPathName());
        ASSERT_TRUE(out.IsOpen());
        juce::AudioBuffer<float> block(2, 20000);
        block.clear();
        for (int written = 0; written < 100000; written += block.getNumSamples())
        {
            // Room comes back only once the writer has passed a block on to the file.
            ASSERT_TRUE(pumpUntil([&] { return out.GetFreeSpace() == FileOutputAudioStream::minimumQueueSamples; }));
            out.Write(block);
        }
        ASSERT_TRUE(pumpUntil([&] { return out.GetFreeSpace() == FileOutputAudioStream::minimumQueueSamples; }));
        EXPECT_TRUE(out.HasFailed());
        out.Reset(); // completes and closes while the limit holds
    }
    EXPECT_TRUE(out.HasFailed());
    EXPECT_TRUE(out.GetError().isNotEmpty());
}
