/*
 * Reads the published version out of a manifest, starts and cancels an update run, downloads its
 * archive and cleans up after it. The atomic `state` joins the threads: StartUpdate sets the first
 * step, the update thread moves it on with Move, and Cancel may swap a running step for the cancel
 * step. Progress and signals travel back as messages that hold only a weak pointer to the updater.
 * A subclass supplies the file names and calls the step methods here from its time slice.
 */
#include "update/QuorAppUpdater.h"

#include "core/JsonText.h"
#include "platform/PrivateFiles.h"
#include "update/ArchiveDownload.h"

#include <cstdlib>

// `clock` and `runner` are bound from the member `options`, not from `o`, which has been moved
// from by then. This relies on `options` being declared before them in the class.
QuorAppUpdater::QuorAppUpdater(const juce::String& text, ManifestKeys k, const juce::String& threadName, Options o)
    : manifestText(text),
      updateThread(threadName),
      keys(std::move(k)),
      options(std::move(o)),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock()),
      runner(options.runner != nullptr ? *options.runner : platform::systemProcessRunner()),
      alive(std::make_shared<QuorAppUpdater*>(this))
{
    stepStartMs = Now();
    if (manifestText.isNotEmpty())
    {
        juce::var parsed;
        if (parseJsonText(manifestText, parsed).wasOk() && parsed.isObject())
        {
            manifest = parsed;
            // Indexing a missing key gives a void value, so the one isString test below covers a
            // gap at any level of nesting.
            const auto version = manifest[juce::Identifier(keys.manifest)][juce::Identifier(keys.platform)]
                                         [juce::Identifier(keys.mainVersion)][juce::Identifier(keys.updateVersion)];
            if (version.isString() && version.toString().isNotEmpty())
                availableVersion = ParseVersion(version.toString());
        }
    }
    cancelLink = cancelRequest.connect([this] { Cancel(); });
}

QuorAppUpdater::~QuorAppUpdater()
{
    // Goes first, so that messages still waiting in the queue find an expired pointer and do
    // nothing.
    alive.reset();
    cancelLink.disconnect();
    // The client leaves the thread before the download task is destroyed, because a step may be
    // using that task.
    updateThread.removeAllClients();
    downloadTask.reset();
    updateThread.stopThread(4000);
}

juce::String QuorAppUpdater::ManifestDownloadAddress() const
{
    const auto url = manifest[juce::Identifier(keys.manifest)][juce::Identifier(keys.platform)]
                             [juce::Identifier(keys.mainVersion)][juce::Identifier(keys.downloadUrl)];
    return url.isString() ? url.toString() : juce::String();
}

void QuorAppUpdater::StartUpdate()
{
    stepStartMs = Now();
    downloadTask.reset();
    updateThread.addTimeSliceClient(this);
    progress.set(0.0);
    SetFailureMessage({});
    Post(&QuorAppUpdater::EmitStarted);
    // Set last: a slice that runs while the state is still idle does no work, so the first step
    // begins only once the run is prepared.
    state = startDownload;
}

// A failed exchange reloads `s`, and the loop tests the range again. If the thread moves from open
// (5) to done (8) in between, the loop ends and the run is not cancelled.
void QuorAppUpdater::Cancel()
{
    // Only a running step is cancelled; the thread moves on from each step by compare-and-swap.
    for (int s = state.load(); s >= startDownload && s <= open;)
        if (state.compare_exchange_weak(s, cancel))
            break;
}

juce::String QuorAppUpdater::FailureMessage() const
{
    const std::lock_guard<std::mutex> hold(messageLock);
    return failureMessage;
}

void QuorAppUpdater::SetFailureMessage(const juce::String& text)
{
    const std::lock_guard<std::mutex> hold(messageLock);
    failureMessage = text;
}

void QuorAppUpdater::DownloadUpdateFile()
{
    // The first call sets the download up and returns; later slices, in the downloading step, skip
    // this block and only poll the task.
    if (state == startDownload)
    {
        downloadTask.reset();
        stepStartMs = Now();
        // Every run downloads into a new folder of its own: nothing found there is ever used.
        const auto base = options.cacheFolder != juce::File() ? options.cacheFolder
                                                               : platform::userCacheFolder().getChildFile("QUOR/Tessiv");
        if (appUpdateDownloadUrl.isEmpty() || platform::makePrivateFolder(base).isNotEmpty())
        {
            Move(startDownload, failed);
            return;
        }
        // mkdtemp writes the real name over the six X characters, so the pattern has to be a
        // writable string, and it holds the new folder's path afterwards.
        auto pattern = base.getChildFile("update-XXXXXX").getFullPathName().toStdString();
        if (::mkdtemp(pattern.data()) == nullptr)
        {
            Move(startDownload, failed);
            return;
        }
        // Must be set before getDownloadFile is called, since the file's path is built from it.
        downloadFolder = juce::File(juce::String(pattern));
        const int fd = platform::createPrivateFile(juce::File(getDownloadFile()));
        if (fd < 0)
        {
            Move(startDownload, failed);
            return;
        }
        downloadTask = std::make_unique<ArchiveDownload>(
            options.http != nullptr ? options.http : std::shared_ptr<platform::HttpClient>(platform::makeCurlHttpClient()),
            appUpdateDownloadUrl, options.download, fd);
        // If a cancel came in during the set-up this changes nothing, and the cancel step removes
        // the folder just made.
        Move(startDownload, downloading);
        return;
    }

    if (downloadTask == nullptr || downloadTask->HadError())
    {
        Move(downloading, failed);
        return;
    }
    // The download fills 0.25 to 0.375 of the bar: with half the bytes received, 0.25 + 0.125 *
    // 0.5 gives 0.3125. Without an announced length nothing is posted, which also avoids dividing
    // by zero.
    if (const auto total = downloadTask->AnnouncedLength(); total > 0)
        PostProgress(0.25 + 0.125 * (double) downloadTask->BytesReceived() / (double) total);
    if (downloadTask->Succeeded())
        Move(downloading, checkDownload);
}

void QuorAppUpdater::UpdateProgress()
{
    // checkDownload (3) gives 0.6, unpack (4) 0.8 and open (5) 1.0.
    PostProgress((double) state.load() / 5.0);
}

void QuorAppUpdater::StateDone()
{
    updateThread.removeTimeSliceClient(this);
    stepStartMs = Now();
    state = idle; // failed and done are never cancelled
    downloadTask.reset();
    // Posted after the state is idle again, so a handler of the signal can start another run.
    Post(&QuorAppUpdater::EmitFinished);
}

bool QuorAppUpdater::RemoveRunFiles()
{
    downloadTask.reset();
    bool gone = true;
    for (auto* folder : { &downloadFolder, &unpackFolder })
    {
        // Only what this run made; a link in its place is removed, never followed.
        if (*folder != juce::File() && (folder->exists() || folder->isSymbolicLink()))
        {
            if (folder->isSymbolicLink())
                folder->deleteFile();
            else
                folder->deleteRecursively(false);
        }
        // A folder that could not be removed keeps its path here, so a later call can try again.
        // isSymbolicLink is asked too because exists() follows links and misses a dangling one.
        if (folder->exists() || folder->isSymbolicLink())
            gone = false;
        else
            *folder = juce::File();
    }
    return gone;
}

void QuorAppUpdater::PostProgress(double value)
{
    // The message keeps a weak pointer and a copy of the value, so it may arrive after the updater
    // is gone.
    std::weak_ptr<QuorAppUpdater*> self = alive;
    juce::MessageManager::callAsync([self, value] {
        if (auto owner = self.lock())
            (*owner)->progress.set(value);
    });
}

void QuorAppUpdater::Post(void (QuorAppUpdater::*emit)())
{
    std::weak_ptr<QuorAppUpdater*> self = alive;
    juce::MessageManager::callAsync([self, emit] {
        if (auto owner = self.lock())
            ((*owner)->*emit)();
    });
}
