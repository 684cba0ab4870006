#include "videoconsole/update/CambrelFirmwareUpdater.h"

#include "platform/PrivateFiles.h"
#include "transport/OscConnection.h"
#include "update/ArchiveDownload.h"
#include "update/CambrelVersion.h"
#include "update/FirmwareManifests.h"
#include "update/UpdateServer.h"
#include "update/UpdateTables.h"
#include "videoconsole/update/CambrelInstallAnswer.h"

#include <thread>
#include <unistd.h>

CambrelFirmwareUpdater::CambrelFirmwareUpdater(CambrelDevices& d, Options o)
    : devices(d),
      options(std::move(o)),
      folder(options.folder != juce::File() ? options.folder
                                            : platform::userCacheFolder().getChildFile("QUOR/Tessiv/firmware")),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock()),
      alive(std::make_shared<CambrelFirmwareUpdater*>(this)),
      osc(options.osc),
      sftp(options.sftp)
{
    osc.messageReceived.connect(&CambrelFirmwareUpdater::OnOscMessage, this);
    osc.statusChanged.connect(&CambrelFirmwareUpdater::OnOscStatus, this);
    ReadManifest();
    deviceId.changed.connect(&CambrelFirmwareUpdater::OnDeviceIdChanged, this);
    sftp.progress.connect(&CambrelFirmwareUpdater::OnUploadProgress, this);
    sftp.taskFinished.connect(&CambrelFirmwareUpdater::OnTaskFinished, this);
    sftp.taskFailed.connect(&CambrelFirmwareUpdater::OnTaskFailed, this);
}

CambrelFirmwareUpdater::~CambrelFirmwareUpdater()
{
    alive.reset();
    stopTimer();
    // The thread ends before the SFTP client and the OSC link it posts to go.
    thread.removeAllClients();
    thread.Stop(4000);
    const std::lock_guard<std::mutex> hold(imageLock);
    downloadTask.reset();
    image.reset();
}

CambrelFirmwareUpdater::Worker::~Worker()
{
    Stop(4000);
}

void CambrelFirmwareUpdater::Worker::run()
{
    juce::TimeSliceThread::run();
    loopEnded.signal();
}

void CambrelFirmwareUpdater::Worker::Stop(int timeoutMs)
{
    if (isThreadRunning())
    {
        signalThreadShouldExit();
        notify();
        loopEnded.wait(timeoutMs);
    }
    stopThread(timeoutMs);
}

void CambrelFirmwareUpdater::ReadManifest()
{
    juce::String text;
    if (options.manifest.has_value())
        text = *options.manifest;
    else if (options.http != nullptr)
        text = UpdateServer(options.http, options.serviceAddress, options.manifestLimits, clock)
                   .DownloadText(UpdateTables::videoConsoleManifestPath);
    else
        return;
    auto manifest = FirmwareManifests::ReadVideoConsoleManifest(text);
    if (! manifest.read)
        return;
    versions = std::move(manifest.versions);
    urls = std::move(manifest.urls);
    md5s = std::move(manifest.md5s);
    // A manifest without a floor leaves the built-in one.
    if (manifest.minimumVersion.isNotEmpty())
        minimumCambrelVersion = manifest.minimumVersion;
}

FirmwareUpdater::State CambrelFirmwareUpdater::Reported(int s)
{
    switch (s)
    {
    case 1:
    case 2:
        return FirmwareUpdater::Preparing;
    case 3:
    case 4:
        return FirmwareUpdater::Updating;
    case 5:
        return FirmwareUpdater::Failed;
    case 6:
        return FirmwareUpdater::Done;
    default:
        return FirmwareUpdater::Idle;
    }
}

void CambrelFirmwareUpdater::SetState(int s)
{
    stateSince = clock.nowMs();
    state = s;
}

void CambrelFirmwareUpdater::Post(std::function<void(CambrelFirmwareUpdater&)> action)
{
    std::weak_ptr<CambrelFirmwareUpdater*> self = alive;
    juce::MessageManager::callAsync([self, action = std::move(action)] {
        if (auto owner = self.lock())
            action(**owner);
    });
}

// ---- message thread

void CambrelFirmwareUpdater::StartUpdate(BaseSessionInfo::UID uid)
{
    const int key = (int) uid.id;
    if (! devices.GetDeviceInfo(key))
        return;
    deviceId.set(key);
    const auto info = devices.GetDeviceInfo(deviceId.get());
    progress(0.0);
    if (info)
    {
        SetState(1);
        sftp.enabled.set(true);
    }
    else
    {
        SetState(5);
    }
    int number = 0;
    if (info)
        for (const auto& [n, key] : updateChannelKeys)
            if (key.equalsIgnoreCase(info->updateMode))
                number = n;
    channel = number;
    {
        const std::lock_guard<std::mutex> hold(imageLock);
        channelUrl = urls[number];
        channelMd5 = md5s[number];
    }
    remotePath.clear();
    queuedRemotePath.clear();
    uploadStarted = false;
    uploadFinished = false;
    uploadFailed = false;
    installPosted = false;
    // The thread starts with the first update: most sessions never run one, and building a
    // session should not wait for a thread to start and stop.
    if (! thread.isThreadRunning())
        thread.startThread(juce::Thread::Priority::normal);
    thread.addTimeSliceClient(this);
    started(Reported(state));
}

void CambrelFirmwareUpdater::OnDeviceIdChanged(int id)
{
    if (id == -1)
        return;
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return;
    std::uint8_t bytes[3] = {};
    int build = 0;
    const int packed = parseVersion(info->swVersion, bytes, build) ? packVersion(bytes) : 0;
    OpenLink(info->address, packed < 0x10001);
    sftp.host.set(info->address);
    sftp.showFolder.set(options.remoteFolder);
    sftp.accountName.set(options.user);
    sftp.serialNumber.set(info->serialNo);
}

void CambrelFirmwareUpdater::OpenLink(const juce::String& address, bool legacy)
{
    // A console that does not answer would hold the message thread for the whole connect
    // time-out: the connection is opened on a thread of its own and taken here when it is up.
    // An install asked for before then finds no link and fails, as it would with a refused one.
    osc.Disconnect(-1, false);
    const int number = ++linkAttempt;
    std::weak_ptr<CambrelFirmwareUpdater*> owner = alive;
    std::thread([owner, number, address, legacy, port = osc.GetOptions().port, limit = osc.GetOptions().connectTimeoutMs] {
        auto opened = std::make_shared<std::unique_ptr<juce::StreamingSocket>>(Osc::TcpConnection::OpenSocket(address, port, limit));
        // Without a message loop any more, or without the updater, the socket closes here.
        juce::MessageManager::callAsync([owner, number, opened, legacy] {
            if (auto self = owner.lock(); self != nullptr && number == (*self)->linkAttempt)
                (*self)->osc.Attach(std::move(*opened), legacy);
        });
    }).detach();
}

void CambrelFirmwareUpdater::OnUploadProgress(float value)
{
    if (state == 3)
        progress((double) value);
}

void CambrelFirmwareUpdater::OnTaskFinished(const CambrelSFTPClient::Task& task)
{
    if (state != 3 || task.second != queuedRemotePath)
        return;
    remotePath = task.second;
    uploadFinished = true;
}

void CambrelFirmwareUpdater::OnTaskFailed(const CambrelSFTPClient::Task& task)
{
    if (state != 3 || task.second != queuedRemotePath)
        return;
    uploadFailed = true;
}

void CambrelFirmwareUpdater::OnOscMessage(const juce::OSCMessage& message)
{
    const auto answer = readInstallAnswer(Osc::addressOf(message), message);
    if (! answer)
        return;
    installProgress = answer->percent;
    installDone = answer->done;
    installFailed = answer->failed;
}

void CambrelFirmwareUpdater::OnOscStatus(Osc::Connection::Status status)
{
    // The console restarting or the link failing while it installs ends the update.
    if (status == Osc::Connection::Status::Disconnected && state == 4)
        installFailed = true;
}

void CambrelFirmwareUpdater::StartUpload()
{
    if (state != 3)
        return;
    juce::String localPath;
    {
        const std::lock_guard<std::mutex> hold(imageLock);
        if (image == nullptr)
        {
            uploadFailed = true;
            return;
        }
        // The checked open file itself, whatever has become of its name.
        localPath = image->procPath();
    }
    const auto local = LocalFile();
    const auto name = CambrelSFTPClient::MakeUniqueName(sftp.items.get(), local.getFileNameWithoutExtension(),
                                                        local.getFileExtension().toLowerCase());
    queuedRemotePath = sftp.showFolder.get() + "/" + name;
    if (sftp.AddTask({ localPath, queuedRemotePath, CambrelSFTPClient::upload }).isNotEmpty())
        uploadFailed = true;
}

void CambrelFirmwareUpdater::StartInstall()
{
    if (state != 3)
        return;
    installDone = false;
    installFailed = false;
    installProgress = 0;

    const auto md5 = md5s.find(channel);
    if (md5 == md5s.end() || md5->second.isEmpty())
    {
        SetState(5);
        return;
    }
    juce::OSCMessage message("/device/fwUpdateReady", remotePath, md5->second);
    const auto info = devices.GetDeviceInfo(deviceId.get());
    if (! info)
    {
        SetState(5);
        return;
    }
    std::uint8_t bytes[3] = {};
    int build = 0;
    const int packed = parseVersion(info->swVersion, bytes, build) ? packVersion(bytes) : 0;
    if (packed > 0x10000)
    {
        SetState(osc.SendMessage(message) ? 4 : 5);
        return;
    }
    // Consoles of 1.0.0 and older read bare packets and report no progress: count it.
    if (! osc.sendEnabled)
    {
        SetState(5);
        return;
    }
    osc.LogMessage(message, true);
    SetState(osc.SendMessageUnframed(message) ? 4 : 5);
    lastTick = clock.nowMs();
    startTimer(options.legacyTimerMs);
}

void CambrelFirmwareUpdater::timerCallback()
{
    const auto now = clock.nowMs();
    while (now - lastTick >= legacyTickMs)
    {
        lastTick += legacyTickMs;
        ++installProgress;
    }
    if (installProgress >= 100)
        installDone = true;
    if (installDone)
        stopTimer();
}

void CambrelFirmwareUpdater::Finish(FirmwareUpdater::State value)
{
    deviceId.set(-1);
    progress(1.0);
    remotePath.clear();
    queuedRemotePath.clear();
    uploadStarted = false;
    stopTimer();
    sftp.enabled.set(false);
    {
        const std::lock_guard<std::mutex> hold(imageLock);
        image.reset();
    }
    finished(value);
}

// ---- updater thread

juce::String CambrelFirmwareUpdater::ImageAddress(const juce::String& value) const
{
    // The manifest may write the scheme or leave it out; either way the image comes over https
    // from the update service's own host and port only.
    const auto withoutScheme = value.startsWithIgnoreCase("https://") ? value.substring(8) : value;
    if (withoutScheme.isEmpty() || withoutScheme.contains("://"))
        return {};
    const UpdateServer service(nullptr, options.serviceAddress, {});
    const auto address = service.DownloadAddress(withoutScheme);
    if (address.isEmpty())
        juce::Logger::writeToLog("Video console image refused: \"" + value + "\" is not on the update service "
                                 + options.serviceAddress);
    return address;
}

int CambrelFirmwareUpdater::useTimeSlice()
{
    const std::lock_guard<std::mutex> hold(imageLock);
    return Step();
}

int CambrelFirmwareUpdater::Step()
{
    const int limit = state == 2 ? options.downloadLimitMs
                    : state == 3 ? options.uploadLimitMs
                    : state == 4 ? options.installLimitMs
                                 : 0;
    if (limit > 0 && clock.nowMs() - stateSince >= limit)
        SetState(5);

    switch (state.load())
    {
    case 1:
    {
        image.reset();
        downloadTask.reset();
        const auto file = LocalFile();
        if (platform::makePrivateFolder(folder).isNotEmpty())
        {
            SetState(5);
            break;
        }
        if (const int fd = platform::openPrivateFile(file); fd >= 0)
        {
            // The cached image counts only with exactly the manifest's digest.
            if (ArchiveDownload::Md5OfFile(fd) == channelMd5 && channelMd5.isNotEmpty())
                image = std::make_unique<platform::FileDescriptorInputStream>(fd);
            else
                ::close(fd);
        }
        if (image != nullptr)
        {
            SetState(3);
            break;
        }
        const auto address = ImageAddress(channelUrl);
        int fd = -1;
        if (address.isEmpty() || options.http == nullptr || ! platform::removePrivateFile(file)
            || (fd = platform::createPrivateFile(file)) < 0)
        {
            SetState(5);
            break;
        }
        downloadTask = std::make_unique<ArchiveDownload>(options.http, address, options.imageLimits, fd);
        SetState(2);
        break;
    }
    case 2:
        if (downloadTask == nullptr)
            SetState(5);
        else if (downloadTask->HadError())
        {
            downloadTask.reset();
            platform::removePrivateFile(LocalFile());
            SetState(5);
        }
        else if (downloadTask->Succeeded())
        {
            // Only the image the manifest describes goes to the console.
            if (downloadTask->Md5() == channelMd5.toLowerCase())
            {
                image = std::make_unique<platform::FileDescriptorInputStream>(downloadTask->TakeFile());
                SetState(3);
            }
            else
            {
                platform::removePrivateFile(LocalFile());
                SetState(5);
            }
            downloadTask.reset();
        }
        else if (const auto total = downloadTask->AnnouncedLength(); total > 0)
        {
            const double fraction = (double) downloadTask->BytesReceived() / (double) total;
            Post([fraction](CambrelFirmwareUpdater& u) { u.progress(fraction); });
        }
        break;
    case 3:
        if (! uploadStarted)
        {
            uploadFinished = false;
            uploadFailed = false;
            uploadStarted = true;
            Post([](CambrelFirmwareUpdater& u) { u.StartUpload(); });
        }
        if (uploadFinished)
        {
            if (! installPosted.exchange(true))
                Post([](CambrelFirmwareUpdater& u) { u.StartInstall(); });
        }
        else if (uploadFailed)
            SetState(5);
        break;
    case 4:
        if (installDone)
            SetState(6);
        else if (installFailed)
            SetState(5);
        else
        {
            const double fraction = installProgress / 100.0;
            Post([fraction](CambrelFirmwareUpdater& u) { u.progress(fraction); });
        }
        break;
    default:
        break;
    }

    const int now = state;
    if (now == 5 || now == 6)
    {
        downloadTask.reset();
        const auto value = Reported(now);
        state = 0;
        Post([value](CambrelFirmwareUpdater& u) { u.Finish(value); });
        return -1;
    }
    if (now == 0)
        return -1;
    return options.stepMs;
}
