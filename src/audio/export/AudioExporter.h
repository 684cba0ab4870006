// Turns a list of recordings into WAV or MP3 files in the background: each item becomes a job
// that reads (and resamples) its sources, optionally measures and normalises their loudness,
// runs a gain stage, and writes one new file. Steps run on a time-slice thread of the export's
// own ("Tessiv Export"), which nothing else shares: a source on a mount that stopped answering
// holds that thread and nobody else's. Everything a step touches lives with that thread, so the
// exporter's end does not wait for a step held there (the thread ends on its own once the step
// returns). Progress and the end reach the message thread through posted calls.
#pragma once

#include "core/Property_Base.h"
#include "audio/effects/Limiter.h"
#include "platform/FileOpener.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <ebur128.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileInputAudioStream;
class FileOutputAudioStream;


class AudioExporter
{
    struct Worker;
    // The export's thread and everything its steps touch; it may outlive the exporter.
    std::shared_ptr<Worker> worker;

public:
    // How an export is written.
    struct ExportSettings
    {
        juce::String extension;   // ".wav" or ".mp3"; selects the writer
        double sampleRate = 0.0;  // Hz
        int bitRate = 0;          // MP3 kbps: 128, 192, 256 or 320
        int bitDepth = 24;        // 24 integer PCM, 32 floating point (WAV)
        int loudnessTarget = 0;   // LUFS, −12 … −25; 0 = no normalisation
        int gainMode = 1;         // 1 "Off", 2 "Auto", 3 "Dynamic", 4 "Fixed"
        int fixedGainDb = 0;      // gain of mode 4

        bool operator==(const ExportSettings&) const = default;
    };

    enum State : std::int32_t
    {
        Idle = 0,
        Start = 1,
        Measure = 2,
        Process = 3,
        Copy = 4,
        Markers = 5,
        Cancel = 6,
        Done = 7,
        Error = 8
    };

    // One output file.
    struct ExportItem
    {
        juce::StringArray files;      // source files, read back to back as one recording
        juce::String destination;     // wanted output; only its folder and name are used
        bool normalise = false;       // loudness normalisation may apply
        std::optional<std::uint64_t> start; // ms from the beginning of the recording
        std::optional<std::uint64_t> end;   // ms
        bool carryBroadcastInfo = false;
        // The folder the user chose. When set, the output is always placed directly in it,
        // whatever the name holds.
        juce::String folder;
        // A recording of several tracks: the item stands for one output per ".WAV" or ".MP3"
        // file (any case) beside `files[0]` in its folder, in the order of their names, each
        // named after its file in `folder` (which the export makes); only `files[0]` itself is
        // normalised, and none carries broadcast information. The folder is listed, and
        // `folder` made, on the export's thread.
        bool eachTrack = false;
    };

    // Loudness measurement of a job and what it yields.
    struct LoudnessInfo
    {
        ~LoudnessInfo();
        ebur128_state* meter = nullptr;
        std::unique_ptr<Limiter> limiter;
        double integratedLoudness = -std::numeric_limits<double>::infinity();
        double truePeak = -std::numeric_limits<double>::infinity();
        double gain = 0.0;
        bool normalise = false;
    };

    struct Job;

    // Reading and writing metadata of recordings, handed in so that the exporter does not
    // depend on how recordings store it.
    struct MetadataServices
    {
        // Copies the broadcast-wave values and iXML text of a recording; false when it has none.
        std::function<bool(const juce::String& path, juce::StringPairArray& values)> readBroadcastWaveInfo;
        // Marker positions of a recording (its files in order), in samples at `rate`.
        std::function<std::vector<double>(const juce::StringArray& files, double rate)> readMarkerPositions;
        // Appends cue points at `positions` (samples at `rate`) to a finished WAV file; false when
        // writing them failed (the file is then not what it claims to be).
        std::function<bool(const juce::String& path, const std::vector<double>& positions, double rate)>
            appendCueMarkers;
    };

    // The formats must outlive a step still held by a source that does not answer.
    explicit AudioExporter(juce::AudioFormatManager& formatManager);
    ~AudioExporter();

    // Replaces the jobs by one per item and starts the export with the settings and metadata
    // services of now. Message thread; the sources and outputs are opened on the export's
    // thread, and one that cannot be opened ends the export in Error with `lastError` naming it.
    // False (and nothing changes) while an export runs.
    bool ConvertFile(const std::vector<ExportItem>& items);

    // True between ConvertFile and the end notification.
    bool IsBusy() const { return busy; }

    // A recording name made safe as one file name: the device-text rule (core/DeviceText.h:
    // control characters, line breaks and the bidirectional controls as spaces), no separators,
    // not "." or "..", never empty.
    static juce::String SanitiseName(const juce::String& name);
    // The output file for `destination` with `extension`: in its folder (or `folder` when given),
    // with a sanitised name, and never the name of an existing file. An empty File when no such
    // name can be made.
    static juce::File MakeOutputFile(const juce::String& destination, const juce::String& extension,
                                     const juce::String& folder = {});

    Property_Base<ExportSettings> settings;
    Property_Base<double> progress { 0.0 };
    sigslot::signal_st<State> exportStarted;
    sigslot::signal_st<State> exportFinished;
    // Why the last export ended in Error; empty otherwise. Message thread.
    juce::String lastError;
    // A normalised file of the last export that stays under its loudness target: its peaks,
    // held under the ceiling, carry no more (very short bursts).
    struct LoudnessShortfall
    {
        juce::String file;
        double reached = 0.0; // LUFS
        int target = 0;       // LUFS

        bool operator==(const LoudnessShortfall&) const = default;
    };
    // Those of the last export that ended Done, in the order of its items; set before
    // exportFinished. Message thread.
    std::vector<LoudnessShortfall> loudnessShortfalls;
    // A line for the end of an export: the loudness the files reached when some stayed under
    // their target; empty when none did.
    static juce::String DescribeShortfalls(const std::vector<LoudnessShortfall>& shortfalls);

    juce::AudioFormatManager& formatManager;
    // The export's, read by its steps.
    std::atomic<bool>& cancelRequested;
    MetadataServices metadataServices;
    // How the sources' audio is opened; tests hand in one that holds a source. Taken by ConvertFile.
    std::shared_ptr<platform::FileOpener> opener = platform::systemFileOpener();

    State GetState() const;

private:
    bool busy = false;
    std::shared_ptr<AudioExporter*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioExporter)
};

// Compiled once, in AudioValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, AudioExporter::State)
TESSIV_SIGNAL_ST_INSTANCES(extern template, AudioExporter::ExportSettings)
TESSIV_PROPERTY_INSTANCES(extern template, AudioExporter::ExportSettings)
