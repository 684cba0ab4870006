#include "devices/update/GenericFirmwareUpdater.h"

#include "devices/update/BravixFirmwareUpdater.h"
#include "devices/update/DefaultFirmwareUpdater.h"
#include "devices/update/FennikFirmwareUpdater.h"
#include "devices/update/OtaFirmwareUpdater.h"
#include "devices/update/WirelessProductUpdaters.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"

namespace firmware {

UpdaterKind chooseUpdater(const std::optional<HidDeviceInfo>& device)
{
    if (! device || device->vendorId != QuorVendorId)
        return UpdaterKind::none;
    switch (device->productId)
    {
        // Application and bootloader product ids alike: a device already in its bootloader gets
        // the same updater.
        case 8: case 9: case 10: case 11: case 21: case 22: case 26: case 27: case 28: case 29: case 34:
        case 51: case 52: case 53: case 54: case 58: case 59: case 60: case 61: case 62: case 63:
        case 74: case 75: case 76: case 77: case 84: case 90: case 91: case 101: case 103: case 122: case 123:
            return UpdaterKind::bootloader;
        case 30: case 31: case 41: case 42: case 45: case 46:
            return UpdaterKind::lumo;
        case 35:
            return UpdaterKind::ota;
        case 48: case 55: case 56: case 79: case 80: case 85: case 114: case 115: case 120: case 121:
            return UpdaterKind::bravix;
        case 68: case 70:
            return UpdaterKind::dovra;
        case 86: case 88:
            return UpdaterKind::skarn;
        case 95: case 97:
            return UpdaterKind::kesto;
        case 99:
            return UpdaterKind::talvo;
        case 105: case 106:
            return UpdaterKind::fennik;
        case 110: case 112:
            return UpdaterKind::cinvar;
        default:
            return UpdaterKind::none;
    }
}

std::unique_ptr<FirmwareUpdater> makeUpdater(UpdaterKind kind, HidDevices& devices, juce::TimeSliceThread& thread,
                                             FirmwareDataOTA& source, platform::Clock& clock)
{
    switch (kind)
    {
        case UpdaterKind::bootloader: return std::make_unique<DefaultFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::ota: return std::make_unique<OtaFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::lumo: return std::make_unique<LumoFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::dovra: return std::make_unique<DovraFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::skarn: return std::make_unique<SkarnFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::kesto: return std::make_unique<KestoFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::talvo: return std::make_unique<TalvoFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::cinvar: return std::make_unique<CinvarFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::fennik: return std::make_unique<FennikFirmwareUpdater>(devices, thread, source, clock);
        case UpdaterKind::bravix: return std::make_unique<BravixFirmwareUpdater>(devices, thread, source);
        case UpdaterKind::none: break;
    }
    return nullptr;
}

} // namespace firmware

GenericFirmwareUpdater::GenericFirmwareUpdater(FirmwareDataOTA& source, HidDevices& d, platform::Clock& c,
                                               bool startThread)
    : FirmwareUpdater(source), devices(d), clock(c), alive(std::make_shared<GenericFirmwareUpdater*>(this))
{
    ownTarget = target.changed.connect([this](int id) { OnTargetChanged(id); });
    ownHold = hold.changed.connect([this](bool held) { OnHoldChanged(held); });
    if (startThread)
        thread.startThread();
}

GenericFirmwareUpdater::~GenericFirmwareUpdater()
{
    alive.reset();
    while (thread.getNumClients() > 0)
        thread.removeTimeSliceClient(thread.getClient(0));
    DropRelays();
    concrete.reset();
    thread.stopThread(5000);
}

void GenericFirmwareUpdater::DropRelays()
{
    for (auto& r : relays)
        r.disconnect();
}

void GenericFirmwareUpdater::OnTargetChanged(int id)
{
    DropRelays();
    if (concrete)
    {
        concrete->readyToStart.disconnect_all();
        concrete.reset();
    }

    const auto kind = firmware::chooseUpdater(devices.GetDeviceInfo(id));
    concrete = firmware::makeUpdater(kind, devices, thread, dataSource, clock);
    if (! concrete)
        return;

    std::weak_ptr<GenericFirmwareUpdater*> self = alive;
    concrete->readyToStart.connect([this] { StartUpdate(); });
    relays[0] = dataSource.downloadStarted.connect([this] { OnDownloadStart(); });
    relays[1] = dataSource.downloadFinished.connect([this] { OnDownloadFinished(); });
    relays[3] = dataSource.readyWithoutDownload.connect([this, id] { Prepare(id); });
    relays[9] = concrete->phaseChanged.connect([this](State s) { phaseChanged(s); });
    relays[4] = concrete->progress.changed.connect([this](double v) { progress.set(v); });
    relays[5] = concrete->statusText.changed.connect([this](const juce::String& text) { statusText.set(text); });
    relays[6] = concrete->target.changed.connect([this](int v) {
        // The updater follows its device to a new id: keep the value without choosing again.
        target.changing.block();
        target.changed.block();
        target.set(v);
        target.changed.unblock();
        target.changing.unblock();
    });
    relays[7] = concrete->stateChanged.connect([this](State s) { stateChanged(s); });
    relays[8] = concrete->finished.connect([this, self](State s) {
        // Posted: the concrete updater is never deleted from inside its own emission.
        juce::MessageManager::callAsync([self, s] {
            if (auto owner = self.lock())
            {
                auto& facade = **owner;
                // The updater's own end already left -1 here quietly (relay 6): announce it
                // anyway, which also deletes the updater.
                facade.target.setAlways(-1);
                facade.flashMode.set(Downloaded);
                facade.finished(s);
            }
        });
    });

    progress.set(concrete->progress.get());
    statusText.set(concrete->statusText.get());
    concrete->flashMode.set(flashMode.get());
    concrete->target.set(target.get());
}

void GenericFirmwareUpdater::StartUpdate()
{
    if (! concrete)
    {
        finished(Failed);
        return;
    }
    concrete->flashMode.set(flashMode.get());
    concrete->StartUpdate();
}

void GenericFirmwareUpdater::Prepare(int deviceId)
{
    if (! concrete)
        return;
    bool ready = false;
    sigslot::scoped_connection seen = concrete->readyToStart.connect([&ready] { ready = true; });
    concrete->Prepare(deviceId);
    seen.disconnect();
    if (! ready)
        notReady();
}

void GenericFirmwareUpdater::ForceUpdate()
{
    if (concrete)
        concrete->ForceUpdate();
}

void GenericFirmwareUpdater::OnHoldChanged(bool held)
{
    if (concrete)
        concrete->hold.set(held);
}

void GenericFirmwareUpdater::OnDownloadStart()
{
    relays[2].disconnect();
    std::weak_ptr<GenericFirmwareUpdater*> self = alive;
    // The download service sets its progress on its own thread; observers get it on the message thread.
    relays[2] = dataSource.progress.changed.connect([self](double v) {
        juce::MessageManager::callAsync([self, v] {
            if (auto owner = self.lock())
                (*owner)->progress.set(v);
        });
    });
    if (concrete)
        concrete->phaseChanged(Preparing);
}

void GenericFirmwareUpdater::OnDownloadFinished()
{
    relays[2].disconnect();
    Prepare(target.get());
}
