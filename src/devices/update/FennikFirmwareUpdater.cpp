#include "devices/update/FennikFirmwareUpdater.h"

#include "devices/jobs/JobClock.h"
#include "devices/update/WirelessUpdateProtocol.h"
#include "devices/wireless/WirelessRequests.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <cmath>
#include <mutex>

namespace {

int fennikVersionNumber(int major, int minor, int patch)
{
    return major * 65536 + minor * 256 + patch;
}

int fennikVersionNumber(const HidVersion& v)
{
    return fennikVersionNumber(v.major, v.minor, v.patch);
}

// The answer waits of commands 84 and of the plain commands; the transport never gives a write up
// sooner than that.
constexpr int longAnswerMs = 5000;
static_assert(HidDevices::writeTimeoutMs >= longAnswerMs);

} // namespace

bool sendFennikCommand(std::uint8_t command, int deviceId, HidDevices& devices, std::uint8_t* answer,
                       platform::Clock& clock)
{
    return sendWirelessCommand(command, deviceId, longAnswerMs, devices, answer, clock);
}

bool sendFennikCommandWithArgument(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                   HidDevices& devices, std::uint8_t* answer, platform::Clock& clock)
{
    return sendWirelessCommandWithArgument(command, argument, deviceId, timeoutMs, devices, answer, clock);
}

FennikFirmwareUpdater::State FennikFirmwareUpdater::StateOf(int s)
{
    switch (s)
    {
        case downloading: return Preparing;
        case waitForReceiver: case startPart: case transferPart: case pauseAfterTransfer: case receiverBack:
            return Updating;
        case failed: return Failed;
        case done: return Done;
        default: return Idle;
    }
}

juce::String FennikFirmwareUpdater::PartName(int part)
{
    return part == 0 ? "TX1" : part == 1 ? "TX2" : "RX";
}

FennikFirmwareUpdater::FennikFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                             platform::Clock& c)
    : SteppedFirmwareUpdater(d, t, source, c, Hold::followed)
{
}

FennikFirmwareUpdater::~FennikFirmwareUpdater()
{
    StopStepping();
}

void FennikFirmwareUpdater::Prepare(int id)
{
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return;
    auto stream = dataSource.GetFirmwareStream(info);
    if (! stream)
        stream = FirmwareDataOTA::GetEmbeddedImage(106, false);
    archive.reset();
    if (stream)
        archive = std::make_unique<juce::ZipFile>(stream.release(), true);
    readyToStart();
}

bool FennikFirmwareUpdater::PartNeedsUpdate(int part)
{
    const auto id = target.get();
    if (! sendFennikCommandWithArgument(85, (std::uint8_t) (part + 1), id, 2000, devices, commandAnswer, clock))
        return false;
    const auto w = (std::uint32_t) commandAnswer[2] | (std::uint32_t) commandAnswer[3] << 8
                 | (std::uint32_t) commandAnswer[4] << 16 | (std::uint32_t) commandAnswer[5] << 24;
    if (w == 0)
        return false;
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return false;
    const auto listed = std::find_if(firmwareVersionList.begin(), firmwareVersionList.end(),
                                     [&info](const FirmwareVersionRecord& r) { return r.productId == info->productId; });
    if (listed == firmwareVersionList.end())
        return false;
    const auto available = fennikVersionNumber(listed->latest.major, listed->latest.minor, listed->latest.patch);
    const auto running = fennikVersionNumber((int) ((w >> 8) & 0xFF), (int) ((w >> 4) & 0xF), (int) (w & 0xF));
    return available > running;
}

void FennikFirmwareUpdater::StartUpdate()
{
    const auto info = devices.GetDeviceInfo(target.get());
    const bool supported = info && (info->productId == 105 || info->productId == 106)
                        && fennikVersionNumber(info->version) >= fennikVersionNumber(0, 3, 0);
    RestartStepTime();
    progressNow = 0.0;
    progress.set(0.0);
    step.store(supported ? waitForReceiver : failed);
    failures = 0;
    returns = 0;
    leftBehind.clear();
    OpenHandle();
    // Each start plans afresh, unless every part was asked for.
    if (! forced)
    {
        parts.clear();
        if (PartNeedsUpdate(0))
            parts.push_back(0);
        if (PartNeedsUpdate(1))
            parts.push_back(1);
        parts.push_back(2);
    }
    forced = false;
    currentPart = parts.front();
    thread.addTimeSliceClient(this);
}

void FennikFirmwareUpdater::ForceUpdate()
{
    parts = { 0, 1, 2 };
    currentPart = 0;
    forced = true;
}

void FennikFirmwareUpdater::NextPart()
{
    if (currentPart == 1)
        currentPart = 2;
    else if (currentPart == 0)
        currentPart = std::find(parts.begin(), parts.end(), 1) != parts.end() ? 1 : 2;
}

bool FennikFirmwareUpdater::SameReceiverPresent()
{
    const auto info = devices.GetDeviceInfo(target.get());
    return info && info->serialNumber == serial;
}

void FennikFirmwareUpdater::OpenHandle()
{
    openHandle.reset();
    openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, target.get());
}

void FennikFirmwareUpdater::ResetFromNormalMode()
{
    const auto id = target.get();
    if (! openHandle)
        OpenHandle();
    bool written;
    {
        std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
        const std::uint8_t report[16] { 82 };
        written = devices.Send(id, 1, report, sizeof(report));
    }
    if (written)
    {
        ReportProgress(-1.0);
        openHandle.reset();
        clock.sleepMs(1000);
        RestartStepTime();
    }
}

bool FennikFirmwareUpdater::StartFirmwareUpdate()
{
    OpenHandle();
    PostStatus(PartName(currentPart));
    const auto id = target.get();
    if (currentPart == 2)
        return sendFennikCommand(79, id, devices, commandAnswer, clock);
    if (! sendFennikCommandWithArgument(84, (std::uint8_t) (currentPart + 1), id, longAnswerMs, devices, commandAnswer, clock))
        return false;
    for (int i = 0; i < 6; ++i)
    {
        clock.sleepMs(1000);
        if (sendFennikCommand(53, id, devices, commandAnswer, clock) && (commandAnswer[2] == 1 || commandAnswer[2] == 2))
            return true;
    }
    return false;
}

bool FennikFirmwareUpdater::OtaProgramFile()
{
    const auto info = devices.GetDeviceInfo(target.get());
    if (! info || ! archive)
        return false;
    const bool receiver = currentPart == 2;
    const juce::String term = receiver ? "fennik_rx" : "fennik_tx";
    std::unique_ptr<juce::InputStream> entry;
    for (int i = 0; i < archive->getNumEntries() && ! entry; ++i)
        if (archive->getEntry(i)->filename.contains(term))
            entry.reset(archive->createStreamForEntry(i));
    if (! entry)
        return false;

    const bool newReceiver = fennikVersionNumber(info->version) >= fennikVersionNumber(0, 2, 1);
    const std::uint32_t block = receiver ? 1536 : newReceiver ? 2016 : 63;
    const int pauseMs = newReceiver ? 1 : receiver ? 5 : 15;
    const auto length = wirelessupdate::applicationImageLength(*entry);
    if (! length)
        return false;
    const auto total = *length;
    std::uint32_t offset = 0;
    if (total - offset < block)
    {
        ReportProgress(1.0);
        return true;
    }
    const auto blocks = (int) std::ceil((float) total / (float) block);
    const auto mostSends = (std::int64_t) blocks * wirelessupdate::blockSendsPerImageBlock;
    const auto id = target.get();
    std::vector<std::uint8_t> data(block);
    for (std::int64_t sends = 0;; ++sends)
    {
        if (sends >= mostSends)
        {
            juce::Logger::writeToLog("Application transfer ended: the receiver asked for more than "
                                     + juce::String(mostSends) + " blocks of a " + juce::String(blocks) + "-block image");
            return false;
        }
        entry->setPosition(offset);
        std::fill(data.begin(), data.end(), 0);
        entry->read(data.data(), (int) block);

        bool accepted = false, ended = false, failedBlock = false;
        std::uint8_t status = 0;
        {
            std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
            discardPendingInput(devices, id);
            if (! devices.Send(id, receiver ? 7 : 65, data.data(), (std::uint16_t) block))
                return false;
            const auto start = jobs::stampNow(clock);
            std::uint8_t reply[8];
            while (! accepted && ! ended && ! failedBlock)
            {
                const auto elapsed = jobs::elapsedSince(clock, start);
                if (elapsed >= (std::uint32_t) wirelessupdate::blockReplyLimitMs)
                {
                    failedBlock = true;
                    break;
                }
                if (! readReport(reply, sizeof(reply), id, devices, (int) (wirelessupdate::blockReplyLimitMs - elapsed), clock))
                {
                    if (! devices.GetDeviceInfo(id))
                        failedBlock = true;
                    continue;
                }
                if (reply[0] == 'S')
                {
                    ended = true;
                    status = reply[1];
                }
                else if (reply[0] == 'A' || reply[0] == 'C')
                {
                    accepted = true;
                    offset = receiver ? ((std::uint32_t) reply[2] << 24 | (std::uint32_t) reply[3] << 16
                                         | (std::uint32_t) reply[4] << 8 | (std::uint32_t) reply[5])
                                      : offset + block;
                }
                else
                    failedBlock = true;
            }
        }
        ReportProgress(std::clamp(std::max(progressNow, 0.0) + 1.0 / blocks, 0.0, 1.0));
        if (failedBlock)
            return false;
        if (ended)
            return status == 'D' || status == 'R';
        clock.sleepMs(pauseMs);
        if (offset > total || total - offset < block)
        {
            ReportProgress(1.0);
            return true;
        }
    }
}

void FennikFirmwareUpdater::ReportProgress(double value)
{
    progressNow = value;
    PostProgress(value);
}

void FennikFirmwareUpdater::EndUpdate(int finalState)
{
    const auto result = StateOf(finalState);
    Post([this, result] {
        thread.removeTimeSliceClient(this);
        target.set(-1);
        progress.set(1.0);
        serial = {};
        failures = 0;
        finished(result);
    });
}

int FennikFirmwareUpdater::useTimeSlice()
{
    if (held.load())
        return sliceMs;
    auto s = step.load();
    if (StepTimeMs() >= (std::uint32_t) stepLimitMs
        && (s == waitForReceiver || s == pauseAfterTransfer || s == receiverBack))
        step.store(s = failed);

    switch (s)
    {
        case waitForReceiver:
            if (SameReceiverPresent())
                step.store(startPart);
            break;

        case startPart:
            if (StartFirmwareUpdate())
            {
                failures = 0;
                step.store(transferPart);
                ReportProgress(0.0);
                break;
            }
            if (failures++ > 4 || ++returns > maxReturns)
            {
                step.store(failed);
                ReportProgress(0.0);
                break;
            }
            {
                const auto failedPart = currentPart;
                if (failedPart != 2)
                    leftBehind.addIfNotAlreadyThere(PartName(failedPart));
                NextPart();
                ResetFromNormalMode();
                openHandle.reset();
                step.store(waitForReceiver);
                if (failedPart == 0)
                    clock.sleepMs(3000);
            }
            break;

        case transferPart:
            if (OtaProgramFile())
            {
                failures = 0;
                ResetFromNormalMode();
                step.store(pauseAfterTransfer);
            }
            else if (failures++ <= 4 && ++returns <= maxReturns)
            {
                if (currentPart != 2)
                    leftBehind.addIfNotAlreadyThere(PartName(currentPart));
                NextPart();
                ResetFromNormalMode();
                openHandle.reset();
                step.store(waitForReceiver);
            }
            else
            {
                ResetFromNormalMode();
                step.store(failed);
            }
            break;

        case pauseAfterTransfer:
            ReportProgress(-1.0);
            clock.sleepMs(currentPart == 0 ? 3000 : currentPart == 1 ? 1000 : 15000);
            if (SameReceiverPresent())
                step.store(receiverBack);
            break;

        case receiverBack:
            if (SameReceiverPresent())
            {
                if (currentPart == 2)
                    step.store(done);
                else
                {
                    NextPart();
                    RestartStepTime();
                    openHandle.reset();
                    step.store(waitForReceiver);
                }
            }
            break;

        default:
            break;
    }

    s = step.load();
    if (s != failed && s != done)
        return sliceMs;

    ResetFromNormalMode();
    openHandle.reset();
    RestartStepTime();
    step.store(idle);
    if (s == done)
        clock.sleepMs(500);
    // A transmitter that was left behind makes the whole update a failure, named in the status line.
    if (! leftBehind.isEmpty())
    {
        PostStatus(leftBehind.joinIntoString(", ") + " not updated");
        s = failed;
    }
    EndUpdate(s);
    return sliceMs;
}
