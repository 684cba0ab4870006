// The session's side of the video console: its discovery slots, the binding of an entry to its
// console object, and the look-ups of the object's parts. Compiled on its own: the video
// console's mixer records and the audio consoles' channel records share names.
#include "session/Session.h"

#include "session/CambrelBinding.h"
#include "update/CambrelVersion.h"
#include "videoconsole/Cambrel.h"
#include "videoconsole/model/CambrelInfoLinks.h"

#include <algorithm>
#include <cstdint>

namespace {

// The console's own address; only a console there may skip the version gate as a simulator.
constexpr std::uint32_t loopbackKey = 0x7F000001u;

// Model codes the record does not name count as unknown, so that no page indexes past the model
// names with a code a console made up.
CambrelInfo::Model cambrelModelOf(int code)
{
    return code >= (int) CambrelInfo::Model::studio && code < (int) CambrelInfo::Model::unknown
               ? CambrelInfo::Model(code)
               : CambrelInfo::Model::unknown;
}

} // namespace

void ChainCambrel(SessionInfo& session, Cambrel& device)
{
    auto& entry = session.cambrelInfo;
    chain(static_cast<CambrelInfo&>(device), entry.cambrel);
    chain(device.deviceName, session.name);
    entry.linkConnected.set(device.ready.get());
    device.ready.changed.connect_silently<&Property_Base<bool>::setAlways>(&entry.linkConnected);
    forwardSignal(entry.requestConnect, device.connectRequest);
    forwardSignal(entry.requestDisconnect, device.disconnectRequest);
    forwardSignal(device.layoutsReady, entry.connectionEstablished);
    forwardSignal(device.error, entry.connectionFailed);
}

void UnchainCambrel(SessionInfo& session, Cambrel& device)
{
    auto& entry = session.cambrelInfo;
    unchain(static_cast<CambrelInfo&>(device), entry.cambrel);
    unchain(device.deviceName, session.name);
    device.ready.changed.disconnect<&Property_Base<bool>::setAlways>(&entry.linkConnected);
    disconnectAllSlots(entry.linkConnected);
    unforwardSignal(entry.requestConnect, device.connectRequest);
    unforwardSignal(entry.requestDisconnect, device.disconnectRequest);
    unforwardSignal(device.layoutsReady, entry.connectionEstablished);
    unforwardSignal(device.error, entry.connectionFailed);
}

void Session::OnCambrelDiscovered(int key)
{
    auto free = std::find_if(devices.begin(), devices.end(),
                             [](const Device& d) { return d.info.uid == BaseSessionInfo::UID {}; });
    if (free == devices.end())
        return;
    const auto found = cambrelDevices->GetDeviceInfo(key);
    if (! found)
        return;
    const BaseSessionInfo::UID uid(BaseSessionInfo::Cambrel, (std::uint32_t) key);

    // A reply may call itself a simulator; only one from this machine is taken at its word.
    const bool simulator = found->simulator && (std::uint32_t) key == loopbackKey;
    if (! simulator && isVersionOlder(found->swVersion))
    {
        if (! signalsSuppressed)
            firmwareUpdateRequired(uid);
        return;
    }

    auto& d = *free;
    auto& entry = d.info.cambrelInfo;
    d.info.uid = uid;
    d.info.connected.set(true);
    entry.address.set(found->address);
    entry.transportType.set(found->transportType);
    entry.swVersion.set(found->swVersion);
    d.info.serialNumber = found->serialNo;
    entry.model.set(cambrelModelOf(found->model));

    auto console = std::make_unique<Cambrel>(hidDevices, *cambrelDevices, options.cambrelOsc, options.cambrelTransfer);
    console->deviceIndex.set(key);
    ChainCambrel(d.info, *console);
    d.model = std::move(console);

    if (! signalsSuppressed)
        deviceChanged(uid);
}

void Session::OnCambrelLost(int key)
{
    // Unbinds and deletes the console object, then frees the entry and announces it.
    RemoveDevice(BaseSessionInfo::UID(BaseSessionInfo::Cambrel, (std::uint32_t) key));
}

void Session::DetachCambrel(Device& d)
{
    if (auto* console = dynamic_cast<Cambrel*>(d.model.get()))
        UnchainCambrel(d.info, *console);
    // Stopping the console's file transfer waits for its thread (at most its stop limit).
    d.model.reset();
}

void Session::OnCambrelChanged(int key)
{
    const BaseSessionInfo::UID uid(BaseSessionInfo::Cambrel, (std::uint32_t) key);
    for (auto& d : devices)
        if (d.info.uid == uid)
        {
            // The name link carries it on to the console object's copy.
            if (const auto found = cambrelDevices->GetDeviceInfo(key))
                d.info.name.set(found->name);
            return;
        }
}

CambrelLayouts& Session::GetCambrelLayouts(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid)
{
    for (auto it = first; it != last; ++it)
        if (it->info.uid == uid)
        {
            if (auto* c = dynamic_cast<CambrelLayouts*>(it->model.get()))
                return *c;
            break;
        }
    static CambrelLayouts empty;
    return empty;
}

CambrelMetersClient& Session::GetCambrelMetersClient(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid)
{
    for (auto it = first; it != last; ++it)
        if (it->info.uid == uid)
        {
            if (auto* c = dynamic_cast<CambrelMetersClient*>(it->model.get()))
                return *c;
            break;
        }
    static CambrelMetersClient fallback;
    return fallback;
}

CambrelSFTPClient& Session::GetCambrelSFTPClient(BaseSessionInfo::UID uid)
{
    if (uid != BaseSessionInfo::UID {})
        for (auto& d : devices)
            if (d.info.uid == uid)
            {
                if (auto* c = dynamic_cast<CambrelSFTPClient*>(d.model.get()); c != nullptr && ! c->IsStopping())
                    return *c;
                break;
            }
    static CambrelSFTPClient idle;
    return idle;
}

Osc::Connection& Session::GetCambrelOSC(DeviceIterator first, DeviceIterator last, BaseSessionInfo::UID uid)
{
    for (auto it = first; it != last; ++it)
        if (it->info.uid == uid)
        {
            if (auto* c = dynamic_cast<CambrelOscRemoteControl*>(it->model.get()))
                return c->sender();
            break;
        }
    static Osc::NullConnection dummy;
    return dummy;
}


CambrelInfo& findCambrelInfo(std::vector<Session::Device>& devices, BaseSessionInfo::UID uid)
{
    if (uid.type == BaseSessionInfo::Cambrel)
        for (auto& d : devices)
            if (d.info.uid == uid)
                return d.info.cambrelInfo.cambrel;
    static CambrelInfo defaultRecord;
    return defaultRecord;
}
