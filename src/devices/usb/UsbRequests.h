// The small command protocol of the maker's USB microphones and USB interface.
//
// A request is a 27-byte output report: [command, 0 (set), value, zeros] or [command, 1 (get),
// zeros]; the knob command 12 carries the knob index in byte 2 and the value in byte 3. The
// answer is the next input report (of any report id) that echoes the command; byte 1 is 'A'
// when the device accepted the request and byte 2 (byte 3 for a knob) the value of a get.
//
// The report id follows from the product: 8 for products 21, 26, 28, 51, 53, 58, 60, 62, 74, 76
// and 84, 10 for product 35; a device of any other product or of another vendor, or one the
// transport no longer lists, receives nothing. Every exchange looks the device up again.
//
// Exchanges follow the request rule of every HID device (WirelessRequests.h): the transport's
// request lock is held from the write to the end of the answer wait, input left from before is
// dropped first, and the wait is measured on a platform::Clock. Each exchange has its answer
// buffer of its own, so exchanges of one model from several threads never share one.
#pragma once

#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace usb {

inline constexpr int reportLength = 27;
inline constexpr int getTimeoutMs = 2000;
inline constexpr int setTimeoutMs = 2000;
inline constexpr std::uint8_t accepted = 0x41; // 'A'

using Report = std::array<std::uint8_t, reportLength>;

// The report id of a description; none for a device that receives nothing.
std::optional<std::uint8_t> usbReportId(const std::optional<HidDeviceInfo>& info);
std::optional<std::uint8_t> usbReportId(std::uint16_t vendorId, std::uint16_t productId);

// One exchange: writes `request` on the device's report id and waits `timeoutMs` for its echo
// into `answer`. True when the echo came with at least `answerBytes` bytes (its byte 1 is not
// looked at); false when the device was not admitted, the write failed, no echo came or the echo
// was shorter: the bytes a caller reads are the device's, never the zeros past a short answer.
bool exchange(HidDevices& hid, int deviceId, const Report& request, Report& answer, int timeoutMs,
              platform::Clock& clock, std::size_t answerBytes = 2);

// The bytes an answer carries at least: the echo and 'A', then the value of a get (byte 2) or a
// knob (byte 3).
inline constexpr std::size_t acknowledgementBytes = 2;
inline constexpr std::size_t valueAnswerBytes = 3;
inline constexpr std::size_t knobAnswerBytes = 4;

// A set [command, 0, value]; the answer is not examined.
void setValue(HidDevices& hid, int deviceId, std::uint8_t command, std::uint8_t value, int timeoutMs,
              platform::Clock& clock);
// A get [command, 1]; true and `out` written when the answer has 'A' in byte 1.
bool getValue(HidDevices& hid, int deviceId, std::uint8_t command, std::uint8_t& out, platform::Clock& clock);

} // namespace usb
