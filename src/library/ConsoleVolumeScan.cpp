// The scan of an audio console's volume: a "shows" folder with one folder per show, and one
// folder per recording holding its "Stereo Mix" and "Meta.xml".
#include "library/TessivContents.h"

#include "core/LeadingInt.h"
#include "library/ConsoleMetadata.h"
#include "platform/RegularFiles.h"

void TessivContents::ScanConsoleVolume(ScanJob& job, const juce::String& volumePath, std::vector<RecordingInfo>& list)
{
    auto& scanIterator = job.iterator;
    auto& scanReader = job.reader;
    auto& formatManager = *job.formats;
    const auto threadShouldExit = [&] { return job.stop.load(); };
    const juce::String separator { " : " };
    if (!juce::File::isAbsolutePath(volumePath) || !juce::File(volumePath).isDirectory())
        return;
    const juce::File volume(volumePath);

    std::vector<ConsoleShow> shows;
    if (const auto showsFolder = volume.getChildFile("shows"); showsFolder.isDirectory())
    {
        scanIterator = std::make_unique<juce::RangedDirectoryIterator>(showsFolder, false, "*",
                                                                       juce::File::findDirectories);
        juce::Array<juce::File> showFolders;
        for (auto it = juce::begin(*scanIterator); it != juce::end(*scanIterator) && !threadShouldExit(); ++it)
            showFolders.add(it->getFile());
        scanIterator.reset();
        sortByFileName(showFolders);
        for (const auto& show : showFolders)
        {
            if (threadShouldExit())
                break;
            if (auto found = readConsoleShow(show))
                shows.push_back(std::move(*found));
        }
        scanIterator.reset();
    }

    scanIterator = std::make_unique<juce::RangedDirectoryIterator>(volume, false, "*", juce::File::findDirectories);
    juce::Array<juce::File> folders;
    for (auto it = juce::begin(*scanIterator); it != juce::end(*scanIterator) && !threadShouldExit(); ++it)
        folders.add(it->getFile());
    scanIterator.reset();
    sortByFileName(folders);
    for (const auto& folder : folders)
    {
        if (threadShouldExit())
            break;
        if (!folder.isDirectory())
            continue;
        juce::File mix = folder.getChildFile("Stereo Mix.wav");
        if (!platform::isRegularFile(mix.getFullPathName()))
            mix = folder.getChildFile("Stereo Mix.mp3");
        if (!platform::isRegularFile(mix.getFullPathName()))
            continue;

        RecordingInfo record;
        scanReader.reset(formatManager.createReaderFor(mix));
        if (scanReader != nullptr)
        {
            record.sampleRate = scanReader->sampleRate;
            if (scanReader->sampleRate > 0)
                record.duration = double(scanReader->lengthInSamples) / scanReader->sampleRate;
            else
                record.sampleRate = 0;
        }
        scanReader.reset();

        const juce::String path = mix.getFullPathName();
        record.name = mix.getFileNameWithoutExtension();
        record.files = juce::StringArray(path);
        record.creationTime = job.times->creationTimeMs(path).value_or(0);
        record.uncompressed = mix.getFileExtension() == ".wav";
        record.markers.sampleRate = record.sampleRate;
        quor::readRecordingMarkers(record.files, 1, record.markers, formatManager, true);

        if (const auto meta = readConsoleMetadata(folder.getChildFile(consoleMetadataFileName)))
        {
            if (meta->name)
                record.name = *meta->name;
            record.multichannel = meta->multichannel == "true";
            if (meta->colour)
                record.colour = leadingInt(meta->colour->toRawUTF8()).value_or(0);
            if (meta->showIdentifier)
                for (const auto& show : shows)
                    if (show.identifier == *meta->showIdentifier)
                    {
                        record.showName = show.name;
                        record.showIcon = show.icon;
                        break;
                    }
        }

        juce::String key;
        key << record.name << separator << quor::formatLocalisedDate(record.creationTime, true, false) << separator
            << quor::formatRecordingTime(float(record.duration), false, false) << separator
            << (record.multichannel ? "Multitrack" : "Stereo");
        record.key = key.toStdString();
        record.isConsoleRecording = true;
        list.push_back(std::move(record));
    }
}
