#include "session/Session.h"

#include <algorithm>

Session::Session() : syncClient(std::make_unique<SyncMultiClient>()), devices((std::size_t) deviceCount)
{
}

Session::~Session() = default;

void Session::AddDevice(BaseSessionInfo::UID uid)
{
    for (auto& d : devices)
    {
        if (d.info.uid == BaseSessionInfo::noDevice)
        {
            d.info.uid = uid;
            d.info.connected.set(true);
            deviceChanged(uid);
            return;
        }
    }
}

void Session::RemoveDevice(BaseSessionInfo::UID uid)
{
    for (auto& d : devices)
    {
        if (d.info.uid == uid)
        {
            d.info.connected.set(false);
            d.info.uid = BaseSessionInfo::noDevice;
            deviceChanged(uid);
            return;
        }
    }
}

std::vector<BaseSessionInfo::UID> Session::GetActiveDeviceUids() const
{
    std::vector<BaseSessionInfo::UID> uids;
    for (const auto& d : devices)
        if (d.info.connected.get())
            uids.push_back(d.info.uid);
    std::sort(uids.begin(), uids.end(), [](const auto& a, const auto& b) {
        if (a.type != b.type)
            return (std::int32_t) a.type < (std::int32_t) b.type;
        return (std::int32_t) a.id < (std::int32_t) b.id;
    });
    return uids;
}
