// The state of the video console a page is bound to, or nothing when the UID names no present
// video console. Pages write through this, never into the shared default record that
// findCambrelInfo hands out for an absent console.
#pragma once

#include "session/Session.h"
#include "videoconsole/model/CambrelInfo.h"

inline CambrelInfo* presentCambrelInfo(Session& session, BaseSessionInfo::UID uid)
{
    if (uid.type != BaseSessionInfo::Cambrel)
        return nullptr;
    auto& device = session.FindDevice(uid);
    if (device.info.uid != uid)
        return nullptr;
    return &findCambrelInfo(session.devices, uid);
}
