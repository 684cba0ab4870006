#include "devices/update/OtaFirmwareUpdater.h"

#include "devices/jobs/JobClock.h"
#include "devices/update/WirelessUpdateProtocol.h"
#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <mutex>

// The transport never gives a write up sooner than the update waits for the device's answers.
static_assert(HidDevices::writeTimeoutMs >= OtaFirmwareUpdater::ackLimitMs
              && HidDevices::writeTimeoutMs >= OtaFirmwareUpdater::confirmLimitMs);

OtaFirmwareUpdater::State OtaFirmwareUpdater::StateOf(int s)
{
    switch (s)
    {
        case downloading: return Preparing;
        case waitForDevice: case openDevice: case write: case waitAfterRestart: return Updating;
        case failed: return Failed;
        case done: return Done;
        default: return Idle;
    }
}

OtaFirmwareUpdater::OtaFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                       platform::Clock& c)
    : SteppedFirmwareUpdater(d, t, source, c, Hold::ignored)
{
}

OtaFirmwareUpdater::~OtaFirmwareUpdater()
{
    StopStepping();
}

void OtaFirmwareUpdater::Prepare(int id)
{
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return;
    if (flashMode.get() != Downloaded)
        image = FirmwareDataOTA::GetEmbeddedImage(info->productId, true);
    else
        image = dataSource.GetFirmwareStream(info);
    if (image)
        readyToStart();
}

void OtaFirmwareUpdater::StartUpdate()
{
    RestartStepTime();
    progress.set(0.0);
    retries = 0;
    step.store(waitForDevice);
    thread.addTimeSliceClient(this);
}

bool OtaFirmwareUpdater::IsPresent()
{
    const auto info = devices.GetDeviceInfo(target.get());
    return info && info->serialNumber == serial && info->vendorId == QuorVendorId && info->productId == productId;
}

bool OtaFirmwareUpdater::WaitForAcknowledgement(std::uint32_t sent)
{
    const auto start = jobs::stampNow(clock);
    std::uint8_t report[15] {};
    while (jobs::elapsedSince(clock, start) < (std::uint32_t) ackLimitMs)
    {
        const auto left = (int) (ackLimitMs - jobs::elapsedSince(clock, start));
        if (! readReport(report, sizeof(report), target.get(), devices, left, clock))
        {
            if (! devices.GetDeviceInfo(target.get()))
                return false;
            continue;
        }
        const auto count = (std::uint32_t) report[6] | (std::uint32_t) report[7] << 8
                         | (std::uint32_t) report[8] << 16 | (std::uint32_t) report[9] << 24;
        if (report[0] == 'C' && count == sent)
            return true;
    }
    return false;
}

bool OtaFirmwareUpdater::OtaWrite()
{
    if (! image)
        return false;
    const auto id = target.get();
    const auto total = (std::uint32_t) image->getTotalLength();

    // The whole exchange holds the request mutex, so that no poll of a device model takes the
    // device's acknowledgements and no acknowledgement passes for a model's answer.
    std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
    discardPendingInput(devices, id);
    std::uint8_t request[12] { 0x57, (std::uint8_t) total, (std::uint8_t) (total >> 8), (std::uint8_t) (total >> 16),
                               (std::uint8_t) (total >> 24) };
    if (! devices.Send(id, 2, request, sizeof(request)))
        return false;
    std::fill(std::begin(answer), std::end(answer), 0);
    if (! waitForHidAnswer(0x57, answer, sizeof(answer), id, devices, 250, clock) || answer[1] != wireless::accepted)
        return false;

    image->setPosition(0);
    std::uint32_t sent = 0;
    std::uint8_t report[1026];
    for (;;)
    {
        if (image->isExhausted())
            break;
        const auto n = (std::uint16_t) std::min<juce::int64>(1024, image->getTotalLength() - image->getPosition());
        std::fill(std::begin(report), std::end(report), 0);
        report[0] = (std::uint8_t) n;
        report[1] = (std::uint8_t) (n >> 8);
        image->read(report + 2, n);
        devices.Send(id, 4, report, sizeof(report));
        sent += n;
        if (sent == total)
            break;
        if (! WaitForAcknowledgement(sent))
            return false;
        const auto fraction = (double) image->getPosition() / (double) image->getTotalLength();
        PostProgress(fraction);
    }

    std::fill(std::begin(answer), std::end(answer), 0);
    if (! waitForHidAnswer(0x57, answer, sizeof(answer), id, devices, confirmLimitMs, clock)
        || answer[1] != wireless::accepted)
        return false;

    const std::uint8_t restart[12] { 0x52 };
    devices.Send(id, 2, restart, sizeof(restart));
    return true;
}

void OtaFirmwareUpdater::End(int endStep)
{
    thread.removeTimeSliceClient(this);
    RestartStepTime();
    openHandle.reset();
    step.store(idle);
    const auto result = StateOf(endStep);
    Post([this, result] {
        target.set(-1);
        flashMode.set(Downloaded);
        progress.set(1.0);
        finished(result);
    });
}

int OtaFirmwareUpdater::useTimeSlice()
{
    if (StepTimeMs() >= (std::uint32_t) stepLimitMs)
        step.store(failed);

    int delay = 500;
    switch (step.load())
    {
        case waitForDevice:
            if (IsPresent())
                step.store(openDevice);
            break;
        case openDevice:
            openHandle.reset();
            openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, target.get());
            step.store(write);
            delay = 1000;
            break;
        case write:
            if (OtaWrite())
                step.store(waitAfterRestart);
            else if (++retries >= maxAttempts)
                step.store(failed);
            else
                RestartStepTime();
            break;
        case waitAfterRestart:
            if (IsPresent())
                step.store(done);
            break;
        default:
            break;
    }

    const auto now = step.load();
    if (now == failed || now == done)
        End(now);
    return delay;
}
