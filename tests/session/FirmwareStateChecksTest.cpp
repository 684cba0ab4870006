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
#include "support/SimulatedWirelessDevice.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;

namespace {

// Puts the program-wide version list back as it was when the test ends.
struct ScopedVersionList
{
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
    std::optional<std::uint8_t> byte2;
    Fault fault = Fault::none;
    int delayMs = 0;
};

constexpr Answer never { std::nullopt, Fault::silent };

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
        sim = std::make_unique<SimulatedWirelessDevice>(backend, identity, &clock);
        devices.Scan();
        return hidDeviceId(QuorVendorId, productId, juce::String(identity.serialNumber));
    }

    void script(std::uint8_t command, const Answer& a)
    {
        if (a.byte2)
            sim->setReportOneAnswer(command, *a.byte2);
        if (a.fault != Fault::none)
            sim->setFault(1, command, a.fault, a.delayMs);
    }

    // The report-1 requests in order, as "command/argument".
    std::vector<std::string> questions() const
    {
        std::vector<std::string> out;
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
    const ScopedVersionList list({ versionRecord(74, 1, 2, 0), versionRecord(105, 1, 0, 0), versionRecord(106, 1, 0, 0),
                                   versionRecord(30, 0, 0, 1) });
    struct Row
    {
        const char* what;
        std::uint16_t productId;
        std::uint8_t major, minor, patch;
        bool required;
    };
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
        EXPECT_LE(rig.clock.waitedMs(), 2000 * (std::int64_t) row.questions.size());
    }
}

TEST(FirmwareStateChecks, TheOfferedVersionIsPackedMajorLowest)
{
    const ScopedVersionList list({ versionRecord(74, 1, 2, 3), versionRecord(105, 1, 0, 0) });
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
        const auto uid = BaseSessionInfo::txThruOf((std::uint32_t) rx, 0);
        auto* relay = session->FindTxThru(uid);
        ASSERT_NE(relay, nullptr);

        std::vector<char> events;
        sigslot::scoped_connection required =
            session->firmwareUpdateRequired.connect([&](BaseSessionInfo::UID u) { events.push_back(u == uid ? 'r' : '?'); });
        sigslot::scoped_connection added =
            session->txThruAdded.connect([&](BaseSessionInfo::UID u) { events.push_back(u == uid ? '+' : '?'); });
        relay->productId.set(row.productId);
        relay->firmwareVersion.set(row.version);
        relay->present.set(row.linked);
        EXPECT_EQ(session->TransmitterNeedsUpdate(uid), row.needsUpdate);
        if (row.linked)
        {
            EXPECT_EQ(events, (row.needsUpdate ? std::vector<char> { 'r', '+' } : std::vector<char> { '+' }));
            EXPECT_EQ(session->FindDevice(uid).info.connected.get(), ! row.needsUpdate)
                << "an out-of-date transmitter gets no entry";
        }
        EXPECT_FALSE(session->TransmitterNeedsUpdate(BaseSessionInfo::txThruOf((std::uint32_t) rx + 1, 0)));
    }
}

// Through the session: a wireless device that reports a running update is held back; one that
// reports none is registered, its button bridge switched off on the way.
TEST(FirmwareStateChecks, TheSessionHoldsBackAWirelessDeviceThatReportsAnUpdate)
{
    const ScopedVersionList list({ versionRecord(88, 1, 0, 0) });
    for (const std::uint8_t updating : { 1, 0 })
    {
        SCOPED_TRACE((int) updating);
        SessionRig rig;
        auto session = rig.make();
        std::vector<char> events;
        sigslot::scoped_connection required =
            session->firmwareUpdateRequired.connect([&](BaseSessionInfo::UID) { events.push_back('r'); });
        sigslot::scoped_connection changed =
            session->deviceChanged.connect([&](BaseSessionInfo::UID) { events.push_back('c'); });

        SimulatedWirelessDevice::Identity identity { QuorVendorId };
        identity.productId = 88;
        identity.serialNumber = "SESSION-RX";
        identity.uniqueId = "session-rx";
        identity.major = 1;
        identity.minor = 0;
        identity.patch = 0;
        SimulatedWirelessDevice sim(rig.backend, identity);
        sim.setReportOneAnswer(54, updating);
        sim.setReportOneAnswer(119, 1);
        rig.hid.Scan();

        std::vector<int> asked;
        for (const auto& r : sim.requests())
            if (r.reportId == 1 && (r.bytes[0] == 54 || r.bytes[0] == 56 || r.bytes[0] == 118 || r.bytes[0] == 119))
                asked.push_back(r.bytes[0]);
        if (updating != 0)
        {
            EXPECT_EQ(events, std::vector<char> { 'r' });
            EXPECT_EQ(asked, std::vector<int> { 54 });
        }
        else
        {
            EXPECT_EQ(events, std::vector<char> { 'c' });
            EXPECT_EQ(asked, (std::vector<int> { 54, 119, 118 }));
        }
    }
}
