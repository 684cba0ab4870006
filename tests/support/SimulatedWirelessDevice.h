// A simulated wireless receiver or transmitter of the maker on the in-memory HID backend,
// speaking the device's side of its command protocol:
//
// - report 9, report-length bytes (27 or 36): a get [command, 1, argument] is answered from the
//   settings table with [command, 'A', data...]; a set [command, sub-command, data...] stores its
//   data and is answered [command, 'A']. A command the table does not hold is answered without
//   'A'. Gain presets (command 8) are kept per index; a set of the automatic gain (21) keeps
//   the manual step beside the mode, which a mode of 2 + g sets to g.
// - a receiver relays two transmitters: status blocks (11 + i), names (15 + i), relayed sets
//   [13 + i, setting, data], the direct settings 22 + i, 41 + i and 43 + i, clears (26 + i) and
//   the small system's report-1 status (85).
// - report 1, 16 bytes: the power flag (66 read, 89 set, 78 clear), start pairing (77), the
//   small system's status (85), receivers' reset (82, not answered) and the answers set with
//   `setReportOneAnswer` (the self-check's 54, 56, 118, 119); 8 bytes: the storage-mode
//   command (81, not answered; `onStorageMode` runs) and the format command (74, answered
//   [74, 'A'], 8 bytes; `onFormat` runs).
// - report 15, 62 bytes: the RFID, read [0, 1] and written [0, 0, 0, value].
// - the button bridge: report-9 command 29 switches it; while it is on, `pressButtons` sends
//   the state report [28, 'A', buttons] on report 9.
//
// Faults can be put on a request: no answer, a late answer (on a ScriptedClock), stale reports
// of another command first, the answer under another report id, an answer without 'A', or the
// device unplugged while the request waits; and every answer can be rewritten into whatever a
// broken or hostile device sends (`rewriteAnswers`, HostileUsbAndWireless.h). Every request is
// logged.
#pragma once

#include "platform/FakeHidBackend.h"
#include "support/ScriptedClock.h"
#include "support/TransportFollower.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace tessiv::test {

class SimulatedWirelessDevice
{
public:
    struct Identity
    {
        std::uint16_t vendorId;
        std::uint16_t productId = 31;
        std::string serialNumber = "SIM-WIRELESS-1";
        std::string uniqueId = "sim-wireless-1";
        // Firmware version major.minor.patch (minor and patch 0-15).
        std::uint8_t major = 2, minor = 3, patch = 3;
    };

    enum class Fault
    {
        none,
        silent,       // never answers
        late,         // answers `delayMs` after the request, on the clock
        stale,        // first `count` reports echoing another command, then the answer
        otherReportId, // the answer comes as input report 2
        rejected,     // the answer has 'N' in byte 1
        unplugged     // never answers; `onUnplug` runs `delayMs` after the request, on the clock
    };

    struct Request
    {
        std::uint8_t reportId;
        std::vector<std::uint8_t> bytes;
    };

    // With `clock`, late answers and unplugging are scheduled on it. With `answerOnOwnThread`
    // the device answers from a thread of its own as soon as it can, instead of inside the write.
    // The device is attached to `backend` for the simulation's lifetime.
    SimulatedWirelessDevice(platform::FakeHidBackend& backend, Identity identity, ScriptedClock* clock = nullptr,
                            bool answerOnOwnThread = false);
    ~SimulatedWirelessDevice();

    SimulatedWirelessDevice(const SimulatedWirelessDevice&) = delete;
    SimulatedWirelessDevice& operator=(const SimulatedWirelessDevice&) = delete;

    const Identity identity;
    // 27 for the second-generation products before 2.3.3 and the entry system's before 1.1.1,
    // else 36.
    const int reportLength;

    // The settings table.
    void setValue(std::uint8_t command, std::vector<std::uint8_t> data, std::uint8_t argument = 0);
    std::vector<std::uint8_t> value(std::uint8_t command, std::uint8_t argument = 0) const;
    bool hasValue(std::uint8_t command, std::uint8_t argument = 0) const;
    void removeValue(std::uint8_t command, std::uint8_t argument = 0);
    void setName(std::uint8_t command, const std::string& name);
    void setPreset(int index, std::uint8_t gain, const std::string& name);

    // Loads the answers a real device of this product gives to the reads its model makes on a
    // poll and a refresh (battery 80 %, a running clock, its name, every switch at its resting
    // value), for each one the table does not hold yet; without them a poll stops at its first
    // unanswered read and later values stay at the application's defaults. Opt-in: tests of
    // unanswered reads leave the table as they set it.
    void loadTypicalAnswers();

    // Report 1 and report 15.
    void setPowerFlag(std::uint8_t flag);
    std::uint8_t powerFlag() const;
    void setRfid(std::uint32_t rfid);

    // A transmitter linked at relay index i.
    struct Relayed
    {
        std::uint16_t productId = 30;
        std::uint32_t rfid = 0x01020304;
        std::uint16_t version = 0x0233;
        std::string name = "TX";
        std::uint8_t battery = 80;
    };
    void link(int index, const Relayed& tx);
    void unlink(int index);
    // The status block, all 29 bytes (a 27-byte report carries the first 25).
    std::array<std::uint8_t, 29> relayedStatus(int index) const;
    void setRelayedStatusByte(int index, int offset, std::uint8_t value);
    std::string relayedName(int index) const;
    // The small system's status of transmitter i: v (0: none), battery, LED state, noise reduction.
    void setFennikStatus(int index, std::uint32_t v, std::uint8_t battery, std::uint8_t led, std::uint8_t noise);

    // Faults, for requests on `reportId` with first byte `command`; `times` < 0: every one.
    void setFault(std::uint8_t reportId, std::uint8_t command, Fault fault, int delayMs = 0, int count = 3,
                  int times = -1);
    void clearFaults();
    std::function<void()> onUnplug;
    // Run on the writer's thread when the storage-mode command (with its flag) or the format
    // command arrives.
    std::function<void(bool storageMode)> onStorageMode;
    std::function<void()> onFormat;

    // What the device sends in place of an answer it would give: `rewrite` gets the report id,
    // the request and that answer and returns the bytes to send instead, of any length (none:
    // no answer). Called on the thread that answers; an empty function answers as usual. A
    // request the device does not answer at all is not rewritten.
    using Rewrite = std::function<std::vector<std::uint8_t>(std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                                            std::vector<std::uint8_t> answer)>;
    void rewriteAnswers(Rewrite rewrite);

    // Report-1 command `command` is answered [command, 'A', byte2].
    void setReportOneAnswer(std::uint8_t command, std::uint8_t byte2);
    std::uint32_t rfid() const;

    // Whether the button bridge is on; a state report [28, 'A' or `status`, buttons] while it
    // is (false when it is off and nothing was sent).
    bool bridgeOn() const;
    bool pressButtons(std::uint8_t buttons, std::uint8_t status = 'A');

    // Report-9 requests of another length than the device's are answered as if zero-padded or
    // cut to it (the factory reset writes its lists at fixed lengths), instead of being counted
    // as malformed and left unanswered.
    std::atomic<bool> acceptAnyReportLength { false };

    // The looks at the device from the message thread first wait for the writes `transport` was
    // handed for it until then (TransportFollower). Set it before the application writes.
    void followTransport(HidDevices& transport);

    std::vector<Request> requests() const;
    // The report-9 requests only, trimmed to their first `bytes` bytes.
    std::vector<std::vector<std::uint8_t>> commands(std::size_t bytes = 3) const;
    void clearRequests();
    // Requests whose length did not match the report they came on.
    int malformedRequests() const { return malformed; }

    std::shared_ptr<platform::FakeHidDevice> device;

private:
    struct FaultRule
    {
        Fault fault;
        int delayMs, count, times;
    };

    void receive(std::uint8_t reportId, const std::uint8_t* data, std::size_t size);
    void handle(std::uint8_t reportId, std::vector<std::uint8_t> request);
    std::vector<std::uint8_t> answerReport9(const std::vector<std::uint8_t>& r);
    std::vector<std::uint8_t> answerReport1(const std::vector<std::uint8_t>& r);
    void relayedSet(int index, std::uint8_t setting, const std::uint8_t* data);
    void deliver(std::uint8_t reportId, std::uint8_t command, std::vector<std::uint8_t> answer);
    std::vector<std::uint8_t> rewritten(std::uint8_t reportId, const std::vector<std::uint8_t>& request,
                                        std::vector<std::uint8_t> answer) const;
    void push(std::uint8_t reportId, const std::vector<std::uint8_t>& answer);
    bool isReceiver() const;

    platform::FakeHidBackend& backend;
    ScriptedClock* const clock;
    mutable std::mutex lock;
    std::map<std::pair<std::uint8_t, std::uint8_t>, std::vector<std::uint8_t>> table;
    std::map<std::pair<std::uint8_t, std::uint8_t>, FaultRule> faults;
    std::array<std::array<std::uint8_t, 29>, 2> relayed {};
    std::array<std::string, 2> relayedNames;
    std::array<std::array<std::uint8_t, 14>, 2> fennik {};
    std::uint8_t flag = 0;
    std::uint32_t rfidValue = 0;
    std::map<std::uint8_t, std::uint8_t> reportOneAnswers;
    std::vector<Request> log;
    std::atomic<int> malformed { 0 };
    std::shared_ptr<const Rewrite> rewrite;

    TransportFollower follower;

    const bool ownThread;
    std::mutex queueLock;
    std::condition_variable queued;
    std::deque<std::pair<std::uint8_t, std::vector<std::uint8_t>>> queue;
    bool stopping = false;
    std::thread worker;
};

} // namespace tessiv::test
