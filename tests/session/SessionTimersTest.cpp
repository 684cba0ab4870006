/*
 * Checks the session's time limits without waiting: each step moves the rig's clock and then calls
 * timerCallback by hand, either with an entry's index in devices or with a fixed timer id. The
 * storage tests set massStorageState to requested on a plugged device and follow the entry through
 * command, detachment, refresh or volume until its timer stops. The relay tests change an entry's
 * settings, push them with StartTxThruPolling and watch pendingTxThru empty. A device must be
 * plugged, scanned and settled before its entry is used, since its arrival questions would
 * otherwise still be running.
 */
#include "devices/CommsInputDevice.h"
#include "devices/wireless/LumoTx.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxThruDevice.h"
#include "session/Session.h"
#include "transport/QuorVendorId.h"

#include "support/HeldRequestLock.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/ScriptedMassStorage.h"
#include "support/SessionRig.h"
#include "support/FixtureTree.h"
#include "support/Tools.h"
#include "support/VolumeFixtures.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;


TEST(SessionStorageWatch, ARequestSendsTheCommandAfterThreeSecondsAndGivesUpAfterTwentyThree)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 41, "TX-1" });
    rig.hid.Scan();
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
    // The key pairs a type number with the bus id: product 41 plugged here is found under 6, while
    // the receivers of product 42 further down are found under 19.
    const UID uid(6, (std::uint32_t) id);
    auto& entry = session->FindDevice(uid);
    ASSERT_TRUE(entry.info.connected.get());
    // The entry's position in devices doubles as its timer id. The subtraction works only because
    // entry is a reference into that array; a copy would give a meaningless index.
    const int k = (int) (&entry - session->devices.data());

    // Setting the state is the whole request: the pending flag and the running timer checked next
    // follow from this one assignment, with no call to the session.
    entry.info.massStorageState.set(MassStorageState::requested);
    EXPECT_TRUE(entry.info.massStorageCommandPending);
    EXPECT_TRUE(session->isTimerRunning(k));

    rig.clock.advance(2999);
    session->timerCallback(k);
    EXPECT_TRUE(entry.info.massStorageCommandPending) << "nothing before 3000 ms";
    EXPECT_EQ(entry.model->deviceIndex.get(), id);

    // 2999 + 1 = 3000 ms, so the limit is inclusive: the command goes at exactly 3000, in the same
    // callback that detaches the model and its input device.
    rig.clock.advance(1);
    session->timerCallback(k);
    EXPECT_FALSE(entry.info.massStorageCommandPending);
    EXPECT_EQ(session->pendingRefreshIds, std::vector<int> { id });
    EXPECT_EQ(entry.model->deviceIndex.get(), -1) << "detached once the command went";
    EXPECT_EQ(entry.inputDevices[0]->deviceIndex.get(), -1);

    // It re-enumerates as a storage device: its removal leaves the entry.
    rig.bus.unplug(id);
    // The unplug changes only the fake bus; the session learns of the removal through this scan.
    // The entry has to outlive it, because the storage request is still being watched.
    rig.hid.Scan();
    EXPECT_EQ(session->FindDevice(uid).info.uid, uid);

    // Gone and no volume: refreshed (and so freed) 5000 ms after the command.
    rig.clock.advance(4999);
    // The clock has not moved since the command, so this is 4999 ms after it and 7999 ms after the
    // request. One more millisecond frees the entry.
    session->timerCallback(k);
    EXPECT_TRUE(session->isTimerRunning(k));
    EXPECT_EQ(session->FindDevice(uid).info.uid, uid);
    rig.clock.advance(1);
    session->timerCallback(k);
    EXPECT_FALSE(session->isTimerRunning(k));
    // FindDevice returns a reference even when no entry has the key, so absence shows as a uid
    // that differs from the one asked for.
    EXPECT_NE(session->FindDevice(uid).info.uid, uid);
}

// Covers a device that stays on the bus and never shows a volume. The 23000 ms run from the
// callback at 3000 ms, not from the request, so the state changes 26000 ms after it was set.
TEST(SessionStorageWatch, AListedTransmitterWithoutAVolumeEndsInStateTwoAt23000)
{
    SessionRig rig;
    auto session = rig.make();
    const int id = rig.bus.plug({ 41, "TX-2" });
    rig.hid.Scan();
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
    const UID uid(6, (std::uint32_t) id);
    auto& entry = session->FindDevice(uid);
    const int k = (int) (&entry - session->devices.data());
    entry.info.chargeCasePresent.set(true); // no command is sent from the case
    entry.info.massStorageState.set(MassStorageState::requested);

    rig.clock.advance(3000);
    session->timerCallback(k);
    EXPECT_TRUE(session->pendingRefreshIds.empty()) << "in its case it is not switched";
    EXPECT_EQ(entry.model->deviceIndex.get(), -1) << "but detached all the same";

    // 45 steps of 500 ms make 22500 ms, the last step at which the state must still be requested;
    // the single step after the loop reaches 23000.
    for (int t = 0; t < 45; ++t)
    {
        rig.clock.advance(500);
        session->timerCallback(k);
    }
    EXPECT_EQ(entry.info.massStorageState.get(), MassStorageState::requested) << "22500 ms after the restart";
    rig.clock.advance(500);
    session->timerCallback(k);
    EXPECT_EQ(entry.info.massStorageState.get(), MassStorageState::ended);
    EXPECT_FALSE(session->isTimerRunning(k));
    // The end of the watch triggers a refresh that questions the device again. Only once those
    // answers are in does the model get its index back.
    ASSERT_TRUE(settleArrivals(*session)) << "the refresh's firmware questions";
    EXPECT_EQ(entry.model->deviceIndex.get(), id) << "the refresh attaches it again";
}

// Holds the device's request lock while the command falls due. The timer callback must still
// return at once with the model detached, and the write may happen only after the lock is
// released.
TEST(SessionStorageWatch, TheStorageCommandLeavesTheWindowToWaitForTheTransmittersOtherRequestOnAWorker)
{
    // Declared ahead of the loop, so it outlives each case's rig and session and also covers their
    // teardown.
    MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        bool writesFail;
        MassStorageState after;
    };
    for (const auto& c : { Case { "written once the other request ends", false, MassStorageState::requested },
                           Case { "a write that fails ends the request", true, MassStorageState::ended } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        SessionRig rig;
        auto session = rig.make();
        const int id = rig.bus.plug({ 41, "TX-HELD" });
        // The hook below may run on a worker while the test reads the list on its own thread, so
        // both sides take this mutex.
        std::mutex m;
        std::vector<int> flags; // of each storage-mode command written
        rig.bus.fake(id).onOutputReport = [&](std::uint8_t reportId, const std::uint8_t* d, std::size_t n) {
            std::lock_guard<std::mutex> l(m);
            // Arrival questions pass through the same hook, so reports are filtered by id and
            // first byte. The length check has to come first, as a one-byte report has no d[1].
            if (reportId == 1 && n >= 2 && d[0] == 81)
                flags.push_back(d[1]);
        };
        rig.hid.Scan();
        ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
        auto& entry = session->FindDevice(UID(6, (std::uint32_t) id));
        const int k = (int) (&entry - session->devices.data());
        // Returns a copy made under the lock, so a comparison works on a snapshot that a late
        // write cannot change.
        const auto written = [&] {
            std::lock_guard<std::mutex> l(m);
            return flags;
        };

        // The transmitter's own poll (or a question) holds it, for up to its time-out.
        HeldRequestLock poll(rig.hid.RequestLock(id));
        // The lock is already held at this point, so the command is certain to find the device
        // busy when it falls due 3000 ms later.
        entry.info.massStorageState.set(MassStorageState::requested);
        rig.clock.advance(3000);
        session->timerCallback(k);
        EXPECT_EQ(entry.model->deviceIndex.get(), -1) << "detached as the command is handed on";
        pumpMessages();
        EXPECT_TRUE(written().empty()) << "nothing written while the device is busy";

        // Set while the lock is still held; after the release the worker could write before the
        // flag took effect.
        rig.bus.fake(id).failWrites = c.writesFail;
        poll.release();
        if (c.writesFail)
        {
            ASSERT_TRUE(pumpUntil([&] { return entry.info.massStorageState.get() == MassStorageState::ended; }));
            EXPECT_TRUE(written().empty());
        }
        else
        {
            ASSERT_TRUE(pumpUntil([&] { return ! written().empty(); }));
            // Pumps once more after the first write, so that a repeated command would show up as a
            // second element in the list.
            pumpMessages();
            EXPECT_EQ(written(), std::vector<int> { 0 }) << "the command for storage, once";
        }
        EXPECT_EQ(entry.info.massStorageState.get(), c.after);
        rig.bus.fake(id).failWrites = false;
        // m and flags are declared after session and would be destroyed before it at the end of
        // the scope. Ending the session here keeps them alive for as long as it could still cause
        // a write.
        session.reset();
    }
}

// The watch looks for the transmitter's volume off the message thread: a look that does not
// answer (the mount table behind a FIFO nobody writes, standing in for a stalled mount) holds
// neither the window, nor the watch's end at 23000 ms, nor the session's end; once a look
// answers with the volume, the watch takes it and ends.
TEST(SessionStorageWatch, ALookForTheVolumeThatDoesNotAnswerHoldsNeitherTheWindowNorTheWatch)
{
    MessageThreadWatchdog watchdog;
    FixtureTree t;
    const auto image = t.path("sdb1.img");
    // The volume id 0x1A2B3C4D has the same digits as the serial "1A2B3C4D" of the transmitter
    // plugged below; vendor and product id are made to agree as well.
    ASSERT_TRUE(makeFatImage(image, 0x1A2B3C4D, 1024)) << "mkfs.vfat (dosfstools) is needed";
    FixtureBlockDevice block;
    block.sectors = 2048;
    block.image = image;
    block.vendorId = QuorVendorId;
    block.productId = 41;
    addBlockDevice(t, block);
    // The mount point contains a space, which Linux writes as \040 in its mount table. The path
    // expected at the end has the plain space again.
    addMount(t, "/media/user/NO NAME", t.path("dev/sdb1"));
    // Read as text from the regular file, because this is what gets written into the FIFO when a
    // look is to be answered.
    const auto table = juce::File(t.path("mountinfo")).loadFileAsString();
    const juce::File fifoPath(t.path("stalled-mountinfo"));
    Fifo fifo(fifoPath);
    ASSERT_TRUE(fifo.made());

    struct Case
    {
        const char* what;
        bool answers; // the look answers, with the volume, before the watch's end
    };
    for (const auto& c : { Case { "a look that never answers", false }, Case { "a look that answers late", true } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        SessionRig rig;
        auto o = rig.options();
        // Everything but the mount table comes from ordinary fixture files, so a look can stall in
        // one place only: opening the FIFO, which blocks a reader until a writer turns up.
        o.storage.sysfsRoot = t.path("sys");
        o.storage.devRoot = t.path("dev");
        o.storage.udevDataRoot = t.path("run/udev/data");
        o.storage.mountInfoPath = fifoPath.getFullPathName().toStdString();
        auto session = rig.make(std::move(o));
        // The volume scan reads the same table: stopped, so that the FIFO's one reader is the
        // watch's look.
        session->stopTimer(Session::volumeScanTimerId);
        const int id = rig.bus.plug({ 41, "1A2B3C4D" });
        rig.hid.Scan();
        ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
        auto& entry = session->FindDevice(UID(6, (std::uint32_t) id));
        const int k = (int) (&entry - session->devices.data());
        entry.info.chargeCasePresent.set(true); // no command: the watch alone
        entry.info.massStorageState.set(MassStorageState::requested);
        rig.clock.advance(3000);
        session->timerCallback(k);

        // Three seconds after its first look-out, the watch looks for the volume: the look waits
        // on the table.
        rig.clock.advance(1);
        // This tick is 1 ms into the watch and the next one 3001 ms into it, which is when the
        // look starts.
        session->timerCallback(k);
        rig.clock.advance(3000);
        session->timerCallback(k);
        pumpMessages();
        EXPECT_TRUE(entry.info.storageVolume.get().isEmpty());
        EXPECT_TRUE(session->isTimerRunning(k));
        if (c.answers)
        {
            // Retried until it succeeds, as the look may not have reached the FIFO yet when the
            // first attempt is made.
            ASSERT_TRUE(pumpUntil([&] { return fifo.answer(table); }));
            ASSERT_TRUE(pumpUntil([&] { return ! session->isTimerRunning(k); })) << "the watch took nothing";
            EXPECT_EQ(entry.info.storageVolume.get(), "/media/user/NO NAME");
            // Finding the volume leaves the state at requested; ended is kept for a watch that
            // came to nothing. The stopped timer and the filled storageVolume are the signs of
            // success.
            EXPECT_EQ(entry.info.massStorageState.get(), MassStorageState::requested);
        }
        else
        {
            // One look at a time: the ticks meanwhile start no other, and the watch ends on time.
            for (int tick = 0; tick < 40; ++tick)
            {
                // The watch stands at 3001 ms before the loop. After 39 ticks it is at 22501, and
                // the 40th brings it to 23001, past the 23000 ms limit.
                rig.clock.advance(500);
                session->timerCallback(k);
            }
            EXPECT_EQ(entry.info.massStorageState.get(), MassStorageState::ended);
            EXPECT_FALSE(session->isTimerRunning(k));
            EXPECT_TRUE(entry.info.storageVolume.get().isEmpty());
        }
        watchdog.doing(std::string(c.what) + ": the session going");
        session.reset();
        pumpMessages();
        // The look that never answered still waits, and what it finds once let go reaches nobody.
        EXPECT_EQ(fifo.releasedAReader(), ! c.answers);
        // Gives whatever the released look may have posted a chance to run now that the session is
        // gone.
        pumpMessages();
    }
}

// An id that belongs to neither an entry nor a named timer must be ignored, not used as an index
// into devices; the volume scan's own timer has to keep running.
TEST(SessionStorageWatch, TimerIdsBeyondTheScanDoNothing)
{
    SessionRig rig;
    auto session = rig.make();
    session->timerCallback(34);
    session->timerCallback(1000);
    EXPECT_TRUE(session->isTimerRunning(Session::volumeScanTimerId));
}


TEST(SessionTxThru, AnUnansweredPushIsRemovedAt23000AndNotBefore)
{
    SessionRig rig;
    auto session = rig.make();
    const int rx = rig.bus.plug({ 42, "RX-THRU" });
    rig.hid.Scan();
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
    const UID uid(19, (std::uint32_t) rx);
    auto* relay = session->FindTxThru(uid);
    ASSERT_NE(relay, nullptr);
    // Plays the part of the receiver reporting a linked transmitter; the entry fetched next must
    // already be connected because of it.
    relay->present.set(true);
    auto& entry = session->FindDevice(uid);
    ASSERT_TRUE(entry.info.connected.get());

    const auto tick = [&](std::int64_t ms) {
        rig.clock.advance(ms);
        session->timerCallback(Session::txThruTimerId);
    };

    // Makes the entry differ from the relay, which is what causes a push. The relay then takes the
    // entry's value and the uid waits in pendingTxThru.
    entry.info.recordingMode.set(WirelessTxDevice::RecordingModeType::always);
    session->StartTxThruPolling({ uid });
    EXPECT_EQ(session->pendingTxThru, std::vector<UID> { uid });
    EXPECT_EQ(relay->recordingMode.get(), WirelessTxDevice::RecordingModeType::always);
    EXPECT_TRUE(relay->stopRequested.get());
    EXPECT_TRUE(session->isTimerRunning(Session::txThruTimerId));

    // The receiver says it lost the transmitter: ignored while the push is pending.
    relay->present.set(false);
    EXPECT_TRUE(entry.info.connected.get());

    // A second push 1500 ms later restarts both windows.
    tick(1500);
    session->StartTxThruPolling({ uid });
    EXPECT_EQ(session->pendingTxThru.size(), 1u) << "equal values are not pushed again";
    // A new difference gives a real second push. The list holds one element per push, so the same
    // uid now stands in it twice.
    entry.info.recordingMode.set(WirelessTxDevice::RecordingModeType::manual);
    session->StartTxThruPolling({ uid });
    EXPECT_EQ(session->pendingTxThru, (std::vector<UID> { uid, uid }));
    // With the transmitter present the push would be finished at 2001 ms, as the next test shows.
    // Here present is false, so both elements stay.
    tick(2000);
    tick(1);
    EXPECT_EQ(session->pendingTxThru.size(), 2u) << "2001 ms after the second push the transmitter is still awaited";

    // 2001 + 20998 = 22999 ms after the second push, which is 24499 ms after the first. A window
    // still counted from the first push would have closed already.
    tick(22999 - 2001);
    EXPECT_EQ(session->pendingTxThru.size(), 2u);
    EXPECT_TRUE(entry.info.connected.get()) << "at 22999 ms it is still pending";
    tick(1);
    EXPECT_TRUE(session->pendingTxThru.empty());
    EXPECT_FALSE(session->FindDevice(uid).info.connected.get()) << "at 23000 ms its entry is removed";
    EXPECT_FALSE(relay->stopRequested.get());
    EXPECT_FALSE(session->isTimerRunning(Session::txThruTimerId));
}

TEST(SessionTxThru, ALinkedTransmitterFinishesAfterTwoSecondsWithItsOwnValues)
{
    SessionRig rig;
    auto session = rig.make();
    const int rx = rig.bus.plug({ 42, "RX-THRU" });
    rig.hid.Scan();
    ASSERT_TRUE(settleArrivals(*session)) << "the wireless device's firmware questions";
    const UID uid(19, (std::uint32_t) rx);
    auto* relay = session->FindTxThru(uid);
    relay->present.set(true);
    auto& entry = session->FindDevice(uid);

    // A transmitter of product 95 whose only difference is the button mode is not pushed.
    entry.info.transmitterProductId.set(95);
    entry.info.buttonMode.set(WirelessDevice::ButtonModeType::mute);
    session->StartTxThruPolling({ uid });
    EXPECT_TRUE(session->pendingTxThru.empty());

    entry.info.transmitterOption.set(1);
    session->StartTxThruPolling({ uid });
    ASSERT_EQ(session->pendingTxThru.size(), 1u);
    // For this product the relay's recordingFormat is the counterpart of the entry's
    // transmitterOption. The entry asked for 1, and the 7 set here is what it must hold at the
    // end.
    relay->recordingFormat.set(7); // what the transmitter reports back

    // This limit is exclusive, unlike those of 3000 and 23000 ms: at exactly 2000 the push is
    // still pending, and it finishes at 2001.
    rig.clock.advance(2000);
    session->timerCallback(Session::txThruTimerId);
    EXPECT_EQ(session->pendingTxThru.size(), 1u);
    rig.clock.advance(1);
    session->timerCallback(Session::txThruTimerId);
    EXPECT_TRUE(session->pendingTxThru.empty());
    EXPECT_TRUE(entry.info.connected.get());
    EXPECT_EQ(entry.info.transmitterOption.get(), 7) << "the transmitter's own value is copied back";
}

// With no difference recorded, RefreshTxThru must not emit changed, and an empty list must not
// start a timer that would have nothing to wait for.
TEST(SessionTxThru, DiscardingWithNothingOutOfStepChangesNothing)
{
    SessionRig rig;
    auto session = rig.make();
    int changes = 0;
    auto c = session->txThruOutOfStep.changed.connect([&](const std::vector<UID>&) { ++changes; });
    session->RefreshTxThru();
    EXPECT_EQ(changes, 0);
    session->StartTxThruPolling({});
    EXPECT_FALSE(session->isTimerRunning(Session::txThruTimerId));
}
