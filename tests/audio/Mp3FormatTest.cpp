/*
 * Writes MP3 files with the format's own writer, or with lame, and checks them through the
 * format's reader, its frame and seek table functions and outside tools. Beside a lower-case .mp3
 * the writer leaves a .rsk sidecar with the byte offsets of the frames. The reader takes its table
 * from there or walks the frames, and restarts its decoder from that table when a read leaves what
 * its ring holds. The central rule is that a read gives the same samples wherever the decoder
 * started. Tests that need an outside tool skip themselves without it.
 */
#include "support/OggTestPages.h"

#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/WaveAudioFormat.h"

#include "FloatReads.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <sstream>

using namespace tessiv::test;
using quor::LAMEEncoderAudioFormat;

namespace {

class Mp3FormatTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder = juce::File(makeTestFolder(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    }

    // The phase is the index of the first sample, so blocks made one after the other join without
    // a jump. The two sines peak at 0.4 + 0.2 = 0.6 of full scale, which leaves room for the
    // encoder's overshoot.
    static std::vector<int> tone(int n, double frequency, double rate, int phase = 0)
    {
        std::vector<int> v(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            const double t = double(i + phase) / rate;
            v[size_t(i)] = int(0.4 * 2147483647.0 * std::sin(2 * M_PI * frequency * t)
                               + 0.2 * 2147483647.0 * std::sin(2 * M_PI * 317.0 * t));
        }
        return v;
    }

    // Writes `seconds` of a two-tone signal; returns the file.
    juce::File writeMp3(const juce::String& name, double rate, int channels, int quality, double seconds,
                        const juce::StringPairArray& metadata = {}, int* calls = nullptr, int block = 4410)
    {
        const juce::File file = folder.getChildFile(name);
        // A FileOutputStream appends to a file that exists, so an older one has to go first.
        file.deleteFile();
        auto* stream = new juce::FileOutputStream(file);
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(stream, rate, unsigned(channels), 16, metadata, quality));
        // EXPECT and not ASSERT, because an ASSERT returns without a value and this method returns
        // a file. The null case is therefore handled by hand.
        EXPECT_NE(writer, nullptr);
        if (writer == nullptr)
        {
            // The writer owns the stream once it exists; when creation is refused the stream is
            // still the caller's.
            delete stream;
            return file;
        }
        const int total = int(rate * seconds);
        for (int done = 0; done < total; done += block)
        {
            const int n = std::min(block, total - done);
            const auto left = tone(n, 1000.0, rate, done);
            const auto right = tone(n, 440.0, rate, done);
            // Two pointers are passed for mono as well; a one-channel writer has use for the first
            // alone.
            const int* data[] = { left.data(), right.data() };
            EXPECT_TRUE(writer->write(data, n));
        }
        // Has to be read before the reset below, which destroys the writer.
        if (calls != nullptr)
            *calls = static_cast<LAMEEncoderAudioFormat::Writer*>(writer.get())->encoderCalls();
        // Destroying the writer finishes the file, so this must happen before the caller opens the
        // file or its sidecar.
        writer.reset();
        return file;
    }

    // White noise through our writer: it leans on the bit reservoir more than any tone.
    juce::File writeNoiseMp3(const juce::String& name, double rate, int channels, int quality, double seconds,
                             const juce::StringPairArray& metadata = {})
    {
        const juce::File file = folder.getChildFile(name);
        file.deleteFile();
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::FileOutputStream(file), rate, unsigned(channels), 16, metadata, quality));
        EXPECT_NE(writer, nullptr);
        // The seed is fixed, so each call with the same arguments feeds the encoder the same
        // noise.
        uint32_t state = 99;
        std::vector<int> left(4096), right(4096);
        for (int done = 0, total = int(rate * seconds); done < total; done += 4096)
        {
            const int n = std::min(4096, total - done);
            for (int i = 0; i < n; ++i)
            {
                state = state * 1664525u + 1013904223u;
                // Dividing by three keeps the noise within a third of full scale on either side of
                // zero.
                left[size_t(i)] = int(state) / 3;
                state = state * 1664525u + 1013904223u;
                right[size_t(i)] = int(state) / 3;
            }
            const int* data[] = { left.data(), right.data() };
            EXPECT_TRUE(writer->write(data, n));
        }
        writer.reset();
        return file;
    }

    // Every sample of both channels, read front to back in blocks the size of an audio callback.
    static std::vector<int> readSequentially(juce::AudioFormatReader& reader)
    {
        // The result is interleaved: sample i of the left channel is at 2 * i and of the right one
        // at 2 * i + 1.
        const int total = int(reader.lengthInSamples);
        std::vector<int> all(size_t(total) * 2);
        std::vector<int> left(1024), right(1024);
        int* channels[] = { left.data(), right.data() };
        for (int at = 0; at < total; at += 1024)
        {
            const int n = std::min(1024, total - at);
            EXPECT_TRUE(reader.readSamples(channels, 2, 0, at, n));
            for (int i = 0; i < n; ++i)
            {
                all[2 * size_t(at + i)] = left[size_t(i)];
                all[2 * size_t(at + i) + 1] = right[size_t(i)];
            }
        }
        return all;
    }

    // Returns null when the format cannot open the file, in which case the format deletes the
    // stream itself. The cast gives access to restarts(), seekTable() and the like.
    std::unique_ptr<LAMEEncoderAudioFormat::Reader> open(const juce::File& file)
    {
        return std::unique_ptr<LAMEEncoderAudioFormat::Reader>(static_cast<LAMEEncoderAudioFormat::Reader*>(
            format.createReaderFor(new juce::FileInputStream(file), true)));
    }

    // Reads both channels and returns one of them, so a test that wants both reads the same place
    // twice; the second read should find its samples still held. A failed read shows up just in
    // `ok`, when the caller passes it.
    static std::vector<int> read(juce::AudioFormatReader& reader, int64_t start, int count, int channel = 0,
                                 bool* ok = nullptr)
    {
        std::vector<int> left(static_cast<size_t>(count)), right(static_cast<size_t>(count));
        int* channels[] = { left.data(), right.data() };
        const bool result = reader.readSamples(channels, 2, 0, start, count);
        if (ok != nullptr)
            *ok = result;
        return channel == 0 ? left : right;
    }

    // The reader gives the decoder's floats, in the integers' place as JUCE's reads of floats do.
    static float sampleOf(int bits)
    {
        float f = 0;
        // Copies the bits, since a numeric conversion would turn them into an unrelated value and
        // a pointer cast would break the aliasing rules.
        std::memcpy(&f, &bits, sizeof f);
        return f;
    }

    // A float sample as the decoder's 16-bit output gives it: scaled, rounded and saturated.
    static double inSteps(int bits) { return std::clamp(double(sampleOf(bits)) * 32768.0, -32768.0, 32767.0); }

    // Returns what the command printed and drops its exit status, so a tool that fails shows up as
    // missing text in the caller's checks.
    static std::string tool(const std::string& command)
    {
        std::string out;
        runCommand(command, &out);
        return out;
    }

    LAMEEncoderAudioFormat format;
    juce::File folder;
};

TEST_F(Mp3FormatTest, FormatDescribesItself)
{
    EXPECT_EQ(format.getFormatName(), "MP3 file");
    EXPECT_TRUE(format.getFileExtensions().contains(".mp3"));
    EXPECT_EQ(format.getPossibleSampleRates(), juce::Array<int>({ 32000, 44100, 48000 }));
    EXPECT_EQ(format.getPossibleBitDepths(), juce::Array<int>({ 16, 24 }));
    EXPECT_TRUE(format.isCompressed());
    EXPECT_TRUE(format.getQualityOptions().isEmpty());
}

TEST_F(Mp3FormatTest, WriterRefusesWhatItCannotEncode)
{
    struct Case
    {
        unsigned channels;
        int quality;
        bool accepted;
    };
    // Pins both ends of the ranges: one or two channels pass, none or three do not; qualities 0
    // and 7 pass, -1 and 8 do not.
    const Case cases[] = { { 1, 0, true }, { 2, 7, true }, { 3, 0, false }, { 0, 0, false }, { 2, 8, false },
                           { 2, -1, false } };
    for (const auto& c : cases)
    {
        auto* out = new juce::MemoryOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer(format.createWriterFor(out, 48000, c.channels, 16, {}, c.quality));
        EXPECT_EQ(writer != nullptr, c.accepted) << c.channels << " channels, quality " << c.quality;
        if (writer != nullptr)
        {
            // Writing no samples succeeds and must not touch the channel pointers, which are null
            // here.
            EXPECT_TRUE(static_cast<LAMEEncoderAudioFormat::Writer*>(writer.get())->write(nullptr, 0));
        }
        else
        {
            delete out; // a refused stream stays the caller's
        }
    }
    EXPECT_EQ(format.createWriterFor(nullptr, 48000, 2, 16, {}, 0), nullptr);
}

TEST_F(Mp3FormatTest, WritesAtMost1024SamplesPerEncoderCall)
{
    int calls = 0;
    // The writer gets everything as a single block of 2500 at most, so the split is its own doing:
    // 1024, 1024 and the rest make three encoder calls.
    writeMp3("calls.mp3", 48000, 1, 0, 2500.0 / 48000.0, {}, &calls, 2500);
    EXPECT_EQ(calls, 3);
}

TEST_F(Mp3FormatTest, FileStartsWithAnEmptyId3TagAndTheFirstFrameRightAfterIt)
{
    // An ID3v2.3 header with no frames (no encoder text frame) and no padding; the LAME tag frame
    // follows it at byte 10, and the first audio frame one frame later.
    for (const int quality : { 0, 5 })
    {
        // Quality 0 gives a constant bit rate and quality 5 a variable one; the start of the file
        // must be the same for both.
        const juce::File file = writeMp3("tag" + juce::String(quality) + ".mp3", 44100, 2, quality, 1.0,
                                         juce::StringPairArray(), nullptr);
        juce::MemoryBlock bytes;
        ASSERT_TRUE(file.loadFileAsData(bytes));
        // The frame header at byte 10 takes four bytes, which the code below reads straight from
        // memory.
        ASSERT_GT(bytes.getSize(), 14u);
        const auto* b = static_cast<const uint8_t*>(bytes.getData());
        const uint8_t emptyTag[10] = { 'I', 'D', '3', 3, 0, 0, 0, 0, 0, 0 };
        EXPECT_EQ(std::memcmp(b, emptyTag, 10), 0) << quality;

        juce::MemoryInputStream in(bytes, false);
        // The search starts at the stream's position and leaves the stream on the frame it found,
        // so a position that is still 10 proves that a frame begins right there.
        in.setPosition(10);
        ASSERT_TRUE(quor::findFirstMp3Frame(in));
        EXPECT_EQ(in.getPosition(), 10) << quality;
        const quor::Mp3FrameHeader info(b + 10);
        quor::Mp3SeekTable walked;
        in.setPosition(0);
        quor::buildMp3FrameTable(walked, in, true);
        ASSERT_FALSE(walked.empty());
        // The table leaves out the tag frame: its first entry is 10 plus the length of the frame
        // at byte 10, which is where the audio begins.
        EXPECT_EQ(walked[0], uint32_t(10 + info.frameLength())) << quality;
    }
}

TEST_F(Mp3FormatTest, ToolsSeeTheModesWeWrote)
{
    if (!haveTool("mediainfo") || !haveTool("exiftool") || !haveTool("ffprobe"))
        GTEST_SKIP() << "mediainfo, exiftool and ffprobe are needed";
    struct Case
    {
        const char* name;
        double rate;
        int channels;
        int quality;
        const char* bitRateMode;
        const char* channelMode;
        // Empty where no value is demanded: the variable row has no fixed rate to compare with.
        const char* bitRate; // ffprobe's stream bit rate
    };
    const Case cases[] = {
        { "cbr320.mp3", 48000, 2, 3, "Constant", "Stereo", "320000" },
        { "abr192.mp3", 44100, 2, 5, "Variable", "Stereo", "" },
        { "mono128.mp3", 44100, 1, 0, "Constant", "Single Channel", "128000" },
    };
    for (const auto& c : cases)
    {
        const juce::File file = writeMp3(c.name, c.rate, c.channels, c.quality, 3.0);
        const std::string path = file.getFullPathName().toStdString();
        const std::string info = tool("mediainfo '" + path + "'");
        // mediainfo pads its labels to a column, so the spaces are part of the text searched for.
        EXPECT_NE(info.find(std::string("Bit rate mode                            : ") + c.bitRateMode), std::string::npos)
            << c.name << "\n" << info;
        EXPECT_NE(info.find("LAME3.100"), std::string::npos) << c.name;
        // With -s three times exiftool prints bare values without tag names, so the channel mode
        // and the MS stereo value are searched for as plain words.
        const std::string exif = tool("exiftool -s -s -s -ChannelMode -MSStereo '" + path + "'");
        EXPECT_NE(exif.find(c.channelMode), std::string::npos) << c.name << "\n" << exif;
        if (c.channels == 2)
        {
            EXPECT_NE(exif.find("Off"), std::string::npos) << "plain stereo, never joint: " << exif;
        }
        const std::string stream = tool("ffprobe -v error -select_streams a -show_entries stream=sample_rate,channels,bit_rate "
                                        "-of default=nw=1 '" + path + "'");
        EXPECT_NE(stream.find("sample_rate=" + std::to_string(int(c.rate))), std::string::npos) << stream;
        EXPECT_NE(stream.find("channels=" + std::to_string(c.channels)), std::string::npos) << stream;
        if (*c.bitRate != 0)
        {
            EXPECT_NE(stream.find(std::string("bit_rate=") + c.bitRate), std::string::npos) << stream;
        }
    }
}

TEST_F(Mp3FormatTest, SidecarHoldsTheFramePositionsFfprobeReports)
{
    if (!haveTool("ffprobe"))
        GTEST_SKIP() << "ffprobe is needed";
    const juce::File file = writeMp3("take.mp3", 44100, 2, 5, 4.0);
    const juce::File sidecar = folder.getChildFile("take.rsk");
    ASSERT_TRUE(sidecar.existsAsFile());

    quor::Mp3SeekTable table;
    ASSERT_TRUE(quor::readSeekTableFile(sidecar, table));
    // ffprobe prints the byte position of one packet a line, and a packet is one frame, so the
    // lines should equal the table entry for entry.
    std::istringstream positions(tool("ffprobe -v error -select_streams a -show_entries packet=pos -of csv=p=0 '"
                                      + file.getFullPathName().toStdString() + "'"));
    std::vector<uint32_t> expected;
    for (std::string line; std::getline(positions, line);)
        if (!line.empty())
            expected.push_back(uint32_t(std::stoul(line)));
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(table, expected);

    // The text: "version" first, then "table", indented by four spaces, one offset a line.
    const juce::String text = sidecar.loadFileAsString();
    EXPECT_LT(text.indexOf("\"version\": 0"), text.indexOf("\"table\""));
    // Pins the exact layout up to the comma after the first offset, which also needs a table of at
    // least two entries.
    EXPECT_TRUE(text.contains("\n    \"version\": 0,\n    \"table\": [\n        " + juce::String(table[0]) + ",\n"));
}

TEST_F(Mp3FormatTest, SidecarOnlyForLowerCaseMp3AndUnlessAskedNotTo)
{
    juce::StringPairArray skip;
    skip.set("IGNORESEEKTABLEKEY", "whatever"); // looked up without regard to case
    writeMp3("quiet.mp3", 48000, 1, 0, 0.5, skip);
    EXPECT_FALSE(folder.getChildFile("quiet.rsk").exists());
    writeMp3("LOUD.MP3", 48000, 1, 0, 0.5);
    EXPECT_FALSE(folder.getChildFile("LOUD.rsk").exists());
    // The path function holds the rule the writer follows: a lower-case .mp3 is turned into .rsk,
    // and other endings, .MP3 among them, give an empty File, which means no sidecar.
    EXPECT_EQ(quor::seekTablePathFor(folder.getChildFile("a.mp3")), folder.getChildFile("a.rsk"));
    EXPECT_EQ(quor::seekTablePathFor(folder.getChildFile("a.MP3")), juce::File());
    EXPECT_EQ(quor::seekTablePathFor(folder.getChildFile("a.wav")), juce::File());
}

TEST_F(Mp3FormatTest, FrameWalkOfConstantBitRateFrames)
{
    if (!haveTool("lame") || !haveTool("sox"))
        GTEST_SKIP() << "lame and sox are needed";
    const std::string wav = folder.getChildFile("in.wav").getFullPathName().toStdString();
    const std::string mp3 = folder.getChildFile("lame128.mp3").getFullPathName().toStdString();
    ASSERT_EQ(runCommand("sox -n -r 44100 -b 16 -c 2 '" + wav + "' synth 2 sine 440 sine 660 2>/dev/null"), 0);
    ASSERT_EQ(runCommand("lame --quiet -b 128 '" + wav + "' '" + mp3 + "'"), 0);
    juce::FileInputStream in { juce::File(mp3) };
    quor::Mp3SeekTable table;
    quor::buildMp3FrameTable(table, in, true);
    ASSERT_GT(table.size(), 10u);
    for (size_t i = 1; i < table.size(); ++i)
    {
        // A Layer III frame at this rate takes 144 * 128000 / 44100 = 417.96 bytes. The encoder
        // writes 417 and adds one padding byte to some frames to keep the average, so both steps
        // occur.
        const uint32_t step = table[i] - table[i - 1];
        EXPECT_TRUE(step == 417 || step == 418) << "frame " << i << ": " << step;
    }
}

TEST_F(Mp3FormatTest, FirstFrameNeedsASecondFrameToConfirmIt)
{
    // A lone valid-looking header in leading junk is passed over.
    const juce::File file = writeMp3("real.mp3", 44100, 1, 0, 0.5);
    juce::MemoryBlock bytes;
    file.loadFileAsData(bytes);
    // The four bytes from index 2 on read as a header for 128 kbit/s at 44.1 kHz. Its frame would
    // be 417 bytes long, so the next header would have to lie at 419. None is there, and the
    // search must go on to the real frame, 8 bytes later than in the plain file.
    std::vector<uint8_t> withJunk = { 0x00, 0x11, 0xFF, 0xFB, 0x90, 0x00, 0x22, 0x33 };
    withJunk.insert(withJunk.end(), (const uint8_t*) bytes.getData(), (const uint8_t*) bytes.getData() + bytes.getSize());
    juce::MemoryInputStream junk(withJunk.data(), withJunk.size(), false);
    ASSERT_TRUE(quor::findFirstMp3Frame(junk));
    juce::MemoryInputStream plain(bytes, false);
    ASSERT_TRUE(quor::findFirstMp3Frame(plain));
    EXPECT_EQ(junk.getPosition(), plain.getPosition() + 8);

    // One frame alone is never confirmed.
    quor::Mp3SeekTable table;
    juce::MemoryInputStream whole(bytes, false);
    quor::buildMp3FrameTable(table, whole, false);
    ASSERT_GE(table.size(), 2u);
    // The distance between two entries is the length of the first one's frame, so the stream below
    // holds exactly one whole frame.
    const size_t frameLength = table[1] - table[0];
    juce::MemoryInputStream single((const uint8_t*) bytes.getData() + table[0], frameLength, false);
    EXPECT_FALSE(quor::findFirstMp3Frame(single));
    juce::MemoryInputStream singleWalk((const uint8_t*) bytes.getData() + table[0], frameLength, false);
    // The table still holds the entries from the walk above, so an empty one proves that the walk
    // clears it even when it finds nothing.
    quor::buildMp3FrameTable(table, singleWalk, false);
    EXPECT_TRUE(table.empty());
}

TEST_F(Mp3FormatTest, ReaderReportsTheInfoFrameLengthAndSeeksToTheExactFrame)
{
    const juce::File file = writeMp3("seek.mp3", 44100, 2, 2, 8.0);
    auto reader = open(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->sampleRate, 44100.0);
    EXPECT_EQ(reader->numChannels, 2u);
    EXPECT_TRUE(reader->hasInfoFrame());
    EXPECT_TRUE(reader->tableFromSidecar());
    // MPEG-1 Layer III has 1152 samples a frame. The length below is the full count of frames
    // times that, so the encoder's delay and padding are part of what the reader gives.
    EXPECT_EQ(reader->getSamplesPerFrame(), 1152u);
    const int64_t frames = int64_t(reader->seekTable().size());
    EXPECT_EQ(reader->lengthInSamples, frames * 1152);

    // Sequential reference, in audio-callback sized blocks.
    const int total = int(reader->lengthInSamples);
    std::vector<int> left, right;
    for (int at = 0; at < total; at += 1024)
    {
        const int n = std::min(1024, total - at);
        // Each block is read twice, once for each channel. The second read goes back to the
        // block's start, which the reader must still hold; otherwise the restart count checked at
        // the end would grow with each block.
        auto l = read(*reader, at, n, 0);
        auto r = read(*reader, at, n, 1);
        left.insert(left.end(), l.begin(), l.end());
        right.insert(right.end(), r.begin(), r.end());
    }
    const int restartsAfterSequential = reader->restarts();

    // Fresh reader, random order: every read restarts from the table and lands on the same samples.
    auto random = open(file);
    struct Read
    {
        int64_t start;
        int count;
    };
    // The rows start inside a frame, on a frame's start, at the file's start and in its last 700
    // samples. The last row begins on the final sample of frame 99, 115199, and so takes one
    // sample of it, all of frame 100 and 1151 samples of frame 101.
    const Read reads[] = { { 10 * 1152 + 5, 3000 }, { 2 * 1152, 100 },     { 200000, 4096 },
                           { 50000, 1 },            { total - 700, 700 },  { 0, 1024 },
                           { 1152 * 100 - 1, 2304 } };
    for (const auto& r : reads)
    {
        const auto l = read(*random, r.start, r.count, 0);
        const auto rr = read(*random, r.start, r.count, 1);
        for (int i = 0; i < r.count; ++i)
        {
            ASSERT_EQ(l[size_t(i)], left[size_t(r.start + i)]) << "left at " << r.start << " + " << i;
            ASSERT_EQ(rr[size_t(i)], right[size_t(r.start + i)]) << "right at " << r.start << " + " << i;
        }
    }
    // Reading front to back must not restart the decoder again and again. The first read counts as
    // a restart, which leaves room for one more.
    EXPECT_LE(restartsAfterSequential, 2);
}

TEST_F(Mp3FormatTest, ReadsRestartOnlyWhenTheyLeaveTheRing)
{
    const juce::File file = writeMp3("ring.mp3", 48000, 1, 0, 10.0);
    auto reader = open(file);
    ASSERT_NE(reader, nullptr);
    read(*reader, 0, 1024);
    // The count starts with the first read, since that too has to set the decoder going.
    EXPECT_EQ(reader->restarts(), 1);
    read(*reader, 1024, 1024);
    read(*reader, 500, 100); // still held
    EXPECT_EQ(reader->restarts(), 1);
    // A jump far ahead restarts as well: the reader does not decode everything in between.
    read(*reader, 400000, 10);
    EXPECT_EQ(reader->restarts(), 2);

    // A stereo read of an export's size takes most frames straight from the decoder: a read that
    // starts in its last frames is still held, and one further back restarts. Both give the
    // samples of one read over the whole span, in either channel.
    const juce::File stereo = writeMp3("ring-stereo.mp3", 44100, 2, 0, 4.0);
    auto once = open(stereo);
    // The reference is one read of 131072 samples, twice the export's block, so it covers what the
    // rows and the follow-on read below ask for.
    const auto left = read(*once, 0, 131072, 0), right = read(*once, 0, 131072, 1);
    auto export_ = open(stereo);
    read(*export_, 0, 65536);
    // After the read, a start up to 4 frames before 65536, at 60928, must still be held, and so
    // must the very last sample. The starts at 30000 and 57472 lie further back and serve to
    // compare samples after a restart.
    for (const auto [start, held] : { std::pair { 65536 - 4 * 1152, true }, std::pair { 65536 - 1, true },
                                      std::pair { 30000, false }, std::pair { 65536 - 7 * 1152, false } })
    {
        SCOPED_TRACE(start);
        const int before = export_->restarts();
        const auto l = read(*export_, start, 3000, 0);
        const auto r = read(*export_, start, 3000, 1);
        // Checked for the held rows alone; the others are judged by their samples.
        if (held)
            EXPECT_EQ(export_->restarts(), before);
        for (int i = 0; i < 3000; ++i)
        {
            ASSERT_EQ(l[size_t(i)], left[size_t(start + i)]) << "left at " << start + i;
            ASSERT_EQ(r[size_t(i)], right[size_t(start + i)]) << "right at " << start + i;
        }
        // Puts the reader back into the state the next row assumes. Without it a row would depend
        // on what the one before left in the ring.
        read(*export_, 0, 65536); // the same export-sized read again before the next row
    }
    // The export's next read follows on from what the ring held, through frames it takes whole.
    auto next = open(stereo);
    read(*next, 0, 65536);
    const auto l = read(*next, 65536, 65536, 0);
    for (int i = 0; i < 65536; ++i)
        ASSERT_EQ(l[size_t(i)], left[size_t(65536 + i)]) << "left at " << 65536 + i;

    // A read larger than the ring is still delivered in full.
    auto whole = open(file);
    const int n = int(whole->lengthInSamples);
    // The whole file, some 480000 samples, goes into one call, and then serves as the reference
    // for short reads at its start, middle and end.
    const auto all = read(*whole, 0, n);
    auto small = open(file);
    for (int at : { 0, n / 2, n - 5000 })
    {
        const auto part = read(*small, at, 5000);
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ(part[size_t(i)], all[size_t(at + i)]) << at + i;
    }
}

TEST_F(Mp3FormatTest, DestinationLayoutAndReadsPastTheEnd)
{
    const juce::File file = writeMp3("layout.mp3", 44100, 2, 0, 1.0);
    auto reader = open(file);
    ASSERT_NE(reader, nullptr);
    std::vector<int> a(300, 7), b(300, 7), c(300, 7), d(300, 7);
    // The file has two channels and four destinations are given: the null one is passed over, and
    // the one after it gets a copy of the last channel, the right one. The samples begin at offset
    // 100 of the destinations.
    int* four[] = { a.data(), b.data(), nullptr, d.data() };
    ASSERT_TRUE(reader->readSamples(four, 4, 100, 20000, 200));
    // The place just before the offset must keep its 7.
    EXPECT_EQ(a[99], 7);
    EXPECT_EQ(c[150], 7); // absent destination skipped
    const auto left = read(*reader, 20000, 200, 0);
    const auto right = read(*reader, 20000, 200, 1);
    for (int i = 0; i < 200; ++i)
    {
        EXPECT_EQ(a[size_t(100 + i)], left[size_t(i)]);
        EXPECT_EQ(b[size_t(100 + i)], right[size_t(i)]);
        EXPECT_EQ(d[size_t(100 + i)], right[size_t(i)]);
    }
    bool ok = false;
    // Ten samples are left in the file. The read still succeeds, and what lies past the end comes
    // out as zeros.
    const auto tail = read(*reader, reader->lengthInSamples - 10, 5000, 0, &ok);
    EXPECT_TRUE(ok);
    for (size_t i = 2000; i < tail.size(); ++i)
        ASSERT_EQ(tail[i], 0);
}

// The floats the file streams read (readFloatSamples) are JUCE's floats of the same reads, bit for
// bit: before the start, past the end, in pieces larger than half the ring, into more channels
// than the file has and around a channel left out.
TEST_F(Mp3FormatTest, FloatReadsGiveJucesFloats)
{
    for (const int channels : { 1, 2 })
    {
        const juce::File file = writeNoiseMp3("floats" + juce::String(channels) + ".mp3", 48000, channels, 2, 6.0);
        // Two readers on the same file, so neither read finds frames the other one decoded and
        // each has to position itself.
        auto ours = open(file), juces = open(file);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(juces, nullptr);
        const int64_t length = ours->lengthInSamples;
        // The spans include one that crosses the start (-7 for 20), one wholly before it (-30 for
        // 10), an empty one, one that crosses the end, one wholly past it, and the entire file and
        // nine samples more in one call.
        tessiv::test::expectFloatReadsAsJuces(
            *ours, *juces, channels,
            { { 0, 70000 }, { -7, 20 }, { -30, 10 }, { 5, 1 }, { 0, 0 }, { 1000, 200000 }, { length - 5, 30 },
              { length + 3, 10 }, { 150000, 33 }, { 3, 2 }, { 0, int(length) + 9 } },
            [&] { return "a " + std::to_string(channels) + "-channel file"; });
    }
}

TEST_F(Mp3FormatTest, SidecarTextsReadAsJsonReadsThem)
{
    // Our own layout is read in one pass, anything else as JSON: both must give one answer.
    struct Case
    {
        const char* text;
        bool read;
        quor::Mp3SeekTable table;
    };
    // The keys may come in either order and the table may be empty. 4294967295 is the largest
    // offset that fits 32 bits, and one more is refused. A leading zero, a fraction, an exponent,
    // a comma at the end, text after the object and a missing end are refused too.
    const Case cases[] = {
        { "{\n    \"version\": 0,\n    \"table\": [\n        845,\n        4294967295\n    ]\n}", true, { 845, 4294967295u } },
        { "\t{\"version\":0,\r\n\"table\":[ ]} ", true, {} },
        { "{\"table\": [7, 9], \"version\": 0}", true, { 7, 9 } },
        { "{\"version\": 0, \"table\": [4294967296]}", false, {} },
        { "{\"version\": 0, \"table\": [0845]}", false, {} },
        { "{\"version\": 0, \"table\": [845.0]}", false, {} },
        { "{\"version\": 0, \"table\": [8e2]}", false, {} },
        { "{\"version\": 0, \"table\": [845, ]}", false, {} },
        { "{\"version\": 0, \"table\": [845]} x", false, {} },
        { "{\"version\": 0, \"table\": [845", false, {} },
    };
    const juce::File sidecar = folder.getChildFile("plain.rsk");
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        ASSERT_TRUE(sidecar.replaceWithText(c.text));
        // Starts with an entry, so the comparison below shows that a refused text empties the
        // table and does not leave the old one behind.
        quor::Mp3SeekTable table { 1 };
        EXPECT_EQ(quor::readSeekTableFile(sidecar, table), c.read);
        EXPECT_EQ(table, c.table);
    }
}

TEST_F(Mp3FormatTest, DamagedOrForeignSidecarsAreRebuilt)
{
    const juce::File file = writeMp3("take.mp3", 44100, 1, 0, 3.0);
    const juce::File sidecar = folder.getChildFile("take.rsk");
    quor::Mp3SeekTable good;
    ASSERT_TRUE(quor::readSeekTableFile(sidecar, good));

    // Some of these are no JSON at all, others are JSON of the wrong shape or with numbers out of
    // range. The table 0, 10, 20 is well formed and ascends, so it can be refused only by
    // comparing it with the file.
    const std::string damaged[] = {
        "this is not JSON", "{\"version\": 0, \"table\": [1, -5, 7]}", "{\"version\": \"zero\", \"table\": []}",
        "[1, 2, 3]", "{\"version\": 0, \"table\": [99999999999]}", "{\"version\": 0, \"table\": [0, 10, 20]}", "",
        // The parser goes down a call per level: this deep, it ran out of stack.
        std::string(1000000, '['),
        // Once a crash in the parser's conversion of the number, which it took for one in range.
        "{\"version\": 0." + std::string(350, '0') + "5, \"table\": []}",
    };
    for (const auto& text : damaged)
    {
        SCOPED_TRACE(text.substr(0, 60));
        sidecar.replaceWithText(text);
        auto reader = open(file);
        ASSERT_NE(reader, nullptr);
        // Opening must still work: the reader walks the file, reports that the table is not the
        // sidecar's, and writes a good sidecar over the damaged one.
        EXPECT_FALSE(reader->tableFromSidecar());
        EXPECT_EQ(reader->seekTable(), good);
        quor::Mp3SeekTable rebuilt;
        EXPECT_TRUE(quor::readSeekTableFile(sidecar, rebuilt));
        EXPECT_EQ(rebuilt, good);
    }

    // The sidecar of a different file is not taken either.
    const juce::File other = writeMp3("other.mp3", 48000, 2, 3, 1.0);
    // This sidecar is valid in itself, but its offsets belong to a file with another rate, channel
    // count and bit rate.
    folder.getChildFile("other.rsk").copyFileTo(sidecar);
    auto reader = open(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->tableFromSidecar());
    EXPECT_EQ(reader->seekTable(), good);
}

TEST_F(Mp3FormatTest, OpeningFailsOnBrokenStreams)
{
    const juce::File good = writeMp3("good.mp3", 44100, 1, 0, 0.5);
    juce::MemoryBlock bytes;
    good.loadFileAsData(bytes);
    const auto* data = static_cast<const uint8_t*>(bytes.getData());
    struct Case
    {
        const char* what;
        std::vector<uint8_t> file;
    };
    // The tag's size has seven bits a byte, so four times 0x7F claims 268435455 bytes, far more
    // than the 2010 that are there.
    std::vector<uint8_t> longTag = { 'I', 'D', '3', 4, 0, 0, 0x7F, 0x7F, 0x7F, 0x7F };
    longTag.insert(longTag.end(), data, data + 2000);
    // An ID3 header takes ten bytes and this one stops after five.
    std::vector<uint8_t> cutTag = { 'I', 'D', '3', 4, 0 };
    const Case cases[] = {
        { "empty", {} },
        { "text", std::vector<uint8_t>(5000, 'x') },
        { "tag runs past the end", longTag },
        { "tag header cut short", cutTag },
        { "one frame only", std::vector<uint8_t>(data + 0, data + 2) },
    };
    for (const auto& c : cases)
    {
        const juce::File file = folder.getChildFile("broken.mp3");
        file.replaceWithData(c.file.data(), c.file.size());
        auto* stream = new juce::FileInputStream(file);
        // With false the stream is left to the caller when opening fails, hence the delete below.
        // open() passes true and cannot be used here.
        std::unique_ptr<juce::AudioFormatReader> reader(format.createReaderFor(stream, false));
        EXPECT_EQ(reader, nullptr) << c.what;
        delete stream; // left to the caller when asked to
    }
}

TEST_F(Mp3FormatTest, FilesWithoutInfoFrameTakeTheirLengthFromTheWalk)
{
    if (!haveTool("lame") || !haveTool("sox"))
        GTEST_SKIP() << "lame and sox are needed";
    const std::string wav = folder.getChildFile("in.wav").getFullPathName().toStdString();
    const std::string mp3 = folder.getChildFile("notag.mp3").getFullPathName().toStdString();
    ASSERT_EQ(runCommand("sox -n -r 48000 -b 16 -c 1 '" + wav + "' synth 1.5 sine 1000 2>/dev/null"), 0);
    // The -t option makes lame leave out its Info frame, so the length can come only from counting
    // frames.
    ASSERT_EQ(runCommand("lame --quiet -t -b 192 '" + wav + "' '" + mp3 + "'"), 0);
    auto reader = open(juce::File(mp3));
    ASSERT_NE(reader, nullptr);
    EXPECT_FALSE(reader->hasInfoFrame());
    EXPECT_EQ(reader->lengthInSamples, int64_t(reader->seekTable().size()) * 1152);
    // Opening such a file, which had no sidecar, must not create one.
    EXPECT_FALSE(folder.getChildFile("notag.rsk").exists());

    // With a sidecar of its own the length comes from that table.
    ASSERT_TRUE(quor::writeSeekTableFile(folder.getChildFile("notag.rsk"), reader->seekTable()));
    auto withSidecar = open(juce::File(mp3));
    ASSERT_NE(withSidecar, nullptr);
    EXPECT_TRUE(withSidecar->tableFromSidecar());
    EXPECT_EQ(withSidecar->lengthInSamples, reader->lengthInSamples);
}

TEST_F(Mp3FormatTest, Mpg123DecodesOurFileLikeOurReader)
{
    if (!haveTool("mpg123"))
        GTEST_SKIP() << "mpg123 is needed";
    const juce::File file = writeMp3("compare.mp3", 48000, 2, 6, 3.0);
    const juce::File raw = folder.getChildFile("compare.raw");
    // mpg123 would otherwise cut off the encoder's delay and padding, and its output would be
    // shorter than the reader's and shifted against it.
    ASSERT_EQ(runCommand("mpg123 -q --no-gapless -e s16 -s '" + file.getFullPathName().toStdString() + "' > '"
                         + raw.getFullPathName().toStdString() + "'"),
              0);
    juce::MemoryBlock pcm;
    raw.loadFileAsData(pcm);
    const auto* s = static_cast<const int16_t*>(pcm.getData());
    // One frame of this raw output is two 16-bit samples, left then right, so four bytes.
    const size_t frames = pcm.getSize() / 4;
    auto reader = open(file);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(int64_t(frames), reader->lengthInSamples);
    const int n = int(std::min<int64_t>(int64_t(frames), reader->lengthInSamples));
    const auto left = read(*reader, 0, n, 0);
    const auto right = read(*reader, 0, n, 1);
    // Ours are the floats mpg123's 16-bit output is rounded from (the tones stay below full
    // scale, so none is saturated): each within half a step of it.
    double worst = 0;
    for (int i = 0; i < n; ++i)
    {
        worst = std::max(worst, std::abs(inSteps(left[size_t(i)]) - s[2 * i]));
        worst = std::max(worst, std::abs(inSteps(right[size_t(i)]) - s[2 * i + 1]));
    }
    // Rounding to 16 bits moves a value by half a step at most; the small extra allows for the
    // arithmetic of the two decoders and of this comparison.
    EXPECT_LE(worst, 0.5 + 1e-3);
}

TEST_F(Mp3FormatTest, RandomReadsEqualSequentialDecoding)
{
    if (!haveTool("lame") || !haveTool("sox"))
        GTEST_SKIP() << "lame and sox are needed";
    // Noise makes the encoder borrow from the bit reservoir on almost every frame, so a frame's
    // data can begin several frames before it.
    struct Case
    {
        const char* name;
        std::string lameOptions; // empty: written by our own writer
        double rate;
        int channels;
        float tolerance; // 0: the same floats
    };
    // MPEG-2 at 22.05 kHz: the decoder's output can differ from sequential decoding in the last
    // bits of the odd float, however far back it starts (a millionth is some 1/30 of a 16-bit step).
    const Case cases[] = {
        { "lame-cbr128-44k.mp3", "-b 128", 44100, 2, 0 }, { "lame-cbr128-48k.mp3", "-b 128", 48000, 2, 0 },
        { "lame-v2-44k.mp3", "-V 2", 44100, 2, 0 },       { "lame-v2-48k.mp3", "-V 2", 48000, 2, 0 },
        { "ours-cbr128-44k.mp3", "", 44100, 2, 0 },       { "ours-cbr128-48k-mono.mp3", "", 48000, 1, 0 },
        { "lame-v2-22k-mono.mp3", "-V 2", 22050, 1, 1e-6f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        juce::File file;
        if (c.lameOptions.empty())
        {
            file = writeNoiseMp3(c.name, c.rate, c.channels, 0, 8.0);
        }
        else
        {
            const auto wav = folder.getChildFile("noise.wav").getFullPathName().toStdString();
            file = folder.getChildFile(c.name);
            ASSERT_EQ(runCommand("sox -n -r " + std::to_string(int(c.rate)) + " -b 16 -c " + std::to_string(c.channels)
                                 + " '" + wav + "' synth 8 whitenoise vol 0.7 2>/dev/null"),
                      0);
            ASSERT_EQ(runCommand("lame --quiet " + c.lameOptions + " '" + wav + "' '"
                                 + file.getFullPathName().toStdString() + "'"),
                      0);
        }
        // The temporary reader lives until the end of this statement, so it outlasts the call that
        // uses it.
        const auto sequential = readSequentially(*open(file));

        // From the end backwards, so that every read starts before what the reader holds and
        // restarts the decoder: inside a frame, on the start of the frame before, and on the
        // last sample of the frame before that.
        auto reader = open(file);
        ASSERT_NE(reader, nullptr);
        const int total = int(reader->lengthInSamples);
        const int frame = int(reader->getSamplesPerFrame());
        int reads = 0;
        // The step back is 7 frames and 389 samples, so the starts fall on changing places within
        // their frames. With 1152 samples a frame and `at` 10000, which lies in frame 8, the three
        // starts are 10000, then 8064, the first sample of frame 7, then 8063, the last of frame
        // 6.
        for (int at = total - 1500; at > 0; at -= 7 * frame + 389)
            for (const int start : { at, at - at % frame - frame, at - at % frame - frame - 1 })
            {
                // Near the file's start the frames before `at` do not exist.
                if (start < 0)
                    continue;
                const int restartsBefore = reader->restarts();
                const int n = std::min(1500, total - start);
                std::vector<int> left(static_cast<size_t>(n)), right(static_cast<size_t>(n));
                int* channels[] = { left.data(), right.data() };
                ASSERT_TRUE(reader->readSamples(channels, 2, 0, start, n));
                // Exactly one restart a read shows that the samples really come from a fresh start
                // and not from the ring; without this the comparison below could pass without
                // testing anything.
                EXPECT_EQ(reader->restarts(), restartsBefore + 1) << "read at " << start;
                for (int i = 0; i < n; ++i)
                {
                    // Compared as floats and not as bits, so that a tolerance can apply; with a
                    // tolerance of 0 the values must be equal.
                    ASSERT_LE(std::abs(sampleOf(left[size_t(i)]) - sampleOf(sequential[2 * size_t(start + i)])),
                              c.tolerance)
                        << "left at " << start << " + " << i;
                    ASSERT_LE(std::abs(sampleOf(right[size_t(i)]) - sampleOf(sequential[2 * size_t(start + i) + 1])),
                              c.tolerance)
                        << "right at " << start << " + " << i;
                }
                ++reads;
            }
        // Guards against a file so short that the loop hardly runs.
        EXPECT_GT(reads, 60);
    }
}

TEST_F(Mp3FormatTest, ClaimedLengthsAreClampedToWhatTheFileHolds)
{
    juce::StringPairArray noSidecar;
    // Without a sidecar the reader has to weigh the Info frame's claim against the frames it finds
    // by itself.
    noSidecar.set(LAMEEncoderAudioFormat::ignoreSeekTableKey, "1");
    const juce::File file = writeMp3("claims.mp3", 44100, 2, 0, 3.0, noSidecar);
    juce::MemoryBlock block;
    file.loadFileAsData(block);
    std::vector<uint8_t> bytes(static_cast<const uint8_t*>(block.getData()),
                               static_cast<const uint8_t*>(block.getData()) + block.getSize());

    auto honest = open(file);
    ASSERT_NE(honest, nullptr);
    ASSERT_TRUE(honest->hasInfoFrame());
    const int64_t frames = int64_t(honest->seekTable().size());
    ASSERT_EQ(honest->lengthInSamples, frames * 1152);

    // The Info frame's frame count (after "Info" and its flags, big-endian) claims a million frames.
    const std::string text(bytes.begin(), bytes.end());
    const size_t info = text.find("Info");
    ASSERT_NE(info, std::string::npos);
    // Four flag bytes follow the four letters, high byte first, so the lowest flag, the one for
    // the frame count, is bit 0 of the byte at info + 7. The count takes the next four bytes, from
    // info + 8.
    ASSERT_TRUE(bytes[info + 7] & 1) << "the Info frame carries a frame count";
    auto claiming = bytes;
    const uint32_t million = 1000000;
    // Written high byte first: 1000000 is 0x000F4240, so the bytes are 00, 0F, 42 and 40.
    for (int i = 0; i < 4; ++i)
        claiming[info + 8 + size_t(i)] = uint8_t(million >> (24 - 8 * i));
    const juce::File claimingFile = folder.getChildFile("million.mp3");
    claimingFile.replaceWithData(claiming.data(), claiming.size());
    auto reader = open(claimingFile);
    ASSERT_NE(reader, nullptr);
    EXPECT_EQ(reader->lengthInSamples, frames * 1152);

    // A file cut in half reports the frames it holds, and reads up to its end.
    const juce::File cutFile = folder.getChildFile("cut.mp3");
    cutFile.replaceWithData(bytes.data(), bytes.size() / 2);
    auto cut = open(cutFile);
    ASSERT_NE(cut, nullptr);
    EXPECT_EQ(cut->lengthInSamples, int64_t(cut->seekTable().size()) * 1152);
    // Half the bytes should hold about half the frames. The bounds of 40 and 60 percent allow for
    // frames of unequal size and for the tag at the front.
    EXPECT_LT(cut->lengthInSamples, frames * 1152 * 6 / 10);
    EXPECT_GT(cut->lengthInSamples, frames * 1152 * 4 / 10);
    bool ok = false;
    const auto tail = read(*cut, cut->lengthInSamples - 3000, 3000, 0, &ok);
    EXPECT_TRUE(ok);
    // Everything but the cut last frame is sound.
    int silent = 0;
    // Leaves out the last 1152 samples, those of the frame that was cut. In the rest an exact zero
    // should be rare, since the signal is a tone, so a long run of them would mean that sound
    // frames were dropped.
    for (int i = 0; i < 3000 - 1152; ++i)
        silent += tail[size_t(i)] == 0;
    EXPECT_LT(silent, 20);
}

TEST_F(Mp3FormatTest, ASidecarEntryIsCheckedAgainstTheFrameAtItsOffset)
{
    // Noise makes frames borrow from the ones before them, so a restart near the damaged entry
    // depends on its neighbours too.
    const juce::File file = writeNoiseMp3("middle.mp3", 44100, 2, 0, 10.0);
    const juce::File sidecar = folder.getChildFile("middle.rsk");
    quor::Mp3SeekTable good;
    ASSERT_TRUE(quor::readSeekTableFile(sidecar, good));
    const auto sequential = readSequentially(*open(file));

    const size_t middle = good.size() / 2;
    struct Case
    {
        const char* what;
        uint32_t entry;
    };
    // Inside the frame's body, one byte past its header's start, and just after the previous
    // frame's start (the table still ascends).
    const Case cases[] = { { "into the body", good[middle] + 200 },
                           { "one byte on", good[middle] + 1 },
                           { "into the previous frame", good[middle - 1] + 1 } };
    for (const auto& c : cases)
    {
        // Starts again from the good table, so a case changes a single entry. The sidecar, which
        // the case before left repaired, is then overwritten with it.
        auto damaged = good;
        damaged[middle] = c.entry;
        ASSERT_TRUE(quor::writeSeekTableFile(sidecar, damaged));
        auto reader = open(file);
        ASSERT_NE(reader, nullptr) << c.what;
        // Reads just before, at and after the damaged entry, each one restarting the decoder.
        for (int k : { 4, 3, 2, 1, 0, -1 })
        {
            // Begins 100 samples into frame middle + k and runs into the next one. Since k falls
            // from 4 to -1, each read starts before the last one and the decoder cannot simply
            // carry on.
            const int start = int((int64_t(middle) + k) * 1152) + 100;
            const auto left = read(*reader, start, 2000, 0);
            for (int i = 0; i < 2000; ++i)
                ASSERT_EQ(left[size_t(i)], sequential[2 * size_t(start + i)])
                    << c.what << ": read at frame " << int(middle) + k << ", sample " << i;
        }
        // By the end of the reads the wrong entry must be replaced both in the reader's own table
        // and in the sidecar, so that the next opening finds a good one.
        EXPECT_EQ(reader->seekTable(), good) << c.what;
        quor::Mp3SeekTable rewritten;
        ASSERT_TRUE(quor::readSeekTableFile(sidecar, rewritten));
        EXPECT_EQ(rewritten, good) << c.what;
    }
}

} // namespace
