#include "devices/wireless/WirelessRequests.h"

#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"

#include <cstring>
#include <mutex>

namespace wireless {

std::unique_lock<HidRequestLock> lockRequests(HidDevices& hidDevices, int deviceId)
{
    return lockRequests(hidDevices.RequestLock(deviceId));
}

std::unique_lock<HidRequestLock> lockRequests(HidRequestLock& lock)
{
    if (! lock.lockUnless(StopScope::current()))
        return {};
    return std::unique_lock<HidRequestLock>(lock, std::adopt_lock);
}

} // namespace wireless

bool waitForHidAnswer(std::uint8_t command, std::uint8_t* buffer, std::uint8_t length, int deviceId,
                      HidDevices& hidDevices, int timeoutMs, platform::Clock& clock, std::size_t* received)
{
    if (length == 0 || timeoutMs <= 0)
        return false;
    // The time-out counts from when the request went out: one handed over on the message thread
    // may still be on its way (and one the device does not take is never answered).
    if (! hidDevices.WaitForWrites(deviceId))
        return false;
    // An answer already waiting is taken without reading the clock: a device that answers at
    // once costs the request no clock reads.
    buffer[0] = 0;
    if (hidDevices.Read(deviceId, buffer, length, received) && buffer[0] == command)
        return true;
    const auto start = clock.nowMs();
    for (;;)
    {
        const auto elapsed = (std::uint32_t) (clock.nowMs() - start);
        if (elapsed >= (std::uint32_t) timeoutMs)
            return false;

        buffer[0] = 0;
        if (hidDevices.Read(deviceId, buffer, length, received))
        {
            if (buffer[0] == command)
                return true;
            continue; // a stale or foreign report: dropped, look at the next one at once
        }
        // Nothing can answer a device that has gone or was closed under us.
        if (! hidDevices.GetDeviceInfo(deviceId).has_value() || ! hidDevices.IsOpen(deviceId))
            return false;
        if (wireless::StopScope::stopped())
            return false;

        clock.waitForEvent(timeoutMs - (int) elapsed,
                           [&hidDevices, deviceId, stop = wireless::StopScope::current()](int maxMs) {
                               hidDevices.WaitForInput(deviceId, maxMs, stop);
                           });
    }
}

bool wirelessCommandIsAnswered(std::uint8_t command)
{
    return command != 82 && command != 89 && command != 90;
}

bool writeWirelessCommandLocked(std::uint8_t command, std::uint8_t argument, int deviceId, HidDevices& hidDevices,
                                wireless::ExchangeEnd& end)
{
    std::uint8_t request[wireless::reportOneLength] = { command, argument };
    discardPendingInput(hidDevices, deviceId);
    end = wireless::ExchangeEnd::notSent;
    if (! hidDevices.Send(deviceId, 1, request, sizeof request))
    {
        end = endOfSend(hidDevices, deviceId);
        return false;
    }
    end = wireless::ExchangeEnd::notAwaited;
    return true;
}

bool awaitWirelessCommandLocked(std::uint8_t command, int deviceId, int timeoutMs, HidDevices& hidDevices,
                                std::uint8_t* answer, platform::Clock& clock, wireless::ExchangeEnd& end)
{
    std::memset(answer, 0, wireless::reportOneLength);
    std::size_t received = 0;
    const bool echoed = waitForHidAnswer(command, answer, wireless::reportOneLength, deviceId, hidDevices, timeoutMs,
                                         clock, &received);
    end = endOfWait(echoed, hidDevices, deviceId);
    // Every report-1 answer carries its data from byte 2: one cut before it answered nothing.
    return echoed && answer[1] == wireless::accepted && received >= 3;
}

bool exchangeWirelessCommandLocked(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                   HidDevices& hidDevices, std::uint8_t* answer, platform::Clock& clock,
                                   wireless::ExchangeEnd& end)
{
    if (! writeWirelessCommandLocked(command, argument, deviceId, hidDevices, end))
        return false;
    if (! wirelessCommandIsAnswered(command))
        return true;
    return awaitWirelessCommandLocked(command, deviceId, timeoutMs, hidDevices, answer, clock, end);
}

namespace {

bool reportOneExchange(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                       HidDevices& hidDevices, std::uint8_t* answer, platform::Clock& clock, wireless::ExchangeEnd& end)
{
    end = wireless::ExchangeEnd::notSent;
    const auto l = wireless::lockRequests(hidDevices, deviceId);
    if (! l.owns_lock())
        return false;
    return exchangeWirelessCommandLocked(command, argument, deviceId, timeoutMs, hidDevices, answer, clock, end);
}

} // namespace

wireless::ExchangeEnd endOfWait(bool echoed, HidDevices& hidDevices, int deviceId)
{
    if (echoed)
        return wireless::ExchangeEnd::answered;
    if (wireless::StopScope::stopped())
        return wireless::ExchangeEnd::notSent;
    return hidDevices.GetDeviceInfo(deviceId).has_value() && hidDevices.IsOpen(deviceId)
               ? wireless::ExchangeEnd::unanswered
               : wireless::ExchangeEnd::deviceGone;
}

wireless::ExchangeEnd endOfSend(HidDevices& hidDevices, int deviceId)
{
    return ! wireless::StopScope::stopped() && ! hidDevices.IsTakingWrites(deviceId) ? wireless::ExchangeEnd::unanswered
                                                                                     : wireless::ExchangeEnd::notSent;
}

bool sendWirelessCommand(std::uint8_t command, int deviceId, int timeoutMs, HidDevices& hidDevices,
                         std::uint8_t* answer, platform::Clock& clock, wireless::ExchangeEnd* end)
{
    wireless::ExchangeEnd ended;
    const bool ok = reportOneExchange(command, 0, deviceId, timeoutMs, hidDevices, answer, clock, ended);
    if (end != nullptr)
        *end = ended;
    return ok;
}

bool sendWirelessCommandWithArgument(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                     HidDevices& hidDevices, std::uint8_t* answer, platform::Clock& clock,
                                     wireless::ExchangeEnd* end)
{
    wireless::ExchangeEnd ended;
    const bool ok = reportOneExchange(command, argument, deviceId, timeoutMs, hidDevices, answer, clock, ended);
    if (end != nullptr)
        *end = ended;
    return ok;
}

void discardPendingInput(HidDevices& hidDevices, int deviceId)
{
    std::uint8_t scratch[1];
    for (std::size_t i = 0; i < HidDevices::ringSlots && hidDevices.Read(deviceId, scratch, 1); ++i)
    {
    }
}

bool isMakerHidDevice(HidDevices& hidDevices, int deviceId)
{
    const auto info = hidDevices.GetDeviceInfo(deviceId);
    return info.has_value() && info->vendorId == QuorVendorId;
}
