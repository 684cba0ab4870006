// The session's side of the video console: its discovery slots and the look-ups of the console
// object's parts. Compiled on its own: the video console's mixer records and the audio
// consoles' channel records share names.
#include "session/Session.h"

#include "videoconsole/Cambrel.h"

void Session::OnCambrelDiscovered(int)
{
    // Attaching a video console comes with the next session issue.
}

void Session::OnCambrelLost(int key)
{
    for (auto& d : devices)
        if ((int) d.info.uid.id == key && d.info.uid.type == BaseSessionInfo::Cambrel)
        {
            RemoveDevice(d.info.uid);
            return;
        }
}

void Session::OnCambrelChanged(int key)
{
    for (auto& d : devices)
        if ((int) d.info.uid.id == key && d.info.uid.type == BaseSessionInfo::Cambrel)
        {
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

