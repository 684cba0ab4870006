// The registry of present devices.
//
// 32 entries, each free (the free key: id 0xFFFFFFFF, type 0) or holding one device: a HID
// device of the maker, a console storage volume found without its console (type 4), a
// transmitter reached through a receiver (types 19 and 20) or a video console found on the
// network. An entry keeps its index for the session's lifetime; it owns the device model built
// for its device and two input-level objects. Pages learn of devices only through the signals
// below and look entries up by UID; a look-up that finds nothing hands back a shared default.
//
// Timers of the one juce::MultiTimer, all 500 ms on the message thread: 0-31 the storage-mode
// watch of the entry with that index, 32 the transmitter-through polling, 33 the volume scan
// (started by the constructor, never stopped). Every time-out reads the session's clock, a
// monotonic one, so that a change of the wall clock neither ends nor stretches a wait.
//
// The volume scan reads the mount table: a volume counts when it is mounted directly below one
// of the volume roots (by default the folders udisks mounts the user's removable media in), is
// not the root itself, sits on a USB block device, and holds a top-level folder "Sonvex" or
// "pads". A console's volume is matched by the console's serial number through sysfs; a match
// sets the console model's storage volume and transfer-mode mirror and nothing else: the scan
// never ejects a volume and never writes the console's transfer mode. A volume that no
// console claims becomes a type-4 entry.
//
// A video console found on the network becomes entry (29, its discovery key) with a `Cambrel`
// as its model, bound by ChainCambrel; a console older than the minimum version is refused
// with firmwareUpdateRequired (a self-declared simulator only skips that on 127.0.0.1).
//
// Construction starts the video console discovery, builds the video console's updater (which
// reads its manifest within the limits of its HTTPS options: a server that is down, stalls or
// answers nonsense leaves the minimum version as it was) and offers the HID devices already
// present last.
//
// An arriving HID device is checked before it gets an entry: the product table and the firmware
// version list decide at once; a device of the wireless systems is asked over report 1 on a
// worker (up to four exchanges of 2 s each), and its arrival goes on on the message thread when
// the answer or the time-out is in, provided the device was neither removed nor refreshed
// meanwhile. The answer is kept for the pages until the device goes or is asked again.
//
// Every connection the session makes into a longer-lived object is scoped, and
// work it posts to the message loop holds only a weak reference, so nothing reaches a
// destroyed session. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "devices/DeviceQuestions.h"
#include "platform/AudioDevices.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "session/CommsTargeteable.h"
#include "session/LumoCameraPresets.h"
#include "session/SessionInfo.h"
#include "transport/HidDevices.h"
#include "transport/HidSyncMultiClientConnection.h"
#include "transport/MassStorageVolume.h"
#include "transport/OscConnection.h"
#include "transport/SyncMultiClient.h"
#include "update/FirmwareUpdater.h"
#include "videoconsole/discovery/CambrelDevices.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"
#include "videoconsole/update/CambrelFirmwareUpdaterOptions.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CommsInputDevice;
class FirmwareStateQuestions;
class Cambrel;
class CambrelLayouts;
class CambrelFirmwareUpdater;
class CambrelMetersClient;
class WirelessTxThruDevice;

class Session : public juce::MultiTimer
{
public:
    static constexpr int deviceCount = 32;
    static constexpr int txThruTimerId = deviceCount;
    static constexpr int volumeScanTimerId = deviceCount + 1;
    static constexpr int timerIntervalMs = 500;

    struct Device
    {
        Device();
        // The second input device goes first, then the first, then the model, then the rest.
        ~Device();

        SessionInfo info;
        std::unique_ptr<CommsTargeteable> model;
        std::array<std::unique_ptr<CommsInputDevice>, 2> inputDevices;
        // What the factory connected for this entry: the relay and storage slots and the input
        // level links; cleared when the entry is freed.
        std::vector<sigslot::scoped_connection> links;

        JUCE_DECLARE_NON_COPYABLE(Device)
    };

    // What the session reaches of the machine. The defaults are the machine's own.
    struct Options
    {
        // Times the session's own waits (storage watch, transmitter-through polling); the
        // steady clock when null.
        platform::Clock* clock = nullptr;
        // Handed to the device models for their request waits; the steady clock when null.
        platform::Clock* deviceClock = nullptr;
        // The computer's audio devices, for the input-level objects; the system's when null.
        platform::AudioDevices* audioDevices = nullptr;
        // The folders volumes are mounted in; empty: /media/<user> and /run/media/<user>.
        std::vector<std::string> volumeRoots;
        // Mount table, sysfs and /dev the volume scan and matching read; the space of a volume
        // found, as the storage panel asks it.
        MassStorageEnvironment storage;
        CambrelDevices::Options discovery;
        CambrelFirmwareUpdaterOptions cambrelUpdater;
        // False: the discovery thread is built but not started (tests that need no network).
        bool startDiscovery = true;
        // Handed to each video console object: its control link (the console's port by
        // default) and its file transfer (which needs the settings folder of the pinned host
        // keys and the login to connect at all).
        Osc::TcpConnection::Options cambrelOsc;
        CambrelSFTPClient::Options cambrelTransfer;
        // How the audio consoles' HID links pace what they send (a real console's pace when
        // left as it is).
        HidSyncMultiClientConnection::Timing consoleLink;
        // The TCP port of the video console's live picture (RTSP); the console's own unless a
        // test serves it elsewhere.
        int cambrelPreviewPort = 5540;
        // Gives the camera presets' table once, when the session is made; the built-in sheet,
        // read then, when empty. Start-up reads the sheet on a worker while it waits for the
        // update service and hands the table over here.
        std::function<std::unique_ptr<LumoCameraPresets>()> cameraPresets;
        // Gives the registry's entries once, when the session is made (as MakeEntries makes
        // them); made then, when empty. The entries hold every family's record, some 10 MB
        // that take a while to touch for the first time: start-up makes them on a worker while
        // it waits for the update service.
        std::function<std::vector<Device>()> entries;
    };

    // The registry's deviceCount entries, all free, with no model or input device yet. Touches
    // nothing of a session or of the message thread, so it may run on any thread.
    static std::vector<Device> MakeEntries();

    Session(HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property_Base<bool>& appSuspended);
    Session(HidDevices& hidDevices, FirmwareUpdater& firmwareUpdater, Property_Base<bool>& appSuspended,
            Options options);
    ~Session() override;

    // Registry. Slots and operations of the message thread.
    void OnHidDeviceAdded(int hidId);
    void OnHidDeviceRemoved(int hidId);
    void OnHidDevicesRemoved(std::vector<int> ids);
    // Takes a device in again after it restarted (an update, a format, its storage mode): its
    // firmware state is checked again (for a wireless device, asked on a worker) and then its
    // entry follows it; `afterwards` runs once that is done, on the message thread (not when the
    // device goes or is refreshed again meanwhile).
    void RefreshDevice(int hidId, std::function<void()> afterwards = {});
    void AddDevice(BaseSessionInfo::UID uid);
    void RemoveDevice(BaseSessionInfo::UID uid);
    bool TransmitterNeedsUpdate(BaseSessionInfo::UID uid);
    // Whether HID device `hidId` must be updated before it is used, as far as the session
    // knows: the checks that need no answer decide at once; for an asked wireless device, its
    // last answer. Unknown while a question is out or before any; `askIfUnknown` then asks
    // (on a worker, as an arrival does) and `firmwareStateAnswered` tells when the answer is in.
    std::optional<bool> FirmwareUpdateRequired(int hidId, bool askIfUnknown = false);
    // Whether the session is waiting for the answer of HID device `hidId`.
    bool IsAskingFirmwareState(int hidId) const;
    // How many firmware questions still run on the workers, dropped ones included; at 0 every
    // answer is on its way to the message thread.
    int FirmwareQuestionsRunning() const;
    // How many wireless models of present devices still wait for what their refresh reads on
    // their workers; at 0 every entry holds its device's values.
    int WirelessRefreshesPending() const;
    WirelessTxThruDevice* FindTxThru(BaseSessionInfo::UID uid);
    void OnTxThruChanged(bool present, int receiverHidId, int index);
    // The model's binding, the receiver relay setup and the transmitter storage setup of a
    // filled entry.
    void Chain(Device& device);

    // Suspension, firmware updates, the video console's discovery.
    //
    // `suspended` is set while the computer sleeps or while anyone holds it: a window whose jobs
    // restart devices holds it so that the session takes in none of them until the jobs end.
    // Each holder is counted once; the flag drops only when the computer is awake and every
    // holder has let go. Waking never ends a hold, and a hold never stops the session following
    // a firmware update: only sleep does.
    void HoldSuspended(const void* holder, bool held);
    bool IsAsleep() const { return asleep; }
    void OnSuspendedChanged(bool value);
    void OnResumed(bool value);
    void OnFirmwareUpdateStart(FirmwareUpdater::State);
    void OnFirmwareUpdateEnd(FirmwareUpdater::State);
    void OnCambrelDiscovered(int key);
    void OnCambrelLost(int key);
    void OnCambrelChanged(int key);

    // Look-ups by UID: the first entry whose UID equals `uid` in both halves, else a shared
    // default that reaches no device.
    using DeviceIterator = std::vector<Device>::iterator;
    static Device& FindDevice(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid);
    Device& FindDevice(BaseSessionInfo::UID uid) { return FindDevice(devices.begin(), devices.end(), uid); }
    static bool IsDeviceReady(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid);
    static CambrelLayouts& GetCambrelLayouts(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid);
    static CambrelMetersClient& GetCambrelMetersClient(DeviceIterator first, DeviceIterator last,
                                                       BaseSessionInfo::UID uid);
    CambrelSFTPClient& GetCambrelSFTPClient(BaseSessionInfo::UID uid);
    static Osc::Connection& GetCambrelOSC(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid);

    // The UIDs of the connected entries, by type and then id, both compared as signed 32-bit
    // numbers.
    std::vector<BaseSessionInfo::UID> GetActiveDeviceUids() const;

    // Transmitters reached through a receiver: push the session's values (an empty list: every
    // UID out of step), or take the transmitters' own values back.
    void StartTxThruPolling(const std::vector<BaseSessionInfo::UID>& uids);
    void RefreshTxThru();

    void timerCallback(int timerId) override;
    // Whether the volume scan's look at the mounted volumes is still out; once it is not, what
    // it found has been applied.
    bool VolumeLookOut() const { return volumeLookOut; }

    // The storage-state handler of transmitter entry `index`.
    void OnMassStorageStateChanged(MassStorageState state, int index);

    sigslot::signal_st<BaseSessionInfo::UID> firmwareUpdateRequired;
    sigslot::signal_st<BaseSessionInfo::UID> firmwareUpdateAvailable;
    sigslot::signal_st<BaseSessionInfo::UID> deviceChanged;
    // A device's firmware state answer came in (its HID id), after the session acted on it.
    sigslot::signal_st<int> firmwareStateAnswered;
    sigslot::signal_st<> unusedSignal;
    Property_Base<std::vector<int>> removedHidIds;
    Property_Base<bool> suspended { false };
    Property_Base<std::vector<BaseSessionInfo::UID>> txThruOutOfStep;
    sigslot::signal_st<BaseSessionInfo::UID> txThruAdded;
    sigslot::signal_st<BaseSessionInfo::UID> txThruRemoved;
    HidDevices& hidDevices;
    std::vector<int> pendingRefreshIds;
    std::vector<int> outdatedFirmwareIds;
    std::vector<BaseSessionInfo::UID> pendingTxThru;
    bool signalsSuppressed = false;
    std::vector<std::int64_t> volumePollStart;
    // Per entry, the look for its transmitter's volume that is out (0: none); a later look or a
    // new watch makes an answer that comes after it answer nobody.
    std::vector<std::uint64_t> storageLookOut;
    std::uint64_t nextStorageLook = 1;
    FirmwareUpdater& firmwareUpdater;
    Property_Base<bool>& appSuspended;
    std::unique_ptr<LumoCameraPresets> cameraPresets;
    std::unique_ptr<SyncMultiClient> syncClient;
    // Where the audio consoles are reached over the network: the address and the port.
    juce::String consoleAddress;
    int consolePort = 0;
    std::vector<juce::String> consoleVolumePaths;
    std::vector<juce::String> padsVolumePaths;
    std::unique_ptr<CambrelDevices> cambrelDevices;
    std::unique_ptr<CambrelFirmwareUpdater> cambrelUpdater;
    std::vector<Device> devices;
    std::vector<std::int64_t> timerStart;
    int updatingHidId = -1;

    // The session's clock, in milliseconds.
    std::int64_t NowMs() const { return clock.nowMs(); }
    // What the session was built with.
    const Options& GetOptions() const { return options; }

protected:
    const Options options;

private:
    // What goes on when a device's firmware state answer comes in.
    enum class AfterAnswer
    {
        nothing,
        arrival,
        refresh
    };
    void AskFirmwareState(int hidId, AfterAnswer then);
    void OnFirmwareStateAnswered(int hidId, bool required);
    // Whether an arrival held for its answer may still go on: the session takes devices in, the
    // device is there and neither removed nor waiting for a refresh.
    bool ArrivalMayGoOn(int hidId);
    // The rest of an arrival once the firmware state is known.
    void ArriveChecked(int hidId, bool required);
    // The rest of a refresh once the firmware state is known.
    void RefreshChecked(int hidId, bool required);

    void AttachInputDevices(Device& device, int index);
    void UnlinkInputDevices(Device& device);
    void ResetWirelessFields(Device& device, bool setClock);
    void StorageWatch(int index);
    // Writes a transmitter's storage-mode command on the session's worker, so that a request to
    // the device under way (its model's poll, a question), which holds the device for up to its
    // time-out, never holds the window. `onFailure` runs on the message thread when the command
    // could not be written. A later command for the same device drops one not yet written.
    void SendStorageModeCommand(int hidId, bool storageMode, std::function<void()> onFailure = {});
    // Looks at the mounted volumes off the message thread, one look at a time (a volume that does
    // not answer holds only that look), and applies what it found on the message thread.
    void ScanVolumes();
    // Looks for the transmitter volume of entry `index` off the message thread, and applies
    // what it found there (ApplyTransmitterVolume) while the storage watch still waits for it.
    void LookForTransmitterVolume(int index);
    void ApplyTransmitterVolume(int index, std::uint64_t look, const juce::String& volume);
    // What a look at the mounted volumes found: the console and pad folders on USB volumes below
    // the volume roots, the mount sources it knows to be USB or not, and for each console serial
    // number asked about, the folders that lie on that console's own volume.
    struct VolumeFindings
    {
        std::vector<juce::String> consoles, pads;
        std::map<std::string, bool> usbSources;
        std::map<juce::String, std::vector<juce::String>> foldersOf;
    };
    // Off the message thread: it touches the mount table, sysfs and the volumes. Copies only.
    static VolumeFindings LookAtVolumes(const std::vector<std::string>& roots, const MassStorageEnvironment& env,
                                        const std::map<std::string, bool>& knownUsbSources,
                                        const std::vector<juce::String>& consoleSerials);
    void ApplyVolumeFindings(const VolumeFindings& found);
    void TxThruPollingTick();
    void RunOutdatedFirmwareStep(Device& device, int id);
    // Unlinks a video console entry from its console object and deletes the object.
    void DetachCambrel(Device& device);
    // Sets `suspended` from the sleep state and the holders.
    void PublishSuspended();
    int IndexOf(const Device& device) const { return (int) (&device - devices.data()); }

    platform::Clock& clock;
    std::unique_ptr<platform::AudioDevices> ownAudioDevices;
    platform::AudioDevices& audioDevices;
    std::vector<std::string> volumeRoots;
    // Which mount sources sit on a USB block device, as far as the scan has looked.
    std::map<std::string, bool> usbSources;
    // Whether a look at the mounted volumes is out.
    bool volumeLookOut = false;
    std::vector<sigslot::scoped_connection> connections;
    // The computer's sleep state as the posted reaction last saw it, and who holds `suspended`.
    bool asleep = false;
    std::vector<const void*> suspendHolders;
    std::unique_ptr<FirmwareStateQuestions> firmwareQuestions;
    std::unique_ptr<DeviceQuestions> storageCommands;
    // What waits for each question out, and the answers in, by HID id.
    std::map<int, AfterAnswer> firmwareWaits;
    std::map<int, bool> firmwareAnswers;
    // What runs once the refresh waiting for its answer is done, by HID id.
    std::map<int, std::function<void()>> afterRefresh;
    // Posted work holds a weak reference to this; the destructor drops it first.
    std::shared_ptr<Session*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Session)
};


// The session's copy of the state of the video console `uid` among `devices`; for any UID that
// names no present video console (the no-device UID included), one default record, built on
// first use, that reaches no console. The reference is valid while the console is present:
// pages look the record up again in each handler instead of keeping it.
CambrelInfo& findCambrelInfo(std::vector<Session::Device>& devices, BaseSessionInfo::UID uid);
