/*
 * Drives an AudioExporter from tests and measures the audio files it writes. The constructor
 * creates source and export folders and records the exporter's start and finish signals in two
 * lists, which Run uses to tell when a conversion has ended. Sox synthesises inputs, while Wav and
 * Item build the settings and job that Run takes. Loudness can be read through ffmpeg's ebur128
 * filter or computed with libebur128, giving two separate routes to the same figures.
 */
#include "ExportFixture.h"

#include <ebur128.h>

#include <cmath>
#include <limits>
#include <vector>

ExportTest::ExportTest()
{
    formats.registerBasicFormats();
    sources = folder / "sources";
    outputs = folder / "exports";
    sources.createDirectory();
    outputs.createDirectory();
    exporter = std::make_unique<AudioExporter>(formats);
    exporter->exportStarted.connect([this](AudioExporter::State s) { started.push_back(s); });
    exporter->exportFinished.connect([this](AudioExporter::State s) { finished.push_back(s); });
}

ExportTest::~ExportTest()
{
    // The exporter goes first, while the thread may still be running and before the lists its
    // callbacks write to are destroyed.
    exporter.reset();
    thread.stopThread(10000);
}

std::optional<AudioExporter::State> ExportTest::Run(const AudioExporter::ExportSettings& s,
                                                    const std::vector<AudioExporter::ExportItem>& items)
{
    if (!thread.isThreadRunning())
        thread.startThread();
    // Results accumulate across runs, so completion is detected by growth: with 2 already stored,
    // the wait ends once a third arrives. An empty optional means either a refused start or a
    // timeout.
    const auto before = finished.size();
    exporter->settings.set(s);
    if (!exporter->ConvertFile(items))
        return std::nullopt;
    if (!tessiv::test::pumpUntil([&] { return finished.size() > before; }, 600000))
        return std::nullopt;
    return finished.back();
}

AudioExporter::ExportSettings ExportTest::Wav(double rate, int depth)
{
    AudioExporter::ExportSettings s;
    s.extension = ".wav";
    s.sampleRate = rate;
    s.bitDepth = depth;
    return s;
}

AudioExporter::ExportItem ExportTest::Item(const juce::File& source, const juce::String& name)
{
    AudioExporter::ExportItem item;
    item.files = { source.getFullPathName() };
    item.destination = outputs.getChildFile(name).getFullPathName();
    item.folder = outputs.getFullPathName();
    return item;
}

juce::File ExportTest::Sox(const juce::String& name, double rate, int bits, int channels, double seconds,
                           const juce::StringArray& synth)
{
    const auto f = sources.getChildFile(name);
    // -R keeps sox's random numbers repeatable, so noise sources match between runs. The rate is
    // cut to a whole number.
    juce::StringArray cmd { tessiv::test::findTool("sox"), "-R", "-n", "-r", juce::String((int) rate), "-b", juce::String(bits) };
    if (bits == 32)
        cmd.addArray({ "-e", "floating-point" });
    cmd.addArray({ "-c", juce::String(channels), f.getFullPathName(), "synth", juce::String(seconds, 3) });
    cmd.addArray(synth);
    int code = -1;
    tessiv::test::runTool(cmd, &code);
    EXPECT_EQ(code, 0) << cmd.joinIntoString(" ");
    return f;
}

juce::String ExportTest::Tool(const juce::StringArray& command)
{
    auto cmd = command;
    cmd.set(0, tessiv::test::findTool(command[0]));
    // EXPECT does not stop the test, so the command is still attempted after a failure here.
    EXPECT_TRUE(cmd[0].isNotEmpty()) << command[0] << " is not installed";
    return tessiv::test::runTool(cmd);
}

ExportTest::Loudness ExportTest::Measure(const juce::File& f)
{
    const auto out = Tool({ "ffmpeg", "-nostats", "-hide_banner", "-i", f.getFullPathName(), "-af", "ebur128=peak=true",
                            "-f", "null", "-" });
    Loudness l;
    // Progress lines can carry the same labels, so parsing starts after the last "Summary:".
    const auto summary = out.fromLastOccurrenceOf("Summary:", false, false);
    l.integrated = summary.fromFirstOccurrenceOf("I:", false, false).trim().getDoubleValue();
    // Matching is case-sensitive: "Peak:" skips the "True peak:" heading and finds the value below
    // it.
    l.truePeak = summary.fromFirstOccurrenceOf("True peak:", false, false)
                     .fromFirstOccurrenceOf("Peak:", false, false)
                     .trim()
                     .getDoubleValue();
    return l;
}

ExportTest::Loudness ExportTest::MeasureWithLibebur128(const juce::File& f)
{
    double rate = 0;
    const auto audio = tessiv::test::readAudio(f, &rate);
    // Empty audio or a failed meter reports minus infinity for both values.
    Loudness l { -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity() };
    const int channels = audio.getNumChannels(), n = audio.getNumSamples();
    if (channels == 0 || n == 0)
        return l;
    auto* meter = ebur128_init((unsigned) channels, (unsigned long) rate, EBUR128_MODE_I | EBUR128_MODE_TRUE_PEAK);
    if (meter == nullptr)
        return l;
    std::vector<float> frames((size_t) channels * (size_t) n);
    // Samples are interleaved by frame: in stereo, frame 3 of channel 1 lands at index 7.
    for (int i = 0; i < n; ++i)
        for (int c = 0; c < channels; ++c)
            frames[(size_t) i * (size_t) channels + (size_t) c] = audio.getSample(c, i);
    ebur128_add_frames_float(meter, frames.data(), (size_t) n);
    ebur128_loudness_global(meter, &l.integrated);
    double peak = 0;
    for (int c = 0; c < channels; ++c)
    {
        double p = 0;
        ebur128_true_peak(meter, (unsigned) c, &p);
        peak = std::max(peak, p);
    }
    // The loudest channel's linear peak becomes decibels, so 0.5 gives about -6.02; silence keeps
    // minus infinity.
    l.truePeak = peak > 0 ? 20.0 * std::log10(peak) : l.truePeak;
    ebur128_destroy(&meter);
    return l;
}
