// The audio output's render, one 1024-sample block at 48 kHz at a time, on the same recording
// (48 kHz stereo, 24-bit), beside JUCE's own way of playing a file:
//   ours         the engine's callback (TessivAudioCallback) over the file player
//   JUCE read    AudioSourcePlayer over AudioTransportSource over AudioFormatReaderSource, which
//                reads the file inside the callback
//   JUCE ahead   the same with a BufferingAudioSource reading ahead on a thread, as ours does
// Only the callbacks are timed; before each, the read-ahead of ours and of "JUCE ahead" is
// waited for (untimed), so that neither is timed rendering silence. Each prints the median and
// the mean time per block, in microseconds, and the processor time of the timed calls.
// Before any figure it checks that every way rendered the recording itself (past our fades).
// Then ours and "JUCE ahead" render the whole recording in rounds, taking turns at going first;
// each turn's render is checked against "JUCE read"'s, and a turn's figure is its median block.
// Target: ours takes at most JUCE's time per block with the same read-ahead, the median of the
// rounds' ratios; exit code 2 when missed, 1 when a render differs.
// Not shipped; run by hand:  bench_audio_render [seconds [rounds]]   (default 60 s, 5 rounds)
#include "Benches.h"
#include "BenchTiming.h"
#include "app/AudioOutputFormat.h"
#include "app/TessivAudioCallback.h"
#include "audio/streams/FilePlayer.h"

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>
#include <vector>

namespace bench_audio_render {

namespace {

constexpr int blockSize = 1024;
constexpr double rate = 48000.0;

struct Figures
{
    std::vector<double> micros;
    double cpuSeconds = 0.0;

    double Median()
    {
        std::sort(micros.begin(), micros.end());
        return micros.empty() ? 0.0 : micros[micros.size() / 2];
    }
    double Mean() const
    {
        double sum = 0.0;
        for (const double m : micros)
            sum += m;
        return micros.empty() ? 0.0 : sum / (double) micros.size();
    }
};

double threadCpuSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec / 1e9;
}

// Times one callback; keeps the left channel it rendered.
template <typename Render>
void timeBlock(Figures& figures, juce::AudioBuffer<float>& block, std::vector<float>& left, Render&& render)
{
    const double cpuBefore = threadCpuSeconds();
    const auto before = std::chrono::steady_clock::now();
    render();
    const auto after = std::chrono::steady_clock::now();
    figures.cpuSeconds += threadCpuSeconds() - cpuBefore;
    figures.micros.push_back(std::chrono::duration<double, std::micro>(after - before).count());
    left.insert(left.end(), block.getReadPointer(0), block.getReadPointer(0) + blockSize);
}

bool writeRecording(const juce::File& file, std::int64_t length)
{
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer(
        wav.createWriterFor(new juce::FileOutputStream(file), rate, 2, 24, {}, 0));
    if (writer == nullptr)
        return false;
    juce::AudioBuffer<float> chunk(2, 4800);
    juce::Random random(7);
    for (std::int64_t done = 0; done < length; done += chunk.getNumSamples())
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < chunk.getNumSamples(); ++i)
                chunk.setSample(c, i, 0.05f + 0.4f * (random.nextFloat() - 0.5f));
        const int n = (int) std::min<std::int64_t>(chunk.getNumSamples(), length - done);
        if (! writer->writeFromAudioSampleBuffer(chunk, 0, n))
            return false;
    }
    return true;
}

// Ours: the player reads ahead on "Tessiv Background"; each block waits for it, untimed.
Figures renderOurs(const juce::File& file, int blocks, std::vector<float>& left)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::TimeSliceThread thread("Tessiv Background");
    thread.startThread();
    Figures figures;
    {
        AudioOutputFormat format;
        FilePlayer player(thread, formats);
        TessivAudioCallback callback(&format, &player);
        format.sampleRate.set(rate);
        format.blockSize.set(blockSize);
        player.SetDeviceFormat(rate, blockSize);
        player.file.set(file.getFullPathName());
        player.Play();

        juce::AudioBuffer<float> block(2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            while (player.GetStream().GetNumReady() < blockSize && ! player.GetStream().HasReachedEnd())
                std::this_thread::yield();
            timeBlock(figures, block, left, [&] {
                callback.audioDeviceIOCallbackWithContext(nullptr, 0, block.getArrayOfWritePointers(), 2, blockSize, {});
            });
        }
        player.Stop();
    }
    thread.stopThread(10000);
    return figures;
}

// JUCE: AudioSourcePlayer over AudioTransportSource over AudioFormatReaderSource, with or
// without its own read-ahead.
Figures renderJuce(const juce::File& file, int blocks, bool readAhead, std::vector<float>& left)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    juce::TimeSliceThread thread("JUCE read-ahead");
    thread.startThread();
    Figures figures;
    {
        juce::AudioFormatReaderSource readerSource(formats.createReaderFor(file), true);
        std::unique_ptr<juce::BufferingAudioSource> buffering;
        juce::AudioTransportSource transport;
        if (readAhead)
        {
            buffering = std::make_unique<juce::BufferingAudioSource>(&readerSource, thread, false, 8 * blockSize, 2);
            transport.setSource(buffering.get(), 0, nullptr, rate, 2);
        }
        else
            transport.setSource(&readerSource, 0, nullptr, rate, 2);
        juce::AudioSourcePlayer sourcePlayer;
        sourcePlayer.setSource(&transport);
        sourcePlayer.prepareToPlay(rate, blockSize);
        transport.start();

        juce::AudioBuffer<float> block(2, blockSize);
        for (int b = 0; b < blocks; ++b)
        {
            if (buffering != nullptr)
            {
                juce::AudioBuffer<float> probe(2, blockSize);
                buffering->waitForNextAudioBlockReady(juce::AudioSourceChannelInfo(probe), 1000);
            }
            timeBlock(figures, block, left, [&] {
                sourcePlayer.audioDeviceIOCallbackWithContext(nullptr, 0, block.getArrayOfWritePointers(), 2, blockSize, {});
            });
        }
        transport.stop();
        sourcePlayer.setSource(nullptr);
        transport.setSource(nullptr);
    }
    thread.stopThread(10000);
    return figures;
}

void print(const char* name, Figures& f)
{
    std::printf("%-12s  median %7.2f us   mean %7.2f us   processor %.3f s over %zu blocks\n", name, f.Median(),
                f.Mean(), f.cpuSeconds, f.micros.size());
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const double seconds = argc > 1 ? std::atof(argv[1]) : 60.0;
    const auto length = (std::int64_t) (seconds * rate);
    const int blocks = (int) (length / blockSize) - 1;
    const auto folder = juce::File::createTempFile("audio-render-bench");
    folder.createDirectory();
    const auto file = folder.getChildFile("recording.wav");
    if (! writeRecording(file, length))
    {
        std::fprintf(stderr, "could not write the recording\n");
        return 1;
    }

    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    std::vector<float> direct;
    auto directFigures = renderJuce(file, blocks, false, direct);

    // Every way rendered the recording itself: ours past its 10 ms fade-in and before its fade-out.
    const size_t from = 480, to = (size_t) blocks * blockSize - 480;
    const auto same = [&](const std::vector<float>& left, const char* name)
    {
        if (left.size() < to)
        {
            std::fprintf(stderr, "%s rendered %zu samples, not %zu\n", name, left.size(), to + 480);
            return false;
        }
        for (size_t i = from; i < to; ++i)
            if (left[i] != direct[i])
            {
                std::fprintf(stderr, "the renders differ at sample %zu: %s %f, JUCE %f\n", i, name, left[i], direct[i]);
                return false;
            }
        return true;
    };
    Figures oursFigures, aheadFigures;
    const auto r = bench::interleave(
        rounds,
        [&]
        {
            std::vector<float> left;
            oursFigures = renderOurs(file, blocks, left);
            return same(left, "ours") ? oursFigures.Median() : -1.0;
        },
        [&]
        {
            std::vector<float> left;
            aheadFigures = renderJuce(file, blocks, true, left);
            return same(left, "JUCE ahead") ? aheadFigures.Median() : -1.0;
        });
    folder.deleteRecursively();

    std::printf("%d blocks of %d samples, 48 kHz stereo 24-bit; the last round's figures:\n", blocks, blockSize);
    print("ours", oursFigures);
    print("JUCE read", directFigures);
    print("JUCE ahead", aheadFigures);
    // The median block against JUCE's way with the same read-ahead.
    bench::Outcome outcome;
    outcome.judge("median block, ours beside JUCE ahead", r, 1.0, 1.0, "us");
    return outcome.exitCode();
}

const bench::Registration registration("audio_render", run);

} // namespace bench_audio_render
