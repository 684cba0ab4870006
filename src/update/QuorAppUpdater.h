// Keeps the application itself current: reads the newest published version from the devices
// manifest, decides whether to offer it, and runs the update (download, unpack, open) as a step
// machine on a thread of its own, one step per 500 ms.
//
// The archive is fetched only over https with certificates verified (the HTTPS seam), within a
// size limit, into a file created exclusively in a new private folder (mode 0700) under the
// user's cache folder; a file already there is never taken for the update. It is unpacked into
// a new, empty folder under the user's data folder, refusing links, absolute names, ".." and
// any entry that would overwrite another (update/AppArchive.h), and its first entry, when it
// is a plain file, is handed to the desktop's opener through the process seam.
//
// `progress` and the three signals may be used from any thread; the updater itself posts their
// changes to the message thread. Every limit reads the updater's `platform::Clock`.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "platform/ProcessRunner.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class ArchiveDownload;

class QuorAppUpdater : public juce::TimeSliceClient
{
public:
    // Where the application's entry lies in the manifest.
    struct ManifestKeys
    {
        juce::String manifest, platform, mainVersion, updateVersion, downloadUrl;
    };

    // What the update runs on; the machine's own where left empty.
    struct Options
    {
        std::shared_ptr<platform::HttpClient> http;       // curl when null
        platform::HttpOptions download { 10000, 360000, {}, 1024LL * 1024 * 1024, 60000 };
        platform::Clock* clock = nullptr;                 // the steady clock when null
        platform::ProcessRunner* runner = nullptr;        // the system's when null
        juce::File cacheFolder;                           // empty: $XDG_CACHE_HOME/QUOR/Tessiv
        juce::File dataFolder;                            // empty: $XDG_DATA_HOME/QUOR/Tessiv
        juce::String opener = "/usr/bin/xdg-open";
        // Wraps the stream the downloaded archive is unpacked from (tests hold the unpack there).
        std::function<std::unique_ptr<juce::InputStream>(std::unique_ptr<juce::InputStream>)> archiveStream;
    };

    // The steps of an update.
    enum Step : int
    {
        idle = 0,
        startDownload = 1,
        downloading = 2,
        checkDownload = 3,
        unpack = 4,
        open = 5,
        cancel = 6,
        failed = 7,
        done = 8
    };

    static constexpr int stepMs = 500;
    static constexpr std::uint32_t watchdogMs = 360000;

    // Reads the published version from `manifestText` (empty or malformed text: none is known).
    QuorAppUpdater(const juce::String& manifestText, ManifestKeys keys, const juce::String& threadName,
                   Options options);
    ~QuorAppUpdater() override;

    // Three dotted numbers, each kept to its low 8 bits; 0.0.0 with fewer than three parts.
    static FirmwareVersion ParseVersion(const juce::String& text)
    {
        juce::StringArray parts;
        parts.addTokens(text, ".", {});
        if (parts.size() < 3)
            return {};
        return { (std::uint8_t) (parts[0].getIntValue() & 0xFF), (std::uint8_t) (parts[1].getIntValue() & 0xFF),
                 (std::uint8_t) (parts[2].getIntValue() & 0xFF) };
    }

    // Whether `available` is offered, given the version the user chose to skip (0.0.0: none) and
    // whether the running version is up to date.
    static bool IsUpdateWanted(const FirmwareVersion& available, const FirmwareVersion& skip, bool upToDate)
    {
        if (available == skip)
            return false;
        return ! (upToDate || available < skip);
    }

    // The manifest's download address of the published version, without a scheme (empty when absent).
    juce::String ManifestDownloadAddress() const;

    // Starts the update; message thread.
    void StartUpdate();
    // Ends a running update through its cancel step, which removes what it wrote. Any thread;
    // once the unpacked installer is being handed to the opener it is too late, and nothing
    // changes.
    void Cancel();
    // Why the last run failed, in words for the user; empty after a run that did not fail.
    juce::String FailureMessage() const;

    // Where the archive is (being) downloaded; empty before a run has made its folder.
    virtual juce::String getDownloadFile() = 0;
    // The archive's first entry in the unpacked folder; empty when there is none.
    virtual juce::String getExtractedFile() = 0;

    Property_Base<std::recursive_mutex, double> progress { 0.0 };
    // Posted to the message thread when a run starts and when it ends.
    sigslot::signal<> updateStarted;
    // Emitting it cancels the running update.
    sigslot::signal<> cancelRequest;
    sigslot::signal<> updateFinished;

    const juce::String manifestText;
    bool updateWanted = false;
    FirmwareVersion availableVersion;
    std::atomic<int> state { idle };
    std::atomic<std::uint32_t> stepStartMs;
    juce::TimeSliceThread updateThread;

protected:
    // Step 1: a new private folder, the file in it, the download started. Step 2: its progress.
    void DownloadUpdateFile();
    // Posts state / 5 as the progress.
    void UpdateProgress();
    // Ends a run: off the thread, back to idle, `updateFinished` posted.
    void StateDone();
    void PostProgress(double value);
    std::uint32_t Now() { return (std::uint32_t) clock.nowMs(); }
    // Removes the run's download folder and unpack folder; true when neither is left.
    bool RemoveRunFiles();
    // The update thread's only way to change the step: from the step it handled to the next,
    // so that a cancel made meanwhile on another thread is never overwritten. False when the
    // step was no longer `from`.
    bool Move(int from, int to) { return state.compare_exchange_strong(from, to); }
    void SetFailureMessage(const juce::String& text);

    const ManifestKeys keys;
    const Options options;
    platform::Clock& clock;
    platform::ProcessRunner& runner;
    juce::var manifest;
    std::unique_ptr<ArchiveDownload> downloadTask;
    // The run's own folders: the download's, and the one the archive is unpacked into (set
    // only once this run has made it).
    juce::File downloadFolder, unpackFolder;
    juce::String downloadName;

private:
    void Post(void (QuorAppUpdater::*emit)());
    void EmitStarted() { updateStarted(); }
    void EmitFinished() { updateFinished(); }

    std::shared_ptr<QuorAppUpdater*> alive;
    sigslot::scoped_connection cancelLink;
    mutable std::mutex messageLock;
    juce::String failureMessage;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(QuorAppUpdater)
};
