// Whether an arriving device must be updated before it is used, or may be.
//
// Both read the product table (`knownHidDevices`) and the firmware version list that start-up
// fills (`firmwareVersionList`). For the devices of the wireless systems the first also asks the
// device itself over report 1 (commands 56, 54, 119 and 118, each awaited up to 2000 ms on
// `clock`); a device that goes, a missing answer or a time-out counts as "no" for that question.
#pragma once

#include "devices/DeviceQuestions.h"
#include "platform/Clock.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class HidDevices;

// What the checks that need no answer from the device say.
enum class FirmwareState
{
    current,
    updateRequired,
    // One of the wireless systems' devices: only its answers decide (`askWirelessFirmwareState`).
    askDevice
};

// True for a device in its bootloader, one whose firmware is older than the list's, product 30
// or 31; the queried wireless products are left to their answers. The small system's devices
// (105, 106) below 0.3.0 are never held back. Reads the version list: message thread.
FirmwareState firmwareStateWithoutAsking(int hidId, HidDevices& hidDevices);

// The questions of a queried wireless device: true when it reports an update flag or a running
// over-the-air update. One that reports neither gets its button bridge switched off (unless it
// already is). Each exchange takes the transport's request lock and waits up to 2000 ms, so this
// is for a worker thread; `keepAsking` is read before each question, and a false ends the
// questions with a "no".
bool askWirelessFirmwareState(int hidId, HidDevices& hidDevices, platform::Clock& clock,
                              const std::function<bool()>& keepAsking = {});

// Both of the above in one call, waiting for the device's answers: for a worker thread.
bool deviceRequiresFirmwareUpdate(int hidId, HidDevices& hidDevices, platform::Clock& clock = platform::systemClock());

// `version` holds major in its lowest byte, then minor, then patch; 0 when none is known. True
// when the device's firmware is older than that and the version list has the device's product.
bool isNewerFirmwareAvailable(int hidId, HidDevices& hidDevices, std::uint32_t version);

// Asks wireless devices their firmware state on worker threads (`DeviceQuestions`, one question
// per device id), so that nobody waits for a device that is slow or silent. Message thread, apart
// from its workers.
//
// An answer is handed to the message thread; it reaches its callback only when no `Forget` or
// later `Ask` for the same id came in between and the object still lives. The destructor stops
// the questions: the exchange under way ends without waiting out its time-out.
class FirmwareStateQuestions
{
public:
    static constexpr int workerCount = 4;

    FirmwareStateQuestions(HidDevices& hidDevices, platform::Clock& clock);

    // Asks the device `hidId` (`askWirelessFirmwareState`) on a worker and calls `answered` with
    // the answer on the message thread. A question still out for that id is dropped and stops
    // before its next exchange.
    void Ask(int hidId, std::function<void(bool required)> answered);
    bool IsAsking(int hidId) const { return questions.IsAsking(hidId); }
    // Drops the question out for `hidId`, if any: its answer reaches nobody.
    void Forget(int hidId) { questions.Forget(hidId); }
    // How many questions are still asked on the workers, dropped ones included. At 0, every
    // answer has been posted to the message thread.
    int Running() const { return questions.Running(); }

private:
    HidDevices& hidDevices;
    platform::Clock& clock;
    DeviceQuestions questions;

    JUCE_DECLARE_NON_COPYABLE(FirmwareStateQuestions)
};
