// The waveform thumbnail's three pages around the middle of a 2-hour 48 kHz stereo WAV, beside
// the floor of the same reads: our WAV reader's own peak scan (its readMaxLevels, which the
// thumbnail's worker calls) over the same span, one point at a time, on one thread, without the
// thumbnail. Processor time to fill the pages (loading the file on the calling thread, then the
// worker's whole time; its waits between passes cost none) against the scan's. The points of
// both are first compared with those of JUCE's own WAV reader's readMaxLevels (ours gives JUCE's
// figures to the bit), and every turn of either side is checked against them. The sides take
// turns at going first, round by round; the median of the rounds' ratios decides. The thumbnail's
// time is the process's, every thread's (the message thread's, the open's and the worker's, on
// threads that may be kept from earlier turns), less the main thread's polling for the end. Every
// thread of the run is kept on one of the processors it was given, so that both sides meet the
// same neighbours.
//
// The WAV is written sparse: a header for 2 hours, noise around the middle, holes elsewhere
// (the thumbnail never reads them); soxi checks its length.
//
// Not shipped; run by hand:  bench_waveform [runs]   (default 21). Target: the thumbnail at most
// 1.2 x the open and the scan alone: its threads, its pages and its passes on top; exit code 2
// when a zoom misses it (1 when the run itself fails or a turn's points differ).
#include "Benches.h"
#include "BenchTiming.h"
#include "audio/formats/AudioFormats.h"
#include "ui/kit/WaveformThumbnail.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <fcntl.h>
#include <sched.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <vector>

namespace bench_waveform {

namespace {

constexpr int rate = 48000;
constexpr juce::int64 length = (juce::int64) rate * 7200;

double clockSeconds(clockid_t clock)
{
    timespec t {};
    clock_gettime(clock, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

double threadSeconds()
{
    return clockSeconds(CLOCK_THREAD_CPUTIME_ID);
}

void put32(unsigned char* p, juce::uint32 v)
{
    for (int i = 0; i < 4; ++i)
        p[i] = (unsigned char) (v >> (8 * i));
}

// A 16-bit stereo WAV of `length` frames: noise from `from` to `to`, holes (silence) elsewhere.
bool writeSparseWav(const juce::File& file, juce::int64 from, juce::int64 to)
{
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_CREAT | O_TRUNC | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    const juce::uint32 dataBytes = (juce::uint32) (length * 4);
    unsigned char header[44] = { 'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm', 't', ' ', 16, 0, 0, 0,
                                 1, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 16, 0, 'd', 'a', 't', 'a', 0, 0, 0, 0 };
    put32(header + 4, 36 + dataBytes);
    put32(header + 24, rate);
    put32(header + 28, rate * 4);
    put32(header + 40, dataBytes);
    bool ok = ::write(fd, header, sizeof(header)) == (ssize_t) sizeof(header) && ::ftruncate(fd, 44 + (off_t) dataBytes) == 0;
    std::mt19937 rng(3);
    std::vector<juce::int16> block(2 * 65536);
    for (juce::int64 at = from; ok && at < to; at += 65536)
    {
        const auto n = (std::size_t) std::min<juce::int64>(65536, to - at);
        const float envelope = 0.2f + 0.8f * (float) ((at / 48000) % 10) / 10.0f;
        for (std::size_t i = 0; i < 2 * n; ++i)
            block[i] = (juce::int16) std::uniform_int_distribution<int>(-32767, 32767)(rng) * envelope;
        ok = ::pwrite(fd, block.data(), 4 * n, (off_t) (44 + at * 4)) == (ssize_t) (4 * n);
    }
    return ::close(fd) == 0 && ok;
}

struct Run
{
    double seconds = 0.0;
    std::vector<juce::Range<float>> points;
};

// The thumbnail filling its three pages: the process's time, every thread's, from the load of
// the file (the open of its reader on a thread of the open's, the pages' layout, the worker's
// start) until the pages are done. The main thread polls meanwhile; its polling is the
// benchmark's, not the thumbnail's, and is not counted.
Run thumbnail(juce::AudioFormatManager& formats, const juce::File& file, double zoom, juce::uint64 position)
{
    WaveformThumbnail t(formats, nullptr);
    t.barWidth.set(11);
    t.zoom.set(zoom);
    t.setSize(550, 80);
    t.position.set(position);
    t.sampleRate.set(rate);
    const double start = clockSeconds(CLOCK_PROCESS_CPUTIME_ID);
    t.file.set(file.getFullPathName());
    const double polling = threadSeconds();
    while (! t.allPagesDone())
        juce::Thread::sleep(1);
    const double polled = threadSeconds() - polling;
    Run r;
    r.seconds = clockSeconds(CLOCK_PROCESS_CPUTIME_ID) - start - polled;
    for (int p = 0; p < 3; ++p)
        for (int i = 0; i < t.page(p).numPoints; ++i)
            r.points.push_back({ t.page(p).points[i].minimum.load(), t.page(p).points[i].maximum.load() });
    return r;
}

// A reader's readMaxLevels over the same points: one call per point, channels merged.
Run reader(juce::AudioFormatManager& formats, const juce::File& file, double firstSample, double perPoint, int points)
{
    Run r;
    const double start = threadSeconds();
    std::unique_ptr<juce::AudioFormatReader> in(formats.createReaderFor(file));
    juce::Range<float> levels[2];
    for (int i = 0; i < points; ++i)
    {
        const auto from = (juce::int64) std::floor(firstSample + i * perPoint);
        const auto count = std::max<juce::int64>(1, (juce::int64) std::floor(perPoint));
        in->readMaxLevels(from, count, levels, 2);
        r.points.push_back(levels[0].getUnionWith(levels[1]));
    }
    r.seconds = threadSeconds() - start;
    return r;
}

} // namespace

int run(int argc, char** argv)
{
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    // Every thread of the run on one processor of those it was given, before any is started (they
    // inherit it): the thumbnail's worker and the floor's scan then meet the same neighbours, where
    // on two processors the worker could land beside a busy one and the scan beside an idle one.
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof(allowed), &allowed) == 0)
        for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
            if (CPU_ISSET(cpu, &allowed))
            {
                cpu_set_t one;
                CPU_ZERO(&one);
                CPU_SET(cpu, &one);
                sched_setaffinity(0, sizeof(one), &one);
                break;
            }
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioFormatManager formats, jucesFormats;
    quor::registerAudioFormats(formats);
    jucesFormats.registerBasicFormats();

    const auto file = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("tessiv-2h.wav");
    const juce::uint64 middle = (juce::uint64) length / 2;
    if (! writeSparseWav(file, (juce::int64) middle - rate * 400, (juce::int64) middle + rate * 400))
    {
        std::printf("cannot write %s\n", file.getFullPathName().toRawUTF8());
        return 1;
    }
    juce::ChildProcess soxi;
    if (soxi.start(juce::StringArray { "/usr/bin/soxi", "-s", file.getFullPathName() }))
    {
        const auto samples = soxi.readAllProcessOutput().trim();
        std::printf("soxi: %s samples (%s expected)\n", samples.toRawUTF8(), juce::String(length).toRawUTF8());
        if (samples.getLargeIntValue() != length)
            return 1;
    }

    bench::Outcome outcome;
    for (double zoom : { 0.01, 0.1 })
    {
        // The thumbnail's layout: 50 points of 11 pixels a page, a page 550 pixels of time.
        const double span = 550.0 / zoom * rate / 1000.0;
        const double perPoint = span / 50.0;
        const double first = std::floor(((double) middle - span) / span) * span;

        // Same points before any figure: JUCE's reader's, ours alone and the thumbnail's.
        const auto expected = reader(jucesFormats, file, first, perPoint, 150).points;
        if (reader(formats, file, first, perPoint, 150).points != expected)
        {
            std::printf("zoom %.2f: our reader's levels differ from JUCE's reader's\n", zoom);
            outcome.failed = true;
            break;
        }
        const auto ours = thumbnail(formats, file, zoom, middle);
        if (ours.points != expected)
        {
            std::printf("zoom %.2f: the thumbnail's %zu points differ from the reader's %zu\n", zoom,
                        ours.points.size(), expected.size());
            outcome.failed = true;
            break;
        }

        // Each turn counts only when its points are the ones both agreed on.
        const auto r = bench::interleave(
            runs,
            [&]
            {
                const auto t = thumbnail(formats, file, zoom, middle);
                return t.points == expected ? t.seconds : -1.0;
            },
            [&]
            {
                const auto t = reader(formats, file, first, perPoint, 150);
                return t.points == expected ? t.seconds : -1.0;
            });
        std::printf("zoom %.2f px/ms (%.0f samples a point, 150 points, %.1f MB read), %d rounds:\n", zoom, perPoint,
                    150 * perPoint * 4 / 1e6, runs);
        outcome.judge("  WaveformThumbnail beside its reader's scan", r, 1.2, 1e3, "ms");
    }
    file.deleteFile();
    return outcome.exitCode();
}

const bench::Registration registration("waveform", run);

} // namespace bench_waveform
