#include "videoconsole/show/CambrelShowImporter.h"

#include "videoconsole/show/ZblShow.h"
#include "videoconsole/transfer/CambrelMediaProbe.h"

#include <algorithm>

CambrelShowImporter::CambrelShowImporter(Property_Base<BaseSessionInfo::UID>& device, ClientLookup c, InfoLookup i,
                                         platform::Clock* clockToUse)
    : currentDevice(device),
      clients(std::move(c)),
      infos(std::move(i)),
      clock(clockToUse != nullptr ? *clockToUse : platform::systemClock())
{
    targetConnection = currentDevice.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    OnTargetChanged(currentDevice.get());
}

CambrelShowImporter::~CambrelShowImporter()
{
    stopTimer();
}

void CambrelShowImporter::OnTargetChanged(BaseSessionInfo::UID uid)
{
    if (isTimerRunning())
        Fail(errorText); // the files went to a console that is no longer the one shown
    clientConnections.clear();
    client = &clients(uid);
    clientConnections.emplace_back(
        client->taskFinished.connect([this](const CambrelSFTPClient::Task& t) { OnTaskEnded(t, false); }));
    clientConnections.emplace_back(
        client->taskFailed.connect([this](const CambrelSFTPClient::Task& t) { OnTaskEnded(t, true); }));
}

void CambrelShowImporter::Start(const juce::File& showFolder)
{
    folder = showFolder;
    lastError = {};
    step = check;
    startTime = clock.nowMs();
    finished = false;
    failed = false;
    startTimer(tickMs);
}

void CambrelShowImporter::Fail(const juce::String& text)
{
    stopTimer();
    lastError = text;
    message(text);
}

void CambrelShowImporter::OnTaskEnded(const CambrelSFTPClient::Task& task, bool taskFailed)
{
    if (! isTimerRunning() || step != uploading || failed)
        return;
    // Another transfer's task on the same client (a logo upload) counts only when it fails: the
    // client then drops every task queued, this import's too.
    const auto ours = std::find(tasksLeft.begin(), tasksLeft.end(), task);
    if (ours == tasksLeft.end() && ! taskFailed)
        return;
    startTime = clock.nowMs();
    if (taskFailed)
    {
        failed = true;
        lastError = task.error;
        return;
    }
    // The client's worker runs ahead of the ends it reports: its queue can be empty when an
    // earlier upload's end arrives, the failure that emptied it still on its way. The import is
    // done when each upload it queued has reported.
    tasksLeft.erase(ours);
    finished = tasksLeft.empty();
}

void CambrelShowImporter::timerCallback()
{
    switch (step)
    {
    case check:
        QueueFiles();
        break;
    case uploading:
        if (failed)
        {
            const auto why = lastError;
            Fail(why.isEmpty() ? juce::String(errorText) : juce::String(errorText) + " " + why);
        }
        else if (finished)
            step = loading;
        else if (clock.nowMs() - startTime > stallLimitMs)
            Fail(timeoutText);
        break;
    case loading:
    default:
        stopTimer();
        infos(currentDevice.get()).loadShowRequest(showName);
        break;
    }
}

void CambrelShowImporter::QueueFiles()
{
    const auto shows = folder.isDirectory() ? folder.findChildFiles(juce::File::findFiles, false, "*")
                                            : juce::Array<juce::File>();
    juce::Array<juce::File> showFiles;
    for (const auto& f : shows)
        if (f.getFileExtension().equalsIgnoreCase(".zblx"))
            showFiles.add(f);
    ZblShow show;
    if (showFiles.size() != 1 || show.Read(showFiles[0]).isNotEmpty())
    {
        Fail(invalidFolderText);
        return;
    }
    showName = showFiles[0].getFileNameWithoutExtension();

    // Media under their paths in the folder; links are not followed out of it.
    std::vector<CambrelSFTPClient::Task> tasks;
    const auto remoteShow = client->showFolder.get().trimCharactersAtEnd("/");
    for (const auto& entry : juce::RangedDirectoryIterator(folder, true, "*", juce::File::findFiles,
                                                           juce::File::FollowSymlinks::no))
    {
        const auto f = entry.getFile();
        const auto name = f.getFileName();
        if (entry.isHidden() || f.isSymbolicLink()
            || ! (CambrelSFTPClient::IsAudioFile(name) || CambrelSFTPClient::IsVideoFile(name)
                  || CambrelSFTPClient::IsImageFile(name)))
            continue;
        if (const auto why = CambrelMediaProbe::CheckForUpload(f); why.isNotEmpty())
        {
            Fail(why);
            return;
        }
        tasks.push_back({ f.getFullPathName(), remoteShow + "/" + f.getRelativePathFrom(folder), CambrelSFTPClient::upload });
    }
    tasks.push_back({ showFiles[0].getFullPathName(), showsFolder.trimCharactersAtEnd("/") + "/" + showName + ".zblx",
                      CambrelSFTPClient::upload });

    step = uploading;
    startTime = clock.nowMs();
    tasksLeft.clear();
    for (const auto& t : tasks)
    {
        if (const auto refusal = client->AddTask(t); refusal.isNotEmpty())
        {
            // What is already queued still runs; the import itself ends here.
            Fail(refusal);
            return;
        }
        tasksLeft.push_back(t);
    }
}
