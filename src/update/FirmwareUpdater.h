// The firmware update of one USB or wireless device, as the rest of the application sees it.
//
// The engine makes one `GenericFirmwareUpdater` (src/devices/update), which picks and owns the
// concrete updater of its current `target`; pages, the session and the reset page hold it as a
// `FirmwareUpdater&`. Every concrete updater runs its steps on the facade's "Firmware Updater"
// thread and changes what pages observe (`progress`, `statusText`, `finished`, ...) on the
// message thread only; `stateChanged` may also come from the thread that starts an update or
// prepares a device (the message thread in the application).
//
// Course of one update: set `flashMode`, then `target`; the updater asks `dataSource` for the
// device's firmware; once an image is in hand (`Prepare`) it emits `readyToStart`, the facade
// starts it, it reports `progress` from 0.0 to 1.0 and ends with one `finished` (Failed or Done),
// after `target` went back to -1.
#pragma once

#include "core/Property_Base.h"

#include <juce_core/juce_core.h>

class FirmwareDataOTA;

class FirmwareUpdater
{
public:
    enum State : int
    {
        Idle = 0,
        Preparing = 1,  // the firmware for the target is being downloaded
        Updating = 2,   // update steps are running
        Installing = 3, // the device works on its own (consoles)
        Failed = 4,
        Done = 5
    };

    enum FlashMode : int
    {
        Downloaded = 0, // the firmware the download service fetched for the device
        BuiltIn = 1     // the image built into the application for the product
    };

    explicit FirmwareUpdater(FirmwareDataOTA& source) : dataSource(source) {}
    virtual ~FirmwareUpdater() = default;

    FirmwareUpdater(const FirmwareUpdater&) = delete;
    FirmwareUpdater& operator=(const FirmwareUpdater&) = delete;

    // Starts updating the current target.
    virtual void StartUpdate() = 0;
    // Takes the image for the device from the download service; emits readyToStart when one is in hand.
    virtual void Prepare(int deviceId) = 0;
    // Asks for the updater's complete procedure on the next start (small systems, consoles).
    virtual void ForceUpdate() = 0;

    // Device id (HidDevices) of the device to update; -1: none.
    Property_Base<int> target { -1 };
    Property_Base<FlashMode> flashMode { Downloaded };
    // While true the updater's steps do nothing.
    Property_Base<bool> hold { false };
    sigslot::signal_st<State> stateChanged;
    // Once per update, on the message thread: Failed or Done.
    sigslot::signal_st<State> finished;
    sigslot::signal_st<State> phaseChanged;
    // 0.0 ... 1.0; every update starts at 0.0 and ends at 1.0.
    Property_Base<double> progress { 0.0 };
    Property_Base<juce::String> statusText;
    sigslot::signal_st<> readyToStart;

    FirmwareDataOTA& dataSource;
};

// Compiled once, in UpdateValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, FirmwareUpdater::State)
TESSIV_SIGNAL_ST_INSTANCES(extern template, FirmwareUpdater::FlashMode)
TESSIV_PROPERTY_INSTANCES(extern template, FirmwareUpdater::FlashMode)
