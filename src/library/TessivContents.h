// The recordings library: the takes found in one folder, as records the recordings browser
// lists, plays and exports.
//
// The folder is a wireless recorder's volume, an audio console's volume (a folder named
// "Sonvex") or a local copy of either. Each change of ContentsPath starts one scan on a thread of
// its own ("Tessiv Contents"); the scan reads every recording with the format manager, builds a
// new list and posts it to the message thread, which swaps it in, sorts it, reads the user's
// names, colours and export marks ("Tessiv Recording Names.settings" in the settings folder) and
// emits ContentsChanged. Only the list of the scan still current is handed over, and never to a
// library that has been destroyed.
//
// Everything except the scan runs on the message thread. A scan holds what it needs of its own
// (the folder, the device key as it was when it started, the format manager and the file
// times); stopping it asks it to end and waits for nothing (a scan of a folder whose volume does
// not answer holds only its own thread, and whatever it finds once the volume answers is
// dropped), except the library's destruction, which waits for its scans at most two seconds.
//
// Damaged files are left out of the list (recordings) or left alone (a console's "Meta.xml",
// which renaming and colouring a console recording rewrite); a damaged names file reads as
// empty tables and is kept aside under another name before the next save replaces it.
//
// Renaming and colouring a console recording change the record at once and queue the write of
// its "Meta.xml" (ConsoleMetadataWriter): the message thread never waits on the console's volume.
// A write that does not land is logged; the record keeps the user's value. The library's
// destruction waits for the queue at most two seconds, as for its scans.
#pragma once

#include "audio/metadata/RecordingMarkers.h"
#include "core/Property_Base.h"
#include "library/ConsoleMetadata.h"
#include "library/ConsoleMetadataWriter.h"
#include "platform/Clock.h"
#include "platform/FileOpener.h"
#include "platform/FileTimes.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <atomic>
#include <chrono>
#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class AudioExporter;

class TessivContents
{
public:
    struct ChapterInfo
    {
        int kind = 0; // 0 chapter, 1 marker, 2 start
        std::uint64_t start = 0;
        std::uint64_t end = 0;

        bool operator==(const ChapterInfo&) const = default;
    };

    enum SortType : int
    {
        Latest = 0,
        Oldest = 1,
        Longest = 2,
        Shortest = 3
    };

    struct RecordingInfo
    {
        juce::String name;          // before any user name
        juce::StringArray files;    // full paths, in playing order
        double duration = 0;        // seconds
        std::int64_t creationTime = 0; // first file's birth time, ms since 1970
        bool uncompressed = false;
        double sampleRate = 0;
        std::vector<ChapterInfo> chapters;
        bool isConsoleRecording = false;
        bool isFloat32 = false;
        std::int64_t timeReference = -1; // ms since midnight
        juce::String showName;
        int showIcon = 0;
        bool multichannel = false;
        int colour = 0;
        std::uint64_t firstGranule = 0;
        std::uint64_t lastGranule = 0;
        std::uint64_t lengthInSamples = 0;
        std::string key; // UTF-8
        quor::RecordingMarkers markers;
    };

    // `settingsFolder` holds the names file; `fileTimes` tells when each recording was made.
    explicit TessivContents(juce::AudioFormatManager& formats,
                            const juce::File& settingsFolder = defaultSettingsFolder(),
                            platform::FileTimes& fileTimes = platform::systemFileTimes());
    ~TessivContents();

    static juce::File defaultSettingsFolder();
    static constexpr const char* namesFileName = "Tessiv Recording Names.settings";
    static constexpr const char* consoleVolumeName = "Sonvex";
    static constexpr const char* multipleRecordingsName = "Multiple recordings";

    Property_Base<juce::String> ContentsPath;
    Property_Base<std::recursive_mutex, juce::String> DeviceKey;
    // True from the moment the scan has found a file in the folder until its list is handed
    // over. The scan's thread looks at the folder: a volume that does not answer holds that
    // thread, never the caller's.
    Property_Base<bool> Scanning { false };
    // How the scan's thread looks whether the folder holds any file; tests hand in a held one.
    std::shared_ptr<platform::FileOpener> opener = platform::systemFileOpener();
    // What the destruction's wait for the queued "Meta.xml" writes reads; tests hand in a held
    // opener's clock.
    platform::Clock* clock = &platform::systemClock();
    sigslot::signal<int> CurrentIndexChanged;
    sigslot::signal<int> CurrentIndexChanging;
    std::recursive_mutex CurrentIndexLock;
    int CurrentIndex = -1;
    Property_Base<int> SelectedColour { -1 };
    Property_Base<juce::String> SelectedName;
    Property_Base<std::uint64_t> SelectionStart { 0 };
    Property_Base<std::uint64_t> SelectionEnd { 0 };
    Property_Base<int> NewCount { 0 };
    Property_Base<SortType> Sort { Latest };
    sigslot::signal_st<int> ContentsChanged;
    std::vector<int> TickedIndexes;
    std::list<std::string> ExportedKeys;

    void StartScan();
    // Asks the current scan to end, without waiting for it; its list is not handed over.
    void StopScan();
    // Whether the current scan's thread runs (its list may already be posted), and a wait of at
    // most `ms` for it to end.
    bool isThreadRunning() const;
    bool waitForThreadToExit(int ms);
    // The name each scan's thread takes.
    static constexpr const char* scanThreadName = "Tessiv Contents";
    juce::String getThreadName() const { return scanThreadName; }

    // The record at `index`, or one shared empty record for an index outside the list. Message
    // thread: the reference lives until the next hand-over.
    RecordingInfo& GetRecording(int index);
    int GetRecordingCount();

    juce::String GetName(const RecordingInfo& record) const;
    int GetColour(const RecordingInfo& record) const;
    // The record a new name goes to: the current one, or the only ticked one (whose name the
    // browser shows and lets the user edit); -1 when there is none, several records being
    // never renamed together.
    int GetRenamedIndex();

    void SortRecordings(juce::String currentFirstFile);

    // The names file: user names, colours and export marks of recorder recordings.
    juce::File GetRecordingNamesFile() const;
    void LoadRecordingNames();
    void SaveRecordingNames();
    void UpdateNewCount();
    // Marks a record exported (once per key), saves the names file and recounts. Call it when
    // the exporter reports that the record was written (see ExportMarks below).
    void MarkExported(const RecordingInfo& record);

    // The record's name reduced to one legal file-name component, for naming export outputs:
    // names come from the names file and from a console's "Meta.xml" and may hold anything.
    juce::String GetExportName(const RecordingInfo& record) const;
    static juce::String legalFileName(const juce::String& name);

    // Deletes the record's files from the volume: only regular files (never links or folders)
    // that still lie in the record's own folder, which is ContentsPath, or for a console
    // recording a folder directly in it. Returns the number of files deleted.
    int DeleteRecordingFiles(const RecordingInfo& record);
    // Deletes the files of each record as DeleteRecordingFiles does, on a thread of its own (a
    // volume that does not answer holds that thread), and then scans the folder again, on the
    // message thread, while the list still shows it. Message thread.
    void DeleteInBackground(std::vector<RecordingInfo> doomed);

    // Waits at most `ms` of the clock until the queued "Meta.xml" writes have ended; whether
    // they have.
    bool waitForMetadataWrites(int ms) { return metadataWriter.waitUntilWritten(ms, *clock); }

    // Where a damaged names file was kept aside by the last save; empty when none was.
    juce::File GetDamagedNamesCopy() const { return damagedNamesCopy; }

    // Paths derived from a recorder file's path, rewriting the file name only.
    static juce::String markerSourcePath(const juce::String& recordingPath);
    static juce::String markerCompanionPath(const juce::String& recordingPath);
    // The name markerCompanionPath looks at, without looking: "REC" to "PEA", ".UQZ" and ".WAV"
    // to ".EQZ".
    static juce::String markerCompanionName(const juce::String& recordingPath);
    static juce::String eqzCompanionPath(const juce::String& recordingPath);
    // Whether a path may be read as a recording or a companion: absolute, and a regular file (a
    // FIFO named like a recording would hold the scan forever).
    static bool isReadableRecordingPath(const juce::String& path);
    // Whether a file name is one a recorder's recordings can have ("*.UQZ;*.WAV;*.MP3",
    // ignoring case).
    static bool isRecordingFileName(const juce::String& fileName);
    // The order in which a volume's files and folders are scanned: by name, numbers compared as
    // numbers ("REC2" before "REC10"), whatever order the file system lists them in.
    static void sortByFileName(juce::Array<juce::File>& files);
    // Joins continued files into takes and divides takes into chapters (the last steps of the
    // recorder scan).
    static std::vector<RecordingInfo> joinContinuedFiles(const std::vector<RecordingInfo>& list);
    static void makeChapters(RecordingInfo& record);

    // A show of an audio console's volume: a folder of "shows" holding the small text files
    // "uuid" (the identifier the show's recordings name in their "Meta.xml") and "icon" (the
    // number of its icon).
    struct ConsoleShow
    {
        juce::String identifier;
        juce::String name;
        int icon = 0;
    };
    // The show in `showFolder`; none when the folder lacks either file as a regular file.
    static std::optional<ConsoleShow> readConsoleShow(const juce::File& showFolder);

    // What a recorder's scan read of one recording file: its reader's account of it, what its
    // companions hold and the file's time. The scan reads the volume; the record is made of this
    // alone (recorderRecord), none when the reader's rate or length is no recording's.
    struct RecorderFileRead
    {
        juce::String path;
        double sampleRate = 0;
        juce::int64 lengthInSamples = 0;
        unsigned int bitsPerSample = 0;
        bool usesFloatingPointData = false;
        std::optional<bool> uqzUncompressed; // when the reader is a UQZ file's
        // The first and last granule its EQZ companion gives, when it has one.
        std::optional<std::pair<juce::int64, juce::int64>> granules;
        std::int64_t creationTime = 0;
        // The broadcast-wave time reference (samples since midnight), when the file has one.
        std::optional<juce::String> timeReference;
        // Its own markers and its "PEA" companion's, read at its rate.
        quor::RecordingMarkers own, companion;
    };
    static std::optional<RecordingInfo> recorderRecord(const RecorderFileRead& read, const juce::String& deviceKey);

    // What a console's scan read of one recording folder: its mix's reader (rate and length, when
    // one opened it), the mix's time and markers and the folder's "Meta.xml"; and the record made
    // of that among the volume's shows.
    struct ConsoleRecordingRead
    {
        juce::String mixPath;
        std::optional<std::pair<double, juce::int64>> reader;
        std::int64_t creationTime = 0;
        quor::RecordingMarkers markers;
        std::optional<ConsoleMetadata> metadata;
    };
    static RecordingInfo consoleRecord(const ConsoleRecordingRead& read, const std::vector<ConsoleShow>& shows);

private:
    void OnContentsPathChanged(juce::String path);
    void OnSortTypeChanged(SortType sort);
    void OnCurrentIndexChanged(int index);
    void OnSelectionColourChanged(int colour);
    void OnSelectedNameChanged(juce::String name);

    // One scan: what it reads with and where, its own directory iterator and reader, and its end.
    struct ScanJob
    {
        juce::AudioFormatManager* formats = nullptr;
        platform::FileTimes* times = nullptr;
        std::shared_ptr<platform::FileOpener> opener;
        std::shared_ptr<std::atomic<TessivContents*>> library;
        juce::String folder;
        juce::String deviceKey;
        juce::String currentFirstFile;
        bool console = false;
        int generation = 0;
        std::atomic<bool> stop { false };
        // Set once its list is posted (before the thread ends).
        std::atomic<bool> posted { false };
        std::unique_ptr<juce::RangedDirectoryIterator> iterator;
        std::unique_ptr<juce::AudioFormatReader> reader;

        std::mutex lock;
        std::condition_variable ended;
        bool done = false;

        bool waitForEnd(int ms)
        {
            std::unique_lock<std::mutex> g(lock);
            return ended.wait_for(g, std::chrono::milliseconds(std::max(ms, 0)), [&] { return done; });
        }
    };
    // A scan's own thread: touches nothing of the library but what the job holds, and posts.
    static void RunScan(const std::shared_ptr<ScanJob>& job);
    static void Scan(ScanJob& job, const juce::String& folder, std::vector<RecordingInfo>& list);
    static void ScanConsoleVolume(ScanJob& job, const juce::String& folder, std::vector<RecordingInfo>& list);
    static bool ScanRecorderFile(ScanJob& job, const juce::File& file, RecordingInfo& record);
    void HandOver(std::vector<RecordingInfo>& list, const juce::String& currentFirstFile);
    static std::string MakeRecorderKey(const RecordingInfo& record, const juce::String& deviceKey);
    juce::String DeviceKeyCopy() const;
    void setCurrentIndexAndNotify(int index);

    juce::AudioFormatManager& formatManager;
    const juce::File settingsFolder;
    platform::FileTimes& fileTimes;

    std::vector<RecordingInfo> records;
    std::mutex RecordsLock;
    // The current scan, and the scans stopped that may still run (the destructor waits for them).
    std::shared_ptr<ScanJob> scanJob;
    std::vector<std::shared_ptr<ScanJob>> stoppedScans;
    std::map<std::string, std::string> RecordingNames;
    std::map<std::string, int> RecordingColours;
    std::atomic<bool> ConsoleMode { false };
    std::atomic<int> LastCurrentIndex { -1 };

    mutable std::mutex deviceKeyCopyLock;
    juce::String deviceKeyCopy;
    // Counted up by each start and stop: a run's posted word that it found files counts only
    // while no other start or stop has come since it began.
    std::atomic<int> scanGeneration { 0 };
    bool namesFileDamaged = false;
    juce::File damagedNamesCopy;
    ConsoleMetadataWriter metadataWriter;

    // The posted hand-over reaches the library through this; the destructor clears it.
    std::shared_ptr<std::atomic<TessivContents*>> alive;
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivContents)
};

using RecordingInfo = TessivContents::RecordingInfo;

// Marks the records of one export as exported once the exporter reports that it wrote them all;
// an export that fails or is cancelled marks none. Message thread.
class ExportMarks
{
public:
    ExportMarks(TessivContents& library, AudioExporter& exporter);
    ~ExportMarks();

    // The records of the export just handed to the exporter (after ConvertFile returned true).
    void Expect(const std::vector<RecordingInfo>& exported);
    bool IsWaiting() const { return !pending.empty(); }

private:
    TessivContents& library;
    std::vector<RecordingInfo> pending;
    sigslot::scoped_connection finished;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExportMarks)
};

// Compiled once, in LibraryValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, TessivContents::SortType)
TESSIV_PROPERTY_INSTANCES(extern template, TessivContents::SortType)
