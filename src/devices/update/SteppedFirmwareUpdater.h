// What the HID updaters that step a device through its update on the "Firmware Updater" thread
// have in common: the device list, thread and clock they were given, the current step and the
// stamp its time limit runs from, `hold`, the target's serial number and open handle, and the
// way what pages observe reaches the message thread.
//
// A new target clears the serial number; when the target is present, the download service is
// asked for its image (while no update runs) and the serial number is kept, so that the device
// can be found again after it restarts. Releasing `hold` restarts the step's time.
#pragma once

#include "platform/Clock.h"
#include "transport/HidDevices.h"
#include "update/FirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

class SteppedFirmwareUpdater : public FirmwareUpdater, public juce::TimeSliceClient
{
protected:
    // Every updater's steps begin with these two.
    static constexpr int idleStep = 0;
    static constexpr int downloadingStep = 1;

    enum class Hold
    {
        followed,
        ignored
    };

    SteppedFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                           platform::Clock& clock, Hold hold);
    ~SteppedFirmwareUpdater() override;

    // The first thing each updater's destructor does, while its own members still live: the
    // thread calls it no more, no signal reaches it and nothing posted to it runs.
    void StopStepping();

    // What observers are told while the updater is at a step.
    virtual State ReportedState(int step) const = 0;
    // An updater's own reaction to a new target, after the shared one.
    virtual void OnTargetChanged(int /*id*/) {}

    void RestartStepTime();
    std::uint32_t StepTimeMs() const;

    // Runs `change` on the message thread, unless the updater is gone by then.
    void Post(std::function<void()> change);
    void PostProgress(double value);
    void PostStatus(const juce::String& text);

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    platform::Clock& clock;
    std::atomic<int> step { idleStep };
    std::atomic<std::uint32_t> stamp;
    std::atomic<bool> held { false };
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    juce::String serial;

private:
    void TargetChanged(int id);

    std::shared_ptr<bool> alive;
    sigslot::scoped_connection ownTarget, ownHold, downloadStarted, dataReady;
};
