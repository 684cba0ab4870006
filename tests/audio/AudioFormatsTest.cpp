#include "support/OggTestPages.h"

#include "audio/formats/AudioFormats.h"
#include "audio/formats/RiffFile.h"
#include "audio/formats/WaveAudioFormat.h"

#include "FloatReads.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

#include <unistd.h>

namespace {

TEST(AudioFormats, ManagerPicksTheFormatByExtension)
{
    juce::AudioFormatManager manager;
    quor::registerAudioFormats(manager);
    EXPECT_EQ(manager.getNumKnownFormats(), 7);
    EXPECT_EQ(manager.getDefaultFormat()->getFormatName(), "WAV file");
    const struct
    {
        const char* file;
        const char* format;
    } cases[] = { { "a.UQZ", "UQZ file" }, { "a.EQZ", "EQZ file" }, { "a.mp3", "MP3 file" }, { "a.wav", "WAV file" },
                  { "a.WAV", "WAV file" } };
    for (const auto& c : cases)
    {
        auto* format = manager.findFormatForFileExtension(juce::File::createFileWithoutCheckingPath(c.file).getFileExtension());
        ASSERT_NE(format, nullptr) << c.file;
        EXPECT_EQ(format->getFormatName(), c.format) << c.file;
    }
}

} // namespace

namespace {

TEST(AudioFormats, WavFilesWhoseChunksOverclaimAreRefused)
{
    // A bext chunk claiming 4 GB in a file of a few hundred bytes: JUCE's reader would allocate it.
    const std::string folder = tessiv::test::makeTestFolder("OverclaimingWav");
    std::vector<uint8_t> bytes = { 'R', 'I', 'F', 'F', 0, 1, 0, 0, 'W', 'A', 'V', 'E',
                                   'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0xBB, 0, 0,
                                   0, 0x77, 1, 0, 2, 0, 16, 0,
                                   'b', 'e', 'x', 't', 0xF0, 0xFF, 0xFF, 0xFF };
    bytes.resize(300, 0);
    const std::string path = folder + "/bad.wav";
    tessiv::test::writeFile(path, bytes);
    juce::AudioFormatManager manager;
    quor::registerAudioFormats(manager);
    std::unique_ptr<juce::AudioFormatReader> reader(manager.createReaderFor(juce::File(path)));
    EXPECT_EQ(reader, nullptr);

    // The same file with an honest bext chunk opens, and publishes our extra keys.
    bytes[40] = 8;
    bytes[41] = bytes[42] = bytes[43] = 0;
    const std::vector<uint8_t> data = { 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 2, 0 };
    bytes.resize(52);
    bytes.insert(bytes.end(), data.begin(), data.end());
    const std::vector<uint8_t> cue = { 'c', 'u', 'e', ' ', 28, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                       'd', 'a', 't', 'a', 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0 };
    bytes.insert(bytes.end(), cue.begin(), cue.end());
    const uint32_t riffSize = uint32_t(bytes.size() - 8);
    for (int i = 0; i < 4; ++i)
        bytes[size_t(4 + i)] = uint8_t(riffSize >> (8 * i));
    tessiv::test::writeFile(path, bytes);
    reader.reset(manager.createReaderFor(juce::File(path)));
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, 2);
    EXPECT_EQ(reader->metadataValues["ConstantDropCues"], "0");
    EXPECT_EQ(reader->metadataValues["NumCuePoints"], "1");
}

// A stream over another that counts what is asked of it.
struct CountingStream final : juce::InputStream
{
    explicit CountingStream(juce::InputStream& s) : source(s) {}
    juce::int64 getTotalLength() override { return source.getTotalLength(); }
    bool isExhausted() override { return source.isExhausted(); }
    juce::int64 getPosition() override { return source.getPosition(); }
    bool setPosition(juce::int64 p) override { return source.setPosition(p); }
    int read(void* buffer, int bytes) override
    {
        ++reads;
        const int n = source.read(buffer, bytes);
        bytesRead += juce::jmax(0, n);
        return n;
    }
    juce::InputStream& source;
    int reads = 0;
    juce::int64 bytesRead = 0;
};

TEST(AudioFormats, TheChunkWalkEndsAtWhatIsNoChunkAndReadsThroughABuffer)
{
    const std::string folder = tessiv::test::makeTestFolder("ChunkWalk");
    const std::vector<uint8_t> header = { 'R', 'I', 'F', 'F', 0xF0, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E',
                                          'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0, 0x80, 0xBB, 0, 0,
                                          0, 0x77, 1, 0, 2, 0, 16, 0 };
    const std::vector<uint8_t> data = { 'd', 'a', 't', 'a', 4, 0, 0, 0, 1, 0, 2, 0 };
    const auto join = [](std::vector<std::vector<uint8_t>> parts) {
        std::vector<uint8_t> all;
        for (auto& p : parts)
            all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // A LIST whose last member is followed by zeros, as some writers pad it.
    const std::vector<uint8_t> paddedList = { 'L', 'I', 'S', 'T', 24, 0, 0, 0, 'I', 'N', 'F', 'O',
                                              'I', 'N', 'A', 'M', 4, 0, 0, 0, 'a', 'b', 'c', 0,
                                              0, 0, 0, 0, 0, 0, 0, 0 };
    const struct
    {
        const char* what;
        std::vector<uint8_t> bytes;
        bool opens;
    } cases[] = {
        { "zeros where the chunks should be", join({ header, std::vector<uint8_t>(4096, 0) }), false },
        { "a name of control characters before the audio", join({ header, { 1, 2, 3, 4, 0, 0, 0, 0 }, data }), false },
        { "zeros after the audio", join({ header, data, std::vector<uint8_t>(64, 0) }), true },
        { "a list padded with zeros", join({ header, paddedList, data }), true },
    };
    juce::AudioFormatManager manager;
    quor::registerAudioFormats(manager);
    for (const auto& c : cases)
    {
        const std::string path = folder + "/walk.wav";
        auto bytes = c.bytes;
        const auto riffSize = uint32_t(bytes.size() - 8);
        for (int i = 0; i < 4; ++i)
            bytes[size_t(4 + i)] = uint8_t(riffSize >> (8 * i));
        tessiv::test::writeFile(path, bytes);
        std::unique_ptr<juce::AudioFormatReader> reader(manager.createReaderFor(juce::File(path)));
        EXPECT_EQ(reader != nullptr, c.opens) << c.what;
        if (reader != nullptr)
        {
            EXPECT_EQ(reader->lengthInSamples, 2) << c.what;
        }
    }

    // A 2 GB file that starts as a WAV and then holds nothing (sparse): refused from its first
    // header, without reading on.
    {
        const std::string path = folder + "/sparse.wav";
        tessiv::test::writeFile(path, header);
        ASSERT_EQ(::truncate(path.c_str(), (off_t) 2 << 30), 0);
        juce::FileInputStream file { juce::File(path) };
        ASSERT_TRUE(file.openedOk());
        CountingStream counted(file);
        EXPECT_FALSE(quor::riffChunkSizesFit(counted));
        EXPECT_LE(counted.bytesRead, 65536);
        EXPECT_EQ(counted.getPosition(), 0) << "the stream is left at its start";
    }

    // Many small chunks are read a buffer at a time, not a header at a time.
    {
        std::vector<uint8_t> bytes = header;
        for (int i = 0; i < 20000; ++i)
            bytes.insert(bytes.end(), { 'J', 'U', 'N', 'K', 2, 0, 0, 0, 0, 0 });
        bytes.insert(bytes.end(), data.begin(), data.end());
        juce::MemoryInputStream memory(bytes.data(), bytes.size(), false);
        CountingStream counted(memory);
        EXPECT_TRUE(quor::riffChunkSizesFit(counted));
        EXPECT_LT(counted.reads, 100) << "200 KB of chunks";
        EXPECT_EQ(quor::riffDataChunkStart(counted), (juce::int64) (bytes.size() - 4));
    }
}

// A 16-byte "fmt " chunk of `format` (1 integer PCM, 3 float) at 48 kHz, appended to `b`.
void putFmtChunk(std::vector<uint8_t>& b, int format, int channels, int bits)
{
    const auto put = [&](uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    const uint32_t frameBytes = uint32_t(channels * bits / 8);
    b.insert(b.end(), { 'f', 'm', 't', ' ' });
    put(16, 4);
    put(uint32_t(format), 2);
    put(uint32_t(channels), 2);
    put(48000, 4);
    put(48000u * frameBytes, 4);
    put(frameBytes, 2);
    put(uint32_t(bits), 2);
}

// A WAV file byte by byte: RIFF or RF64 header, `fmt `, then a `data` chunk whose size field
// says `claimed` bytes, followed by `frames` frames of a ramp.
std::vector<uint8_t> wavBytes(int channels, int bits, uint32_t frames, uint64_t claimed, bool rf64)
{
    std::vector<uint8_t> b;
    auto put = [&](uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t)
    {
        for (int i = 0; i < 4; ++i)
            b.push_back(uint8_t(t[i]));
    };
    const int frameBytes = channels * bits / 8;
    const uint64_t dataBytes = uint64_t(frames) * uint64_t(frameBytes);
    tag(rf64 ? "RF64" : "RIFF");
    put(rf64 ? 0xFFFFFFFFu : uint32_t(4 + 24 + 8 + dataBytes), 4);
    tag("WAVE");
    if (rf64)
    {
        tag("ds64");
        put(28, 4);
        put(4 + 36 + 24 + 8 + claimed, 8); // RIFF size
        put(claimed, 8);                    // data size
        put(claimed / uint64_t(frameBytes), 8);
        put(0, 4);
    }
    putFmtChunk(b, 1, channels, bits);
    tag("data");
    put(rf64 ? 0xFFFFFFFFu : uint32_t(claimed), 4);
    for (uint32_t i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            put(uint32_t((i % 1000) * 16 + uint32_t(c)) << (bits - 16), bits / 8);
    return b;
}

TEST(AudioFormats, WavLengthsAreWhatTheFileHolds)
{
    const std::string folder = tessiv::test::makeTestFolder("WavLengths");
    juce::AudioFormatManager manager;
    quor::registerAudioFormats(manager);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        int64_t length;
    };
    const auto honest = wavBytes(1, 16, 48000, 96000, false);
    auto cutAt = [](std::vector<uint8_t> bytes, size_t size)
    {
        bytes.resize(size);
        return bytes;
    };
    const Case cases[] = {
        { "honest", honest, 48000 },
        // One second of audio (96 KB) whose data chunk claims 0xFFFFFFF0 bytes: read as it was,
        // two billion samples (an export of about 6 GB of silence).
        { "data chunk claims 0xFFFFFFF0 bytes", wavBytes(1, 16, 48000, 0xFFFFFFF0u, false), 48000 },
        { "stereo 24-bit claiming 0xFFFFFFF0 bytes", wavBytes(2, 24, 1000, 0xFFFFFFF0u, false), 1000 },
        { "cut short in the data", cutAt(honest, 50000), (50000 - 44) / 2 },
        { "cut short inside a sample", cutAt(honest, 50001), (50000 - 44) / 2 },
        { "RF64 whose ds64 claims a terabyte", wavBytes(1, 16, 48000, uint64_t(1) << 40, true), 48000 },
    };
    for (const auto& c : cases)
    {
        const std::string path = folder + "/take.wav";
        tessiv::test::writeFile(path, c.bytes);
        std::unique_ptr<juce::AudioFormatReader> reader(manager.createReaderFor(juce::File(path)));
        ASSERT_NE(reader, nullptr) << c.what;
        EXPECT_EQ(reader->lengthInSamples, c.length) << c.what;
        // The last sample held is there, and reading up to it succeeds.
        const int64_t last = std::min<int64_t>(reader->lengthInSamples, c.length) - 1;
        std::vector<int> sample(1, 0);
        int* channels[] = { sample.data() };
        ASSERT_TRUE(reader->read(channels, 1, last, 1, false)) << c.what;
        EXPECT_EQ(sample[0], int((last % 1000) * 16) << 16) << c.what;
    }
}

} // namespace

namespace {

// A WAV file of integer or float PCM holding `samples` (interleaved, in the sample's own range),
// with a second data chunk after the first when `secondData` holds any bytes.
std::vector<uint8_t> pcmWav(int channels, int bits, bool floating, const std::vector<int64_t>& samples,
                            const std::vector<uint8_t>& secondData = {})
{
    std::vector<uint8_t> b;
    auto put = [&](uint64_t v, int n)
    {
        for (int i = 0; i < n; ++i)
            b.push_back(uint8_t(v >> (8 * i)));
    };
    auto tag = [&](const char* t) { b.insert(b.end(), t, t + 4); };
    const uint32_t dataBytes = uint32_t(samples.size()) * uint32_t(bits / 8);
    const uint32_t second = secondData.empty() ? 0 : 8 + uint32_t(secondData.size());
    tag("RIFF");
    put(4 + 24 + 8 + dataBytes + second, 4);
    tag("WAVE");
    putFmtChunk(b, floating ? 3 : 1, channels, bits);
    tag("data");
    put(dataBytes, 4);
    for (const auto v : samples)
        put(uint64_t(v), bits / 8);
    if (!secondData.empty())
    {
        tag("data");
        put(secondData.size(), 4);
        b.insert(b.end(), secondData.begin(), secondData.end());
    }
    return b;
}

bool sameLevels(const juce::Range<float>& a, const juce::Range<float>& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}

// Peaks as reading every sample gives them, to the bit: in the file, around it, beyond its end,
// for every number of channels read, whether the file is as its header says, cut short (it then
// holds its whole frames), or cut after it was opened; and, of a whole file, as JUCE's own WAV
// reader gives them. The first frames are all above zero, so that silence outside the file shows
// in the minimum.
TEST(AudioFormats, WavPeaksAreJucesToTheBit)
{
    const std::string folder = tessiv::test::makeTestFolder("WavPeaks");
    juce::AudioFormatManager ours, juces;
    quor::registerAudioFormats(ours);
    juces.registerBasicFormats();
    struct Case
    {
        int channels, bits;
        bool floating = false;
        bool secondData = false;
    };
    const Case cases[] = { { 1, 16 }, { 2, 16 }, { 3, 16 }, { 8, 16 }, { 6, 16 }, { 1, 24 }, { 2, 24 }, { 5, 24 },
                           { 1, 32 }, { 2, 32 }, { 2, 32, true }, { 2, 16, false, true } };
    std::mt19937 random(7);
    constexpr int frames = 3001;
    for (const auto& c : cases)
    {
        const std::string what = std::to_string(c.channels) + " channels of " + std::to_string(c.bits) + " bits"
                                 + (c.floating ? " float" : "") + (c.secondData ? ", a second data chunk" : "");
        const int64_t top = (int64_t(1) << (c.bits - 1)) - 1;
        std::vector<int64_t> samples;
        for (int f = 0; f < frames; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
            {
                int64_t v = std::uniform_int_distribution<int64_t>(f < 40 ? 1 : -top - 1, top)(random);
                if (f == 1000 + ch)
                    v = -top - 1; // the extremes themselves
                if (f == 2000 + ch)
                    v = top;
                if (c.floating)
                {
                    const float x = float(v) / float(top + 1);
                    uint32_t word;
                    std::memcpy(&word, &x, 4);
                    v = word;
                }
                samples.push_back(v);
            }
        std::vector<uint8_t> later;
        if (c.secondData)
            for (int i = 0; i < 400; ++i)
                later.push_back(uint8_t(random()));
        const auto bytes = pcmWav(c.channels, c.bits, c.floating, samples, later);
        const int frameBytes = c.channels * c.bits / 8;
        const struct
        {
            const char* how;
            size_t keep; // bytes of the file kept before it is opened
            size_t after; // and after
        } cuts[] = { { "whole", bytes.size(), bytes.size() },
                     { "cut short", bytes.size() - size_t(frameBytes) * 500 - 1, bytes.size() - size_t(frameBytes) * 500 - 1 },
                     { "cut after it opened", bytes.size(), 44 + size_t(frameBytes) * 2500 + 1 } };
        for (const auto& cut : cuts)
        {
            if (c.secondData && cut.after != bytes.size())
                continue;
            const std::string path = folder + "/take.wav";
            tessiv::test::writeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut.keep)));
            std::unique_ptr<juce::AudioFormatReader> reader(ours.createReaderFor(juce::File(path)));
            ASSERT_EQ(::truncate(path.c_str(), off_t(cut.after)), 0);
            std::unique_ptr<juce::AudioFormatReader> juce(juces.createReaderFor(juce::File(path)));
            ASSERT_NE(reader, nullptr) << what << ", " << cut.how;
            ASSERT_NE(juce, nullptr) << what << ", " << cut.how;
            const int64_t length = reader->lengthInSamples;
            const std::pair<int64_t, int64_t> spans[] = { { 0, length }, { -7, 20 },   { -30, 10 },       { 5, 1 },
                                                          { 0, 0 },      { 17, 1000 }, { 990, 1200 },     { length - 5, 30 },
                                                          { length + 3, 10 }, { 2400, 300 }, { 0, frames + 50 } };
            for (const auto& [start, count] : spans)
                for (int read = 1; read <= c.channels; ++read)
                {
                    std::vector<juce::Range<float>> got((size_t) read, juce::Range<float>(9.0f, 9.0f)), want = got,
                                                                                                   juces = got;
                    reader->readMaxLevels(start, count, got.data(), read);
                    reader->juce::AudioFormatReader::readMaxLevels(start, count, want.data(), read);
                    juce->readMaxLevels(start, count, juces.data(), read);
                    const bool whole = cut.keep == bytes.size() && cut.after == bytes.size();
                    for (int ch = 0; ch < read; ++ch)
                    {
                        const auto at = [&] { return what + ", " + cut.how + ": from " + std::to_string(start) + " for "
                                                     + std::to_string(count) + ", channel " + std::to_string(ch) + " of "
                                                     + std::to_string(read) + ": "
                                                     + std::to_string(got[(size_t) ch].getStart()) + " to "
                                                     + std::to_string(got[(size_t) ch].getEnd()); };
                        EXPECT_TRUE(sameLevels(got[(size_t) ch], want[(size_t) ch])) << at();
                        if (whole)
                        {
                            EXPECT_TRUE(sameLevels(got[(size_t) ch], juces[(size_t) ch])) << at() << " (JUCE's reader)";
                        }
                    }
                }
            // Samples read as they were, through the reader beneath.
            std::vector<float> one(1), other(1);
            float* to[] = { one.data() };
            float* juceTo[] = { other.data() };
            ASSERT_TRUE(reader->read(to, 1, 2000, 1));
            ASSERT_TRUE(juce->read(juceTo, 1, 2000, 1));
            EXPECT_EQ(one[0], other[0]) << what << ", " << cut.how;
        }
    }
}

// Floats read from the file's bytes are the ones JUCE's reader gives, to the bit, with its
// answer: for every depth and number of channels, over spans around the file, across the
// reader's own stretches, into more channels than the file has and past channels not asked
// for, whether the file is whole, cut short, or cut after it was opened; a float file, which
// JUCE's reader reads, the same.
TEST(AudioFormats, WavFloatSamplesAreJucesToTheBit)
{
    const std::string folder = tessiv::test::makeTestFolder("WavFloats");
    juce::AudioFormatManager ours, juces;
    quor::registerAudioFormats(ours);
    juces.registerBasicFormats();
    const struct
    {
        int channels, bits;
        bool floating;
    } cases[] = { { 1, 16, false }, { 2, 16, false }, { 1, 24, false }, { 2, 24, false }, { 5, 24, false },
                  { 2, 32, false }, { 3, 32, false }, { 2, 32, true } };
    std::mt19937 random(11);
    constexpr int frames = 30011; // several of the reader's stretches
    for (const auto& c : cases)
    {
        const std::string what = std::to_string(c.channels) + " channels of " + std::to_string(c.bits) + " bits"
                                 + (c.floating ? " float" : "");
        const int64_t top = (int64_t(1) << (c.bits - 1)) - 1;
        std::vector<int64_t> samples;
        for (int f = 0; f < frames; ++f)
            for (int ch = 0; ch < c.channels; ++ch)
            {
                int64_t v = std::uniform_int_distribution<int64_t>(-top - 1, top)(random);
                v = f == 7 ? -top - 1 : f == 8 ? top : f == 9 ? 0 : v;
                if (c.floating)
                {
                    const float x = float(v) / float(top + 1);
                    uint32_t word;
                    std::memcpy(&word, &x, 4);
                    v = word;
                }
                samples.push_back(v);
            }
        const auto bytes = pcmWav(c.channels, c.bits, c.floating, samples);
        const size_t frameBytes = size_t(c.channels * c.bits / 8);
        const struct
        {
            const char* how;
            size_t keep, after;
        } cuts[] = { { "whole", bytes.size(), bytes.size() },
                     { "cut short", bytes.size() - frameBytes * 700 - 1, bytes.size() - frameBytes * 700 - 1 },
                     { "cut after it opened", bytes.size(), 44 + frameBytes * 20000 + 1 } };
        for (const auto& cut : cuts)
        {
            const std::string path = folder + "/take.wav";
            tessiv::test::writeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.begin() + long(cut.keep)));
            std::unique_ptr<juce::AudioFormatReader> reader(ours.createReaderFor(juce::File(path)));
            std::unique_ptr<juce::AudioFormatReader> juce(juces.createReaderFor(juce::File(path)));
            ASSERT_EQ(::truncate(path.c_str(), off_t(cut.after)), 0);
            ASSERT_NE(reader, nullptr) << what << ", " << cut.how;
            ASSERT_NE(juce, nullptr) << what << ", " << cut.how;
            // JUCE's reader of the file as it was opened: the same length as ours.
            juce->lengthInSamples = reader->lengthInSamples;
            const int64_t length = reader->lengthInSamples;
            tessiv::test::expectFloatReadsAsJuces(*reader, *juce, c.channels,
                                                  { { 0, int(length) }, { -7, 20 }, { -30, 10 }, { 5, 1 }, { 0, 0 },
                                                    { 17, 12000 }, { length - 5, 30 }, { length + 3, 10 },
                                                    { 19990, 300 }, { 0, frames + 50 } },
                                                  [&] { return what + ", " + cut.how; });
        }
    }
}

// What our writer writes through a stream in memory, and what JUCE's does.
struct WrittenWav
{
    juce::MemoryBlock bytes;
    std::vector<bool> answers;
};

// Writes `frames` of `audio` in the stretches `cuts` through a writer of `format`; `floats`
// through writeFloatSamples, else through JUCE's integers (writeFromAudioSampleBuffer); a flush
// after the second stretch.
WrittenWav writeWav(juce::AudioFormat& format, const juce::AudioBuffer<float>& audio, int bits,
                    const juce::StringPairArray& metadata, const std::vector<int>& cuts, bool floats)
{
    WrittenWav result;
    auto* out = new juce::MemoryOutputStream(result.bytes, false);
    out->writeRepeatedByte(0x5A, 3); // a header that is not at the start of its stream
    std::unique_ptr<juce::AudioFormatWriter> writer(
        format.createWriterFor(out, 44100.0, (unsigned) audio.getNumChannels(), bits, metadata, 0));
    if (writer == nullptr)
    {
        delete out;
        return result;
    }
    int at = 0;
    for (size_t i = 0; i < cuts.size(); ++i)
    {
        const int n = std::min(cuts[i], audio.getNumSamples() - at);
        if (floats)
        {
            std::vector<const float*> from;
            for (int c = 0; c < audio.getNumChannels(); ++c)
                from.push_back(audio.getReadPointer(c, at));
            result.answers.push_back(quor::writeFloatSamples(*writer, from.data(), audio.getNumChannels(), n));
        }
        else
            result.answers.push_back(writer->writeFromAudioSampleBuffer(audio, at, n));
        at += n;
        if (i == 1)
            result.answers.push_back(writer->flush());
    }
    writer.reset();
    return result;
}

// Our writer's files are JUCE's, byte for byte: every depth it takes, channel counts with and
// without a channel mask, an odd frame size (a pad byte), a header after other bytes, metadata
// chunks, a flush on the way, through floats and through JUCE's integers; the samples clipped
// at full scale, rounded as JUCE rounds them (halves, NaN, negative zero), and read back as
// written.
TEST(AudioFormats, WavWriterWritesJucesFileByteForByte)
{
    quor::WaveAudioFormat ours;
    juce::WavAudioFormat juces;
    std::mt19937 random(5);
    juce::StringPairArray described;
    described.set(juce::WavAudioFormat::bwavDescription, "take 4");
    described.set(juce::WavAudioFormat::bwavOriginator, "Tessiv");
    described.set(juce::WavAudioFormat::bwavTimeReference, "123456");
    described.set("IXML", "<BWFXML><PROJECT>a</PROJECT></BWFXML>");
    for (const int bits : { 16, 24 })
        for (const int channels : { 1, 2, 3, 6, 9 })
            for (const bool withMetadata : { false, true })
            {
                const int frames = 70001;
                juce::AudioBuffer<float> audio(channels, frames);
                std::uniform_real_distribution<float> level(-1.2f, 1.2f);
                for (int c = 0; c < channels; ++c)
                    for (int i = 0; i < frames; ++i)
                        audio.setSample(c, i, level(random));
                const float edges[] = { 1.0f, -1.0f, 1.5f, -1.5f, 0.99999994f, -0.99999994f, -0.0f,
                                        std::numeric_limits<float>::quiet_NaN(), 1e-10f, 0.5f / 2147483647.0f,
                                        1.5f / 2147483647.0f, 2.5f / 8388607.0f, std::numeric_limits<float>::infinity() };
                for (size_t k = 0; k < std::size(edges); ++k)
                    audio.setSample(int(k) % channels, 100 + int(k), edges[k]);
                const std::vector<int> cuts = { 1, 4095, 65536, 3, 400 };
                const auto metadata = withMetadata ? described : juce::StringPairArray();
                const auto want = writeWav(juces, audio, bits, metadata, cuts, false);
                const std::string what = std::to_string(channels) + " channels of " + std::to_string(bits) + " bits"
                                         + (withMetadata ? " with metadata" : "");
                ASSERT_GT(want.bytes.getSize(), size_t(frames)) << what;
                for (const bool floats : { true, false })
                {
                    const auto got = writeWav(ours, audio, bits, metadata, cuts, floats);
                    EXPECT_EQ(got.answers, want.answers) << what;
                    EXPECT_TRUE(got.bytes == want.bytes) << what << (floats ? ", floats" : ", integers") << ": "
                                                         << got.bytes.getSize() << " bytes against "
                                                         << want.bytes.getSize();
                }
            }
    // Depths it does not take are JUCE's writer's.
    juce::MemoryBlock block;
    auto* out = new juce::MemoryOutputStream(block, false);
    std::unique_ptr<juce::AudioFormatWriter> writer(ours.createWriterFor(out, 44100.0, 2u, 32, {}, 0));
    ASSERT_NE(writer, nullptr);
    EXPECT_TRUE(writer->isFloatingPoint());
    EXPECT_EQ(ours.createWriterFor(out, 44100.0, 2u, 20, {}, 0), nullptr);
}

// A stream that keeps only what is written into its first bytes (where a header goes).
struct HeaderStream final : juce::OutputStream
{
    void flush() override {}
    bool setPosition(juce::int64 p) override
    {
        position = p;
        return true;
    }
    juce::int64 getPosition() override { return position; }
    bool write(const void* data, size_t n) override
    {
        for (size_t i = 0; i < n && position + (juce::int64) i < (juce::int64) sizeof head; ++i)
            head[position + (juce::int64) i] = static_cast<const unsigned char*>(data)[i];
        position += (juce::int64) n;
        end = std::max(end, position);
        return true;
    }
    unsigned char head[512] = {};
    juce::int64 position = 0, end = 0;
};

// From 4 GiB of audio on, the header is JUCE's RF64 form: a ds64 chunk in the JUNK chunk's
// room, the fmt chunk extensible, the data chunk's size in the ds64 chunk.
TEST(AudioFormats, WavWriterWritesJucesRf64Header)
{
    quor::WaveAudioFormat ours;
    juce::WavAudioFormat juces;
    juce::StringPairArray metadata;
    metadata.set(juce::WavAudioFormat::bwavDescription, "a long take");
    const juce::int64 frames = (juce::int64(1) << 32) / 6 + 3; // stereo, 24 bits
    std::vector<int> zeros(1 << 20, 0);
    const int* channels[] = { zeros.data(), zeros.data() };
    HeaderStream* streams[2] = { new HeaderStream, new HeaderStream };
    juce::AudioFormat* formats[2] = { &ours, &juces };
    juce::int64 ends[2] = {};
    unsigned char heads[2][512];
    for (int w = 0; w < 2; ++w)
    {
        std::unique_ptr<juce::AudioFormatWriter> writer(formats[w]->createWriterFor(streams[w], 48000.0, 2u, 24, metadata, 0));
        ASSERT_NE(writer, nullptr);
        for (juce::int64 done = 0; done < frames;)
        {
            const int n = (int) std::min<juce::int64>(frames - done, (juce::int64) zeros.size());
            ASSERT_TRUE(writer->write(channels, n));
            done += n;
        }
        writer.reset();
        ends[w] = streams[w]->end;
        std::memcpy(heads[w], streams[w]->head, sizeof heads[w]);
    }
    EXPECT_EQ(ends[0], ends[1]);
    EXPECT_EQ(std::memcmp(heads[0], "RF64", 4), 0);
    EXPECT_EQ(std::memcmp(heads[0], heads[1], sizeof heads[0]), 0);
}

// A stream that takes nothing more past a size, as a full disk does.
struct FullStream final : juce::OutputStream
{
    explicit FullStream(size_t room) : room(room) {}
    void flush() override {}
    bool setPosition(juce::int64 p) override
    {
        position = p;
        return true;
    }
    juce::int64 getPosition() override { return position; }
    bool write(const void*, size_t n) override
    {
        if ((size_t) position + n > room)
            return false;
        position += (juce::int64) n;
        return true;
    }
    size_t room;
    juce::int64 position = 0;
};

// A write the stream refuses fails, and so does every one after it, as with JUCE's writer.
TEST(AudioFormats, WavWriterFailsWithItsStream)
{
    quor::WaveAudioFormat ours;
    juce::AudioBuffer<float> audio(2, 40000);
    audio.clear();
    std::unique_ptr<juce::AudioFormatWriter> writer(ours.createWriterFor(new FullStream(200000), 44100.0, 2u, 24, {}, 0));
    ASSERT_NE(writer, nullptr);
    const float* from[] = { audio.getReadPointer(0), audio.getReadPointer(1) };
    EXPECT_TRUE(quor::writeFloatSamples(*writer, from, 2, 30000));
    EXPECT_FALSE(quor::writeFloatSamples(*writer, from, 2, 10000));
    EXPECT_FALSE(quor::writeFloatSamples(*writer, from, 2, 1));
    EXPECT_FALSE(writer->writeFromAudioSampleBuffer(audio, 0, 1));
}

// JUCE's reader opens integer PCM of any depth up to 32 bits and decodes 8, 16, 24 and 32: a
// file of another depth is refused rather than read as whatever the buffers held. A stream the
// caller keeps stays the caller's.
TEST(AudioFormats, WavDepthsJucesReaderCannotDecodeAreRefused)
{
    const std::string folder = tessiv::test::makeTestFolder("WavDepths");
    juce::AudioFormatManager manager;
    quor::registerAudioFormats(manager);
    const struct
    {
        int channels, bits;
        bool read;
    } cases[] = { { 2, 4, false }, { 1, 12, false }, { 1, 20, false }, { 2, 28, false },
                  { 1, 8, true },  { 2, 16, true },  { 1, 24, true },  { 2, 32, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.channels) + " channels of " + std::to_string(c.bits) + " bits");
        std::vector<int64_t> samples;
        for (int i = 0; i < 400 * c.channels; ++i)
            samples.push_back((i * 37) % 100);
        const auto bytes = pcmWav(c.channels, c.bits, false, samples);
        const std::string path = folder + "/take.wav";
        tessiv::test::writeFile(path, bytes);
        std::unique_ptr<juce::AudioFormatReader> reader(manager.createReaderFor(juce::File(path)));
        EXPECT_EQ(reader != nullptr, c.read);

        if (c.read)
            continue;
        // (A reader that opens owns its stream.)
        juce::MemoryInputStream kept(bytes.data(), bytes.size(), false);
        quor::WaveAudioFormat format;
        EXPECT_EQ(format.createReaderFor(&kept, false), nullptr);
        EXPECT_EQ(kept.getTotalLength(), (juce::int64) bytes.size());
    }
}

} // namespace
