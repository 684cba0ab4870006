// Export speed beside the command-line tools a user would compare with, on the same input:
//   resample to 44.1 kHz WAV            beside  sox in.wav -r 44100 out.wav
//   MP3 at 256 kbps                     beside  lame -q 2 -b 256 in.wav out.mp3
//   normalised and limited to -14 LUFS  beside  ffmpeg's two-pass loudnorm (I=-14, TP=-1)
// Every output is checked before its figure is printed: lengths against the peer's, and the
// normalised file's loudness and true peak as ffmpeg's ebur128 filter measures them (within
// 0.5 LU of the target, true peak at or under -1 dBTP).
// Targets: resample and MP3 within 10 % of sox and lame; the normalised export at least twice as
// fast as the two loudnorm passes. Processor time decides (the machine may be shared); wall time
// is printed beside it.
// Not shipped; run by hand:  bench_export [minutes]   (default 10; 48 kHz stereo); with
// TESSIV_BENCH_KEEP set the files are kept for a closer look.
#include "Benches.h"
#include "BenchTiming.h"

#include "audio/export/AudioExporter.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"

#include <juce_events/juce_events.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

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
        formats.registerBasicFormats();
        formats.registerFormat(new quor::LAMEEncoderAudioFormat(), false);
        thread.startThread();
        exporter = std::make_unique<AudioExporter>(thread, formats);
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
            while (!finished)
                juce::MessageManager::getInstance()->runDispatchLoopUntil(5);
            return endState == AudioExporter::Done;
        });
    }
};

} // namespace

int run(int argc, char** argv)
{
    const double minutes = argc > 1 ? std::atof(argv[1]) : 10.0;
    const auto folder = juce::File::createTempFile("tessiv-export-bench");
    folder.createDirectory();
    const auto input = folder.getChildFile("input.wav");
    const auto bursts = folder.getChildFile("bursts.wav");
    const auto out = folder.getChildFile("out");
    out.createDirectory();
    int failures = 0;
    int missed = 0;
    const auto check = [&](bool ok, const std::string& what) {
        if (!ok)
        {
            std::printf("CHECK FAILED: %s\n", what.c_str());
            ++failures;
        }
        return ok;
    };

    std::printf("making %.0f minutes of 48 kHz stereo pink noise, steady and in bursts...\n", minutes);
    const auto seconds = std::to_string(minutes * 60);
    if (!check(bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(input) + " synth " + seconds + " pinknoise vol 0.1").ok()
                   && bench::timeCommand("sox -n -r 48000 -b 24 -c 2 " + quoted(bursts) + " synth " + seconds
                                         + " pinknoise vol 0.5 tremolo 0.7 95")
                          .ok(),
               "sox made the inputs"))
        return 1;

    {
        Bench bench;

        AudioExporter::ExportSettings resample;
        resample.extension = ".wav";
        resample.sampleRate = 44100;
        resample.bitDepth = 24;
        const auto ours = bench.Export(input, out, "resampled", resample, false);
        const auto soxFile = out.getChildFile("sox.wav");
        const auto sox = bench::timeCommand("sox " + quoted(input) + " -r 44100 " + quoted(soxFile));
        if (check(ours.ok() && sox.ok() && samplesOf(out.getChildFile("resampled.wav")) == samplesOf(soxFile),
                  "the resampled export has sox's length"))
            missed += bench::report("resample to 44.1 kHz WAV", ours, sox, 1.10) ? 0 : 1;

        AudioExporter::ExportSettings mp3;
        mp3.extension = ".mp3";
        mp3.sampleRate = 48000;
        mp3.bitRate = 256;
        const auto oursMp3 = bench.Export(input, out, "encoded", mp3, false);
        // Our files are plain stereo: the same encoder work is lame with "-m s".
        const auto lameFile = out.getChildFile("lame.mp3");
        const auto lame = bench::timeCommand("lame --quiet -q 2 -b 256 -m s " + quoted(input) + " " + quoted(lameFile));
        const auto ourSize = out.getChildFile("encoded.mp3").getSize(), lameSize = lameFile.getSize();
        if (check(oursMp3.ok() && lame.ok() && std::abs(double(ourSize - lameSize)) < 0.01 * double(lameSize),
                  "the MP3 export has lame's size at the same bit rate"))
            missed += bench::report("MP3 256 kbps (lame -m s)", oursMp3, lame, 1.10) ? 0 : 1;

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
        const auto oursNormalised = bench.Export(bursts, out, "normalised", normalised, true);
        const auto json = out.getChildFile("loudnorm.json");
        const auto pass1 = bench::timeCommand("ffmpeg -v info -nostats -hide_banner -i " + quoted(bursts)
                                              + " -af loudnorm=I=-14:TP=-1:print_format=json -f null - 2> " + quoted(json));
        const auto text = json.loadFileAsString();
        const auto value = [&](const char* key) {
            return text.fromFirstOccurrenceOf(juce::String("\"") + key + "\" : \"", false, false)
                .upToFirstOccurrenceOf("\"", false, false)
                .toStdString();
        };
        const auto ffmpegFile = out.getChildFile("ffmpeg.wav");
        const auto pass2 = bench::timeCommand(
            "ffmpeg -v error -nostats -hide_banner -y -i " + quoted(bursts) + " -af loudnorm=I=-14:TP=-1:measured_I="
            + value("input_i") + ":measured_TP=" + value("input_tp") + ":measured_LRA=" + value("input_lra")
            + ":measured_thresh=" + value("input_thresh") + ":linear=true -ar 48000 -c:a pcm_s24le " + quoted(ffmpegFile));
        const bench::Timing loudnorm { pass1.wall + pass2.wall, pass1.ok() && pass2.ok() ? pass1.cpu + pass2.cpu : -1 };

        const auto ourLevel = measure(out.getChildFile("normalised.wav"));
        const auto theirLevel = measure(ffmpegFile);
        std::printf("normalised: ours %.1f LUFS %.1f dBTP, ffmpeg loudnorm %.1f LUFS %.1f dBTP (target -14 LUFS, ceiling -1 dBTP)\n",
                    ourLevel.integrated, ourLevel.truePeak, theirLevel.integrated, theirLevel.truePeak);
        const bool onTarget = std::abs(ourLevel.integrated + 14.0) <= 0.5 && ourLevel.truePeak <= -1.0;
        if (check(oursNormalised.ok() && onTarget, "our normalised export is within 0.5 LU of -14 LUFS and under -1 dBTP")
            && check(samplesOf(out.getChildFile("normalised.wav")) == samplesOf(bursts), "it keeps the source's length"))
            missed += bench::report("normalise + limit", oursNormalised, loudnorm, 0.5) ? 0 : 1;
    }
    std::printf("(the machine is shared: compare processor time; wall time depends on the load)\n");
    if (std::getenv("TESSIV_BENCH_KEEP") != nullptr)
        std::printf("inputs and outputs kept in %s\n", folder.getFullPathName().toRawUTF8());
    else
        folder.deleteRecursively();
    return failures != 0 ? bench::runFailed : missed != 0 ? bench::targetMissed : 0;
}

const bench::Registration registration("export", run);

} // namespace bench_export
