#include "audio/export/AudioExporter.h"

#include "audio/effects/AutoGainControl.h"
#include "audio/effects/CompressorDspProcess.h"
#include "audio/export/ExportMetadata.h"
#include "audio/formats/RiffFile.h"
#include "audio/metadata/RecordingMarkers.h"
#include "audio/streams/FileInputAudioStream.h"
#include "audio/streams/FileOutputAudioStream.h"
#include "core/DeviceText.h"
#include "platform/RegularFiles.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <ebur128.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <future>
#include <thread>

namespace {

constexpr int exportBlock = 32768;
constexpr int blocksPerStep = 4;

// A normalised export that needs the limiter is measured again through its gain and the limiter
// until the limited result lands this close to the target, at most this many times.
constexpr double loudnessTolerance = 0.1;
constexpr int mostLimitedPasses = 8;
// Short of the target, the gain goes up in steps of this size while each brings the loudness on;
// once a step brings less than `ceilingReached`, the limiter's ceiling holds the loudness where it
// is and more gain would only squash the peaks further.
constexpr double saturationStep = 12.0;
constexpr double ceilingReached = 0.25;
// A file further than this under its target is reported as short of it.
constexpr double shortfallReported = 0.5;

struct MeterDeleter
{
    void operator()(ebur128_state* meter) const noexcept { ebur128_destroy(&meter); }
};

int qualityIndexFor(const AudioExporter::ExportSettings& s)
{
    if (s.extension == ".wav")
        return 0;
    switch (s.bitRate)
    {
        case 128: return 0;
        case 192: return 1;
        case 256: return 2;
        case 320: return 3;
        default: return 0;
    }
}

} // namespace

struct AudioExporter::Job
{
    std::unique_ptr<FileInputAudioStream> input;
    std::unique_ptr<FileOutputAudioStream> output;
    std::unique_ptr<LoudnessInfo> loudness;
    std::uint64_t position = 0;
    std::uint64_t start = 0;
    std::uint64_t end = 0;
    std::unique_ptr<juce::AudioProcessor> gainStage;

    juce::StringArray files;
    int channels = 0;
    juce::String outputPath;
    juce::String ixml;  // written into the finished WAV file
    juce::String problem; // why the job cannot run; empty when it can
    int limiterDelayToSkip = 0;
    bool tailWritten = true;
    bool complete = false;

    // Measuring: pass 0 measures the source; later passes measure what the gain and a fresh
    // limiter make of it, each with its own gain, until the result is on target.
    int measurePass = 0;
    bool measured = false;
    std::unique_ptr<ebur128_state, MeterDeleter> limitedMeter;
    // The source's peak as the limiter's detector finds it, when the export is normalised.
    std::unique_ptr<LimiterPeakMeter> sourcePeak;
    std::vector<std::pair<double, double>> tries; // gain (dB), loudness it gave (LUFS)
    // The loudness the chosen gain gives through the limiter, once measured (LUFS).
    std::optional<double> reached;

    std::uint64_t Length() const { return end - start; }
    bool Finished() const { return position >= Length() && tailWritten; }
};

struct AudioExporter::Worker final : juce::TimeSliceClient
{
    explicit Worker(juce::AudioFormatManager& fm)
        : formatManager(fm), workBuffer(2, exportBlock), interleaveBuffer(2 * exportBlock, true)
    {
        workBuffer.clear();
    }
    ~Worker() override
    {
        // The thread has ended by now (the exporter's end waited for it, or its reaper did).
        thread.stopThread(-1);
        jobs.clear();
    }

    int useTimeSlice() override;

    // The jobs of the items handed to ConvertFile, their sources and outputs opened.
    void PrepareJobs();
    // The items with each track of a recording of several tracks listed.
    std::vector<ExportItem> ExpandTracks(std::vector<ExportItem> items);
    void StepStart();
    void StepMeasure();
    void StepProcess(bool processing);
    void StepMarkers(bool withMarkers);
    void StepCancel();
    void StepEnd();

    void Fail(const juce::String& why);
    // Ends the export: the job's output could not be written (`reason`, else the stream's own).
    void FailWriting(Job& job, const juce::String& reason = {});
    void PostProgress(std::uint64_t samples);
    void ComputeNormalisation(Job& job);
    void FinishMeasurePass(Job& job);
    bool StartLimitedPass(Job& job);
    void StartLimiter(Job& job);
    void MeasureLimited(Job& job, juce::AudioBuffer<float>& block);
    void Normalise(Job& job, juce::AudioBuffer<float>& block);
    void ProcessBlock(Job& job, juce::AudioBuffer<float>& block, int skip);
    bool WriteTail(Job& job);

    // Declared first: the jobs' streams are its clients, and go before it.
    juce::TimeSliceThread thread { "Tessiv Export" };
    juce::AudioFormatManager& formatManager;
    // The exporter, reached only from calls posted to the message thread while it lives.
    std::shared_ptr<AudioExporter*> alive;
    std::atomic<bool> cancelRequested { false };
    // Set by the exporter's end: a step that returns after it does nothing more.
    std::atomic<bool> stopping { false };

    // The exporter's, copied by ConvertFile while no export runs.
    ExportSettings settings;
    MetadataServices metadataServices;
    std::shared_ptr<platform::FileOpener> opener;

    std::atomic<State> state { Idle };
    std::uint64_t totalWork = 0;
    std::vector<std::unique_ptr<Job>> jobs;
    // Handed from ConvertFile to the export's thread through `state`.
    std::vector<ExportItem> pendingItems;
    juce::AudioBuffer<float> workBuffer;
    juce::HeapBlock<float> interleaveBuffer;
    int interleaveChannels = 2;
    juce::MidiBuffer emptyMidi;
    juce::String failure;
};

AudioExporter::LoudnessInfo::~LoudnessInfo()
{
    limiter.reset();
    if (meter != nullptr)
        ebur128_destroy(&meter);
}

AudioExporter::AudioExporter(juce::AudioFormatManager& fm)
    : worker(std::make_shared<Worker>(fm)), formatManager(fm), cancelRequested(worker->cancelRequested),
      alive(std::make_shared<AudioExporter*>(this))
{
    worker->alive = alive;
    worker->thread.startThread(juce::Thread::Priority::normal);

    metadataServices.readBroadcastWaveInfo = [&fm](const juce::String& path, juce::StringPairArray& values) {
        return quor::readBroadcastWaveInfo(path, values, fm);
    };
    metadataServices.readMarkerPositions = [&fm](const juce::StringArray& files, double rate) {
        quor::RecordingMarkers markers;
        markers.sampleRate = rate;
        quor::readRecordingMarkers(files, files.size(), markers, fm, false);
        std::vector<double> positions;
        for (const auto& m : markers.markers)
            positions.push_back(m.position);
        return positions;
    };
    metadataServices.appendCueMarkers = [](const juce::String& path, const std::vector<double>& positions, double rate) {
        std::vector<quor::RecordingMarkers::Marker> markers;
        for (double p : positions)
            markers.push_back({ 0, 0, p });
        return quor::appendCueMarkers(juce::File(path), markers, rate);
    };
}

AudioExporter::~AudioExporter()
{
    *alive = nullptr;
    // A step held by a source or an output that stopped answering is not waited for past
    // 100 ms: the export's thread ends on its own once the step returns, and a thread of its own
    // waits for that and lets the worker go (its jobs' streams closed).
    auto w = std::move(worker);
    w->stopping = true;
    w->cancelRequested = true;
    w->thread.signalThreadShouldExit();
    w->thread.notify();
    auto ended = std::make_shared<std::promise<void>>();
    auto tidied = ended->get_future();
    std::thread([held = std::move(w), ended]() mutable {
        held->thread.stopThread(-1);
        held.reset();
        ended->set_value();
    }).detach();
    tidied.wait_for(std::chrono::milliseconds(100));
}

AudioExporter::State AudioExporter::GetState() const
{
    return worker->state.load();
}

juce::String AudioExporter::SanitiseName(const juce::String& name)
{
    // As the browser shows the name: the device-text rule's spaces, and no separators.
    auto out = oneLineValue(name).replaceCharacters("/\\", "__").trim();
    if (out.isEmpty() || out == "." || out == "..")
        out = "Export";
    // Keep the name within what file systems take, with room for a number and an extension.
    while (out.getNumBytesAsUTF8() > 200)
        out = out.dropLastCharacters(1);
    return out;
}

juce::File AudioExporter::MakeOutputFile(const juce::String& destination, const juce::String& extension,
                                         const juce::String& chosenFolder)
{
    juce::File folder;
    juce::String name;
    if (chosenFolder.isNotEmpty() && juce::File::isAbsolutePath(chosenFolder))
    {
        folder = juce::File(chosenFolder);
        const auto prefix = folder.getFullPathName() + juce::File::getSeparatorString();
        name = destination.startsWith(prefix) ? destination.substring(prefix.length())
                                              : destination.fromLastOccurrenceOf("/", false, false);
    }
    else
    {
        if (!juce::File::isAbsolutePath(destination))
            return {};
        const juce::File d(destination);
        folder = d.getParentDirectory();
        name = d.getFileName();
    }
    // The name without its extension: what follows the last dot, when that dot is not the first
    // character and no separator follows it.
    const int dot = name.lastIndexOfChar('.');
    if (dot > 0 && !name.substring(dot).containsAnyOf("/\\"))
        name = name.substring(0, dot);

    const auto candidate = folder.getChildFile(SanitiseName(name) + extension).getNonexistentSibling(false);
    if (candidate.getParentDirectory() != folder || candidate.exists())
        return {};
    return candidate;
}

bool AudioExporter::ConvertFile(const std::vector<ExportItem>& items)
{
    JUCE_ASSERT_MESSAGE_THREAD
    if (busy)
        return false;

    // The sources and the outputs are opened on the export's thread (PrepareJobs): a recording on
    // a volume that stopped answering, or a FIFO of a recording's name, holds that thread and
    // never the window.
    worker->pendingItems = items;
    worker->settings = settings.get();
    worker->metadataServices = metadataServices;
    worker->opener = opener != nullptr ? opener : platform::systemFileOpener();
    lastError.clear();
    worker->failure.clear();
    progress.set(0.0);
    cancelRequested = false;
    busy = true;
    worker->state = Start;
    worker->thread.addTimeSliceClient(worker.get());
    exportStarted(Start);
    return true;
}

std::vector<AudioExporter::ExportItem> AudioExporter::Worker::ExpandTracks(std::vector<ExportItem> items)
{
    std::vector<ExportItem> expanded;
    for (auto& item : items)
    {
        if (!item.eachTrack)
        {
            expanded.push_back(std::move(item));
            continue;
        }
        if (item.files.isEmpty() || !juce::File::isAbsolutePath(item.files[0]) || !juce::File::isAbsolutePath(item.folder))
            continue;
        const juce::File own(item.files[0]);
        const juce::File outputFolder(item.folder);
        outputFolder.createDirectory();
        auto found = opener->listFiles(own.getParentDirectory().getFullPathName());
        std::sort(found.begin(), found.end(), [](const juce::String& a, const juce::String& b) {
            return juce::File(a).getFileName().compareNatural(juce::File(b).getFileName(), true) < 0;
        });
        for (const auto& path : found)
        {
            const juce::File f(path);
            const auto ext = f.getFileExtension().toUpperCase();
            if (ext != ".WAV" && ext != ".MP3")
                continue;
            ExportItem track = item;
            track.eachTrack = false;
            track.files = juce::StringArray(path);
            track.destination = outputFolder.getChildFile(f.getFileName()).getFullPathName();
            track.normalise = item.normalise && path == item.files[0];
            track.carryBroadcastInfo = false;
            expanded.push_back(std::move(track));
        }
    }
    return expanded;
}

void AudioExporter::Worker::PrepareJobs()
{
    while (!jobs.empty())
        jobs.pop_back();
    const auto items = ExpandTracks(std::move(pendingItems));
    pendingItems.clear();

    const auto s = settings;
    const auto exportMetadata = exportmetadata::makeExportMetadata();
    int widest = 2;

    for (const auto& item : items)
    {
        auto job = std::make_unique<Job>();
        job->files = item.files;
        // What is read of the sources (their audio, their broadcast-wave values) is read from
        // regular files only.
        const auto notAFile = std::find_if(item.files.begin(), item.files.end(),
                                           [](const juce::String& f) { return !platform::isRegularFile(f); });

        job->input = std::make_unique<FileInputAudioStream>(thread, formatManager, true);
        job->input->opener = opener;
        job->input->files.set(item.files);
        job->input->blockSize.set(exportBlock);
        job->input->sampleRate.set(s.sampleRate);
        job->channels = job->input->GetNumChannels();
        widest = std::max(widest, job->channels);

        job->output = std::make_unique<FileOutputAudioStream>(thread, formatManager);
        const auto outputFile = MakeOutputFile(item.destination, s.extension, item.folder);

        const auto offset = exportmetadata::rangeOffset(item.start, item.end, s.sampleRate);
        const auto* firstReader = job->input->GetFirstReader();
        const double sourceRate = firstReader != nullptr ? firstReader->sampleRate : 0.0;
        auto metadata = exportmetadata::buildItemMetadata(exportMetadata, item.carryBroadcastInfo,
                                                          item.files.isEmpty() || notAFile != item.files.end()
                                                              ? juce::String()
                                                              : item.files[0],
                                                          offset,
                                                          s.sampleRate, sourceRate, metadataServices.readBroadcastWaveInfo);
        if (s.extension == ".wav")
            job->ixml = metadata.getValue("IXML", {});

        job->output->metadata.set(metadata);
        job->output->bitsPerSample.set(s.bitDepth);
        job->output->qualityOptionIndex.set(qualityIndexFor(s));
        job->output->numChannels.set((std::uint64_t) std::max(0, job->channels));
        job->output->blockSize.set(exportBlock);
        job->output->sampleRate.set(s.sampleRate);

        // Range, at the export rate. An unreadable source, a start at or past the end of the
        // recording, or an end before the start cannot be exported.
        const std::uint64_t sourceLength = job->input->GetOutputLength();
        const auto toSamples = [&](std::uint64_t ms) {
            return static_cast<std::uint64_t>(static_cast<double>(ms) * s.sampleRate / 1000.0);
        };
        const bool wholeRecording = item.start.has_value() && item.end.has_value() && *item.start == *item.end;
        job->start = item.start.has_value() && !wholeRecording ? toSamples(*item.start) : 0;
        job->end = item.end.has_value() && !wholeRecording ? toSamples(*item.end) : sourceLength;

        if (notAFile != item.files.end())
            job->problem = "A recording is missing or is not a regular file: " + *notAFile;
        else if (job->input->HasFailed() || job->channels <= 0)
            job->problem = "A recording could not be read: " + item.files.joinIntoString(", ");
        else if (!(s.sampleRate > 0.0))
            job->problem = "No export sample rate was chosen.";
        else if (job->start >= sourceLength)
            job->problem = "The exported range starts after the end of the recording.";
        else if (job->end <= job->start)
            job->problem = "The exported range ends before it starts.";
        else if (outputFile == juce::File())
            job->problem = "No output name could be made for " + item.destination;
        job->end = std::min(job->end, sourceLength);

        if (job->problem.isEmpty())
        {
            job->output->file.set(outputFile.getFullPathName());
            job->outputPath = job->output->GetPath();
            if (job->output->HasFailed() || !job->output->IsOpen())
                job->problem = "The output file could not be created: " + outputFile.getFullPathName() + " ("
                               + job->output->GetError() + ")";
        }

        // Loudness record.
        const auto* reader = job->input->GetFirstReader();
        const bool normalise = s.loudnessTarget != 0 && item.normalise;
        const bool floatSource = reader != nullptr && reader->bitsPerSample == 32 && reader->usesFloatingPointData;
        const bool floatOutput = s.bitDepth == 32 && s.extension == ".wav";
        if (normalise || (floatSource && !floatOutput))
        {
            job->loudness = std::make_unique<LoudnessInfo>();
            job->loudness->normalise = normalise;
            if (job->channels >= 1 && job->channels <= 64 && s.sampleRate >= 16.0 && s.sampleRate <= 2822400.0)
                job->loudness->meter = ebur128_init((unsigned) job->channels, (unsigned long) s.sampleRate,
                                                    EBUR128_MODE_I | EBUR128_MODE_LRA | EBUR128_MODE_TRUE_PEAK);
            if (job->loudness->meter != nullptr)
            {
                ebur128_set_channel(job->loudness->meter, 0, EBUR128_LEFT);
                if (job->channels == 2)
                    ebur128_set_channel(job->loudness->meter, 1, EBUR128_RIGHT);
                if (normalise)
                    job->sourcePeak = std::make_unique<LimiterPeakMeter>(job->channels);
            }
            else
                job->loudness.reset(); // a meter libebur128 refuses: neither measured nor scaled
        }

        // Gain stage.
        if (s.gainMode != AutoGainControl::off)
        {
            auto stage = std::make_unique<AutoGainControl>(s.gainMode, s.fixedGainDb);
            stage->setPlayConfigDetails(1, 1, s.sampleRate, exportBlock);
            stage->SetSampleRate(s.sampleRate);
            stage->SetBlockSize(exportBlock);
            if (s.gainMode == AutoGainControl::automatic)
            {
                auto compressor = std::make_unique<CompressorMonoDspProcess>();
                applyExportCompressorSettings(*compressor);
                compressor->bypass.set(false);
                compressor->prepareToPlay(s.sampleRate, exportBlock);
                stage->inner = std::move(compressor);
            }
            else if (s.gainMode == AutoGainControl::dynamic)
                stage->ConfigureAdaptive(s.sampleRate);
            job->gainStage = std::move(stage);
        }

        jobs.push_back(std::move(job));
    }

    if (widest > workBuffer.getNumChannels())
    {
        workBuffer.setSize(widest, exportBlock);
        interleaveBuffer.allocate((size_t) widest * exportBlock, true);
    }
    interleaveChannels = std::max(2, widest);
}

int AudioExporter::Worker::useTimeSlice()
{
    if (stopping)
        return -1;
    auto current = state.load();
    if (cancelRequested && current != Cancel && current != Done && current != Error)
        state = current = Cancel;

    switch (current)
    {
        case Idle: thread.removeTimeSliceClient(this); break;
        case Start: StepStart(); break;
        case Measure: StepMeasure(); break;
        case Process: StepProcess(true); break;
        case Copy: StepProcess(false); break;
        case Markers: StepMarkers(true); break;
        case Cancel: StepCancel(); break;
        case Done:
        case Error: StepEnd(); break;
        default: break;
    }
    return 0;
}

void AudioExporter::Worker::Fail(const juce::String& why)
{
    failure = why;
    state = Error;
}

void AudioExporter::Worker::FailWriting(Job& job, const juce::String& reason)
{
    const auto why = reason.isNotEmpty() ? reason : job.output != nullptr ? job.output->GetError() : juce::String();
    Fail("The output file could not be written: " + job.outputPath + (why.isNotEmpty() ? " (" + why + ")" : juce::String()));
}

void AudioExporter::Worker::StepStart()
{
    PrepareJobs();
    for (auto& job : jobs)
        if (job->problem.isNotEmpty())
            return Fail(job->problem);

    totalWork = 0;
    bool anyLoudness = false, anyGainStage = false;
    for (auto& job : jobs)
    {
        totalWork += job->Length() * (job->loudness != nullptr ? 2 : 1);
        job->input->SetPosition(job->start, true);
        anyLoudness |= job->loudness != nullptr;
        anyGainStage |= job->gainStage != nullptr;
    }
    const auto s = settings;
    if (anyLoudness)
        state = Measure;
    else if (anyGainStage || s.sampleRate != 48000.0 || s.bitDepth != 32)
        state = Process;
    else
        state = Copy;
}

void AudioExporter::Worker::StepMeasure()
{
    std::uint64_t passed = 0;
    for (auto& job : jobs)
    {
        if (job->loudness == nullptr || job->measured)
            continue;
        for (int round = 0; round < blocksPerStep && !job->measured; ++round)
        {
            if (job->input->HasFailed())
                return Fail("A recording could not be read while it was measured.");
            if (job->position >= job->Length())
            {
                if (job->measurePass > 0 && !job->tailWritten)
                {
                    // What the limiter still holds belongs to the pass, as it belongs to the file.
                    juce::AudioBuffer<float> tail(workBuffer.getArrayOfWritePointers(), job->channels, Limiter::lookAhead);
                    tail.clear();
                    Normalise(*job, tail);
                    MeasureLimited(*job, tail);
                    job->tailWritten = true;
                }
                FinishMeasurePass(*job);
                continue;
            }

            const int due = (int) std::min<std::uint64_t>(job->Length() - job->position, exportBlock);
            if (job->input->GetNumReady() < due)
            {
                if (job->input->HasReachedEnd())
                    return Fail("A recording ended before the exported range.");
                break;
            }
            juce::AudioBuffer<float> block(workBuffer.getArrayOfWritePointers(), job->channels, due);
            job->input->Read(block);

            if (job->measurePass == 0)
            {
                float* interleaved = interleaveBuffer.get();
                for (int i = 0; i < due; ++i)
                    for (int c = 0; c < job->channels; ++c)
                    {
                        const float v = block.getSample(c, i);
                        *interleaved++ = std::abs(v) > 10.0f ? 0.0f : v;
                    }
                if (job->loudness->meter != nullptr)
                    ebur128_add_frames_float(job->loudness->meter, interleaveBuffer.get(), (size_t) due);
                if (job->sourcePeak != nullptr)
                    job->sourcePeak->AddInterleaved(interleaveBuffer.get(), due);
            }
            else
            {
                Normalise(*job, block);
                MeasureLimited(*job, block);
            }

            job->position += (std::uint64_t) due;
            passed += (std::uint64_t) due;
        }
    }
    PostProgress(passed);

    for (auto& job : jobs)
        if (job->loudness != nullptr && !job->measured)
            return;

    for (auto& job : jobs)
    {
        if (job->loudness == nullptr)
            continue;
        job->limitedMeter.reset();
        job->limiterDelayToSkip = 0;
        job->tailWritten = true;
        if (job->loudness->limiter != nullptr)
            StartLimiter(*job);
        job->position = 0;
        job->input->Reset();
        job->input->SetReadPosition(job->start);
    }
    state = Process;
}

void AudioExporter::Worker::StartLimiter(Job& job)
{
    const auto s = settings;
    const auto* reader = job.input->GetFirstReader();
    auto limiter = std::make_unique<Limiter>();
    limiter->sampleRate.set(s.sampleRate);
    limiter->numChannels.set((std::uint64_t) (reader != nullptr ? (int) reader->numChannels : 0));
    job.loudness->limiter = std::move(limiter);
    // The limiter delays the audio: drop its first outputs and flush it at the end, so that the
    // export stays aligned with its markers and time reference.
    job.limiterDelayToSkip = Limiter::lookAhead;
    job.tailWritten = false;
}

void AudioExporter::Worker::MeasureLimited(Job& job, juce::AudioBuffer<float>& block)
{
    const int skip = std::min(job.limiterDelayToSkip, block.getNumSamples());
    job.limiterDelayToSkip -= skip;
    const int n = block.getNumSamples() - skip;
    if (n <= 0 || job.limitedMeter == nullptr)
        return;
    float* interleaved = interleaveBuffer.get();
    for (int i = skip; i < skip + n; ++i)
        for (int c = 0; c < job.channels; ++c)
            *interleaved++ = block.getSample(c, i);
    ebur128_add_frames_float(job.limitedMeter.get(), interleaveBuffer.get(), (size_t) n);
}

bool AudioExporter::Worker::StartLimitedPass(Job& job)
{
    const auto s = settings;
    job.limitedMeter.reset(ebur128_init((unsigned) job.channels, (unsigned long) s.sampleRate, EBUR128_MODE_I));
    if (job.limitedMeter == nullptr)
        return false;
    ebur128_set_channel(job.limitedMeter.get(), 0, EBUR128_LEFT);
    if (job.channels == 2)
        ebur128_set_channel(job.limitedMeter.get(), 1, EBUR128_RIGHT);
    ++job.measurePass;
    StartLimiter(job);
    job.position = 0;
    job.input->Reset();
    job.input->SetReadPosition(job.start);
    totalWork += job.Length();
    return true;
}

void AudioExporter::Worker::FinishMeasurePass(Job& job)
{
    auto& info = *job.loudness;
    if (job.measurePass == 0)
    {
        ComputeNormalisation(job);
        // Without the limiter the gain alone sets the loudness; with it, what the limiter takes
        // away has to be measured.
        if (info.limiter == nullptr || !StartLimitedPass(job))
            job.measured = true;
        return;
    }

    double loudness = -HUGE_VAL;
    if (ebur128_loudness_global(job.limitedMeter.get(), &loudness) != EBUR128_SUCCESS || !std::isfinite(loudness))
    {
        job.measured = true;
        return;
    }
    const double target = settings.loudnessTarget;
    job.tries.emplace_back(info.gain, loudness);

    // The loudness rises with the gain until the limiter holds every peak at the ceiling. The
    // closest gains under and over the target bracket it; short of it, the slope of the two
    // highest gains leads on, or a step up when the limiter already takes most of the gain.
    const std::pair<double, double>* under = nullptr;
    const std::pair<double, double>* over = nullptr;
    const std::pair<double, double>* secondUnder = nullptr;
    for (const auto& t : job.tries)
    {
        if (t.second < target)
        {
            if (under == nullptr || t.first > under->first)
            {
                secondUnder = under;
                under = &t;
            }
            else if (secondUnder == nullptr || t.first > secondUnder->first)
                secondUnder = &t;
        }
        else if (over == nullptr || t.first < over->first)
            over = &t;
    }
    const auto best = *std::min_element(job.tries.begin(), job.tries.end(), [&](const auto& a, const auto& b) {
        return std::abs(target - a.second) < std::abs(target - b.second);
    });

    double next = HUGE_VAL;
    bool atCeiling = false;
    if (under != nullptr && over != nullptr)
    {
        const double slope = (over->second - under->second) / (over->first - under->first);
        next = slope > 0.0 ? under->first + (target - under->second) / slope : 0.5 * (under->first + over->first);
        // Stay inside the bracket, away from its ends, so that it always narrows.
        const double width = over->first - under->first;
        next = std::clamp(next, under->first + 0.05 * width, over->first - 0.05 * width);
    }
    else if (over != nullptr)
        next = over->first + (target - over->second);
    else if (secondUnder == nullptr)
        // The first try: assume the limiter costs as much again as it did.
        next = under->first + (target - under->second);
    else
    {
        const double gained = under->second - secondUnder->second;
        const double slope = gained / (under->first - secondUnder->first);
        atCeiling = under->first - secondUnder->first >= saturationStep - 0.01 && gained < ceilingReached;
        next = slope > 0.25 ? under->first + (target - under->second) / slope : under->first + saturationStep;
        next = std::clamp(next, under->first + 1.0, under->first + 24.0);
    }

    if (std::abs(target - loudness) <= loudnessTolerance || atCeiling || job.measurePass >= mostLimitedPasses
        || !std::isfinite(next))
    {
        // On target, or as close as the limiter lets it get: short of the target, the loudest try
        // (which is the closest one).
        info.gain = best.first;
        job.reached = best.second;
        job.measured = true;
        return;
    }
    const double previous = info.gain;
    info.gain = next;
    if (!StartLimitedPass(job))
    {
        info.gain = previous;
        job.measured = true;
    }
}

void AudioExporter::Worker::ComputeNormalisation(Job& job)
{
    auto& info = *job.loudness;
    const auto s = settings;
    const auto* reader = job.input->GetFirstReader();
    const int channels = reader != nullptr ? (int) reader->numChannels : 0;

    if (info.normalise)
    {
        double global = -HUGE_VAL;
        if (info.meter == nullptr || ebur128_loudness_global(info.meter, &global) != EBUR128_SUCCESS)
            global = -HUGE_VAL;
        info.integratedLoudness = std::isfinite(global) ? global : -std::numeric_limits<double>::infinity();
    }

    double peak = 0.0;
    for (int c = 0; c < channels && info.meter != nullptr; ++c)
    {
        double p = 0.0;
        if (ebur128_true_peak(info.meter, (unsigned) c, &p) == EBUR128_SUCCESS)
            peak = std::max(peak, p);
    }
    info.truePeak = peak > 0.0 ? 20.0 * std::log10(peak) : -std::numeric_limits<double>::infinity();

    if (!info.normalise)
    {
        if (info.truePeak > 0.0)
            info.gain = -info.truePeak;
    }
    else if (s.loudnessTarget < 0 && info.integratedLoudness > -std::numeric_limits<double>::infinity())
    {
        info.gain = s.loudnessTarget - info.integratedLoudness;
        // The limiter joins when the gain lifts the true peak over -1 dBTP, or lifts what the
        // limiter's own detector finds over the level it holds peaks at: libebur128's true peak
        // reads material rich in high frequencies lower than meters with longer interpolators.
        const double detected = job.sourcePeak != nullptr ? 20.0 * std::log10(std::max(1e-10f, job.sourcePeak->Finish()))
                                                          : -std::numeric_limits<double>::infinity();
        if (info.gain + info.truePeak > -1.0 || info.gain + detected > -1.0 - Limiter::ceilingMargin)
            StartLimiter(job);
    }
}

void AudioExporter::Worker::Normalise(Job& job, juce::AudioBuffer<float>& block)
{
    if (job.loudness != nullptr && job.loudness->gain != 0.0)
    {
        block.applyGain((float) std::pow(10.0, job.loudness->gain / 20.0));
        if (auto* limiter = job.loudness->limiter.get())
            limiter->Process(block.getArrayOfWritePointers(), block.getNumChannels(), block.getNumSamples());
    }
}

void AudioExporter::Worker::ProcessBlock(Job& job, juce::AudioBuffer<float>& block, int skip)
{
    Normalise(job, block);
    if (job.gainStage != nullptr)
    {
        juce::AudioBuffer<float> tail(block.getArrayOfWritePointers(), block.getNumChannels(), skip,
                                      block.getNumSamples() - skip);
        if (tail.getNumSamples() > 0)
            job.gainStage->processBlock(tail, emptyMidi);
    }
}

bool AudioExporter::Worker::WriteTail(Job& job)
{
    // Pushes the limiter's last `lookAhead` samples out with silence behind them.
    const int n = Limiter::lookAhead;
    if (job.output->GetFreeSpace() < n)
        return false;
    juce::AudioBuffer<float> block(workBuffer.getArrayOfWritePointers(), job.channels, n);
    block.clear();
    const int skip = std::min(job.limiterDelayToSkip, n);
    ProcessBlock(job, block, skip);
    job.limiterDelayToSkip -= skip;
    if (n - skip > 0)
        job.output->Write(juce::AudioBuffer<float>(block.getArrayOfWritePointers(), job.channels, skip, n - skip));
    job.tailWritten = true;
    return true;
}

void AudioExporter::Worker::StepProcess(bool processing)
{
    std::uint64_t passed = 0;
    for (auto& job : jobs)
    {
        // Several blocks per step when they are ready: the thread pauses briefly between its
        // rounds, so fewer rounds make a faster export.
        for (int round = 0; round < blocksPerStep; ++round)
        {
            if (job->input->HasFailed())
                return Fail("A recording could not be read while it was exported.");
            if (job->output->HasFailed())
                return FailWriting(*job);
            if (job->Finished())
                break;

            if (job->position >= job->Length())
            {
                WriteTail(*job);
                break;
            }

            const int due = (int) std::min<std::uint64_t>(job->Length() - job->position, exportBlock);
            if (job->input->GetNumReady() < due)
            {
                if (job->input->HasReachedEnd())
                    return Fail("A recording ended before the exported range.");
                break;
            }
            if (job->output->GetFreeSpace() < due)
                break;

            juce::AudioBuffer<float> block(workBuffer.getArrayOfWritePointers(), job->channels, due);
            job->input->Read(block);
            const int skip = std::min(job->limiterDelayToSkip, due);
            if (processing)
                ProcessBlock(*job, block, skip);
            job->limiterDelayToSkip -= skip;
            if (due - skip > 0)
                job->output->Write(
                    juce::AudioBuffer<float>(block.getArrayOfWritePointers(), job->channels, skip, due - skip));

            job->position += (std::uint64_t) due;
            passed += (std::uint64_t) due;
        }
    }
    PostProgress(passed);

    for (auto& job : jobs)
        if (!job->Finished())
            return;
    if (processing)
        state = Markers;
    else
        StepMarkers(false);
}

void AudioExporter::Worker::StepMarkers(bool withMarkers)
{
    const double rate = settings.sampleRate;
    for (auto& job : jobs)
    {
        if (job->output == nullptr)
            continue;
        // The writer finishes the file; the descriptor that created it stays open, and the
        // chunks below are appended through it, not through the file's name.
        if (!job->output->Finish())
            return FailWriting(*job);

        const juce::File named(job->outputPath);
        const juce::File created(job->output->GetDescriptorPath());
        if (job->outputPath.isNotEmpty() && named.getFileExtension() == ".wav" && created != juce::File())
        {
            if (job->ixml.isNotEmpty())
            {
                const auto text = job->ixml.toStdString();
                if (exportmetadata::appendWaveChunk(created, "iXML", juce::MemoryBlock(text.data(), text.size()))
                    == exportmetadata::AppendResult::writeFailed)
                    return FailWriting(*job, "its iXML chunk could not be added");
            }

            if (withMarkers && metadataServices.readMarkerPositions && metadataServices.appendCueMarkers)
            {
                std::vector<double> kept;
                for (double p : metadataServices.readMarkerPositions(job->files, rate))
                    if (p >= (double) job->start && p <= (double) job->end)
                        kept.push_back(p - (double) job->start);
                if (!kept.empty() && !metadataServices.appendCueMarkers(created.getFullPathName(), kept, rate))
                    return FailWriting(*job, "its markers could not be added");
            }
        }

        job->output->Reset(); // closes the descriptor; a failure the file system reports late shows here
        if (job->output->HasFailed())
            return FailWriting(*job);
        job->output.reset();
        job->complete = true;
    }
    state = Done;
}

void AudioExporter::Worker::StepCancel()
{
    juce::StringArray paths;
    for (auto& job : jobs)
        if (job->output != nullptr)
        {
            paths.add(job->output->GetPath());
            job->output.reset();
        }
    for (const auto& p : paths)
        if (p.isNotEmpty())
            if (const juce::File f(p); f.existsAsFile())
                f.deleteFile();
    state = Done;
}

void AudioExporter::Worker::StepEnd()
{
    const auto ending = state.load();
    const bool cancelled = cancelRequested.load();

    if (ending == Error)
    {
        // A failed export leaves no half-written files behind: delete the outputs this export
        // created and did not finish.
        for (auto& job : jobs)
            if (job->output != nullptr && !job->complete)
            {
                const auto path = job->output->GetPath();
                job->output.reset();
                if (path.isNotEmpty())
                    juce::File(path).deleteFile();
            }
    }

    const auto why = failure;
    std::vector<LoudnessShortfall> shortfalls;
    const int target = settings.loudnessTarget;
    if (ending == Done && !cancelled)
        for (auto& job : jobs)
            if (job->reached.has_value() && target - *job->reached > shortfallReported)
                shortfalls.push_back({ juce::File(job->outputPath).getFileName(), *job->reached, target });
    juce::MessageManager::callAsync([token = alive, ending, cancelled, why, shortfalls = std::move(shortfalls)] {
        auto* self = *token;
        if (self == nullptr)
            return;
        while (!self->worker->jobs.empty())
            self->worker->jobs.pop_back();
        self->busy = false;
        self->lastError = ending == Error ? why : juce::String();
        self->loudnessShortfalls = shortfalls;
        self->exportFinished(cancelled ? Cancel : ending);
        self->progress.set(1.0);
    });
    cancelRequested = false;
    state = Idle;
}

juce::String AudioExporter::DescribeShortfalls(const std::vector<LoudnessShortfall>& shortfalls)
{
    if (shortfalls.empty())
        return {};
    const auto lufs = [](double v) { return juce::String(v, 1) + " LUFS"; };
    double lowest = shortfalls.front().reached, highest = lowest;
    for (const auto& s : shortfalls)
    {
        lowest = std::min(lowest, s.reached);
        highest = std::max(highest, s.reached);
    }
    const auto target = juce::String(shortfalls.front().target) + " LUFS";
    if (shortfalls.size() == 1)
        return shortfalls.front().file + " reached " + lufs(lowest) + " of " + target
               + ": its peaks allow no more under -1 dBTP.";
    return juce::String((int) shortfalls.size()) + " files reached " + lufs(lowest) + " to " + lufs(highest) + " of "
           + target + ": their peaks allow no more under -1 dBTP.";
}

void AudioExporter::Worker::PostProgress(std::uint64_t samples)
{
    juce::MessageManager::callAsync([token = alive, samples, total = totalWork] {
        auto* self = *token;
        if (self != nullptr && total != 0)
            self->progress.set(self->progress.get() + (double) samples / (double) total);
    });
}
