#include "videoconsole/show/CambrelShowExporter.h"

#include "core/DeviceText.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace {

// Makes `parent`/`name`, or `name (2)`, `name (3)` ... when taken; never an existing folder.
juce::File makeNewFolder(const juce::File& parent, const juce::String& name)
{
    for (int n = 1; n <= 100; ++n)
    {
        const auto f = parent.getChildFile(n == 1 ? name : name + " (" + juce::String(n) + ")");
        if (::mkdir(f.getFullPathName().toRawUTF8(), 0777) == 0)
            return f;
        if (errno != EEXIST)
            break;
    }
    return {};
}

// `file`, or when a file of this export already takes its name (two of the console's names can
// make one local name: "a\tb.png" and "a b.png"), the first of "name (2).ext", "name (3).ext" ...
// that none does. Names are compared without regard to case, as a memory card's file system does.
juce::File unusedName(const juce::File& file, const std::vector<juce::File>& taken)
{
    const auto isTaken = [&taken](const juce::File& f) {
        return std::any_of(taken.begin(), taken.end(),
                           [&f](const juce::File& t) { return t.getFullPathName().equalsIgnoreCase(f.getFullPathName()); });
    };
    auto candidate = file;
    for (int n = 2; isTaken(candidate); ++n)
        candidate = file.getSiblingFile(file.getFileNameWithoutExtension() + " (" + juce::String(n) + ")"
                                        + file.getFileExtension());
    return candidate;
}

} // namespace

CambrelShowExporter::CambrelShowExporter(Property_Base<BaseSessionInfo::UID>& device, ClientLookup c, InfoLookup i)
    : currentDevice(device), clients(std::move(c)), infos(std::move(i))
{
    targetConnection = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    OnTargetChanged(currentDevice.get());
}

CambrelShowExporter::~CambrelShowExporter() = default;

void CambrelShowExporter::OnTargetChanged(BaseSessionInfo::UID uid)
{
    clientConnections.clear();
    client = &clients(uid);
    clientConnections.emplace_back(
        client->taskFinished.connect([this](const CambrelSFTPClient::Task& t) { OnTaskEnded(t, false); }));
    clientConnections.emplace_back(
        client->taskFailed.connect([this](const CambrelSFTPClient::Task& t) { OnTaskEnded(t, true); }));
}

void CambrelShowExporter::OnTaskEnded(const CambrelSFTPClient::Task& task, bool failed)
{
    if (! running)
        return;
    // Another transfer's task on the same client (an upload, an import) counts only when it
    // fails: the client then drops every task queued, this export's too.
    const bool ours = std::find(madeFiles.begin(), madeFiles.end(), juce::File(task.first)) != madeFiles.end();
    if (! ours && ! failed)
        return;
    if (failed && ! anyFailed)
        firstFailure = oneLineValue(task.error);
    anyFailed = anyFailed || failed;
    // The client's worker runs ahead of the ends it reports: its queue can be empty when an
    // earlier task's end arrives, the failure that emptied it still on its way. The export ends
    // when each task it queued has reported, or at a failure, after which the client runs none
    // of the rest.
    if (ours && tasksLeft > 0)
        --tasksLeft;
    if (! failed && tasksLeft > 0)
        return;
    running = false;
    const auto showFiles = juce::File(folder).findChildFiles(juce::File::findFiles, false, "*.zblx");
    if (! anyFailed && showFiles.size() == 1)
    {
        message({});
        return;
    }
    RemoveWhatWasMade();
    message(firstFailure.isEmpty() ? juce::String(errorText) : juce::String(errorText) + "\n" + firstFailure);
}

void CambrelShowExporter::RemoveWhatWasMade()
{
    // Only the names this export wrote, and a link in their place is removed, never followed;
    // a folder that holds anything else stays.
    for (const auto& f : madeFiles)
        ::unlink(f.getFullPathName().toRawUTF8());
    for (auto f = madeFolders.rbegin(); f != madeFolders.rend(); ++f)
        ::rmdir(f->getFullPathName().toRawUTF8());
    madeFiles.clear();
    madeFolders.clear();
}

juce::String CambrelShowExporter::Start(const juce::File& parent, juce::Time now)
{
    const auto uid = currentDevice.get();
    auto& info = infos(uid);
    auto& sftp = clients(uid);
    if (&sftp != client)
        OnTargetChanged(uid);
    if (running)
        return "An export is under way.";
    if (! parent.isDirectory())
        return parent.exists() ? parent.getFullPathName() + " is not a folder."
                               : "The folder " + parent.getFullPathName() + " does not exist.";

    auto showName = CambrelSFTPClient::LegalFileName(info.showName.get());
    if (showName.isEmpty())
        showName = "Show";
    const auto showFile = info.showFile.get();
    if (showFile.isEmpty() || showFile.containsChar('/'))
        return "The console names no show file.";

    const auto exportFolder = makeNewFolder(parent, showName + "_" + now.formatted("%Y-%m-%d_%H-%M-%S"));
    if (exportFolder == juce::File())
        return "No folder can be made in " + parent.getFullPathName() + ".";

    // Every destination is worked out and checked before anything is queued.
    std::vector<CambrelSFTPClient::Task> tasks;
    std::vector<juce::File> locals;
    juce::Array<juce::File> folders;
    juce::String refusal;
    const auto remoteShow = sftp.showFolder.get().trimCharactersAtEnd("/");
    const auto add = [&](juce::File localFolder, const juce::StringArray& subfolders, const juce::String& name,
                         const juce::String& remote)
    {
        if (refusal.isNotEmpty())
            return;
        for (const auto& s : subfolders)
        {
            const auto legal = CambrelSFTPClient::LegalFileName(s);
            if (legal.isEmpty())
            {
                refusal = "The console's folder name " + oneLineText(s) + " cannot be used here: no usable name is left of it.";
                return;
            }
            localFolder = localFolder.getChildFile(legal);
            folders.addIfNotAlreadyThere(localFolder);
        }
        const auto legal = CambrelSFTPClient::LegalFileName(name);
        if (legal.isEmpty())
        {
            refusal = "The console's file name " + oneLineText(name) + " cannot be used here: no usable name is left of it.";
            return;
        }
        const auto local = unusedName(localFolder.getChildFile(legal), locals);
        if (! CambrelSFTPClient::IsInside(exportFolder, local))
        {
            refusal = "The console's file name " + oneLineText(name) + " cannot be used here: it leads out of the export folder.";
            return;
        }
        if (! remote.startsWithChar('/'))
        {
            refusal = "The console's path " + oneLineText(remote) + " is not usable.";
            return;
        }
        locals.push_back(local);
        tasks.push_back({ local.getFullPathName(), remote, CambrelSFTPClient::download });
    };

    for (const auto& item : sftp.items.get())
    {
        const auto name = item.GetFileName();
        if (CambrelSFTPClient::IsAudioFile(name) || CambrelSFTPClient::IsVideoFile(name) || CambrelSFTPClient::IsImageFile(name))
        {
            auto subfolders = juce::StringArray::fromTokens(item.folder, "/", "");
            subfolders.removeEmptyStrings(); // "media/" is one folder
            add(exportFolder, subfolders, name,
                remoteShow + "/" + item.folder + name);
        }
    }
    if (const auto logo = info.logo.logoFile.get(); logo.isNotEmpty())
        add(exportFolder, { "logos" }, logo, remoteShow + "/logos/" + logo);
    add(exportFolder, {}, showName + ".zblx", showsFolder.trimCharactersAtEnd("/") + "/" + showFile);

    madeFolders = { exportFolder };
    madeFiles.clear();
    for (const auto& f : folders)
    {
        if (refusal.isNotEmpty())
            break;
        if (::mkdir(f.getFullPathName().toRawUTF8(), 0777) == 0)
            madeFolders.push_back(f);
        else if (errno != EEXIST || ! f.isDirectory())
            refusal = "The folder " + f.getFullPathName() + " cannot be made.";
    }
    for (const auto& t : tasks)
        madeFiles.emplace_back(t.first);
    if (refusal.isEmpty())
    {
        // The client checks each task again; one that it refuses stops the export there.
        tasksLeft = 0;
        for (const auto& t : tasks)
            if (refusal.isEmpty())
            {
                refusal = sftp.AddTask(t);
                if (refusal.isEmpty())
                    ++tasksLeft;
            }
    }
    refusal = oneLineValue(refusal);
    if (refusal.isNotEmpty() && ! sftp.HasQueuedTasks())
    {
        RemoveWhatWasMade();
        return refusal;
    }
    folder = exportFolder.getFullPathName();
    anyFailed = refusal.isNotEmpty();
    firstFailure = refusal;
    running = true;
    return refusal;
}
