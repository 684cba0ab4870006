/*
 * Decides whether a device needs new firmware, first from its ids, its reported version and the
 * version list, then, where those settle nothing, by questions to the device.
 * `deviceRequiresFirmwareUpdate` runs both steps in one blocking call. `FirmwareStateQuestions`
 * runs only the second, on its workers, so the first step is left to its caller.
 */
#include "session/FirmwareStateChecks.h"

#include "devices/jobs/LumoChecker.h"
#include "transport/HidDevices.h"
#include "update/FirmwareVersion.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <array>

namespace {

std::uint32_t comparableVersionOf(const HidVersion& v)
{
    // Major sits on top, so integer order is version order: 1.2.3 packs to 0x010203, below 1.10.0
    // at 0x010A00. This holds while minor and patch stay under 256.
    return ((std::uint32_t) v.major << 16) | ((std::uint32_t) v.minor << 8) | v.patch;
}

std::uint32_t comparableVersionOf(const FirmwareVersion& v)
{
    return ((std::uint32_t) v.major << 16) | ((std::uint32_t) v.minor << 8) | v.patch;
}

// The small system's devices speak no update protocol below 0.3.0.
bool isSmallSystemBeforeUpdates(const HidDeviceInfo& info)
{
    return (info.productId == 105 || info.productId == 106) && comparableVersionOf(info.version) < 0x000300u;
}

bool isQueriedWirelessProduct(std::uint16_t productId)
{
    // 105 and 106 are not in this set: from 0.3.0 on, the version list alone decides for them.
    constexpr std::array<std::uint16_t, 13> ids { 41, 42, 45, 46, 68, 70, 86, 88, 95, 97, 99, 110, 112 };
    return std::find(ids.begin(), ids.end(), productId) != ids.end();
}

} // namespace

FirmwareState firmwareStateWithoutAsking(int hidId, HidDevices& hidDevices)
{
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info)
        return FirmwareState::current;

    for (const auto& known : knownHidDevices())
        if (known.vendorId == info->vendorId && known.bootloaderProductId == info->productId)
            return FirmwareState::updateRequired;

    // Has to come before the list: a 105 at 0.2.9 (0x000209) would otherwise count as outdated
    // there and be held back.
    if (isSmallSystemBeforeUpdates(*info))
        return FirmwareState::current;

    // A device that reported no version carries 255.255.255, so it is never older than a listed
    // one.
    const auto own = comparableVersionOf(info->version);
    for (const auto& record : firmwareVersionList)
        if (record.productId == info->productId && own < comparableVersionOf(record.latest))
            return FirmwareState::updateRequired;

    if (info->productId == 30 || info->productId == 31)
        return FirmwareState::updateRequired;

    return isQueriedWirelessProduct(info->productId) ? FirmwareState::askDevice : FirmwareState::current;
}

bool askWirelessFirmwareState(int hidId, HidDevices& hidDevices, platform::Clock& clock,
                              const std::function<bool()>& keepAsking)
{
    const auto asking = [&] { return ! keepAsking || keepAsking(); };
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info || ! asking())
        return false;

    // One open for all the questions.
    HidDevices::ScopedOpen open(hidDevices, hidId);
    bool flag = false;
    // A flag counts only when its read succeeded as well; a failed read moves on to the next
    // question.
    if (info->productId == 99 && readWirelessBootFlag56(hidId, flag, hidDevices, clock) && flag)
        return true;
    flag = false;
    if (! asking())
        return false;
    if (readWirelessBootFlag54(hidId, flag, hidDevices, clock) && flag)
        return true;
    // Reached when no flag was reported, which includes unanswered questions. It is called for its
    // effect on the device; the answer stays "no" whatever comes of it.
    if (asking())
        checkBatteryProfile(hidId, hidDevices, clock);
    return false;
}

bool deviceRequiresFirmwareUpdate(int hidId, HidDevices& hidDevices, platform::Clock& clock)
{
    switch (firmwareStateWithoutAsking(hidId, hidDevices))
    {
        case FirmwareState::current: return false;
        case FirmwareState::updateRequired: return true;
        case FirmwareState::askDevice: break;
    }
    return askWirelessFirmwareState(hidId, hidDevices, clock);
}

bool isNewerFirmwareAvailable(int hidId, HidDevices& hidDevices, std::uint32_t version)
{
    const auto info = hidDevices.GetDeviceInfo(hidId);
    if (! info)
        return false;
    if (isSmallSystemBeforeUpdates(*info))
        return false;
    if (firmwareVersionList.empty())
        return false;
    // The bytes of `version` run opposite to the packed form, so it can't be compared directly:
    // 0x050201 means 1.2.5, which packs to 0x010205. A version of 0 becomes 0.0.0, and nothing is
    // older than that.
    const FirmwareVersion offered { (std::uint8_t) (version & 0xFFu), (std::uint8_t) ((version >> 8) & 0xFFu),
                                    (std::uint8_t) ((version >> 16) & 0xFFu) };
    const bool listed = std::any_of(firmwareVersionList.begin(), firmwareVersionList.end(),
                                    [&](const FirmwareVersionRecord& r) { return r.productId == info->productId; });
    return comparableVersionOf(info->version) < comparableVersionOf(offered) && listed;
}

// ---------------------------------------------------------------------------------------------

FirmwareStateQuestions::FirmwareStateQuestions(HidDevices& devices, platform::Clock& c)
    : hidDevices(devices), clock(c), questions("Firmware state", workerCount, [&devices] { devices.WakeWaiters(); })
{
}

void FirmwareStateQuestions::Ask(int hidId, std::function<void(bool)> answered)
{
    // This part runs on a worker; the function it returns is for the message thread and holds its
    // own copy of `answered`, not `this`.
    questions.Ask(hidId, [this, hidId, answered = std::move(answered)](const DeviceQuestions::KeepAsking& keepAsking) {
        const bool required = askWirelessFirmwareState(hidId, hidDevices, clock, keepAsking);
        return std::function<void()>([answered, required] {
            if (answered)
                answered(required);
        });
    });
}
