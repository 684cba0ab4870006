#include "devices/update/WirelessFirmwareUpdater.h"

#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareImages.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <mutex>

namespace {

std::unique_ptr<juce::InputStream> builtInLoader(const char* name, std::size_t size)
{
    const auto bytes = FirmwareImages::resource(name);
    if (bytes.size() != size)
        return nullptr;
    return std::make_unique<juce::MemoryInputStream>(bytes.data(), bytes.size(), false);
}

} // namespace

WirelessFirmwareUpdater::State WirelessFirmwareUpdater::StateOf(int s)
{
    switch (s)
    {
        case downloading: return Preparing;
        case waitForDevice: case queryOffset: case startLoader: case waitUntilReady: case mainPhase: case radioPhase:
        case transfer: case checkDevice: case waitForReturn:
            return Updating;
        case failed: return Failed;
        case done: return Done;
        default: return Idle;
    }
}

WirelessFirmwareUpdater::WirelessFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                                 platform::Clock& c)
    : SteppedFirmwareUpdater(d, t, source, c, Hold::followed), link(d, c)
{
}

WirelessFirmwareUpdater::~WirelessFirmwareUpdater()
{
    StopStepping();
}

void WirelessFirmwareUpdater::StartUpdate()
{
    resetNeeded = true;
    const bool supported = SupportsDevice(target.get());
    RestartStepTime();
    progressNow = 0.0;
    progress.set(0.0);
    step.store(supported ? waitForDevice : failed);
    failures = 0;
    returns = 0;
    thread.addTimeSliceClient(this);
}

void WirelessFirmwareUpdater::Prepare(int id)
{
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return;
    switch (info->productId)
    {
        case 30: case 41: case 45: case 68: case 86: case 95: case 99: case 110: role = 1; break;
        case 31: case 42: case 46: case 70: case 88: case 97: case 112: role = 0; break;
        default: role = 2; break;
    }
}

std::unique_ptr<juce::ZipFile> WirelessFirmwareUpdater::OpenArchive(const std::optional<HidDeviceInfo>& device,
                                                                     std::unique_ptr<juce::InputStream> builtIn)
{
    auto stream = device ? dataSource.GetFirmwareStream(device) : nullptr;
    if (! stream)
        stream = std::move(builtIn);
    if (! stream)
        return nullptr;
    return std::make_unique<juce::ZipFile>(stream.release(), true);
}

std::unique_ptr<juce::InputStream> WirelessFirmwareUpdater::OpenImageEntry(ImageKind kind)
{
    auto* archive = ImageArchive();
    if (archive == nullptr)
        return nullptr;
    const bool tx = role == 1;
    juce::StringArray terms;
    switch (kind)
    {
        case ImageKind::radio: terms = tx ? RadioImageTermsTx() : RadioImageTermsRx(); break;
        case ImageKind::application: terms = tx ? AppImageTermsTx() : AppImageTermsRx(); break;
        case ImageKind::main: terms = tx ? MainImageTermsTx() : MainImageTermsRx(); break;
    }
    for (int i = 0; i < archive->getNumEntries(); ++i)
    {
        const auto name = archive->getEntry(i)->filename;
        if (std::all_of(terms.begin(), terms.end(), [&name](const juce::String& t) { return name.contains(t); }))
            return std::unique_ptr<juce::InputStream>(archive->createStreamForEntry(i));
    }
    return nullptr;
}

bool WirelessFirmwareUpdater::SameDevicePresent()
{
    const auto info = devices.GetDeviceInfo(target.get());
    return info && info->serialNumber == serial;
}

void WirelessFirmwareUpdater::OpenHandle()
{
    openHandle.reset();
    openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, target.get());
}

void WirelessFirmwareUpdater::ResetFromNormalMode()
{
    const auto id = target.get();
    if (! openHandle)
        openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, id);
    bool written;
    {
        HidDevices::ScopedOpen request(devices, id);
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

bool WirelessFirmwareUpdater::ActivateImage()
{
    if (! openHandle)
        OpenHandle();
    const auto id = target.get();
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return false;
    bool written;
    {
        std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
        const std::uint8_t report[16] { 90 };
        written = devices.Send(id, 1, report, sizeof(report));
    }
    if (written)
    {
        // Products 30 and 31 come back as 45 and 46: look for them there, quietly.
        if (info->productId == 30 || info->productId == 31)
        {
            const auto next = hidDeviceId(QuorVendorId, (std::uint16_t) (info->productId + 15), serial);
            target.changing.block();
            target.changed.block();
            target.set(next);
            target.changed.unblock();
            target.changing.unblock();
        }
        openHandle.reset();
        clock.sleepMs(5000);
        RestartStepTime();
    }
    return written;
}

bool WirelessFirmwareUpdater::ConfirmImage()
{
    OpenHandle();
    const auto info = devices.GetDeviceInfo(target.get());
    if (! info || info->productId == 110 || info->productId == 112)
        return true;
    return sendWirelessCommand(55, target.get(), 2000, devices, link.commandAnswer, clock);
}

bool WirelessFirmwareUpdater::ReleaseForRestart()
{
    bool written;
    {
        std::lock_guard<HidRequestLock> l(devices.RequestLock(target.get()));
        const std::uint8_t report[16] { 89, 0 };
        written = devices.Send(target.get(), 1, report, sizeof(report));
    }
    if (written)
    {
        openHandle.reset();
        clock.sleepMs(1000);
        RestartStepTime();
    }
    return written;
}

bool WirelessFirmwareUpdater::StartBrevo()
{
    const std::uint8_t payload = 0x53;
    if (! link.SendRequest('U', &payload, 1))
        return false;
    auto first = builtInLoader(firstLoaderName, firstLoaderSize);
    if (! first || ! uploadWirelessBlob(*first, devices, target.get(), clock))
        return false;
    ReportProgress(0.125);
    auto second = builtInLoader(secondLoaderName, secondLoaderSize);
    if (! second || ! uploadWirelessBlob(*second, devices, target.get(), clock))
        return false;
    ReportProgress(0.25);
    return true;
}

bool WirelessFirmwareUpdater::CountFailure(bool untilAbove)
{
    const auto old = failures++;
    return untilAbove ? old > maxConsecutiveFailures - 1 : old >= maxConsecutiveFailures;
}

bool WirelessFirmwareUpdater::CountReturn()
{
    return ++returns > maxReturns;
}

void WirelessFirmwareUpdater::ReportProgress(double value)
{
    progressNow = value;
    PostProgress(value);
}

void WirelessFirmwareUpdater::AddProgress(double share)
{
    ReportProgress(std::clamp(std::max(progressNow, 0.0) + share, 0.0, 1.0));
}

void WirelessFirmwareUpdater::EndUpdate(int finalState)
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

int WirelessFirmwareUpdater::useTimeSlice()
{
    if (held.load())
        return sliceMs;
    link.deviceId = target.get();

    auto s = step.load();
    if (StepTimeMs() >= (std::uint32_t) stepLimitMs
        && (s == waitForDevice || s == waitUntilReady || s == checkDevice || s == waitForReturn))
        step.store(s = failed);

    int delay = sliceMs;
    // Back to an earlier state; the update ends once that has happened too often.
    const auto goBack = [this](int to) { step.store(CountReturn() ? failed : to); };

    switch (s)
    {
        case waitForDevice:
            if (! SameDevicePresent())
                break;
            if (NeedsResetFromNormalMode() && resetNeeded)
            {
                OpenHandle();
                ResetFromNormalMode();
                openHandle.reset();
                resetNeeded = false;
                return 6000;
            }
            OnDeviceFound();
            step.store(queryOffset);
            break;

        case queryOffset:
        {
            // An application image that no device takes ends the update before anything of it
            // is programmed.
            if (auto entry = OpenImageEntry(ImageKind::application);
                entry != nullptr && ! wirelessupdate::applicationImageLength(*entry))
            {
                step.store(failed);
                break;
            }
            OpenHandle();
            const bool ok = link.QueryTransferOffset(AsksStreamBeforeOffset(), OffsetQueryWithArgument());
            if (ok)
                failures = 0;
            else if (! CountFailure(false))
            {
                ResetFromNormalMode();
                openHandle.reset();
                resetNeeded = true;
                goBack(waitForDevice);
                break;
            }
            if (UsesBrevoStart())
            {
                step.store(ok ? startLoader : failed);
                if (ok)
                    ReportProgress(0.0);
            }
            else if (const auto info = devices.GetDeviceInfo(target.get()); info && info->productId == 110)
            {
                openHandle.reset();
                step.store(ok ? waitForRestartedTransmitter : failed);
                return 6000;
            }
            else
            {
                step.store(ok ? radioPhase : failed);
                if (ok)
                    ReportProgress(0.0);
            }
            break;
        }

        case waitForRestartedTransmitter:
            if (SameDevicePresent())
            {
                OpenHandle();
                step.store(radioPhase);
            }
            break;

        case startLoader:
            if (StartBrevo())
            {
                RestartStepTime();
                failures = 0;
                step.store(waitUntilReady);
            }
            else if (CountFailure(false))
                step.store(failed);
            break;

        case waitUntilReady:
            if (link.SendRequest('F') && link.requestAnswer[2] == 1)
                step.store(mainPhase);
            break;

        case mainPhase:
        case radioPhase:
        {
            OnHexPhaseStart();
            const bool radio = s == radioPhase;
            auto entry = OpenImageEntry(radio ? ImageKind::radio : ImageKind::main);
            const auto outcome = link.ProgramHexImage(entry.get(), radio, PreparesRadio(),
                                                      [this](int regions) { AddProgress(0.25 / regions); });
            const auto repeat = radio ? queryOffset : mainPhase;
            if (outcome == WirelessUpdateLink::HexOutcome::complete)
            {
                ReportProgress(radio ? 0.75 : 0.5);
                failures = 0;
                step.store(radio ? transfer : radioPhase);
            }
            else if (outcome == WirelessUpdateLink::HexOutcome::mismatching)
            {
                ReportProgress(radio ? 0.75 : 0.5);
                failures = 0;
                goBack(repeat);
            }
            else if (outcome == WirelessUpdateLink::HexOutcome::damaged || ++failures >= maxConsecutiveFailures + 1)
                step.store(failed);
            else
                goBack(repeat);
            break;
        }

        case transfer:
        {
            bool ok = false;
            if (devices.GetDeviceInfo(target.get()))
            {
                auto entry = OpenImageEntry(ImageKind::application);
                ok = link.OtaProgramFile(
                    entry.get(), [this](int blocks) { AddProgress(0.25 / blocks); },
                    [this] { ReportProgress(1.0); });
                ok = ok && ActivateImage();
            }
            if (ok)
            {
                failures = 0;
                step.store(checkDevice);
            }
            else if (CountFailure(true))
                step.store(failed);
            else
            {
                ResetFromNormalMode();
                openHandle.reset();
                resetNeeded = true;
                goBack(waitForDevice);
            }
            break;
        }

        case checkDevice:
            if (SameDevicePresent())
            {
                if (ShowsRestartWait())
                {
                    ReportProgress(-1.0);
                    clock.sleepMs(2500);
                }
                step.store(ConfirmImage() && ReleaseForRestart() ? waitForReturn : failed);
            }
            break;

        case waitForReturn:
            if (SameDevicePresent())
                step.store(done);
            break;

        default:
            break;
    }

    s = step.load();
    if (s != failed && s != done)
        return delay;

    ResetFromNormalMode();
    openHandle.reset();
    RestartStepTime();
    step.store(idle);
    clock.sleepMs(500);
    // A second pass follows only a first pass that succeeded.
    if (s == done && NeedsSecondPass())
    {
        OpenHandle();
        if (sendWirelessCommand(97, target.get(), 2000, devices, link.commandAnswer, clock)
            && ! sendWirelessCommand(98, target.get(), 2000, devices, link.commandAnswer, clock))
        {
            clock.sleepMs(500);
            sendWirelessCommand(98, target.get(), 2000, devices, link.commandAnswer, clock);
        }
        resetNeeded = true;
        failures = 0;
        returns = 0;
        step.store(waitForDevice);
        OnUpdateEnded(true);
        return delay;
    }
    OnUpdateEnded(false);
    EndUpdate(s);
    return delay;
}
