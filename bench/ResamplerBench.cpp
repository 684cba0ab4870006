// Rate conversion of the recordings' stream (48 kHz to 44.1 kHz) beside sox's default rate
// effect, on the same files:
//   speed          10 minutes of 48 kHz stereo pink noise, read and converted  beside  sox in.wav -n rate 44100
//   alias level    a 23 kHz tone, above the new Nyquist frequency               beside  the same through sox
// Before any figure it checks that our conversion is sox's: the same length, and a two-tone
// signal that matches sox's output to within -50 dB, sample for sample (same time base).
// The speed runs in rounds, ours and sox taking turns at going first; each of our turns must
// give the noise file's exact length at 44.1 kHz, each of sox's must succeed (its output goes
// to the null device, as ours goes nowhere).
// Targets: no more processor time than sox, the median of the rounds' ratios; the 23 kHz tone's
// alias (at 21.1 kHz) no louder than sox leaves it. Exit code 1 when a check fails, 2 when a
// target is missed.
// Not shipped; run by hand:  bench_resampler [minutes [rounds]]   (default 10 minutes, 5 rounds)
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/streams/FileInputAudioStream.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace bench_resampler {

namespace {

std::string quoted(const juce::File& f)
{
    return "'" + f.getFullPathName().replace("'", "'\\''").toStdString() + "'";
}

struct Converter
{
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Tessiv Background" };

    Converter()
    {
        formats.registerBasicFormats();
        thread.startThread();
    }
    ~Converter() { thread.stopThread(10000); }

    // Reads `file` through the stream at `rate`; keeps at most `keep` samples of each channel
    // (all of them are read). Answers the number of samples the stream says it holds, or -1.
    std::int64_t Convert(const juce::File& file, double rate, juce::AudioBuffer<float>* kept, int keep)
    {
        FileInputAudioStream stream(thread, formats, true);
        stream.sampleRate.set(rate);
        stream.blockSize.set(32768);
        stream.files.set({ file.getFullPathName() });
        if (stream.HasFailed())
            return -1;
        const auto total = static_cast<std::int64_t>(stream.GetOutputLength());
        const int channels = stream.GetNumChannels();
        juce::AudioBuffer<float> block(channels, 32768);
        if (kept != nullptr)
            kept->setSize(channels, keep);
        std::int64_t got = 0;
        while (got < total)
        {
            if (stream.HasFailed())
                return -1;
            if (stream.GetNumReady() < block.getNumSamples())
            {
                std::this_thread::sleep_for(std::chrono::microseconds(200));
                continue;
            }
            stream.Read(block);
            if (kept != nullptr && got < keep)
                for (int c = 0; c < channels; ++c)
                    kept->copyFrom(c, (int) got, block, c, 0, (int) std::min<std::int64_t>(block.getNumSamples(), keep - got));
            got += block.getNumSamples();
        }
        return total;
    }
};

juce::AudioBuffer<float> readAll(const juce::File& f)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader(formats.createReaderFor(f));
    if (reader == nullptr)
        return {};
    juce::AudioBuffer<float> all((int) reader->numChannels, (int) reader->lengthInSamples);
    reader->read(&all, 0, all.getNumSamples(), 0, true, true);
    return all;
}

double rmsDb(const juce::AudioBuffer<float>& b, int channel, int from, int count)
{
    return 20.0 * std::log10(std::max(1e-12f, b.getRMSLevel(channel, from, count)));
}

// The RMS level (dBFS) of the component at `frequency` alone: a Hann-windowed DFT bin, in double
// precision, so that broadband rounding noise does not count as the tone.
double toneDb(const juce::AudioBuffer<float>& b, int channel, int from, int count, double frequency, double rate)
{
    const double pi = juce::MathConstants<double>::pi;
    double re = 0, im = 0, windowSum = 0;
    const float* x = b.getReadPointer(channel, from);
    for (int i = 0; i < count; ++i)
    {
        const double w = 0.5 * (1.0 - std::cos(2.0 * pi * i / (count - 1)));
        const double phase = 2.0 * pi * frequency * i / rate;
        re += w * x[i] * std::cos(phase);
        im -= w * x[i] * std::sin(phase);
        windowSum += w;
    }
    const double amplitude = 2.0 * std::sqrt(re * re + im * im) / windowSum;
    return 20.0 * std::log10(std::max(1e-15, amplitude / std::sqrt(2.0)));
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto folder = juce::File::createTempFile("tessiv-resampler-bench");
    folder.createDirectory();
    const auto noise = folder.getChildFile("noise.wav");
    const auto tones = folder.getChildFile("tones.wav");
    const auto high = folder.getChildFile("23k.wav");
    const auto soxTones = folder.getChildFile("sox-tones.wav");
    const auto soxHigh = folder.getChildFile("sox-23k.wav");
    int failures = 0;
    int missed = 0;
    const auto check = [&](bool ok, const char* what) {
        if (!ok)
        {
            std::printf("CHECK FAILED: %s\n", what);
            ++failures;
        }
        return ok;
    };

    std::printf("making %.0f minutes of 48 kHz stereo pink noise and the test tones...\n", minutes);
    const auto made = bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(noise) + " synth "
                                         + std::to_string(minutes * 60) + " pinknoise vol 0.3")
                          .ok()
                      && bench::timeCommand("sox -n -r 48000 -e floating-point -b 32 -c 1 " + quoted(tones)
                                            + " synth 10 sine 1000 sine 7000 remix 1,2 vol 0.4")
                             .ok()
                      && bench::timeCommand("sox -n -r 48000 -e floating-point -b 32 -c 1 " + quoted(high)
                                            + " synth 10 sine 23000 vol 0.5")
                             .ok()
                      && bench::timeCommand("sox " + quoted(tones) + " -e floating-point -b 32 " + quoted(soxTones)
                                            + " rate 44100")
                             .ok()
                      && bench::timeCommand("sox " + quoted(high) + " -e floating-point -b 32 " + quoted(soxHigh)
                                            + " rate 44100")
                             .ok();
    if (!check(made, "sox made the inputs"))
        return 1;

    Converter converter;

    // Same time base and level as sox: the converted tones, sample for sample.
    juce::AudioBuffer<float> ours;
    const auto toneLength = converter.Convert(tones, 44100.0, &ours, 441000);
    const auto theirs = readAll(soxTones);
    check(toneLength == 441000 && theirs.getNumSamples() == 441000, "both convert 10 s to 441000 samples");
    if (failures == 0)
    {
        juce::AudioBuffer<float> difference(1, 441000 - 2000);
        difference.copyFrom(0, 0, ours, 0, 1000, difference.getNumSamples());
        difference.addFrom(0, 0, theirs, 0, 1000, difference.getNumSamples(), -1.0f);
        const double error = rmsDb(difference, 0, 0, difference.getNumSamples()) - rmsDb(theirs, 0, 1000, difference.getNumSamples());
        std::printf("two tones, ours against sox's: difference %.1f dB below the signal\n", -error);
        check(error < -50.0, "our conversion matches sox's to within -50 dB");
    }

    // Alias rejection.
    juce::AudioBuffer<float> oursHigh;
    converter.Convert(high, 44100.0, &oursHigh, 441000);
    const auto theirsHigh = readAll(soxHigh);
    if (check(oursHigh.getNumSamples() == 441000 && theirsHigh.getNumSamples() == 441000, "the 23 kHz tone converted"))
    {
        // The measure itself: the tone before conversion reads at its level.
        const auto input = readAll(high);
        check(input.getNumSamples() == 480000 && std::abs(toneDb(input, 0, 48000, 384000, 23000.0, 48000.0) + 9.03) < 0.05,
              "the tone measure reads the 23 kHz input at -9.0 dBFS");
        // 23 kHz folds back to 44100 - 23000 = 21100 Hz: that component is the alias.
        const double oursAlias = toneDb(oursHigh, 0, 44100, 352800, 21100.0, 44100.0);
        const double soxAlias = toneDb(theirsHigh, 0, 44100, 352800, 21100.0, 44100.0);
        std::printf("23 kHz tone at -9.0 dBFS RMS, its alias at 21.1 kHz after conversion (middle 8 s): ours %.1f dBFS, "
                    "sox %.1f dBFS (target: ours <= sox, %s)\n",
                    oursAlias, soxAlias, oursAlias <= soxAlias ? "met" : "NOT MET");
        missed += oursAlias <= soxAlias ? 0 : 1;
        // Everything left of it, rounding noise included (ours computes in single precision).
        std::printf("   all that is left of the tone, broadband: ours %.1f dBFS, sox %.1f dBFS\n",
                    rmsDb(oursHigh, 0, 44100, 352800), rmsDb(theirsHigh, 0, 44100, 352800));
    }

    // Speed.
    const auto expected = static_cast<std::int64_t>(std::llround(minutes * 60 * 44100));
    const auto speed = bench::interleave(
        rounds,
        [&]
        {
            std::int64_t converted = 0;
            const auto t = bench::timeInProcess([&] {
                converted = converter.Convert(noise, 44100.0, nullptr, 0);
                return converted > 0;
            });
            return t.ok() && converted == expected ? t.cpu : -1.0;
        },
        [&]
        {
            const auto t = bench::timeCommand("sox " + quoted(noise) + " -n rate 44100");
            return t.ok() ? t.cpu : -1.0;
        });
    if (failures == 0)
    {
        bench::Outcome outcome;
        outcome.judge("48 -> 44.1 kHz, stereo (processor)", speed, 1.0);
        failures += outcome.failed ? 1 : 0;
        missed += outcome.missed ? 1 : 0;
    }

    folder.deleteRecursively();
    return failures != 0 ? bench::runFailed : missed != 0 ? bench::targetMissed : 0;
}

const bench::Registration registration("resampler", run);

} // namespace bench_resampler
