// File transfer with one video console over SFTP, on the client's own thread.
//
// Setting `enabled` starts the thread "CambrelSFTPClient"; clearing it stops the thread, waiting
// at most `stopWaitMs` (the transfer under way is cut short and fails). The device object sets
// the console's address (`host`), serial number (which keys its pinned host key), login name
// and show folder; the thread reads copies of them taken under their locks.
//
// Tasks run one after the other, in the order they were added, over one session per batch
// (SftpSession: host key checked before any login, credentials from the settings folder):
//   1 fetch a logo:  list the folder of the remote path (second); when it lists that file,
//                    download it to the local path (first), else fail;
//   2 download:      the remote path (second) to the local path (first);
//   3 upload:        the local path (first) to the remote path (second), written as
//                    second + ".tmp" and renamed to second once complete; missing folders of
//                    the remote path are made. The temporary file is listed in the settings
//                    folder while it exists: one that a stopped, cut-off or killed upload left
//                    is removed when the client next connects to that console.
// A download is written to a new file created exclusively beside its destination (never
// through a link) and renamed to its name once complete; a failed one leaves nothing behind.
// A task that fails empties the whole queue; the failure's text is in the task it reports.
// `progress` (0 to 1, and -1 when a task starts), `taskFinished`, `taskFailed` and the
// listing of the show folder's media (`items`, or why it could not be read: `listingError`)
// reach the message thread in order.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <deque>
#include <memory>
#include <mutex>
#include <variant>
#include <vector>

class SftpSession;

class CambrelSFTPClient
{
public:
    // Where a video console keeps its default show.
    static constexpr const char* defaultShowFolder = "/home/velmo/Documents/Quor/ZBL/ZblShows/Default/";

    enum TaskKind : int
    {
        fetchLogo = 1,
        download = 2,
        upload = 3
    };

    struct Task
    {
        Task() = default;
        Task(juce::String local, juce::String remote, int taskKind)
            : first(std::move(local)), second(std::move(remote)), kind(taskKind)
        {
        }

        juce::String first;  // the local path
        juce::String second; // the remote path
        int kind = 0;
        juce::String error;  // why it failed; empty for a task that did not
        bool operator==(const Task&) const = default;
    };

    // One media file of the show folder (or of a folder directly in it).
    struct Item
    {
        juce::String folder;    // relative to the show folder: empty, or a name and "/"
        juce::String name;      // without its extension
        juce::String extension; // with its dot
        juce::String thumbnail; // a local picture of it; empty until one is made
        juce::String GetFileName() const { return name + extension; }
        bool operator==(const Item&) const = default;
    };

    struct Options
    {
        // Holds the pinned host keys and the login; with none the client never connects.
        juce::File settingsFolder;
        // The show folder of a console that has named none (its default show folder); tests
        // point it elsewhere.
        juce::String defaultShowFolder { CambrelSFTPClient::defaultShowFolder };
        int port = 22;
        int timeoutMs = 15000;
        int stopWaitMs = 6000;
        platform::Clock* clock = nullptr; // the steady clock when null
    };

    CambrelSFTPClient();
    explicit CambrelSFTPClient(Options options);
    virtual ~CambrelSFTPClient();

    CambrelSFTPClient(const CambrelSFTPClient&) = delete;
    CambrelSFTPClient& operator=(const CambrelSFTPClient&) = delete;

    const Options& getOptions() const noexcept { return options; }

    Property_Base<bool> enabled { false };
    Property_Base<std::recursive_mutex, juce::String> host;
    Property_Base<std::recursive_mutex, juce::String> accountName;
    Property_Base<std::recursive_mutex, juce::String> showFolder;
    Property_Base<std::recursive_mutex, juce::String> serialNumber;

    // The show folder's media as last listed; message thread.
    Property_Base<std::vector<Item>> items;
    // Why the last listing failed (no connection, no login, no such folder); empty once one
    // works. A failed listing leaves `items` as they were. Message thread.
    Property_Base<juce::String> listingError;

    sigslot::signal_st<float> progress;
    sigslot::signal_st<Task> taskFinished;
    sigslot::signal_st<Task> taskFailed;

    // Queues the task and wakes the thread; returns an empty text. A task that cannot work is
    // refused with a text and nothing is queued: an unknown kind; a remote path that is not
    // absolute (or, for an upload, holds a control character: a download reads any name the
    // console lists); a local destination whose name is not one legal file name or whose folder
    // does not exist; an upload of a file that is missing or is not what its extension says
    // (CambrelMediaProbe).
    juce::String AddTask(const Task& task);
    // Whether a task is still queued or running. Any thread.
    bool HasQueuedTasks() const;
    // Checks a picture as a logo and queues its upload to show folder + "/logos/" + its name.
    juce::String MakeLogoUploadTask(const juce::String& localPath);
    // Asks the thread to list the show folder again.
    void RefreshItems();

    bool IsRunning() const;
    // True from a stop until the next start: the client is then no longer handed out.
    bool IsStopping() const;

    // `base`, else `base` + " (n)" for n = 1, 2, ... until no item has that name with that
    // extension; then the extension appended.
    static juce::String MakeUniqueName(const std::vector<Item>& items, const juce::String& base,
                                       const juce::String& extension);
    // By the end of a name or path, without regard to case: ".wav"; ".mp4"; ".png", ".jpg", ".jpeg".
    static bool IsAudioFile(const juce::String& path);
    static bool IsVideoFile(const juce::String& path);
    static bool IsImageFile(const juce::String& path);

    // A name from the console made one legal local file name: the device-text rule first
    // (core/DeviceText.h: control characters, line breaks and the bidirectional controls as
    // spaces, as a row shows the name), then no separators or reserved characters, no leading
    // dots or blanks, and a leading "~" made "_" (a folder's child named "~..." is a path from
    // the home folder to JUCE); empty when nothing usable is left.
    static juce::String LegalFileName(const juce::String& name);
    // Whether `file` lies below `folder`, compared after removing "." and ".." lexically.
    static bool IsInside(const juce::File& folder, const juce::File& file);
    // A folder for this run's downloads that only the user can enter: created exclusively
    // (mkdtemp) in $XDG_RUNTIME_DIR, else the temporary folder, on first use.
    static juce::File PrivateDownloadFolder();
    // Removes that folder with what was downloaded into it (the logos shown); a later
    // PrivateDownloadFolder() makes a new one. The application calls it as it ends.
    static void RemovePrivateDownloadFolder();

private:
    class Worker;
    struct Finished
    {
        Task task;
        bool failed;
    };
    struct ListingFailed
    {
        juce::String why;
    };
    using Event = std::variant<float, Finished, std::vector<Item>, ListingFailed>;

    struct Connection
    {
        juce::String host, user, serial, folder;
    };

    void OnEnabledChanged(bool on);
    void Stop();
    void Run(Worker& worker);
    juce::String RunTask(SftpSession& session, const Task& task);
    // Removes the temporary files that earlier uploads to this console left behind.
    void RemoveLeftovers(SftpSession& session, const juce::String& serial);
    // With `maxBytes` (not negative), a longer file fails with `tooLarge` and leaves nothing.
    juce::String DownloadTo(SftpSession& session, const juce::String& remote, const juce::File& local,
                            std::int64_t maxBytes = -1, const juce::String& tooLarge = {});
    // Posts the listing, or why it failed.
    void ListItems(SftpSession& session, const juce::String& folder);
    Connection Snapshot() const;
    void Post(Event e);
    void Deliver();
    void Progress(std::int64_t done, std::int64_t total);

    Options options;
    platform::Clock& clock;

    mutable std::mutex settingsLock;
    Connection settings;

    mutable std::mutex queueLock;
    std::deque<Task> queue;
    bool running = false;
    bool listingWanted = false;

    std::mutex eventLock;
    std::vector<Event> events;
    float lastProgress = -2.0f;

    struct Poster : juce::AsyncUpdater
    {
        explicit Poster(CambrelSFTPClient& o) : owner(o) {}
        ~Poster() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { owner.Deliver(); }
        CambrelSFTPClient& owner;
    };
    Poster poster { *this };
    std::unique_ptr<Worker> worker;
    std::atomic<bool> stopRequested { false };
    std::vector<sigslot::scoped_connection> connections;
};
