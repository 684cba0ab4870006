#include "devices/update/DefaultFirmwareUpdater.h"

#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareImages.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <mutex>
#include <vector>

namespace {

constexpr std::uint8_t bootloaderMinimumLength = 38;

int bootloaderVersionNumber(const HidVersion& v)
{
    return v.major * 65536 + v.minor * 256 + v.patch;
}

// Products whose `R` is never answered.
bool rebootIsUnanswered(std::uint16_t productId)
{
    switch (productId)
    {
        case 8: case 9: case 10: case 11: case 21: case 22: case 28: case 29: case 51: case 52: case 53: case 54:
        case 60: case 61: case 62: case 63: case 74: case 75: case 76: case 77: case 84: case 90: case 91:
        case 101: case 103: case 122: case 123:
            return true;
        default:
            return false;
    }
}

const KnownHidDevice* knownRowOfProduct(std::uint16_t vendorId, std::uint16_t productId)
{
    for (const auto& row : knownHidDevices())
        if (row.vendorId == vendorId && row.productId == productId)
            return &row;
    return nullptr;
}

} // namespace

DefaultFirmwareUpdater::State DefaultFirmwareUpdater::StateOf(int s)
{
    switch (s)
    {
        case downloading: return Preparing;
        case waitForApplication: case rebootToBootloader: case waitForBootloader: case queryBootloader:
        case writeFirmware: case waitForNewApplication:
            return Updating;
        case failed: return Failed;
        case done: return Done;
        default: return Idle;
    }
}

bool DefaultFirmwareUpdater::IsUnderBootloaderId(const HidDeviceInfo& device)
{
    for (const auto& row : knownHidDevices())
        if (row.bootloaderProductId != 0xFFFF && row.vendorId == device.vendorId
            && row.bootloaderProductId == device.productId)
            return true;
    return false;
}

std::uint8_t DefaultFirmwareUpdater::RebootReportId(const HidDeviceInfo& device)
{
    if (IsUnderBootloaderId(device))
        return 2;
    if (device.vendorId != QuorVendorId)
        return 0;
    const auto version = bootloaderVersionNumber(device.version);
    switch (device.productId)
    {
        case 28: case 51: case 53: case 58: case 60: case 62: case 74: case 76: case 84: case 90: case 101: case 122:
            return 2;
        case 21: return version >= bootloaderVersionNumber({ 1, 1, 9 }) ? 2 : 0;
        case 26: return version >= bootloaderVersionNumber({ 2, 0, 2 }) ? 2 : 0;
        default: return 0;
    }
}

DefaultFirmwareUpdater::DefaultFirmwareUpdater(HidDevices& d, juce::TimeSliceThread& t, FirmwareDataOTA& source,
                                               platform::Clock& c)
    : SteppedFirmwareUpdater(d, t, source, c, Hold::followed)
{
    deviceAdded = devices.deviceAdded.connect([this](int id) { OnDeviceConnected(id); });
}

DefaultFirmwareUpdater::~DefaultFirmwareUpdater()
{
    StopStepping();
    deviceAdded.disconnect();
}

void DefaultFirmwareUpdater::OnTargetChanged(int id)
{
    if (! devices.GetDeviceInfo(id))
        return;
    int expected = waitAfterReplace;
    if (! step.compare_exchange_strong(expected, writeBootloader))
    {
        expected = waitAfterBootloader;
        step.compare_exchange_strong(expected, pauseAfterBootloader);
    }
}

void DefaultFirmwareUpdater::OnDeviceConnected(int id)
{
    const auto entered = step.load();
    if (entered == idle)
        return;
    const auto info = devices.GetDeviceInfo(id);
    if (! info || info->serialNumber != serial)
        return;
    target.set(id);
    if (entered == waitAfterReplace || entered == waitAfterBootloader)
        Post([this] { target.notify(); });
}

void DefaultFirmwareUpdater::Prepare(int id)
{
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return;
    if (flashMode.get() != Downloaded)
        firmwareImage = FirmwareDataOTA::GetEmbeddedImage(info->productId, true);
    else
        firmwareImage = dataSource.GetFirmwareStream(info);

    if (const auto* row = knownRowOfProduct(info->vendorId, info->productId); row == nullptr)
        inPlace = false;
    else
    {
        inPlace = row->bootloaderProductId == 0xFFFF;
        if (row->bootloaderProductId == 26 || row->bootloaderProductId == 27)
        {
            bootloaderImage.reset();
            const auto bytes = FirmwareImages::resource(bootloaderImageName);
            if (bytes.size() == bootloaderImageSize)
                bootloaderImage = std::make_unique<juce::MemoryInputStream>(bytes.data(), bytes.size(), false);
            bootloaderLength = bootloaderImage ? (std::uint32_t) bootloaderImage->getTotalLength() : 0;
            if (bootloaderLength < bootloaderMinimumLength)
            {
                bootloaderImage.reset();
                firmwareImage.reset();
            }
        }
    }

    if (! firmwareImage)
        return;
    firmwareLength = (std::uint32_t) firmwareImage->getTotalLength();
    if (firmwareLength < bootloaderMinimumLength)
    {
        firmwareImage.reset();
        bootloaderImage.reset();
    }
    readyToStart();
}

void DefaultFirmwareUpdater::StartUpdate()
{
    const auto info = devices.GetDeviceInfo(target.get());
    bool allowed = false;
    if (info)
        allowed = info->productId == 28 ? bootloaderVersionNumber(info->version) >= 65536 : firmwareImage != nullptr;
    const auto first = info && IsUnderBootloaderId(*info) ? waitForBootloader : waitForApplication;

    RestartStepTime();
    progress.set(0.0);
    bootloaderReplacements = 0;
    step.store(allowed ? first : failed);
    thread.addTimeSliceClient(this);
}

bool DefaultFirmwareUpdater::IsBackInApplication()
{
    if (! firmwareImage)
        return false;
    const auto info = devices.GetDeviceInfo(target.get());
    return info && ! IsUnderBootloaderId(*info) && info->serialNumber == serial;
}

bool DefaultFirmwareUpdater::Exchange(std::uint8_t reportId, const std::uint8_t* request, std::uint16_t length,
                                      std::uint8_t echo, int timeoutMs)
{
    const auto id = target.get();
    std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
    discardPendingInput(devices, id);
    if (! devices.Send(id, reportId, request, length))
        return false;
    std::fill(std::begin(answer), std::end(answer), 0);
    return waitForHidAnswer(echo, answer, sizeof(answer), id, devices, timeoutMs, clock);
}

bool DefaultFirmwareUpdater::Command(const std::initializer_list<std::uint8_t>& bytes, int timeoutMs)
{
    std::uint8_t request[9] {};
    std::copy(bytes.begin(), bytes.end(), request);
    return Exchange(2, request, sizeof(request), request[0], timeoutMs) && answer[1] == wireless::accepted;
}

bool DefaultFirmwareUpdater::SendReboot()
{
    const auto id = target.get();
    const auto info = devices.GetDeviceInfo(id);
    if (! info)
        return false;
    const std::uint8_t request[9] { 0x52 };
    const auto reportId = RebootReportId(*info);
    if (rebootIsUnanswered(info->productId))
    {
        std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
        devices.Send(id, reportId, request, sizeof(request));
        return true;
    }
    std::lock_guard<HidRequestLock> l(devices.RequestLock(id));
    discardPendingInput(devices, id);
    if (! devices.Send(id, reportId, request, sizeof(request)))
        return false;
    std::fill(std::begin(answer), std::end(answer), 0);
    if (! waitForHidAnswer(0x52, answer, sizeof(answer), id, devices, 250, clock))
        return true;
    return answer[1] == wireless::accepted;
}

bool DefaultFirmwareUpdater::SendImageLength()
{
    return Command({ 0x57, (std::uint8_t) firmwareLength, (std::uint8_t) (firmwareLength >> 8) });
}

bool DefaultFirmwareUpdater::UpdateOs()
{
    const bool bootloader = step.load() == writeBootloader;
    auto* image = bootloader ? bootloaderImage.get() : firmwareImage.get();
    const auto length = bootloader ? bootloaderLength : firmwareLength;
    if (image == nullptr || blockSize == 0)
        return false;
    const auto blocks = (std::uint16_t) ((length + blockSize - 1) / blockSize);
    std::vector<std::uint8_t> buffer(blockSize);
    image->setPosition(0);
    bool ok = true;
    for (std::uint16_t i = 0; i < blocks && ok; ++i)
    {
        const auto left = image->getTotalLength() - image->getPosition();
        const auto n = (int) std::min<juce::int64>(blockSize, std::max<juce::int64>(left, 0));
        if (n < blockSize)
            std::fill(buffer.begin(), buffer.end(), 0xFF);
        image->read(buffer.data(), n);
        if (! inPlace)
            ok = Command({ 0x45, (std::uint8_t) i, (std::uint8_t) (i >> 8) });
        if (ok)
            ok = Exchange(3, buffer.data(), blockSize, 0x50, 500) && answer[1] == wireless::accepted;
        PostProgress((double) (i + 1) / blocks);
    }
    return ok;
}

void DefaultFirmwareUpdater::Open()
{
    openHandle.reset();
    openHandle = std::make_unique<HidDevices::ScopedOpen>(devices, target.get());
}

void DefaultFirmwareUpdater::End(int endStep)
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
        serial = {};
        finished(result);
    });
}

int DefaultFirmwareUpdater::useTimeSlice()
{
    if (held.load())
        return sliceMs;
    if (StepTimeMs() >= (std::uint32_t) stepLimitMs)
        step.store(failed);

    const auto id = target.get();
    switch (step.load())
    {
        case waitForApplication:
            if (IsBackInApplication())
                step.store(inPlace ? queryBootloader : rebootToBootloader);
            break;
        case rebootToBootloader:
            Open();
            step.store(SendReboot() ? waitForBootloader : failed);
            break;
        case waitForBootloader:
        {
            const auto info = devices.GetDeviceInfo(id);
            if (firmwareImage && info && IsUnderBootloaderId(*info) && info->serialNumber == serial)
                step.store(queryBootloader);
            break;
        }
        case queryBootloader:
        {
            Open();
            if (! Command({ 0x49 }))
            {
                step.store(failed);
                break;
            }
            blockSize = (std::uint16_t) (answer[4] | answer[5] << 8);
            if (inPlace && ! SendImageLength())
            {
                step.store(failed);
                break;
            }
            const auto info = devices.GetDeviceInfo(id);
            const bool oldBootloader = info && info->vendorId == QuorVendorId && info->productId == 27
                                    && info->version.major == 1 && info->version.minor == 0
                                    && info->version.patch <= 2;
            step.store(oldBootloader ? replaceOldBootloader : writeFirmware);
            break;
        }
        case replaceOldBootloader:
        {
            std::uint8_t request[9] { 0x55 };
            if (! Exchange(2, request, sizeof(request), 0x55, 250))
                step.store(failed);
            else if (answer[1] == wireless::accepted)
                step.store(waitAfterReplace);
            else if (answer[1] == 'N')
            {
                step.store(waitAfterReplace);
                target.notify();
            }
            else
                step.store(failed);
            break;
        }
        case writeBootloader:
            // Without a bootloader image there is nothing to replace: the cycle back to the
            // bootloader would never end.
            if (! bootloaderImage || ++bootloaderReplacements > maxBootloaderReplacements)
            {
                step.store(failed);
                break;
            }
            Open();
            UpdateOs();
            RestartStepTime();
            step.store(SendReboot() ? waitAfterBootloader : failed);
            break;
        case pauseAfterBootloader:
            RestartStepTime();
            step.store(waitForBootloader);
            return 2000;
        case writeFirmware:
        {
            const bool written = UpdateOs();
            // The limit covers the waits, not the write.
            RestartStepTime();
            if (! written)
                step.store(failed);
            else if (inPlace)
                step.store(waitForNewApplication);
            else
                step.store(SendReboot() ? waitForNewApplication : failed);
            break;
        }
        case waitForNewApplication:
            if (IsBackInApplication())
                step.store(done);
            break;
        default:
            break;
    }

    const auto now = step.load();
    if (now == failed || now == done)
        End(now);
    return sliceMs;
}
