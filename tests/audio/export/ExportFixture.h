// Runs exports on a real time-slice thread against files made by sox, and measures the results
// with tools of their own (ffmpeg, soxi, ffprobe, exiftool).
#pragma once

#include "audio/export/AudioExporter.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <optional>

class ExportTest : public ::testing::Test
{
protected:
    ExportTest();
    ~ExportTest() override;

    // Starts an export of `items` with `s` and waits for its end; answers the state it ended with.
    std::optional<AudioExporter::State> Run(const AudioExporter::ExportSettings& s,
                                            const std::vector<AudioExporter::ExportItem>& items);

    static AudioExporter::ExportSettings Wav(double rate, int depth);
    AudioExporter::ExportItem Item(const juce::File& source, const juce::String& name);

    // Makes a file with sox: `synth` arguments after the length, e.g. {"pinknoise", "vol", "0.05"}.
    juce::File Sox(const juce::String& name, double rate, int bits, int channels, double seconds,
                   const juce::StringArray& synth);

    struct Loudness
    {
        double integrated = 0, truePeak = 0;
    };
    // Integrated loudness and true peak as ffmpeg's ebur128 filter measures them.
    static Loudness Measure(const juce::File& f);
    // The same, as libebur128 measures the file's samples.
    static Loudness MeasureWithLibebur128(const juce::File& f);
    static juce::String Tool(const juce::StringArray& command);

    tessiv::test::TemporaryFolder folder;
    juce::File sources, outputs;
    juce::AudioFormatManager formats;
    juce::TimeSliceThread thread { "Tessiv Background" };
    std::unique_ptr<AudioExporter> exporter;
    std::vector<AudioExporter::State> started, finished;
};
