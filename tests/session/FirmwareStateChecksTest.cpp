/*
 * Checks how the need for a firmware update is decided, first by the free functions on a simulated
 * device and then through a session. A device is either judged by its product id and the
 * program-wide version list or asked over report 1, where silence costs a bounded wait on the
 * device clock. The session cases follow the same questions onto a worker and back to the message
 * thread, where the device gets its entry or is held back. Each test swaps the version list for
 * its own and scripts the simulator before the scan that brings the device in.
 */
#include "session/FirmwareStateChecks.h"

#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "platform/FakeHidBackend.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareVersion.h"

#include "support/ScriptedClock.h"
#include "support/ScriptedHidBus.h"
#include "support/SessionRig.h"
#include "support/GatedClock.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <vector>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;

namespace {

// Puts the program-wide version list back as it was when the test ends.
struct ScopedVersionList
{
    // The old list is copied in the initialiser, before the body replaces it. Scopes may nest: the
    // inner one ends first and puts the outer one's list back.
    explicit ScopedVersionList(std::vector<FirmwareVersionRecord> records) : saved(firmwareVersionList)
    {
        firmwareVersionList = std::move(records);
    }
    ~ScopedVersionList() { firmwareVersionList = saved; }
    std::vector<FirmwareVersionRecord> saved;
};

FirmwareVersionRecord versionRecord(std::uint16_t productId, std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
{
    FirmwareVersionRecord r;
    r.productId = productId;
    r.latest = { major, minor, patch };
    return r;
}

// How the scripted device answers one report-1 question: with this byte 2, late by some
// milliseconds, or never.
struct Answer
{
    // Without a value nothing is scripted and the simulator keeps its own answer, so a row's {}
    // leaves that command alone.
    std::optional<std::uint8_t> byte2;
    Fault fault = Fault::none;
    int delayMs = 0;
};

constexpr Answer never { std::nullopt, Fault::silent };

void scriptAnswer(SimulatedWirelessDevice& sim, std::uint8_t command, const Answer& a)
{
    // The byte and the fault are set independently, because a late answer needs both: { 1,
    // Fault::late, 1500 } is the byte 1 arriving after 1500 ms.
    if (a.byte2)
        sim.setReportOneAnswer(command, *a.byte2);
    if (a.fault != Fault::none)
        sim.setFault(1, command, a.fault, a.delayMs);
}

// The members' order matters: the device list refers to the backend, and the simulator is given
// both the backend and the clock. Declared last, the simulator is destroyed first, while what it
// was given still exists.
struct FirmwareRig
{
    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;
    std::unique_ptr<SimulatedWirelessDevice> sim;

    int attach(std::uint16_t productId, std::uint8_t major, std::uint8_t minor, std::uint8_t patch)
    {
        SimulatedWirelessDevice::Identity identity { QuorVendorId };
        identity.productId = productId;
        identity.serialNumber = "FW-" + std::to_string(productId);
        identity.uniqueId = "fw-" + std::to_string(productId);
        identity.major = major;
        identity.minor = minor;
        identity.patch = patch;
        // The simulator and the check under test share one clock, so a scripted delay and the wait
        // for the answer are measured on the same time.
        sim = std::make_unique<SimulatedWirelessDevice>(backend, identity, &clock);
        // The simulator has to be on the backend before the scan, or the device list would not
        // find it.
        devices.Scan();
        // The id is worked out from vendor, product and serial number rather than looked up, so it
        // has to be built from the same serial number the simulator reports.
        return hidDeviceId(QuorVendorId, productId, juce::String(identity.serialNumber));
    }

    void script(std::uint8_t command, const Answer& a) { scriptAnswer(*sim, command, a); }

    // The report-1 requests in order, as "command/argument".
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
        // Other reports are left out. A request whose first two bytes are 118 and 0 becomes
        // "118/0", which shows the value written as well as the command.
        for (const auto& r : sim->requests())
            if (r.reportId == 1)
                out.push_back(std::to_string(r.bytes[0]) + "/" + std::to_string(r.bytes[1]));
        return out;
    }
};

} // namespace

// Products the device is not asked about: the product table and the version list decide.
TEST(FirmwareStateChecks, ListedProductsAreDecidedByBootloaderIdsAndTheVersionList)
{
    // Product 30 is listed at 0.0.1 on purpose: the device below has 9.9.9, so the list alone
    // would let it pass and only the rule for its product can hold it back.
    const ScopedVersionList list({ versionRecord(74, 1, 2, 0), versionRecord(105, 1, 0, 0), versionRecord(106, 1, 0, 0),
                                   versionRecord(30, 0, 0, 1) });
    struct Row
    {
        const char* what;
        std::uint16_t productId;
        std::uint8_t major, minor, patch;
        bool required;
    };
    // Versions compare by major, then minor, then patch: 1.1.9 is older than 1.2.0 in spite of its
    // higher patch. The small systems at 0.2.9 are older than their listed 1.0.0 as well, but are
    // exempt below 0.3.0; from 0.3.0 on the same comparison holds them back.
    const Row rows[] = {
        { "77 is the bootloader of 76 and 84, whatever its version", 77, 9, 9, 9, true },
        { "11 is the bootloader of 10", 11, 9, 9, 9, true },
        { "older than the list", 74, 1, 1, 9, true },
        { "as new as the list", 74, 1, 2, 0, false },
        { "newer than the list", 74, 1, 3, 0, false },
        { "small system before 0.3.0 is never held back", 105, 0, 2, 9, false },
        { "small system receiver before 0.3.0", 106, 0, 2, 9, false },
        { "small system from 0.3.0 is compared", 105, 0, 3, 0, true },
        { "second-generation transmitter 30 always", 30, 9, 9, 9, true },
        { "second-generation receiver 31 always", 31, 9, 9, 9, true },
        { "a product of the maker that nothing lists", 34, 1, 0, 0, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        // A new rig for each row, so that requests and waited time start from nothing.
        FirmwareRig rig;
        const int id = rig.attach(row.productId, row.major, row.minor, row.patch);
        EXPECT_EQ(deviceRequiresFirmwareUpdate(id, rig.devices, rig.clock), row.required);
        EXPECT_TRUE(rig.questions().empty()) << "only the wireless systems' devices are asked";
        EXPECT_EQ(rig.clock.waitedMs(), 0);
    }
}

TEST(FirmwareStateChecks, AnAbsentDeviceNeedsNothing)
{
    const ScopedVersionList list({ versionRecord(74, 1, 2, 0) });
    FirmwareRig rig;
    // Nothing is attached, so no id can match. The offered 0x000009 is version 9.0.0, major
    // lowest, and still counts for nothing without a device to compare it with.
    EXPECT_FALSE(deviceRequiresFirmwareUpdate(12345, rig.devices, rig.clock));
    EXPECT_FALSE(isNewerFirmwareAvailable(12345, rig.devices, 0x000009));
}

// The wireless systems' devices are asked: 56 (the interview microphone only), 54, then the
// button bridge is read (119) and, unless it reads 0, written to 0 (118 with 0).
TEST(FirmwareStateChecks, WirelessDevicesAreAskedInOrderAndLateOrMissingAnswersCountAsNo)
{
    struct Row
    {
        const char* what;
        std::uint16_t productId;
        Answer a56, a54, a119;
        bool required;
        std::vector<std::string> questions;
        std::int64_t waitedAtLeastMs;
    };
    // The two flags read the opposite way round: 54 asks for an update with 1, 56 with 0. A yes
    // ends the questions at once, so the bridge is not touched then. A missing answer is a no for
    // 54 and 56, but for 119 it counts like a bridge that is on, and 0 is written. In the last row
    // 56, 54 and 119 are scripted silent, which gives the lower bound of 3 * 2000 ms.
    const Row rows[] = {
        { "both flags clear, bridge already off", 88, {}, { 0 }, { 0 }, false, { "54/0", "119/0" }, 0 },
        { "both flags clear, bridge on: written to 0", 88, {}, { 0 }, { 1 }, false, { "54/0", "119/0", "118/0" }, 0 },
        { "an over-the-air update is running", 41, {}, { 1 }, { 0 }, true, { "54/0" }, 0 },
        { "interview microphone with its update flag", 99, { 0 }, { 0 }, { 0 }, true, { "56/0" }, 0 },
        { "interview microphone without it", 99, { 1 }, { 0 }, { 0 }, false, { "56/0", "54/0", "119/0" }, 0 },
        { "54 never answers: the bridge is still checked", 86, {}, never, { 0 }, false, { "54/0", "119/0" }, 2000 },
        { "54 answers late within the wait", 95, {}, { 1, Fault::late, 1500 }, { 0 }, true, { "54/0" }, 1500 },
        { "54 answers after the wait: no", 70, {}, { 1, Fault::late, 2500 }, { 0 }, false, { "54/0", "119/0" }, 2000 },
        { "119 never answers: written to 0", 112, {}, { 0 }, never, false, { "54/0", "119/0", "118/0" }, 2000 },
        { "nothing answers: four waits", 99, never, never, never, false, { "56/0", "54/0", "119/0", "118/0" }, 6000 },
    };
    // The listed products have exactly the version that is attached below, and the others have no
    // entry, so the version list never asks for an update and the result comes from the answers.
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0), versionRecord(99, 1, 0, 0) });
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        FirmwareRig rig;
        const int id = rig.attach(row.productId, 1, 0, 0);
        rig.script(56, row.a56);
        rig.script(54, row.a54);
        rig.script(119, row.a119);
        EXPECT_EQ(deviceRequiresFirmwareUpdate(id, rig.devices, rig.clock), row.required);
        EXPECT_EQ(rig.questions(), row.questions);
        EXPECT_GE(rig.clock.waitedMs(), row.waitedAtLeastMs);
        // A question may wait 2000 ms at most, so the number of questions bounds the total; a
        // question repeated or waited for longer would exceed it.
        EXPECT_LE(rig.clock.waitedMs(), 2000 * (std::int64_t) row.questions.size());
    }
}

TEST(FirmwareStateChecks, TheOfferedVersionIsPackedMajorLowest)
{
    const ScopedVersionList list({ versionRecord(74, 1, 2, 3), versionRecord(105, 1, 0, 0) });
    // With the major version in the lowest byte the packed numbers do not sort like versions.
    // 1.2.3 is 0x030201 and the newer 2.0.0 is 0x000002, while the older 0.0.9 is 0x090000. The
    // rows with those two offers fail if the packed values are compared as plain numbers.
    const auto packed = [](int major, int minor, int patch) { return (std::uint32_t) (major | minor << 8 | patch << 16); };
    struct Row
    {
        const char* what;
        std::uint16_t productId;
        std::uint8_t major, minor, patch;
        std::uint32_t offered;
        bool available;
    };
    const Row rows[] = {
        { "same version", 74, 1, 2, 3, packed(1, 2, 3), false },
        { "newer patch", 74, 1, 2, 3, packed(1, 2, 4), true },
        { "newer major, lower minor and patch", 74, 1, 2, 3, packed(2, 0, 0), true },
        { "older major, higher patch", 74, 1, 2, 3, packed(0, 0, 9), false },
        { "no version known", 74, 1, 2, 3, 0, false },
        { "product not in the list", 34, 1, 2, 3, packed(9, 0, 0), false },
        { "small system before 0.3.0", 105, 0, 2, 9, packed(1, 0, 0), false },
        { "small system from 0.3.0", 105, 0, 3, 0, packed(1, 0, 0), true },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        FirmwareRig rig;
        const int id = rig.attach(row.productId, row.major, row.minor, row.patch);
        EXPECT_EQ(isNewerFirmwareAvailable(id, rig.devices, row.offered), row.available);
    }

    // This takes the place of the outer list until the test ends. The device has 1.0.0 and is
    // offered 2.0.0, so only the missing entry for 74 can make the answer no.
    const ScopedVersionList empty({});
    FirmwareRig rig;
    const int id = rig.attach(74, 1, 0, 0);
    EXPECT_FALSE(isNewerFirmwareAvailable(id, rig.devices, packed(2, 0, 0))) << "an empty list offers nothing";
}

// A relayed transmitter is compared with its own product's entry, or with 45's.
TEST(FirmwareStateChecks, ARelayedTransmitterIsComparedWithItsProductOrTheSecondGenerations)
{
    const ScopedVersionList list({ versionRecord(45, 2, 0, 0), versionRecord(86, 3, 0, 0), versionRecord(99, 1, 5, 0) });
    struct Row
    {
        const char* what;
        std::uint16_t productId;
        FirmwareVersion version;
        bool linked;
        bool needsUpdate;
    };
    // Neither 30 nor 41 has an entry of its own, so 45's 2.0.0 decides: 1.9.9 is below it and
    // 2.0.0 is not. 95 is not covered by that fallback, so even 0.0.1 needs nothing.
    const Row rows[] = {
        { "86 below its own entry", 86, { 2, 9, 9 }, true, true },
        { "86 at its own entry", 86, { 3, 0, 0 }, true, false },
        { "30 is compared with 45's entry", 30, { 1, 9, 9 }, true, true },
        { "41 at 45's entry", 41, { 2, 0, 0 }, true, false },
        { "99 below its entry", 99, { 1, 4, 9 }, true, true },
        { "95 has no entry", 95, { 0, 0, 1 }, true, false },
        { "not linked", 86, { 0, 0, 1 }, false, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        SessionRig rig;
        auto session = rig.make();
        const int rx = rig.bus.plug({ 70, "RX-FW" });
        rig.hid.Scan();
        // The receiver's own arrival has to be over first: its relays are looked up next, and its
        // signals must not end up among the events recorded below.
        ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
        // A relayed transmitter's key carries the HID id of the receiver it is heard through, and
        // the index picks the slot: 0 gives type 19, 1 gives type 20.
        const auto uid = BaseSessionInfo::txThruOf((std::uint32_t) rx, 0);
        auto* relay = session->FindTxThru(uid);
        ASSERT_NE(relay, nullptr);

        std::vector<char> events;
        sigslot::scoped_connection required =
            session->firmwareUpdateRequired.connect([&](BaseSessionInfo::UID u) { events.push_back(u == uid ? 'r' : '?'); });
        sigslot::scoped_connection added =
            session->txThruAdded.connect([&](BaseSessionInfo::UID u) { events.push_back(u == uid ? '+' : '?'); });
        // Product and version are in place before the transmitter is marked present, so that they
        // are known when the session takes up the link.
        relay->productId.set(row.productId);
        relay->firmwareVersion.set(row.version);
        relay->present.set(row.linked);
        EXPECT_EQ(session->TransmitterNeedsUpdate(uid), row.needsUpdate);
        if (row.linked)
        {
            // The update is announced before the addition, and the addition is signalled in both
            // cases; what an out-of-date transmitter lacks is the connected entry. A '?' here
            // would mean a signal for some other key.
            EXPECT_EQ(events, (row.needsUpdate ? std::vector<char> { 'r', '+' } : std::vector<char> { '+' }));
            EXPECT_EQ(session->FindDevice(uid).info.connected.get(), ! row.needsUpdate)
                << "an out-of-date transmitter gets no entry";
        }
        // No receiver has this id, so the look-up finds no relay, and that counts as no update
        // needed.
        EXPECT_FALSE(session->TransmitterNeedsUpdate(BaseSessionInfo::txThruOf((std::uint32_t) rx + 1, 0)));
    }
}

namespace {

// What the session says while a device is being checked, and what was asked.
struct ArrivalLog
{
    // Each signal adds one letter, so a test compares kind, number and order in a single string.
    // The slots capture this, so a log has to stay where it was made.
    explicit ArrivalLog(Session& s)
    {
        connections.emplace_back(s.firmwareUpdateRequired.connect([this](BaseSessionInfo::UID) { events.push_back('r'); }));
        connections.emplace_back(s.deviceChanged.connect([this](BaseSessionInfo::UID) { events.push_back('c'); }));
        connections.emplace_back(s.firmwareStateAnswered.connect([this](int) { events.push_back('a'); }));
    }
    std::string events;
    std::vector<sigslot::scoped_connection> connections;
};

SimulatedWirelessDevice::Identity receiverIdentity(const char* serial)
{
    SimulatedWirelessDevice::Identity identity { QuorVendorId };
    // 88 at 1.0.0 is what the tests below put in the version list, so the list never demands an
    // update and the device's answers decide. The product is not the interview microphone, so 56
    // is not expected among its questions.
    identity.productId = 88;
    identity.serialNumber = serial;
    identity.uniqueId = std::string("uid-") + serial;
    identity.major = 1;
    identity.minor = 0;
    identity.patch = 0;
    return identity;
}

// The report-1 self-check commands asked, in order.
std::vector<int> selfCheckQuestions(const SimulatedWirelessDevice& sim)
{
    std::vector<int> asked;
    // The session may send other report-1 commands to a device it takes in; only the four of the
    // self-check are kept, so that those do not upset the comparison.
    for (const auto& r : sim.requests())
        if (r.reportId == 1 && (r.bytes[0] == 54 || r.bytes[0] == 56 || r.bytes[0] == 118 || r.bytes[0] == 119))
            asked.push_back(r.bytes[0]);
    return asked;
}

} // namespace

// Through the session: a wireless device that reports a running update is held back; one that
// reports none, answers too late or not at all is registered, its button bridge switched off on
// the way. The arrival goes on once the answer is in, on the message thread.
TEST(FirmwareStateChecks, TheSessionHoldsBackAWirelessDeviceThatReportsAnUpdate)
{
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0) });
    struct Row
    {
        const char* what;
        Answer a54, a119;
        bool required;
        std::vector<int> asked;
    };
    const Row rows[] = {
        { "reports a running update", { 1 }, { 1 }, true, { 54 } },
        { "reports none, bridge on", { 0 }, { 1 }, false, { 54, 119, 118 } },
        { "reports the update late within the wait", { 1, Fault::late, 1500 }, { 0 }, true, { 54 } },
        { "reports it after the wait", { 1, Fault::late, 2500 }, { 0 }, false, { 54, 119 } },
        { "answers nothing", never, never, false, { 54, 119, 118 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        SessionRig rig;
        ScriptedClock deviceClock;
        SimulatedWirelessDevice sim(rig.backend, receiverIdentity("SESSION-RX"), &deviceClock);
        scriptAnswer(sim, 54, row.a54);
        scriptAnswer(sim, 119, row.a119);

        auto options = rig.options();
        // The session waits on the clock that also times the simulator's answers. That puts an
        // answer after 1500 ms inside the wait of 2000 ms and one after 2500 ms outside it, so the
        // late row's 1 is not heard and the device is registered.
        options.deviceClock = &deviceClock;
        auto session = rig.make(options);
        ArrivalLog log(*session);
        rig.hid.Scan();
        const int id = hidDeviceId(QuorVendorId, 88, "SESSION-RX");
        ASSERT_TRUE(settleArrivals(*session));

        // The outcome comes first and the answer signal last: whoever acts on 'a' finds the device
        // already reported or entered.
        EXPECT_EQ(log.events, row.required ? "ra" : "ca");
        EXPECT_EQ(selfCheckQuestions(sim), row.asked);
        EXPECT_EQ(session->FindDevice(BaseSessionInfo::UID(BaseSessionInfo::typeOfProductId(88), (std::uint32_t) id))
                      .info.connected.get(),
                  ! row.required);
        EXPECT_EQ(session->FirmwareUpdateRequired(id), std::optional<bool>(row.required)) << "the answer is kept for the pages";
        session.reset();
    }
}

// A receiver that says nothing is asked on a worker: the arrival call returns at once, the
// device gets its entry when the time-outs are over, and only if it is still there and was
// neither refreshed nor held back meanwhile; a second arrival call while it is asked asks
// nothing more. (The device clock holds every wait until the test opens it; a question asked on
// the message thread would stop it, and the watchdog would end the test.)
TEST(FirmwareStateChecks, ASilentWirelessDeviceIsAskedOnAWorkerAndItsArrivalGoesOnWhenTheAnswerIsIn)
{
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0) });
    struct Row
    {
        const char* what;
        std::function<void(SessionRig&, Session&, int id)> whileAsked;
        bool registered;
        std::string events;
        std::vector<int> asked;
    };
    // Each row acts while the first 54 is still waiting. If the device goes, nothing is signalled
    // and the questions after 54 are not sent. A refresh adds a second 54, but 119 and 118 go out
    // only once, so only one of the two rounds runs to its end. A held session still finishes the
    // questions and signals the answer, but makes no entry.
    const Row rows[] = {
        { "nothing", {}, true, "ca", { 54, 119, 118 } },
        { "a second and a third arrival call",
          [](SessionRig&, Session& s, int id) {
              s.OnHidDeviceAdded(id);
              s.OnHidDeviceAdded(id);
          },
          true, "ca", { 54, 119, 118 } },
        { "the device goes",
          [](SessionRig& rig, Session&, int) {
              rig.backend.detach("uid-SILENT-RX");
              rig.hid.Scan();
          },
          false, "", { 54 } },
        { "the device is refreshed: the refresh asks again", [](SessionRig&, Session& s, int id) { s.RefreshDevice(id); },
          true, "ca", { 54, 54, 119, 118 } },
        { "the session is held back", [](SessionRig&, Session& s, int) { s.HoldSuspended(&s, true); }, false, "a",
          { 54, 119, 118 } },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        MessageThreadWatchdog watchdog;
        watchdog.doing(row.what);
        SessionRig rig;
        GatedClock gate;
        SimulatedWirelessDevice sim(rig.backend, receiverIdentity("SILENT-RX"));
        // All four commands are silent, so whichever is asked has to wait on the gate.
        for (std::uint8_t command : { 54, 56, 118, 119 })
            sim.setFault(1, command, Fault::silent);
        auto options = rig.options();
        options.deviceClock = &gate;
        auto session = rig.make(options);
        // Declared after the session, so it ends before the session does when a failed ASSERT
        // returns early, at a point where a worker may still be held in the gate.
        GatedClock::OpenAtEnd openAtEnd { gate };
        ArrivalLog log(*session);

        rig.hid.Scan();
        const int id = hidDeviceId(QuorVendorId, 88, "SILENT-RX");
        const BaseSessionInfo::UID uid(BaseSessionInfo::typeOfProductId(88), (std::uint32_t) id);
        // The wait is entered on the worker while this thread goes on pumping. From here until the
        // gate opens the question is certain to be out, so what a row does falls between question
        // and answer.
        ASSERT_TRUE(pumpUntil([&] { return gate.waitsEntered() >= 1; })) << "the first question is out";
        EXPECT_TRUE(session->IsAskingFirmwareState(id));
        EXPECT_FALSE(session->FindDevice(uid).info.connected.get()) << "no entry before the answer";
        EXPECT_EQ(session->FirmwareUpdateRequired(id), std::nullopt) << "the pages are told nothing yet";
        if (row.whileAsked)
            row.whileAsked(rig, *session, id);

        // The gate has to open before the arrivals can settle, since the silent questions end only
        // when their waits do.
        gate.open();
        ASSERT_TRUE(settleArrivals(*session));
        EXPECT_EQ(session->FindDevice(uid).info.connected.get(), row.registered);
        EXPECT_EQ(log.events, row.events);
        auto asked = selfCheckQuestions(sim);
        // With a refresh two rounds of questions may overlap, so their order is not fixed. Both
        // lists are sorted and compared by content: { 54, 54, 119, 118 } becomes { 54, 54, 118,
        // 119 }.
        std::sort(asked.begin(), asked.end());
        auto expected = row.asked;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(asked, expected);
        session.reset();
    }
}

// A device clock whose waits for an answer never run out: only a stop ends a wait for a device
// that answers nothing.
class EndlessWaitClock final : public platform::Clock
{
public:
    // Time stands still, so a deadline reckoned from this clock is never reached.
    std::int64_t nowMs() override { return 0; }
    void sleepMs(int) override {}
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        ++waits;
        // One call waits at most 20 ms of the time asked for, so 2000 becomes 20, and the caller
        // gets control back often enough to notice a stop.
        waitForEvent(std::min(ms, 20));
    }
    // Counted on the worker and read by the test on the message thread, hence atomic. It goes up
    // before the wait begins, so 1 means the first question is waiting or has waited.
    std::atomic<int> waits { 0 };
};

// The session ends without waiting for a silent device's answer to the question still out:
// the question's wait ends once the session goes.
TEST(FirmwareStateChecks, TheSessionEndsWithoutWaitingOutASilentDevicesQuestion)
{
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0) });
    MessageThreadWatchdog watchdog;
    SessionRig rig;
    // The session is given a pointer to this clock, so the clock is declared first and outlives it
    // on every way out of the test.
    EndlessWaitClock endless;
    SimulatedWirelessDevice sim(rig.backend, receiverIdentity("SILENT-RX"));
    for (std::uint8_t command : { 54, 56, 118, 119 })
        sim.setFault(1, command, Fault::silent);
    auto options = rig.options();
    options.deviceClock = &endless;
    auto session = rig.make(options);
    rig.hid.Scan();
    ASSERT_TRUE(pumpUntil([&] { return endless.waits.load() >= 1; })) << "the first question is out";
    watchdog.doing("the session ends while the question waits");
    // This returns only if the session's end stops the question. The clock would never let it time
    // out, and the watchdog watches for a message thread that stays stuck.
    session.reset();
    EXPECT_EQ(selfCheckQuestions(sim), std::vector<int> { 54 }) << "nothing is asked after the session went";
}

// A refresh (after an update) asks the device once and acts on that answer: a device that now
// reports an update loses its entry and is reported, without being asked a second time.
TEST(FirmwareStateChecks, ARefreshAsksOnceAndActsOnTheAnswer)
{
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0) });
    SessionRig rig;
    SimulatedWirelessDevice sim(rig.backend, receiverIdentity("REFRESH-RX"));
    // Both answers are 0: no update is running and the bridge is already off, so the device is
    // registered without anything being written to it.
    sim.setReportOneAnswer(54, 0);
    sim.setReportOneAnswer(119, 0);
    auto session = rig.make();
    rig.hid.Scan();
    const int id = hidDeviceId(QuorVendorId, 88, "REFRESH-RX");
    const BaseSessionInfo::UID uid(BaseSessionInfo::typeOfProductId(88), (std::uint32_t) id);
    ASSERT_TRUE(settleArrivals(*session));
    ASSERT_TRUE(session->FindDevice(uid).info.connected.get());

    // The log and the cleared requests start after the first arrival, so that only what the
    // refresh causes is compared below.
    ArrivalLog log(*session);
    sim.setReportOneAnswer(54, 1);
    sim.clearRequests();
    session->RefreshDevice(id);
    EXPECT_TRUE(session->FindDevice(uid).info.connected.get()) << "the entry stays until the answer is in";
    ASSERT_TRUE(settleArrivals(*session));
    EXPECT_FALSE(session->FindDevice(uid).info.connected.get());
    // The entry goes first ('c'), then the update is reported, then the answer is signalled. As 54
    // already says yes, 119 is not asked.
    EXPECT_EQ(log.events, "cra");
    EXPECT_EQ(selfCheckQuestions(sim), std::vector<int> { 54 });
    EXPECT_EQ(session->FirmwareUpdateRequired(id), std::optional<bool>(true));
}

// A page that needs the state of a device the session has not asked (it came while the session
// was held) gets nothing at once, a question on a worker, and the signal when the answer is in.
TEST(FirmwareStateChecks, APageLookUpAsksOnAWorkerAndIsToldWhenTheAnswerIsIn)
{
    // The receiver is at its listed version and has to be asked, while the 74 at 1.0.0 is below
    // its 2.0.0 and is decided without a question. One held session so shows both kinds of
    // look-up.
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0), versionRecord(74, 2, 0, 0) });
    SessionRig rig;
    SimulatedWirelessDevice sim(rig.backend, receiverIdentity("PAGE-RX"));
    sim.setReportOneAnswer(54, 1);
    const int old = rig.bus.plug({ 74, "OLD-74", 1, 0, 0 });
    auto session = rig.make();
    ArrivalLog log(*session);
    // The hold is taken before the scan, so the session lets both arrivals pass; otherwise it
    // would have asked the receiver by itself. The log's address serves as the holder.
    session->HoldSuspended(&log, true);
    rig.hid.Scan();
    const int id = hidDeviceId(QuorVendorId, 88, "PAGE-RX");
    ASSERT_FALSE(session->IsAskingFirmwareState(id)) << "a held session takes nothing in";

    EXPECT_EQ(session->FirmwareUpdateRequired(old, true), std::optional<bool>(true)) << "the version list decides at once";
    EXPECT_EQ(session->FirmwareUpdateRequired(id), std::nullopt);
    EXPECT_EQ(session->FirmwareUpdateRequired(id, true), std::nullopt);
    EXPECT_EQ(session->FirmwareUpdateRequired(id, true), std::nullopt);
    ASSERT_TRUE(settleArrivals(*session));
    // The answer is an update, yet neither 'r' nor 'c' comes: while the session is held only the
    // page's signal goes out, and the answer is kept for the next look-up.
    EXPECT_EQ(log.events, "a") << "told, and the held session still takes nothing in";
    EXPECT_EQ(session->FirmwareUpdateRequired(id), std::optional<bool>(true));
    EXPECT_EQ(selfCheckQuestions(sim), std::vector<int> { 54 }) << "asked once for both look-ups";
    // An absent device gets a definite no rather than an empty answer, so a page does not wait for
    // a signal about it.
    EXPECT_EQ(session->FirmwareUpdateRequired(12345, true), std::optional<bool>(false)) << "an absent device";
}
