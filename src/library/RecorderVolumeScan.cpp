// The scan of a wireless recorder's volume: one record per take, from recording files named with
// "REC" and a number and their "PEA" level-and-event companions.
#include "library/TessivContents.h"

#include "audio/formats/EQZEncoderAudioFormat.h"
#include "audio/formats/UQZEncoderAudioFormat.h"
#include "audio/metadata/MetadataKeys.h"

#include <algorithm>

// The record is assigned only on success, so a false return leaves the caller's as it was. Each
// way out releases the job's reader first.
bool TessivContents::ScanRecorderFile(ScanJob& job, const juce::File& file, RecordingInfo& record)
{
    auto& scanReader = job.reader;
    auto& formatManager = *job.formats;
    const juce::String path = file.getFullPathName();
    scanReader.reset(formatManager.createReaderFor(file));
    // Written as a negation so that a NaN rate fails as well as zero and below. A negative length
    // must not get through, since chapters and joined takes count in unsigned samples.
    if (scanReader == nullptr || !(scanReader->sampleRate > 0) || scanReader->lengthInSamples < 0)
    {
        scanReader.reset();
        return false;
    }

    // For "REC0001.UQZ" both paths name "PEA0001.EQZ", and the recording is skipped when that file
    // is missing. For "REC0001.WAV" the source is the file itself, and the companion falls back to
    // it when there is no "PEA0001.EQZ".
    const juce::String markerSource = markerSourcePath(path);
    const juce::String markerCompanion = markerCompanionPath(path);
    if (!isReadableRecordingPath(markerSource))
    {
        scanReader.reset();
        return false;
    }

    RecorderFileRead read;
    read.path = path;
    read.sampleRate = scanReader->sampleRate;
    read.lengthInSamples = scanReader->lengthInSamples;
    read.bitsPerSample = scanReader->bitsPerSample;
    read.usesFloatingPointData = scanReader->usesFloatingPointData;
    if (auto* uqz = dynamic_cast<quor::UQZEncoderAudioFormat::Reader*>(scanReader.get()))
        read.uqzUncompressed = uqz->isUncompressed();

    // This path swaps whatever extension the file has, so "REC0001.MP3" also leads to
    // "PEA0001.EQZ". The granules stay unset unless that file opens as EQZ.
    if (const auto companion = eqzCompanionPath(path); isReadableRecordingPath(companion))
    {
        const std::unique_ptr<juce::AudioFormatReader> levels(formatManager.createReaderFor(juce::File(companion)));
        if (auto* eqz = dynamic_cast<quor::EQZEncoderAudioFormat::Reader*>(levels.get()))
            read.granules = std::make_pair(juce::int64(eqz->beginGranule), juce::int64(eqz->endGranule));
    }
    read.creationTime = job.times->creationTimeMs(path).value_or(0);

    juce::StringPairArray broadcastValues; // keys ignore case
    if (quor::readBroadcastWaveInfo(path, broadcastValues, formatManager))
        read.timeReference = broadcastValues.getValue(quor::metadataKeys::bwavTimeReference, "0");
    scanReader.reset();

    read.own.sampleRate = read.sampleRate;
    read.companion.sampleRate = read.sampleRate;
    quor::readRecordingMarkers(juce::StringArray(markerSource), 1, read.own, formatManager, true);
    quor::readRecordingMarkers(juce::StringArray(markerCompanion), 1, read.companion, formatManager, true);

    auto made = recorderRecord(read, job.deviceKey);
    if (!made)
        return false;
    record = std::move(*made);
    return true;
}

// The list is replaced at the end, not appended to, and stays untouched when the folder is no
// absolute, existing path. After a stop, the files read so far are still joined and given
// chapters.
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
    // Joining compares each file only with the one before it, so the order matters: natural
    // sorting puts "REC9" before "REC10".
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

    // Chapters come after joining because they divide the whole take. Two joined files of 20
    // minutes make 40 minutes, cut into blocks of 0 to 30 and 30 to 40; either file alone is under
    // one block and would get none.
    list = joinContinuedFiles(files);
    for (auto& record : list)
        makeChapters(record);
}
