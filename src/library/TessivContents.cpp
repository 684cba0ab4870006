/*
 * Keeps the list of recordings in the contents folder and the selection in it. A new path stops
 * the old scan, empties the list and starts a job on a detached thread, which posts its result to
 * the message thread; there HandOver swaps the list in, sorts it, loads the user's names and tells
 * the listeners. Threads and posts reach the library only through the shared token `alive`, which
 * the destructor sets to null. RecordsLock guards the list. CurrentIndex is a position in the
 * sorted list, -1 for no selection or -2 for the ticked recordings.
 */
#include "library/TessivContents.h"

#include "library/ApplicationSettings.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <thread>

namespace {

// The destructor grants this time twice: once shared by all stopped scans, then again for the
// metadata writes.
constexpr int contentsStopWaitMs = 2000;

// The order of two records under `sort`: true when `a` comes first.
bool comesFirst(const RecordingInfo& a, const RecordingInfo& b, TessivContents::SortType sort)
{
    // Shows stay together in ascending order whatever the sort; the sort only orders the
    // recordings within one show.
    if (const int shows = a.showName.compare(b.showName); shows != 0)
        return shows < 0;
    const int names = a.name.compare(b.name);
    switch (sort)
    {
        case TessivContents::Latest:
            // Equal times fall back to the name, descending here, so "Take 2" comes before "Take
            // 1"; only Oldest breaks ties ascending. Two records equal in everything give false
            // both ways, as std::sort requires.
            if (a.creationTime != b.creationTime)
                return a.creationTime > b.creationTime;
            return names > 0;
        case TessivContents::Oldest:
            if (a.creationTime != b.creationTime)
                return a.creationTime < b.creationTime;
            return names < 0;
        case TessivContents::Longest:
            if (a.duration != b.duration)
                return a.duration > b.duration;
            return names > 0;
        case TessivContents::Shortest:
            if (a.duration != b.duration)
                return a.duration < b.duration;
            return names > 0;
    }
    return false;
}

} // namespace

TessivContents::TessivContents(juce::AudioFormatManager& formats, const juce::File& folder,
                               platform::FileTimes& times)
    : formatManager(formats),
      settingsFolder(folder),
      fileTimes(times),
      alive(std::make_shared<std::atomic<TessivContents*>>(this))
{
    connections.emplace_back(ContentsPath.changed.connect(&TessivContents::OnContentsPathChanged, this));
    connections.emplace_back(Sort.changed.connect(&TessivContents::OnSortTypeChanged, this));
    connections.emplace_back(CurrentIndexChanged.connect(&TessivContents::OnCurrentIndexChanged, this));
    connections.emplace_back(SelectedColour.changed.connect(&TessivContents::OnSelectionColourChanged, this));
    connections.emplace_back(SelectedName.changed.connect(&TessivContents::OnSelectedNameChanged, this));
    // The scanning thread reads the device key through this copy, taken while the property
    // still holds its own lock.
    connections.emplace_back(DeviceKey.changed.connect(
        [this](const juce::String& key)
        {
            const std::lock_guard<std::mutex> l(deviceKeyCopyLock);
            deviceKeyCopy = key;
        }));
}

TessivContents::~TessivContents()
{
    // StopScan also moves the current job to stoppedScans, so the loop below waits for it too.
    StopScan();
    alive->store(nullptr);
    // The scans touch the format manager and the file times they were given: they are waited
    // for a while here, and one still held by a volume that does not answer is left to end alone.
    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) contentsStopWaitMs;
    // All jobs share one deadline: if the first takes 1500 ms, the next has 500 ms left. Once the
    // deadline has passed, the std::min makes the wait 0 instead of letting the unsigned
    // difference wrap.
    for (const auto& job : stoppedScans)
        job->waitForEnd((int) (end - std::min(end, juce::Time::getMillisecondCounter())));
    // The same while for the renames and colours still to be written.
    waitForMetadataWrites(contentsStopWaitMs);
    connections.clear();
}

// Tells only of the current job. A stopped one no longer counts, though its thread may still be
// running.
bool TessivContents::isThreadRunning() const
{
    if (scanJob == nullptr)
        return false;
    const std::lock_guard<std::mutex> g(scanJob->lock);
    return ! scanJob->done;
}

bool TessivContents::waitForThreadToExit(int ms)
{
    return scanJob == nullptr || scanJob->waitForEnd(ms);
}

juce::File TessivContents::defaultSettingsFolder()
{
    return ApplicationSettings::defaultFolder();
}

juce::String TessivContents::DeviceKeyCopy() const
{
    const std::lock_guard<std::mutex> l(deviceKeyCopyLock);
    return deviceKeyCopy;
}

void TessivContents::StartScan()
{
    TickedIndexes.clear();
    // Whether the folder holds anything is the scan's to find, on its thread.
    Scanning.set(false);
    // A loading post still queued from an earlier start no longer matches this number and is
    // ignored.
    ++scanGeneration;

    // A scan under way (not stopped, its list not posted yet) delivers this start's list.
    if (scanJob != nullptr && ! scanJob->stop.load() && ! scanJob->posted.load())
        return;

    // The job carries its own copies of the path, device key and mode, so the thread does not read
    // library members that may change meanwhile.
    auto job = std::make_shared<ScanJob>();
    job->formats = &formatManager;
    job->times = &fileTimes;
    job->opener = opener;
    job->library = alive;
    job->folder = ContentsPath.get();
    job->deviceKey = DeviceKeyCopy();
    job->console = ConsoleMode.load();
    job->generation = scanGeneration.load();
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        // Positions mean nothing in the new list, so the selected recording is remembered by its
        // first file, and SortRecordings finds it again by that.
        const int last = LastCurrentIndex.load();
        if (last >= 0 && last < int(records.size()) && !records[size_t(last)].files.isEmpty())
            job->currentFirstFile = records[size_t(last)].files[0];
    }
    // Scans that have ended are forgotten.
    stoppedScans.erase(std::remove_if(stoppedScans.begin(), stoppedScans.end(),
                                      [](const auto& j) {
                                          const std::lock_guard<std::mutex> g(j->lock);
                                          return j->done;
                                      }),
                       stoppedScans.end());
    // The replaced job is kept so that the destructor can still wait for its thread.
    if (scanJob != nullptr)
        stoppedScans.push_back(scanJob);
    scanJob = job;
    std::thread([job] {
        juce::Thread::setCurrentThreadName(scanThreadName);
        RunScan(job);
        {
            const std::lock_guard<std::mutex> g(job->lock);
            job->done = true;
        }
        job->ended.notify_all();
    }).detach();
}

// Does not wait: the thread ends in its own time. Its list is dropped when it arrives, because the
// job is marked as stopped and is no longer scanJob.
void TessivContents::StopScan()
{
    ++scanGeneration;
    if (scanJob != nullptr)
    {
        scanJob->stop = true;
        stoppedScans.push_back(scanJob);
        scanJob.reset();
    }
    Scanning.set(false);
}

void TessivContents::RunScan(const std::shared_ptr<ScanJob>& job)
{
    const juce::String& folder = job->folder;
    const int generation = job->generation;

    // A folder with files shows as loading until its list comes. The post goes before the
    // list's from this thread, so it reaches the message thread first.
    if (juce::File::isAbsolutePath(folder) && !job->opener->listFiles(folder).isEmpty() && !job->stop.load())
        juce::MessageManager::callAsync([job, generation] {
            if (auto* self = job->library->load();
                self != nullptr && self->scanJob == job && self->scanGeneration.load() == generation)
                self->Scanning.set(true);
        });

    std::vector<RecordingInfo> list;
    if (! job->stop.load())
    {
        if (job->console)
            ScanConsoleVolume(*job, folder, list);
        else
            Scan(*job, folder, list);
    }
    // The job stays referenced after its scan, so the reader and iterator are released here rather
    // than held until the next one.
    job->reader.reset();
    job->iterator.reset();

    // The posted function has to be copyable; sharing the list lets it be copied without copying
    // the records.
    auto handed = std::make_shared<std::vector<RecordingInfo>>(std::move(list));
    // Done before the list is posted: a start that follows its hand-over must find this scan
    // over, or it would take it for one still to deliver and start nothing.
    job->posted = true;
    juce::MessageManager::callAsync([job, handed] {
        if (auto* self = job->library->load(); self != nullptr && self->scanJob == job && ! job->stop.load())
            self->HandOver(*handed, job->currentFirstFile);
    });
}

void TessivContents::HandOver(std::vector<RecordingInfo>& list, const juce::String& currentFirstFile)
{
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        records.swap(list);
    }
    SortRecordings(currentFirstFile);
    LoadRecordingNames();
    // Needs the exported keys that LoadRecordingNames has just read.
    UpdateNewCount();
    Scanning.set(false);
    if (!ContentsChanged.blocked())
        ContentsChanged(GetRecordingCount());
}

// The lock covers only the lookup. The reference stands for a place in the list: after a sort it
// may show another recording, and after the list is swapped or cleared it must not be used. An
// index out of range gives one shared empty record, which callers must not change.
TessivContents::RecordingInfo& TessivContents::GetRecording(int index)
{
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        if (index >= 0 && index < int(records.size()))
            return records[size_t(index)];
    }
    static RecordingInfo* const empty = new RecordingInfo();
    return *empty;
}

int TessivContents::GetRecordingCount()
{
    const std::lock_guard<std::mutex> l(RecordsLock);
    return int(records.size());
}

void TessivContents::SortRecordings(juce::String currentFirstFile)
{
    int found = -1;
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        const SortType sort = Sort.get();
        if (sort >= Latest && sort <= Shortest)
            std::sort(records.begin(), records.end(),
                      [sort](const RecordingInfo& a, const RecordingInfo& b) { return comesFirst(a, b, sort); });
        for (size_t i = 0; i < records.size(); ++i)
            if ((records[i].files.isEmpty() ? juce::String() : records[i].files[0]) == currentFirstFile)
            {
                found = int(i);
                break;
            }
    }
    {
        const std::lock_guard<std::recursive_mutex> l(CurrentIndexLock);
        CurrentIndex = found;
    }
    // Sent with both locks released: OnCurrentIndexChanged calls GetRecording, which takes
    // RecordsLock, and that lock is not recursive.
    CurrentIndexChanging(found);
    CurrentIndexChanged(found);
}

void TessivContents::OnContentsPathChanged(juce::String path)
{
    // Has to come first, or StartScan would find the old folder's scan under way and start none
    // for the new path.
    StopScan();
    {
        const std::lock_guard<std::mutex> l(RecordsLock);
        TickedIndexes.clear();
        records.clear();
        RecordingNames.clear();
        RecordingColours.clear();
    }
    if (!ContentsChanged.blocked())
        ContentsChanged(-1);
    // Set before StartScan, which copies the mode into the job and so decides which kind of scan
    // runs.
    ConsoleMode = juce::File::isAbsolutePath(path)
               && juce::File(path).getFileNameWithoutExtension() == consoleVolumeName;
    StartScan();
}

void TessivContents::OnSortTypeChanged(SortType)
{
    juce::String currentFirstFile;
    {
        // GetRecording takes RecordsLock inside this lock. Code that nested the two the other way
        // round could deadlock with it.
        const std::lock_guard<std::recursive_mutex> l(CurrentIndexLock);
        const auto& record = GetRecording(CurrentIndex);
        if (CurrentIndex >= 0 && !record.files.isEmpty())
            currentFirstFile = record.files[0];
    }
    SortRecordings(currentFirstFile);
    if (!ContentsChanged.blocked())
        ContentsChanged(GetRecordingCount());
}

// CurrentIndex must already hold the new value: setting the colour and name below can call the
// handlers that store edits, and they read it to find the recordings concerned.
void TessivContents::OnCurrentIndexChanged(int index)
{
    LastCurrentIndex = index;
    if (index == -1)
    {
        SelectedColour.set(-1);
        SelectedName.set({});
    }
    else if (index == -2)
    {
        const auto& first = GetRecording(TickedIndexes.empty() ? -1 : TickedIndexes.front());
        SelectedColour.set(GetColour(first));
        // With two or more ticked, a fixed text is shown. It is not stored as a name, because
        // GetRenamedIndex gives -1 for several ticks.
        SelectedName.set(TickedIndexes.size() >= 2 ? juce::String(multipleRecordingsName) : GetName(first));
    }
    else
    {
        const auto& record = GetRecording(index);
        SelectedColour.set(GetColour(record));
        SelectedName.set(GetName(record));
    }
}
