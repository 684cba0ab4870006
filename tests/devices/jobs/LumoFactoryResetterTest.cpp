#include "devices/jobs/LumoFactoryResetter.h"
#include "devices/wireless/WirelessGainPresets.h"

#include "support/FixtureTree.h"

#include "JobRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using ResetterState = LumoFactoryResetter::State;

namespace {

// One request as the device sees it: its report id and all its bytes.
using Request = std::pair<int, std::vector<std::uint8_t>>;

// The lists as the device must receive them, written out from the reset's description.
Request set(std::initializer_list<int> b, std::size_t length = 27)
{
    std::vector<std::uint8_t> v(length, 0);
    std::size_t i = 0;
    for (int x : b)
        v[i++] = (std::uint8_t) x;
    return { 9, v };
}
Request erase(int command)
{
    auto r = set({ command, 0 });
    for (int i = 2; i < 26; ++i)
        r.second[(std::size_t) i] = 255;
    return r;
}
Request one(int command, int argument)
{
    auto r = set({ command, argument }, 8);
    r.first = 1;
    return r;
}
Request preset0(const char* name)
{
    auto r = set({ 8, 0, 0, 6 });
    for (int i = 0; i < 5; ++i)
        r.second[(std::size_t) (4 + i)] = (std::uint8_t) name[i];
    return r;
}
void presets(std::vector<Request>& list, const char* name)
{
    list.push_back(preset0(name));
    for (int i = 1; i <= 9; ++i)
        list.push_back(set({ 8, 0, i, 255 }));
}
std::vector<Request> operator+(std::vector<Request> a, const std::vector<Request>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<Request> expectedFor(std::uint16_t productId)
{
    std::vector<Request> p;
    switch (productId)
    {
        case 31:
            p = { erase(3), set({ 4, 0, 1 }), set({ 5, 0, 1, 6 }) };
            presets(p, "LUMO2");
            return p + std::vector<Request> { set({ 6, 0, 0 }), set({ 7, 0, 0 }), set({ 10, 0, 0 }), one(82, 0) };
        case 30:
            return { erase(3),        set({ 4, 0, 0 }),  set({ 5, 0, 0 }),  set({ 6, 0, 1 }),
                     set({ 8, 0, 1 }), set({ 10, 0, 1 }), erase(11),         set({ 12, 0, 223 }),
                     set({ 15, 0, 0 }), set({ 13, 0, 0 }), set({ 14, 0, 1 }), one(74, 1) };
        case 70:
            p = { erase(3), set({ 5, 0, 0 }) };
            presets(p, "LUMO2");
            return p + std::vector<Request> { set({ 6, 0, 0 }),  set({ 17, 0, 223 }), set({ 21, 0, 0 }),
                                              set({ 18, 0, 0 }), set({ 6, 0, 1 }),    set({ 20, 0, 0 }) };
        case 68: return { erase(3), erase(11), set({ 12, 0, 223 }), set({ 21, 0, 0 }) };
        case 88:
        case 97:
        {
            p = { erase(3), set({ 4, 0, 1 }), set({ 7, 0, 0 }), set({ 6, 0, 1 }), set({ 5, 0, 1, 6 }) };
            presets(p, "QUOR ");
            p = p + std::vector<Request> { set({ 21, 0, 22 }), set({ 21, 0, 0 }), set({ 10, 0, 0 }), set({ 37, 0, 0 }),
                                           set({ 36, 0, 1 }) };
            if (productId == 97)
                return p + std::vector<Request> { set({ 19, 0, 0 }), one(82, 0) };
            return p + std::vector<Request> { set({ 19, 0, 0 }), set({ 40, 0, 0 }), set({ 39, 0, 0 }), one(82, 0) };
        }
        case 86:
        case 95:
            return { erase(3),         set({ 4, 0, 1 }),   set({ 8, 0, 1 }),   set({ 10, 0, 0 }), erase(11),
                     set({ 12, 0, 223 }), set({ 35, 0, 1 }), set({ 37, 0, 0 }), set({ 19, 0, 1 }), set({ 13, 0, 0 }),
                     set({ 21, 0, 22 }), set({ 21, 0, 0 }), one(74, 1) };
        case 99:
            return { erase(3),          set({ 37, 0, 0 }),  set({ 10, 0, 0 }), set({ 4, 0, 0 }),
                     erase(11),         set({ 12, 0, 223 }), set({ 21, 0, 22 }), set({ 21, 0, 0 }),
                     set({ 19, 0, 1 }), set({ 13, 0, 0 }),  set({ 35, 0, 1 }), one(74, 1) };
        case 106:
            return { set({ 51, 1, 0 }, 37), set({ 51, 2, 0 }, 37), set({ 51, 0, 0 }, 37), set({ 62, 0, 14 }, 37),
                     set({ 20, 0, 1 }, 37), one(82, 0) };
        case 112:
        case 110: return { set({ 45, 0, 0 }) };
        default: return {};
    }
}

struct ResetRig : JobRig
{
    FixtureTree folder;
    LumoFactoryResetter job { devices, jobThread, clock };
    std::optional<ResetterState> finished;
    std::vector<double> progress;
    std::unique_ptr<Sim> sim;
    int id = 0;
    std::int64_t startMs = 0;

    ResetRig()
    {
        job.finished.connect([this](ResetterState s) { finished = s; });
        job.progress.changed.connect([this](double v) { progress.push_back(v); });
        job.SetPresetFolder(juce::File(juce::String(folder.root().string())));
    }

    void addDevice(std::uint16_t productId, const std::string& serial = "RESET-1")
    {
        sim = attach(identity(productId, serial), id);
        sim->acceptAnyReportLength = true;
    }

    // Steps at the delays the job asks for until it ends; the time its end was posted, from
    // Start.
    std::int64_t run()
    {
        startMs = clock.nowMs();
        job.Start();
        int delay = 0;
        for (int calls = 0; calls < 100 && job.GetState() != ResetterState::Idle; ++calls)
            delay = step(job, delay);
        const auto at = clock.nowMs() - startMs;
        pumpUntilFinished(finished);
        return at;
    }

    std::vector<Request> received() const
    {
        std::vector<Request> out;
        for (const auto& r : sim->requests())
            out.emplace_back(r.reportId, r.bytes);
        return out;
    }
};

} // namespace

class ResetLists : public ResetRig, public ::testing::WithParamInterface<int>
{
};

TEST_P(ResetLists, EveryTypeReceivesItsListInOrder)
{
    const auto productId = (std::uint16_t) GetParam();
    addDevice(productId);
    job.deviceId.set(id);
    const auto at = run();
    const auto expected = expectedFor(productId);
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(finished, ResetterState::Done);
    EXPECT_EQ(received(), expected);
    EXPECT_EQ(sim->malformedRequests(), 0);

    // One command a step, 500 ms apart, after the step that found the device.
    const auto n = (std::int64_t) expected.size();
    const std::int64_t firstDelay = productId == 110 ? LumoFactoryResetter::firstStepDelayMs : 0;
    EXPECT_EQ(at, firstDelay + 500 * (n + 1));
    ASSERT_EQ((std::int64_t) progress.size(), n);
    for (std::size_t k = 0; k < progress.size(); ++k)
        EXPECT_DOUBLE_EQ(progress[k], (double) (k + 1) / (double) n);
    EXPECT_EQ(job.progress.get(), 1.0);
    EXPECT_EQ(job.deviceId.get(), -1);
    EXPECT_FALSE(jobThread.contains(&job));
}

INSTANTIATE_TEST_SUITE_P(Products, ResetLists,
                         ::testing::Values(31, 30, 70, 68, 88, 86, 95, 97, 99, 106, 112, 110));

struct ResetFailure
{
    const char* what;
    std::uint16_t productId;
    std::uint8_t faultReport, faultCommand;
    Fault fault;
    int delayMs;
    int sent;                 // requests the device received
    std::int64_t endedByMs;   // the step that posted the end, from Start
};

class ResetFailures : public ResetRig, public ::testing::WithParamInterface<std::size_t>
{
};

const ResetFailure resetFailuresCases[] = {
    ResetFailure { "the third command refused", 31, 9, 5, Fault::rejected, 0, 3, 2000 },
    ResetFailure { "the format not acknowledged", 30, 1, 74, Fault::silent, 0, 12, 8500 },
    // The small transmitter has no list: nothing is sent and the limit ends the job.
    ResetFailure { "no list", 105, 0, 0, Fault::none, 0, 0, 16000 },
    ResetFailure { "an answer that never comes", 88, 9, 37, Fault::silent, 0, 19, 12000 }
};

TEST_P(ResetFailures, EndFailedAndSendNothingMore)
{
    const auto& c = resetFailuresCases[GetParam()];
    addDevice(c.productId);
    if (c.fault != Fault::none)
        sim->setFault(c.faultReport, c.faultCommand, c.fault, c.delayMs);
    job.deviceId.set(id);
    const auto at = run();
    EXPECT_EQ(finished, ResetterState::Failed);
    EXPECT_EQ((int) received().size(), c.sent);
    EXPECT_EQ(at, c.endedByMs);
    if (c.sent > 0)
    {
        EXPECT_DOUBLE_EQ(job.progress.get(), (c.sent - 1) / (double) expectedFor(c.productId).size())
            << "the fraction reached stays";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, ResetFailures,
    ::testing::Range(std::size_t { 0 }, std::size(resetFailuresCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

// Answers that take 1 s each: a command every 1500 ms, and the 16000 ms limit ends the list
// before its last command.
TEST_F(ResetRig, SlowAnswersRunIntoTheLimit)
{
    addDevice(30);
    for (int command : { 3, 4, 5, 6, 8, 10, 11, 12, 15, 13, 14 })
        sim->setFault(9, (std::uint8_t) command, Fault::late, 1000);
    job.deviceId.set(id);
    const auto at = run();
    EXPECT_EQ(finished, ResetterState::Failed);
    EXPECT_EQ(at, 17000);
    EXPECT_EQ(received().size(), 11u);
}

// Answers that take 160 ms each: the last command of the professional receiver's list (82, not
// answered) goes out at 15680 ms. The job is done then, and stays done although the step that
// posts its end comes after the 16000 ms limit.
TEST_F(ResetRig, AListSentJustInsideTheLimitEndsDone)
{
    addDevice(88);
    for (int command : { 3, 4, 5, 6, 7, 8, 10, 19, 21, 36, 37, 39, 40 })
        sim->setFault(9, (std::uint8_t) command, Fault::late, 160);
    job.deviceId.set(id);
    const auto at = run();
    EXPECT_EQ(at, 16180);
    EXPECT_EQ(finished, ResetterState::Done);
    EXPECT_EQ(received(), expectedFor(88));
}

TEST_F(ResetRig, AReceiversPresetFileGoesWhenTheResetStarts)
{
    const juce::File presetFolder(juce::String(folder.root().string()));
    addDevice(88, "RX/../../42");
    const auto file = presetFolder.getChildFile("QUOR Tessiv Custom Preset RX42.settings");
    ASSERT_EQ(WirelessGainPresets::PresetFileFor(presetFolder, "RX/../../42"), file);
    ASSERT_TRUE(file.replaceWithText("{}"));
    // What the serial as it stands would name: outside the folder, never touched.
    const auto outside = presetFolder.getParentDirectory().getChildFile("42.settings");
    ASSERT_EQ(juce::File(presetFolder.getFullPathName() + "/QUOR Tessiv Custom Preset RX/../../42.settings"), outside);
    ASSERT_TRUE(outside.replaceWithText("{}"));
    const auto other = presetFolder.getChildFile("QUOR Tessiv Custom Preset OTHER.settings");
    ASSERT_TRUE(other.replaceWithText("{}"));

    job.deviceId.set(id);
    EXPECT_EQ(job.GetDeviceType(), 10);
    EXPECT_TRUE(file.existsAsFile()) << "choosing the device deletes nothing";

    sim->setFault(9, 3, Fault::rejected);
    run();
    EXPECT_EQ(finished, ResetterState::Failed);
    EXPECT_FALSE(file.existsAsFile()) << "deleted at the start, even though the reset failed";
    EXPECT_TRUE(other.existsAsFile());
    EXPECT_TRUE(outside.existsAsFile());
    outside.deleteFile();

    // A transmitter has no preset file to lose.
    auto tx = attach(identity(30, "RESET-TX"), id);
    const auto txFile = presetFolder.getChildFile("QUOR Tessiv Custom Preset RESET-TX.settings");
    ASSERT_TRUE(txFile.replaceWithText("{}"));
    job.deviceId.set(id);
    EXPECT_EQ(job.GetDeviceType(), 6);
    finished.reset();
    job.Start();
    EXPECT_TRUE(txFile.existsAsFile());
}
