#include "devices/jobs/LumoChecker.h"

#include "JobRig.h"

#include <gtest/gtest.h>

#include <future>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using State = LumoChecker::State;

namespace {

struct CheckerRig : JobRig
{
    LumoChecker job { devices, jobThread, clock };
    std::optional<State> finished;
    std::unique_ptr<Sim> sim;
    int id = 0;
    std::int64_t startMs = 0;

    CheckerRig()
    {
        job.finished.connect([this](State s) { finished = s; });
        job.SetRandomSource([] { return 0x12345678u; });
    }

    void addDevice(std::uint16_t productId)
    {
        sim = attach(identity(productId, "CHECK-1"), id);
        fillBasics(*sim);
        sim->setReportOneAnswer(56, 1); // no update pending
        sim->setReportOneAnswer(54, 0); // no over-the-air update
        sim->setReportOneAnswer(119, 0); // battery profile right
        sim->setReportOneAnswer(118, 0);
        sim->setRfid(0xA1B2C3D4);
    }

    void start(int mode, int firstState)
    {
        job.deviceId.set(id);
        job.Start(mode, firstState);
        startMs = clock.nowMs();
    }

    // Steps at the delays the job asks for until it has ended; the time its final state was
    // reached, from Start (-1 when it never was).
    std::int64_t runToEnd(std::int64_t maxMs = 30000)
    {
        int delay = 0;
        std::int64_t at = -1;
        while (clock.nowMs() - startMs <= maxMs)
        {
            const auto s = job.GetState();
            if (at < 0 && (s == State::Completed || s == State::Aborted))
                at = clock.nowMs() - startMs;
            delay = step(job, delay);
            if (job.GetState() == State::Idle)
            {
                pumpUntilFinished(finished);
                return at < 0 ? clock.nowMs() - startMs : at;
            }
        }
        return -1;
    }

    std::vector<int> reportOneCommands() const
    {
        std::vector<int> out;
        for (const auto& r : sim->requests())
            if (r.reportId == 1)
                out.push_back(r.bytes[0]);
        return out;
    }
};

} // namespace

struct FirmwareCase
{
    const char* what;
    std::uint16_t productId;
    std::uint8_t flag56, flag54;
    Fault fault56;
    State end;
    std::vector<juce::String> errors;
    std::int64_t fromMs, belowMs;
};

class FirmwareCheck : public CheckerRig, public ::testing::WithParamInterface<std::size_t>
{
};

const FirmwareCase firmwareCheckCases[] = {
    FirmwareCase { "nothing to report", 30, 1, 0, Fault::none, State::Completed, {}, 5000, 5001 },
    FirmwareCase { "update flag set", 30, 0, 0, Fault::none, State::Completed, { "Firmware update flag set." }, 5000, 5001 },
    FirmwareCase { "over-the-air update running", 88, 1, 7, Fault::none, State::Completed, { "OTA running." }, 5000, 5001 },
    FirmwareCase { "both", 99, 0, 1, Fault::none, State::Completed,
                   { "Firmware update flag set.", "OTA running." }, 5000, 5001 },
    FirmwareCase { "no answer to 56", 30, 1, 0, Fault::silent, State::Aborted, { "Comms failure." }, 2000, 2001 },
    FirmwareCase { "refused 56", 30, 1, 0, Fault::rejected, State::Aborted, { "Comms failure." }, 0, 1 },
    FirmwareCase { "a USB microphone", 3, 1, 0, Fault::none, State::Aborted, { "Device not connected." }, 0, 1 }
};

TEST_P(FirmwareCheck, ReadsBothFlagsAndTakesAtLeastFiveSeconds)
{
    const auto& c = firmwareCheckCases[GetParam()];
    addDevice(c.productId);
    sim->setReportOneAnswer(56, c.flag56);
    sim->setReportOneAnswer(54, c.flag54);
    if (c.fault56 != Fault::none)
        sim->setFault(1, 56, c.fault56);
    start(LumoChecker::FirmwareCheck, State::ReadUpdateFlag);
    EXPECT_EQ(job.mode.load(), LumoChecker::FirmwareCheck);
    const auto at = runToEnd();
    EXPECT_EQ(finished, c.end);
    EXPECT_EQ(std::vector<juce::String>(job.errors.begin(), job.errors.end()), c.errors);
    EXPECT_GE(at, c.fromMs);
    EXPECT_LT(at, c.belowMs);
    EXPECT_EQ(job.deviceId.get(), -1);
    EXPECT_EQ(job.mode.load(), LumoChecker::NoCheck);
    EXPECT_FALSE(jobThread.contains(&job));
    if (c.end == State::Completed)
    {
        EXPECT_DOUBLE_EQ(job.progress.get(), 1.0) << "the last step of the wait reports the whole five seconds";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FirmwareCheck,
    ::testing::Range(std::size_t { 0 }, std::size(firmwareCheckCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(CheckerRig, ProgressStartsAtZeroAndGrowsWithTheCheck)
{
    addDevice(30);
    job.progress.set(0.7);
    start(LumoChecker::FirmwareCheck, State::ReadUpdateFlag);
    EXPECT_EQ(job.progress.get(), 0.0);
    std::vector<double> seen;
    job.progress.changed.connect([&](double v) { seen.push_back(v); });
    runToEnd();
    ASSERT_FALSE(seen.empty());
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_DOUBLE_EQ(seen.front(), 0.1);
    EXPECT_DOUBLE_EQ(seen.back(), 1.0);
}

struct SettingsCase
{
    const char* what;
    std::uint8_t profile119;
    Fault fault118;
    std::uint32_t rfid;
    std::uint32_t randomValue;
    bool writeRejected;
    State end;
    std::vector<juce::String> errors;
    std::uint32_t rfidAfter;
    std::vector<int> reportOne;
};

class SettingsCheck : public CheckerRig, public ::testing::WithParamInterface<std::size_t>
{
};

const SettingsCase settingsCheckCases[] = {
    SettingsCase { "all right", 0, Fault::none, 0xA1B2C3D4, 1, false, State::Completed, {}, 0xA1B2C3D4, { 119 } },
    SettingsCase { "profile repaired", 1, Fault::none, 0xA1B2C3D4, 1, false, State::Completed, {}, 0xA1B2C3D4,
                   { 119, 118 } },
    SettingsCase { "profile not repaired", 1, Fault::rejected, 0xA1B2C3D4, 1, false, State::Completed,
                   { "Invalid battery profile." }, 0xA1B2C3D4, { 119, 118 } },
    SettingsCase { "blank RFID replaced", 0, Fault::none, 0xFFFF0000, 0x12345678, false, State::Completed, {},
                   0x12345678, { 119 } },
    SettingsCase { "erased RFID replaced", 0, Fault::none, 0xFFFFFFFF, 0x0BADCAFE, false, State::Completed, {},
                   0x0BADCAFE, { 119 } },
    SettingsCase { "zero replaced by an invalid value", 0, Fault::none, 0, 0xFFFF0000, false, State::Completed,
                   { "Invalid RFID." }, 0xFFFF0000, { 119 } },
    SettingsCase { "write refused, read again", 0, Fault::none, 0, 0, true, State::Completed,
                   { "Comms failure.", "Invalid RFID." }, 0, { 119 } }
};

TEST_P(SettingsCheck, ChecksTheBatteryProfileAndTheRfid)
{
    const auto& c = settingsCheckCases[GetParam()];
    addDevice(30);
    sim->setReportOneAnswer(119, c.profile119);
    if (c.fault118 != Fault::none)
        sim->setFault(1, 118, c.fault118);
    sim->setRfid(c.rfid);
    job.SetRandomSource([v = c.randomValue] { return v; });
    start(LumoChecker::SettingsCheck, State::BatteryProfile);
    if (c.writeRejected)
    {
        step(job, 0);   // battery profile
        step(job, 500); // the RFID read
        ASSERT_EQ(job.GetState(), State::WriteRfid);
        sim->setFault(15, 0, Fault::rejected, 0, 3, 1);
    }
    const auto at = runToEnd();
    EXPECT_EQ(finished, c.end);
    EXPECT_EQ(std::vector<juce::String>(job.errors.begin(), job.errors.end()), c.errors);
    EXPECT_EQ(sim->rfid(), c.rfidAfter);
    EXPECT_EQ(reportOneCommands(), c.reportOne);
    if (c.end == State::Completed)
    {
        EXPECT_EQ(at, 5000);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, SettingsCheck,
    ::testing::Range(std::size_t { 0 }, std::size(settingsCheckCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(CheckerRig, AnRfidThatCannotBeReadAbortsTheSettingsCheck)
{
    addDevice(30);
    sim->setFault(15, 0, Fault::silent);
    start(LumoChecker::SettingsCheck, State::BatteryProfile);
    runToEnd();
    EXPECT_EQ(finished, State::Aborted);
    EXPECT_EQ(job.errors, juce::StringArray { "Comms failure." });

    // A state of another mode is not a step of this one.
    start(LumoChecker::FirmwareCheck, State::BatteryProfile);
    runToEnd();
    EXPECT_EQ(finished, State::Aborted);
    EXPECT_EQ(job.errors, juce::StringArray { "Unknown." });
}

TEST(ButtonBits, FollowTheProductsButtonLayout)
{
    struct Case
    {
        std::uint16_t productId;
        bool known;
        std::array<int, 6> bits;
    };
    for (const auto& c : { Case { 88, true, { 2, 1, 0, 1, 0, 1 } }, Case { 31, true, { 2, 1, 0, 1, 0, 1 } },
                           Case { 112, true, { 2, 1, 0, 1, 0, 1 } }, Case { 86, true, { 0, 1, 0, 1, 0, 1 } },
                           Case { 95, true, { 0, 1, 0, 1, 0, 1 } }, Case { 99, true, { 0, 2, 0, 1, 0, 1 } },
                           Case { 30, true, { 0, 0, 0, 0, 0, 0 } }, Case { 88, false, { 0, 0, 0, 0, 0, 0 } } })
        for (int b = 0; b < 6; ++b)
            EXPECT_EQ(LumoChecker::ButtonBit(c.productId, c.known, LumoChecker::FirstButton + b), c.bits[(std::size_t) b])
                << c.productId << " button " << b;
}

// The button test of the receiver's "Power Button" (bit 2 of the state byte on product 88).
struct ButtonTest : CheckerRig
{
    void SetUp() override
    {
        addDevice(88);
        start(LumoChecker::ButtonTest, LumoChecker::FirstButton);
        ASSERT_EQ(step(job, 0), LumoChecker::buttonSliceMs);
        ASSERT_EQ(job.GetState(), State::WaitingForPress);
        ASSERT_TRUE(sim->bridgeOn());
    }

    State press(std::uint8_t buttons, std::uint8_t status = 'A')
    {
        sim->pressButtons(buttons, status);
        step(job, 1);
        return job.GetState();
    }
};

TEST_F(ButtonTest, APressCountsOnlyAfterTheButtonWasSeenReleased)
{
    EXPECT_EQ(press(0x04), State::WaitingForPress) << "held down when the test started";
    EXPECT_EQ(press(0x04), State::WaitingForPress);
    EXPECT_EQ(press(0x04, 'N'), State::WaitingForPress) << "a report without 'A' ends the window";
    EXPECT_EQ(press(0x03), State::WaitingForPress) << "other buttons, this one released";
    EXPECT_EQ(press(0x07), State::Completed);
    step(job, 1);
    pumpUntilFinished(finished);
    EXPECT_EQ(finished, State::Completed);
    EXPECT_FALSE(sim->bridgeOn()) << "the bridge goes off at the end";
    EXPECT_TRUE(job.errors.isEmpty());
}

TEST_F(ButtonTest, ReadsOnlyStateReports)
{
    // Foreign reports are dropped on the way to the state report behind them.
    const std::uint8_t foreign[] = { 9, 30, 'A', 0xFF };
    sim->device->pushInputReport(9, foreign, sizeof foreign);
    EXPECT_EQ(press(0x00), State::WaitingForPress);
    sim->device->pushInputReport(9, foreign, sizeof foreign);
    EXPECT_EQ(press(0x04), State::Completed);
}

// With nothing to read, a step waits for input for its 10 ms window on the clock, holding the
// request lock, instead of spinning; so a model's request cannot take the button reports.
TEST_F(ButtonTest, WaitsForInputHoldingTheRequestLock)
{
    const auto waited = clock.waitedMs();
    bool lockHeldWhileWaiting = false;
    clock.after(3, [&] {
        lockHeldWhileWaiting = ! std::async(std::launch::async, [&] {
                                     const bool got = devices.RequestLock(id).try_lock();
                                     if (got)
                                         devices.RequestLock(id).unlock();
                                     return got;
                                 }).get();
    });
    EXPECT_EQ(step(job, 0), LumoChecker::buttonSliceMs);
    EXPECT_EQ(clock.waitedMs() - waited, LumoChecker::buttonWindowMs);
    EXPECT_TRUE(lockHeldWhileWaiting);
    EXPECT_EQ(job.GetState(), State::WaitingForPress);

    // A press that comes during the window ends it.
    clock.after(4, [&] {
        sim->pressButtons(0);
    });
    const auto before = clock.nowMs();
    step(job, 0);
    EXPECT_EQ(clock.nowMs() - before, 4);
    EXPECT_EQ(press(0x04), State::Completed);
}

TEST_F(ButtonTest, CancellingSwitchesTheBridgeOffBeforeFinished)
{
    bool bridgeWhenFinished = true;
    job.finished.connect([&](State) { bridgeWhenFinished = sim->bridgeOn(); });
    job.Cancel();
    step(job, 1);
    EXPECT_FALSE(sim->bridgeOn());
    pumpUntilFinished(finished);
    EXPECT_EQ(finished, State::Cancelled);
    EXPECT_FALSE(bridgeWhenFinished);
    EXPECT_EQ(job.deviceId.get(), -1);
}

TEST_F(CheckerRig, ABridgeThatDoesNotAnswerAbortsTheButtonTest)
{
    addDevice(99);
    sim->setFault(9, 29, Fault::silent);
    start(LumoChecker::ButtonTest, 12);
    const auto before = clock.nowMs();
    step(job, 0);
    EXPECT_EQ(clock.nowMs() - before, ButtonProbe::bridgeAnswerTimeoutMs);
    EXPECT_EQ(job.GetState(), State::Aborted);
    runToEnd();
    EXPECT_EQ(finished, State::Aborted);
    EXPECT_EQ(job.errors, juce::StringArray { "Could not enable button bridge." });
}

TEST_F(CheckerRig, AButtonTestOfADeviceThatGoesAway)
{
    addDevice(86);
    start(LumoChecker::ButtonTest, 16);
    step(job, 0);
    ASSERT_EQ(job.GetState(), State::WaitingForPress);
    backend.detach(sim->identity.uniqueId);
    devices.Scan();
    runToEnd();
    EXPECT_EQ(finished, State::Aborted);
    EXPECT_EQ(job.errors, juce::StringArray { "Device not connected." });
}

// On a running thread with the machine's clock: a button test waits for input until the page
// cancels it, and the cancel wakes the thread at once.
TEST_F(JobRig, AButtonTestOnItsThreadEndsWhenCancelled)
{
    int id = 0;
    auto sim = attach(identity(99, "CHECK-T"), id, true);
    LumoChecker job { devices, jobThread };
    std::optional<State> finished;
    job.finished.connect([&](State s) { finished = s; });
    jobThread.startThread();
    job.deviceId.set(id);
    job.Start(LumoChecker::ButtonTest, 13);
    ASSERT_TRUE(pumpUntil([&] { return job.GetState() == State::WaitingForPress; }));
    EXPECT_TRUE(sim->bridgeOn());
    job.Cancel();
    ASSERT_TRUE(pumpUntilFinished(finished));
    jobThread.stopThread(2000);
    EXPECT_EQ(finished, State::Cancelled);
    EXPECT_FALSE(sim->bridgeOn());
    EXPECT_TRUE(job.errors.isEmpty());
    EXPECT_EQ(job.mode.load(), LumoChecker::NoCheck);
}
