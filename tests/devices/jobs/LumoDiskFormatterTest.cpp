#include "devices/jobs/LumoDiskFormatter.h"

#include "JobRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;
using Fault = SimulatedWirelessDevice::Fault;
using FormatterState = LumoDiskFormatter::State;

struct FormatCase
{
    const char* what;
    std::uint16_t productId; // 0: an id the transport does not list
    Fault fault;
    int answerDelayMs;
    bool goneAfterFormat;
    FormatterState end;
    std::int64_t endAtMs; // the step that reached the end (or, at the limit, ended the job), from Start
    int formatRequests;
};

class FormatterLimits : public JobRig, public ::testing::WithParamInterface<std::size_t>
{
};

const FormatCase formatterLimitsCases[] = {
    // Listed again at the next step after the acknowledgement.
    FormatCase { "acknowledged at once", 30, Fault::none, 0, false, FormatterState::Done, 1000, 1 },
    FormatCase { "acknowledged 2 s after the send", 86, Fault::late, 2000, false, FormatterState::Done, 3000, 1 },
    // Listed again at 3900 ms: the job is done, and the limit passing before its end is
    // posted does not turn it into a failure.
    FormatCase { "acknowledged 2.9 s after the send", 30, Fault::late, 2900, false, FormatterState::Done, 3900, 1 },
    // The answer that comes 3.6 s after the send is taken, but the next step is past 4000 ms.
    FormatCase { "acknowledged 3.6 s after the send", 99, Fault::late, 3600, false, FormatterState::Failed, 4600, 1 },
    FormatCase { "never acknowledged", 41, Fault::silent, 0, false, FormatterState::Failed, 4500, 1 },
    FormatCase { "refused", 95, Fault::rejected, 0, false, FormatterState::Failed, 500, 1 },
    FormatCase { "not listed again", 45, Fault::none, 0, true, FormatterState::Failed, 4000, 1 },
    FormatCase { "a receiver", 31, Fault::none, 0, false, FormatterState::Failed, 0, 0 },
    FormatCase { "the entry transmitter", 68, Fault::none, 0, false, FormatterState::Failed, 0, 0 },
    FormatCase { "no such device", 0, Fault::none, 0, false, FormatterState::Failed, 0, 0 }
};

// Driven as the time-slice thread drives it: each step 500 ms after the previous one returned.
TEST_P(FormatterLimits, FormatsWithinFourSeconds)
{
    const auto& c = formatterLimitsCases[GetParam()];
    LumoDiskFormatter job { devices, jobThread, clock };
    std::optional<FormatterState> finished, started;
    job.finished.connect([&](FormatterState s) { finished = s; });
    job.started.connect([&](FormatterState s) { started = s; });

    std::unique_ptr<Sim> sim;
    int id = 12345;
    if (c.productId != 0)
    {
        sim = attach(identity(c.productId, "FORMAT-1"), id);
        if (c.fault != Fault::none)
            sim->setFault(1, 74, c.fault, c.answerDelayMs);
        if (c.goneAfterFormat)
            sim->onFormat = [&] { clock.after(1, [&] {
                                      backend.detach(sim->identity.uniqueId);
                                      devices.Scan();
                                  }); };
    }

    const auto startMs = clock.nowMs();
    job.Start(id);
    EXPECT_EQ(started, FormatterState::CheckingDevice);
    EXPECT_EQ(job.deviceId.get(), id);

    int delay = 0;
    std::int64_t endAt = -1;
    for (int calls = 0; calls < 40 && job.GetState() != FormatterState::Idle; ++calls)
    {
        delay = step(job, delay);
        EXPECT_EQ(delay, LumoDiskFormatter::sliceMs);
        const auto s = job.GetState();
        if (endAt < 0 && (s == FormatterState::Done || s == FormatterState::Failed || s == FormatterState::Idle))
            endAt = clock.nowMs() - startMs;
    }
    ASSERT_TRUE(pumpUntilFinished(finished));
    EXPECT_EQ(finished, c.end);
    EXPECT_EQ(endAt, c.endAtMs);
    EXPECT_EQ(job.deviceId.get(), -1);
    EXPECT_FALSE(jobThread.contains(&job));

    if (sim)
    {
        int formats = 0;
        for (const auto& r : sim->requests())
        {
            EXPECT_EQ(r.reportId, 1);
            EXPECT_EQ(r.bytes, bytes({ 74, 1, 0, 0, 0, 0, 0, 0 }));
            ++formats;
        }
        EXPECT_EQ(formats, c.formatRequests);
        if (! c.goneAfterFormat)
        {
            EXPECT_FALSE(sim->device->isOpen()) << "the device is closed again";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, FormatterLimits,
    ::testing::Range(std::size_t { 0 }, std::size(formatterLimitsCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(JobRig, FormatterRunsOnItsThread)
{
    int id = 0;
    auto sim = attach(identity(30, "FORMAT-2"), id);
    LumoDiskFormatter job { devices, jobThread, clock };
    std::optional<FormatterState> finished;
    job.finished.connect([&](FormatterState s) { finished = s; });
    jobThread.startThread();
    job.Start(id);
    ASSERT_TRUE(pumpUntilFinished(finished));
    jobThread.stopThread(2000);
    EXPECT_EQ(finished, FormatterState::Done);
    EXPECT_FALSE(jobThread.contains(&job));
}
