/*
 * Checks how a session's fixed table of entries follows the devices on the bus: who gets an entry,
 * with which model and links, what is signalled, and when the entry is freed or built again. Tests
 * plug into rig.bus, scan, then look the entry up by a UID made of type and HID id. RegistryLog
 * keeps the signals in order, so the order of reports can be checked as well as their number. An
 * update is played by setting the updater's target, raising stateChanged with Preparing and later
 * finished; in between, the entry survives the device's absence.
 */
#include "devices/usb/CaskoUsb.h"
#include "devices/usb/FeldoFifthGen.h"
#include "devices/usb/Optrel.h"
#include "devices/usb/Orvin.h"
#include "devices/usb/Plexo.h"
#include "devices/usb/Quillo.h"
#include "console/Bravix.h"
#include "console/Vocalo.h"
#include "devices/CommsInputDevice.h"
#include "devices/wireless/CinvarRx.h"
#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/DovraRx.h"
#include "devices/wireless/DovraTx.h"
#include "devices/wireless/FennikRx.h"
#include "devices/wireless/FennikTx.h"
#include "devices/wireless/LumoRx.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/SkarnRx.h"
#include "devices/wireless/SkarnTx.h"
#include "devices/wireless/Talvo.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "session/Session.h"

#include "support/MessageLoop.h"
#include "support/SessionRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <future>
#include <limits>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// What one session told about its devices, in order.
struct RegistryLog
{
    // The handlers capture this object's address, so a log must not be moved or copied while it is
    // connected. The tests declare it after the session, and it is therefore disconnected before
    // the session goes.
    explicit RegistryLog(Session& s)
    {
        links.emplace_back(s.deviceChanged.connect([this](UID u) { events.push_back({ 'c', u }); }));
        links.emplace_back(s.txThruAdded.connect([this](UID u) { events.push_back({ '+', u }); }));
        links.emplace_back(s.txThruRemoved.connect([this](UID u) { events.push_back({ '-', u }); }));
        links.emplace_back(s.firmwareUpdateRequired.connect([this](UID u) { events.push_back({ 'r', u }); }));
        links.emplace_back(s.firmwareUpdateAvailable.connect([this](UID u) { events.push_back({ 'a', u }); }));
    }
    struct Event
    {
        // One letter per signal: c changed, + and - for a relayed transmitter added or removed, r
        // update required, a update available.
        char kind;
        UID uid;
        // Lets a test compare a whole list of events at once, which checks kinds, keys and order
        // together.
        bool operator==(const Event&) const = default;
    };
    int count(char kind) const
    {
        return (int) std::count_if(events.begin(), events.end(), [kind](const Event& e) { return e.kind == kind; });
    }
    std::vector<Event> events;
    // Declared after the events and so destroyed before them: no signal can reach the list once it
    // is gone.
    std::vector<sigslot::scoped_connection> links;
};

// Matches the id alone and ignores the type, so it also finds an entry made under the wrong type.
// Zero means not registered, and two would mean registered twice.
int entriesHolding(Session& s, int id)
{
    return (int) std::count_if(s.devices.begin(), s.devices.end(),
                               [id](const Session::Device& d) { return (int) d.info.uid.id == id; });
}

UID uidOf(std::uint32_t type, int id)
{
    return UID(type, (std::uint32_t) id);
}

} // namespace

TEST(SessionRegistry, AThirtyThirdDeviceWaitsUntilAConsoleLeavesAndIsThenRegistered)
{
    SessionRig rig;
    auto session = rig.make();
    RegistryLog log(*session);

    // Plugged before the others so that it is among the devices that get an entry: with the 32
    // fillers there are 33 devices for 32 entries, and the last filler is left over.
    const int console = rig.bus.plug({ 48, "CONSOLE-1" });
    const auto others = rig.bus.plugMany(32, 34, "FILLER-");
    rig.hid.Scan();

    EXPECT_EQ(session->GetActiveDeviceUids().size(), 32u);
    EXPECT_EQ(entriesHolding(*session, others.back()), 0) << "the 33rd device has no entry";
    // One change for each registered device, none for the one left over.
    EXPECT_EQ(log.count('c'), 32);
    EXPECT_EQ(log.count('r') + log.count('a'), 0) << "a full registry reports nothing";
    EXPECT_EQ(session->FindDevice(uidOf(1, console)).info.connected.get(), true);
    EXPECT_NE(dynamic_cast<Bravix*>(session->FindDevice(uidOf(1, console)).model.get()), nullptr);

    // Unplugging the console frees its entry and offers every present device again.
    rig.bus.unplug(console);
    rig.hid.Scan();
    // The same scan that frees the console's entry must also hand it to the waiting device, since
    // nothing else announces that device again.
    EXPECT_EQ(entriesHolding(*session, console), 0);
    EXPECT_EQ(entriesHolding(*session, others.back()), 1);
    EXPECT_TRUE(session->FindDevice(uidOf(0, others.back())).info.connected.get());
    for (int id : others)
        EXPECT_EQ(entriesHolding(*session, id), 1) << "no device is registered twice by the re-offer";
}

TEST(SessionRegistry, FreeingAnEntryReturnsItsInputDevicesAndKeyToTheFreeState)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 35, "QUILLO-1" });
    rig.hid.Scan();
    // A reference to the slot in the table. It stays valid when the device leaves, which lets the
    // test look at the freed entry further down.
    auto& entry = session->FindDevice(uidOf(BaseSessionInfo::Quillo, id));
    ASSERT_TRUE(entry.info.connected.get());
    EXPECT_NE(dynamic_cast<Quillo*>(entry.model.get()), nullptr);
    // Both input devices carry the same HID id and are told apart by their element, 1 and 2.
    EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), id);
    EXPECT_EQ(entry.inputDevices[1]->deviceIndex.get(), id) << "the two-channel interface uses both";
    EXPECT_EQ(entry.inputDevices[0]->element.get(), 1);
    EXPECT_EQ(entry.inputDevices[1]->element.get(), 2);
    EXPECT_EQ(entry.info.serialNumber, "QUILLO-1");

    // The input level reaches the record, and the record's write reaches the input device.
    entry.inputDevices[0]->volume.set(-12.0f);
    EXPECT_EQ(entry.info.micLevels[0].gainDb.get(), -12.0f);
    entry.info.micLevels[1].gainDb.set(-3.0f);
    EXPECT_EQ(entry.inputDevices[1]->volume.get(), -3.0f);

    rig.bus.unplug(id);
    rig.hid.Scan();
    // Freeing clears the key, the model, the connected flag and both indices; a stale one would
    // let the slot be found or used as the old device.
    EXPECT_EQ(entry.info.uid, UID {});
    EXPECT_EQ(entry.model, nullptr);
    EXPECT_FALSE(entry.info.connected.get());
    EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), -1);
    EXPECT_EQ(entry.inputDevices[1]->deviceIndex.get(), -1);
    // The record keeps its last -12 while the input device moves to -20, which shows that the link
    // was cut and not merely idle.
    entry.inputDevices[0]->volume.set(-20.0f);
    EXPECT_EQ(entry.info.micLevels[0].gainDb.get(), -12.0f) << "the freed entry is unlinked";
}

TEST(SessionRegistry, ANanInputLevelCrossesTheLinkWithTheRecordOnceAndNumbersStillFollow)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 35, "QUILLO-1" });
    rig.hid.Scan();
    auto& entry = session->FindDevice(uidOf(BaseSessionInfo::Quillo, id));
    ASSERT_TRUE(entry.info.connected.get());

    // From the input device and from a page: before the mend the link handed the NaN back and
    // forth until the stack ran out.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // NaN never equals itself, so a link that stops only when both sides compare equal would never
    // stop. For the same reason the results are checked with isnan and not with EXPECT_EQ.
    entry.inputDevices[0]->volume.set(nan);
    EXPECT_TRUE(std::isnan(entry.info.micLevels[0].gainDb.get()));
    entry.info.micLevels[1].gainDb.set(nan);
    EXPECT_TRUE(std::isnan(entry.inputDevices[1]->volume.get()));

    // A NaN must not leave the link stuck: after it, plain numbers cross again in both directions.
    entry.inputDevices[0]->volume.set(-6.0f);
    EXPECT_EQ(entry.info.micLevels[0].gainDb.get(), -6.0f);
    entry.info.micLevels[1].gainDb.set(-9.0f);
    EXPECT_EQ(entry.inputDevices[1]->volume.get(), -9.0f);
}

TEST(SessionRegistry, TheFactoryBuildsEachTypesModelAndGivesItTheDevice)
{
    struct Row
    {
        std::uint16_t productId;
        std::uint32_t type;
        // A plain function pointer, which the lambdas below convert to because they capture
        // nothing.
        bool (*isModel)(CommsTargeteable*);
        bool polling;
    };
    // The argument is a null pointer used only for its type and never dereferenced. The returned
    // check is a dynamic_cast to that type, so a null model fails it.
    const auto is = [](auto* tag) {
        using M = std::remove_pointer_t<decltype(tag)>;
        return [](CommsTargeteable* m) { return dynamic_cast<M*>(m) != nullptr; };
    };
    // For types that are registered without a model of their own, such as products 90 and 34.
    const auto none = [](CommsTargeteable* m) { return m == nullptr; };
    const std::vector<Row> rows = {
        { 48, 1, is((Bravix*) nullptr), false },
        { 79, 2, is((Bravix*) nullptr), false },
        { 56, 3, is((Vocalo*) nullptr), false },
        { 42, 5, is((LumoRx*) nullptr), true },
        { 41, 6, is((LumoTx*) nullptr), true },
        { 70, 7, is((DovraRx*) nullptr), true },
        { 68, 8, is((DovraTx*) nullptr), true },
        { 90, 9, none, false },
        { 88, 10, is((SkarnRx*) nullptr), true },
        { 86, 11, is((SkarnTx*) nullptr), true },
        { 95, 12, is((SkarnTx*) nullptr), true },
        { 97, 13, is((SkarnRx*) nullptr), true },
        { 99, 14, is((Talvo*) nullptr), true },
        { 106, 15, is((FennikRx*) nullptr), true },
        { 105, 16, is((FennikTx*) nullptr), true },
        { 112, 17, is((CinvarRx*) nullptr), true },
        { 110, 18, is((CinvarTx*) nullptr), true },
        { 35, 21, is((Quillo*) nullptr), false },
        { 28, 22, is((Optrel*) nullptr), false },
        { 51, 23, is((Jinto*) nullptr), false },
        { 53, 24, is((Orvin*) nullptr), false },
        { 58, 25, is((Kovra*) nullptr), false },
        { 62, 26, is((Hobra*) nullptr), false },
        { 74, 27, is((CaskoUsb*) nullptr), false },
        { 76, 28, is((FeldoFifthGen*) nullptr), false },
        { 34, 0, none, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE("product " + std::to_string(row.productId));
        SessionRig rig;
        auto session = rig.make();
        RegistryLog log(*session);
        const int id = rig.bus.plug({ row.productId, "FACTORY-" + std::to_string(row.productId) });
        rig.hid.Scan();
        // A wireless device's arrival involves questions about its firmware, so the entry is
        // examined only once the arrivals have settled.
        ASSERT_TRUE(settleArrivals(*session));
        const auto uid = uidOf(row.type, id);
        auto& entry = session->FindDevice(uid);
        // FindDevice answers a miss with an entry of another key, so this stops the row before
        // anything is read from the wrong entry.
        ASSERT_EQ(entry.info.uid, uid);
        EXPECT_TRUE(entry.info.connected.get());
        EXPECT_TRUE(row.isModel(entry.model.get()));
        if (entry.model != nullptr)
        {
            EXPECT_EQ(entry.model->deviceIndex.get(), id);
        }
        // The cast of a null or non-wireless model gives null, so the polling flag is checked for
        // wireless models only.
        if (auto* w = dynamic_cast<WirelessDevice*>(entry.model.get()))
        {
            EXPECT_EQ(w->pollingEnabled.get(), row.polling);
        }
        // Types 10 and 13 share one model class, so the class check cannot tell them apart; this
        // flag does.
        if (row.type == 13)
        {
            EXPECT_TRUE(static_cast<SkarnRx*>(entry.model.get())->thirdGeneration);
        }
        EXPECT_EQ(log.count('c'), 1);
        // A receiver also reports its two empty relays, so the test asks for exactly one change
        // and for it to come last, not for a single event.
        EXPECT_EQ(log.events.back().uid, uid);
    }
}

TEST(SessionRegistry, AReceiversTransmittersComeAndGoWithItAndOnlyItsOwnChangeIsReported)
{
    SessionRig rig;
    auto session = rig.make();
    RegistryLog log(*session);
    const int rx = rig.bus.plug({ 42, "RX-1", 9, 9, 9 });
    rig.hid.Scan();
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";

    // The relayed transmitters have no HID id of their own. They borrow the receiver's and differ
    // from it by type, 19 for the first and 20 for the second.
    const auto rxUid = uidOf(5, rx), first = uidOf(19, rx), second = uidOf(20, rx);
    ASSERT_EQ(log.events, (std::vector<RegistryLog::Event> { { '-', first }, { '-', second }, { 'c', rxUid } }))
        << "building a receiver reports both relays empty, then the receiver";

    auto* relay = session->FindTxThru(first);
    ASSERT_NE(relay, nullptr);
    // GetRelayed counts from zero, so index 1 is the relay of type 20.
    EXPECT_EQ(session->FindTxThru(second), static_cast<WirelessRxDevice*>(session->FindDevice(rxUid).model.get())->GetRelayed(1));
    // A lookup needs both halves of the key: the right type with another id finds nothing, and
    // neither does the receiver's own key.
    EXPECT_EQ(session->FindTxThru(uidOf(19, rx + 1)), nullptr);
    EXPECT_EQ(session->FindTxThru(rxUid), nullptr);

    log.events.clear();
    // Presence is switched on the relay itself, without a scan, and the change is reported before
    // the addition.
    relay->present.set(true);
    EXPECT_EQ(log.events, (std::vector<RegistryLog::Event> { { 'c', first }, { '+', first } }));
    EXPECT_TRUE(session->FindDevice(first).info.connected.get());

    log.events.clear();
    rig.bus.unplug(rx);
    rig.hid.Scan();
    // Both relays are reported as removed, although only the first was ever present, and the
    // receiver's own change comes last.
    EXPECT_EQ(log.events, (std::vector<RegistryLog::Event> { { '-', first }, { '-', second }, { 'c', rxUid } }));
    EXPECT_FALSE(session->FindDevice(first).info.connected.get());
    EXPECT_EQ(entriesHolding(*session, rx), 0);
}

TEST(SessionRegistry, ADeviceBeingUpdatedKeepsItsEntryWhileItIsAwayAndIsFreedWhenItStaysAway)
{
    SessionRig rig;
    auto session = rig.make();
    RegistryLog log(*session);
    const int id = rig.bus.plug({ 34, "UPDATING-1" });
    rig.hid.Scan();
    const auto uid = uidOf(0, id);

    // The target has to be known before Preparing is raised, because that is when the session
    // notes the id for a refresh at the end.
    rig.updater.target.set(id);
    rig.updater.stateChanged(FirmwareUpdater::Preparing);
    EXPECT_EQ(session->pendingRefreshIds, std::vector<int> { id });
    EXPECT_EQ(session->updatingHidId, id);

    rig.bus.unplug(id);
    rig.hid.Scan();
    // Comes back with the same serial number and a newer version, 1.1.0. The session does not read
    // it yet, as the entry is left alone until the update ends.
    rig.bus.plug({ 34, "UPDATING-1", 1, 1, 0 });
    rig.hid.Scan();
    EXPECT_EQ(entriesHolding(*session, id), 1) << "neither the removal nor the return touches the entry";
    EXPECT_TRUE(session->FindDevice(uid).info.connected.get());

    log.events.clear();
    rig.updater.finished(FirmwareUpdater::Done);
    // A single change for the whole update: leaving and returning in the middle were not reported.
    EXPECT_EQ(log.events, (std::vector<RegistryLog::Event> { { 'c', uid } }));
    EXPECT_EQ(session->FindDevice(uid).info.firmwareVersion.minor, 1) << "the refresh reads the new version";
    EXPECT_TRUE(session->pendingRefreshIds.empty());
    EXPECT_EQ(session->updatingHidId, -1);

    // Gone for good: the refresh at the end frees the entry.
    rig.updater.stateChanged(FirmwareUpdater::Preparing);
    // The target set earlier still names this device, so the state change alone began a second
    // update.
    rig.bus.unplug(id);
    rig.hid.Scan();
    EXPECT_EQ(entriesHolding(*session, id), 1);
    // A failed update ends with the same refresh as a successful one. The device is not on the
    // bus, so its entry goes.
    rig.updater.finished(FirmwareUpdater::Failed);
    EXPECT_EQ(entriesHolding(*session, id), 0);
}

TEST(SessionRegistry, ADeviceInItsBootloaderIsReportedAndNotRegistered)
{
    SessionRig rig;
    auto session = rig.make();
    RegistryLog log(*session);
    // 77 is the bootloader of two studio microphones and a type of its own in the product table:
    // it is a bootloader first.
    for (std::uint16_t product : { 29, 52, 77, 103 })
    {
        SCOPED_TRACE(product);
        // One session serves all four products, so the log is emptied to count each arrival by
        // itself.
        log.events.clear();
        const int id = rig.bus.plug({ product, "BOOT-" + std::to_string(product) });
        rig.hid.Scan();
        // Exactly one event, so the device is reported as needing an update and not as a change as
        // well.
        ASSERT_EQ(log.events.size(), 1u);
        EXPECT_EQ(log.events[0].kind, 'r');
        EXPECT_EQ(log.events[0].uid, uidOf(BaseSessionInfo::typeOfProductId(product), id));
        EXPECT_EQ(entriesHolding(*session, id), 0);
    }
}

TEST(SessionRegistry, UpdatesOfOldMicrophonesAreRememberedByProductThreshold)
{
    struct Row
    {
        std::uint16_t productId;
        std::uint8_t major, minor, patch;
        bool listed;
    };
    // Each product has a threshold of its own: for 74, version 1.1.8 is remembered and 1.1.9 is
    // not. Product 35 is not remembered even at 0.0.1, so an old version alone is not enough.
    const Row rows[] = {
        { 74, 1, 1, 8, true }, { 74, 1, 1, 9, false }, { 51, 1, 0, 5, true }, { 58, 1, 0, 6, false },
        { 62, 1, 0, 6, true }, { 76, 1, 1, 3, true },  { 84, 1, 1, 4, false }, { 35, 0, 0, 1, false },
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(std::to_string(row.productId) + " " + std::to_string(row.patch));
        SessionRig rig;
        auto session = rig.make();
        const int id = rig.bus.plug({ row.productId, "OLD-1", row.major, row.minor, row.patch });
        rig.hid.Scan();
        rig.updater.target.set(id);
        rig.updater.stateChanged(FirmwareUpdater::Preparing);
        EXPECT_EQ(session->outdatedFirmwareIds.size(), row.listed ? 1u : 0u);
        // The only device present, so it is in the first entry; taking it by index spares the rows
        // a type.
        auto& entry = session->devices[0];
        ASSERT_EQ((int) entry.info.uid.id, id);
        EXPECT_EQ(entry.model->deviceIndex.get(), -1) << "detached while its firmware is written";
        EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), -1);
    }
}

TEST(SessionRegistry, AnUpdatedBroadcastMicrophoneComesBackWithItsDefaultsOnce)
{
    SessionRig rig;
    auto session = rig.make();
    // Version 1.1.0 lies below the threshold for this product, so the start of the update puts the
    // id on the list of outdated ones.
    const int id = rig.bus.plug({ 74, "CASKO-1", 1, 1, 0 });
    rig.hid.Scan();
    rig.updater.target.set(id);
    rig.updater.stateChanged(FirmwareUpdater::Preparing);
    ASSERT_EQ(session->outdatedFirmwareIds, std::vector<int> { id });

    // It re-enumerates after the update and its refresh finds a new device: the entry is
    // built again, with the defaults.
    rig.bus.unplug(id);
    rig.hid.Scan();
    // Ended while the device is away, so the refresh frees the entry. The remembered id must
    // outlive it, or the returning device would not be known as one that was just updated.
    rig.updater.finished(FirmwareUpdater::Done);
    ASSERT_EQ(entriesHolding(*session, id), 0);
    rig.bus.plug({ 74, "CASKO-1", 1, 2, 0 });
    rig.hid.Scan();
    // The entry was built again, so the model is a new object and has to be looked up anew.
    auto* casko = dynamic_cast<CaskoUsb*>(session->FindDevice(uidOf(27, id)).model.get());
    ASSERT_NE(casko, nullptr);
    EXPECT_FALSE(casko->processing.noiseGate.get().enabled);
    EXPECT_EQ(casko->processing.noiseGate.get().threshold, -38.0f);
    EXPECT_EQ(casko->knobs.depth.get(), 75);
    EXPECT_EQ(casko->knobs.sparkle.get(), 80);
    EXPECT_TRUE(casko->knobs.processing.get());
    // Taken off the list once the defaults are written, which is what makes this happen once only.
    EXPECT_TRUE(session->outdatedFirmwareIds.empty());

    // Plugged again: nothing is written.
    casko->knobs.depth.set(10);
    // Removing the device frees its model, so the pointer held here must not be used again until
    // it is looked up below.
    rig.bus.unplug(id);
    rig.hid.Scan();
    rig.bus.plug({ 74, "CASKO-1", 1, 2, 0 });
    rig.hid.Scan();
    casko = dynamic_cast<CaskoUsb*>(session->FindDevice(uidOf(27, id)).model.get());
    ASSERT_NE(casko, nullptr);
    // The new model must not show 75, the default depth written after the update. Which other
    // value it has is left open.
    EXPECT_NE(casko->knobs.depth.get(), 75);
}

TEST(SessionRegistry, AStudioMicrophoneBackUnderAnotherProductIdIsKnownByItsCompanionId)
{
    SessionRig rig;
    auto session = rig.make();
    // Version 1.1.3 of product 76 is old enough to be remembered, and it is remembered under the
    // id the device has now, before the update changes it.
    const int before = rig.bus.plug({ 76, "FELDO-1", 1, 1, 3 });
    rig.hid.Scan();
    rig.updater.target.set(before);
    rig.updater.stateChanged(FirmwareUpdater::Preparing);
    ASSERT_EQ(session->outdatedFirmwareIds, std::vector<int> { before });

    const int after = rig.bus.reenumerate(before, 84);
    // The id changes along with the product id, so a search of the list for the new id alone would
    // miss this device.
    ASSERT_NE(after, before);
    rig.hid.Scan();
    // Found under its new id with no need to wait for the end of the update, since only the old id
    // is being updated.
    auto& entry = session->FindDevice(UID(BaseSessionInfo::FeldoFifthGen, (std::uint32_t) after));
    auto* feldo = dynamic_cast<FeldoFifthGen*>(entry.model.get());
    ASSERT_NE(feldo, nullptr);
    EXPECT_EQ(feldo->knobs.depth.get(), 70);
    EXPECT_EQ(feldo->knobs.sparkle.get(), 74);
    EXPECT_EQ(feldo->processing.exciter.get().harmonics, 63.0f);
    // The default level goes to the input device and, over the link between them, to the record as
    // well.
    EXPECT_EQ(entry.inputDevices[0]->volume.get(), 24.0f);
    EXPECT_EQ(entry.info.micLevels[0].gainDb.get(), 24.0f);
    EXPECT_TRUE(session->outdatedFirmwareIds.empty());

    feldo->floatMode.set(true);
    EXPECT_TRUE(entry.info.feldoInfo.modelFlag1.get()) << "the model's flag is mirrored in the record";

    // The update's end finds the old id gone and frees what it held.
    EXPECT_EQ(entriesHolding(*session, before), 1);
    // Until here the old entry is kept like that of any device under update, so one microphone
    // holds two entries for a while; the end leaves just the new one.
    rig.updater.finished(FirmwareUpdater::Done);
    EXPECT_EQ(entriesHolding(*session, before), 0);
    EXPECT_EQ(entriesHolding(*session, after), 1);
}

TEST(SessionRegistry, EntriesMadeOnAWorkerAreTheOnesTheSessionUsesAndWorkAsItsOwn)
{
    SessionRig rig;
    // Remembers where the made entries lie in memory, to compare with the session's table later.
    const Session::Device* madeAt = nullptr;
    auto options = rig.options();
    options.entries = [&madeAt] {
        // Made on another thread and waited for with get(), so they are complete before the
        // session receives them.
        auto made = std::async(std::launch::async, [] { return Session::MakeEntries(); });
        auto entries = made.get();
        // Moving a vector keeps its buffer, so this address stays the same all the way into the
        // session. A copy or a fresh table would have another one.
        madeAt = entries.data();
        return entries;
    };
    auto session = rig.make(std::move(options));
    ASSERT_EQ(session->devices.size(), (std::size_t) Session::deviceCount);
    EXPECT_EQ(session->devices.data(), madeAt) << "the entries are taken over, not made again";
    // Entries from a worker must start out free, with an empty key and both input devices in
    // place, just as the session's own would.
    for (const auto& d : session->devices)
    {
        EXPECT_EQ(d.info.uid, UID {});
        EXPECT_NE(d.inputDevices[0], nullptr);
        EXPECT_NE(d.inputDevices[1], nullptr);
    }

    // The table is only useful if its entries can be linked, so one is taken through arrival, a
    // level change and removal.
    const int id = rig.bus.plug({ 35, "QUILLO-1" });
    rig.hid.Scan();
    auto& entry = session->FindDevice(uidOf(BaseSessionInfo::Quillo, id));
    ASSERT_TRUE(entry.info.connected.get());
    entry.inputDevices[0]->volume.set(-12.0f);
    EXPECT_EQ(entry.info.micLevels[0].gainDb.get(), -12.0f);
    rig.bus.unplug(id);
    rig.hid.Scan();
    EXPECT_EQ(entry.info.uid, UID {});
}

TEST(SessionRegistry, EntriesOfAnotherCountAreMadeAgain)
{
    SessionRig rig;
    // None, too few and one too many. The session relies on a table of exactly deviceCount
    // entries, so each of these has to be replaced.
    for (std::size_t count : { (std::size_t) 0, (std::size_t) 3, (std::size_t) Session::deviceCount + 1 })
    {
        auto options = rig.options();
        // A list of bare entries of the wrong length, made without Session::MakeEntries.
        options.entries = [count] { return std::vector<Session::Device>(count); };
        auto session = rig.make(std::move(options));
        EXPECT_EQ(session->devices.size(), (std::size_t) Session::deviceCount) << count;
        // Looks at every entry, so a table merely padded or cut to the right length around bare
        // entries would not be enough.
        for (const auto& d : session->devices)
            EXPECT_NE(d.inputDevices[0], nullptr) << count;
    }
}
