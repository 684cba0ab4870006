// The audio setup page open and bound to a broadcast microphone, left idle: its 50 ms timer
// compares the shown view's controls with the microphone's records and writes nothing. First the
// page runs as its timer runs it for a while of message-loop time (2 s): it must tick, and write
// no record, or the run fails. Then its own work, measured: the page's tick, called as its timer
// calls it, 200,000 times a round by the message thread's processor time, beside the least the
// same work can cost, three knobs' values read, made whole and set into the record found once
// (unchanged, as the page's are). The tick's dispatch through the message loop is not timed: it
// costs a thousand times the tick's work (about 47 us of a 50 ns tick), and a bare timer's
// dispatch over 10 s of loop varied by more than the page's whole work.
//
// Not shipped; run by hand (a display is given, bench/README.md):
//   bench_audio_setup [seconds [rounds [ticks a round]]]   (default 2 s, 21 rounds, 200000 ticks)
// Target: the page's tick at most 1.2 x the sets it makes; exit code 2 when it is missed, 1 when
// a check fails.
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

} // namespace

int run(int argc, char** argv)
{
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2;
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 21;
    const int ticks = argc > 3 ? std::max(1, std::atoi(argv[3])) : 200000;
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

    // First the page as its timer runs it, for a while of message-loop time: it ticks, and its
    // ticks write nothing (not timed: a tick's dispatch costs a thousand times its work).
    bench::Outcome outcome;
    {
        BareTimer counter;
        page.startTimer(AudioSetupComponent::timerMs);
        counter.startTimer(AudioSetupComponent::timerMs);
        juce::MessageManager::getInstance()->runDispatchLoopUntil(seconds * 1000);
        page.stopTimer();
        counter.stopTimer();
        const int expected = seconds * 1000 / AudioSetupComponent::timerMs;
        if (counter.ticks < expected / 2 || writes != 0)
        {
            std::printf("%d ticks of about %d, %d writes\n", counter.ticks, expected, writes);
            outcome.fail("the page's timer ticks and the idle page writes nothing");
            return outcome.exitCode();
        }
    }

    // The page's own work: its tick, called as its timer calls it, beside the least the same
    // work can cost, three knobs' values read, made whole and set into the record found once.
    juce::Timer& tick = page;
    juce::Slider knobs[3];
    auto& dsp = info.dsp;
    for (auto* p : { &knobs[0], &knobs[1], &knobs[2] })
        p->setRange(0.0, 100.0);
    knobs[0].setValue(dsp.depth.get(), juce::dontSendNotification);
    knobs[1].setValue(dsp.sparkle.get(), juce::dontSendNotification);
    knobs[2].setValue(dsp.punch.get(), juce::dontSendNotification);
    const auto whole = [](const juce::Slider& k) { return (unsigned char) std::clamp(juce::roundToInt(k.getValue()), 0, 100); };
    const auto ours = [&] {
        const double start = threadSeconds();
        for (int i = 0; i < ticks; ++i)
            tick.timerCallback();
        const double cpu = threadSeconds() - start;
        return writes == 0 ? cpu / ticks : -1.0;
    };
    const auto floor = [&] {
        const double start = threadSeconds();
        for (int i = 0; i < ticks; ++i)
        {
            dsp.depth.set(whole(knobs[0]));
            dsp.sparkle.set(whole(knobs[1]));
            dsp.punch.set(whole(knobs[2]));
        }
        const double cpu = threadSeconds() - start;
        return writes == 0 ? cpu / ticks : -1.0;
    };
    const auto r = bench::interleave(rounds, ours, floor);
    if (! r.ok)
        outcome.fail("the idle page's ticks wrote nothing");
    std::printf("the idle page's tick, %d a round, beside three knobs read and set into the record\n", ticks);
    outcome.judge("idle page's tick / the sets it makes", r, 1.2, 1e9, "ns");
    return outcome.exitCode();
}

const bench::Registration registration("audio_setup", run);

} // namespace bench_audio_setup
