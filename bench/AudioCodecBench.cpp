// Decode and encode speed of the recording codecs and of MP3, beside the command-line tools a
// user would compare with. Not shipped; run by hand:
//   bench_audio_codecs [minutes] [adpcm|codebook|mp3] [portable]
// (default 60 minutes, every step; "portable" measures the decoders without their AVX2 loops, as
// on a processor that lacks them)
// Prints the real-time factor of each step (seconds of audio per second of work, one core) and
// a checksum of each decoder's output, so that a faster decoder can be shown to decode the same.
#include "audio/codecs/AdpcmDecoder.h"
#include "audio/codecs/CodebookDecoder.h"
#include "audio/codecs/CpuFeatures.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <lame/lame.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

uint32_t nextRandom(uint32_t& state)
{
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

double runCommand(const std::string& command)
{
    const auto start = Clock::now();
    if (std::system(command.c_str()) != 0)
        return -1;
    return secondsSince(start);
}

void report(const char* what, double audioSeconds, double seconds)
{
    std::printf("%-44s %8.2f s   %8.1fx real time\n", what, seconds, audioSeconds / seconds);
}

// FNV-1a over the decoded samples, outside the timed part.
struct Checksum
{
    uint64_t value = 1469598103934665603ull;
    void add(const int32_t* v, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            value ^= uint32_t(v[i]);
            value *= 1099511628211ull;
        }
    }
};

struct DecodeResult
{
    double seconds = 0;
    uint64_t checksum = 0;
};

void reportDecode(const char* what, double audioSeconds, const DecodeResult& r)
{
    std::printf("%-44s %8.2f s   %8.1fx real time   output %016llx\n", what, r.seconds, audioSeconds / r.seconds,
                static_cast<unsigned long long>(r.checksum));
}

DecodeResult benchAdpcm(double audioSeconds)
{
    const auto frames = static_cast<int64_t>(audioSeconds * 48000 / quor::kAdpcmFrameSamples);
    std::vector<uint8_t> page(15 * quor::kAdpcmFrameBytes);
    std::vector<int32_t> out(15 * quor::kAdpcmFrameSamples);
    auto context = std::make_unique<quor::AdpcmDecoderContext>();
    quor::AdpcmDecoderConfig config;
    quor::adpcmDecoderInit(&config, context.get());
    uint32_t state = 1;
    // A signal-like stream: small codes around zero with the occasional large one.
    for (auto& b : page)
        b = uint8_t((nextRandom(state) & 0x33) | 0x44);
    for (int f = 0; f < 15; ++f)
        page[size_t(f * quor::kAdpcmFrameBytes)] = uint8_t(0x80 | ((f % 3) * 6));
    DecodeResult result;
    Checksum sum;
    for (int64_t done = 0; done < frames; done += 15)
    {
        const auto start = Clock::now();
        const int n = quor::adpcmDecoderDecode(out.data(), page.data(), int(page.size()), context.get());
        result.seconds += secondsSince(start);
        sum.add(out.data(), n);
    }
    result.checksum = sum.value;
    return result;
}

DecodeResult benchCodebook(double audioSeconds)
{
    const auto blocks = static_cast<int64_t>(audioSeconds * 48000 / quor::kCodebookBlockSamples);
    std::vector<uint8_t> page(8 * quor::kCodebookBlockBytes);
    std::vector<int32_t> out(page.size() * 2);
    quor::CodebookDecoderContext context {};
    quor::codebookDecoderInit(1, 48000, 8, &context);
    uint32_t state = 7;
    for (auto& b : page)
        b = uint8_t(nextRandom(state));
    for (int k = 0; k < 8; ++k)
        page[size_t(k * quor::kCodebookBlockBytes)] &= 1;
    DecodeResult result;
    Checksum sum;
    for (int64_t done = 0; done < blocks; done += 8)
    {
        const auto start = Clock::now();
        const int n = quor::codebookDecoderDecode(out.data(), page.data(), int(page.size()), &context);
        result.seconds += secondsSince(start);
        sum.add(out.data(), n);
    }
    result.checksum = sum.value;
    return result;
}

// The floor under any MP3 reader built on LAME's decoder: the whole file already in memory, fed
// to hip in blocks, the samples only summed.
double benchHipFloor(const juce::File& mp3, int64_t& samples)
{
    juce::MemoryBlock data;
    mp3.loadFileAsData(data);
    auto* bytes = static_cast<unsigned char*>(data.getData());
    const size_t size = data.getSize();
    std::vector<short> left(1152 * 2), right(1152 * 2);
    int64_t sum = 0;
    samples = 0;
    const auto start = Clock::now();
    hip_t hip = hip_decode_init();
    for (size_t at = 0; at < size;)
    {
        const size_t n = std::min<size_t>(4096, size - at);
        int got = hip_decode1(hip, bytes + at, n, left.data(), right.data());
        at += n;
        while (got > 0)
        {
            samples += got;
            sum += left[0] + right[size_t(got - 1)];
            got = hip_decode1(hip, nullptr, 0, left.data(), right.data());
        }
        if (got < 0)
            break;
    }
    hip_decode_exit(hip);
    const double seconds = secondsSince(start);
    if (sum == 1) // keeps the sums alive
        std::puts("");
    return seconds;
}

} // namespace

int main(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 60.0;
    const double audioSeconds = minutes * 60.0;
    const std::string only = argc > 2 ? argv[2] : "";
    if (argc > 3 && std::string(argv[3]) == "portable")
        quor::codecs::forcePortableCodeForTesting(true);
    std::printf("%g minutes of audio\n", minutes);

    if (only.empty() || only == "adpcm")
        reportDecode("ADPCM decoder (48 kHz)", audioSeconds, benchAdpcm(audioSeconds));
    if (only.empty() || only == "codebook")
        reportDecode("codebook decoder (48 kHz)", audioSeconds, benchCodebook(audioSeconds));
    if (!only.empty() && only != "mp3")
        return 0;

    // MP3: the same stereo signal through our writer and through the lame command.
    const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tessiv-bench");
    folder.createDirectory();
    const juce::File wav = folder.getChildFile("input.wav");
    const juce::File ours = folder.getChildFile("ours.mp3");
    const juce::File theirs = folder.getChildFile("lame.mp3");
    const int rate = 44100;
    const auto total = static_cast<int64_t>(audioSeconds * rate);
    std::vector<int> left(4096), right(4096);
    auto fill = [&](int64_t at, int n)
    {
        for (int i = 0; i < n; ++i)
        {
            const double t = double(at + i) / rate;
            left[size_t(i)] = int(6e8 * std::sin(2 * M_PI * 440 * t) + 3e8 * std::sin(2 * M_PI * 3100 * t * (1 + 0.1 * std::sin(t))));
            right[size_t(i)] = int(5e8 * std::sin(2 * M_PI * 660 * t + std::sin(7 * t)));
        }
    };
    {
        wav.deleteFile();
        juce::WavAudioFormat format;
        std::unique_ptr<juce::AudioFormatWriter> writer(
            format.createWriterFor(new juce::FileOutputStream(wav), rate, 2, 16, {}, 0));
        for (int64_t at = 0; at < total; at += 4096)
        {
            const int n = int(std::min<int64_t>(4096, total - at));
            fill(at, n);
            const int* channels[] = { left.data(), right.data() };
            writer->write(channels, n);
        }
    }

    quor::LAMEEncoderAudioFormat mp3;
    ours.deleteFile();
    const auto encodeStart = Clock::now();
    {
        juce::AudioFormatManager formats;
        formats.registerBasicFormats();
        std::unique_ptr<juce::AudioFormatReader> source(formats.createReaderFor(wav));
        std::unique_ptr<juce::AudioFormatWriter> writer(
            mp3.createWriterFor(new juce::FileOutputStream(ours), rate, 2, 16, {}, 2));
        std::vector<int> l(4096), r(4096);
        for (int64_t at = 0; at < total; at += 4096)
        {
            const int n = int(std::min<int64_t>(4096, total - at));
            int* channels[] = { l.data(), r.data() };
            source->read(channels, 2, at, n, false);
            const int* in[] = { l.data(), r.data() };
            writer->write(in, n);
        }
    }
    report("MP3 encode, ours (256 kbps CBR, -q 2, stereo)", audioSeconds, secondsSince(encodeStart));
    const double lameSeconds = runCommand("lame --quiet -q 2 -b 256 -m s '" + wav.getFullPathName().toStdString() + "' '"
                                          + theirs.getFullPathName().toStdString() + "'");
    if (lameSeconds > 0)
        report("MP3 encode, lame command (same settings)", audioSeconds, lameSeconds);

    // The decoders take a fraction of a second per minute of audio, so each is run several times
    // in turn and the median reported, which steadies the figures on a busy machine.
    auto decodeOurs = [&]
    {
        DecodeResult result;
        Checksum sum;
        const auto openStart = Clock::now();
        std::unique_ptr<juce::AudioFormatReader> reader(mp3.createReaderFor(new juce::FileInputStream(ours), true));
        result.seconds += secondsSince(openStart);
        std::vector<int> l(4096), r(4096);
        int* channels[] = { l.data(), r.data() };
        for (int64_t at = 0; at < reader->lengthInSamples; at += 4096)
        {
            const int n = int(std::min<int64_t>(4096, reader->lengthInSamples - at));
            const auto start = Clock::now();
            reader->readSamples(channels, 2, 0, at, n);
            result.seconds += secondsSince(start);
            sum.add(l.data(), n);
            sum.add(r.data(), n);
        }
        result.checksum = sum.value;
        return result;
    };
    constexpr int kRounds = 5;
    std::vector<double> oursTimes, hipTimes, mpg123Times;
    DecodeResult ourDecode;
    int64_t hipSamples = 0;
    for (int round = 0; round < kRounds; ++round)
    {
        ourDecode = decodeOurs();
        oursTimes.push_back(ourDecode.seconds);
        hipTimes.push_back(benchHipFloor(ours, hipSamples));
        const double t = runCommand("mpg123 -q -s '" + ours.getFullPathName().toStdString() + "' > /dev/null");
        if (t > 0)
            mpg123Times.push_back(t);
    }
    auto median = [](std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    };
    ourDecode.seconds = median(oursTimes);
    reportDecode("MP3 decode, ours (open and read; median of 5)", audioSeconds, ourDecode);
    report("MP3 decode, hip alone (file in memory; median)", audioSeconds, median(hipTimes));
    if (!mpg123Times.empty())
        report("MP3 decode, mpg123 command (median)", audioSeconds, median(mpg123Times));

    folder.deleteRecursively();
    return 0;
}
