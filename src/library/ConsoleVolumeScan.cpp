// The scan of an audio console's volume: a "shows" folder with one folder per show, and one
// folder per recording holding its "Stereo Mix" and "Meta.xml".
#include "library/TessivContents.h"

#include "library/ConsoleMetadata.h"
#include "platform/RegularFiles.h"

// Shows are read first because each recording's record is made with the whole list of them.
// Records are appended to the list in file name order, and a stop keeps those already added.
void TessivContents::ScanConsoleVolume(ScanJob& job, const juce::String& volumePath, std::vector<RecordingInfo>& list)
{
    auto& scanIterator = job.iterator;
    auto& scanReader = job.reader;
    auto& formatManager = *job.formats;
    const auto threadShouldExit = [&] { return job.stop.load(); };
    if (!juce::File::isAbsolutePath(volumePath) || !juce::File(volumePath).isDirectory())
        return;
    const juce::File volume(volumePath);

    std::vector<ConsoleShow> shows;
    // A volume without this folder is still scanned for recordings, with no shows to match.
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

    // The "shows" folder is listed here too. Like any folder without a mix directly inside, it is
    // passed over below.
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
        // The WAV wins when both mixes exist; the MP3 is tried only when there is no regular WAV
        // file.
        juce::File mix = folder.getChildFile("Stereo Mix.wav");
        if (!platform::isRegularFile(mix.getFullPathName()))
            mix = folder.getChildFile("Stereo Mix.mp3");
        if (!platform::isRegularFile(mix.getFullPathName()))
            continue;

        ConsoleRecordingRead read;
        read.mixPath = mix.getFullPathName();
        // A mix that no format can open still gets a record: its reader values stay empty and its
        // marker rate becomes 0.
        scanReader.reset(formatManager.createReaderFor(mix));
        if (scanReader != nullptr)
            read.reader = std::make_pair(scanReader->sampleRate, scanReader->lengthInSamples);
        scanReader.reset();
        read.creationTime = job.times->creationTimeMs(read.mixPath).value_or(0);
        // The comparison also turns a negative or NaN rate into 0.
        read.markers.sampleRate = read.reader && read.reader->first > 0 ? read.reader->first : 0;
        quor::readRecordingMarkers(juce::StringArray(read.mixPath), 1, read.markers, formatManager, true);
        // Missing or damaged metadata gives an empty optional and does not drop the recording.
        read.metadata = readConsoleMetadata(folder.getChildFile(consoleMetadataFileName));
        auto record = consoleRecord(read, shows);
        list.push_back(std::move(record));
    }
}
