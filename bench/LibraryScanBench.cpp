// The recordings library's scan of a recorder volume of 2000 takes (a WAV file with a
// broadcast-wave time reference and its EQZ companion each) up to ContentsChanged, beside
// mediainfo printing the durations of the same WAV files. Both run on a warm file cache.
//
// Not shipped; run by hand:  bench_library_scan [takes]   (default 2000).
// Target: the scan is no slower than mediainfo (processor time, ours including the message
// thread's hand-over; the median of five interleaved rounds' ratios); exit code 2 when missed.
#include "Benches.h"
#include "audio/formats/AudioFormats.h"
#include "library/TessivContents.h"

#include "BenchTiming.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/RecordingVolumes.h"

#include <juce_events/juce_events.h>

#include <cstdio>
#include <cstdlib>

namespace bench_library_scan {

using namespace tessiv::test;

int run(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const int takes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;

    TemporaryFolder temporary;
    RecorderVolume volume(temporary / "volume");
    const auto model = volume.addWav("model.wav", 12000, 48000, 24);
    if (model == juce::File() || !volume.setTimeReference(model, 48000 * 3600))
    {
        std::printf("sox or ffmpeg could not make the model take\n");
        return 1;
    }
    for (int i = 1; i <= takes; ++i)
    {
        const auto number = juce::String(i).paddedLeft('0', 5);
        model.copyFileTo(volume.folder().getChildFile("REC" + number + ".WAV"));
        volume.addEqz("PEA" + number + ".EQZ", 0, 0, { EqzEvent::none, EqzEvent::marker });
    }
    model.deleteFile();

    juce::AudioFormatManager formats;
    quor::registerAudioFormats(formats);
    TessivContents library(formats, temporary / "settings");
    int handed = -2;
    sigslot::scoped_connection counted = library.ContentsChanged.connect([&](int n) { handed = n; });
    auto scanOnce = [&]
    {
        handed = -2;
        library.ContentsPath.setAlways(volume.folder().getFullPathName());
        return pumpUntil([&] { return handed >= 0; }, 600000) && handed == takes;
    };
    const juce::String mediainfo = "'" + findTool("mediainfo") + "' '--Inform=General;%Duration%\\n' '"
                                 + volume.folder().getFullPathName() + "'/*.WAV > /dev/null";

    // Warm the cache, and check both read what is there before timing anything.
    const auto durations = runTool({ "/bin/sh", "-c", mediainfo.replace("> /dev/null", "") });
    juce::StringArray lines;
    lines.addTokens(durations, "\n", "");
    lines.removeEmptyStrings();
    if (!scanOnce() || lines.size() != takes || lines[0].getIntValue() != 250
        || std::abs(library.GetRecording(0).duration - 0.25) > 1e-9 || library.GetRecording(0).timeReference != 3600000)
    {
        std::printf("the scan listed %d takes, mediainfo %d durations: not what is on the volume\n", handed,
                    lines.size());
        return 1;
    }

    // Scan and mediainfo take turns, five rounds; each scan is checked (every take listed) and
    // mediainfo must succeed. Processor time; the median of the rounds' ratios counts.
    const auto ours = [&]() -> double {
        const auto t = bench::timeInProcess(scanOnce);
        return t.ok() ? t.cpu : -1;
    };
    const auto peer = [&]() -> double {
        const auto t = bench::timeCommand(mediainfo.toStdString());
        return t.ok() ? t.cpu : -1;
    };
    const auto r = bench::interleave(5, ours, peer);
    std::printf("recorder volume: %d takes (WAV with bext, EQZ companion)\n", takes);
    bench::Outcome outcome;
    outcome.judge("library scan to ContentsChanged vs mediainfo (cpu)", r, 1.0);
    return outcome.exitCode();
}

const bench::Registration registration("library_scan", run);

} // namespace bench_library_scan
