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

// Whether `uid` is the no-device UID (all 64 bits).
inline bool namesNoDevice(BaseSessionInfo::UID uid)
{
    return uid.value() == BaseSessionInfo::noDevice.value();
}

// What a settings sub-page does when its `shown` flag changes: while shown it follows the
// current device (binding to the present one at once), hidden it unbinds; then it shows or hides
// itself. `link` holds the page's connection to the current device.
template <typename Page>
void followCurrentDeviceWhileShown(Page& page, bool shown, sigslot::scoped_connection& link,
                                   Property_Base<BaseSessionInfo::UID>& currentDevice)
{
    link.disconnect();
    if (shown)
    {
        link = currentDevice.changed.connect(&Page::OnTargetChanged, &page);
        page.OnTargetChanged(currentDevice.get());
    }
    else
    {
        page.OnTargetChanged(BaseSessionInfo::noDevice);
    }
    page.setVisible(shown);
}
