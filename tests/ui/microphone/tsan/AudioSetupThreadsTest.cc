// The audio setup panels and a microphone's knob worker under ThreadSanitizer: the panels are
// compiled again with it (JUCE, the session and the kit are not), and a worker stand-in sets the
// processing records from its own thread, as the knob worker may, while the message thread
// paints the panels and turns their controls. Any data race makes the program fail. A panel
// destroyed while updates it was posted are still queued is never reached by them.
#include "platform/Clock.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "session/Session.h"
#include "transport/HidDevices.h"
#include "ui/microphone/DepthSparklePunchPanel.h"
#include "ui/microphone/InputCompressorPanel.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareUpdater.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

class NoFirmwareUpdates final : public FirmwareUpdater
{
public:
    using FirmwareUpdater::FirmwareUpdater;
    void StartUpdate() override {}
    void Prepare(int) override {}
    void ForceUpdate() override {}
};

struct SessionOnFakes
{
    SessionOnFakes()
    {
        auto& info = session->devices[0].info;
        info.uid = uid;
        info.connected.set(true);
        auto c = info.fx[0].compressor.get();
        c.kind = 2;
        info.fx[0].compressor.set(c);
    }

    static Session::Options options(platform::FakeClock& clock, platform::FakeAudioDevices& audio)
    {
        Session::Options o;
        o.clock = &clock;
        o.deviceClock = &clock;
        o.audioDevices = &audio;
        o.startDiscovery = false;
        o.volumeRoots = { "/nonexistent-volume-root" };
        o.storage.mountInfoPath = "/nonexistent-mountinfo";
        return o;
    }

    const BaseSessionInfo::UID uid { BaseSessionInfo::Casko, 4 };
    platform::FakeHidBackend backend;
    HidDevices hid { backend, false };
    FirmwareDataOTA firmwareData { false, "", "", "" };
    NoFirmwareUpdates updater { firmwareData };
    Property_Base<bool> appSuspended { false };
    platform::FakeClock clock;
    platform::FakeAudioDevices audio;
    std::unique_ptr<Session> session = std::make_unique<Session>(hid, updater, appSuspended, options(clock, audio));
    SessionInfo& info = session->devices[0].info;
};

// Sets the four records `rounds` times from its own thread, switching each block every round.
void workerSets(SessionInfo& info, int rounds)
{
    auto& fx = info.fx[0];
    for (int i = 0; i < rounds; ++i)
    {
        const bool on = (i % 2) == 0;
        auto c = fx.compressor.get();
        c.enabled = on;
        c.threshold = -20.0f - (float) (i % 30);
        fx.compressor.set(c);
        auto g = fx.noiseGate.get();
        g.enabled = on;
        fx.noiseGate.set(g);
        auto l = fx.exciter.get();
        l.enabled = on;
        fx.exciter.set(l);
        auto d = fx.bassEnhancer.get();
        d.enabled = on;
        fx.bassEnhancer.set(d);
    }
}

} // namespace

TEST(AudioSetupThreads, WorkerRecordUpdatesReachTheTogglesOnlyOnTheMessageThread)
{
    SessionOnFakes rig;
    auto panel = std::make_unique<DepthSparklePunchPanel>(*rig.session);
    panel->setBounds(0, 0, 345, 316);
    panel->target.set(rig.uid);
    panel->active.set(true);
    rig.info.dsp.advanced.set(true);

    constexpr int rounds = 400;
    std::atomic<bool> done { false };
    std::thread worker([&] {
        workerSets(rig.info, rounds);
        done = true;
    });
    juce::Image canvas(juce::Image::ARGB, 345, 316, true);
    while (! done)
    {
        tessiv::test::pumpMessages(2);
        juce::Graphics g(canvas);
        panel->paintEntireComponent(g, true);
        (void) panel->compressorToggle.getToggleState();
    }
    worker.join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] {
        return panel->compressorToggle.getToggleState() == rig.info.fx[0].compressor.get().enabled
               && panel->dunvexToggle.getToggleState() == rig.info.fx[0].bassEnhancer.get().enabled;
    }));
    // Rounds end on an odd index: every block off.
    EXPECT_FALSE(panel->lumexaToggle.getToggleState());
    EXPECT_FALSE(panel->noiseGateToggle.getToggleState());
}

TEST(AudioSetupThreads, AnInputPanelFollowsWorkerRecordsOnTheMessageThread)
{
    SessionOnFakes rig;
    Property_Base<BaseSessionInfo::UID> target { rig.uid };
    Property_Base<InputProcessingPanel::PanelID> current { InputProcessingPanel::Compressor };
    auto panel = std::make_unique<InputCompressorPanel>(*rig.session, target, current, "Compressor",
                                                        InputProcessingPanel::NoiseGate, InputProcessingPanel::Exciter, 0);
    panel->setBounds(0, 0, 703, 316);
    panel->active.set(true);
    std::atomic<bool> done { false };
    std::thread worker([&] {
        workerSets(rig.info, 200);
        done = true;
    });
    juce::Image canvas(juce::Image::ARGB, 703, 316, true);
    while (! done)
    {
        tessiv::test::pumpMessages(2);
        juce::Graphics g(canvas);
        panel->paintEntireComponent(g, true);
    }
    worker.join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return panel->powerSwitch.on.get() == rig.info.fx[0].compressor.get().enabled; }));
}

TEST(AudioSetupThreads, UpdatesPostedToAPanelThatHasGoneAreDropped)
{
    SessionOnFakes rig;
    auto panel = std::make_unique<DepthSparklePunchPanel>(*rig.session);
    panel->target.set(rig.uid);
    panel->active.set(true);
    std::thread worker([&] { workerSets(rig.info, 50); });
    worker.join();
    // The worker's updates wait in the message queue; the panel goes first.
    panel.reset();
    tessiv::test::pumpMessages(50);
    SUCCEED();
}
