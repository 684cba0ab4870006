#include "devices/wireless/CinvarTx.h"
#include "devices/wireless/WirelessRequests.h"

#include "WirelessRig.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <future>

#include <thread>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;

namespace {

// A transmitter whose refresh reads nothing, so that a test sees only its own requests.
struct RequestRig : WirelessRig
{
    int id = 0;
    std::unique_ptr<Sim> sim = attach(identity(110, "CINVAR-TX"), id);
    CinvarTx model { devices };

    RequestRig()
    {
        model.SetClock(clock);
        model.deviceIndex.set(id);
        sim->clearRequests();
    }
};

} // namespace

TEST_F(RequestRig, RequestsAreFramedOnReportNineAtTheReportLength)
{
    struct Case
    {
        const char* what;
        std::function<void()> call;
        std::vector<std::uint8_t> expected;
    };
    std::uint8_t out[8] = {};
    const std::uint8_t two[] = { 1, 6 };
    const std::vector<Case> cases {
        { "set with data", [&] { model.SetValue(5, two, 2); }, bytes({ 5, 0, 1, 6, 0 }) },
        { "set with a sub-command", [&] { model.SetValue(14, two, 1, 24); }, bytes({ 14, 24, 1, 0 }) },
        { "get", [&] { model.GetValue(6, out, 1); }, bytes({ 6, 1, 0, 0 }) },
        { "get with an argument", [&] { model.GetValue(8, out, 7, 3); }, bytes({ 8, 1, 3, 0 }) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        sim->clearRequests();
        c.call();
        ASSERT_TRUE(settled(model));
        const auto requests = sim->requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].reportId, 9);
        ASSERT_EQ(requests[0].bytes.size(), 36u);
        EXPECT_EQ(std::vector<std::uint8_t>(requests[0].bytes.begin(), requests[0].bytes.begin() + (long) c.expected.size()),
                  c.expected);
        EXPECT_TRUE(std::all_of(requests[0].bytes.begin() + (long) c.expected.size(), requests[0].bytes.end(),
                                [](auto b) { return b == 0; }));
    }
    // Data that does not fit the report is not sent at all.
    std::vector<std::uint8_t> tooLong(35, 1);
    sim->clearRequests();
    EXPECT_FALSE(model.SetValue(3, tooLong.data(), (unsigned) tooLong.size()));
    EXPECT_TRUE(sim->requests().empty());
}

TEST_F(RequestRig, ASilentDeviceTimesOutAfterTheSetAndGetLimitsWhileHoldingTheRequestLock)
{
    sim->setFault(9, 7, Fault::silent);
    sim->setFault(9, 6, Fault::silent);
    bool lockWasHeld = false;
    clock.after(100, [&] {
        // Another request to the device would wait: its lock is held through the whole wait.
        lockWasHeld = ! devices.RequestLock(id).try_lock();
        if (! lockWasHeld)
            devices.RequestLock(id).unlock();
    });

    // Asked on the message thread (a page's write), the set goes out and returns at once: the
    // model's worker waits out the limit, holding the device's lock, and marks the device.
    const std::uint8_t one = 1;
    auto start = clock.nowMs();
    EXPECT_TRUE(model.SetValue(7, &one, 1)) << "handed on";
    EXPECT_EQ(clock.nowMs(), start) << "the message thread waited";
    EXPECT_EQ(sim->requests().size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return ! model.HasRequestsQueued(); }));
    EXPECT_EQ(clock.nowMs() - start, 250);
    EXPECT_TRUE(lockWasHeld);
    EXPECT_FALSE(model.IsAnswering());

    // Asked on any other thread (a job's), it waits there and says it failed.
    lockWasHeld = false;
    clock.after(100, [&] {
        lockWasHeld = ! devices.RequestLock(id).try_lock();
        if (! lockWasHeld)
            devices.RequestLock(id).unlock();
    });
    start = clock.nowMs();
    bool set = true;
    std::thread([&] { set = model.SetValue(7, &one, 1); }).join();
    EXPECT_FALSE(set);
    EXPECT_EQ(clock.nowMs() - start, 250);
    EXPECT_TRUE(lockWasHeld);

    std::uint8_t out = 42;
    start = clock.nowMs();
    EXPECT_FALSE(model.GetValue(6, &out, 1));
    EXPECT_EQ(clock.nowMs() - start, 2000);
    EXPECT_EQ(out, 42);
}

TEST_F(RequestRig, StaleReportsAreDroppedOnTheWayToTheEcho)
{
    sim->setValue(6, { 9 });
    sim->setFault(9, 6, Fault::stale, 0, 3, 1);
    std::uint8_t out = 0;
    const auto start = clock.nowMs();
    EXPECT_TRUE(model.GetValue(6, &out, 1));
    EXPECT_EQ(out, 9);
    EXPECT_EQ(clock.nowMs(), start) << "queued reports are examined without waiting";
}

TEST_F(RequestRig, AnAnswerUnderAnotherReportIdCounts)
{
    sim->setValue(6, { 4 });
    sim->setFault(9, 6, Fault::otherReportId);
    std::uint8_t out = 0;
    EXPECT_TRUE(model.GetValue(6, &out, 1));
    EXPECT_EQ(out, 4);
}

TEST_F(RequestRig, AnAnswerWithoutAIsAFailureAndLeavesTheOutputAlone)
{
    sim->setValue(6, { 4 });
    sim->setFault(9, 6, Fault::rejected);
    sim->setFault(9, 7, Fault::rejected);
    std::uint8_t out = 42;
    EXPECT_FALSE(model.GetValue(6, &out, 1));
    EXPECT_EQ(out, 42);
    const std::uint8_t one = 1;
    // Asked on a worker, as the model's own requests are: there the set waits for its answer (on
    // the message thread it hands the write over and leaves the wait to the model's worker).
    EXPECT_FALSE(std::async(std::launch::async, [&] { return model.SetValue(7, &one, 1); }).get());
}

TEST_F(RequestRig, ALateAnswerIsDroppedByTheNextWait)
{
    sim->setValue(6, { 1 });
    sim->setFault(9, 6, Fault::late, 2500, 0, 1);
    std::uint8_t out = 0;
    EXPECT_FALSE(model.GetValue(6, &out, 1));
    clock.advance(600); // the late answer arrives now and waits in the queue

    sim->setValue(6, { 2 });
    EXPECT_TRUE(model.GetValue(6, &out, 1));
    EXPECT_EQ(out, 2) << "the stale answer of the earlier request is never taken for this one";

    // A late answer that comes within the limit is taken.
    sim->setFault(9, 6, Fault::late, 1500, 0, 1);
    sim->setValue(6, { 3 });
    const auto start = clock.nowMs();
    EXPECT_TRUE(model.GetValue(6, &out, 1));
    EXPECT_EQ(out, 3);
    EXPECT_EQ(clock.nowMs() - start, 1500);
}

TEST_F(RequestRig, UnpluggingDuringAGetEndsItAsSoonAsTheTransportNotices)
{
    sim->setFault(9, 6, Fault::unplugged, 700);
    std::uint8_t out = 0;
    const auto start = clock.nowMs();
    EXPECT_FALSE(model.GetValue(6, &out, 1));
    EXPECT_EQ(clock.nowMs() - start, 700);
    EXPECT_FALSE(devices.GetDeviceInfo(id).has_value());
}

TEST_F(RequestRig, RemovalWakesARealWaitAtOnce)
{
    // On the machine's clock the wait sleeps on the transport's input signal: a removal noticed
    // by the transport's scan ends it long before the 2000 ms limit.
    CinvarTx real { devices };
    real.deviceIndex.set(id);
    sim->setFault(9, 6, Fault::silent);
    std::atomic<bool> done { false };
    bool result = true;
    const auto start = juce::Time::getMillisecondCounterHiRes();
    std::thread t([&] {
        std::uint8_t out = 0;
        result = real.GetValue(6, &out, 1);
        done = true;
    });
    while (sim->requests().empty())
        std::this_thread::yield();
    backend.detach("sim-CINVAR-TX");
    devices.Scan();
    t.join();
    EXPECT_FALSE(result);
    EXPECT_LT(juce::Time::getMillisecondCounterHiRes() - start, 1900.0);
}

TEST_F(RequestRig, NamesTravelAsTwentyTwoBytes)
{
    EXPECT_TRUE(model.SetText(juce::String("ABCDEFGHIJKLMNOPQRSTU"), 3)); // 21 bytes
    auto r = sim->requests();
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].bytes[22], 'U');
    EXPECT_EQ(r[0].bytes[23], 0);

    sim->clearRequests();
    EXPECT_FALSE(model.SetText(juce::String("ABCDEFGHIJKLMNOPQRSTUV"), 3)); // 22 bytes
    EXPECT_FALSE(model.SetText(juce::String::fromUTF8("\xc3\xa9" "BCDEFGHIJKLMNOPQRSTU"), 3)) << "21 characters, 22 bytes";
    EXPECT_TRUE(sim->requests().empty());

    juce::String text = "old";
    sim->setName(3, "MIC\xff");
    EXPECT_TRUE(model.GetText(text, 3));
    EXPECT_TRUE(text.isEmpty()) << "a byte of 128 or more reads as no name";

    sim->setValue(3, std::vector<std::uint8_t>(22, 'x'));
    EXPECT_TRUE(model.GetText(text, 3));
    EXPECT_EQ(text, juce::String(std::string(21, 'x'))) << "byte 21 is always the end";

    sim->setFault(9, 3, Fault::silent);
    text = "kept";
    EXPECT_FALSE(model.GetText(text, 3));
    EXPECT_EQ(text, "kept");
}

TEST_F(RequestRig, ReportOneCommands)
{
    std::uint8_t answer[16] = {};
    sim->setPowerFlag(1);
    EXPECT_TRUE(sendWirelessCommand(66, id, 2000, devices, answer, clock));
    EXPECT_EQ(answer[2], 1);

    // 82, 89 and 90 are not awaited: true as soon as they are written.
    for (std::uint8_t command : { 82, 89, 90 })
    {
        const auto start = clock.nowMs();
        EXPECT_TRUE(sendWirelessCommandWithArgument(command, 1, id, 2000, devices, answer, clock));
        EXPECT_EQ(clock.nowMs(), start);
    }
    auto r = sim->requests();
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[1].reportId, 1);
    EXPECT_EQ(r[1].bytes, bytes({ 82, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));

    sim->setFault(1, 78, Fault::silent);
    const auto start = clock.nowMs();
    EXPECT_FALSE(sendWirelessCommandWithArgument(78, 1, id, 2000, devices, answer, clock));
    EXPECT_EQ(clock.nowMs() - start, 2000);

    sim->setFault(1, 66, Fault::rejected);
    EXPECT_FALSE(sendWirelessCommand(66, id, 2000, devices, answer, clock));
}

TEST_F(RequestRig, AWaitOnADeviceThatIsNotOpenEndsAtOnce)
{
    std::uint8_t buffer[16] = {};
    const auto start = clock.nowMs();
    EXPECT_FALSE(waitForHidAnswer(6, buffer, 16, 12345, devices, 2000, clock));
    model.deviceIndex.set(-1); // closes the device
    EXPECT_FALSE(waitForHidAnswer(6, buffer, 16, id, devices, 2000, clock));
    EXPECT_EQ(clock.nowMs(), start);
}
