// The scan of a wireless recorder's volume: one record per take, from recording files named with
// "REC" and a number and their "PEA" level-and-event companions.
#include "library/TessivContents.h"

#include "audio/formats/EQZEncoderAudioFormat.h"
#include "audio/formats/UQZEncoderAudioFormat.h"
#include "audio/metadata/MetadataKeys.h"

#include <algorithm>

namespace {

const juce::String framesLabel { "TotalFrames: " };
const juce::String separator { " : " };

} // namespace

std::string TessivContents::MakeRecorderKey(const RecordingInfo& record, const juce::String& deviceKey)
{
    juce::String key;
    key << record.name << separator << quor::formatLocalisedDate(record.creationTime, true, false) << separator
        << quor::formatRecordingTime(float(record.duration), false, false) << separator
        << (record.uncompressed ? "Uncompressed" : "Compressed") << separator << framesLabel
        << juce::String(juce::int64(record.lengthInSamples)) << deviceKey;
    return key.toStdString();
}

bool TessivContents::ScanRecorderFile(ScanJob& job, const juce::File& file, RecordingInfo& record)
{
    auto& scanReader = job.reader;
    auto& formatManager = *job.formats;
    const juce::String path = file.getFullPathName();
    scanReader.reset(formatManager.createReaderFor(file));
    if (scanReader == nullptr || !(scanReader->sampleRate > 0) || scanReader->lengthInSamples < 0)
    {
        scanReader.reset();
        return false;
    }

    const juce::String markerSource = markerSourcePath(path);
    const juce::String markerCompanion = markerCompanionPath(path);
    if (!isReadableRecordingPath(markerSource))
    {
        scanReader.reset();
        return false;
    }

    if (auto* uqz = dynamic_cast<quor::UQZEncoderAudioFormat::Reader*>(scanReader.get()))
        record.uncompressed = uqz->isUncompressed();
    else
        record.uncompressed = file.getFileExtension().equalsIgnoreCase(".WAV");

    if (const auto companion = eqzCompanionPath(path); isReadableRecordingPath(companion))
    {
        const std::unique_ptr<juce::AudioFormatReader> levels(formatManager.createReaderFor(juce::File(companion)));
        if (auto* eqz = dynamic_cast<quor::EQZEncoderAudioFormat::Reader*>(levels.get()))
        {
            record.firstGranule = std::uint64_t(eqz->beginGranule);
            record.lastGranule = std::uint64_t(eqz->endGranule);
        }
    }

    record.name = file.getFileNameWithoutExtension();
    record.files = juce::StringArray(path);
    record.lengthInSamples = std::uint64_t(scanReader->lengthInSamples);
    record.sampleRate = scanReader->sampleRate;
    record.duration = double(scanReader->lengthInSamples) / scanReader->sampleRate;
    record.creationTime = job.times->creationTimeMs(path).value_or(0);
    record.isFloat32 = record.uncompressed && scanReader->bitsPerSample == 32 && scanReader->usesFloatingPointData;

    juce::StringPairArray broadcastValues; // keys ignore case
    if (quor::readBroadcastWaveInfo(path, broadcastValues, formatManager))
    {
        const juce::int64 rate = juce::int64(record.sampleRate);
        const juce::int64 reference =
            broadcastValues.getValue(quor::metadataKeys::bwavTimeReference, "0").getLargeIntValue();
        record.timeReference = rate > 0 ? reference * 1000 / rate : -1;
    }
    scanReader.reset();

    record.key = MakeRecorderKey(record, job.deviceKey);

    quor::RecordingMarkers own, companion;
    own.sampleRate = record.sampleRate;
    companion.sampleRate = record.sampleRate;
    quor::readRecordingMarkers(juce::StringArray(markerSource), 1, own, formatManager, true);
    quor::readRecordingMarkers(juce::StringArray(markerCompanion), 1, companion, formatManager, true);
    record.markers.sampleRate = record.sampleRate;
    record.markers.markers = own.markers;
    for (const auto& m : companion.markers)
        if (m.isDropout)
            record.markers.markers.push_back(m);
    std::sort(record.markers.markers.begin(), record.markers.markers.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    record.markers.dropouts = companion.dropouts;
    record.markers.constantDropCues = false;
    return true;
}

void TessivContents::Scan(ScanJob& job, const juce::String& folderPath, std::vector<RecordingInfo>& list)
{
    auto& scanIterator = job.iterator;
    const auto threadShouldExit = [&] { return job.stop.load(); };
    if (!juce::File::isAbsolutePath(folderPath) || !juce::File(folderPath).isDirectory())
        return;
    scanIterator = std::make_unique<juce::RangedDirectoryIterator>(juce::File(folderPath), false, "*",
                                                                   juce::File::findFiles);
    juce::Array<juce::File> found;
    for (auto it = juce::begin(*scanIterator); it != juce::end(*scanIterator); ++it)
    {
        if (threadShouldExit())
            break;
        if (isRecordingFileName(it->getFile().getFileName()))
            found.add(it->getFile());
    }
    scanIterator.reset();
    sortByFileName(found);

    std::vector<RecordingInfo> files;
    for (const auto& file : found)
    {
        if (threadShouldExit())
            break;
        if (!isReadableRecordingPath(file.getFullPathName()))
            continue;
        RecordingInfo record;
        if (ScanRecorderFile(job, file, record))
            files.push_back(std::move(record));
    }

    list = joinContinuedFiles(files);
    for (auto& record : list)
        makeChapters(record);
}
