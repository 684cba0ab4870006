// Rate conversion of the recordings' stream (48 kHz to 44.1 kHz) beside sox's default rate
// effect and ffmpeg's default resampler (swr), on the same files:
//   speed          10 minutes of 48 kHz stereo 24-bit pink noise, read and converted
//                    beside  sox in.wav -n rate 44100
//                  the same, written as a 24-bit WAV by the application's WAV writer
//                    beside  ffmpeg -i in.wav -ar 44100 -c:a pcm_s24le -f wav out
//   alias level    tones at 22.2, 22.5, 23 and 23.5 kHz, above the new Nyquist frequency: the
//                  loudest of their aliases, beside sox's loudest (ffmpeg's printed)
//   pass band      the -3 dB point of the response to an impulse, beside sox's
//   ripple         that response's peak-to-peak spread from 20 Hz to 20 kHz, beside sox's
// Before any figure it checks that our conversion is sox's: the same length, and a two-tone
// signal that matches sox's output to within -50 dB, sample for sample (same time base).
// The speed runs in rounds, ours and the peer taking turns at going first; each of our turns
// must give the noise file's exact length at 44.1 kHz, each of sox's must succeed (its output
// goes to the null device, as ours goes nowhere). File to file, each side first writes its WAV
// into a file once, which must hold the whole length at 24 bits; in the timed turns both write
// the same WAV to the null device, ours the bytes of that file and ffmpeg the whole length's.
// Ours is timed inside this process, which was started before; ffmpeg's time is that of a process
// it starts (the shell, loading its libraries, probing the file, its exit): each round also runs
// ffmpeg once on a tenth of a second of the same format, and the median of those runs is taken
// off each of its whole runs, so that both sides count the conversion and its reads and writes.
// Targets: no more processor time than sox, nor than ffmpeg file to file, the median of the
// rounds' ratios; the loudest alias no louder than sox's, the pass band no narrower and the
// ripple no larger. Exit code 1 when a check fails, 2 when a target is missed.
// Not shipped; run by hand:  bench_resampler [minutes [rounds]]   (default 10 minutes, 9 rounds)
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/formats/AudioFormats.h"
#include "audio/formats/WaveAudioFormat.h"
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
#include <vector>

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
        // As the application reads its recordings.
        quor::registerAudioFormats(formats);
        thread.startThread();
    }
    ~Converter() { thread.stopThread(10000); }

    // Reads `file` through the stream at `rate`; keeps at most `keep` samples of each channel
    // (all of them are read), and writes every sample the stream holds to `written` as a 24-bit
    // WAV where a stream is given (the writer's bytes counted in `bytes`). Answers the number of
    // samples the stream says it holds, or -1.
    std::int64_t Convert(const juce::File& file, double rate, juce::AudioBuffer<float>* kept, int keep,
                         std::unique_ptr<juce::OutputStream> written = nullptr, std::int64_t* bytes = nullptr)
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
        std::unique_ptr<juce::AudioFormatWriter> writer;
        Counted* counted = nullptr;
        if (written != nullptr)
        {
            // The application's WAV writer (the format its export finds for ".wav"), handed the
            // stream's floats as they are.
            auto out = std::make_unique<Counted>(std::move(written));
            auto* wav = formats.findFormatForFileExtension(".wav");
            if (wav != nullptr)
                writer.reset(wav->createWriterFor(out.get(), rate, (unsigned) channels, 24, {}, 0));
            if (writer == nullptr)
                return -1;
            counted = out.release(); // (the writer's now)
        }
        std::int64_t got = 0;
        while (got < total)
        {
            if (stream.HasFailed())
                return -1;
            if (stream.GetNumReady() < block.getNumSamples())
            {
                // The stream converts a block in under half a millisecond and holds four: a
                // millisecond's wait lets it queue a block or two, where a wait of 200 us woke
                // this thread two or three times a block for nothing (a thread switch each,
                // this program's waiting and none of the conversion's work).
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
                continue;
            }
            stream.Read(block);
            if (kept != nullptr && got < keep)
                for (int c = 0; c < channels; ++c)
                    kept->copyFrom(c, (int) got, block, c, 0, (int) std::min<std::int64_t>(block.getNumSamples(), keep - got));
            if (writer != nullptr
                && !quor::writeFloatSamples(*writer, block.getArrayOfReadPointers(), channels,
                                            (int) std::min<std::int64_t>(block.getNumSamples(), total - got)))
                return -1;
            got += block.getNumSamples();
        }
        if (counted != nullptr && bytes != nullptr)
            *bytes = counted->most;
        return total;
    }

    // An output stream that passes everything on and keeps the length of what it was given.
    struct Counted final : juce::OutputStream
    {
        explicit Counted(std::unique_ptr<juce::OutputStream> to) : inner(std::move(to)) {}
        bool write(const void* data, size_t n) override
        {
            const bool ok = inner->write(data, n);
            most = std::max(most, inner->getPosition());
            return ok;
        }
        bool setPosition(juce::int64 p) override { return inner->setPosition(p); }
        juce::int64 getPosition() override { return inner->getPosition(); }
        void flush() override { inner->flush(); }
        std::unique_ptr<juce::OutputStream> inner;
        juce::int64 most = 0;
    };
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

// The gain (dB) at `frequency` of a converted impulse `h` (its `count` samples from `from`).
double gainDb(const float* h, int count, double frequency, double rate)
{
    const double step = 2.0 * juce::MathConstants<double>::pi * frequency / rate;
    double re = 0, im = 0;
    for (int i = 0; i < count; ++i)
    {
        re += h[i] * std::cos(step * i);
        im -= h[i] * std::sin(step * i);
    }
    return 20.0 * std::log10(std::max(1e-15, std::sqrt(re * re + im * im)));
}

struct Response
{
    double band = 0;   // the -3 dB point, as a share of the output's Nyquist frequency
    double ripple = 0; // the gain's peak-to-peak spread below `rippleTop`, dB
};

// A converter's frequency response from its output for an impulse (the converted filter itself,
// sampled at the output's rate), against its gain at 1 kHz.
Response responseOf(const juce::AudioBuffer<float>& out, double rate, double rippleTop)
{
    const float* x = out.getReadPointer(0);
    int peak = 0;
    for (int i = 0; i < out.getNumSamples(); ++i)
        if (std::abs(x[i]) > std::abs(x[peak]))
            peak = i;
    const int from = std::max(0, peak - 4000), to = std::min(out.getNumSamples(), peak + 4000);
    const auto gain = [&](double f) { return gainDb(x + from, to - from, f, rate); };
    const double reference = gain(1000.0);
    Response r;
    r.band = 1.0;
    for (double f = 1000.0; f < rate / 2; f += 10.0)
        if (gain(f) - reference < -3.0)
        {
            r.band = f / (rate / 2);
            break;
        }
    double lo = 0, hi = 0;
    for (double f = 20.0; f <= rippleTop; f += 10.0)
    {
        const double g = gain(f) - reference;
        lo = std::min(lo, g);
        hi = std::max(hi, g);
    }
    r.ripple = hi - lo;
    return r;
}

} // namespace

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 9;
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto folder = juce::File::createTempFile("tessiv-resampler-bench");
    folder.createDirectory();
    const auto noise = folder.getChildFile("noise.wav");
    const auto tones = folder.getChildFile("tones.wav");
    const auto soxTones = folder.getChildFile("sox-tones.wav");
    const auto impulse = folder.getChildFile("impulse.wav");
    const auto soxImpulse = folder.getChildFile("sox-impulse.wav");
    const auto shortNoise = folder.getChildFile("short.wav");
    const auto ffmpegImpulse = folder.getChildFile("ffmpeg-impulse.wav");
    const auto oursWritten = folder.getChildFile("ours-44k.wav");
    const auto ffmpegWritten = folder.getChildFile("ffmpeg-44k.wav");
    bench::Outcome outcome;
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
                      && bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(shortNoise) + " synth 0.1 pinknoise vol 0.3")
                             .ok()
                      && bench::timeCommand("sox -n -r 48000 -e floating-point -b 32 -c 1 " + quoted(tones)
                                            + " synth 10 sine 1000 sine 7000 remix 1,2 vol 0.4")
                             .ok()
                      && bench::timeCommand("sox " + quoted(tones) + " -e floating-point -b 32 " + quoted(soxTones)
                                            + " rate 44100")
                             .ok();
    if (!check(made, "sox made the inputs"))
        return 1;

    // An impulse of 0.5 in the middle of 2 s of silence, 32-bit float, and its conversions by sox
    // and ffmpeg (their defaults): each converter's filter, sampled at 44.1 kHz.
    {
        juce::AudioBuffer<float> click(1, 96000);
        click.clear();
        click.setSample(0, 48000, 0.5f);
        juce::WavAudioFormat wav;
        auto out = impulse.createOutputStream();
        std::unique_ptr<juce::AudioFormatWriter> writer(out != nullptr ? wav.createWriterFor(out.get(), 48000.0, 1, 32, {}, 0) : nullptr);
        if (writer != nullptr)
            out.release();
        const bool written = writer != nullptr && writer->writeFromAudioSampleBuffer(click, 0, click.getNumSamples());
        writer.reset();
        if (!check(written
                       && bench::timeCommand("sox " + quoted(impulse) + " -e floating-point -b 32 " + quoted(soxImpulse)
                                             + " rate 44100")
                              .ok()
                       && bench::timeCommand("ffmpeg -v error -nostdin -y -i " + quoted(impulse)
                                             + " -ar 44100 -c:a pcm_f32le " + quoted(ffmpegImpulse))
                              .ok(),
                   "the impulse written and converted by sox and ffmpeg"))
            return 1;
    }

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

    // Alias rejection: tones at -9.0 dBFS above the new Nyquist frequency, each of which folds
    // back to 44.1 kHz less its frequency; the loudest alias of each converter counts (a filter's
    // rejection dips and rises between its side lobes, so one tone alone would say little).
    {
        double oursWorst = -400, soxWorst = -400, ffmpegWorst = -400;
        std::string each;
        for (const double f : { 22200.0, 22500.0, 23000.0, 23500.0 })
        {
            const auto tone = folder.getChildFile("tone.wav"), soxTone = folder.getChildFile("sox-tone.wav"),
                       ffmpegTone = folder.getChildFile("ffmpeg-tone.wav");
            const bool made = bench::timeCommand("sox -n -r 48000 -e floating-point -b 32 -c 1 " + quoted(tone) + " synth 10 sine "
                                                 + std::to_string((int) f) + " vol 0.5")
                                  .ok()
                              && bench::timeCommand("sox " + quoted(tone) + " -e floating-point -b 32 " + quoted(soxTone)
                                                    + " rate 44100")
                                     .ok()
                              && bench::timeCommand("ffmpeg -v error -nostdin -y -i " + quoted(tone)
                                                    + " -ar 44100 -c:a pcm_f32le " + quoted(ffmpegTone))
                                     .ok();
            juce::AudioBuffer<float> oursOut;
            const auto length = made ? converter.Convert(tone, 44100.0, &oursOut, 441000) : -1;
            const auto soxOut = readAll(soxTone), ffmpegOut = readAll(ffmpegTone), input = readAll(tone);
            if (!check(length == 441000 && soxOut.getNumSamples() >= 441000 && ffmpegOut.getNumSamples() >= 441000,
                       "a tone above 22.05 kHz converted by all three"))
                break;
            // The measure itself: the tone before conversion reads at its level.
            if (!check(input.getNumSamples() == 480000 && std::abs(toneDb(input, 0, 48000, 384000, f, 48000.0) + 9.03) < 0.05,
                       "the tone measure reads the input at -9.0 dBFS"))
                break;
            const auto alias = [&](const juce::AudioBuffer<float>& b) { return toneDb(b, 0, 44100, 352800, 44100.0 - f, 44100.0); };
            const double o = alias(oursOut), x = alias(soxOut), m = alias(ffmpegOut);
            oursWorst = std::max(oursWorst, o);
            soxWorst = std::max(soxWorst, x);
            ffmpegWorst = std::max(ffmpegWorst, m);
            char line[120];
            std::snprintf(line, sizeof line, "%s%.1f kHz: %.1f / %.1f / %.1f", each.empty() ? "" : "; ", f / 1000, o, x, m);
            each += line;
        }
        std::printf("aliases (dBFS, middle 8 s; ours / sox / ffmpeg): %s\n", each.c_str());
        char how[160];
        std::snprintf(how, sizeof how, "sox %.1f dBFS, ffmpeg %.1f dBFS; ours", soxWorst, ffmpegWorst);
        outcome.atMost("loudest alias of a -9.0 dBFS tone at 22.2-23.5 kHz", how, oursWorst, soxWorst, "dBFS");
    }

    // Pass band and ripple: each converter's response to the impulse, its -3 dB point and its
    // gain's spread up to 20 kHz (beside 1 kHz's).
    {
        juce::AudioBuffer<float> oursClick;
        const auto clickLength = converter.Convert(impulse, 44100.0, &oursClick, 88200);
        const auto soxClick = readAll(soxImpulse), ffmpegClick = readAll(ffmpegImpulse);
        if (check(clickLength == 88200 && soxClick.getNumSamples() >= 88200 && ffmpegClick.getNumSamples() >= 88200,
                  "the impulse converted by all three"))
        {
            const auto o = responseOf(oursClick, 44100.0, 20000.0);
            const auto x = responseOf(soxClick, 44100.0, 20000.0);
            const auto f = responseOf(ffmpegClick, 44100.0, 20000.0);
            char how[160];
            std::snprintf(how, sizeof how, "sox %.1f %%, ffmpeg %.1f %%; ours", 100 * x.band, 100 * f.band);
            outcome.atLeast("pass band (-3 dB point, share of 22.05 kHz)", how, 100 * o.band, 100 * x.band, "%");
            std::snprintf(how, sizeof how, "sox %.5f dB, ffmpeg %.4f dB; ours", x.ripple, f.ripple);
            outcome.atMost("pass-band ripple, 20 Hz to 20 kHz (peak to peak)", how, o.ripple, x.ripple, "dB", 5);
        }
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
    // File to file beside ffmpeg's default resampler. Both write the same 24-bit WAV through
    // 64 KB writes; in the timed turns both write it to the null device, so that neither pays for
    // the page cache's share of the machine's memory, which a busy machine makes dearer or cheaper
    // from turn to turn (a tenth of a second to half a second of the kernel's time, either side).
    // First, once each, into files: each must hold the whole length at 24 bits.
    const juce::File nullDevice("/dev/null");
    std::int64_t bytesExpected = -1; // what our checked file holds: the header and 6 bytes a frame
    const auto ffmpegLog = folder.getChildFile("ffmpeg.log");
    const auto ffmpegFrom = [&](const juce::File& from, std::int64_t samples, const juce::File& into) {
        const auto t = bench::timeCommand("ffmpeg -nostdin -hide_banner -nostats -y -i " + quoted(from)
                                          + " -ar 44100 -c:a pcm_s24le -f wav " + quoted(into) + " 2>" + quoted(ffmpegLog));
        // Its last report's "audio:<n>kB": the bytes of audio it wrote.
        const auto text = ffmpegLog.loadFileAsString();
        const int at = text.lastIndexOf("audio:");
        const auto kb = at >= 0 ? text.substring(at + 6).getLargeIntValue() : -1;
        const bool whole = std::abs(kb * 1024 - samples * 6) <= 1024 + 6;
        if (!whole)
            std::printf("ffmpeg wrote %lld kB of audio where %lld samples take %lld bytes\n", (long long) kb,
                        (long long) samples, (long long) samples * 6);
        return t.ok() && whole ? t.cpu : -1.0;
    };
    const auto ffmpegInto = [&](const juce::File& into) { return ffmpegFrom(noise, expected, into); };
    std::vector<double> ffmpegStarts; // each round's run on the short file
    const auto ffmpegStart = [&] {
        const auto t = ffmpegFrom(shortNoise, 4410, nullDevice);
        if (t >= 0)
            ffmpegStarts.push_back(t);
        return t;
    };
    const auto oursInto = [&](const juce::File& into) {
        std::int64_t converted = 0, bytes = 0;
        const auto t = bench::timeInProcess([&] {
            auto out = std::make_unique<juce::FileOutputStream>(into, 0x8000);
            converted = out->openedOk() ? converter.Convert(noise, 44100.0, nullptr, 0, std::move(out), &bytes) : -1;
            return converted > 0;
        });
        if (bytesExpected < 0)
            bytesExpected = bytes;
        if (bytes != bytesExpected)
            std::printf("ours wrote %lld bytes of %lld\n", (long long) bytes, (long long) bytesExpected);
        return t.ok() && converted == expected && bytes == bytesExpected ? t.cpu : -1.0;
    };
    {
        oursWritten.deleteFile();
        ffmpegWritten.deleteFile();
        const bool ours = oursInto(oursWritten) >= 0, theirs = ffmpegInto(ffmpegWritten) >= 0;
        std::unique_ptr<juce::AudioFormatReader> back(converter.formats.createReaderFor(oursWritten)),
            backTheirs(converter.formats.createReaderFor(ffmpegWritten));
        check(ours && back != nullptr && back->lengthInSamples == expected && back->bitsPerSample == 24
                  && oursWritten.getSize() == bytesExpected && bytesExpected - expected * 6 < 1024,
              "our file holds the whole length at 24 bits");
        check(theirs && backTheirs != nullptr && std::abs(backTheirs->lengthInSamples - expected) <= 1
                  && backTheirs->bitsPerSample == 24,
              "ffmpeg's file holds the whole length at 24 bits");
        back.reset();
        backTheirs.reset();
        oursWritten.deleteFile();
        ffmpegWritten.deleteFile();
    }
    auto besideFfmpeg = bench::interleave(
        failures == 0 ? rounds : 0, [&] { return oursInto(nullDevice); },
        [&] { return ffmpegStart() >= 0 ? ffmpegInto(nullDevice) : -1.0; });
    const double ffmpegStarting = bench::median(ffmpegStarts);
    for (auto& t : besideFfmpeg.peer)
        t -= ffmpegStarting;
    if (failures == 0)
    {
        std::printf("ffmpeg's start, probe and exit (a tenth of a second converted, median of %zu): %.3f s, taken off "
                    "each of its runs\n",
                    ffmpegStarts.size(), ffmpegStarting);
        outcome.judge("48 -> 44.1 kHz, stereo (processor)", speed, 1.0);
        outcome.judge("the same, file to file, 24-bit, beside ffmpeg's default", besideFfmpeg, 1.0);
    }
    failures += outcome.failed ? 1 : 0;
    missed += outcome.missed ? 1 : 0;

    folder.deleteRecursively();
    return failures != 0 ? bench::runFailed : missed != 0 ? bench::targetMissed : 0;
}

const bench::Registration registration("resampler", run);

} // namespace bench_resampler
