/*
 * Carries out one command exchange with a device: look up its report id, take the request lock,
 * drop old input, send, and wait for the echo. setValue and getValue build the 27-byte request and
 * go through exchange, so both follow this order.
 */
#include "devices/usb/UsbRequests.h"

#include "devices/wireless/WirelessRequests.h"
#include "transport/QuorVendorId.h"

#include <mutex>

namespace usb {

std::optional<std::uint8_t> usbReportId(std::uint16_t vendorId, std::uint16_t productId)
{
    if (vendorId != QuorVendorId)
        return std::nullopt;
    switch (productId)
    {
        case 21: case 26: case 28: case 51: case 53: case 58: case 60: case 62: case 74: case 76: case 84: return 8;
        case 35: return 10;
        default: return std::nullopt;
    }
}

std::optional<std::uint8_t> usbReportId(const std::optional<HidDeviceInfo>& info)
{
    if (! info.has_value())
        return std::nullopt;
    return usbReportId(info->vendorId, info->productId);
}

bool exchange(HidDevices& hid, int deviceId, const Report& request, Report& answer, int timeoutMs,
              platform::Clock& clock, std::size_t answerBytes)
{
    const auto identity = hid.GetDeviceIdentity(deviceId);
    const auto reportId = identity.has_value() ? usbReportId(identity->vendorId, identity->productId) : std::nullopt;
    if (! reportId.has_value())
        return false;
    // A model that goes stops waiting for another requester of the device.
    const auto l = wireless::lockRequests(hid, deviceId);
    if (! l.owns_lock())
        return false;
    // Done under the lock and before the send, or a late echo of an earlier request with the same
    // command could pass for this answer.
    discardPendingInput(hid, deviceId);
    if (! hid.Send(deviceId, *reportId, request.data(), (std::uint16_t) request.size()))
        return false;
    // A get answered with 2 bytes leaves a zero in byte 2; `received` (2 < 3) makes the exchange
    // fail, so that zero is not taken for a value.
    answer.fill(0);
    std::size_t received = 0;
    return waitForHidAnswer(request[0], answer.data(), (std::uint8_t) answer.size(), deviceId, hid, timeoutMs, clock,
                            &received)
           && received >= answerBytes;
}

void setValue(HidDevices& hid, int deviceId, std::uint8_t command, std::uint8_t value, int timeoutMs,
              platform::Clock& clock)
{
    Report answer;
    Report request {};
    request[0] = command;
    request[1] = 0;
    request[2] = value;
    // The result is ignored, yet after a successful send the call still lasts until the echo or
    // the time-out.
    exchange(hid, deviceId, request, answer, timeoutMs, clock);
}

bool getValue(HidDevices& hid, int deviceId, std::uint8_t command, std::uint8_t& out, platform::Clock& clock)
{
    Report answer;
    Report request {};
    request[0] = command;
    request[1] = 1;
    // `answer` is unset when the exchange fails early, so its byte 1 is tested only after success.
    if (! exchange(hid, deviceId, request, answer, getTimeoutMs, clock, valueAnswerBytes) || answer[1] != accepted)
        return false;
    out = answer[2];
    return true;
}

} // namespace usb
