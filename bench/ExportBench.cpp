// Export speed beside the command-line tools a user would compare with, on the same input:
//   resample to 44.1 kHz WAV            beside  sox in.wav -r 44100 out.wav
//   MP3 at 256 kbps                     beside  lame -q 2 -b 256 -m s --noreplaygain in.wav out.mp3
//   normalised and limited to -14 LUFS  beside  ffmpeg's two-pass loudnorm (I=-14, TP=-1)
// Each comparison runs in rounds, ours and the tool taking turns at going first, and every
// turn's output is checked before its time counts: the resampled files' lengths (the input's at
// 44.1 kHz, and ours the same as sox's), the MP3s' sizes (256 kbps over the input's length,
// within 1 %) and, after the last round, ours the same file as lame's past our empty ID3v2 tag
// (the same encoder work), the normalised file's loudness and true peak as ffmpeg's ebur128 filter measures
// them (within 0.5 LU of the target, true peak at or under -1 dBTP) and both normalised files'
// lengths (the input's).
// Targets: resample and MP3 within 10 % of sox and lame; the normalised export at least twice as
// fast as the two loudnorm passes; the median of the rounds' ratios of processor time decides
// (the machine may be shared). Exit code 1 when a check fails, 2 when a target is missed.
// Not shipped; run by hand:  bench_export [minutes [rounds]]   (default 10 minutes, 48 kHz
// stereo, 3 rounds); with TESSIV_BENCH_KEEP set the files are kept for a closer look.
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/AudioFormats.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace juce {
// JUCE's own turn of the message loop on Linux (juce_linux_Messaging.cpp): with `false`, it waits
// in its poll for the next message, as the application's loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace bench_export {

namespace {

std::string quoted(const juce::File& f)
{
    return "'" + f.getFullPathName().replace("'", "'\\''").toStdString() + "'";
}

juce::String output(const std::string& command)
{
    juce::ChildProcess process;
    if (!process.start(juce::StringArray { "/bin/sh", "-c", juce::String(command) }))
        return {};
    auto text = process.readAllProcessOutput();
    process.waitForProcessToFinish(600000);
    return text;
}

struct Loudness
{
    double integrated = 0, truePeak = 0;
};

// As ffmpeg's ebur128 filter measures a file.
Loudness measure(const juce::File& f)
{
    const auto text = output("ffmpeg -nostats -hide_banner -i " + quoted(f) + " -af ebur128=peak=true -f null - 2>&1");
    const auto summary = text.fromLastOccurrenceOf("Summary:", false, false);
    Loudness l;
    l.integrated = summary.fromFirstOccurrenceOf("I:", false, false).trim().getDoubleValue();
    l.truePeak = summary.fromFirstOccurrenceOf("True peak:", false, false)
                     .fromFirstOccurrenceOf("Peak:", false, false)
                     .trim()
                     .getDoubleValue();
    return l;
}

// Whether `ours`, past the ID3v2 tag our writer starts it with, is `lame`'s file byte for byte.
bool sameFrames(const juce::File& ours, const juce::File& lame)
{
    juce::MemoryBlock a, b;
    if (!ours.loadFileAsData(a) || !lame.loadFileAsData(b))
        return false;
    const auto* bytes = static_cast<const unsigned char*>(a.getData());
    size_t skip = 0;
    if (a.getSize() >= 10 && std::memcmp(bytes, "ID3", 3) == 0)
        skip = 10 + ((size_t(bytes[6] & 0x7F) << 21) | (size_t(bytes[7] & 0x7F) << 14) | (size_t(bytes[8] & 0x7F) << 7)
                     | size_t(bytes[9] & 0x7F));
    return a.getSize() >= skip && a.getSize() - skip == b.getSize()
        && std::memcmp(bytes + skip, b.getData(), b.getSize()) == 0;
}

juce::int64 samplesOf(const juce::File& f)
{
    return output("soxi -s " + quoted(f) + " 2>/dev/null").trim().fromLastOccurrenceOf("\n", false, false).getLargeIntValue();
}

struct Bench
{
    juce::ScopedJuceInitialiser_GUI juce;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Tessiv Background" };
    std::unique_ptr<AudioExporter> exporter;
    bool finished = false;
    AudioExporter::State endState = AudioExporter::Idle;

    Bench()
    {
        // The application's formats: its WAV reader gives the export floats straight from the
        // file's bytes, where JUCE's makes integers first.
        quor::registerAudioFormats(formats);
        thread.startThread();
        exporter = std::make_unique<AudioExporter>(formats);
        exporter->exportFinished.connect([this](AudioExporter::State s) {
            finished = true;
            endState = s;
        });
    }

    ~Bench()
    {
        exporter.reset();
        thread.stopThread(10000);
    }

    bench::Timing Export(const juce::File& in, const juce::File& outFolder, const juce::String& name,
                         const AudioExporter::ExportSettings& s, bool normalise)
    {
        AudioExporter::ExportItem item;
        item.files = { in.getFullPathName() };
        item.folder = outFolder.getFullPathName();
        item.destination = outFolder.getChildFile(name).getFullPathName();
        item.normalise = normalise;
        exporter->settings.set(s);
        finished = false;
        return bench::timeInProcess([&] {
            exporter->ConvertFile({ item });
            // The end arrives as a posted message. runDispatchLoopUntil would look for one every
            // millisecond, thousands of wake-ups over an export that the application's loop,
            // asleep in its poll until a message comes, never makes.
            while (!finished)
                juce::dispatchNextMessageOnSystemQueue(false);
            return endState == AudioExporter::Done;
        });
    }
};

} // namespace

int run(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    const auto folder = juce::File::createTempFile("tessiv-export-bench");
    folder.createDirectory();
    const auto input = folder.getChildFile("input.wav");
    const auto bursts = folder.getChildFile("bursts.wav");
    const auto out = folder.getChildFile("out");
    out.createDirectory();
    bench::Outcome outcome;

    std::printf("making %.0f minutes of 48 kHz stereo pink noise, steady and in bursts...\n", minutes);
    const auto seconds = std::to_string(minutes * 60);
    if (!bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(input) + " synth " + seconds + " pinknoise vol 0.1").ok()
        || !bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(bursts) + " synth " + seconds
                               + " pinknoise vol 0.5 tremolo 0.7 95")
                .ok())
    {
        outcome.fail("sox made the inputs");
        return outcome.exitCode();
    }
    const auto inputSamples = samplesOf(input);
    // A turn's processor time, or -1 when it failed or its output is wrong. Every turn writes its
    // output afresh: the exporter never overwrites a file (it picks a new name beside it), so each
    // side's output of the last turn is removed before the next (untimed).
    const auto turn = [](const bench::Timing& t, const juce::File& output, bool right)
    {
        if (!right)
            std::printf("%s: wrong or missing output\n", output.getFileName().toRawUTF8());
        return t.ok() && right ? t.cpu : -1.0;
    };

    {
        Bench bench;

        AudioExporter::ExportSettings resample;
        resample.extension = ".wav";
        resample.sampleRate = 44100;
        resample.bitDepth = 24;
        const auto resampled = out.getChildFile("resampled.wav");
        const auto soxFile = out.getChildFile("sox.wav");
        const auto expectedSamples = (juce::int64) std::llround((double) inputSamples * 44100.0 / 48000.0);
        const auto rightLength = [&](const juce::File& f) { return std::abs(samplesOf(f) - expectedSamples) <= 1; };
        const auto resampling = bench::interleave(
            rounds,
            [&]
            {
                resampled.deleteFile();
                const auto t = bench.Export(input, out, "resampled", resample, false);
                return turn(t, resampled, rightLength(resampled));
            },
            [&]
            {
                soxFile.deleteFile();
                const auto t = bench::timeCommand("sox " + quoted(input) + " -r 44100 " + quoted(soxFile));
                return turn(t, soxFile, rightLength(soxFile));
            });
        if (resampling.ok && samplesOf(resampled) != samplesOf(soxFile))
            outcome.fail("the resampled export has sox's length");
        else
            outcome.judge("resample to 44.1 kHz WAV (processor)", resampling, 1.10);

        AudioExporter::ExportSettings mp3;
        mp3.extension = ".mp3";
        mp3.sampleRate = 48000;
        mp3.bitRate = 256;
        // Our files are plain stereo and carry no ReplayGain figure: the same encoder work is lame
        // with "-m s" and "--noreplaygain" (lame's ReplayGain analysis of the input is about 5 %
        // of its time). Its audio frames are then ours, byte for byte.
        const auto encoded = out.getChildFile("encoded.mp3");
        const auto lameFile = out.getChildFile("lame.mp3");
        const double expectedBytes = 256000.0 / 8.0 * (double) inputSamples / 48000.0;
        const auto rightSize = [&](const juce::File& f) { return std::abs((double) f.getSize() - expectedBytes) < 0.01 * expectedBytes; };
        const auto encoding = bench::interleave(
            rounds,
            [&]
            {
                encoded.deleteFile();
                const auto t = bench.Export(input, out, "encoded", mp3, false);
                return turn(t, encoded, rightSize(encoded));
            },
            [&]
            {
                lameFile.deleteFile();
                const auto t = bench::timeCommand("lame --quiet -q 2 -b 256 -m s --noreplaygain " + quoted(input) + " " + quoted(lameFile));
                return turn(t, lameFile, rightSize(lameFile));
            });
        if (encoding.ok && !sameFrames(encoded, lameFile))
            outcome.fail("the MP3 export is lame's file past its ID3v2 tag");
        else
            outcome.judge("MP3 256 kbps (lame -m s --noreplaygain) (processor)", encoding, 1.10);

        // Normalised and limited: the bursts need the limiter to reach -14 LUFS under -1 dBTP.
        const auto source = measure(bursts);
        std::printf("bursts: %.1f LUFS, %.1f dBTP; at -14 LUFS their peaks would reach %.1f dBTP\n", source.integrated,
                    source.truePeak, source.truePeak - 14.0 - source.integrated);
        AudioExporter::ExportSettings normalised;
        normalised.extension = ".wav";
        normalised.sampleRate = 48000;
        normalised.bitDepth = 24;
        normalised.loudnessTarget = -14;
        normalised.gainMode = 1; // off
        const auto normalisedFile = out.getChildFile("normalised.wav");
        const auto ffmpegFile = out.getChildFile("ffmpeg.wav");
        Loudness ourLevel;
        const auto oursNormalise = [&]
        {
            normalisedFile.deleteFile();
            const auto t = bench.Export(bursts, out, "normalised", normalised, true);
            ourLevel = measure(normalisedFile);
            const bool onTarget = std::abs(ourLevel.integrated + 14.0) <= 0.5 && ourLevel.truePeak <= -1.0;
            if (!onTarget)
                std::printf("ours: %.1f LUFS %.1f dBTP\n", ourLevel.integrated, ourLevel.truePeak);
            return turn(t, normalisedFile, onTarget && samplesOf(normalisedFile) == inputSamples);
        };
        const auto loudnorm = [&]
        {
            const auto json = out.getChildFile("loudnorm.json");
            ffmpegFile.deleteFile();
            const auto pass1 = bench::timeCommand("ffmpeg -v info -nostats -hide_banner -i " + quoted(bursts)
                                                  + " -af loudnorm=I=-14:TP=-1:print_format=json -f null - 2> " + quoted(json));
            const auto text = json.loadFileAsString();
            const auto value = [&](const char* key) {
                return text.fromFirstOccurrenceOf(juce::String("\"") + key + "\" : \"", false, false)
                    .upToFirstOccurrenceOf("\"", false, false)
                    .toStdString();
            };
            const auto pass2 = bench::timeCommand(
                "ffmpeg -v error -nostats -hide_banner -y -i " + quoted(bursts) + " -af loudnorm=I=-14:TP=-1:measured_I="
                + value("input_i") + ":measured_TP=" + value("input_tp") + ":measured_LRA=" + value("input_lra")
                + ":measured_thresh=" + value("input_thresh") + ":linear=true -ar 48000 -c:a pcm_s24le " + quoted(ffmpegFile));
            const bench::Timing both { pass1.wall + pass2.wall, pass1.ok() && pass2.ok() ? pass1.cpu + pass2.cpu : -1 };
            return turn(both, ffmpegFile, samplesOf(ffmpegFile) == inputSamples);
        };
        const auto normalising = bench::interleave(rounds, oursNormalise, loudnorm);
        if (normalising.ok)
        {
            const auto theirLevel = measure(ffmpegFile);
            std::printf("normalised: ours %.1f LUFS %.1f dBTP, ffmpeg loudnorm %.1f LUFS %.1f dBTP (target -14 LUFS, ceiling -1 dBTP)\n",
                        ourLevel.integrated, ourLevel.truePeak, theirLevel.integrated, theirLevel.truePeak);
        }
        outcome.judge("normalise + limit (processor)", normalising, 0.5);
    }
    if (std::getenv("TESSIV_BENCH_KEEP") != nullptr)
        std::printf("inputs and outputs kept in %s\n", folder.getFullPathName().toRawUTF8());
    else
        folder.deleteRecursively();
    return outcome.exitCode();
}

const bench::Registration registration("export", run);

} // namespace bench_export
