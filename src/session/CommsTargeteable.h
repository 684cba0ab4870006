// The base of every device model (and of the input-level objects): the device it talks to and
// the HID registry it reaches devices through. Deleting a model through this base destroys it
// completely; a model attaches to a device when `deviceIndex` is set to its id, each in its own
// way, and detaches at -1.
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

    // The HID id of the device the object talks to (for a video console, its discovery key);
    // -1 while it is detached.
    Property_Base<int> deviceIndex { -1 };

protected:
    HidDevices& hidDevices;
};
