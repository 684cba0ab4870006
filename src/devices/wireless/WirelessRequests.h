// How the wireless devices, and the jobs and updaters that talk to them, exchange a request and
// its answer over HID.
//
// Each device's request lock (`HidDevices::RequestLock`) serialises the exchanges with that
// device: it is held from the write of a request to the end of the wait for its answer. A
// device that answers nothing holds only its own requesters, never another device's. The answer to a
// request is the next input report (of any report id) whose first byte echoes the request's
// command; reports with another first byte are stale or foreign and are taken from the queue and
// dropped on the way. Waits measure their time-out on a `platform::Clock` and wake when input
// arrives; they never sleep a fixed step.
//
// Report 1 carries 16-byte commands: [command, argument, 14 zero bytes]; the answer echoes the
// command and puts 'A' in byte 1 when the device accepted it. Commands 82, 89 and 90 are not
// answered: the exchange ends when the report is written.
#pragma once

#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace wireless {

// Byte 1 of an answer when the device accepted the request.
inline constexpr std::uint8_t accepted = 0x41; // 'A'
inline constexpr int reportOneLength = 16;

// How an exchange ended, for callers that tell a device that is silent from one that refused
// (an echo without 'A' is an answer) or went away.
enum class ExchangeEnd
{
    notSent,
    notAwaited, // written; the command has no answer
    answered,
    unanswered, // no echo within the time-out, the device still there
    deviceGone
};

// While one lives on a thread, the waits for answers made there end as soon as `stop` is set and
// the transport's waiters are woken (HidDevices::WakeWaiters): a model that goes does not wait
// out a silent device's time-out. Such a wait ends as `notSent`, which marks nothing. The
// transport's own scope: its waits for a request lock and for a write to go out end the same way.
using StopScope = HidStopScope;

// Takes the device's request lock, waiting while another request to the device holds it, unless
// the thread's StopScope is stopped before or meanwhile: then nothing is held, and the caller
// sends nothing.
std::unique_lock<HidRequestLock> lockRequests(HidDevices& hidDevices, int deviceId);
// The same for a caller that keeps the device's lock (HidDevices::RequestLock, which lives as
// long as the transport) across its requests.
std::unique_lock<HidRequestLock> lockRequests(HidRequestLock& lock);

} // namespace wireless

// Waits for the answer to a request already written (or handed over: the wait first waits for
// it to go out, HidDevices::WaitForWrites). True when an input report whose first
// byte is `command` has been copied to `buffer` (`length` bytes, without its report id, zeros
// past the report's end); false when `timeoutMs` passed first, the request never went out, or
// the device is gone or no longer open. `received`, when given, gets the answer's own length in bytes. The caller holds the
// request mutex.
bool waitForHidAnswer(std::uint8_t command, std::uint8_t* buffer, std::uint8_t length, int deviceId,
                      HidDevices& hidDevices, int timeoutMs, platform::Clock& clock = platform::systemClock(),
                      std::size_t* received = nullptr);

// One 16-byte report-1 exchange [command, 0, ...] under the request mutex, input waiting from
// before dropped first. True when the report
// was written and (except for 82, 89 and 90) the answer echoed the command with 'A' in byte 1.
// `answer` receives the 16 answer bytes.
// `end`, when given, gets how the exchange ended.
bool sendWirelessCommand(std::uint8_t command, int deviceId, int timeoutMs, HidDevices& hidDevices,
                         std::uint8_t* answer, platform::Clock& clock = platform::systemClock(),
                         wireless::ExchangeEnd* end = nullptr);

// The same with `argument` in byte 1 of the request.
bool sendWirelessCommandWithArgument(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                     HidDevices& hidDevices, std::uint8_t* answer,
                                     platform::Clock& clock = platform::systemClock(),
                                     wireless::ExchangeEnd* end = nullptr);

// Whether the device answers report-1 `command` (all but 82, 89 and 90).
bool wirelessCommandIsAnswered(std::uint8_t command);

// The two halves of that exchange, for a caller that holds the request mutex and may leave the
// wait to another thread (handing the mutex on with it): the write, input waiting from before
// dropped first (true when written; `end` is then `notAwaited`), and the wait for its answer
// (true when it echoed the command with 'A' in byte 1; `answer` receives the 16 answer bytes).
bool writeWirelessCommandLocked(std::uint8_t command, std::uint8_t argument, int deviceId, HidDevices& hidDevices,
                                wireless::ExchangeEnd& end);
bool awaitWirelessCommandLocked(std::uint8_t command, int deviceId, int timeoutMs, HidDevices& hidDevices,
                                std::uint8_t* answer, platform::Clock& clock, wireless::ExchangeEnd& end);

// The same exchange for a caller that holds the request mutex already.
bool exchangeWirelessCommandLocked(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                   HidDevices& hidDevices, std::uint8_t* answer, platform::Clock& clock,
                                   wireless::ExchangeEnd& end);

// How a wait that `waitForHidAnswer` ended with `echoed` ended: without an echo, a device that
// the transport still lists and holds open did not answer; any other went away.
wireless::ExchangeEnd endOfWait(bool echoed, HidDevices& hidDevices, int deviceId);
// How a request that the transport did not get out ended: a device that takes no writes
// (HidDevices::IsTakingWrites: one stuck in a write for its time-out) did not answer it, as a
// silent device does; otherwise it was not sent.
wireless::ExchangeEnd endOfSend(HidDevices& hidDevices, int deviceId);

// Drops the input reports waiting for the device: called before a request is written, so that
// the late answer of an earlier request that timed out can never pass for the new one's.
void discardPendingInput(HidDevices& hidDevices, int deviceId);

// True when the transport lists the device and it is the maker's. Requests to any other device
// are never written.
bool isMakerHidDevice(HidDevices& hidDevices, int deviceId);
