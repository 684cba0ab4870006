// The audio setup page open and bound to a broadcast microphone, left idle: its 50 ms timer
// compares the shown view's controls with the microphone's records and writes nothing. Its
// message-thread processor time over a stretch of message-loop time, beside a bare 50 ms
// juce::Timer that does nothing, over the same stretch. Both sides must have ticked alike (within
// a tenth) and the page must have written no record, or the run fails.
//
// Not shipped; run by hand (a display is given, bench/README.md):  bench_audio_setup [seconds] [rounds]
// (default 10 s of each side, 3 rounds). Target: at most 1.2 x the bare timer; exit code 2 when
// it is missed, 1 when a check fails.
#include "Benches.h"
#include "BenchTiming.h"
#include "platform/Clock.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "ui/kit/TextTable.h"
#include "ui/microphone/AudioSetupOverlay.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace bench_audio_setup {

namespace {

double threadSeconds()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return (double) t.tv_sec + (double) t.tv_nsec * 1e-9;
}

class NoFirmwareUpdates final : public FirmwareUpdater
{
public:
    using FirmwareUpdater::FirmwareUpdater;
    void StartUpdate() override {}
    void Prepare(int) override {}
    void ForceUpdate() override {}
};

class BareTimer final : public juce::Timer
{
public:
    int ticks = 0;
    void timerCallback() override { ++ticks; }
};

// Runs the message loop for `ms` and answers the message thread's processor seconds.
double loopFor(int ms)
{
    const double before = threadSeconds();
    juce::MessageManager::getInstance()->runDispatchLoopUntil(ms);
    return threadSeconds() - before;
}

} // namespace

int run(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 3;
    juce::ScopedJuceInitialiser_GUI juce;
    installTextTable();

    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    FirmwareDataOTA firmwareData { false, "", "", "" };
    NoFirmwareUpdates updater { firmwareData };
    Property_Base<bool> appSuspended { false };
    platform::FakeClock clock;
    platform::FakeAudioDevices audio;
    Session::Options options;
    options.clock = &clock;
    options.deviceClock = &clock;
    options.audioDevices = &audio;
    options.startDiscovery = false;
    options.volumeRoots = { "/nonexistent-volume-root" };
    options.storage.mountInfoPath = "/nonexistent-mountinfo";
    Session session(hid, updater, appSuspended, options);
    auto& info = session.devices[0].info;
    info.uid = { BaseSessionInfo::Casko, 4 };
    info.connected.set(true);
    info.dsp.depth.set(40);
    info.dsp.processing.set(true);

    Property_Base<BaseSessionInfo::UID> current { info.uid };
    AudioSetupOverlay overlay(session, current);
    overlay.setBounds(0, 0, 1200, 649);
    overlay.isOpen.set(true);
    auto& page = *overlay.page;
    page.stopTimer();

    int writes = 0;
    std::vector<sigslot::scoped_connection> counting;
    counting.emplace_back(info.dsp.depth.changed.connect([&](unsigned char) { ++writes; }));
    counting.emplace_back(info.dsp.sparkle.changed.connect([&](unsigned char) { ++writes; }));
    counting.emplace_back(info.dsp.punch.changed.connect([&](unsigned char) { ++writes; }));

    // The page's ticks are counted by a timer of the same period started with it; the page's own
    // is what costs.
    bench::Outcome outcome;
    int pageTicks = 0, bareTicks = 0;
    const auto ours = [&] {
        BareTimer counter;
        page.startTimer(AudioSetupComponent::timerMs);
        counter.startTimer(AudioSetupComponent::timerMs);
        const double cpu = loopFor(seconds * 1000);
        page.stopTimer();
        counter.stopTimer();
        // The counter costs what the bare side's second timer costs.
        pageTicks = counter.ticks;
        return cpu;
    };
    const auto peer = [&] {
        BareTimer bare, second;
        bare.startTimer(AudioSetupComponent::timerMs);
        second.startTimer(AudioSetupComponent::timerMs);
        const double cpu = loopFor(seconds * 1000);
        bare.stopTimer();
        second.stopTimer();
        bareTicks = bare.ticks;
        return cpu;
    };
    const auto checked = [&](auto side, int& ticks) {
        return [&, side] {
            const double cpu = side();
            const int expected = seconds * 1000 / AudioSetupComponent::timerMs;
            if (ticks < expected * 9 / 10 || ticks > expected * 11 / 10 || writes != 0)
            {
                std::printf("ticks %d of about %d, %d writes\n", ticks, expected, writes);
                return -1.0;
            }
            return cpu;
        };
    };
    const auto r = bench::interleave(rounds, checked(ours, pageTicks), checked(peer, bareTicks));
    if (! r.ok)
        outcome.fail("the page and the bare timer tick alike and the idle page writes nothing");
    outcome.judge("idle audio setup page / bare 50 ms timer", r, 1.2, 1e3, "ms");
    return outcome.exitCode();
}

const bench::Registration registration("audio_setup", run);

} // namespace bench_audio_setup
