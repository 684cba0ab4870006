/*
 * Builds real sessions through a SessionRig and checks what they do at start-up, while asleep or
 * held, and at their end. Devices plugged into rig.bus become known to the session through
 * rig.hid.Scan(), so the scan stands between a plug and its expectations. A change of
 * rig.appSuspended reaches the session as a posted reaction, so those tests pump the message loop,
 * while HoldSuspended and the updater's signals act within the call. The shutdown tests record
 * output reports from the bus and read them once the session is gone.
 */
#include "devices/CommsInputDevice.h"
#include "platform/HttpClient.h"
#include "session/Session.h"
#include "update/UpdateTables.h"

#include "support/CambrelUpdaterVersions.h"
#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SessionRig.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <functional>
#include <memory>
#include <mutex>
#include <new>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

TEST(SessionLifecycle, DevicesAlreadyPresentAreOfferedLastInTheTransportsOrder)
{
    SessionRig rig;
    // Plugged and scanned before the session exists, so no arrival is signalled to it: it has to
    // ask the transport for what is already there.
    const auto ids = rig.bus.plugMany(3, 34, "EARLY-");
    rig.hid.Scan();
    auto session = rig.make();
    auto known = rig.hid.GetDeviceIds();
    ASSERT_EQ(known.size(), 3u);
    // Entries are filled from index 0 in the order GetDeviceIds gives, so entry i must hold
    // known[i].
    for (std::size_t i = 0; i < known.size(); ++i)
        EXPECT_EQ((int) session->devices[i].info.uid.id, known[i]);
    EXPECT_TRUE(session->isTimerRunning(Session::volumeScanTimerId));
    EXPECT_EQ(session->timerStart.size(), 33u);
    EXPECT_EQ(session->volumePollStart.size(), 32u);
    // Goes through the whole table, not just the three entries in use, since a free entry keeps
    // its second input device too.
    for (auto& d : session->devices)
        EXPECT_NE(d.inputDevices[1], nullptr);
}

// The built-in workbook unless the session is handed a table (start-up reads the workbook on a
// worker and hands it over); a hand that gives nothing leaves the built-in one.
TEST(SessionLifecycle, TheReceiversCameraTableIsTheBuiltInWorkbookOrTheOneHandedOver)
{
    // Read separately from any session to serve as the expected value. The check that it has rows
    // keeps the built-in cases from passing by comparing two empty tables.
    const auto builtIn = LumoCameraPresets::BuiltIn();
    ASSERT_FALSE(builtIn->getRows().empty());
    const std::vector<juce::StringArray> handed { { "Maker", "Model", "1", "2" } };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<LumoCameraPresets>()> hand;
        // A reference, so the handed table is declared before the cases and has to outlive them.
        const std::vector<juce::StringArray>& rows;
    };
    // The first case leaves the function itself empty, while the last supplies one that returns a
    // null pointer. Both must end with the built-in rows, so the session has to test the function
    // before calling it and the pointer before keeping it.
    const Case cases[] = {
        { "none", {}, builtIn->getRows() },
        { "a table", [&] { return std::make_unique<LumoCameraPresets>(handed); }, handed },
        { "nothing", [] { return std::unique_ptr<LumoCameraPresets>(); }, builtIn->getRows() },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        SessionRig rig;
        auto options = rig.options();
        // The hand is part of the options, so it has to be set before the session is made; each
        // case gets its own rig and session.
        options.cameraPresets = c.hand;
        auto session = rig.make(options);
        ASSERT_NE(session->cameraPresets, nullptr);
        EXPECT_EQ(session->cameraPresets->getRows(), c.rows);
    }
}

TEST(SessionLifecycle, SleepDetachesTheConnectedEntriesAndWakeOffersWhatCameMeanwhile)
{
    SessionRig rig;
    auto session = rig.make();
    const int mic = rig.bus.plug({ 35, "QUILLO-S" });
    const int filler = rig.bus.plug({ 34, "FILLER-S" });
    rig.hid.Scan();
    auto& quillo = session->FindDevice(UID(BaseSessionInfo::Quillo, (std::uint32_t) mic));
    // Only two devices are present, so entry 5 belongs to none. The 1234 set below is a marker
    // that sleep must not overwrite with -1.
    auto& other = session->devices[5];
    other.inputDevices[0]->deviceIndex.set(1234); // a free entry is left alone

    rig.appSuspended.set(true);
    EXPECT_FALSE(session->suspended.get()) << "the reaction is posted";
    // The posted reaction needs a turn of the message loop, so the test pumps until the session's
    // own flag has followed.
    ASSERT_TRUE(pumpUntil([&] { return session->suspended.get(); }));
    // Sleep sets the model and both input devices to -1 but keeps the entry and its key. That is
    // why the reference taken earlier still works and shows the same id again after the wake.
    EXPECT_EQ(quillo.model->deviceIndex.get(), -1);
    EXPECT_EQ(quillo.inputDevices[0]->deviceIndex.get(), -1);
    EXPECT_EQ(quillo.inputDevices[1]->deviceIndex.get(), -1);
    EXPECT_EQ(other.inputDevices[0]->deviceIndex.get(), 1234);

    // While asleep: arrivals are dropped, updates are not followed.
    const int late = rig.bus.plug({ 34, "LATE-S" });
    rig.hid.Scan();
    // FindDevice returns a reference even when nothing matches, so a miss shows as an entry with
    // the empty UID and not as a null.
    EXPECT_EQ(session->FindDevice(UID(0, (std::uint32_t) late)).info.uid, UID {});
    // In a session that is awake the same two steps add the target to pendingRefreshIds; asleep
    // they must leave the list empty.
    rig.updater.target.set(filler);
    rig.updater.stateChanged(FirmwareUpdater::Preparing);
    EXPECT_TRUE(session->pendingRefreshIds.empty());

    rig.appSuspended.set(false);
    ASSERT_TRUE(pumpUntil([&] { return ! session->suspended.get(); }));
    EXPECT_EQ(quillo.model->deviceIndex.get(), mic);
    EXPECT_EQ(quillo.inputDevices[1]->deviceIndex.get(), mic);
    EXPECT_TRUE(session->FindDevice(UID(0, (std::uint32_t) late)).info.connected.get());
    // The three are the microphone, the filler and the device that came during the sleep: waking
    // neither loses an entry nor registers one twice.
    EXPECT_EQ(session->GetActiveDeviceUids().size(), 3u);
}

TEST(SessionLifecycle, WakeRefreshesEveryPendingDeviceOnceInOrder)
{
    SessionRig rig;
    auto session = rig.make();
    const auto ids = rig.bus.plugMany(3, 34, "PENDING-");
    rig.hid.Scan();
    std::vector<UID> changes;
    // Connected after the scan, so the arrivals themselves are not counted among the changes.
    auto c = session->deviceChanged.connect([&](UID u) { changes.push_back(u); });
    session->pendingRefreshIds = ids;
    // The session's own flag is switched here, not the application's, so the wake runs inside the
    // second call and no pumping is needed.
    session->suspended.set(true);
    session->suspended.set(false);
    // Three ids must give exactly three changes. The assertion also guards the indexing in the
    // loop below.
    ASSERT_EQ(changes.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ((int) changes[i].id, ids[i]);
    EXPECT_TRUE(session->pendingRefreshIds.empty());
}

TEST(SessionLifecycle, AHeldSessionStillFollowsEveryUpdateOfARunButTakesInNoArrival)
{
    SessionRig rig;
    auto session = rig.make();
    const auto ids = rig.bus.plugMany(2, 34, "RUN-");
    rig.hid.Scan();
    // Only the address of this variable matters: it tells one holder from another, and its value
    // is never read.
    int window = 0;
    session->HoldSuspended(&window, true);
    ASSERT_TRUE(session->suspended.get());

    for (int id : ids)
    {
        auto& entry = session->FindDevice(UID(0, (std::uint32_t) id));
        // stateChanged carries the state alone, so the target is set first to say which device the
        // update concerns.
        rig.updater.target.set(id);
        rig.updater.stateChanged(FirmwareUpdater::Preparing);
        EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), -1) << id;
        EXPECT_EQ(session->updatingHidId, id);
        rig.updater.finished(FirmwareUpdater::Done);
        // The end of each update binds the entry again although the hold is still on, so the
        // second device of the run starts from the same state as the first.
        EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), id) << id;
        EXPECT_EQ(session->updatingHidId, -1);
    }
    EXPECT_TRUE(session->pendingRefreshIds.empty());

    // Comes after the updates are over but under the hold, so the scan must not register it; the
    // release offers it without another scan.
    const int late = rig.bus.plug({ 34, "RUN-LATE" });
    rig.hid.Scan();
    EXPECT_FALSE(session->FindDevice(UID(0, (std::uint32_t) late)).info.connected.get());
    session->HoldSuspended(&window, false);
    EXPECT_FALSE(session->suspended.get());
    EXPECT_TRUE(session->FindDevice(UID(0, (std::uint32_t) late)).info.connected.get()) << "offered on release";
}

TEST(SessionLifecycle, WakingNeverEndsAHoldAndTheFlagDropsWhenTheLastHolderLetsGo)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 34, "HELD-1" });
    rig.hid.Scan();
    auto& entry = session->FindDevice(UID(0, (std::uint32_t) id));
    // Two variables give two addresses, hence two separate holders.
    int window = 0, other = 0;
    session->HoldSuspended(&window, true);
    session->HoldSuspended(&window, true); // one holder counts once
    session->HoldSuspended(&other, true);

    rig.appSuspended.set(true);
    ASSERT_TRUE(pumpUntil([&] { return session->IsAsleep(); }));
    // A device whose update began before the sleep stays detached on wake.
    session->updatingHidId = id;
    rig.appSuspended.set(false);
    // IsAsleep tells of the sleep alone, while the suspended flag stays on as long as there is a
    // sleep or a holder. The test waits on the former because the latter does not change here.
    ASSERT_TRUE(pumpUntil([&] { return ! session->IsAsleep(); }));
    EXPECT_TRUE(session->suspended.get()) << "the holds outlive the wake";
    EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), -1);
    // Reset by hand, as no updater signal took part that would clear it.
    session->updatingHidId = -1;

    // One release undoes both holds of this holder. If they were counted separately, the flag
    // would still be on after the other holder lets go.
    session->HoldSuspended(&window, false);
    EXPECT_TRUE(session->suspended.get());
    session->HoldSuspended(&other, false);
    EXPECT_FALSE(session->suspended.get());

    // Sleeping while held and letting go before the wake keeps the flag until the wake.
    session->HoldSuspended(&window, true);
    rig.appSuspended.set(true);
    ASSERT_TRUE(pumpUntil([&] { return session->IsAsleep(); }));
    // The last holder is gone but the sleep is not, so the flag must survive this call and drop
    // only with the wake.
    session->HoldSuspended(&window, false);
    EXPECT_TRUE(session->suspended.get());
    rig.appSuspended.set(false);
    ASSERT_TRUE(pumpUntil([&] { return ! session->suspended.get(); }));
}

// Entries are keyed by type and number together. Each row plants an entry of another type under
// the number a HID device is about to get, then takes that device through arrival, update and
// removal to show that the planted entry is never mistaken for it.
TEST(SessionLifecycle, AHidIdEqualToAVolumesIndexOrAVideoConsolesKeyIsADifferentDevice)
{
    struct Row
    {
        std::int32_t type;
        const char* what;
    };
    const Row rows[] = { { BaseSessionInfo::ConsoleStorage, "storage volume" }, { BaseSessionInfo::Cambrel, "video console" } };
    for (const auto& row : rows)
    {
        SessionRig rig;
        auto session = rig.make();
        const ScriptedHidBus::Device mic { 34, "SAME-NUMBER" };
        // An entry that is no HID device, under the number the HID device will get.
        const int next = ScriptedHidBus::idOf(mic);
        // An entry far from index 0, where the arriving device is registered, so the two do not
        // compete for a place.
        auto& other = session->devices[20];
        other.info.uid = UID(row.type, (std::uint32_t) next);
        other.info.connected.set(true);
        // A marker: an update that matched by number alone would detach this entry and turn it
        // into -1.
        other.inputDevices[0]->deviceIndex.set(777);

        rig.bus.plug(mic);
        rig.hid.Scan();
        EXPECT_TRUE(session->FindDevice(UID(0, (std::uint32_t) next)).info.connected.get()) << row.what;

        rig.updater.target.set(next);
        rig.updater.stateChanged(FirmwareUpdater::Preparing);
        EXPECT_NE(other.inputDevices[0]->deviceIndex.get(), -1) << row.what << ": an update leaves it attached";
        rig.updater.finished(FirmwareUpdater::Done);

        rig.bus.unplug(next);
        rig.hid.Scan();
        EXPECT_EQ(other.info.uid, UID(row.type, (std::uint32_t) next)) << row.what;
        EXPECT_FALSE(session->FindDevice(UID(0, (std::uint32_t) next)).info.connected.get()) << row.what;
        // The planted entry is emptied before the session ends, so that shutting down meets no
        // entry made up by the test.
        other.info.uid = UID {};
        other.info.connected.set(false);
        other.inputDevices[0]->deviceIndex.set(-1);
    }
}

TEST(SessionLifecycle, ShutDownSwitchesAttachedTransmittersOutOfStorageModeOnly)
{
    SessionRig rig;
    const int attached = rig.bus.plug({ 41, "TX-ATTACHED" });
    const int detached = rig.bus.plug({ 41, "TX-DETACHED" });
    // Guards the map that the report callback fills and the test reads at the end.
    std::mutex lock;
    std::map<int, std::vector<std::uint8_t>> writes;
    for (int id : { attached, detached })
        rig.bus.fake(id).onOutputReport = [&, id](std::uint8_t, const std::uint8_t* data, std::size_t size) {
            std::lock_guard<std::mutex> l(lock);
            // Keeps the second byte of reports that begin with 81 and drops the rest, so other
            // traffic does not disturb the comparison. The length is checked before either byte is
            // read.
            if (size >= 2 && data[0] == 81)
                writes[id].push_back(data[1]);
        };
    rig.hid.Scan();
    auto session = rig.make();
    ASSERT_TRUE(settleArrivals(*session)) << "the transmitters' firmware questions";
    // Detached through its model only: it is still plugged into the bus, so a report sent to it by
    // mistake would be recorded.
    session->FindDevice(UID(6, (std::uint32_t) detached)).model->deviceIndex.set(-1);
    session.reset();
    // Handed to the transport on the message thread, where nothing waits for it to go out.
    ASSERT_TRUE(rig.hid.WaitForWrites(attached) && rig.hid.WaitForWrites(detached));
    std::lock_guard<std::mutex> l(lock);
    // The whole list is compared, so a second switch would fail the test as much as a missing one.
    EXPECT_EQ(writes[attached], std::vector<std::uint8_t> { 1 });
    EXPECT_TRUE(writes[detached].empty());
}

// A device clock whose waits run out at once until the test makes the workers' waits endless:
// then only a stop ends a worker's wait for a device that answers nothing. The message thread's
// waits always run out at once.
class EndlessOnWorkersClock final : public platform::Clock
{
public:
    // Time here is a counter moved by the waits themselves, so a timeout passes without real time
    // going by.
    std::int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        // Before the test sets the flag, a wait of 500 adds 500 to the counter and returns, so a
        // silent device times out at once.
        if (! endless || juce::MessageManager::existsAndIsCurrentThread())
        {
            now += ms;
            return;
        }
        // Counted before waiting, so a value above zero tells the test that a worker has got as
        // far as waiting.
        ++waits;
        // Waits for at most 20 ms at a time and leaves the counter alone. A caller that measures
        // its deadline with nowMs therefore never sees it pass, yet regains control often enough
        // to notice a stop.
        waitForEvent(std::min(ms, 20));
    }
    std::atomic<bool> endless { false };
    std::atomic<int> waits { 0 };

private:
    std::atomic<std::int64_t> now { 0 };
};

// A transmitter model's own request to a silent transmitter holds the device's request lock:
// the session's end stops that request before it switches the transmitter out of storage mode,
// instead of waiting for the lock.
TEST(SessionLifecycle, ShutDownDoesNotWaitForATransmittersUnansweredRequest)
{
    MessageThreadWatchdog watchdog;
    SessionRig rig;
    // Declared before the session, which is given its address, so the clock is destroyed after it.
    EndlessOnWorkersClock clock;
    const int tx = rig.bus.plug({ 41, "TX-BUSY" });
    std::mutex lock;
    std::vector<std::uint8_t> writes;
    rig.bus.fake(tx).onOutputReport = [&](std::uint8_t, const std::uint8_t* data, std::size_t size) {
        std::lock_guard<std::mutex> l(lock);
        if (size >= 2 && data[0] == 81)
            writes.push_back(data[1]);
    };
    rig.hid.Scan();
    auto options = rig.options();
    options.deviceClock = &clock;
    auto session = rig.make(options);
    // The clock is not endless yet, so questions the transmitter leaves unanswered run out at once
    // and the arrival can settle.
    ASSERT_TRUE(settleArrivals(*session)) << "the transmitter's firmware questions";
    auto& model = *session->FindDevice(UID(6, (std::uint32_t) tx)).model;
    const int index = model.deviceIndex.get();
    ASSERT_NE(index, -1);

    // Bound again, the model refreshes on its worker and waits there for the silent transmitter.
    clock.endless = true;
    // Taken off first, so that setting the same index again is a change the model reacts to.
    model.deviceIndex.set(-1);
    model.deviceIndex.set(index);
    // Ending the session before a worker waits would prove nothing, so the test goes on only once
    // the clock has counted a wait.
    ASSERT_TRUE(pumpUntil([&] { return clock.waits.load() > 0; })) << "the model's request is out";
    watchdog.doing("the session ends while the transmitter's model waits for its answer");
    // The clock will not end the request, so this returns only if the session stops it first.
    session.reset();
    ASSERT_TRUE(rig.hid.WaitForWrites(tx));
    std::lock_guard<std::mutex> l(lock);
    EXPECT_EQ(writes, std::vector<std::uint8_t> { 1 });
}

TEST(SessionLifecycle, APostedReactionNeverReachesADestroyedSession)
{
    SessionRig rig;
    rig.bus.plug({ 35, "QUILLO-D" });
    rig.hid.Scan();
    // The session lives in memory of the test's own: once its destructor has run, the memory
    // is filled with a pattern, and whatever reaches the session afterwards would change it.
    constexpr auto alignment = std::align_val_t(alignof(TessivSession));
    // Raw memory keeps the storage valid after the destructor has run, so a late write can be
    // found by looking at the bytes. It has to be freed with the matching aligned delete.
    auto* storage = static_cast<unsigned char*>(::operator new(sizeof(TessivSession), alignment));
    auto* session = new (storage) TessivSession(rig.hid, rig.updater, rig.appSuspended, rig.formatter, rig.options());

    // While it lives, the reaction to the flag is posted and runs on a later loop turn.
    rig.appSuspended.set(true);
    EXPECT_FALSE(session->suspended.get());
    pumpMessages(20);
    EXPECT_TRUE(session->suspended.get());
    rig.appSuspended.set(false);
    pumpMessages(20);
    EXPECT_FALSE(session->suspended.get());

    // Posted, then the session goes before the loop turns.
    rig.appSuspended.set(true);
    // The reaction is queued at this point and the loop has not turned, so the destructor has to
    // make sure it no longer reaches the session.
    session->~TessivSession();
    std::memset(storage, 0xA5, sizeof(TessivSession));
    pumpMessages(100);
    // Calls that were delayed, not just posted, get their chance to run as well before the bytes
    // are counted.
    rig.runDelayedCalls();
    rig.appSuspended.set(false); // the flag outlives the session and reaches nothing
    pumpMessages(20);
    const auto untouched = std::count(storage, storage + sizeof(TessivSession), (unsigned char) 0xA5);
    EXPECT_EQ(untouched, (std::ptrdiff_t) sizeof(TessivSession)) << "bytes of the destroyed session were written";
    ::operator delete(storage, alignment);
}

namespace {

// Builds a session whose video console updater reads its manifest from `address`.
std::unique_ptr<TessivSession> sessionWithManifestFrom(SessionRig& rig, const juce::String& address,
                                                       const juce::String& authority)
{
    // Starts from the rig's usual options and replaces just the parts needed for a real HTTPS
    // fetch: client, address, certificate authority and time limits.
    auto o = rig.options();
    o.cambrelUpdater.http = platform::makeCurlHttpClient();
    o.cambrelUpdater.serviceAddress = address;
    o.cambrelUpdater.manifestLimits.extraCertificates = authority;
    // The limits bound how long a server that accepts and never answers can hold up the test.
    o.cambrelUpdater.manifestLimits.totalTimeoutMs = 3000;
    o.cambrelUpdater.manifestLimits.stallTimeoutMs = 1000;
    return rig.make(std::move(o));
}

} // namespace

TEST(SessionLifecycle, TheVideoConsoleManifestSetsTheMinimumVersionOnlyWhenItArrives)
{
    // The minimum version is a global that outlives each session, so it is saved here, set anew
    // before each case and put back at the end.
    const auto savedFloor = minimumCambrelVersion;
    const auto root = makeTempFolder("session-manifest");
    // create() also makes the parent folders of the manifest's path, which the write below needs.
    ASSERT_TRUE(root.getChildFile(UpdateTables::videoConsoleManifestPath).create());
    root.getChildFile(UpdateTables::videoConsoleManifestPath)
        .replaceWithText(R"({ "master-version": { "full-version": "1.3.0.1" },)"
                         R"( "minimum-version-tessiv": { "full-version": "1.2.3.5" } })");
    {
        HttpsTestServer server(root);
        ASSERT_TRUE(server.isReady());
        minimumCambrelVersion = "1.1.00.836";
        SessionRig rig;
        auto session = sessionWithManifestFrom(rig, server.baseAddress(), server.authorityFile().getFullPathName());
        EXPECT_EQ(minimumCambrelVersion, "1.2.3.5") << server.requests().joinIntoString(" ");
        EXPECT_EQ(cambrelUpdaterVersion(*session->cambrelUpdater, 0), "1.3.0.1");
    }
    {
        SilentServer silent;
        ASSERT_TRUE(silent.isReady());
        minimumCambrelVersion = "1.1.00.836";
        SessionRig rig;
        auto session = sessionWithManifestFrom(rig, silent.baseAddress(), {});
        EXPECT_EQ(minimumCambrelVersion, "1.1.00.836") << "a server that never answers";
        // The fetch came to nothing, yet the session must have started its regular work all the
        // same.
        EXPECT_TRUE(session->isTimerRunning(Session::volumeScanTimerId));
    }
    {
        minimumCambrelVersion = "1.1.00.836";
        SessionRig rig;
        // Nothing listens on this port, so the connection itself fails, unlike the silent server
        // above, which has to run into a time limit.
        auto session = sessionWithManifestFrom(rig, "https://127.0.0.1:" + juce::String(closedPort()) + "/", {});
        EXPECT_EQ(minimumCambrelVersion, "1.1.00.836") << "a server that is down";
    }
    minimumCambrelVersion = savedFloor;
    root.deleteRecursively();
}
