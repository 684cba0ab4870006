#include "support/OggTestPages.h"

#include "audio/formats/AudioFormats.h"

#include <gtest/gtest.h>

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
    tag("fmt ");
    put(16, 4);
    put(1, 2);
    put(uint32_t(channels), 2);
    put(48000, 4);
    put(48000u * uint32_t(frameBytes), 4);
    put(uint32_t(frameBytes), 2);
    put(uint32_t(bits), 2);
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
