#include "devices/update/SteppedFirmwareUpdater.h"

#include "devices/jobs/JobClock.h"
#include "update/FirmwareDataOTA.h"

#include <juce_events/juce_events.h>

SteppedFirmwareUpdater::SteppedFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                               platform::Clock& c, Hold followHold)
    : FirmwareUpdater(source), devices(d), thread(t), clock(c), stamp(jobs::stampNow(c)),
      alive(std::make_shared<bool>(true))
{
    ownTarget = target.changed.connect([this](int id) { TargetChanged(id); });
    if (followHold == Hold::followed)
    {
        ownHold = hold.changed.connect([this](bool flag) {
            if (! flag)
                RestartStepTime();
            held.store(flag);
        });
    }
    downloadStarted = dataSource.downloadStarted.connect([this] {
        step.store(downloadingStep);
        stateChanged(Preparing);
    });
    dataReady = dataSource.readyWithoutDownload.connect([this] { stateChanged(ReportedState(step.load())); });
    TargetChanged(target.get());
}

SteppedFirmwareUpdater::~SteppedFirmwareUpdater()
{
    StopStepping();
}

void SteppedFirmwareUpdater::StopStepping()
{
    alive.reset();
    ownTarget.disconnect();
    ownHold.disconnect();
    downloadStarted.disconnect();
    dataReady.disconnect();
    thread.removeTimeSliceClient(this);
    openHandle.reset();
}

void SteppedFirmwareUpdater::TargetChanged(int id)
{
    serial = {};
    if (const auto info = devices.GetDeviceInfo(id))
    {
        if (step.load() == idleStep)
            dataSource.PrepareForDevice(info, flashMode.get() == BuiltIn);
        serial = info->serialNumber;
    }
    OnTargetChanged(id);
}

void SteppedFirmwareUpdater::RestartStepTime()
{
    stamp.store(jobs::stampNow(clock));
}

std::uint32_t SteppedFirmwareUpdater::StepTimeMs() const
{
    return jobs::elapsedSince(clock, stamp.load());
}

void SteppedFirmwareUpdater::Post(std::function<void()> change)
{
    std::weak_ptr<bool> living = alive;
    juce::MessageManager::callAsync([living, change = std::move(change)] {
        if (living.lock())
            change();
    });
}

void SteppedFirmwareUpdater::PostProgress(double value)
{
    Post([this, value] { progress.set(value); });
}

void SteppedFirmwareUpdater::PostStatus(const juce::String& text)
{
    Post([this, text] { statusText.set(text); });
}
