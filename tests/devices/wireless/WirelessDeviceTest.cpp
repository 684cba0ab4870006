#include "devices/wireless/FennikRx.h"
#include "devices/wireless/WirelessRxDevice.h"
#include "devices/wireless/WirelessTxDevice.h"

#include "platform/HeldClock.h"
#include "support/HeldClock.h"
#include "support/HeldRequestLock.h"
#include "support/MessageLoop.h"
#include "support/StillClock.h"
#include "support/MessageThreadWatchdog.h"

#include "WirelessRig.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;

namespace {

struct DeviceRig : WirelessRig
{
    // A transmitter that answers everything the base and the transmitter read.
    std::unique_ptr<Sim> transmitter(int& id, std::uint16_t product = 30, std::string serial = "TX-1")
    {
        auto sim = attach(identity(product, serial), id);
        fillBasics(*sim);
        sim->setValue(6, { 1 });
        sim->setPowerFlag(1);
        sim->setRfid(0xCAFE0001);
        return sim;
    }

    static std::vector<int> commandIds(const Sim& sim)
    {
        std::vector<int> out;
        for (const auto& r : sim.requests())
            out.push_back(r.reportId == 9 ? r.bytes[0] : 1000 * r.reportId + r.bytes[0]);
        return out;
    }
};

} // namespace

TEST_F(DeviceRig, TargetingBindsOnlyTheMakersWirelessProducts)
{
    struct Case
    {
        std::uint16_t product;
        WirelessDevice::Kind kind;
    };
    const std::vector<Case> cases {
        { 30, WirelessDevice::Transmitter }, { 99, WirelessDevice::Transmitter }, { 110, WirelessDevice::Transmitter },
        { 31, WirelessDevice::Receiver },    { 112, WirelessDevice::Receiver },   { 106, WirelessDevice::Receiver },
        { 48, WirelessDevice::NoWirelessDevice }, // a console of the maker
        { 3, WirelessDevice::NoWirelessDevice },  // a USB microphone of the maker
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        int id = 0;
        auto sim = transmitter(id, c.product, "K" + std::to_string(c.product));
        WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
        model.SetClock(clock);
        model.pollingEnabled.set(true);
        model.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(model));
        EXPECT_EQ(model.GetKind(), c.kind);
        const bool wireless = c.kind != WirelessDevice::NoWirelessDevice;
        EXPECT_EQ(sim->device->isOpen(), wireless);
        EXPECT_EQ(! sim->requests().empty(), wireless);
        EXPECT_EQ(model.IsPollTimerRunning(), wireless);
        model.pollingEnabled.set(false);
    }

    // An id the transport does not know: nothing is opened or sent, and nothing polls.
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.pollingEnabled.set(true);
    model.deviceIndex.set(424242);
    EXPECT_EQ(model.GetKind(), WirelessDevice::NoWirelessDevice);
    EXPECT_FALSE(model.IsPollTimerRunning());
    std::uint8_t out = 0;
    EXPECT_FALSE(model.GetValue(0, &out, 1));
}

TEST_F(DeviceRig, TargetingWithPollingOffRefreshesOnceAndPollingOnStartsTheTimerOnly)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    EXPECT_TRUE(sim->device->isOpen());
    EXPECT_FALSE(model.IsPollTimerRunning());
    // The refresh: battery, clock, name, power flag, recording format, RFID.
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 0, 1, 3, 1066, 6, 15000 }));
    EXPECT_EQ(model.batteryLevel.get(), 77);
    EXPECT_EQ(model.deviceTime.get(), 1'700'000'000u);
    EXPECT_EQ(model.name.get(), "LUMO");
    EXPECT_TRUE(model.powerFlag.get());
    EXPECT_EQ(model.recordingFormat.get(), 1);
    EXPECT_EQ(model.rfid.get(), 0xCAFE0001u);
    EXPECT_EQ(model.GetSerialText(), "TX-1");

    sim->clearRequests();
    model.pollingEnabled.set(true);
    EXPECT_TRUE(model.IsPollTimerRunning());
    EXPECT_EQ(model.GetPollInterval(), 500);
    EXPECT_TRUE(sim->requests().empty()) << "no second refresh";
    model.pollingEnabled.set(false);
    EXPECT_FALSE(model.IsPollTimerRunning());
    EXPECT_TRUE(sim->device->isOpen()) << "stopping the polls keeps the device open";
    model.deviceIndex.set(-1);
    EXPECT_FALSE(sim->device->isOpen());
}

TEST_F(DeviceRig, APollOnlyModelIsNeverRefreshed)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::PollOnly };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    model.pollingEnabled.set(true);
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_TRUE(model.IsPollTimerRunning());
    model.pollingEnabled.set(false);
}

TEST_F(DeviceRig, WhatARefreshReadsDependsOnTheProduct)
{
    struct Case
    {
        std::uint16_t product;
        std::vector<int> reads;
    };
    const std::vector<Case> cases {
        { 30, { 0, 1, 3, 1066 } },
        { 105, {} }, // the small system keeps no battery, clock, name or flag here
        { 106, {} },
        { 110, { 0, 3, 1066 } }, // the Cinvar kit: battery, no clock
        { 112, { 0, 3, 1066 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.product);
        int id = 0;
        auto sim = transmitter(id, c.product, "R" + std::to_string(c.product));
        WirelessDevice model { devices, WirelessDevice::SyncMode::FullSync };
        model.SetClock(clock);
        model.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(model));
        EXPECT_EQ(commandIds(*sim), c.reads);
    }
}

TEST_F(DeviceRig, PolledValuesReachThePropertiesOnTheMessageThreadAndAreNotWrittenBack)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    sim->clearRequests();

    fillBasics(*sim, 12, 1'800'000'000);
    EXPECT_TRUE(model.Poll(false));
    EXPECT_EQ(model.batteryLevel.get(), 77) << "not before the message thread runs the apply";
    pumpUntil([&] { return model.batteryLevel.get() == 12; });
    EXPECT_EQ(model.deviceTime.get(), 1'800'000'000u);
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 0, 1 })) << "the clock read is not written back";

    // A failed poll stores nothing.
    sim->setFault(9, 0, Fault::silent);
    sim->setFault(9, 1, Fault::silent);
    EXPECT_FALSE(model.Poll(true));
}

TEST_F(DeviceRig, APageSetsTheClockNameAndPowerFlag)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    sim->clearRequests();

    model.deviceTime.set(0x11223344);
    model.name.set("BOOM");
    model.powerFlag.set(false);
    model.powerFlag.set(true);
    model.commandSevenFlag.set(true);
    model.recordingFormat.set(0);
    ASSERT_TRUE(settled(model));
    const auto r = sim->requests();
    ASSERT_EQ(r.size(), 6u);
    EXPECT_EQ(std::vector<std::uint8_t>(r[0].bytes.begin(), r[0].bytes.begin() + 6), bytes({ 1, 0, 0x44, 0x33, 0x22, 0x11 }));
    EXPECT_EQ(std::vector<std::uint8_t>(r[1].bytes.begin(), r[1].bytes.begin() + 7), bytes({ 3, 0, 'B', 'O', 'O', 'M', 0 }));
    EXPECT_EQ(r[2].reportId, 1);
    EXPECT_EQ(std::vector<std::uint8_t>(r[2].bytes.begin(), r[2].bytes.begin() + 3), bytes({ 78, 1, 0 }));
    EXPECT_EQ(std::vector<std::uint8_t>(r[3].bytes.begin(), r[3].bytes.begin() + 3), bytes({ 89, 1, 0 }));
    EXPECT_EQ(std::vector<std::uint8_t>(r[4].bytes.begin(), r[4].bytes.begin() + 3), bytes({ 7, 0, 1 }));
    EXPECT_EQ(std::vector<std::uint8_t>(r[5].bytes.begin(), r[5].bytes.begin() + 3), bytes({ 6, 0, 0 }));
    EXPECT_EQ(sim->powerFlag(), 1);

    // The next poll reads the page's clock back: nothing goes out again.
    sim->clearRequests();
    EXPECT_TRUE(model.Poll(true));
    EXPECT_EQ(model.deviceTime.get(), 0x11223344u);
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 0, 1 }));

    // A name too long for the device is kept by the property and not sent.
    sim->clearRequests();
    model.name.set("A NAME MUCH TOO LONG FOR IT");
    EXPECT_TRUE(sim->requests().empty());
    EXPECT_EQ(model.name.get(), "A NAME MUCH TOO LONG FOR IT");
}

TEST_F(DeviceRig, AModelDeletedWithAQueuedApplyLeavesItUndone)
{
    int id = 0;
    auto sim = transmitter(id);
    auto model = std::make_unique<WirelessTxDevice>(devices, WirelessDevice::SyncMode::FullSync);
    model->SetClock(clock);
    model->deviceIndex.set(id);
    EXPECT_TRUE(model->Poll(false));
    EXPECT_TRUE(model->Poll(false));
    model.reset();
    pumpMessages(); // the queued applies find the model gone (a use after free would fail under ASan)
    EXPECT_FALSE(sim->device->isOpen());
}

TEST_F(DeviceRig, TheRealTimerPollsAndDeliversOnTheMessageThread)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    fillBasics(*sim, 55);
    const auto messageThread = std::this_thread::get_id();
    std::thread::id storedOn;
    sigslot::scoped_connection c = model.batteryLevel.changed.connect([&](std::uint8_t) { storedOn = std::this_thread::get_id(); });
    model.pollingEnabled.set(true);
    EXPECT_TRUE(pumpUntil([&] { return model.batteryLevel.get() == 55; }, 5000));
    EXPECT_EQ(storedOn, messageThread);
    model.pollingEnabled.set(false);
}

TEST_F(DeviceRig, BatteryQueryWithoutAModel)
{
    int id = 0;
    auto sim = transmitter(id, 31, "RX-Q");
    bool low = true;
    sim->setValue(0, { 4 });
    EXPECT_TRUE(WirelessDevice::QueryState(low, devices, id, clock));
    EXPECT_TRUE(low);
    sim->setValue(0, { 5 });
    EXPECT_TRUE(WirelessDevice::QueryState(low, devices, id, clock));
    EXPECT_FALSE(low);
    ASSERT_FALSE(sim->requests().empty());
    EXPECT_EQ(sim->requests().back().bytes.size(), 36u);

    sim->setFault(9, 0, Fault::silent);
    EXPECT_FALSE(WirelessDevice::QueryState(low, devices, id, clock));

    int small = 0;
    auto fennik = transmitter(small, 105, "FENNIK");
    low = true;
    EXPECT_TRUE(WirelessDevice::QueryState(low, devices, small, clock));
    EXPECT_FALSE(low);
    EXPECT_TRUE(fennik->requests().empty());

    low = true;
    EXPECT_TRUE(WirelessDevice::QueryState(low, devices, 777, clock));
    EXPECT_TRUE(low) << "an unknown device leaves the answer alone";
}

TEST_F(DeviceRig, TransmitterStorageModeAndRfid)
{
    int id = 0;
    auto sim = transmitter(id);
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    model.pollingEnabled.set(true);
    sim->clearRequests();

    EXPECT_TRUE(model.SendStorageMode(true));
    EXPECT_FALSE(model.IsPollTimerRunning());
    EXPECT_TRUE(WirelessTxDevice::SendStorageModeCommand(id, devices, false));
    const auto r = sim->requests();
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].reportId, 1);
    EXPECT_EQ(r[0].bytes, bytes({ 81, 0, 0, 0, 0, 0, 0, 0 }));
    EXPECT_EQ(r[1].bytes, bytes({ 81, 1, 0, 0, 0, 0, 0, 0 }));

    // An RFID answer without 'A' keeps the value read before.
    sim->setRfid(0x12345678);
    sim->setFault(15, 0, Fault::rejected);
    model.Refresh();
    EXPECT_EQ(model.rfid.get(), 0xCAFE0001u);
    sim->clearFaults();
    model.Refresh();
    EXPECT_EQ(model.rfid.get(), 0x12345678u);
    EXPECT_EQ(sim->malformedRequests(), 0);
}

namespace {

struct ReceiverRig : DeviceRig
{
    int id = 0;
    std::unique_ptr<Sim> sim = receiver();

    std::unique_ptr<Sim> receiver()
    {
        auto s = attach(identity(31, "RX-1"), id);
        fillBasics(*s);
        s->setValue(5, { 0, 1 });
        s->setValue(6, { 2 });
        s->setPowerFlag(0);
        return s;
    }
};

} // namespace

TEST_F(ReceiverRig, APageWriteOfTheReceiverModeDropsTheNextPollOnce)
{
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    EXPECT_EQ(model.receiverMode.get(), 2);
    sim->clearRequests();

    EXPECT_TRUE(model.Poll(false)); // its apply is queued
    model.receiverMode.set(0);      // the page writes meanwhile
    ASSERT_TRUE(settled(model));
    // No transmitter is linked: the clear commands went out with the refresh, once.
    EXPECT_EQ(sim->commands(), (std::vector<std::vector<std::uint8_t>> { { 0, 1, 0 }, { 1, 1, 0 }, { 5, 1, 0 },
                                                                          { 6, 1, 0 }, { 11, 1, 0 }, { 12, 1, 0 },
                                                                          { 6, 0, 0 }, { 20, 0, 1 } }));
    sim->setValue(6, { 2 }); // the device has not taken the write yet
    pumpMessages();
    EXPECT_EQ(model.receiverMode.get(), 0) << "the crossing poll's value is dropped";
    EXPECT_FALSE(model.writePending.load());

    EXPECT_TRUE(model.Poll(false));
    pumpMessages();
    EXPECT_EQ(model.receiverMode.get(), 2) << "the next poll brings the device's value";
}

TEST_F(ReceiverRig, ARestrictedReceiverLeavesItsModeAloneAndHoldsCommandTwenty)
{
    {
        WirelessRxDevice model { devices, true, false };
        model.SetClock(clock);
        model.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(model));
        model.receiverMode.set(1);
        EXPECT_TRUE(model.Poll(true));
        auto c = sim->commands();
        EXPECT_EQ(std::count(c.begin(), c.end(), bytes({ 20, 0, 1 })), 1);
        for (const auto& r : c)
            EXPECT_NE(r[0], 6) << "command 6 is neither read nor written";
        sim->clearRequests();
    }
    EXPECT_EQ(sim->commands(), (std::vector<std::vector<std::uint8_t>> { { 20, 0, 0 } }));
}

TEST_F(ReceiverRig, RetargetingTheReceiverRetargetsItsTransmitters)
{
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    std::vector<int> retargets;
    sigslot::scoped_connection c0 = model.GetRelayed(0)->deviceIndex.changed.connect([&](int i) { retargets.push_back(i); });
    sigslot::scoped_connection c1 = model.GetRelayed(1)->deviceIndex.changed.connect([&](int i) { retargets.push_back(i); });
    model.deviceIndex.set(id);
    model.deviceIndex.setAlways(id);
    EXPECT_EQ(retargets, (std::vector<int> { id, id, id, id }));
    EXPECT_EQ(model.GetRelayed(0)->GetTargetId(), id);
    EXPECT_EQ(model.GetRelayed(2), nullptr);
}

TEST_F(ReceiverRig, APollThatMissesAnyOfTheReceiversOwnReadsFails)
{
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> silent;
    };
    const Case cases[] = {
        { "battery and clock", { 0, 1 } },
        { "output gain", { 5 } },
        { "receiver mode", { 6 } },
        { "battery, clock and the relayed status", { 0, 1, 11, 12 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WirelessRxDevice model { devices, false, false };
        model.SetClock(clock);
        model.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(model));
        sim->setValue(6, { 1 });
        for (auto command : c.silent)
            sim->setFault(9, command, Fault::silent);
        EXPECT_FALSE(model.Poll(true));
        EXPECT_EQ(model.receiverMode.get(), 2) << "nothing of a failed poll is stored";
        sim->clearFaults();
        sim->setValue(6, { 2 });
    }
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    EXPECT_TRUE(model.Poll(true));
}

TEST_F(ReceiverRig, AnOutputModeOrGainTheReceiverCannotHaveIsNotTaken)
{
    using Mode = WirelessDevice::OutputGainMode;
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    pumpMessages();
    ASSERT_EQ(model.outputGainMode.get(), Mode::coarse);
    ASSERT_EQ(model.outputCoarseGain.get(), WirelessDevice::CoarseGain::mid);

    struct Case
    {
        std::uint8_t mode, gain;
        Mode modeAfter;
        int coarseAfter, fineAfter;
    };
    const Case cases[] = {
        { 9, 2, Mode::coarse, 1, 10 }, // no such mode: nothing is taken
        { 0, 7, Mode::coarse, 1, 10 }, // no such coarse step
        { 1, 11, Mode::manual, 1, 6 }, // the mode is taken (the fine gain follows the coarse one), not the gain
        { 1, 10, Mode::manual, 1, 10 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.gain));
        sim->setValue(5, { c.mode, c.gain });
        EXPECT_TRUE(model.Poll(false));
        pumpMessages();
        EXPECT_EQ(model.outputGainMode.get(), c.modeAfter);
        EXPECT_EQ((int) model.outputCoarseGain.get(), c.coarseAfter);
        EXPECT_EQ((int) model.outputFineGain.get(), c.fineAfter);
    }
}

namespace {

// Every request of a wireless device, on every report, goes unanswered.
void silenceEverything(SimulatedWirelessDevice& sim)
{
    for (std::uint8_t report : { 1, 9, 15 })
        for (int command = 0; command < 256; ++command)
            sim.setFault(report, (std::uint8_t) command, Fault::silent);
}

} // namespace

TEST_F(ReceiverRig, AReceiverThatDoesNotAnswerHoldsTheWindowForOneRequestsTimeOut)
{
    silenceEverything(*sim);
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    const auto before = clock.waitedMs();
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    EXPECT_EQ(clock.waitedMs() - before, WirelessDevice::getTimeoutMs) << "one get's time-out, then nothing";
    EXPECT_EQ(sim->requests().size(), 1u);
    EXPECT_FALSE(model.IsAnswering());
    EXPECT_TRUE(model.IsRefreshAbandoned());
    EXPECT_TRUE(model.name.get().isEmpty());

    // While it is marked, a refresh sends nothing at all.
    sim->clearRequests();
    model.deviceIndex.setAlways(id);
    ASSERT_TRUE(refreshIn(model));
    EXPECT_EQ(clock.waitedMs() - before, WirelessDevice::getTimeoutMs);
    EXPECT_TRUE(sim->requests().empty());

    // The poll asks one question each time until the device answers; then the refresh that was
    // cut short runs again.
    model.pollingEnabled.set(true);
    ASSERT_TRUE(pumpUntil([&] { return sim->requests().size() >= 3; }, 10000));
    for (const auto& r : sim->requests())
    {
        EXPECT_EQ(r.reportId, 9);
        EXPECT_EQ(r.bytes[0], 0) << "only the battery read, the poll's first request";
    }
    sim->clearFaults();
    EXPECT_TRUE(pumpUntil([&] { return model.IsAnswering() && ! model.IsRefreshAbandoned(); }, 10000));
    EXPECT_TRUE(pumpUntil([&] { return model.name.get() == "LUMO"; }, 10000));
    EXPECT_EQ(model.receiverMode.get(), 2);
    model.pollingEnabled.set(false);
}


// A receiver that stopped answering: the poll's question holds the device's request lock for its
// whole time-out, and a page's write made meanwhile does not wait behind it.
TEST_F(ReceiverRig, APageWriteToAReceiverThatStoppedAnsweringDoesNotWaitBehindThePollsQuestion)
{
    StillClock still; // outlives the model, whose threads wait on it
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    silenceEverything(*sim);
    EXPECT_FALSE(model.Poll(true));
    ASSERT_FALSE(model.IsAnswering());

    model.SetClock(still);
    sim->clearRequests();
    model.pollingEnabled.set(true);
    ASSERT_TRUE(pumpUntil([&] { return still.waits.load() > 0 && sim->requests().size() == 1; }))
        << "the poll's question is out";

    model.name.set("LATER");
    EXPECT_TRUE(pumpUntil([&] { return commandIds(*sim) == std::vector<int> { 0, 3 }; }))
        << "the write went out while the poll's question, on a clock that never runs out, was still out";
    model.pollingEnabled.set(false);
}

// A receiver that stops taking writes: a request whose write is not out within the transport's
// time-out marks it as not answering, as a request that gets no echo does.
TEST_F(ReceiverRig, AReceiverThatTakesNoWritesIsMarkedAsNotAnsweringOnceAWriteTimesOut)
{
    // The transport's clock runs a write's wait out at once while the receiver holds it.
    platform::HeldClock writeClock([this] { return backend.holdsAWrite(); });
    HidDevices transport { backend, false, writeClock };
    transport.Scan();
    WirelessRxDevice model { transport, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    ASSERT_TRUE(model.IsAnswering());

    sim->device->holdWrites();
    std::uint8_t out = 0;
    // Asked on a worker, as the model's polls and refreshes are.
    EXPECT_FALSE(std::async(std::launch::async, [&] { return model.GetValue(6, &out, 1); }).get());
    EXPECT_FALSE(transport.IsTakingWrites(id));
    EXPECT_FALSE(model.IsAnswering());
    sim->device->releaseWrites();
}

TEST_F(DeviceRig, ARefreshAskedOnTheMessageThreadWaitsOnAWorkerAndOneForAnEarlierTargetStoresNothing)
{
    // The first transmitter answers its battery, then keeps the refresh waiting for its clock.
    int first = 0, second = 0;
    auto slow = transmitter(first, 30, "SLOW");
    slow->setValue(0, { 11 });
    slow->setFault(9, 1, Fault::silent);
    auto quick = transmitter(second, 30, "QUICK");
    quick->setValue(0, { 22 });
    quick->setName(3, "QUICK");

    HeldClock held;
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(held);
    std::vector<int> batteries;
    sigslot::scoped_connection c = model.batteryLevel.changed.connect([&](std::uint8_t b) { batteries.push_back(b); });
    model.pollingEnabled.set(true);

    model.deviceIndex.set(first);
    EXPECT_TRUE(model.IsRefreshPending());
    ASSERT_TRUE(pumpUntil([&] { return held.waits() == 1; })) << "the refresh waits for the clock's answer";
    EXPECT_NE(held.waitingThread(), std::this_thread::get_id()) << "not on the message thread";
    EXPECT_TRUE(model.IsRefreshPending());
    EXPECT_FALSE(model.IsPollTimerRunning()) << "the polls start once the refresh is in";
    pumpMessages();
    EXPECT_TRUE(batteries.empty()) << "nothing is stored before the refresh is in";

    // Retargeted while it waits: what the first refresh read is the earlier target's, and is
    // dropped; the refresh goes no further.
    model.deviceIndex.set(second);
    held.release();
    ASSERT_TRUE(refreshIn(model));
    EXPECT_EQ(batteries, (std::vector<int> { 22 }));
    EXPECT_EQ(model.name.get(), "QUICK");
    EXPECT_TRUE(model.IsPollTimerRunning());
    EXPECT_EQ(commandIds(*slow), (std::vector<int> { 0, 1 }));
    model.pollingEnabled.set(false);
}

TEST_F(DeviceRig, APageWriteMadeWhileTheRefreshWaitsGoesOutAfterItOnTheWorker)
{
    int id = 0;
    auto slow = transmitter(id, 30, "SLOW");
    slow->setFault(9, 1, Fault::silent);
    HeldClock held;
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(held);
    model.deviceIndex.set(id);
    ASSERT_TRUE(pumpUntil([&] { return held.waits() == 1; }));

    // The worker holds the device for its request: the page's write does not wait for it.
    model.powerFlag.set(true);
    EXPECT_EQ(commandIds(*slow), (std::vector<int> { 0, 1 })) << "nothing sent yet";
    held.release();
    ASSERT_TRUE(refreshIn(model));
    ASSERT_TRUE(pumpUntil([&] { return commandIds(*slow).size() == 3; }));
    EXPECT_EQ(commandIds(*slow), (std::vector<int> { 0, 1, 1089 })) << "the write, after the refresh's requests";
    EXPECT_EQ(slow->powerFlag(), 1);
}

TEST_F(DeviceRig, ARulesWriteMadeAsTheRefreshIsStoredGoesBehindTheWorkersJobsAndLocksNoneOut)
{
    // What the refresh read, stored on the message thread, sets off a write (a rule's write; its
    // answer never comes back at once). A job is queued on the worker ahead of it, and it asks
    // the device only once the write is made: held before its request, it takes the device's
    // request lock after the write. A write that took the lock on the message thread and left
    // its answer's wait to the worker behind that job would hold the lock the job waits for.
    int id = 0;
    auto sim = transmitter(id, 30, "RULE");
    constexpr std::uint8_t ruleCommand = 48;
    sim->setFault(9, ruleCommand, Fault::silent);
    std::atomic<bool> jobAnswered { false }, jobDone { false };
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    // Opened on every way out, before the model goes (which waits for the job).
    struct Gate
    {
        std::promise<void> opened;
        bool isOpen = false;
        void open()
        {
            if (! std::exchange(isOpen, true))
                opened.set_value();
        }
        ~Gate() { open(); }
    } gate;
    auto asked = gate.opened.get_future().share();

    bool ruleWrote = false;
    sigslot::scoped_connection rule = model.batteryLevel.changed.connect([&](std::uint8_t) {
        if (ruleWrote)
            return;
        ruleWrote = true;
        const std::uint8_t on = 1;
        model.SetValue(ruleCommand, &on, 1);
    });

    {
        // Another requester holds the device: the refresh waits for it on the worker, and the
        // job is queued behind the refresh.
        HeldRequestLock question(devices.RequestLock(id));
        model.deviceIndex.set(id);
        ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }));
        model.AskOffMessageThread([&, asked] {
            asked.wait();
            std::uint8_t battery = 0;
            jobAnswered = model.GetValue(0, &battery, 1);
            jobDone = true;
        });
    }
    ASSERT_TRUE(refreshIn(model));
    ASSERT_TRUE(ruleWrote);
    EXPECT_EQ(model.batteryLevel.get(), 77);

    // Only now does the job ask the device.
    gate.open();
    EXPECT_TRUE(pumpUntil([&] { return jobDone.load() && ! model.HasRequestsQueued(); }))
        << "the worker's job waits for the request lock the rule's write holds";
    EXPECT_TRUE(jobAnswered.load());
    const auto sent = commandIds(*sim);
    EXPECT_EQ(std::count(sent.begin(), sent.end(), (int) ruleCommand), 1) << "the rule's write went out once";
    EXPECT_EQ(sent.back(), (int) ruleCommand) << "after the job's request";
}

TEST_F(DeviceRig, APageWriteMadeWhileTheRefreshIsOutIsNotUndoneByWhatTheRefreshRead)
{
    // The refresh reads the device before the page's write goes out (the write waits behind it
    // on the worker). What it read is older than the write: stored, it would put the page's
    // value back, and the next change, back to the value read, would write nothing.
    struct Case
    {
        const char* what;
        std::function<void(WirelessTxDevice&)> write, back;
        std::function<bool(const WirelessTxDevice&, const Sim&)> kept;
        // What the change back sends.
        std::vector<int> backSends;
    };
    const std::vector<Case> cases {
        { "the power flag", [](WirelessTxDevice& m) { m.powerFlag.set(true); },
          [](WirelessTxDevice& m) { m.powerFlag.set(false); },
          [](const WirelessTxDevice& m, const Sim& d) { return m.powerFlag.get() && d.powerFlag() == 1; }, { 1078 } },
        { "the name", [](WirelessTxDevice& m) { m.name.set("PAGE"); },
          [](WirelessTxDevice& m) { m.name.set("LUMO"); },
          [](const WirelessTxDevice& m, const Sim&) { return m.name.get() == "PAGE"; }, { 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        int id = 0;
        auto sim = transmitter(id, 30, std::string("BEHIND-") + c.what);
        sim->setPowerFlag(0);
        WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
        model.SetClock(clock);
        {
            // Another request holds the device: the refresh waits on the worker, and the
            // page's write behind it.
            HeldRequestLock question(devices.RequestLock(id));
            model.deviceIndex.set(id);
            ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }));
            c.write(model);
            EXPECT_TRUE(sim->requests().empty());
        }
        ASSERT_TRUE(pumpUntil([&] { return ! model.IsRefreshPending() && ! model.HasRequestsQueued(); }));
        EXPECT_TRUE(c.kept(model, *sim)) << "the refresh put back the value it read before the write";

        sim->clearRequests();
        c.back(model);
        ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
        EXPECT_EQ(commandIds(*sim), c.backSends) << "the change back wrote nothing";
    }
}

TEST_F(DeviceRig, APageWriteWaitsForNoRequestToAnotherDeviceAndAfterOneToItsOwnGoesOutOnceInOrder)
{
    MessageThreadWatchdog watchdog;
    int silentId = 0, quickId = 0;
    auto silent = transmitter(silentId, 30, "SILENT");
    silenceEverything(*silent);
    auto quick = transmitter(quickId, 30, "QUICK");
    WirelessTxDevice model { devices, WirelessDevice::SyncMode::FullSync };
    model.SetClock(clock);
    model.deviceIndex.set(quickId);
    ASSERT_TRUE(refreshIn(model));
    ASSERT_TRUE(model.powerFlag.get());

    struct Case
    {
        const char* what;
        std::function<void(WirelessTxDevice&, bool)> change;
        // What arrives for the change to false, then to true.
        std::vector<int> off, on;
    };
    const std::vector<Case> cases {
        { "the power flag", [](WirelessTxDevice& m, bool on) { m.powerFlag.set(on); }, { 1078 }, { 1089 } },
        { "the name", [](WirelessTxDevice& m, bool on) { m.name.set(on ? "ONE" : "TWO"); }, { 3 }, { 3 } },
        { "the clock, then the name",
          [](WirelessTxDevice& m, bool on) {
              m.deviceTime.set(on ? 1234u : 5678u);
              m.name.set(on ? "LATER" : "LAST");
          },
          { 1, 3 },
          { 1, 3 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        {
            // Another device's refresh waits for an answer that does not come: that device's
            // request holds only its own lock, and the write goes out at once.
            HeldClock held;
            WirelessTxDevice other { devices, WirelessDevice::SyncMode::FullSync };
            other.SetClock(held);
            other.deviceIndex.set(silentId);
            ASSERT_TRUE(pumpUntil([&] { return held.waits() == 1; }));

            quick->clearRequests();
            c.change(model, false);
            ASSERT_TRUE(settled(model));
            EXPECT_EQ(commandIds(*quick), c.off) << "sent while the other device's request waits";
            held.release();
            ASSERT_TRUE(refreshIn(other));
        }
        {
            // Another request to the same device holds its lock: the window does not wait for
            // it, and the write goes out after it, once and in order.
            HeldRequestLock question(devices.RequestLock(quickId));
            quick->clearRequests();
            c.change(model, true);
            EXPECT_TRUE(quick->requests().empty()) << "the device is busy: nothing went out yet";
            question.release();
            ASSERT_TRUE(pumpUntil([&] { return commandIds(*quick).size() >= c.on.size(); }));
            pumpMessages();
            EXPECT_EQ(commandIds(*quick), c.on);
        }
    }
    EXPECT_EQ(quick->powerFlag(), 1);
    EXPECT_TRUE(model.IsAnswering());
}

TEST_F(DeviceRig, AModelGoesWithoutWaitingForTheRequestLockAnotherRequesterOfItsDeviceHolds)
{
    MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        WirelessDevice::SyncMode mode;
        bool polling;
    };
    for (const auto& c : { Case { "a refresh on the worker", WirelessDevice::SyncMode::FullSync, false },
                           Case { "a poll on the poll thread", WirelessDevice::SyncMode::PollOnly, true } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        int id = 0;
        auto sim = transmitter(id, 30, std::string("BUSY-") + (c.polling ? "P" : "R"));
        HeldRequestLock question(devices.RequestLock(id));
        auto model = std::make_unique<WirelessTxDevice>(devices, c.mode);
        model->SetClock(clock);
        model->pollingEnabled.set(c.polling);
        model->deviceIndex.set(id);
        ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }, 10000));

        model.reset();
        EXPECT_EQ(devices.RequestLock(id).waiting(), 0);
        question.release();
        EXPECT_TRUE(sim->requests().empty()) << "nothing is sent once the model goes";
        // The device answers the next model.
        WirelessTxDevice next { devices, WirelessDevice::SyncMode::FullSync };
        next.SetClock(clock);
        next.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(next));
        EXPECT_EQ(next.name.get(), "LUMO");
    }
}

namespace {

// A clock whose waits for an answer wait on the transport itself, a minute long: a request to a
// silent device holds its thread until something ends the wait.
class TransportClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return now.load(); }
    void sleepMs(int ms) override { now += ms; }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        waitForEvent(60'000);
        now += ms;
    }

private:
    std::atomic<std::int64_t> now { 1'000'000 };
};

} // namespace

TEST_F(DeviceRig, AModelGoesWithoutWaitingForItsRequestToASilentDevice)
{
    MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        WirelessDevice::SyncMode mode;
        bool polling;
    };
    // A full model reads on its worker on targeting; a poll-only one on its poll thread.
    for (const auto& c : { Case { "a refresh on the worker", WirelessDevice::SyncMode::FullSync, false },
                           Case { "a poll on the poll thread", WirelessDevice::SyncMode::PollOnly, true } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        int id = 0;
        auto sim = transmitter(id, 30, std::string("SILENT-") + (c.polling ? "P" : "R"));
        silenceEverything(*sim);
        TransportClock waits;
        auto model = std::make_unique<WirelessTxDevice>(devices, c.mode);
        model->SetClock(waits);
        model->pollingEnabled.set(c.polling);
        model->deviceIndex.set(id);
        ASSERT_TRUE(pumpUntil([&] { return sim->requests().size() == 1; }, 10000));

        model.reset();
        EXPECT_EQ(sim->requests().size(), 1u) << "nothing more is sent once the model goes";
        // The device is still there and answers the next model.
        sim->clearFaults();
        WirelessTxDevice next { devices, WirelessDevice::SyncMode::FullSync };
        next.SetClock(clock);
        next.deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(next));
        EXPECT_TRUE(next.IsAnswering());
        EXPECT_EQ(next.name.get(), "LUMO");
    }
}

TEST_F(ReceiverRig, AReceiverModelThatGoesSendsItsQueuedWritesAndItsOwnWithoutWaitingForTheirAnswers)
{
    // Every wait for an answer waits on the transport for a minute: a wait of the message thread
    // for a device would stop the watchdog's loop.
    MessageThreadWatchdog watchdog;
    TransportClock waits;
    auto model = std::make_unique<WirelessRxDevice>(devices, true, false);
    model->SetClock(waits);
    model->deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(*model));
    // From now on the receiver answers no write.
    for (int command : { 1, 3, 20 })
        sim->setFault(9, (std::uint8_t) command, Fault::silent);
    for (int command : { 78, 89 })
        sim->setFault(1, (std::uint8_t) command, Fault::silent);
    sim->clearRequests();

    watchdog.doing("a page's writes to a receiver that answers none");
    // The name goes out at once, and the worker waits for its answer holding the device; the
    // power flag and the clock wait behind it.
    model->name.set("FIRST");
    model->powerFlag.set(true);
    model->deviceTime.set(1234);
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 3 }));
    EXPECT_TRUE(model->HasRequestsQueued());

    // The model goes: the wait ends, what was queued goes out in order, then the restricted
    // receiver's own write of its mode, and none of them is waited for.
    watchdog.doing("the model goes with writes queued behind an unanswered one");
    model.reset();
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 3, 1089, 1, 20 }));
    EXPECT_EQ(sim->powerFlag(), 1);
    EXPECT_EQ(sim->commands().back(), bytes({ 20, 0, 0 }));
}

TEST_F(ReceiverRig, AModelThatGoesWhileAnotherRequestHoldsTheDeviceLeavesItsLastWritesToTheTransportInOrder)
{
    // The session's question, a job or another model of the receiver holds its request lock
    // for as long as the test likes: the message thread must wait for none of it.
    MessageThreadWatchdog watchdog;
    auto model = std::make_unique<WirelessRxDevice>(devices, true, false);
    model->SetClock(clock);
    model->deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(*model));
    sim->clearRequests();

    auto question = std::make_unique<HeldRequestLock>(devices.RequestLock(id));
    watchdog.doing("a page's writes while another request holds the receiver");
    model->name.set("FIRST");
    model->powerFlag.set(true);
    model->deviceTime.set(1234);
    ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }));
    EXPECT_TRUE(sim->requests().empty());

    watchdog.doing("the model goes while another request holds the receiver");
    model.reset();
    EXPECT_TRUE(devices.HasLastWrites(id)) << "the last writes wait for the request under way";
    EXPECT_EQ(devices.RequestLock(id).waiting(), 0) << "the model's worker is gone";

    // A new model of the same receiver, made at once, and a page's write to it: neither its
    // refresh nor its write overtakes the old model's last writes.
    watchdog.doing("a new model of the receiver while the old one's last writes wait");
    WirelessRxDevice next { devices, false, false };
    next.SetClock(clock);
    next.deviceIndex.set(id);
    next.name.set("NEXT");
    EXPECT_TRUE(sim->requests().empty());

    question->release();
    ASSERT_TRUE(refreshIn(next));
    ASSERT_TRUE(pumpUntil([&] { return ! next.HasRequestsQueued() && ! devices.HasLastWrites(id); }));
    const auto ids = commandIds(*sim);
    ASSERT_GE(ids.size(), 5u);
    // The old model's writes in the order asked, then its mode write as a restricted receiver.
    EXPECT_EQ(std::vector<int>(ids.begin(), ids.begin() + 4), (std::vector<int> { 3, 1089, 1, 20 }));
    EXPECT_EQ(sim->commands()[2], bytes({ 20, 0, 0 }));
    // Then the new model's page write, and its refresh asked again after it.
    ASSERT_GE(ids.size(), 6u);
    EXPECT_EQ(ids[4], 3);
    EXPECT_EQ(juce::String((const char*) sim->commands(8)[3].data() + 2, 4), "NEXT");
    EXPECT_EQ(ids[5], 0);
    EXPECT_EQ(sim->powerFlag(), 1);
    EXPECT_EQ(next.name.get(), "NEXT");
}

TEST_F(DeviceRig, ASmallReceiverThatGoesWithPairingAskedEndsThePairingExchangeItBegan)
{
    MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        bool lockHeld;       // another request holds the receiver: nothing of the exchange is out
        bool firstStepSent;  // the first step is out and its answer awaited when the model goes
    };
    for (const auto& c : { Case { "another request holds the receiver", true, false },
                           Case { "the model goes while the first step waits for its answer", false, true } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        int id = 0;
        auto sim = attach(identity(106, std::string("PAIR-") + (c.lockHeld ? "H" : "W")), id);
        fillBasics(*sim);
        sim->setValue(5, { 0, 1 });
        sim->setValue(20, { 0 });
        sim->setValue(6, { 0 });
        TransportClock waits;
        auto rx = std::make_unique<FennikRx>(devices, false);
        rx->SetClock(clock);
        rx->deviceIndex.set(id);
        ASSERT_TRUE(refreshIn(*rx));
        ASSERT_TRUE(pumpUntil([&] { return ! rx->HasRequestsQueued(); }));
        rx->SetClock(waits);
        sim->clearRequests();

        std::unique_ptr<HeldRequestLock> question;
        if (c.lockHeld)
            question = std::make_unique<HeldRequestLock>(devices.RequestLock(id));
        else
            sim->setFault(1, 77, Fault::silent);
        rx->pairingState1.set(WirelessDevice::PairingState::pairing);
        if (c.lockHeld)
            ASSERT_TRUE(pumpUntil([&] { return devices.RequestLock(id).waiting() == 1; }));
        else
            ASSERT_TRUE(pumpUntil([&] { return sim->requests().size() == 1; }));
        // From here the receiver answers again: the steps left need no clock.
        sim->clearFaults();

        rx.reset();
        if (question != nullptr)
            question->release();
        ASSERT_TRUE(pumpUntil([&] { return ! devices.HasLastWrites(id); }));
        std::vector<std::vector<std::uint8_t>> steps;
        for (const auto& r : sim->requests())
            steps.push_back({ r.reportId, r.bytes[0], r.bytes[1] });
        EXPECT_EQ(steps, (std::vector<std::vector<std::uint8_t>> { { 1, 77, 5 }, { 1, 77, 3 } }))
            << "both steps of the exchange, once each, in order";
    }
}

TEST_F(ReceiverRig, WritesToAReceiverThatAnswersNoneKeepTheirOrderAndEachHoldsTheNextForItsTimeOutOnly)
{
    WirelessRxDevice model { devices, false, false };
    model.SetClock(clock);
    model.deviceIndex.set(id);
    ASSERT_TRUE(refreshIn(model));
    for (int command : { 1, 3 })
        sim->setFault(9, (std::uint8_t) command, Fault::silent);
    sim->clearRequests();
    // The waits for an answer from now on hold their thread until the test lets them go.
    HeldClock held;
    model.SetClock(held);

    // The first name goes out at once, and the worker waits for its answer; the power flag (a
    // command without an answer), the clock and the second name wait behind it. The window
    // waits for none of them.
    model.name.set("FIRST");
    model.powerFlag.set(true);
    model.deviceTime.set(1234);
    model.name.set("SECOND");
    ASSERT_TRUE(pumpUntil([&] { return held.waits() == 1; }));
    EXPECT_NE(held.waitingThread(), std::this_thread::get_id()) << "the message thread waited for the echo";
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 3 }));

    const auto start = held.nowMs();
    held.release();
    ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
    EXPECT_EQ(commandIds(*sim), (std::vector<int> { 3, 1089, 1, 3 }));
    EXPECT_EQ(held.nowMs() - start, 3 * WirelessDevice::setTimeoutMs) << "each set holds the next for its time-out";
    EXPECT_FALSE(model.IsAnswering());
    EXPECT_EQ(model.name.get(), "SECOND");
    EXPECT_TRUE(model.powerFlag.get());
    EXPECT_EQ(sim->powerFlag(), 1);
}
