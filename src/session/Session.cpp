/*
 * Keeps a fixed table of device entries in step with the HID devices, relayed transmitters,
 * console volumes and video consoles that come and go. An arriving HID device passes a firmware
 * check, takes a free entry, gets a model and is chained to the entry's record; removal undoes
 * this in reverse and frees the entry. Updates, suspension and storage mode detach a model by
 * setting its device index to -1, and a refresh attaches it again. Looks at volumes run on threads
 * of their own with copied data, and their answers are checked against the present state on the
 * message thread.
 */
#include "session/Session.h"

#include "console/Bravix.h"
#include "console/SyncTreeDevice.h"
#include "console/Vocalo.h"
#include "core/TextOfBytes.h"
#include "devices/CommsInputDevice.h"
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DeviceVolumes.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "platform/Volumes.h"
#include "session/FirmwareStateChecks.h"
#include "session/ModelBindings.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareVersion.h"
#include "videoconsole/model/PropertyLinks.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>
#include <limits>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using UID = BaseSessionInfo::UID;

// An entry whose uid equals the default-constructed UID is free. AddDevice and the volume code
// search for it, and RemoveDevice puts it back; the entry object itself stays in the table.
constexpr UID freeKey {};

bool isConsoleType(std::uint32_t t) { return t >= 1 && t <= 3; }
bool isReceiverType(std::uint32_t t) { return t == 5 || t == 7 || t == 10 || t == 13 || t == 15 || t == 17; }
bool isTransmitterType(std::uint32_t t)
{
    return t == 6 || t == 8 || t == 11 || t == 12 || t == 14 || t == 16 || t == 18;
}
// Exactly the union of the receiver and transmitter types: 9 is in neither, and the relayed types
// 19 and 20 are left out. Code that means relayed transmitters too has to ask isRelayedType as
// well.
bool isWirelessType(std::uint32_t t) { return (t >= 5 && t <= 8) || (t >= 10 && t <= 18); }
// 19 stands for a receiver's first relay slot and 20 for its second. The id of such a uid is the
// receiver's HID id, so it is not unique without the type.
bool isRelayedType(std::uint32_t t) { return t == 19 || t == 20; }

// Links a device-side property with its session field: the field takes the device's value, a
// page's write reaches the device unconditionally and a device change the field (chain, whose
// forward link stops a NaN that has come round).
template <typename T>
void linkBothWays(Property_Base<T>& device, Property_Base<T>& field, ConnectionList& links)
{
    chain(device, field, &links);
}

// Seconds since 1970 on the computer's local wall clock.
std::uint32_t localClockSeconds()
{
    // The offset is found by reading the UTC fields back as local time. Two hours east of UTC,
    // with `now` at 1000000, mktime gives 992800, the difference is 7200 and the result 1007200.
    const std::time_t now = std::time(nullptr);
    std::tm utc {};
    gmtime_r(&now, &utc);
    // gmtime_r leaves 0 here, which would make mktime assume standard time and lose the summer
    // hour. With -1 it decides from the zone's rules.
    utc.tm_isdst = -1;
    const std::time_t asLocal = std::mktime(&utc);
    return (std::uint32_t) (now + (now - asLocal));
}

// The clock the device models and the firmware checks wait for device answers on.
platform::Clock& deviceClockOf(const Session::Options& o)
{
    return o.deviceClock != nullptr ? *o.deviceClock : platform::systemClock();
}

std::uint32_t comparableVersion(const HidVersion& v)
{
    return ((std::uint32_t) v.major << 16) | ((std::uint32_t) v.minor << 8) | v.patch;
}

// Whether the entry stands for the HID device `hidId`. A storage volume's id is its entry's index
// and a video console's its network key: neither is a HID id, whatever its number.
bool holdsHidDevice(const Session::Device& d, int hidId)
{
    const auto t = d.info.uid.type;
    // A relayed transmitter carries its receiver's HID id, so its entry matches as well as the
    // receiver's. Callers that must tell the two apart look at the type.
    return (int) d.info.uid.id == hidId && t != BaseSessionInfo::ConsoleStorage && t != BaseSessionInfo::Cambrel;
}

// An index of -1 leaves an input without a device. Only a Quillo has its second input driven; for
// the other types that object exists but is left alone.
void setInputDeviceIndexes(Session::Device& d, int index)
{
    if (d.inputDevices[0] != nullptr)
        d.inputDevices[0]->deviceIndex.set(index);
    if (d.info.uid.type == BaseSessionInfo::Quillo && d.inputDevices[1] != nullptr)
        d.inputDevices[1]->deviceIndex.set(index);
}

bool isDirectory(const std::string& path)
{
    struct stat st {};
    // stat follows symbolic links, so a link to a directory counts as one. A failure of any kind
    // counts as no directory.
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<std::string> defaultVolumeRoots()
{
    std::string user;
    // The name becomes one path component, so a name with a slash is refused: it would move the
    // root to another depth, and LookAtVolumes accepts only mount points directly below a root.
    if (const char* name = ::getenv("USER"); name != nullptr && *name != 0 && std::strchr(name, '/') == nullptr)
        user = name;
    // Without a root no mount point passes the test in LookAtVolumes, so the scan still runs but
    // finds no folders.
    if (user.empty())
        return {};
    return { "/media/" + user, "/run/media/" + user };
}

} // namespace

Session::Device::Device() = default;

// The links join the inputs to the record, so they are cut before the inputs go. No relay is
// handed to UnchainModel, because a relay belongs to the receiver's model in another entry, which
// may already be gone.
Session::Device::~Device()
{
    links.clear();
    inputDevices[1].reset();
    inputDevices[0].reset();
    // Nothing the model does while it goes reaches the record.
    UnchainModel(info, model.get(), nullptr);
    model.reset();
}

std::vector<Session::Device> Session::MakeEntries()
{
    // The table has its full size from the start and is not grown or reordered while the session
    // runs. Timer ids, the per-entry vectors, the captured indexes and references held across
    // nested AddDevice calls depend on that.
    return std::vector<Device>((std::size_t) deviceCount);
}

Session::Session(HidDevices& hid, FirmwareUpdater& updater, Property_Base<bool>& app)
    : Session(hid, updater, app, Options {})
{
}

// Members are initialised in the order of their declaration, and several read earlier ones:
// `clock` and `volumeRoots` read `options`, and `audioDevices` may refer to what `ownAudioDevices`
// owns. `alive` holds a pointer to the session; posted callbacks keep weak copies of it to learn
// whether the session still exists.
Session::Session(HidDevices& hid, FirmwareUpdater& updater, Property_Base<bool>& app, Options o)
    : hidDevices(hid),
      firmwareUpdater(updater),
      appSuspended(app),
      options(std::move(o)),
      clock(options.clock != nullptr ? *options.clock : platform::systemClock()),
      ownAudioDevices(options.audioDevices == nullptr ? platform::createSystemAudioDevices() : nullptr),
      audioDevices(options.audioDevices != nullptr ? *options.audioDevices : *ownAudioDevices),
      volumeRoots(options.volumeRoots.empty() ? defaultVolumeRoots() : options.volumeRoots),
      alive(std::make_shared<Session*>(this))
{
    firmwareQuestions = std::make_unique<FirmwareStateQuestions>(hidDevices, deviceClockOf(options));
    storageCommands = std::make_unique<DeviceQuestions>("Storage mode", 1, [&hid = hidDevices] { hid.WakeWaiters(); });
    if (options.cameraPresets)
        cameraPresets = options.cameraPresets();
    if (cameraPresets == nullptr)
        cameraPresets = LumoCameraPresets::BuiltIn();
    syncClient = std::make_unique<SyncMultiClient>();

    cambrelDevices = std::make_unique<CambrelDevices>(options.discovery);
    if (options.startDiscovery)
        cambrelDevices->Start();
    // Reads the video console's manifest within the limits of its HTTPS options.
    cambrelUpdater = std::make_unique<CambrelFirmwareUpdater>(*cambrelDevices, options.cambrelUpdater);

    updatingHidId = -1;
    if (options.entries)
        devices = options.entries();
    // A supplied table is used only with exactly deviceCount entries. Any other size is replaced
    // by a fresh table, since the timer ids are laid out for that count.
    if (devices.size() != (std::size_t) deviceCount)
        devices = MakeEntries();
    for (auto& d : devices)
    {
        d.inputDevices[0] = std::make_unique<CommsInputDevice>(hidDevices, audioDevices);
        d.inputDevices[1] = std::make_unique<CommsInputDevice>(hidDevices, audioDevices);
        timerStart.push_back(0);
        volumePollStart.push_back(0);
        storageLookOut.push_back(0);
    }
    // One slot more than there are entries: StartTxThruPolling keeps the start of the relay wait
    // in it, under txThruTimerId.
    timerStart.push_back(0);

    connections.emplace_back(removedHidIds.changed.connect(
        [this](const std::vector<int>& ids) { OnHidDevicesRemoved(ids); }));
    connections.emplace_back(suspended.changed.connect([this](bool v) { OnResumed(v); }));
    connections.emplace_back(hidDevices.deviceAdded.connect([this](int id) { OnHidDeviceAdded(id); }));
    connections.emplace_back(hidDevices.deviceRemoved.connect([this](int id) { OnHidDeviceRemoved(id); }));
    connections.emplace_back(
        firmwareUpdater.stateChanged.connect([this](FirmwareUpdater::State s) { OnFirmwareUpdateStart(s); }));
    connections.emplace_back(
        firmwareUpdater.finished.connect([this](FirmwareUpdater::State s) { OnFirmwareUpdateEnd(s); }));
    connections.emplace_back(appSuspended.changed.connect([this](bool v) { OnSuspendedChanged(v); }));

    // This only posts its work, so the devices offered at the end of the constructor are added
    // before it runs. That is why AddDevice reads appSuspended itself when it chooses the index.
    OnSuspendedChanged(appSuspended.get());
    startTimer(volumeScanTimerId, timerIntervalMs);

    connections.emplace_back(cambrelDevices->deviceFound.connect([this](int key) { OnCambrelDiscovered(key); }));
    connections.emplace_back(cambrelDevices->deviceLost.connect([this](int key) { OnCambrelLost(key); }));
    connections.emplace_back(cambrelDevices->deviceChanged.connect([this](int key) { OnCambrelChanged(key); }));

    // Devices listed before the slots above were connected are offered here by hand, through the
    // same path as later arrivals.
    for (int id : hidDevices.GetDeviceIds())
        OnHidDeviceAdded(id);
}

Session::~Session()
{
    // From here on a posted callback finds its weak pointer empty and does nothing. The volume
    // threads are detached and not waited for, so this is what keeps their answers away from a
    // session that is going.
    alive.reset();
    firmwareQuestions.reset();
    // A command under way is written before the transmitters are told to leave storage mode.
    storageCommands.reset();
    connections.clear();
    for (int t = 0; t <= volumeScanTimerId; ++t)
        stopTimer(t);

    for (auto& d : devices)
    {
        const auto t = d.info.uid.type;
        if ((t == 6 || t == 11 || t == 12 || t == 14) && d.model != nullptr)
        {
            // The command has to be prepared while the model exists but is sent after it has gone,
            // so only the returned id is carried over. -1 means there is nothing to send. The
            // static function is called directly because `storageCommands` has already been
            // destroyed.
            int storageModeOff = -1;
            if (auto* tx = dynamic_cast<WirelessTxDevice*>(d.model.get()); tx != nullptr && tx->deviceIndex.get() != -1)
                storageModeOff = tx->PrepareStorageModeCommand();
            d.links.clear();
            UnchainModel(d.info, d.model.get(), nullptr);
            // The model's own request to a silent transmitter ends as the model goes; only then
            // is the device's request lock free for the command.
            d.model.reset();
            if (storageModeOff != -1)
                WirelessTxDevice::SendStorageModeCommand(storageModeOff, hidDevices, false);
        }
    }
    cameraPresets.reset();
    timerStart.clear();
    // Video consoles: unlinked from their entries before either goes.
    for (auto& d : devices)
        if (d.info.uid.type == BaseSessionInfo::Cambrel)
            DetachCambrel(d);
    // Entries go one by one from the last to the first. This has to come before `syncClient` is
    // reset, since the console models were made with a reference to it.
    while (! devices.empty())
        devices.pop_back();
    // The updater was made with a reference to the video console devices, so it goes before them.
    cambrelUpdater.reset();
    cambrelDevices.reset();
    syncClient.reset();
}

//==============================================================================
// Registry

void Session::OnHidDeviceAdded(int hidId)
{
    // What arrives during suspension is dropped here without a note. OnResumed makes up for it by
    // offering every listed device that no entry holds.
    if (suspended.get())
        return;
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info)
        return;

    // A pending id belongs to a device that is expected to vanish and return, during an update or
    // on the way into storage mode. Its entry is kept, so its return is not an arrival;
    // RefreshDevice attaches it again later.
    if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), hidId) != pendingRefreshIds.end())
    {
        const Device* held = nullptr;
        for (auto& d : devices)
            if (holdsHidDevice(d, hidId))
            {
                held = &d;
                break;
            }
        const auto type = (std::uint32_t) BaseSessionInfo::typeOfProductId(info->productId);
        // A transmitter that returns while storage mode is still wanted and no volume has been
        // found is told once more to enter it. One with its charge case present is not.
        if (isTransmitterType(type) && held != nullptr && held->info.massStorageState.get() == MassStorageState::requested
            && held->info.storageVolume.get().isEmpty() && ! held->info.chargeCasePresent.get())
            SendStorageModeCommand(hidId, true);
        return;
    }
    const auto& removed = removedHidIds.get();
    if (std::find(removed.begin(), removed.end(), hidId) != removed.end())
        return;

    // Two of the three states settle the arrival at once. In the third the device has to be asked,
    // and the arrival goes on in OnFirmwareStateAnswered.
    switch (firmwareStateWithoutAsking(hidId, hidDevices))
    {
        case FirmwareState::current: ArriveChecked(hidId, false); break;
        case FirmwareState::updateRequired: ArriveChecked(hidId, true); break;
        case FirmwareState::askDevice: AskFirmwareState(hidId, AfterAnswer::arrival); break;
    }
}

// Repeats the conditions of OnHidDeviceAdded for an arrival that had to wait for an answer.
// Meanwhile the device may have gone, become pending or been put on the removed list, or the
// session may have been suspended.
bool Session::ArrivalMayGoOn(int hidId)
{
    if (suspended.get() || ! hidDevices.GetDeviceInfo(hidId))
        return false;
    if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), hidId) != pendingRefreshIds.end())
        return false;
    const auto& removed = removedHidIds.get();
    return std::find(removed.begin(), removed.end(), hidId) == removed.end();
}

// A device that requires an update is only announced and gets no entry. One with an optional
// update is announced and added as well.
void Session::ArriveChecked(int hidId, bool required)
{
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info)
        return;
    // Devices are offered repeatedly, for instance after a console's removal, so a device that
    // already has an entry must not take a second one. The signals are raised for it all the same.
    const bool held = std::any_of(devices.begin(), devices.end(), [hidId](const Device& d) { return holdsHidDevice(d, hidId); });
    const UID uid((std::uint32_t) BaseSessionInfo::typeOfProductId(info->productId), (std::uint32_t) hidId);

    if (required)
    {
        firmwareUpdateRequired(uid);
        return;
    }
    const auto offered = firmwareUpdater.dataSource.GetAvailableVersion(info->productId);
    // Here the major number is lowest: version 1.2.3 becomes 0x030201. isNewerFirmwareAvailable is
    // given this form, which must not be mixed with that of comparableVersion.
    const std::uint32_t packed = (std::uint32_t) offered.major | ((std::uint32_t) offered.minor << 8)
                                 | ((std::uint32_t) offered.patch << 16);
    if (isNewerFirmwareAvailable(hidId, hidDevices, packed))
        firmwareUpdateAvailable(uid);

    if (! held)
        AddDevice(uid);
}

// There is at most one question out per device. The old answer is dropped and the purpose recorded
// before Ask is called, so that OnFirmwareStateAnswered finds the purpose however soon the answer
// comes. Example: an arrival that meets a page's look-up upgrades it, while one that meets a
// refresh changes nothing.
void Session::AskFirmwareState(int hidId, AfterAnswer then)
{
    if (firmwareQuestions->IsAsking(hidId))
    {
        // The question out serves this caller too; an arrival or a refresh outranks a page's
        // look-up, and a refresh is not turned into an arrival.
        auto& waiting = firmwareWaits[hidId];
        if (waiting == AfterAnswer::nothing)
            waiting = then;
        return;
    }
    firmwareAnswers.erase(hidId);
    firmwareWaits[hidId] = then;
    firmwareQuestions->Ask(hidId, [this, hidId](bool required) { OnFirmwareStateAnswered(hidId, required); });
}

void Session::OnFirmwareStateAnswered(int hidId, bool required)
{
    // The purpose is taken out of the map before it is acted on, since acting on it can lead to a
    // new question for the same id. An id without an entry counts as a mere look-up.
    const auto it = firmwareWaits.find(hidId);
    const auto then = it != firmwareWaits.end() ? it->second : AfterAnswer::nothing;
    if (it != firmwareWaits.end())
        firmwareWaits.erase(it);
    // The answer is kept only for a device that is still listed; one that has gone gets no stale
    // answer that a later device with the same id could meet.
    if (hidDevices.GetDeviceInfo(hidId))
        firmwareAnswers[hidId] = required;
    if (then == AfterAnswer::arrival && ArrivalMayGoOn(hidId))
        ArriveChecked(hidId, required);
    else if (then == AfterAnswer::refresh)
    {
        // Moved out first, because RefreshChecked may go through OnHidDeviceRemoved, which erases
        // the stored callback. It therefore runs even when the refresh ended in a removal.
        auto afterwards = std::move(afterRefresh[hidId]);
        afterRefresh.erase(hidId);
        RefreshChecked(hidId, required);
        if (afterwards)
            afterwards();
    }
    firmwareStateAnswered(hidId);
}

// An empty result means "not known yet". With `askIfUnknown` the question is put without a
// follow-up: the answer is stored, `firmwareStateAnswered` is raised and a second call then
// returns the value. What can be told without asking comes before a stored answer.
std::optional<bool> Session::FirmwareUpdateRequired(int hidId, bool askIfUnknown)
{
    switch (firmwareStateWithoutAsking(hidId, hidDevices))
    {
        case FirmwareState::current: return false;
        case FirmwareState::updateRequired: return true;
        case FirmwareState::askDevice: break;
    }
    if (const auto it = firmwareAnswers.find(hidId); it != firmwareAnswers.end())
        return it->second;
    if (askIfUnknown)
        AskFirmwareState(hidId, AfterAnswer::nothing);
    return std::nullopt;
}

bool Session::IsAskingFirmwareState(int hidId) const
{
    return firmwareQuestions->IsAsking(hidId);
}

int Session::FirmwareQuestionsRunning() const
{
    return firmwareQuestions->Running();
}

int Session::WirelessRefreshesPending() const
{
    int pending = 0;
    // A free entry has no model, and a dynamic_cast of null gives null, so such entries drop out
    // without a test of their own.
    for (const auto& d : devices)
        if (const auto* w = dynamic_cast<const WirelessDevice*>(d.model.get()); w != nullptr && w->IsRefreshPending())
            ++pending;
    return pending;
}

void Session::OnHidDeviceRemoved(int hidId)
{
    // Questions, purposes, answers and callbacks are dropped even for a pending device, whose
    // entry is kept just below. RefreshDevice takes the id off the pending list before it calls
    // this, which is how its call gets through to the removal.
    firmwareQuestions->Forget(hidId);
    firmwareWaits.erase(hidId);
    firmwareAnswers.erase(hidId);
    afterRefresh.erase(hidId);
    if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), hidId) != pendingRefreshIds.end())
        return;
    for (auto& d : devices)
    {
        // Copied, because RemoveDevice overwrites the entry's uid and the console test below still
        // needs the type. Relayed entries are passed over: they share the receiver's id and go
        // when RemoveDevice handles the receiver.
        const auto uid = d.info.uid;
        if (isRelayedType(uid.type))
            continue;
        if (holdsHidDevice(d, hidId))
            RemoveDevice(uid);
        // For a console entry every listed HID device is offered again, whichever device went. The
        // `held` test in ArriveChecked keeps those that have an entry from being added twice.
        if (isConsoleType(uid.type))
            for (int id : hidDevices.GetDeviceIds())
                OnHidDeviceAdded(id);
    }
}

void Session::OnHidDevicesRemoved(std::vector<int> ids)
{
    for (int id : ids)
        OnHidDeviceRemoved(id);
}

void Session::AddDevice(UID uid)
{
    // A relayed transmitter does not pass through ArriveChecked, so its firmware is compared here
    // with the version its relay reports. An outdated one gets no entry.
    if (isRelayedType(uid.type) && TransmitterNeedsUpdate(uid))
    {
        firmwareUpdateRequired(uid);
        return;
    }
    // The first free entry is taken. When the table is full the device is left out and no signal
    // is raised.
    auto free = std::find_if(devices.begin(), devices.end(), [](const Device& d) { return d.info.uid == freeKey; });
    if (free == devices.end())
        return;
    auto& d = *free;
    d.info.uid = uid;
    const auto info = hidDevices.GetDeviceInfo((int) uid.id);
    if (! info)
        return;

    // For a relayed transmitter `uid.id` is the receiver's, so these three values are the
    // receiver's at first. Chain replaces the serial number and the version with the relay's own.
    d.info.name.set(info->name);
    d.info.serialNumber = info->serialNumber;
    d.info.firmwareVersion = { info->version.major, info->version.minor, info->version.patch };
    d.links.clear();
    d.model.reset();

    // During suspension the model is built without a device. The task posted by OnSuspendedChanged
    // gives it the id on waking.
    const int index = appSuspended.get() ? -1 : (int) uid.id;
    auto& hid = hidDevices;
    auto* deviceClock = &deviceClockOf(options);
    // The models' request waits run on the device clock.
    const auto withClock = [&](auto model) {
        // Set right after construction and so before the model gets its device index, so that
        // waits begun by the index already use this clock.
        model->SetClock(*deviceClock);
        return model;
    };
    // NaN stands for "no level to set", since 0 would be a real level. Only the fifth-generation
    // Feldo step replaces it.
    float firstLevel = std::numeric_limits<float>::quiet_NaN();
    using T = BaseSessionInfo::Type;
    switch (uid.type)
    {
        case 1:
        case 2:
        {
            auto console = std::make_unique<Bravix>(*syncClient, juce::IPAddress(consoleAddress), consolePort, hid);
            console->linkTiming = options.consoleLink;
            console->clock = &clock;
            d.model = std::move(console);
            break;
        }
        case 3:
        {
            auto console = std::make_unique<Vocalo>(*syncClient, juce::IPAddress(consoleAddress), consolePort, hid);
            console->linkTiming = options.consoleLink;
            console->clock = &clock;
            d.model = std::move(console);
            break;
        }
        case T::LumoRx: d.model = withClock(std::make_unique<LumoRx>(hid, *cameraPresets, false)); break;
        case T::LumoTx: d.model = withClock(std::make_unique<LumoTx>(hid)); break;
        case T::DovraRx: d.model = withClock(std::make_unique<DovraRx>(hid, false)); break;
        case T::DovraTx: d.model = withClock(std::make_unique<DovraTx>(hid)); break;
        case 10: d.model = withClock(std::make_unique<SkarnRx>(hid, *cameraPresets, false, false)); break;
        case 11:
        case 12: d.model = withClock(std::make_unique<SkarnTx>(hid)); break;
        case 13: d.model = withClock(std::make_unique<SkarnRx>(hid, *cameraPresets, false, true)); break;
        case T::Talvo: d.model = withClock(std::make_unique<Talvo>(hid)); break;
        case T::FennikRx: d.model = withClock(std::make_unique<FennikRx>(hid, false)); break;
        case T::FennikTx: d.model = withClock(std::make_unique<FennikTx>(hid)); break;
        case T::CinvarRx: d.model = withClock(std::make_unique<CinvarRx>(hid, false)); break;
        case T::CinvarTx: d.model = withClock(std::make_unique<CinvarTx>(hid)); break;
        case T::Quillo: d.model = withClock(std::make_unique<Quillo>(hid, SorvikFx::FxEnable(0), -1)); break;
        case T::Optrel: d.model = withClock(std::make_unique<Optrel>(hid, SorvikFx::FxEnable(0), -1)); break;
        case T::Jinto: d.model = withClock(std::make_unique<Jinto>(hid, SorvikFx::FxEnable(0), -1)); break;
        case T::Orvin: d.model = withClock(std::make_unique<Orvin>(hid, SorvikFx::FxEnable(1), -1, true)); break;
        case T::Kovra: d.model = withClock(std::make_unique<Kovra>(hid, SorvikFx::FxEnable(0), -1)); break;
        case T::Hobra: d.model = withClock(std::make_unique<Hobra>(hid, SorvikFx::FxEnable(0), -1)); break;
        case T::Casko: d.model = withClock(std::make_unique<CaskoUsb>(hid, SorvikFx::FxEnable(1), -1)); break;
        case T::FeldoFifthGen: d.model = withClock(std::make_unique<FeldoFifthGen>(hid, SorvikFx::FxEnable(1))); break;
        // The relayed types and others not listed get no model. `d.model` stays null, which is why
        // it is tested or cast before each use below; a relayed transmitter is served by its
        // receiver's model.
        default: break;
    }

    // What the factory does before and after giving the model its device.
    const auto t = uid.type;
    // Cleared before the console gets its index: IsDeviceReady waits for `fullSync` and the volume
    // scan for `commsActive`, so neither may be true from the start.
    if (auto* console = dynamic_cast<SyncTreeDevice*>(d.model.get()))
    {
        console->commsActive.set(false);
        console->fullSync.set(false);
    }
    // For these types the step comes before the index, so that `resetPending` already stands when
    // a Plexo model gets its device. Casko and Feldo take their settings after the index. With -1
    // the step does nothing and the id stays listed.
    if (t == T::Jinto || t == T::Kovra || t == T::Hobra)
        RunOutdatedFirmwareStep(d, index);
    if (t == T::FeldoFifthGen)
    {
        // The list is searched for the id that this serial number gives with product 76, not for
        // the device's own id. It has to be searched here, because the step further down takes the
        // id off the list.
        const int companion = hidDeviceId(QuorVendorId, 76, info->serialNumber);
        if (std::find(outdatedFirmwareIds.begin(), outdatedFirmwareIds.end(), companion) != outdatedFirmwareIds.end())
            firstLevel = 24.0f;
    }
    if (d.model != nullptr)
        d.model->deviceIndex.set(index);
    if (auto* w = dynamic_cast<WirelessRxDevice*>(d.model.get()))
        w->pollingEnabled.set(true);
    if (t == T::Casko)
        RunOutdatedFirmwareStep(d, index);
    if (t == T::FeldoFifthGen)
    {
        RunOutdatedFirmwareStep(d, hidDeviceId(QuorVendorId, 76, info->serialNumber));
    }
    // Forgetting the applied folders makes the next findings with folders count as changed.
    // Otherwise a volume that was already mounted would not be tied to the new console.
    if (isConsoleType(t))
    {
        consoleVolumePaths.clear();
        padsVolumePaths.clear();
    }

    // Needs the uid and the model in place: for a receiver this adds its relayed transmitters
    // through nested AddDevice calls, and these find their relay by looking up this very entry.
    Chain(d);

    // Receivers were set polling before the binding; the other wireless models start only now that
    // they are chained.
    if (auto* w = dynamic_cast<WirelessDevice*>(d.model.get()); w != nullptr && ! isReceiverType(t))
        w->pollingEnabled.set(true);

    d.info.connected.set(true);
    if (isWirelessType(t) || isRelayedType(t))
        ResetWirelessFields(d, true);

    // Input levels.
    auto& first = *d.inputDevices[0];
    // A Quillo's two inputs are elements 1 and 2; every other type uses element 0.
    first.element.set(t == T::Quillo ? 1 : 0);
    first.deviceIndex.set(index);
    // Set before the inputs are linked, because the link starts by copying the input's value into
    // the record. The level field thus begins at 24 instead of overwriting it.
    if (! std::isnan(firstLevel))
        first.volume.set(firstLevel);
    AttachInputDevices(d, index);

    // Suppressed while a receiver is chained or removed, so that its relayed transmitters raise
    // nothing of their own; `deviceChanged` then comes once, for the receiver.
    if (! signalsSuppressed)
        deviceChanged(uid);
}

// In each pair the input leads: the record takes its level, range, step and whether it has a level
// at all, and a page's write to `gainDb` goes back to the input. All the links land in `d.links`.
void Session::AttachInputDevices(Device& d, int index)
{
    const auto link = [&](CommsInputDevice& in, MicLevelInfo& level) {
        linkBothWays(in.volume, level.gainDb, d.links);
        linkBothWays(in.minVolume, level.minGainDb, d.links);
        linkBothWays(in.maxVolume, level.maxGainDb, d.links);
        linkBothWays(in.volumeScale, level.gainStepDb, d.links);
        linkBothWays(in.hasVolume, level.hasGainControl, d.links);
    };
    link(*d.inputDevices[0], d.info.micLevels[0]);
    if (d.info.uid.type == BaseSessionInfo::Quillo)
    {
        d.inputDevices[1]->element.set(2);
        d.inputDevices[1]->deviceIndex.set(index);
        link(*d.inputDevices[1], d.info.micLevels[1]);
    }
}

void Session::UnlinkInputDevices(Device& d)
{
    // `d.links` also holds the relay and storage slots made by Chain. Once it is cleared, the
    // resets that follow in RemoveDevice no longer start OnMassStorageStateChanged, and an input
    // losing its index no longer writes to the record.
    d.links.clear();
    d.inputDevices[0]->deviceIndex.set(-1);
    if (d.info.uid.type == BaseSessionInfo::Quillo)
        d.inputDevices[1]->deviceIndex.set(-1);
}

void Session::ResetWirelessFields(Device& d, bool setClock)
{
    // On adding, the clock field is set to local time as well. RemoveDevice passes false and
    // leaves it as it was.
    d.info.massStorageState.set(MassStorageState::idle);
    d.info.storageVolume.set({});
    d.info.massStorageCommandPending = false;
    d.info.identify.set(false);
    if (setClock)
        d.info.deviceClock.set(localClockSeconds());
}

void Session::Chain(Device& d)
{
    // The model's binding with the record, then what the registry needs: the relay slots of a
    // receiver, the storage slot of a transmitter and the relayed transmitter's identity.
    ChainModel(d.info, d.model.get(), FindTxThru(d.info.uid), txThruOutOfStep, pendingTxThru);
    const auto t = d.info.uid.type;
    const int index = IndexOf(d);
    if (isReceiverType(t))
    {
        auto* rx = dynamic_cast<WirelessRxDevice*>(d.model.get());
        if (rx == nullptr)
            return;
        // The former value is saved and put back rather than set to false, so a call made under
        // suppression does not end it for its caller.
        const bool saved = signalsSuppressed;
        signalsSuppressed = true;
        const int receiver = (int) d.info.uid.id;
        for (int i = 0; i < WirelessRxDevice::relayedCount; ++i)
        {
            auto* relay = rx->GetRelayed(i);
            d.links.emplace_back(relay->present.changed.connect(
                [this, receiver, i](bool present) { OnTxThruChanged(present, receiver, i); }));
            // Run once with the present value, since the slot only hears later changes. For an
            // empty slot this finds no entry to remove but still raises `txThruRemoved`, so each
            // slot is reported unless its entry is pending.
            OnTxThruChanged(relay->present.get(), receiver, i);
        }
        signalsSuppressed = saved;
    }
    else if (isTransmitterType(t) && t != BaseSessionInfo::DovraTx)
    {
        // The slot keeps the entry's position, which is also the id of the timer that watches it.
        // DovraTx gets no slot, so its storage state starts no watch.
        d.links.emplace_back(d.info.massStorageState.changed.connect(
            [this, index](MassStorageState s) { OnMassStorageStateChanged(s, index); }));
    }
    else if (isRelayedType(t))
    {
        if (auto* relay = FindTxThru(d.info.uid))
        {
            // Replaces what AddDevice copied from the receiver's HID record with the identity the
            // relay reports for the transmitter itself.
            d.info.serialNumber = relay->rfidText.get();
            const auto v = relay->firmwareVersion.get();
            d.info.firmwareVersion = { v.major, v.minor, v.patch };
        }
    }
}

void Session::RunOutdatedFirmwareStep(Device& d, int id)
{
    // OnFirmwareUpdateStart lists a device whose version before the update lay below its product's
    // threshold. The step then runs once for it, on the first call with that id and a real index.
    const auto listed = std::find(outdatedFirmwareIds.begin(), outdatedFirmwareIds.end(), id);
    if (id == -1 || listed == outdatedFirmwareIds.end())
        return;
    if (auto* plexo = dynamic_cast<Plexo*>(d.model.get()))
    {
        plexo->resetPending.set(true);
    }
    else if (auto* casko = dynamic_cast<CaskoUsb*>(d.model.get()))
    {
        auto& fx = casko->processing;
        casko->highPass.set(HighPassFiltrable::off);
        auto gate = fx.noiseGate.get();
        // The gate's on/off state is carried over and only its values are replaced. Reading the
        // block, changing it and setting it whole leaves the fields not named here as they were.
        gate = { gate.enabled, -38.0f, 0.3f, 0.05f, 0.2f, -9.0f, 0.2f };
        fx.noiseGate.set(gate);
        auto comp = fx.compressor.get();
        // Each compressor kind keeps its values in fields of its own, so the kind decides which
        // are filled. With any other kind the block is written back as it was read.
        if (comp.kind == 1)
        {
            comp.kind1Values = { -25.0f, 2.0f, 0.7f, 0.21f, 0.21f, 2.0f };
            comp.kind1Flag = false;
        }
        else if (comp.kind == 2)
        {
            comp.threshold = -25.0f, comp.ratio = 2.0f, comp.attack = 0.7f, comp.release = 21.0f, comp.gain = 2.0f;
        }
        fx.compressor.set(comp);
        auto ex = fx.exciter.get();
        fx.exciter.set({ ex.enabled, 65.0f, 90.0f, 110.0f });
        auto bass = fx.bassEnhancer.get();
        fx.bassEnhancer.set({ bass.enabled, 70.0f, 3500.0f, 200.0f });
        // The gate is read again and switched off in a second write, after its new values have
        // been set.
        gate = fx.noiseGate.get();
        gate.enabled = false;
        fx.noiseGate.set(gate);
        casko->knobs.advanced.set(false);
        casko->knobs.depth.set(75);
        casko->knobs.sparkle.set(80);
        casko->knobs.punch.set(70);
        casko->knobs.processing.set(true);
    }
    else if (auto* feldo = dynamic_cast<FeldoFifthGen*>(d.model.get()))
    {
        auto& fx = feldo->processing;
        feldo->highPass.set(HighPassFiltrable::off);
        auto gate = fx.noiseGate.get();
        fx.noiseGate.set({ gate.enabled, -38.0f, 30.0f, 0.05f, 0.2f, -9.0f, 0.2f });
        auto comp = fx.compressor.get();
        // Unlike the branch above, this one writes the compressor only for kind 2 and leaves it
        // untouched otherwise.
        if (comp.kind == 2)
        {
            comp.threshold = -25.0f, comp.ratio = 2.0f, comp.attack = 0.7f, comp.release = 21.0f, comp.gain = 2.0f;
            fx.compressor.set(comp);
        }
        auto ex = fx.exciter.get();
        fx.exciter.set({ ex.enabled, 63.0f, 90.0f, 110.0f });
        auto bass = fx.bassEnhancer.get();
        fx.bassEnhancer.set({ bass.enabled, 66.6f, 3500.0f, 200.0f });
        feldo->knobs.advanced.set(false);
        feldo->knobs.depth.set(70);
        feldo->knobs.sparkle.set(74);
        feldo->knobs.punch.set(70);
        feldo->knobs.processing.set(false);
    }
    // The id is dropped even if the model is none of the three types above. Another arrival or
    // refresh then leaves the settings alone until a new update lists the device again.
    outdatedFirmwareIds.erase(std::remove(outdatedFirmwareIds.begin(), outdatedFirmwareIds.end(), id),
                              outdatedFirmwareIds.end());
}

void Session::RemoveDevice(UID uid)
{
    // A uid without an entry is normal here: OnTxThruChanged asks for the removal of an empty
    // relay slot too.
    auto it = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return d.info.uid == uid; });
    if (it == devices.end())
        return;
    auto& d = *it;
    const auto t = uid.type;

    // The fields are cleared while the model is still chained. Forgetting the folder lists makes
    // the next findings that hold a folder be applied afresh, now without this console.
    if (isConsoleType(t))
    {
        d.info.consoleCommon.commsActive.set(false);
        d.info.consoleCommon.transferMode.set(TransferModeType {});
        d.info.consoleCommon.storageVolume.set({});
        if (t == 3)
            d.info.consoleCommon.outputMultiMode.set(OutputMultiModeType {});
        consoleVolumePaths.clear();
        padsVolumePaths.clear();
    }
    if (t == 10 || t == 13)
    {
        d.info.chargeCasePresent.set(false);
        d.info.chargeCaseId.set({});
    }
    if (isReceiverType(t))
    {
        if (auto* rx = dynamic_cast<WirelessRxDevice*>(d.model.get()))
        {
            // The relayed transmitters go first, while the receiver's model still exists: their
            // own removal reaches the relay through FindTxThru, which looks into this model, in
            // order to unchain it.
            const bool saved = signalsSuppressed;
            signalsSuppressed = true;
            for (int i = 0; i < WirelessRxDevice::relayedCount; ++i)
            {
                // Cut before the removal, so that a later change of `present` cannot bring the
                // entry back while the receiver is being taken down. This empties the signal's
                // whole slot list.
                rx->GetRelayed(i)->present.changed.disconnect_all();
                OnTxThruChanged(false, (int) uid.id, i);
            }
            signalsSuppressed = saved;
        }
    }

    // A video console's object is unbound from the entry before it goes.
    if (t == BaseSessionInfo::Cambrel)
        DetachCambrel(d);
    // The order matters: the inputs are unlinked, then the model is unchained, then it is
    // destroyed, so its end does not reach the record. Only after that are the record's fields
    // reset.
    UnlinkInputDevices(d);
    UnchainModel(d.info, d.model.get(), FindTxThru(uid));
    d.model.reset();
    d.info.connected.set(false);
    if (isWirelessType(t) || isRelayedType(t))
        ResetWirelessFields(d, false);
    // Freed at the very end, once nothing more needs the entry. The signal can still name the
    // device because `uid` is a copy.
    d.info.uid = freeKey;
    if (! signalsSuppressed)
        deviceChanged(uid);
}

void Session::RefreshDevice(int hidId, std::function<void()> afterwards)
{
    // Has to come first: OnHidDeviceRemoved, OnHidDeviceAdded and ArrivalMayGoOn all stop at a
    // pending id, so nothing below would take effect while it is listed.
    pendingRefreshIds.erase(std::remove(pendingRefreshIds.begin(), pendingRefreshIds.end(), hidId),
                            pendingRefreshIds.end());
    const auto ids = hidDevices.GetDeviceIds();
    // A device that did not come back loses its entry, and `afterwards` is not run.
    if (std::find(ids.begin(), ids.end(), hidId) == ids.end())
    {
        OnHidDeviceRemoved(hidId);
        return;
    }
    switch (firmwareStateWithoutAsking(hidId, hidDevices))
    {
        case FirmwareState::current: RefreshChecked(hidId, false); break;
        case FirmwareState::updateRequired: RefreshChecked(hidId, true); break;
        case FirmwareState::askDevice:
            // A question out from before the refresh speaks for the device as it was.
            firmwareQuestions->Forget(hidId);
            firmwareWaits.erase(hidId);
            afterRefresh.erase(hidId);
            AskFirmwareState(hidId, AfterAnswer::refresh);
            if (afterwards)
                afterRefresh[hidId] = std::move(afterwards);
            return;
    }
    if (afterwards)
        afterwards();
}

void Session::RefreshChecked(int hidId, bool required)
{
    // Asked again because the device may have gone while its firmware question was out.
    if (! hidDevices.GetDeviceInfo(hidId))
    {
        OnHidDeviceRemoved(hidId);
        return;
    }
    if (required)
    {
        // Taken out and offered again with the answer in hand: the device is not asked twice.
        const auto answer = firmwareAnswers.find(hidId);
        // Remembered because OnHidDeviceRemoved erases the stored answer. It is put back as true,
        // which is the answer that led into this branch.
        const bool asked = answer != firmwareAnswers.end();
        OnHidDeviceRemoved(hidId);
        if (asked)
            firmwareAnswers[hidId] = true;
        if (ArrivalMayGoOn(hidId))
            ArriveChecked(hidId, true);
        return;
    }
    // Without an entry the refresh turns into an ordinary arrival, for instance when the device
    // was refused before its update.
    auto it = std::find_if(devices.begin(), devices.end(), [&](const Device& d) { return holdsHidDevice(d, hidId); });
    if (it == devices.end())
    {
        if (ArrivalMayGoOn(hidId))
            ArriveChecked(hidId, false);
        return;
    }
    auto& d = *it;
    // Follows the order of AddDevice: the inputs, then the step for these three types, and the
    // model's index last. The model and its links were kept, so nothing has to be chained again.
    setInputDeviceIndexes(d, hidId);
    const auto t = d.info.uid.type;
    if (t == BaseSessionInfo::Jinto || t == BaseSessionInfo::Kovra || t == BaseSessionInfo::Hobra)
        RunOutdatedFirmwareStep(d, hidId);
    if (d.model != nullptr)
        d.model->deviceIndex.set(hidId);
    if (const auto info = hidDevices.GetDeviceInfo(hidId))
        d.info.firmwareVersion = { info->version.major, info->version.minor, info->version.patch };
    deviceChanged(d.info.uid);
}

bool Session::TransmitterNeedsUpdate(UID uid)
{
    auto* relay = FindTxThru(uid);
    if (relay == nullptr)
        return false;
    if (! hidDevices.GetDeviceInfo((int) uid.id))
        return false;
    // Transmitters without a list entry of their own are compared with the second generation's.
    auto productId = relay->productId.get();
    if (productId != 68 && productId != 86 && productId != 95 && productId != 99 && productId != 105)
        productId = 45;
    if (! relay->present.get())
        return false;
    // A product without a list entry counts as up to date, as does an empty relay slot above:
    // there is nothing to compare.
    const auto entry = std::find_if(firmwareVersionList.begin(), firmwareVersionList.end(),
                                    [productId](const FirmwareVersionRecord& r) { return r.productId == productId; });
    if (entry == firmwareVersionList.end())
        return false;
    return relay->firmwareVersion.get() < entry->latest;
}

WirelessTxThruDevice* Session::FindTxThru(UID uid)
{
    if (! isRelayedType(uid.type))
        return nullptr;
    // The receiver is found by the id it shares with the relayed uid; type 19 gives slot 0, type
    // 20 slot 1. The pointer belongs to the receiver's model and is good only as long as that
    // lives. Null means the receiver or its model is not there.
    for (auto& d : devices)
        if (d.info.uid.id == uid.id && isReceiverType(d.info.uid.type))
        {
            auto* rx = dynamic_cast<WirelessRxDevice*>(d.model.get());
            return rx != nullptr ? rx->GetRelayed(uid.type == 19 ? 0 : 1) : nullptr;
        }
    return nullptr;
}

void Session::OnTxThruChanged(bool present, int receiverHidId, int index)
{
    // Slot 1 of the receiver with HID id 7 becomes uid (20, 7). While that uid is pending and the
    // receiver is listed, changes of `present` are ignored, so the entry outlives the
    // transmitter's absence; TxThruPollingTick decides what becomes of it.
    const UID uid(index == 0 ? 19u : 20u, (std::uint32_t) receiverHidId);
    if (hidDevices.GetDeviceInfo(receiverHidId)
        && std::find(pendingTxThru.begin(), pendingTxThru.end(), uid) != pendingTxThru.end())
        return;
    if (present)
    {
        AddDevice(uid);
        txThruAdded(uid);
    }
    else
    {
        RemoveDevice(uid);
        txThruRemoved(uid);
    }
}

//==============================================================================
// Suspension, firmware updates, video consoles

void Session::OnSuspendedChanged(bool value)
{
    // The work is posted and so runs after the writer of `appSuspended` has returned. By then the
    // session may have gone, hence the weak pointer.
    std::weak_ptr<Session*> weak = alive;
    juce::MessageManager::callAsync([weak, value] {
        const auto strong = weak.lock();
        if (strong == nullptr)
            return;
        auto& self = **strong;
        for (auto& d : self.devices)
        {
            if (! d.info.connected.get())
                continue;
            // A device whose firmware is being written stays detached until its update ends.
            if (! value && self.updatingHidId != -1 && holdsHidDevice(d, self.updatingHidId))
                continue;
            const int v = value ? -1 : (int) d.info.uid.id;
            if (d.model != nullptr)
                d.model->deviceIndex.set(v);
            // A storage volume's id is its entry's index and a video console's its network
            // key: neither is a HID id for the input devices.
            const auto t = d.info.uid.type;
            if (t != BaseSessionInfo::ConsoleStorage && t != BaseSessionInfo::Cambrel)
                setInputDeviceIndexes(d, v);
        }
        // `suspended` is published only after the indexes are set. Its change to false runs
        // OnResumed inside this call, which adds and refreshes devices and so needs the entries
        // attached again.
        self.asleep = value;
        self.PublishSuspended();
    });
}

void Session::HoldSuspended(const void* holder, bool held)
{
    // The pointer serves only as a key and is not dereferenced. A holder counts once however often
    // it holds, so one release is enough, and a release without a hold changes nothing.
    const auto it = std::find(suspendHolders.begin(), suspendHolders.end(), holder);
    if (held && it == suspendHolders.end())
        suspendHolders.push_back(holder);
    else if (! held && it != suspendHolders.end())
        suspendHolders.erase(it);
    PublishSuspended();
}

void Session::PublishSuspended()
{
    // With two holders, the first release leaves the session suspended and the second frees it,
    // provided the application is not asleep.
    suspended.set(asleep || ! suspendHolders.empty());
}

void Session::OnResumed(bool value)
{
    if (value)
        return;
    // The ids are collected before the first is offered, because an arrival changes `devices`,
    // which the test reads.
    std::vector<int> offered;
    for (int id : hidDevices.GetDeviceIds())
        if (std::none_of(devices.begin(), devices.end(), [id](const Device& d) { return holdsHidDevice(d, id); }))
            offered.push_back(id);
    for (int id : offered)
        OnHidDeviceAdded(id);
    // A copy, since RefreshDevice takes the id out of `pendingRefreshIds` and would disturb a loop
    // over the list itself.
    const auto pending = pendingRefreshIds;
    for (int id : pending)
        RefreshDevice(id);
}

void Session::OnFirmwareUpdateStart(FirmwareUpdater::State)
{
    // Only sleep stops the session following an update: the window that runs the updates
    // holds `suspended` for as long as its jobs run.
    if (asleep)
        return;
    const int id = firmwareUpdater.target.get();
    // The slot may run more than once for the same target, so the id is added only if it is
    // missing. Being pending keeps the entry when the device drops off the bus during its update.
    if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), id) == pendingRefreshIds.end())
        pendingRefreshIds.push_back(id);
    updatingHidId = id;

    if (const auto info = hidDevices.GetDeviceInfo(id))
    {
        // 0 means the product needs no step afterwards. Product 74 at 1.1.8 gives 0x010108, below
        // 0x010109, and is listed; at 1.1.9 it is not. The version has to be read now, since after
        // the update it is the new one.
        std::uint32_t threshold = 0;
        switch (info->productId)
        {
            case 51: case 58: threshold = 0x010006; break;
            case 62: threshold = 0x010007; break;
            case 74: threshold = 0x010109; break;
            case 76: case 84: threshold = 0x010104; break;
            default: break;
        }
        if (threshold != 0 && comparableVersion(info->version) < threshold
            && std::find(outdatedFirmwareIds.begin(), outdatedFirmwareIds.end(), id) == outdatedFirmwareIds.end())
            outdatedFirmwareIds.push_back(id);
    }

    for (auto& d : devices)
        if (holdsHidDevice(d, id))
        {
            // Inputs and model let go of the device while it is being written. The refresh at the
            // end of the update gives them the id back.
            setInputDeviceIndexes(d, -1);
            if (d.model != nullptr)
                d.model->deviceIndex.set(-1);
            return;
        }
}

void Session::OnFirmwareUpdateEnd(FirmwareUpdater::State)
{
    // If the application sleeps when the update ends, a device listed at its start stays in
    // `pendingRefreshIds` and OnResumed refreshes it.
    if (asleep)
        return;
    RefreshDevice(updatingHidId);
    updatingHidId = -1;
}

//==============================================================================
// Look-ups

Session::Device& Session::FindDevice(DeviceIterator first, DeviceIterator last, UID uid)
{
    for (auto it = first; it != last; ++it)
        if (it->info.uid == uid)
            return *it;
    // An unknown uid yields one shared default entry instead of an error. Whatever is written to
    // it stays there for the next caller, so test `connected` first, as StartTxThruPolling and
    // RefreshTxThru do.
    static Device defaultDevice;
    return defaultDevice;
}

bool Session::IsDeviceReady(DeviceIterator first, DeviceIterator last, UID uid)
{
    auto it = std::find_if(first, last, [&](const Device& d) { return d.info.uid == uid; });
    if (it == last)
        return false;
    // An input is ready when it has an index and its audio device was found. A Quillo needs both
    // inputs ready; a console needs its first input and a full sync of its model.
    const auto ready = [](CommsInputDevice* in) { return in != nullptr && in->deviceIndex.get() != -1 && in->IsFound(); };
    const bool r1 = ready(it->inputDevices[0].get());
    if (uid.type == BaseSessionInfo::Quillo)
        return r1 && ready(it->inputDevices[1].get());
    if (isConsoleType(uid.type))
        if (auto* console = dynamic_cast<SyncTreeDevice*>(it->model.get()))
            return r1 && console->fullSync.get();
    return r1;
}

std::vector<UID> Session::GetActiveDeviceUids() const
{
    std::vector<UID> uids;
    for (const auto& d : devices)
        if (d.info.connected.get())
            uids.push_back(d.info.uid);
    // Sorted by type and then id, so the result does not depend on which entries the devices
    // happen to hold. Both are compared as signed numbers: an id of 0xFFFFFFFF sorts as -1, ahead
    // of 0.
    std::sort(uids.begin(), uids.end(), [](const auto& a, const auto& b) {
        if (a.type != b.type)
            return (std::int32_t) a.type < (std::int32_t) b.type;
        return (std::int32_t) a.id < (std::int32_t) b.id;
    });
    return uids;
}

//==============================================================================
// Transmitters reached through a receiver

namespace {

bool txThruDiffers(const SessionInfo& info, WirelessTxThruDevice& relay)
{
    // `transmitterOption` is compared with the relay's `recordingFormat`. For products 86, 95 and
    // 99 the button mode is not compared, and the LED brightness counts for none.
    const auto product = info.transmitterProductId.get();
    const bool recording = info.recordingMode.get() != relay.recordingMode.get();
    const bool option = info.transmitterOption.get() != relay.recordingFormat.get();
    if (product == 86 || product == 95 || product == 99)
        return recording || option;
    return recording || option || info.buttonMode.get() != relay.buttonMode.get();
}

} // namespace

void Session::StartTxThruPolling(const std::vector<UID>& uids)
{
    // An empty argument means every entry known to be out of step. The list is a copy, so changes
    // to the property during the loop do not affect it.
    const auto list = uids.empty() ? txThruOutOfStep.get() : uids;
    for (const auto& uid : list)
    {
        auto& d = FindDevice(uid);
        if (! d.info.connected.get() || ! isRelayedType(uid.type))
            continue;
        auto* relay = FindTxThru(d.info.uid);
        if (relay == nullptr || ! txThruDiffers(d.info, *relay))
            continue;
        // Marked as pending before the relay is written: from then on the rules that follow the
        // relay leave the entry alone, and its disappearance does not remove it. `setAlways`
        // passes the two modes on even if the relay already has the same value.
        pendingTxThru.push_back(d.info.uid);
        relay->recordingMode.setAlways(d.info.recordingMode.get());
        relay->buttonMode.setAlways(d.info.buttonMode.get());
        relay->ledsBrightness.set(d.info.ledsBrightness.get());
        relay->recordingFormat.set(d.info.transmitterOption.get());
    }
    if (pendingTxThru.empty())
        return;
    // Requested only after all the values have been handed over. Relays still pending from an
    // earlier call are asked again.
    for (const auto& uid : pendingTxThru)
        if (auto* relay = FindTxThru(uid))
            relay->stopRequested.set(true);
    // All pending relays share this one start time, so a further call begins the wait anew for
    // those already waiting.
    timerStart[(std::size_t) txThruTimerId] = NowMs();
    startTimer(txThruTimerId, timerIntervalMs);
}

void Session::RefreshTxThru()
{
    // The opposite of StartTxThruPolling: the page's changes are given up and the relay's values
    // return to the record. The loop runs over a copy, because these writes can change the
    // property.
    const auto list = txThruOutOfStep.get();
    if (list.empty())
        return;
    for (const auto& uid : list)
    {
        auto& d = FindDevice(uid);
        if (! d.info.connected.get() || ! isRelayedType(uid.type))
            continue;
        if (auto* relay = FindTxThru(uid))
        {
            d.info.recordingMode.set(relay->recordingMode.get());
            d.info.buttonMode.set(relay->buttonMode.get());
            d.info.ledsBrightness.set(relay->ledsBrightness.get());
            d.info.transmitterOption.set(relay->recordingFormat.get());
        }
    }
    if (! txThruOutOfStep.get().empty())
        txThruOutOfStep.set({});
}

void Session::TxThruPollingTick()
{
    const auto elapsed = NowMs() - timerStart[(std::size_t) txThruTimerId];
    // Before 2001 ms nothing is judged, so a relay that is still present because it has not left
    // yet is not taken for one that came back.
    if (elapsed < 2001)
        return;
    // Collected first, because the second loop erases from `pendingTxThru`. At 5000 ms a relay
    // that is present, or can no longer be found, is finished; an absent one waits on until 23000
    // ms.
    std::vector<UID> finished;
    for (const auto& uid : pendingTxThru)
    {
        auto* relay = FindTxThru(uid);
        if (elapsed > 22999 || relay == nullptr || relay->present.get())
            finished.push_back(uid);
    }
    for (const auto& uid : finished)
    {
        // Taken off the list before anything else, so that the writes below and later changes of
        // `present` are handled in the usual way again.
        pendingTxThru.erase(std::remove(pendingTxThru.begin(), pendingTxThru.end(), uid), pendingTxThru.end());
        auto* relay = FindTxThru(uid);
        if (relay != nullptr)
            relay->stopRequested.set(false);
        // A transmitter gets no more time after 23 seconds: its entry is removed, even if it has
        // just come back. Before that the record takes the values the relay now reports, whether
        // or not they are those asked for.
        if (elapsed >= 23000)
        {
            RemoveDevice(uid);
        }
        else if (relay != nullptr)
        {
            auto& d = FindDevice(uid);
            d.info.recordingMode.set(relay->recordingMode.get());
            d.info.buttonMode.set(relay->buttonMode.get());
            d.info.ledsBrightness.set(relay->ledsBrightness.get());
            d.info.transmitterOption.set(relay->recordingFormat.get());
        }
    }
    // The timer serves all pending relays and stops with the last one. The list of entries out of
    // step is emptied at the same time.
    if (pendingTxThru.empty())
    {
        if (! txThruOutOfStep.get().empty())
            txThruOutOfStep.set({});
        stopTimer(txThruTimerId);
    }
}

//==============================================================================
// Timers and volumes

void Session::timerCallback(int timerId)
{
    // Ids below the size of the table are entry positions, each the storage watch of that entry;
    // the two named timers have ids of their own.
    if (timerId == txThruTimerId)
        TxThruPollingTick();
    else if (timerId == volumeScanTimerId)
        ScanVolumes();
    else if (timerId >= 0 && timerId < (int) devices.size())
        StorageWatch(timerId);
}

void Session::OnMassStorageStateChanged(MassStorageState state, int index)
{
    if (index < 0 || index >= (int) devices.size())
        return;
    auto& d = devices[(std::size_t) index];
    if (! isTransmitterType(d.info.uid.type))
        return;
    const int id = (int) d.info.uid.id;
    switch (state)
    {
        // Nothing is sent yet: StorageWatch sends the command once this state has lasted three
        // seconds, counted from the time taken here.
        case MassStorageState::requested:
            d.info.massStorageCommandPending = true;
            // A look of an earlier watch, still out, answers nobody.
            storageLookOut[(std::size_t) index] = 0;
            timerStart[(std::size_t) index] = NowMs();
            startTimer(index, timerIntervalMs);
            break;
        case MassStorageState::ended:
            RefreshDevice(id);
            d.info.storageVolume.set({});
            d.info.massStorageCommandPending = false;
            break;
        // The refresh comes before the command because it can give the model its index back, which
        // StorageWatch took away. If the refresh removed the entry, there is no model any more and
        // nothing is sent.
        case MassStorageState::idle:
            RefreshDevice(id);
            d.info.storageVolume.set({});
            d.info.massStorageCommandPending = false;
            if (auto* tx = dynamic_cast<WirelessTxDevice*>(d.model.get()))
                SendStorageModeCommand(tx->PrepareStorageModeCommand(), false);
            break;
        default:
            break;
    }
}

// One tick of an entry's watch. It first waits three seconds and sends the command, then restarts
// the count and, after a pause, looks for the volume again and again. It ends when the volume is
// found, when the device has been off the HID list for too long, or after 23 seconds.
void Session::StorageWatch(int k)
{
    auto& d = devices[(std::size_t) k];
    const int id = (int) d.info.uid.id;
    const auto now = NowMs();
    const auto elapsed = now - timerStart[(std::size_t) k];
    const bool listed = hidDevices.GetDeviceInfo(id).has_value();

    if (listed && d.info.massStorageCommandPending)
    {
        if (elapsed < 3000)
            return;
        d.info.massStorageCommandPending = false;
        if (! d.info.chargeCasePresent.get())
        {
            // Pending before the command goes out, so that the device's leaving and returning in
            // storage mode does not cost it its entry.
            if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), id) == pendingRefreshIds.end())
                pendingRefreshIds.push_back(id);
            // Runs only if the command failed, possibly after the entry has passed to another
            // device or the user has changed the state. Both are therefore checked before the
            // attempt is declared ended.
            SendStorageModeCommand(id, true, [this, k, id] {
                auto& entry = devices[(std::size_t) k];
                if ((int) entry.info.uid.id == id && entry.info.massStorageState.get() == MassStorageState::requested)
                    entry.info.massStorageState.set(MassStorageState::ended);
            });
        }
        setInputDeviceIndexes(d, -1);
        if (d.model != nullptr)
            d.model->deviceIndex.set(-1);
        // The count starts again here, so the limits of 5 and 23 seconds below run from the
        // command and not from the request.
        timerStart[(std::size_t) k] = now;
        return;
    }
    if (! listed)
    {
        // The device left before its command was due, so there is no storage mode to wait for and
        // the watch simply stops.
        if (d.info.massStorageCommandPending)
        {
            stopTimer(k);
            return;
        }
        if (elapsed >= 5000)
        {
            RefreshDevice(id);
            stopTimer(k);
            return;
        }
    }

    // 0 means the look-out has not begun. The first tick that gets here sets it and the looks
    // start three seconds later; every way that finishes the search puts it back to 0 for the next
    // watch, except the early stops above.
    auto& pollStart = volumePollStart[(std::size_t) k];
    if (pollStart == 0)
        pollStart = now;
    if (now - pollStart < 3000)
        return;
    // The look at the volumes answers on the message thread (ApplyTransmitterVolume), which ends
    // the watch when it found the volume; one look at a time.
    if (d.info.massStorageState.get() == MassStorageState::requested && storageLookOut[(std::size_t) k] == 0)
        LookForTransmitterVolume(k);
    if (elapsed < 23000)
        return;
    d.info.massStorageState.set(MassStorageState::ended);
    RefreshDevice(id);
    pollStart = 0;
    stopTimer(k);
}

void Session::LookForTransmitterVolume(int k)
{
    // Identifies this look, so that an answer which arrives after a new request is told apart from
    // the current one. A 0 in `storageLookOut` means that none is out.
    const auto token = nextStorageLook++;
    storageLookOut[(std::size_t) k] = token;
    // The transmitter's volume is known by the serial number its storage key derives from. The
    // look reads the mount table, sysfs and the volumes, any of which may not answer: it runs on
    // a thread of its own with copies only, and may outlive the session.
    std::thread([serial = devices[(std::size_t) k].info.serialNumber, env = options.storage, k, token,
                 weak = std::weak_ptr<Session*>(alive)] {
        const auto volume = findTransmitterVolume(serial, env);
        juce::MessageManager::callAsync([weak, k, token, volume] {
            if (const auto self = weak.lock())
                (*self)->ApplyTransmitterVolume(k, token, volume);
        });
    }).detach();
}

void Session::ApplyTransmitterVolume(int k, std::uint64_t token, const juce::String& volume)
{
    // A new request sets the slot to 0, so the answer of a look from the earlier watch no longer
    // matches and is dropped.
    if (k < 0 || (std::size_t) k >= storageLookOut.size() || storageLookOut[(std::size_t) k] != token)
        return;
    storageLookOut[(std::size_t) k] = 0;
    auto& d = devices[(std::size_t) k];
    // A watch that ended meanwhile, or a state the user changed, takes nothing of it.
    if (! isTimerRunning(k) || d.info.massStorageState.get() != MassStorageState::requested)
        return;
    d.info.storageVolume.set(volume);
    // An empty answer leaves the timer running, and a later tick starts another look.
    if (volume.isEmpty())
        return;
    RefreshDevice((int) d.info.uid.id);
    volumePollStart[(std::size_t) k] = 0;
    stopTimer(k);
}

void Session::SendStorageModeCommand(int hidId, bool storageMode, std::function<void()> onFailure)
{
    // The destructor resets `storageCommands` before it tears down the entries, so a call from
    // then on sends nothing.
    if (hidId == -1 || storageCommands == nullptr)
        return;
    storageCommands->Ask(hidId, [&hid = hidDevices, hidId, storageMode, onFailure = std::move(onFailure)](
                                    const DeviceQuestions::KeepAsking& keepAsking) -> std::function<void()> {
        // The function returned is what remains to be done afterwards: nothing on success or when
        // the question was called off, `onFailure` when the command did not go through. The lambda
        // holds the HID object and copies, not the session.
        if (! keepAsking() || WirelessTxDevice::SendStorageModeCommand(hidId, hid, storageMode))
            return {};
        return onFailure;
    });
}

Session::VolumeFindings Session::LookAtVolumes(const std::vector<std::string>& roots, const MassStorageEnvironment& env,
                                               const std::map<std::string, bool>& knownUsbSources,
                                               const std::vector<juce::String>& consoleSerials)
{
    // Runs on a thread of its own and works on its arguments alone. Mounts are narrowed by path
    // first, then by the folders on them, then by whether the disk hangs on USB, so the costlier
    // tests meet few volumes.
    VolumeFindings found;
    const auto mounts = platform::readMountInfo(env.mountInfoPath);
    for (const auto& m : mounts)
    {
        const auto& point = m.mountPoint;
        // Accepts only direct children of a root. With root /media/u, /media/u/DISK passes;
        // /media/u itself, /media/u/DISK/x and /media/u2/DISK do not, the last because the
        // character after the root is no slash.
        const bool underRoot = std::any_of(roots.begin(), roots.end(), [&](const std::string& root) {
            return point.size() > root.size() + 1 && point.compare(0, root.size(), root) == 0
                   && point[root.size()] == '/' && point.find('/', root.size() + 1) == std::string::npos;
        });
        // A mount point that is not UTF-8 names no folder the application could open.
        const auto pointPath = pathOfBytes(point);
        if (! underRoot || ! pointPath)
            continue;
        const auto sonvex = point + "/Sonvex";
        const auto padsFolder = point + "/pads";
        const bool hasSonvex = isDirectory(sonvex);
        const bool hasPads = isDirectory(padsFolder);
        if (! hasSonvex && ! hasPads)
            continue;
        auto cached = knownUsbSources.find(m.source);
        bool usb = false;
        if (cached != knownUsbSources.end())
            usb = cached->second;
        else
            usb = platform::findUsbOwnerOfBlockDevice(m.source, env.sysfsRoot, env.devRoot).found;
        // The new map holds only the sources seen in this look. A disk that is gone drops out, so
        // its name is looked up afresh should it appear again.
        found.usbSources[m.source] = usb;
        if (! usb)
            continue;
        if (hasSonvex)
            found.consoles.push_back(*pointPath + "/Sonvex");
        if (hasPads)
            found.pads.push_back(*pointPath + "/pads");
    }
    for (const auto& serial : consoleSerials)
    {
        // Creates the entry even when no folder is found. ApplyVolumeFindings takes a missing
        // serial number to mean that the console was not asked about, so an empty list and no list
        // differ.
        auto& folders = found.foldersOf[serial];
        for (const auto* paths : { &found.consoles, &found.pads })
            for (const auto& path : *paths)
            {
                bool ours = false;
                isVolumeOfDevice(juce::File(path).getParentDirectory().getFullPathName(), serial, ours, env);
                if (ours)
                    folders.push_back(path);
            }
    }
    return found;
}

void Session::ScanVolumes()
{
    // One look at a time: a volume that does not answer holds that look, and the scan waits for
    // it rather than piling looks up.
    if (volumeLookOut)
        return;
    // Gathered here on the message thread, because the look may not touch `devices` or the HID
    // list.
    std::vector<juce::String> serials;
    for (const auto& d : devices)
        if (isConsoleType(d.info.uid.type))
            if (const auto info = hidDevices.GetDeviceInfo((int) d.info.uid.id))
                serials.push_back(info->serialNumber);
    volumeLookOut = true;
    std::thread([roots = volumeRoots, env = options.storage, known = usbSources, serials,
                 weak = std::weak_ptr<Session*>(alive)] {
        auto found = std::make_shared<VolumeFindings>(LookAtVolumes(roots, env, known, serials));
        juce::MessageManager::callAsync([weak, found] {
            if (const auto self = weak.lock())
            {
                (*self)->volumeLookOut = false;
                (*self)->ApplyVolumeFindings(*found);
            }
        });
    }).detach();
}

void Session::ApplyVolumeFindings(const VolumeFindings& found)
{
    usbSources = found.usbSources;
    // A console that came while the look was out was not asked about: nothing is applied, and
    // the next look's findings are applied even when the folders are the same.
    for (const auto& d : devices)
        if (isConsoleType(d.info.uid.type))
            if (const auto info = hidDevices.GetDeviceInfo((int) d.info.uid.id);
                info && found.foldersOf.count(info->serialNumber) == 0)
            {
                consoleVolumePaths.clear();
                padsVolumePaths.clear();
                return;
            }
    const auto& consoles = found.consoles;
    const auto& pads = found.pads;
    // Equal folder lists end the work here. Code that clears the two stored lists relies on this
    // test to have the next folders found tied again.
    if (consoles == consoleVolumePaths && pads == padsVolumePaths)
        return;
    consoleVolumePaths = consoles;
    padsVolumePaths = pads;

    std::vector<juce::String> matched;
    // A console's own folder found while its link is not up yet is not tied now; the findings are
    // then not kept as applied, so that a later look ties it once the link is up, even when the
    // folders have not changed.
    bool waitingForLink = false;
    for (auto& d : devices)
    {
        if (! isConsoleType(d.info.uid.type))
            continue;
        auto* console = dynamic_cast<SyncTreeDevice*>(d.model.get());
        // A volume that went (unmounted, pulled out) is no longer the console's: what was listed
        // from it goes with it, and nothing will try to eject it.
        if (console != nullptr && console->storageVolume.get().isNotEmpty()
            && std::find(consoles.begin(), consoles.end(), console->storageVolume.get()) == consoles.end()
            && std::find(pads.begin(), pads.end(), console->storageVolume.get()) == pads.end())
            console->storageVolume.set({});
        const auto info = hidDevices.GetDeviceInfo((int) d.info.uid.id);
        if (console == nullptr || ! info)
            continue;
        // The mirror is set as the console's own state: no eject, no write to the console.
        const auto asked = found.foldersOf.find(info->serialNumber);
        if (asked == found.foldersOf.end())
            continue;
        // Ties the first folder that belongs to this console while its link is up, and only that
        // one. A console folder left unmatched is treated as an orphan below.
        const auto tie = [&](const std::vector<juce::String>& paths, TransferModeType mode) {
            for (const auto& path : paths)
            {
                const bool ours = std::find(asked->second.begin(), asked->second.end(), path) != asked->second.end();
                if (ours && ! console->commsActive.get())
                    waitingForLink = true;
                if (ours && console->commsActive.get())
                {
                    console->transferMode.changing.block();
                    console->transferMode.set(mode);
                    console->transferMode.changing.unblock();
                    console->storageVolume.set(path);
                    matched.push_back(path);
                    return;
                }
            }
        };
        // The pads folder is tied second, so when a console has both, mode 2 and the pads path are
        // what remains set. Both paths still count as matched.
        tie(consoles, TransferModeType::massStorage);
        tie(pads, (TransferModeType) 2);
    }
    if (waitingForLink)
    {
        consoleVolumePaths.clear();
        padsVolumePaths.clear();
    }

    // Console folders that were not tied get an entry of their own; pads folders do not. This
    // includes a folder whose console is still waiting for its link: its entry is given up when a
    // later look ties it.
    std::vector<juce::String> orphans;
    for (const auto& path : consoles)
        if (std::find(matched.begin(), matched.end(), path) == matched.end())
            orphans.push_back(path);

    for (auto& d : devices)
    {
        if (d.info.uid.type != BaseSessionInfo::ConsoleStorage)
            continue;
        if (std::find(orphans.begin(), orphans.end(), d.info.consoleCommon.storageVolumePath.get()) != orphans.end())
            continue;
        // Copied and announced before the entry is freed, so that a listener can still find it
        // under this uid, already marked as not connected.
        const auto uid = d.info.uid;
        d.info.connected.set(false);
        d.info.consoleCommon.storageVolumePath.set({});
        deviceChanged(uid);
        d.info.uid = freeKey;
    }
    for (const auto& path : orphans)
    {
        // The path identifies a storage entry, so a folder that was already shown keeps its entry
        // and its uid.
        if (std::any_of(devices.begin(), devices.end(), [&](const Device& d) {
                return d.info.uid.type == BaseSessionInfo::ConsoleStorage && d.info.consoleCommon.storageVolumePath.get() == path;
            }))
            continue;
        auto free = std::find_if(devices.begin(), devices.end(), [](const Device& d) { return d.info.uid == freeKey; });
        if (free == devices.end())
            break;
        // The entry's position serves as the id, which makes it unique among the storage entries.
        // Since it can equal a real HID id, holdsHidDevice leaves this type out.
        const UID uid((std::uint32_t) BaseSessionInfo::ConsoleStorage, (std::uint32_t) IndexOf(*free));
        free->info.uid = uid;
        free->info.connected.set(true);
        free->info.consoleCommon.storageVolumePath.set(path);
        deviceChanged(uid);
    }
}
