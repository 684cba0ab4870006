// Decode speed of the recording readers and of MP3 over whole files, read the way an export
// reads them, beside the command-line tools a user would compare with. Not shipped; run by hand:
//   bench_audio_codecs [minutes] [adpcm|codebook|mp3] [MP3 rounds]
// (default 10 minutes of audio, every step, nine MP3 rounds)
//
// UQZ: recordings of each codec are built page by page, then read through the format manager's
// reader in the exporter's blocks (65536 samples, converted to float), once with the decoders'
// AVX2 loops (where the processor has them) and once with the portable loops, as on a processor
// without AVX2. Before any figure, the reader's output over the whole file is checked against
// the decoder run directly over the pages, sample for sample. Then five rounds, the two taking
// turns at going first: the reader beside that direct decode (the floor: what is left is the
// pages' parsing, the blocks and the conversion to float), each turn checked against the
// samples of the first (a checksum over the whole file). Targets: the reader at most 1.5x the
// direct decode, the median of the rounds' ratios (the page parsing and conversion should not
// cost half as much again as the decoding); and ADPCM at least 300x real time and codebook at
// least 100x at the median of the reader's turns, with the loops the processor runs (the
// portable loops' figures on a processor with AVX2 are shown, not judged).
//
// MP3: our 256 kbps export and a `lame -V 2` file, each decoded by our reader (the same way) and
// by `mpg123 -t` (its test mode: every frame decoded, the output dropped), in nine rounds taking
// turns at going first. Before the rounds, our samples are checked against mpg123's own decode of
// the same file (`--no-gapless`, which keeps the encoder's delay as our reader does): ours are the
// decoder's floats, which its 16-bit output rounds, so each must be within one step; each turn of
// ours must give the same samples again, and each of mpg123's say that it decoded to the end.
// Then the same beside ffmpeg decoding with its own decoder through its 16-bit WAV encoder to its
// null muxer (each turn must report the whole length's bytes). Neither side writes a file, and
// our checksum's time is left out, so that both do the same work: the decode into memory.
// Target: ours ahead of both, at most 1x mpg123 -t and 1x ffmpeg, the median of the rounds'
// ratios: both read with a decoder a user would reach for; ours adds the reader's blocks and
// its ring.
// The encode is timed alone (no peer encodes the same signal) and not judged.
//
// All figures are processor time (this thread's, or the tool's), which a busy machine does not
// inflate. Exit code 1 when a check fails, 2 when a target is missed.
#include "Benches.h"
#include "BenchTiming.h"
#include "support/OggTestPages.h"
#include "support/UqzTestFiles.h"

#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/CodebookDecoder.h"
#include "audio/codecs/CpuFeatures.h"
#include "audio/formats/AudioFormats.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "audio/formats/WaveAudioFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace bench_audio_codecs {

namespace {

using tessiv::test::OggPageLayout;

constexpr int kExportBlock = 65536; // what the exporter's input stream reads at a time

// Figures are processor time, not wall time, so that a busy machine does not slow them down:
// this thread's for our readers, the children's for the command-line tools.
struct Clock
{
    using time_point = double;
    static double now()
    {
        timespec t {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
    }
};

double secondsSince(double start)
{
    return Clock::now() - start;
}

double childrenSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_CHILDREN, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
         + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) * 1e-6;
}

uint32_t nextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

void report(const char* what, double audioSeconds, double seconds)
{
    std::printf("%-52s %8.3f s   %8.1fx real time\n", what, seconds, audioSeconds / seconds);
}

[[noreturn]] void fail(const std::string& why)
{
    std::fprintf(stderr, "check failed, no figures: %s\n", why.c_str());
    std::exit(1);
}

// FNV-1a over samples.
struct Checksum
{
    uint64_t value = 1469598103934665603ull;
    int64_t count = 0;
    void add(const int32_t* v, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i)
        {
            value ^= uint32_t(v[i]);
            value *= 1099511628211ull;
        }
        count += n;
    }
    void add(const float* v, int64_t n)
    {
        for (int64_t i = 0; i < n; ++i)
        {
            uint32_t bits = 0;
            std::memcpy(&bits, v + i, sizeof bits);
            value ^= bits;
            value *= 1099511628211ull;
        }
        count += n;
    }
    bool operator==(const Checksum& o) const { return value == o.value && count == o.count; }
};

// ---------------------------------------------------------------------------------------------
// UQZ

struct Recording
{
    juce::File file;
    std::vector<std::vector<uint8_t>> payloads; // for the direct decode
};

std::vector<uint8_t> identificationPage(std::vector<uint8_t> packet)
{
    OggPageLayout id;
    id.flags = 0x02;
    id.packets = { std::move(packet) };
    return tessiv::test::makeOggPage(id);
}

// An ADPCM recording: pages of ten packets of five 49-byte frames (100 ms), signal-like codes
// (small steps around zero with the occasional large one) and a control byte on every frame.
Recording makeAdpcmFile(const juce::File& file, double seconds)
{
    Recording r { file, {} };
    std::vector<uint8_t> bytes = identificationPage(tessiv::test::adpcmIdPacket(48000, 1));
    const int pages = int(std::ceil(seconds * 10));
    uint32_t state = 1;
    int64_t frameIndex = 0, start = 0;
    for (int p = 0; p < pages; ++p)
    {
        OggPageLayout page;
        std::vector<uint8_t> payload;
        for (int k = 0; k < 10; ++k)
        {
            std::vector<uint8_t> packet;
            for (int f = 0; f < 5; ++f, ++frameIndex)
            {
                packet.push_back(uint8_t(0x80 | ((frameIndex % 3) * 6)));
                for (int g = 0; g < 48; ++g)
                    packet.push_back(uint8_t((nextRandom(state) & 0x33) | 0x44));
            }
            page.packets.push_back(packet);
            tessiv::test::append(payload, packet);
        }
        page.flags = p == pages - 1 ? 0x04 : 0x00;
        page.granule = uint64_t(start + 480 * 9);
        page.sequence = uint32_t(p + 1);
        start += 4800;
        tessiv::test::append(bytes, tessiv::test::makeOggPage(page));
        r.payloads.push_back(std::move(payload));
    }
    file.replaceWithData(bytes.data(), bytes.size());
    return r;
}

// A codebook recording: pages of twenty 105-byte blocks (85 ms) of pseudo-random codes.
Recording makeCodebookFile(const juce::File& file, double seconds)
{
    Recording r { file, {} };
    std::vector<uint8_t> bytes = identificationPage(tessiv::test::codebookIdPacket(48000, 1));
    const int pages = int(std::ceil(seconds * 48000 / (20 * 204)));
    uint32_t state = 7;
    for (int p = 0; p < pages; ++p)
    {
        OggPageLayout page;
        std::vector<uint8_t> payload;
        for (int b = 0; b < 20; ++b)
        {
            std::vector<uint8_t> block(105);
            for (auto& byte : block)
                byte = uint8_t(nextRandom(state));
            block[0] &= 0x01;
            page.packets.push_back(block);
            tessiv::test::append(payload, block);
        }
        page.flags = p == pages - 1 ? 0x04 : 0x00;
        page.granule = uint64_t(p + 1) * 20 * 204;
        page.sequence = uint32_t(p + 1);
        tessiv::test::append(bytes, tessiv::test::makeOggPage(page));
        r.payloads.push_back(std::move(payload));
    }
    file.replaceWithData(bytes.data(), bytes.size());
    return r;
}

// The decoder run directly over the payloads in file order, up to `length` samples.
Checksum decodeDirectly(const Recording& r, bool adpcm, int64_t length)
{
    Checksum sum;
    quor::resetCodebookDitherForTesting();
    auto adpcmContext = std::make_unique<quor::AdpcmDecoderContext>();
    quor::AdpcmDecoderConfig config;
    quor::adpcmDecoderInit(&config, adpcmContext.get());
    quor::CodebookDecoderContext codebook {};
    quor::codebookDecoderInit(1, 48000, 8, &codebook);
    std::vector<int32_t> out;
    for (const auto& payload : r.payloads)
    {
        out.assign(payload.size() * 2 + 2, 0);
        const int n = adpcm ? quor::adpcmDecoderDecode(out.data(), payload.data(), int(payload.size()), adpcmContext.get())
                            : quor::codebookDecoderDecode(out.data(), payload.data(), int(payload.size()), &codebook);
        sum.add(out.data(), std::min<int64_t>(n, length - sum.count));
        if (sum.count >= length)
            break;
    }
    return sum;
}

std::unique_ptr<juce::AudioFormatReader> openReader(juce::AudioFormatManager& formats, const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(file));
    if (reader == nullptr || reader->lengthInSamples <= 0)
        fail("no reader for " + file.getFullPathName().toStdString());
    return reader;
}

// Whole file through a fresh reader in export blocks, as integers (for the check).
Checksum readAsIntegers(juce::AudioFormatManager& formats, const juce::File& file, int channel)
{
    auto reader = openReader(formats, file);
    Checksum sum;
    std::vector<int> left(kExportBlock), right(kExportBlock);
    int* channels[] = { left.data(), right.data() };
    for (int64_t at = 0; at < reader->lengthInSamples; at += kExportBlock)
    {
        const int n = int(std::min<int64_t>(kExportBlock, reader->lengthInSamples - at));
        if (!reader->read(channels, 2, at, n, true))
            fail("read failed at " + std::to_string(at));
        sum.add(channel == 0 ? left.data() : right.data(), n);
    }
    return sum;
}

// Whole file through a fresh reader in export blocks, as floats; the time of opening and reading,
// and in `sum` the first channel's samples. The checksum's time counts where the other side sums
// the same way (the direct decode), and not beside a tool, which checks nothing while it is timed.
double readAsExport(juce::AudioFormatManager& formats, const juce::File& file, Checksum& sum, bool timeTheSum = true)
{
    sum = {};
    auto start = Clock::now();
    auto reader = openReader(formats, file);
    const int channels = int(reader->numChannels);
    juce::AudioBuffer<float> block(channels, kExportBlock);
    double seconds = 0;
    for (int64_t at = 0; at < reader->lengthInSamples; at += kExportBlock)
    {
        const int n = int(std::min<int64_t>(kExportBlock, reader->lengthInSamples - at));
        if (!quor::readFloatSamples(*reader, block.getArrayOfWritePointers(), channels, at, n))
            fail("read failed at " + std::to_string(at));
        if (! timeTheSum)
            seconds += secondsSince(start);
        sum.add(block.getReadPointer(0), n);
        if (! timeTheSum)
            start = Clock::now();
    }
    return seconds + secondsSince(start);
}

void benchUqz(juce::AudioFormatManager& formats, const juce::File& folder, bool adpcm, double audioSeconds,
              bench::Outcome& outcome)
{
    const juce::File file = folder.getChildFile(adpcm ? "adpcm.UQZ" : "codebook.UQZ");
    const Recording r = adpcm ? makeAdpcmFile(file, audioSeconds) : makeCodebookFile(file, audioSeconds);
    const char* name = adpcm ? "ADPCM" : "codebook";

    const bool avx2 = quor::codecs::useAvx2();
    for (const bool portable : { false, true })
    {
        if (!portable && !avx2)
            continue;
        quor::codecs::forcePortableCodeForTesting(portable);
        int64_t length = 0;
        {
            auto reader = openReader(formats, file);
            length = reader->lengthInSamples;
        }
        const Checksum expected = decodeDirectly(r, adpcm, length);
        quor::resetCodebookDitherForTesting();
        const Checksum got = readAsIntegers(formats, file, 0);
        if (got.count != expected.count || got.value != expected.value)
            fail(std::string(name) + (portable ? " (portable)" : " (AVX2)")
                 + ": the reader's samples differ from the decoder's over the pages");

        // The first read's samples are what every turn must give again.
        Checksum readerSum;
        quor::resetCodebookDitherForTesting();
        readAsExport(formats, file, readerSum);
        const auto rounds = bench::interleave(
            5,
            [&]
            {
                quor::resetCodebookDitherForTesting();
                Checksum sum;
                const double t = readAsExport(formats, file, sum);
                return sum == readerSum ? t : -1.0;
            },
            [&]
            {
                const auto start = Clock::now();
                const Checksum sum = decodeDirectly(r, adpcm, length);
                const double t = secondsSince(start);
                return sum == expected ? t : -1.0;
            });
        const std::string what = std::string("UQZ ") + name + " reader beside direct decode"
                               + (portable ? " (no AVX2)" : " (AVX2)");
        if (! outcome.judge(what.c_str(), rounds, 1.5) && ! rounds.ok)
            break;
        // The real-time floor holds for the loops this processor runs; the portable ones, where
        // it has AVX2, are shown for what a processor without it would do.
        const double factor = double(length) / 48000.0 / bench::median(rounds.ours);
        const double floor = adpcm ? 300.0 : 100.0;
        if (portable != avx2)
            outcome.atLeast("  reader's speed", "times real time at the median", factor, floor, "");
        else
            std::printf("  reader %.1fx real time at the median (not judged: not the loops this processor runs)\n", factor);
    }
    quor::codecs::forcePortableCodeForTesting(false);
    file.deleteFile();
}

// ---------------------------------------------------------------------------------------------
// MP3

// The processor time the command took (its own and its children's), or -1 when it failed.
double runCommand(const std::string& command)
{
    const double start = childrenSeconds();
    if (std::system(command.c_str()) != 0)
        return -1;
    return childrenSeconds() - start;
}

std::string quoted(const juce::File& file)
{
    return "'" + file.getFullPathName().toStdString() + "'";
}

// Our samples beside mpg123's 16-bit decode of the same file, without gapless trimming: ours are
// the decoder's floats, which its 16-bit output rounds (and saturates), so each is within one
// step of mpg123's.
void checkAgainstMpg123(juce::AudioFormatManager& formats, const juce::File& mp3, const juce::File& folder)
{
    const juce::File wav = folder.getChildFile("check.wav");
    wav.deleteFile();
    if (runCommand("mpg123 -q --no-gapless -e s16 -w " + quoted(wav) + " " + quoted(mp3)) < 0)
        fail("mpg123 could not decode " + mp3.getFullPathName().toStdString());
    juce::WavAudioFormat wavFormat;
    std::unique_ptr<juce::AudioFormatReader> theirs(wavFormat.createReaderFor(new juce::FileInputStream(wav), true));
    auto ours = openReader(formats, mp3);
    if (theirs == nullptr || theirs->lengthInSamples != ours->lengthInSamples)
        fail(mp3.getFileName().toStdString() + ": mpg123 decodes " + std::to_string(theirs ? theirs->lengthInSamples : -1)
             + " samples, ours " + std::to_string(ours->lengthInSamples));
    juce::AudioBuffer<float> a(2, kExportBlock);
    std::vector<int> b0(kExportBlock), b1(kExportBlock);
    int* theirChannels[] = { b0.data(), b1.data() };
    double worst = 0;
    for (int64_t at = 0; at < ours->lengthInSamples; at += kExportBlock)
    {
        const int n = int(std::min<int64_t>(kExportBlock, ours->lengthInSamples - at));
        if (! quor::readFloatSamples(*ours, a.getArrayOfWritePointers(), 2, at, n))
            fail("read failed at " + std::to_string(at));
        theirs->read(theirChannels, 2, at, n, true);
        for (int c = 0; c < 2; ++c)
        {
            const float* mine = a.getReadPointer(c);
            const int* other = c == 0 ? b0.data() : b1.data();
            for (int i = 0; i < n; ++i)
                worst = std::max(worst, std::abs(std::clamp(double(mine[i]) * 32768.0, -32768.0, 32767.0)
                                                 - double(other[i] / 65536)));
        }
    }
    if (worst > 1.0)
        fail(mp3.getFileName().toStdString() + ": our samples differ from mpg123's by up to " + std::to_string(worst)
             + " steps");
    std::printf("%s: within %.3f of a 16-bit step of mpg123's decode\n", mp3.getFileName().toStdString().c_str(), worst);
    wav.deleteFile();
}

// How far mpg123 says it decoded ("[m:ss] Decoding of ... finished."), in seconds; -1 when it
// does not say.
double mpg123Seconds(const juce::File& log)
{
    const auto text = log.loadFileAsString();
    const int at = text.lastIndexOf("] Decoding of ");
    const int open = at > 0 ? text.substring(0, at).lastIndexOfChar('[') : -1;
    if (open < 0 || ! text.substring(at).contains("finished"))
        return -1;
    const auto time = text.substring(open + 1, at);
    double total = 0;
    for (const auto& part : juce::StringArray::fromTokens(time, ":", ""))
        total = total * 60 + part.getDoubleValue();
    return total;
}

// The bytes of audio ffmpeg says it encoded ("audio:<n>kB" in its last report), or -1.
int64_t ffmpegAudioBytes(const juce::File& log)
{
    const auto text = log.loadFileAsString();
    const int at = text.lastIndexOf("audio:");
    if (at < 0)
        return -1;
    return text.substring(at + 6).getLargeIntValue() * 1024;
}

void benchMp3(juce::AudioFormatManager& formats, const juce::File& folder, double audioSeconds, int rounds,
              bench::Outcome& outcome)
{
    // The same stereo signal through our writer (our 256 kbps export) and, as pink noise,
    // through `lame -V 2`.
    const int rate = 44100;
    const auto total = static_cast<int64_t>(audioSeconds * rate);
    const juce::File ours = folder.getChildFile("ours.mp3");
    ours.deleteFile();
    {
        quor::LAMEEncoderAudioFormat mp3;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            mp3.createWriterFor(new juce::FileOutputStream(ours), rate, 2, 16, {}, 2));
        std::vector<int> left(4096), right(4096);
        const auto encodeStart = Clock::now();
        for (int64_t at = 0; at < total; at += 4096)
        {
            const int n = int(std::min<int64_t>(4096, total - at));
            for (int i = 0; i < n; ++i)
            {
                const double t = double(at + i) / rate;
                left[size_t(i)] = int(6e8 * std::sin(2 * M_PI * 440 * t)
                                      + 3e8 * std::sin(2 * M_PI * 3100 * t * (1 + 0.1 * std::sin(t))));
                right[size_t(i)] = int(5e8 * std::sin(2 * M_PI * 660 * t + std::sin(7 * t)));
            }
            const int* channels[] = { left.data(), right.data() };
            writer->write(channels, n);
        }
        writer.reset();
        report("MP3 encode, ours (256 kbps CBR, -q 2, stereo)", audioSeconds, secondsSince(encodeStart));
    }
    const juce::File noise = folder.getChildFile("noise.wav");
    const juce::File theirs = folder.getChildFile("lame-v2.mp3");
    if (runCommand("sox -n -r 44100 -b 16 -c 2 " + quoted(noise) + " synth " + std::to_string(audioSeconds)
                   + " pinknoise vol 0.5 2>/dev/null")
            < 0
        || runCommand("lame --quiet -V 2 " + quoted(noise) + " " + quoted(theirs)) < 0)
        fail("sox and lame are needed");
    noise.deleteFile();

    // Neither tool writes a file while it is timed, as ours writes none: mpg123 decodes in its
    // test mode (-t, every frame through its synthesis, the output dropped) and ffmpeg to its null
    // muxer through the same 16-bit encoder it writes a WAV with. A WAV of the whole length costs
    // either tool a tenth of a second of writing into the page cache, which a busy machine's
    // memory makes dearer or cheaper from turn to turn. Each turn's end says how much it decoded.
    const juce::File log = folder.getChildFile("peer.log");
    for (const auto& [file, label] : { std::pair { ours, "our 256 kbps export" }, std::pair { theirs, "lame -V 2" } })
    {
        checkAgainstMpg123(formats, file, folder);
        Checksum first;
        readAsExport(formats, file, first);
        // What either tool decodes: the whole length less the encoder's delay and padding, which
        // their gapless decoding trims (under two frames).
        const double seconds = double(first.count) / rate;
        const int64_t leastBytes = 4 * (first.count - 2 * 1152);
        const auto r = bench::interleave(
            rounds,
            [&]
            {
                Checksum sum;
                const double t = readAsExport(formats, file, sum, false);
                return sum == first ? t : -1.0;
            },
            [&]
            {
                const double t = runCommand("mpg123 -t " + quoted(file) + " 2>" + quoted(log));
                return t >= 0 && std::abs(mpg123Seconds(log) - seconds) <= 1.0 ? t : -1.0;
            });
        std::printf("MP3 decode of %s, %.0f s of audio: ours %.1fx real time, mpg123 -t %.1fx\n", label, seconds,
                    r.ok ? seconds / bench::median(r.ours) : 0.0, r.ok ? seconds / bench::median(r.peer) : 0.0);
        outcome.judge((std::string("MP3 decode, ours beside mpg123 -t: ") + label).c_str(), r, 1.0);
        if (! r.ok)
            break;
        const auto f = bench::interleave(
            rounds,
            [&]
            {
                Checksum sum;
                const double t = readAsExport(formats, file, sum, false);
                return sum == first ? t : -1.0;
            },
            [&]
            {
                const double t = runCommand("ffmpeg -nostdin -hide_banner -nostats -i " + quoted(file)
                                            + " -c:a pcm_s16le -f null - 2>" + quoted(log));
                return t >= 0 && ffmpegAudioBytes(log) >= leastBytes - 1024 ? t : -1.0;
            });
        outcome.judge((std::string("MP3 decode, ours beside ffmpeg -f null: ") + label).c_str(), f, 1.0);
        if (! f.ok)
            break;
    }
    log.deleteFile();
}

} // namespace

int run(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const double audioSeconds = minutes * 60.0;
    const std::string only = argc > 2 ? argv[2] : "";
    const int mp3Rounds = argc > 3 ? std::max(1, std::atoi(argv[3])) : 9;
    std::printf("%g minutes of audio; decoders' AVX2 loops %s on this processor\n", minutes,
                quor::codecs::useAvx2() ? "available" : "not available");

    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tessiv-bench");
    folder.createDirectory();
    juce::AudioFormatManager formats;
    quor::registerAudioFormats(formats);

    bench::Outcome outcome;
    if (only.empty() || only == "adpcm")
        benchUqz(formats, folder, true, audioSeconds, outcome);
    if (! outcome.failed && (only.empty() || only == "codebook"))
        benchUqz(formats, folder, false, audioSeconds, outcome);
    if (! outcome.failed && (only.empty() || only == "mp3"))
        benchMp3(formats, folder, audioSeconds, mp3Rounds, outcome);

    folder.deleteRecursively();
    return outcome.exitCode();
}

const bench::Registration registration("audio_codecs", run);

} // namespace bench_audio_codecs
