// The streaming console's audio setup page left alone: its seven strips' timers started, as the
// page starts them, with nothing moving, beside the same page whose strips' timers are stopped.
//
//   bench_vocalo_strips [seconds] [rounds]   (default 10 s a side, 3 rounds)
//
// Each side runs the message loop for the same time on a console link of its own (the tests'
// loopback console) and counts the message thread's processor time; the sides take turns, one
// of each a round, and the median of the rounds' ratios counts. Each turn checks that its
// console took no message (nothing moved, so nothing may be written). Target: at most 1.5x;
// exit code 2 when missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "console/EngineViews.h"
#include "ui/console/vocalo/VocaloAudioSetup.h"
#include "ui/kit/TextTable.h"

#include "support/LoopbackConsole.h"
#include "support/MessageLoop.h"
#include "support/SessionRig.h"

#include <time.h>

#include <cstdio>

namespace bench_vocalo_strips {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

// A streaming console at the Streaming preset, with its page built against it.
struct Side
{
    explicit Side(const juce::File& mixesFile)
    {
        auto& s = console.state;
        s.appendChild(juce::ValueTree("AUDIO").setProperty("activeVocaloMixPreset", 0, nullptr), nullptr);
        s.appendChild(juce::ValueTree("SYSTEM").setProperty("systemChannelSelected", 0, nullptr), nullptr);
        for (int i = 0; i < 16; ++i)
            s.appendChild(juce::ValueTree("VOCALOSTREAMMIX").setProperty("streammixmixLevel", 0.71f, nullptr), nullptr);
        for (int i = 0; i < 160; ++i)
            s.appendChild(juce::ValueTree("MIX").setProperty("mixLevelWithAnchor", "0.71|0", nullptr).setProperty("mixLink", true, nullptr),
                          nullptr);
        console.connect();
        synced = tessiv::test::pumpUntil([this] { return client().synced && client().tree.isValid(); });
        if (! synced)
            return;
        streamMixes = std::make_unique<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>>(client());
        page = std::make_unique<VocaloAudioSetup>(client(), configure, *streamMixes, accessible, lastName, mixesFile);
        page->setSize(1200, 649);
        // What building the page writes reaches the console first.
        tessiv::test::pumpMessages(500);
    }

    SyncMultiClient& client() { return *session->syncClient; }

    void setTicking(bool on)
    {
        for (auto& strip : page->strips)
        {
            strip->stopTimer();
            if (on)
                strip->startTimer(10);
        }
    }

    // The message thread's processor seconds over `ms` of message loop; negative when the
    // console took a message meanwhile.
    double idle(int ms)
    {
        const int before = console.messagesFromApp();
        const double start = threadSeconds();
        juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
        const double seconds = threadSeconds() - start;
        return console.messagesFromApp() == before ? seconds : -1.0;
    }

    tessiv::test::SessionRig rig;
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    std::unique_ptr<TessivSession> session = rig.make(hid);
    tessiv::test::LoopbackConsole console { *session->syncClient };
    bool synced = false;
    sigslot::signal_st<int> configure;
    Property_Base<bool> accessible { true };
    Property_Base<juce::String> lastName;
    std::unique_ptr<SyncArray::Fixed<SvSyncTypes::VocaloStreamMix, 16>> streamMixes;
    std::unique_ptr<VocaloAudioSetup> page;
};

} // namespace

int run(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    juce::ScopedJuceInitialiser_GUI gui;
    installTextTable();
    bench::Outcome outcome;

    juce::TemporaryFile folder("vocalo-strips-bench");
    Side ticking(customMixesFile(folder.getFile().getChildFile("a"))), resting(customMixesFile(folder.getFile().getChildFile("b")));
    if (! ticking.synced || ! resting.synced)
    {
        std::fprintf(stderr, "the console links did not come up\n");
        return bench::runFailed;
    }
    const auto r = bench::interleave(
        rounds,
        [&] {
            ticking.setTicking(true);
            return ticking.idle(seconds * 1000);
        },
        [&] {
            resting.setTicking(false);
            return resting.idle(seconds * 1000);
        });
    std::printf("seven strips left alone for %d s with their timers started, beside the same page with its timers stopped\n",
                seconds);
    outcome.judge("idle strips vs idle page", r, 1.5, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("vocalo_strips", run);

} // namespace bench_vocalo_strips
