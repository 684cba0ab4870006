// The user's names, colours and export marks of recordings, and the edits of the library: the
// names file, renaming and colouring, export marks, export names and deleting recordings.
#include "library/TessivContents.h"

#include "audio/export/AudioExporter.h"
#include "core/DeviceText.h"
#include "library/ConsoleMetadata.h"
#include "library/RecordingNamesFile.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

// A names file of thousands of recordings is well below this.
constexpr juce::int64 maxNamesFileBytes = 64 * 1024 * 1024;
// Export names stay short enough for any file system, with room for a number and an extension.
constexpr int maxExportNameBytes = 200;

// Flushes the folder's own entries, where a rename is recorded, so the new names file is still
// found after a power cut. When the folder cannot be opened the flush is left out; the rename has
// already taken effect.
void syncNamesFolder(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0)
    {
        ::fsync(fd);
        ::close(fd);
    }
}

// Gives the first free name beside the file: with "X.damaged" and "X.damaged-2" present, n reaches
// 3 and "X.damaged-3" is returned, so an earlier damaged copy is not overwritten.
juce::File nextDamagedNamesName(const juce::File& file)
{
    auto candidate = file.getSiblingFile(file.getFileName() + ".damaged");
    for (int n = 2; candidate.exists(); ++n)
        candidate = file.getSiblingFile(file.getFileName() + ".damaged-" + juce::String(n));
    return candidate;
}

// The path with every link resolved; empty when it does not exist.
juce::String realPathOf(const juce::String& path)
{
    char* resolved = ::realpath(path.toRawUTF8(), nullptr);
    if (resolved == nullptr)
        return {};
    const juce::String result = juce::String::fromUTF8(resolved);
    std::free(resolved);
    return result;
}

// Deletes the files of `record` that are regular files in the volume at `contents` (a console's
// recording: in a folder of it), through `opener`; how many.
int deleteFilesOf(const juce::String& contents, const RecordingInfo& record, platform::FileOpener& opener)
{
    // realpath would resolve a relative path against the working directory, so such a path counts
    // as no volume and nothing is deleted.
    const juce::String volume = juce::File::isAbsolutePath(contents) ? realPathOf(contents) : juce::String();
    if (volume.isEmpty())
        return 0;
    int deleted = 0;
    for (const auto& path : record.files)
    {
        if (!juce::File::isAbsolutePath(path))
            continue;
        // The folder handed to the check must be the volume itself, or one level below it for a
        // console's recording. With the volume /V, /V/a.wav passes for a recorder and
        // /V/Show/a.wav for a console, but not the other way round. The volume has its links
        // resolved, so only a folder spelled the same way matches.
        const bool ok = opener.removeRegularFile(path,
                                                 [&](const juce::File& folder)
                                                 {
                                                     const auto ownFolder = record.isConsoleRecording
                                                                              ? folder.getParentDirectory()
                                                                              : folder;
                                                     return ownFolder.getFullPathName() == volume;
                                                 });
        if (ok)
            ++deleted;
    }
    return deleted;
}

} // namespace

juce::File TessivContents::GetRecordingNamesFile() const
{
    return settingsFolder.getChildFile(namesFileName);
}

// Replaces all three tables, with empty ones when the file is missing or unusable, so nothing of
// an earlier load stays. HandOver runs it for each list that arrives.
void TessivContents::LoadRecordingNames()
{
    const juce::File file = GetRecordingNamesFile();
    namesFileDamaged = false;
    std::optional<RecordingNamesTables> tables;
    if (file.existsAsFile() && file.getSize() <= maxNamesFileBytes)
    {
        juce::MemoryBlock bytes;
        if (file.loadFileAsData(bytes))
            tables = parseRecordingNames(std::string(static_cast<const char*>(bytes.getData()), bytes.getSize()));
    }
    // A file that is there but cannot be read is kept: the next save moves it aside.
    if (!tables)
    {
        // True for a file that is too large, unreadable or not a names file, and for a folder of
        // that name. A missing file leaves it false, so the next save has nothing to move.
        namesFileDamaged = file.exists();
        tables.emplace();
    }
    RecordingNames = std::move(tables->names);
    RecordingColours = std::move(tables->colours);
    ExportedKeys = std::move(tables->exported);
}

void TessivContents::SaveRecordingNames()
{
    const juce::File file = GetRecordingNamesFile();
    const std::string text = recordingNamesText(RecordingNames, RecordingColours, ExportedKeys);
    if (text.empty())
        return;

    if (!settingsFolder.isDirectory() && !settingsFolder.createDirectory())
        return;
    if (namesFileDamaged && file.exists())
    {
        const auto aside = nextDamagedNamesName(file);
        // The flag is still set on this return, so the next save tries the move again.
        if (!file.moveFileTo(aside))
            return; // never replace a file we could not read and could not keep
        damagedNamesCopy = aside;
    }
    namesFileDamaged = false;

    const auto temporary = file.getSiblingFile("." + file.getFileName() + ".saving");
    // A stream opened on an existing file writes at its end, so what a save cut short left behind
    // would stand before the new text.
    temporary.deleteFile();
    {
        // The stream's block ends before the rename, so the file is closed by then. The flush puts
        // the text on disk first, or a power cut could leave an incomplete file under the real
        // name.
        juce::FileOutputStream stream(temporary);
        if (!stream.openedOk())
            return;
        const bool written = stream.write(text.data(), text.size());
        stream.flush();
        if (!written || stream.getStatus().failed())
        {
            temporary.deleteFile();
            return;
        }
    }
    if (std::rename(temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
    {
        temporary.deleteFile();
        return;
    }
    syncNamesFolder(settingsFolder);
}

// In console mode the record itself carries the name and the table is not read. Otherwise the
// user's name for the key wins, and the record's own serves when there is none.
juce::String TessivContents::GetName(const RecordingInfo& record) const
{
    if (ConsoleMode.load())
        return record.name;
    if (const auto it = RecordingNames.find(record.key); it != RecordingNames.end())
        return juce::String::fromUTF8(it->second.data(), int(it->second.size()));
    return record.name;
}

int TessivContents::GetColour(const RecordingInfo& record) const
{
    if (ConsoleMode.load())
        return record.colour;
    if (const auto it = RecordingColours.find(record.key); it != RecordingColours.end())
        return it->second;
    return record.colour;
}

// Gives the one recording a new name applies to, or -1. CurrentIndex -2 stands for the ticked
// recordings: the ticks {4} give 4, while {4, 7} give -1, so one name is not given to several.
int TessivContents::GetRenamedIndex()
{
    const std::lock_guard<std::recursive_mutex> l(CurrentIndexLock);
    if (CurrentIndex >= 0)
        return CurrentIndex;
    return CurrentIndex == -2 && TickedIndexes.size() == 1 ? TickedIndexes.front() : -1;
}

void TessivContents::OnSelectedNameChanged(juce::String name)
{
    const int index = GetRenamedIndex();
    if (index < 0 || index >= GetRecordingCount())
        return; // the shared empty record stays empty
    auto& record = GetRecording(index);
    if (ConsoleMode.load())
    {
        record.name = name;
        if (!record.files.isEmpty())
            metadataWriter.write(opener, juce::File(record.files[0]).getSiblingFile(consoleMetadataFileName).getFullPathName(),
                                 { name, std::nullopt });
        return;
    }
    // An empty name is ignored here and the stored one stays, while a console's recording, handled
    // above, can be given an empty name.
    if (name.isEmpty())
        return;
    RecordingNames[record.key] = name.toStdString();
    SaveRecordingNames();
}

void TessivContents::OnSelectionColourChanged(int colour)
{
    std::vector<int> indexes;
    {
        const std::lock_guard<std::recursive_mutex> l(CurrentIndexLock);
        if (CurrentIndex >= 0)
            indexes.push_back(CurrentIndex);
        else if (CurrentIndex == -2)
            indexes = TickedIndexes;
    }
    const int count = GetRecordingCount();
    for (const int index : indexes)
    {
        if (index < 0 || index >= count)
            continue; // the shared empty record stays empty
        auto& record = GetRecording(index);
        record.colour = colour;
        if (ConsoleMode.load())
        {
            if (!record.files.isEmpty())
                metadataWriter.write(opener,
                                     juce::File(record.files[0]).getSiblingFile(consoleMetadataFileName).getFullPathName(),
                                     { std::nullopt, colour });
            continue;
        }
        // An unchanged colour costs no save: with three recordings ticked and one already stored
        // in this colour, the names file is written twice.
        if (const auto it = RecordingColours.find(record.key); it != RecordingColours.end() && it->second == colour)
            continue;
        RecordingColours[record.key] = colour;
        SaveRecordingNames();
    }
}

void TessivContents::UpdateNewCount()
{
    int count = 0;
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        for (const auto& record : records)
            if (std::find(ExportedKeys.begin(), ExportedKeys.end(), record.key) == ExportedKeys.end())
                ++count;
    }
    // Set after the lock is released: RecordsLock is not recursive, so a listener that asks for a
    // recording would otherwise block.
    NewCount.set(count);
}

void TessivContents::MarkExported(const RecordingInfo& record)
{
    if (std::find(ExportedKeys.begin(), ExportedKeys.end(), record.key) != ExportedKeys.end())
        return;
    ExportedKeys.push_back(record.key);
    SaveRecordingNames();
    UpdateNewCount();
}

juce::String TessivContents::legalFileName(const juce::String& name)
{
    // As the browser shows the name: the device-text rule's spaces, then what a file name takes.
    auto cleaned = juce::File::createLegalFileName(oneLineValue(name)).trim();
    // A leading dot would hide the file. Each round trims as well, because a space may cover
    // another dot: ". .take" becomes "take", and a name of dots alone ends as "Recording".
    while (cleaned.startsWithChar('.'))
        cleaned = cleaned.substring(1).trimStart();
    // The limit is in bytes but whole characters are dropped, so no UTF-8 sequence is cut: 101
    // letters "é" are 202 bytes and lose one to reach 200.
    while (cleaned.getNumBytesAsUTF8() > size_t(maxExportNameBytes))
        cleaned = cleaned.dropLastCharacters(1).trimEnd();
    return cleaned.isEmpty() ? juce::String("Recording") : cleaned;
}

juce::String TessivContents::GetExportName(const RecordingInfo& record) const
{
    return legalFileName(GetName(record));
}

int TessivContents::DeleteRecordingFiles(const RecordingInfo& record)
{
    return deleteFilesOf(ContentsPath.get(), record, *opener);
}

void TessivContents::DeleteInBackground(std::vector<RecordingInfo> doomed)
{
    // The detached thread may outlive the library, so it captures copies and the shared token
    // instead of this. The library is looked up again only on the message thread, where the token
    // gives null once it is destroyed.
    std::thread([contents = ContentsPath.get(), doomed = std::move(doomed), fileOpener = opener, token = alive] {
        for (const auto& record : doomed)
            deleteFilesOf(contents, record, *fileOpener);
        juce::MessageManager::callAsync([token, contents] {
            // A list of another folder meanwhile has its own scan.
            if (auto* self = token->load(); self != nullptr && self->ContentsPath.get() == contents)
                self->StartScan();
        });
    }).detach();
}

ExportMarks::ExportMarks(TessivContents& contents, AudioExporter& exporter) : library(contents)
{
    finished = exporter.exportFinished.connect(
        [this](AudioExporter::State state)
        {
            // The expected recordings are taken out whatever the state, so those of an export that
            // did not end in Done are not marked by a later one.
            auto done = std::move(pending);
            pending.clear();
            if (state != AudioExporter::Done)
                return;
            for (const auto& record : done)
                library.MarkExported(record);
        });
}

ExportMarks::~ExportMarks() = default;

// Must be called before the export ends, since the handler reads the list then. A second call
// replaces the recordings of the first.
void ExportMarks::Expect(const std::vector<RecordingInfo>& exported)
{
    pending = exported;
}
