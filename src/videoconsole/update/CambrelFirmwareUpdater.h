// Brings a video console's firmware up to the version the update service offers for the
// console's update channel.
//
// At construction it reads the video console manifest, from the update service unless its owner
// hands in the text it fetched ("full-version",
// "full-URL" and "full-md5" of each channel, and the oldest console version the application
// works with fully). `StartUpdate` then runs, on the updater's own thread "CambrelFirmwareUpdater":
//   1 prepare: a cached image in the private folder whose MD5 equals the manifest's is used;
//     another one is removed;
//   2 download the image over https (certificates verified) into a new private file; it counts
//     only when it ended with the answer 200 and its MD5 equals the manifest's;
//   3 upload that open file, the one checked, over the updater's own SFTP client;
//   4 ask the console to install it ("/device/fwUpdateReady" with the remote path and the MD5,
//     over the updater's own OSC link: length-prefixed for consoles newer than 1.0.0, a bare
//     packet and a counter of 1500 ms ticks for 1.0.0 and older) and follow its
//     "/device/upgradeProgress" messages.
// Each of states 2-4 has a limit on the clock, and losing the OSC link while installing fails
// the update. `started` and `finished` carry FirmwareUpdater::State values (Preparing or
// Failed; Failed or Done), `progress` the fraction of the current phase. Signals are emitted on
// the message thread.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "platform/HttpClient.h"
#include "session/BaseSessionInfo.h"
#include "transport/OscConnection.h"
#include "update/FirmwareUpdater.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"
#include "videoconsole/update/CambrelFirmwareUpdaterOptions.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <memory>
#include <unordered_map>

class ArchiveDownload;
namespace platform {
class FileDescriptorInputStream;
}

class CambrelFirmwareUpdater : public juce::TimeSliceClient, public juce::Component, public juce::Timer
{
public:
    using Options = CambrelFirmwareUpdaterOptions;

    static constexpr int legacyTickMs = 1500;
    static constexpr const char* imageName = "cambrel.fwupd";

    CambrelFirmwareUpdater(CambrelDevices& devices, Options options);
    ~CambrelFirmwareUpdater() override;

    // Discovery key of the console being updated; -1 for none.
    Property_Base<int> deviceId { -1 };
    sigslot::signal<FirmwareUpdater::State> started;
    sigslot::signal<FirmwareUpdater::State> finished;
    sigslot::signal<double> progress;

    // Channel number to the manifest's "full-version", "full-URL" and "full-md5". Message thread.
    std::unordered_map<int, juce::String> versions, urls, md5s;

    // Starts updating the console with this UID (its low 32 bits are the discovery key); does
    // nothing when discovery does not know it. Message thread.
    void StartUpdate(BaseSessionInfo::UID uid);

    // The step of the update: 0 idle, 1 prepare, 2 download, 3 upload, 4 install, 5 failed, 6 done.
    int GetState() const noexcept { return state; }
    int GetChannel() const noexcept { return channel; }
    // The cached image.
    juce::File LocalFile() const { return folder.getChildFile(imageName); }
    // The remote path of the uploaded image while an update runs. Message thread.
    const juce::String& RemotePath() const noexcept { return remotePath; }

    int useTimeSlice() override;
    void timerCallback() override;

    static FirmwareUpdater::State Reported(int state);

private:
    void ReadManifest();
    void OnDeviceIdChanged(int id);
    // Opens the OSC link to the console off the message thread; the newest attempt wins.
    void OpenLink(const juce::String& address, bool legacy);
    void OnUploadProgress(float value);
    void OnTaskFinished(const CambrelSFTPClient::Task& task);
    void OnTaskFailed(const CambrelSFTPClient::Task& task);
    void OnOscMessage(const juce::OSCMessage& message);
    void OnOscStatus(Osc::Connection::Status status);
    void Post(std::function<void(CambrelFirmwareUpdater&)> action);
    void SetState(int s);
    int Step();
    void StartUpload();
    void StartInstall();
    void Finish(FirmwareUpdater::State value);
    juce::String ImageAddress(const juce::String& manifestValue) const;

    CambrelDevices& devices;
    const Options options;
    const juce::File folder;
    platform::Clock& clock;
    std::shared_ptr<CambrelFirmwareUpdater*> alive;
    // The updater's time-slice thread, started by the first StartUpdate: an updater that never
    // runs an update starts no thread. It says when its loop has ended, so that stopping it
    // waits for exactly that: juce::Thread::stopThread alone looks at the thread every 2 ms.
    class Worker final : public juce::TimeSliceThread
    {
    public:
        Worker() : juce::TimeSliceThread("CambrelFirmwareUpdater") {}
        ~Worker() override;
        // Asks the loop to end, waits up to timeoutMs for it, then stops the thread.
        void Stop(int timeoutMs);

    private:
        void run() override;

        juce::WaitableEvent loopEnded;
    };
    Worker thread;
    Osc::TcpConnection osc;
    CambrelSFTPClient sftp;

    // Message thread: the number of the newest attempt to open the link.
    int linkAttempt = 0;
    std::atomic<int> state { 0 };
    std::atomic<std::int64_t> stateSince { 0 };
    std::atomic<bool> uploadFailed { false }, uploadFinished { false }, uploadStarted { false };
    std::atomic<bool> installPosted { false };
    juce::String remotePath, queuedRemotePath;
    std::atomic<int> installProgress { 0 };
    std::atomic<bool> installFailed { false }, installDone { false };
    std::atomic<int> channel { 0 };
    std::int64_t lastTick = 0;

    // The updater thread's, until the upload: the running download and the checked image.
    std::mutex imageLock;
    std::unique_ptr<ArchiveDownload> downloadTask;
    std::unique_ptr<platform::FileDescriptorInputStream> image;
    // Copies of the channel's manifest values for the updater thread, taken at StartUpdate.
    juce::String channelUrl, channelMd5;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelFirmwareUpdater)
};
