#include "devices/jobs/LumoDiskFormatter.h"

#include "devices/jobs/JobClock.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"

#include <mutex>

LumoDiskFormatter::LumoDiskFormatter(HidDevices& d, juce::TimeSliceThread& t, platform::Clock& c)
    : devices(d), thread(t), clock(c), stepStamp(jobs::stampNow(c))
{
}

LumoDiskFormatter::~LumoDiskFormatter()
{
    thread.removeTimeSliceClient(this);
    selfReference.invalidate();
    openHandle.reset();
}

bool LumoDiskFormatter::CanFormat(std::uint16_t p) noexcept
{
    switch (p)
    {
        case 30: case 41: case 45: case 86: case 95: case 99: return true;
        default: return false;
    }
}

void LumoDiskFormatter::Start(int id)
{
    deviceId.set(id);
    workingDeviceId = deviceId.get();
    stepStamp = jobs::stampNow(clock);
    state = CheckingDevice;
    thread.addTimeSliceClient(this, 0);
    started((State) state.load());
}

bool LumoDiskFormatter::listedAndFormattable() const
{
    const auto info = devices.GetDeviceInfo(workingDeviceId.load());
    return info.has_value() && info->vendorId == QuorVendorId && CanFormat(info->productId);
}

int LumoDiskFormatter::useTimeSlice()
{
    // The limit ends the steps that wait; a job that has reached its end keeps it.
    const int s = state.load();
    if (s >= CheckingDevice && s <= WaitingForDevice && jobs::elapsedSince(clock, stepStamp) >= jobLimitMs)
        state = Failed;

    switch (state.load())
    {
        case CheckingDevice: state = listedAndFormattable() ? Formatting : Failed; break;
        case Formatting:
        {
            const int id = workingDeviceId.load();
            openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, id);
            const std::uint8_t request[formatCommandLength] = { 74, 1 };
            std::uint8_t answer[formatCommandLength] = {};
            bool acknowledged = false;
            {
                std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
                discardPendingInput(devices, id);
                if (devices.Send(id, 1, request, sizeof request))
                    acknowledged = waitForHidAnswer(74, answer, sizeof answer, id, devices, (int) jobLimitMs, clock)
                                   && answer[1] == wireless::accepted;
            }
            openHandle.reset();
            state = acknowledged ? WaitingForDevice : Failed;
            break;
        }
        case WaitingForDevice:
            if (listedAndFormattable())
                state = Done;
            break;
        case Failed:
        case Done: finish((State) state.load()); break;
        default: break;
    }
    return sliceMs;
}

void LumoDiskFormatter::finish(State final)
{
    stepStamp = jobs::stampNow(clock);
    openHandle.reset();
    state = Idle;
    workingDeviceId = -1;
    selfReference.post([this, final] {
        thread.removeTimeSliceClient(this);
        deviceId.set(-1);
        finished(final);
    });
}
