// The longest time the message thread is held while a wireless receiver that answers nothing is
// plugged in, beside the same loop's longest gap while a receiver that answers is plugged in (the
// floor). The application's side is the session on the HID fake, as the application builds it,
// and the tests' simulated receiver: it is plugged in, the session checks its firmware state and
// builds its entry, and it is pulled out again. The device clock runs eight times fast (each wait
// for an answer lasts an eighth of its time), so that the silent receiver's four time-outs take
// a second, not eight; a wait of the message thread for one of them would still be 250 ms.
// A 5 ms timer on the message thread records the longest gap between two of its calls, from the
// plug until the entry is there, and then while the loop runs on for as long again.
// Target: the median of five interleaved rounds' longest stall at most 100 ms (the floor is
// printed beside it). Exit code 2 when missed, 1 when a receiver got no entry.
//
//   bench_silent_receiver
#include "Benches.h"
#include "BenchTiming.h"
#include "MessageThreadGaps.h"

#include "session/Session.h"
#include "transport/HidDevices.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareVersion.h"

#include "support/SessionRig.h"
#include "support/SimulatedWirelessDevice.h"

#include <juce_events/juce_events.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

namespace bench_silent_receiver {

namespace {

using Steady = std::chrono::steady_clock;

// The machine's steady clock, eight times fast.
class FastClock final : public platform::Clock
{
public:
    static constexpr int speed = 8;
    std::int64_t nowMs() override
    {
        return speed * std::chrono::duration_cast<std::chrono::milliseconds>(Steady::now() - start).count();
    }
    void sleepMs(int ms) override { std::this_thread::sleep_for(std::chrono::milliseconds(std::max(ms / speed, 1))); }
    void waitForEvent(int ms, const std::function<void(int)>& waitForEvent) override
    {
        waitForEvent(std::max(ms / speed, 1));
    }

private:
    const Steady::time_point start = Steady::now();
};

using bench::GapMeter;

struct Round
{
    double stallMs = -1; // negative: the receiver got no entry
    double tookMs = 0;
};

// Plugs a receiver in, pumps until its entry is there and then as long again, pulls it out and
// pumps until the session has let it go.
Round plugAndWatch(tessiv::test::SessionRig& rig, Session& session, bool silent, int round)
{
    auto* mm = juce::MessageManager::getInstance();
    tessiv::test::SimulatedWirelessDevice::Identity identity { QuorVendorId };
    identity.productId = 88;
    identity.major = 9;
    identity.serialNumber = (silent ? "SILENT-" : "ANSWERING-") + std::to_string(round);
    identity.uniqueId = "bench-" + identity.serialNumber;
    const int id = hidDeviceId(QuorVendorId, 88, juce::String(identity.serialNumber));
    const BaseSessionInfo::UID uid((std::uint32_t) BaseSessionInfo::typeOfProductId(88), (std::uint32_t) id);

    Round r;
    {
        tessiv::test::SimulatedWirelessDevice receiver(rig.backend, identity);
        if (silent)
            receiver.rewriteAnswers([](std::uint8_t, const std::vector<std::uint8_t>&, std::vector<std::uint8_t>) {
                return std::vector<std::uint8_t> {};
            });
        else
        {
            receiver.setReportOneAnswer(54, 0);
            receiver.setReportOneAnswer(119, 0);
        }
        {
            GapMeter meter;
            const auto start = Steady::now();
            rig.hid.Scan();
            const auto limit = start + std::chrono::seconds(60);
            while (! session.FindDevice(uid).info.connected.get() && Steady::now() < limit)
                mm->runDispatchLoopUntil(5);
            const auto arrived = Steady::now();
            while (Steady::now() - arrived < arrived - start)
                mm->runDispatchLoopUntil(5);
            r.tookMs = std::chrono::duration<double, std::milli>(arrived - start).count();
            if (session.FindDevice(uid).info.connected.get())
                r.stallMs = meter.longestMs();
        }
        rig.backend.detach(identity.uniqueId);
        rig.hid.Scan();
        while (session.FirmwareQuestionsRunning() != 0)
            mm->runDispatchLoopUntil(5);
        mm->runDispatchLoopUntil(20);
    }
    return r;
}

} // namespace

int run(int, char**)
{
    juce::ScopedJuceInitialiser_GUI juce;
    FastClock fast;
    tessiv::test::SessionRig rig;
    auto options = rig.options();
    options.deviceClock = &fast;
    auto session = rig.make(options);

    std::vector<double> silentStalls, floors;
    for (int round = 0; round < 5; ++round)
    {
        const auto s = plugAndWatch(rig, *session, true, round);
        const auto f = plugAndWatch(rig, *session, false, round);
        if (s.stallMs < 0 || f.stallMs < 0)
        {
            std::fprintf(stderr, "round %d: the %s receiver got no entry\n", round, s.stallMs < 0 ? "silent" : "answering");
            return 1;
        }
        silentStalls.push_back(s.stallMs);
        floors.push_back(f.stallMs);
        std::printf("round %d: longest stall %.1f ms silent (entry after %.0f ms), %.1f ms answering (after %.0f ms)\n",
                    round, s.stallMs, s.tookMs, f.stallMs, f.tookMs);
    }
    session.reset();
    bench::Outcome outcome;
    outcome.medianAtMost("longest stall while a silent receiver is plugged in", silentStalls, floors, 100.0, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("silent_receiver", run);

} // namespace bench_silent_receiver
