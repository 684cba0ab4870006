#include "session/TessivSession.h"

#include "devices/CommsInputDevice.h"

#include <algorithm>
#include <utility>

namespace {

using UID = BaseSessionInfo::UID;

bool hasChargingCase(std::int32_t type) { return type == BaseSessionInfo::SkarnTx || type == BaseSessionInfo::KestoTx; }

// The transmitters whose storage the session asks for: not the entry system's nor the
// filmmaker kit's.
bool asksForStorage(std::int32_t type)
{
    return type == BaseSessionInfo::LumoTx || hasChargingCase(type) || type == BaseSessionInfo::Talvo
           || type == BaseSessionInfo::FennikTx;
}

} // namespace

// A one-shot timer that runs its task once and stops.
class TessivSession::ArrivalPassTimer : public juce::Timer
{
public:
    explicit ArrivalPassTimer(std::function<void()> t) : task(std::move(t)) {}
    ~ArrivalPassTimer() override { stopTimer(); }

    void timerCallback() override
    {
        stopTimer();
        if (task)
            std::exchange(task, nullptr)();
    }

private:
    std::function<void()> task;
};

TessivSession::TessivSession(HidDevices& hid, FirmwareUpdater& updater, Property_Base<bool>& app,
                             LumoDiskFormatter& formatter)
    : TessivSession(hid, updater, app, formatter, Options {})
{
}

TessivSession::TessivSession(HidDevices& hid, FirmwareUpdater& updater, Property_Base<bool>& app,
                             LumoDiskFormatter& formatter, Options o)
    : Session(hid, updater, app, static_cast<const Session::Options&>(o)),
      diskFormatter(formatter),
      caseReportWatches(devices.size()),
      lifetime(std::make_shared<TessivSession*>(this))
{
    connections.emplace_back(diskFormatter.started.connect([this](LumoDiskFormatter::State s) { OnFormatStarted(s); }));
    connections.emplace_back(diskFormatter.finished.connect([this](LumoDiskFormatter::State s) { OnFormatFinished(s); }));
    connections.emplace_back(deviceChanged.connect([this](UID uid) { OnDeviceChanged(uid); }));

    // The devices the registry took while it was built arrived before the slot above existed.
    std::function<void()> pass = [weak = std::weak_ptr<TessivSession*>(lifetime)] {
        const auto alive = weak.lock();
        if (alive == nullptr)
            return;
        auto& session = **alive;
        for (const auto& uid : session.GetActiveDeviceUids())
            session.OnDeviceChanged(uid);
    };
    if (o.callAfterDelay)
        o.callAfterDelay(arrivalPassDelayMs, std::move(pass));
    else
    {
        arrivalPassTimer = std::make_unique<ArrivalPassTimer>(std::move(pass));
        arrivalPassTimer->startTimer(arrivalPassDelayMs);
    }
}

TessivSession::~TessivSession()
{
    arrivalPassTimer.reset();
    lifetime.reset();
    connections.clear();
    caseReportWatches.clear();
}

WirelessInfo& TessivSession::GetWirelessInfo(UID uid)
{
    for (auto& d : devices)
        if (d.info.uid == uid)
            return d.info;
    static WirelessInfo absent;
    return absent;
}

void TessivSession::OnFormatStarted(LumoDiskFormatter::State)
{
    // HID ids are hashes and may be negative; only -1 means none.
    const int id = diskFormatter.deviceId.get();
    if (id == -1)
        return;
    if (std::find(pendingRefreshIds.begin(), pendingRefreshIds.end(), id) == pendingRefreshIds.end())
        pendingRefreshIds.push_back(id);
    formattingHidId = id;

    const auto active = GetActiveDeviceUids();
    const auto formatted = std::find_if(active.begin(), active.end(), [id](const UID& u) { return (int) u.id == id; });
    if (formatted != active.end())
        FindDevice(*formatted).info.storageVolume.set({});

    // Detached as suspension detaches every entry: no model or input-level object talks to the
    // device while its storage is formatted.
    for (auto& d : devices)
    {
        if ((int) d.info.uid.id != id)
            continue;
        d.inputDevices[0]->deviceIndex.set(-1);
        if (d.info.uid.type == BaseSessionInfo::Quillo)
            d.inputDevices[1]->deviceIndex.set(-1);
        if (d.model != nullptr)
            d.model->deviceIndex.set(-1);
        break;
    }
}

void TessivSession::OnFormatFinished(LumoDiskFormatter::State)
{
    const int id = formattingHidId;
    formattingHidId = -1;
    if (id == -1)
        return;
    // Once the transmitter is followed again (its firmware state may be asked first).
    RefreshDevice(id, [this, id] {
        const auto active = GetActiveDeviceUids();
        const auto formatted = std::find_if(active.begin(), active.end(), [id](const UID& u) { return (int) u.id == id; });
        if (formatted != active.end())
            // Notifies even when the state was requested already: the storage-mode watch starts over.
            FindDevice(*formatted).info.massStorageState.setAlways(MassStorageState::requested);
    });
}

void TessivSession::OnDeviceChanged(UID uid)
{
    const auto active = GetActiveDeviceUids();

    // A transmitter counts as out of its case once it has said so: before its first reads its
    // case flag is only the record's default, and a transmitter sitting in its case would be
    // listed (and the user asked to connect it through the case it sits in).
    std::vector<UID> outOfCase;
    for (const auto& u : active)
    {
        if (! hasChargingCase(u.type))
            continue;
        auto& w = GetWirelessInfo(u);
        if (! w.chargeCaseReported.get())
        {
            // Its report is what this change could not see yet: taken as this change again. The
            // watch is made again on each change, since an entry's unbinding empties its fields'
            // slot lists.
            const auto entry = (std::size_t) (&FindDevice(u) - devices.data());
            if (entry < caseReportWatches.size())
                caseReportWatches[entry] = w.chargeCaseReported.changed.connect([this, u](bool reported) {
                    if (reported)
                        OnDeviceChanged(u);
                });
            continue;
        }
        if (! w.chargeCasePresent.get() && w.massStorageState.get() == MassStorageState::idle)
            outOfCase.push_back(u);
    }
    transmittersOutOfCase.set(outOfCase);

    if (! asksForStorage(uid.type) || std::find(active.begin(), active.end(), uid) == active.end())
        return;
    auto& w = GetWirelessInfo(uid);
    // These transmitters' storage is only asked for while they sit in their charging case.
    if (hasChargingCase(uid.type) && ! w.chargeCasePresent.get())
        return;
    if (w.massStorageState.get() == MassStorageState::ended)
        return;
    w.massStorageState.set(MassStorageState::requested);
}
