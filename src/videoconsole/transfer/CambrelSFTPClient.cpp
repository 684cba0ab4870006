/*
 * Runs file transfers and folder listings for a console's show folder on one background thread.
 * Callers queue work with AddTask or RefreshItems under queueLock and wake the worker; Run then
 * opens an SftpSession from a copy of the settings, does the queued tasks first and a listing
 * after them. Results go back as events under eventLock, which Deliver turns into the progress,
 * task and item signals. Uploads go through a temporary name recorded in UploadJournal and
 * downloads through a hidden part file, so that the final name appears with a rename.
 */
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include "core/DeviceText.h"
#include "platform/PrivateFiles.h"
#include "platform/RegularFiles.h"
#include "videoconsole/transfer/CambrelMediaProbe.h"
#include "videoconsole/transfer/LogoPicture.h"
#include "videoconsole/transfer/SftpSession.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

namespace {

// True for the ASCII controls and DEL. The journal keeps one tab-separated line per file, so a tab
// or line break inside a path would split its entry.
bool hasControlCharacters(const juce::String& s)
{
    for (auto c = s.getCharPointer(); ! c.isEmpty(); ++c)
        if (*c < 0x20 || *c == 0x7F)
            return true;
    return false;
}

juce::String remoteParent(const juce::String& path)
{
    const int slash = path.lastIndexOfChar('/');
    return slash <= 0 ? juce::String("/") : path.substring(0, slash);
}

juce::String remoteName(const juce::String& path)
{
    return path.fromLastOccurrenceOf("/", false, false);
}

// Folders of the show folder whose files are no media of the show.
bool isSkippedFolder(const juce::String& name)
{
    return name.startsWithChar('.') || name == "logos";
}

// The uploads' temporary files on the consoles, kept in a private file of the settings folder
// from before an upload starts until its temporary file is renamed or removed: one line a
// file, the console's serial number, a tab and the path. What a killed or cut-off upload left
// is removed on that console's next connection, and only what is listed here.
class UploadJournal
{
public:
    static constexpr const char* fileName = "CambrelUploads";

    static void Add(const juce::File& folder, const juce::String& serial, const juce::String& path)
    {
        if (folder == juce::File())
            return;
        std::lock_guard<std::mutex> l(lock());
        auto lines = Read(folder);
        lines.addIfNotAlreadyThere(serial + "\t" + path);
        Write(folder, lines);
    }

    static void Drop(const juce::File& folder, const juce::String& serial, const juce::String& path)
    {
        if (folder == juce::File())
            return;
        std::lock_guard<std::mutex> l(lock());
        auto lines = Read(folder);
        const int before = lines.size();
        lines.removeString(serial + "\t" + path);
        if (lines.size() != before)
            Write(folder, lines);
    }

    // The temporary files listed for the console: absolute paths ending in ".tmp" only.
    static juce::StringArray Of(const juce::File& folder, const juce::String& serial)
    {
        std::lock_guard<std::mutex> l(lock());
        juce::StringArray paths;
        for (const auto& line : Read(folder))
        {
            // A line without a tab gives an empty path, which fails the test for the leading
            // slash.
            const auto path = line.fromFirstOccurrenceOf("\t", false, false);
            if (line.upToFirstOccurrenceOf("\t", false, false) == serial && path.startsWithChar('/')
                && path.endsWith(".tmp") && ! hasControlCharacters(path))
                paths.add(path);
        }
        return paths;
    }

private:
    // One lock for the whole process, as several clients may share a settings folder. It is not
    // recursive: Add, Drop and Of take it, and Read and Write rely on that and must not lock
    // again.
    static std::mutex& lock()
    {
        static std::mutex m;
        return m;
    }

    static juce::StringArray Read(const juce::File& folder)
    {
        if (folder == juce::File())
            return {};
        const int fd = platform::openPrivateFile(folder.getChildFile(fileName));
        if (fd < 0)
            return {};
        platform::FileDescriptorInputStream in(fd);
        if (in.getTotalLength() > 1 << 20)
            return {};
        auto lines = juce::StringArray::fromLines(in.readEntireStreamAsString());
        lines.removeEmptyStrings();
        return lines;
    }

    // Replaces the journal whole: the lines go to a ".new" file, which is renamed over the old
    // one, so a short write or a failed rename keeps the old list. An empty list removes the file.
    static void Write(const juce::File& folder, const juce::StringArray& lines)
    {
        const auto file = folder.getChildFile(fileName);
        if (lines.isEmpty())
        {
            platform::removePrivateFile(file);
            return;
        }
        const auto next = folder.getChildFile(juce::String(fileName) + ".new");
        platform::removePrivateFile(next);
        const int fd = platform::createPrivateFile(next);
        if (fd < 0)
            return;
        const auto text = (lines.joinIntoString("\n") + "\n").toStdString();
        const bool written = ::write(fd, text.data(), text.size()) == (ssize_t) text.size();
        ::close(fd);
        if (! written || ::rename(next.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) != 0)
            platform::removePrivateFile(next);
    }
};

} // namespace

class CambrelSFTPClient::Worker : public juce::Thread
{
public:
    explicit Worker(CambrelSFTPClient& o) : juce::Thread("CambrelSFTPClient"), owner(o) {}
    ~Worker() override { jassert(! isThreadRunning()); }
    void run() override { owner.Run(*this); }

private:
    CambrelSFTPClient& owner;
};

CambrelSFTPClient::CambrelSFTPClient() : CambrelSFTPClient(Options {}) {}

CambrelSFTPClient::CambrelSFTPClient(Options o)
    : options(std::move(o)), clock(options.clock != nullptr ? *options.clock : platform::systemClock())
{
    // Makes a slot that copies a value into one field of `settings`. The worker reads that copy
    // under settingsLock, not the observable values themselves.
    const auto keep = [this](juce::String Connection::*member)
    {
        return [this, member](const juce::String& v)
        {
            std::lock_guard<std::mutex> l(settingsLock);
            settings.*member = v;
        };
    };
    connections.emplace_back(host.changed.connect(keep(&Connection::host)));
    connections.emplace_back(accountName.changed.connect(keep(&Connection::user)));
    connections.emplace_back(serialNumber.changed.connect(keep(&Connection::serial)));
    connections.emplace_back(showFolder.changed.connect(keep(&Connection::folder)));
    connections.emplace_back(showFolder.changed.connect([this](const juce::String&) { RefreshItems(); }));
    connections.emplace_back(enabled.changed.connect([this](bool on) { OnEnabledChanged(on); }));
}

CambrelSFTPClient::~CambrelSFTPClient()
{
    // Disconnected first, so that no late change of `enabled` can start a worker again. Pending
    // events are dropped last, when no worker is left to post more.
    connections.clear();
    Stop();
    if (worker != nullptr)
        worker->stopThread(-1); // only when it outlived its bound: it must end before we do
    poster.cancelPendingUpdate();
}

CambrelSFTPClient::Connection CambrelSFTPClient::Snapshot() const
{
    std::lock_guard<std::mutex> l(settingsLock);
    return settings;
}

// Starts or stops the worker. Being switched on again changes nothing while it runs; after a stop
// that ran out of time, this waits for the old thread to end, since two must not work on one
// queue.
void CambrelSFTPClient::OnEnabledChanged(bool on)
{
    if (! on)
    {
        Stop();
        return;
    }
    if (worker != nullptr && worker->isThreadRunning() && ! worker->threadShouldExit())
        return;
    if (worker != nullptr && worker->isThreadRunning())
        worker->stopThread(-1); // still finishing an earlier stop
    worker = std::make_unique<Worker>(*this);
    stopRequested = false;
    {
        std::lock_guard<std::mutex> l(queueLock);
        listingWanted = true;
    }
    worker->startThread();
}

// Asks the worker to end and waits for up to stopWaitMs. The notify is needed because an idle
// worker sleeps in wait(-1) and would not see the exit flag. The worker is destroyed here only if
// it did end.
void CambrelSFTPClient::Stop()
{
    if (worker == nullptr)
        return;
    stopRequested = true;
    worker->signalThreadShouldExit();
    worker->notify();
    if (worker->waitForThreadToExit(options.stopWaitMs))
        worker.reset();
    // Otherwise it is left to end on its own; it checks its exit flag at every wait.
}

bool CambrelSFTPClient::IsRunning() const
{
    return worker != nullptr && worker->isThreadRunning();
}

bool CambrelSFTPClient::IsStopping() const
{
    return stopRequested;
}

// Run leaves a task at the front of the queue until it is done, so the one in progress counts too.
bool CambrelSFTPClient::HasQueuedTasks() const
{
    std::lock_guard<std::mutex> l(queueLock);
    return ! queue.empty();
}

void CambrelSFTPClient::RefreshItems()
{
    {
        std::lock_guard<std::mutex> l(queueLock);
        listingWanted = true;
    }
    if (worker != nullptr)
        worker->notify();
}

// Checks a task and queues it; a non-empty text says why it was refused. The checks run on the
// caller's thread, including CheckForUpload, which opens the file. A task added while no worker
// runs waits in the queue for the next start.
juce::String CambrelSFTPClient::AddTask(const Task& task)
{
    if (task.kind != fetchLogo && task.kind != download && task.kind != upload)
        return "Unknown kind of file task.";
    // A download reads the console's file by the name the console gave it; an upload's name is
    // ours, and is also a line of the upload journal.
    if (! task.second.startsWithChar('/') || (task.kind == upload && hasControlCharacters(task.second)))
        return "The console's path " + oneLineText(task.second) + " is not usable.";
    if (! juce::File::isAbsolutePath(task.first) || hasControlCharacters(task.first))
        return "The local path " + task.first + " is not usable.";
    const juce::File local(task.first);
    if (task.kind == upload)
    {
        if (! local.existsAsFile())
            return local.getFileName() + " does not exist.";
        if (! platform::isRegularFile(local.getFullPathName()))
            return local.getFileName() + " is not a regular file.";
        if (auto why = CambrelMediaProbe::CheckForUpload(local); why.isNotEmpty())
            return why;
    }
    else
    {
        if (LegalFileName(local.getFileName()) != local.getFileName())
            return local.getFileName() + " is not a usable file name.";
        if (const auto parent = local.getParentDirectory(); ! parent.isDirectory())
            return parent.exists() ? parent.getFullPathName() + " is not a folder."
                                   : "The folder " + parent.getFullPathName() + " does not exist.";
    }
    {
        std::lock_guard<std::mutex> l(queueLock);
        queue.push_back(task);
    }
    if (worker != nullptr)
        worker->notify();
    return {};
}

// Adds the logo's size limits to the usual checks and sends it to the show's "logos" folder under
// a cleaned name. Trailing slashes are trimmed first, so "/show/" and "/show" both give
// "/show/logos/a.png".
juce::String CambrelSFTPClient::MakeLogoUploadTask(const juce::String& localPath)
{
    const juce::File file(localPath);
    if (! juce::File::isAbsolutePath(localPath) || ! file.existsAsFile())
        return file.getFileName() + " does not exist.";
    if (auto why = CambrelMediaProbe::CheckForUpload(file, true); why.isNotEmpty())
        return why;
    const auto name = LegalFileName(file.getFileName());
    if (name.isEmpty())
        return file.getFileName() + " is not a usable file name.";
    return AddTask({ localPath, Snapshot().folder.trimCharactersAtEnd("/") + "/logos/" + name, upload });
}

// The worker's loop: take the front task or a pending listing, make sure the session matches the
// current settings, do the work, post the outcome. The session is local to this function, so one
// thread alone uses it.
void CambrelSFTPClient::Run(Worker& self)
{
    SftpSession session(clock, [&self] { return self.threadShouldExit(); });
    while (! self.threadShouldExit())
    {
        std::optional<Task> task;
        bool list = false;
        {
            std::lock_guard<std::mutex> l(queueLock);
            if (! queue.empty())
                task = queue.front();
            list = listingWanted;
        }
        if (! task && ! list)
        {
            session.Close(); // one session per batch
            // A notify that comes between the look at the queue and this wait is not lost: the
            // thread's event stays signalled until a wait takes it.
            self.wait(-1);
            continue;
        }

        // Taken anew each round, so a changed host, user or serial number opens a new session
        // before the next piece of work, while unchanged settings reuse the open one.
        const auto c = Snapshot();
        SftpSession::Settings wanted;
        wanted.host = c.host;
        wanted.port = options.port;
        wanted.user = c.user;
        wanted.serial = c.serial;
        wanted.settingsFolder = options.settingsFolder;
        wanted.timeoutMs = options.timeoutMs;
        juce::String error;
        if (! session.IsOpen() || ! (session.GetSettings() == wanted))
        {
            error = session.Open(wanted);
            if (error.isEmpty())
                RemoveLeftovers(session, c.serial);
        }

        // A listing waits until the queue is empty: three queued uploads that succeed each set
        // listingWanted, and one listing follows the third.
        if (! task)
        {
            {
                std::lock_guard<std::mutex> l(queueLock);
                // Cleared before the listing starts, so a refresh asked for meanwhile leads to
                // another one.
                listingWanted = false;
            }
            if (error.isNotEmpty())
            {
                session.Close();
                if (! self.threadShouldExit())
                    Post(ListingFailed { error });
            }
            else if (c.folder.isNotEmpty())
            {
                ListItems(session, c.folder);
            }
            else if (! self.threadShouldExit())
            {
                Post(ListingFailed { "The console has named no show folder." });
            }
            continue;
        }

        // Minus one marks the start of a task; Post keeps it apart from the progress values that
        // follow.
        Post(-1.0f);
        if (error.isEmpty())
            error = RunTask(session, *task);
        if (self.threadShouldExit() && error.isNotEmpty())
            error = "The transfer was stopped.";
        {
            std::lock_guard<std::mutex> l(queueLock);
            if (! queue.empty())
                queue.pop_front();
            // One failure drops the tasks queued behind it as well; the failed one alone is
            // announced.
            if (error.isNotEmpty())
                queue.clear();
            else if (task->kind == upload)
                listingWanted = true;
        }
        if (error.isNotEmpty())
        {
            session.Close();
            task->error = error;
        }
        else
        {
            Post(1.0f);
        }
        Post(Finished { *task, error.isNotEmpty() });
    }
    session.Close();
}

// Runs one task on an open session and returns why it failed, or an empty text. lastProgress goes
// back below zero so that the task's first progress value gets through Progress.
juce::String CambrelSFTPClient::RunTask(SftpSession& session, const Task& task)
{
    const auto progressTo = [this](std::int64_t done, std::int64_t total) { Progress(done, total); };
    lastProgress = -1.0f;
    switch (task.kind)
    {
    case upload:
    {
        const auto temporary = task.second + ".tmp";
        const auto serial = session.GetSettings().serial;
        // Listed before the first byte is sent; the other way round, a kill in between would leave
        // a file on the console that nothing records.
        UploadJournal::Add(options.settingsFolder, serial, temporary);
        auto error = session.Upload(juce::File(task.first), temporary, progressTo);
        // The one retry is for a missing folder. The result of MakeFolders is not looked at, since
        // the second upload reports its own error if the folder is still missing.
        if (error.isNotEmpty() && ! session.WasStopped() && session.IsOpen())
        {
            // A folder of the show (a media subfolder, "logos") may not exist yet.
            session.MakeFolders(remoteParent(task.second));
            error = session.Upload(juce::File(task.first), temporary, progressTo);
        }
        if (error.isEmpty())
            error = session.Rename(temporary, task.second);
        // What could not be removed now (the transfer stopped, the console stopped answering)
        // stays listed for the next connection.
        if (error.isEmpty()
            || (! session.WasStopped() && session.IsOpen() && session.Remove(temporary).isEmpty()))
            UploadJournal::Drop(options.settingsFolder, serial, temporary);
        return error;
    }
    case fetchLogo:
    {
        std::vector<SftpSession::Entry> entries;
        const auto folder = remoteParent(task.second);
        const auto name = remoteName(task.second);
        if (auto error = session.List(folder, entries); error.isNotEmpty())
            return error;
        const bool listed = std::any_of(entries.begin(), entries.end(),
                                        [&](const auto& e) { return e.isFile && e.name == name; });
        if (! listed)
            return "The console has no logo " + name + ".";
        // Never more than the preview would read of it.
        return DownloadTo(session, task.second, juce::File(task.first), logoPicture::maxBytes, logoPicture::tooLarge(name));
    }
    case download:
        return DownloadTo(session, task.second, juce::File(task.first));
    default:
        return "Unknown kind of file task.";
    }
}

// Of returns a copy and has released the journal's lock by then, so Drop may change the list
// inside the loop. A stop ends the loop, and the paths not yet handled stay listed.
void CambrelSFTPClient::RemoveLeftovers(SftpSession& session, const juce::String& serial)
{
    for (const auto& path : UploadJournal::Of(options.settingsFolder, serial))
    {
        if (session.Remove(path).isEmpty())
        {
            UploadJournal::Drop(options.settingsFolder, serial, path);
            continue;
        }
        if (session.WasStopped())
            return;
        // Not removed: gone already when its folder lists no file of its name, else tried again
        // on the next connection.
        std::vector<SftpSession::Entry> entries;
        const auto name = remoteName(path);
        if (session.List(remoteParent(path), entries).isEmpty()
            && std::none_of(entries.begin(), entries.end(), [&](const auto& e) { return e.name == name; }))
            UploadJournal::Drop(options.settingsFolder, serial, path);
    }
}

// Downloads into a randomly named hidden part file and renames it to the final name. Both names
// are resolved through the open folder descriptor, so they stay in the same folder even if its
// path is replaced meanwhile. On failure the part file is removed and an existing file of the
// final name is left as it was.
juce::String CambrelSFTPClient::DownloadTo(SftpSession& session, const juce::String& remote, const juce::File& local,
                                          std::int64_t maxBytes, const juce::String& tooLarge)
{
    const auto folderPath = local.getParentDirectory().getFullPathName();
    const auto name = local.getFileName();
    if (LegalFileName(name) != name)
        return name + " is not a usable file name.";
    // The destination's folder itself is never reached through a link.
    const int folder = ::open(folderPath.toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return "The folder " + folderPath + " cannot be written to.";
    const auto partName = "." + name + "." + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()) + ".part";
    const int fd = ::openat(folder, partName.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0)
    {
        ::close(folder);
        return "A file cannot be made in " + folderPath + ".";
    }
    auto error = session.Download(
        remote, fd, [this](std::int64_t done, std::int64_t total) { Progress(done, total); }, maxBytes, tooLarge);
    // Some file systems report a failed write only at close, so its result counts too; an earlier
    // error is kept.
    if (::close(fd) != 0 && error.isEmpty())
        error = "The downloaded file could not be written (is the disk full?).";
    if (error.isEmpty() && ::renameat(folder, partName.toRawUTF8(), folder, name.toRawUTF8()) != 0)
        error = name + " could not be put in place in " + folderPath + ".";
    if (error.isNotEmpty())
        ::unlinkat(folder, partName.toRawUTF8(), 0);
    ::close(folder);
    return error;
}

// Gathers the media files of the show folder and of the folders directly in it, and posts them as
// one list. Items from a subfolder carry its name, such as "clips/"; those at the top carry an
// empty one. If one folder cannot be listed, the whole listing fails and no partial list is
// posted.
void CambrelSFTPClient::ListItems(SftpSession& session, const juce::String& showFolderPath)
{
    constexpr size_t maxItems = 10000;
    const auto base = showFolderPath.trimCharactersAtEnd("/");
    std::vector<Item> found;
    const auto addFiles = [&](const std::vector<SftpSession::Entry>& entries, const juce::String& folder)
    {
        for (const auto& e : entries)
        {
            // A name is kept as the console has it, control characters and all: the rows show
            // it by the device-text rule, the drag and the export use it as it is.
            if (! e.isFile || found.size() >= maxItems || e.name.containsChar('/'))
                continue;
            if (! IsAudioFile(e.name) && ! IsVideoFile(e.name) && ! IsImageFile(e.name))
                continue;
            Item item;
            item.folder = folder;
            item.name = e.name.upToLastOccurrenceOf(".", false, false);
            // "intro.final.MP4" splits at its last dot into "intro.final" and ".MP4"; the dot
            // stays with the extension, so the two parts joined give the name again.
            item.extension = e.name.fromLastOccurrenceOf(".", true, false);
            found.push_back(std::move(item));
        }
    };
    const auto failed = [this, &session](const juce::String& why)
    {
        if (! session.WasStopped())
            Post(ListingFailed { why });
    };
    std::vector<SftpSession::Entry> top;
    if (auto why = session.List(base.isEmpty() ? juce::String("/") : base, top); why.isNotEmpty())
        return failed(why);
    addFiles(top, {});
    for (const auto& e : top)
    {
        if (! e.isFolder || isSkippedFolder(e.name) || e.name.containsChar('/'))
            continue;
        std::vector<SftpSession::Entry> inner;
        if (auto why = session.List(base + "/" + e.name, inner); why.isNotEmpty())
            return failed(why);
        addFiles(inner, e.name + "/");
    }
    Post(std::move(found));
}

// Thins progress out to steps of about one percent, plus the end. With 200 bytes in total, after
// 0.50 the value for 101 bytes (0.505) is dropped and that for 103 (0.515) is posted. An unknown
// total posts nothing.
void CambrelSFTPClient::Progress(std::int64_t done, std::int64_t total)
{
    if (total <= 0)
        return;
    const float fraction = (float) juce::jlimit<double>(0.0, 1.0, (double) done / (double) total);
    if (fraction < 1.0f && fraction - lastProgress < 0.01f)
        return;
    lastProgress = fraction;
    Post(fraction);
}

// Queues an event and asks for a delivery. Progress 0.1 followed by 0.2 leaves 0.2 alone, but a
// waiting -1 is not overwritten, so the start of a task is not lost.
void CambrelSFTPClient::Post(Event e)
{
    {
        std::lock_guard<std::mutex> l(eventLock);
        // A progress value nobody has seen yet is replaced by the next one.
        if (std::holds_alternative<float>(e) && ! events.empty() && std::holds_alternative<float>(events.back())
            && std::get<float>(events.back()) >= 0.0f && std::get<float>(e) >= 0.0f)
            events.back() = e;
        else
            events.push_back(std::move(e));
    }
    poster.triggerAsyncUpdate();
}

// Takes all waiting events in one swap and emits them with the lock released, so a slot may take
// its time without holding up the worker's Post. A failed listing sets the error text and leaves
// the earlier items in place.
void CambrelSFTPClient::Deliver()
{
    std::vector<Event> now;
    {
        std::lock_guard<std::mutex> l(eventLock);
        now.swap(events);
    }
    for (auto& e : now)
    {
        if (const auto* p = std::get_if<float>(&e))
            progress(*p);
        else if (const auto* f = std::get_if<Finished>(&e))
            (f->failed ? taskFailed : taskFinished)(f->task);
        else if (const auto* listed = std::get_if<std::vector<Item>>(&e))
        {
            listingError.set({});
            items.set(*listed);
        }
        else
        {
            listingError.set(std::get<ListingFailed>(e).why);
        }
    }
}

// Names already in use get a number: with "clip" and "clip (1)" taken for ".mp4", "clip" becomes
// "clip (2).mp4". The case of the extension is ignored, that of the name is not, and the item's
// folder plays no part.
juce::String CambrelSFTPClient::MakeUniqueName(const std::vector<Item>& list, const juce::String& base,
                                               const juce::String& extension)
{
    const auto taken = [&](const juce::String& name)
    {
        return std::any_of(list.begin(), list.end(),
                           [&](const Item& i) { return i.name == name && i.extension.equalsIgnoreCase(extension); });
    };
    juce::String name = base;
    for (int n = 1; taken(name); ++n)
        name = base + " (" + juce::String(n) + ")";
    return name + extension;
}

// This test and the two below look at the ending alone, so they take a full path, a bare name or
// an extension with its dot.
bool CambrelSFTPClient::IsAudioFile(const juce::String& path)
{
    return path.endsWithIgnoreCase(".wav");
}

bool CambrelSFTPClient::IsVideoFile(const juce::String& path)
{
    return path.endsWithIgnoreCase(".mp4");
}

bool CambrelSFTPClient::IsImageFile(const juce::String& path)
{
    return path.endsWithIgnoreCase(".png") || path.endsWithIgnoreCase(".jpg") || path.endsWithIgnoreCase(".jpeg");
}

// Turns a name into one usable for a file directly in a folder, or an empty text when nothing is
// left. Callers also use it as a test, comparing the result with the input. ". .a.png" becomes
// "a.png": the loop strips dots and spaces in turn.
juce::String CambrelSFTPClient::LegalFileName(const juce::String& name)
{
    auto s = juce::File::createLegalFileName(oneLineValue(name)).trim();
    while (s.startsWithChar('.'))
        s = s.substring(1).trimStart();
    // JUCE takes a name that starts with "~" for a path from the home folder: a folder's child
    // of that name would lie outside the folder.
    if (s.startsWithChar('~'))
        s = "_" + s.substring(1);
    if (s.isEmpty() || s == "." || s == "..")
        return {};
    return s;
}

// Compares paths as text, without touching the disk. For folder "/a/b", "/a/b/../c" normalizes to
// "/a/c", whose relative path "../c" begins with "..", so it is outside; "/a/bc" gives "../bc" and
// is outside too. The folder does not count as inside itself.
bool CambrelSFTPClient::IsInside(const juce::File& folder, const juce::File& file)
{
    namespace fs = std::filesystem;
    const auto base = fs::path(folder.getFullPathName().toStdString()).lexically_normal();
    const auto path = fs::path(file.getFullPathName().toStdString()).lexically_normal();
    const auto relative = path.lexically_relative(base);
    if (relative.empty() || relative == "." || ! base.is_absolute())
        return false;
    return *relative.begin() != "..";
}

namespace {

std::mutex privateDownloadsLock;
juce::File privateDownloads;

} // namespace

// Makes the folder on first use and returns the same one as long as it exists; if it was deleted
// meanwhile, a new one is made. An empty File means it could not be made.
juce::File CambrelSFTPClient::PrivateDownloadFolder()
{
    std::lock_guard<std::mutex> l(privateDownloadsLock);
    auto& folder = privateDownloads;
    if (folder != juce::File() && folder.isDirectory())
        return folder;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    juce::File base = runtime != nullptr && juce::File::isAbsolutePath(runtime) && juce::File(runtime).isDirectory()
                          ? juce::File(runtime)
                          : juce::File::getSpecialLocation(juce::File::tempDirectory);
    auto pattern = base.getChildFile("tessiv-downloads-XXXXXX").getFullPathName().toStdString();
    // mkdtemp writes the chosen letters over the X's in `pattern` and gives access to the folder's
    // owner alone.
    if (::mkdtemp(pattern.data()) == nullptr)
        return {};
    folder = juce::File(pattern);
    return folder;
}

void CambrelSFTPClient::RemovePrivateDownloadFolder()
{
    std::lock_guard<std::mutex> l(privateDownloadsLock);
    if (privateDownloads == juce::File())
        return;
    // std::filesystem, not File::deleteRecursively, which takes a socket for a folder and stops there.
    std::error_code error;
    std::filesystem::remove_all(privateDownloads.getFullPathName().toStdString(), error);
    // Forgotten even when something could not be deleted, so the next PrivateDownloadFolder makes
    // a new one.
    privateDownloads = juce::File();
}
