// The base of every device-model object.
// Stand-in: the session issue completes it with the rest of the device-model interface.
#pragma once

#include "core/Property_Base.h"

class HidDevices;

class CommsTargeteable
{
public:
    explicit CommsTargeteable(HidDevices& hid) : hidDevices(hid) {}
    virtual ~CommsTargeteable() = default;

    CommsTargeteable(const CommsTargeteable&) = delete;
    CommsTargeteable& operator=(const CommsTargeteable&) = delete;

    // The device's index in its transport's list (for a video console, its discovery key);
    // -1 while unset.
    Property_Base<int> deviceIndex { -1 };

protected:
    HidDevices& hidDevices;
};
