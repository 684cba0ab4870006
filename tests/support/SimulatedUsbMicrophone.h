// A simulated USB microphone (or USB interface) of the maker on the in-memory HID backend,
// speaking the device's side of its protocols:
//
// - the 27-byte command protocol on report 8 (report 10 for product 35): a get [command, 1] is
//   answered [command, 'A', value] from the settings table, or without 'A' when the table does
//   not hold the command; a set [command, 0, value] stores the value and is answered
//   [command, 'A']. The knobs ride on command 12: [12, 0, knob, value] and [12, 1, knob] ->
//   [12, 'A', knob, value].
// - report 2: the float-mode request [78, 1] -> [78, 'A', float mode].
// - the 28-byte processing requests on report 4 (6 for product 35): block codes 0 ... 7 (path x 4
//   + block); block set and get (generation 1) keep each block's 26 data bytes, parameter set
//   and get (generation 2) each parameter's data, as the device words they are, so that a test
//   reads back what was written and puts in place what a read should find.
//
// Faults can be put on requests of one report id whose first byte is a given command: silence,
// a late answer (on the ScriptedClock), a refusal (no 'A') or an answer cut after its second
// byte; and every answer can be rewritten into whatever a broken or hostile device sends
// (`rewriteAnswers`, HostileUsbAndWireless.h). Every request is logged.
#pragma once

#include "platform/FakeHidBackend.h"
#include "support/ScriptedClock.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace tessiv::test {

class SimulatedUsbMicrophone
{
public:
    struct Identity
    {
        std::uint16_t vendorId;
        std::uint16_t productId = 74;
        std::string serialNumber = "SIM-USB-1";
        std::string uniqueId = "sim-usb-1";
        // Firmware version major.minor.patch (minor and patch 0-15).
        std::uint8_t major = 1, minor = 0, patch = 0;
    };

    enum class Fault
    {
        none,
        silent,  // never answers
        late,    // answers `delayMs` after the request, on the clock
        refused, // answers with 'N' in byte 1
        cut      // answers with the echo and byte 1 alone: a report of two bytes
    };

    struct Request
    {
        std::uint8_t reportId;
        std::vector<std::uint8_t> bytes;
    };

    SimulatedUsbMicrophone(platform::FakeHidBackend& backend, Identity identity, ScriptedClock* clock = nullptr);
    ~SimulatedUsbMicrophone();

    SimulatedUsbMicrophone(const SimulatedUsbMicrophone&) = delete;
    SimulatedUsbMicrophone& operator=(const SimulatedUsbMicrophone&) = delete;

    const Identity identity;
    // 8 or 10 for the command protocol, 4 or 6 for the processing requests.
    const std::uint8_t commandReportId;
    const std::uint8_t processingReportId;

    // The settings table of the command protocol.
    void setSetting(std::uint8_t command, std::uint8_t value);
    bool hasSetting(std::uint8_t command) const;
    std::uint8_t setting(std::uint8_t command) const;
    void removeSetting(std::uint8_t command);
    void setKnob(int knob, std::uint8_t value);
    std::uint8_t knob(int knob) const;
    void setFloatMode(std::uint8_t value);

    // Processing blocks: data as the device holds it.
    void setParameter(std::uint8_t blockCode, std::uint8_t index, std::vector<std::uint8_t> data);
    std::vector<std::uint8_t> parameter(std::uint8_t blockCode, std::uint8_t index) const;
    void setBlock(std::uint8_t blockCode, std::vector<std::uint8_t> data);
    std::vector<std::uint8_t> block(std::uint8_t blockCode) const;
    // A little-endian word at `offset` of a parameter's data.
    std::int32_t parameterWord(std::uint8_t blockCode, std::uint8_t index, int offset = 0) const;
    void setParameterWord(std::uint8_t blockCode, std::uint8_t index, std::int32_t word);

    // Faults on requests of `reportId` whose first byte is `command`, after `after` of them were
    // answered normally; `times` < 0: every one.
    void setFault(std::uint8_t reportId, std::uint8_t command, Fault fault, int delayMs = 0, int times = -1,
                  int after = 0);
    void clearFaults();

    // What the device sends in place of an answer it would give: `rewrite` gets the report id,
    // the request and that answer and returns the bytes to send instead, of any length (none:
    // no answer). Called on the thread that answers; an empty function answers as usual.
    using Rewrite = std::function<std::vector<std::uint8_t>(std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                                            std::vector<std::uint8_t> answer)>;
    void rewriteAnswers(Rewrite rewrite);

    std::vector<Request> requests() const;
    // The command-protocol requests, trimmed to their first `bytes` bytes.
    std::vector<std::vector<std::uint8_t>> commands(std::size_t bytes = 3) const;
    // The processing requests, trimmed to their first `bytes` bytes.
    std::vector<std::vector<std::uint8_t>> processingRequests(std::size_t bytes = 3) const;
    void clearRequests();
    // Requests of a wrong length or on a report the device does not take.
    int malformedRequests() const;

    std::shared_ptr<platform::FakeHidDevice> device;

private:
    struct FaultRule
    {
        Fault fault;
        int delayMs, times, after;
    };

    void receive(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);
    std::vector<std::uint8_t> answerCommand(const std::vector<std::uint8_t>& r);
    std::vector<std::uint8_t> answerProcessing(const std::vector<std::uint8_t>& r);
    void deliver(std::uint8_t reportId, std::vector<std::uint8_t> answer);
    void push(std::uint8_t reportId, const std::vector<std::uint8_t>& answer);

    platform::FakeHidBackend& backend;
    ScriptedClock* const clock;
    mutable std::mutex lock;
    std::map<std::uint8_t, std::uint8_t> settings;
    std::array<std::uint8_t, 3> knobs {};
    std::uint8_t floatMode = 0;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> parameters;
    std::map<std::uint8_t, std::vector<std::uint8_t>> blocks;
    std::map<std::pair<std::uint8_t, std::uint8_t>, FaultRule> faults;
    std::vector<Request> log;
    int malformed = 0;
    std::shared_ptr<const Rewrite> rewrite;
};

} // namespace tessiv::test
