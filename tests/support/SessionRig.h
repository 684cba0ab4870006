// A session on the HID fake, for tests: the scripted HID bus, the real HID registry (scanned
// when the test says), an updater that starts nothing but signals as the test says, a storage
// formatter whose thread never runs (a test emits its signals), fake clocks for the session and
// the device models, no audio devices and no network. What the session asks to run later waits
// in `delayedCalls` until the test runs it.
#pragma once

#include "platform/Clock.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"
#include "support/MessageLoop.h"
#include "support/ScriptedHidBus.h"
#include "transport/HidDevices.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareUpdater.h"

#include <functional>
#include <memory>
#include <vector>

namespace tessiv::test {

// Starts no update; a test emits its signals.
class IdleFirmwareUpdater final : public FirmwareUpdater
{
public:
    using FirmwareUpdater::FirmwareUpdater;
    void StartUpdate() override {}
    void Prepare(int) override {}
    void ForceUpdate() override {}
};

struct SessionRig
{
    platform::FakeHidBackend backend;
    ScriptedHidBus bus { backend };
    HidDevices hid { backend, false };
    FirmwareDataOTA firmwareData { false, "", "", "" };
    IdleFirmwareUpdater updater { firmwareData };
    Property_Base<bool> appSuspended { false };
    platform::FakeClock clock;
    platform::FakeClock deviceClock;
    platform::FakeAudioDevices audio;
    // The space of a volume found, the machine's unless a test sets a path's own.
    platform::FakeVolumeSpaces spaces;
    juce::TimeSliceThread jobThread { "SessionRig jobs" };
    LumoDiskFormatter formatter { hid, jobThread, deviceClock };
    std::vector<std::function<void()>> delayedCalls;

    // Runs what the session asked to run later, in the order it asked.
    void runDelayedCalls()
    {
        auto calls = std::move(delayedCalls);
        delayedCalls.clear();
        for (auto& call : calls)
            call();
    }

    TessivSession::Options options()
    {
        TessivSession::Options o;
        o.clock = &clock;
        o.deviceClock = &deviceClock;
        o.audioDevices = &audio;
        o.startDiscovery = false;
        o.volumeRoots = { "/nonexistent-volume-root" };
        o.storage.mountInfoPath = "/nonexistent-mountinfo";
        o.storage.spaces = &spaces;
        o.storage.spacesClock = &spaces.clock();
        o.callAfterDelay = [this](int, std::function<void()> task) { delayedCalls.push_back(std::move(task)); };
        return o;
    }

    std::unique_ptr<TessivSession> make(TessivSession::Options o)
    {
        return std::make_unique<TessivSession>(hid, updater, appSuspended, formatter, std::move(o));
    }
    // A session on another HID registry.
    std::unique_ptr<TessivSession> make(HidDevices& devices)
    {
        return std::make_unique<TessivSession>(devices, updater, appSuspended, formatter, options());
    }
    std::unique_ptr<TessivSession> make() { return make(options()); }
};

// Pumps the message loop until every firmware question the session asked of an arriving device
// on its workers has ended and its answer has reached the message thread, where the arrival goes
// on, and until the wireless models it then built hold what their refreshes read on their own
// workers: a wireless device plugged in (a scan) has its entry, with the device's values,
// afterwards. False when that never came.
inline bool settleArrivals(Session& session)
{
    return pumpUntil([&] { return session.FirmwareQuestionsRunning() == 0; }) && deliverPosted()
           && pumpUntil([&] { return session.WirelessRefreshesPending() == 0; });
}

// Runs the session's volume scan and pumps the message loop until what its look at the mounted
// volumes found has been applied. A look already out (the scan's own timer) ends first, so that
// the look waited for began after the call. False when that never came.
inline bool scanVolumes(Session& session)
{
    if (! pumpUntil([&] { return ! session.VolumeLookOut(); }))
        return false;
    session.timerCallback(Session::volumeScanTimerId);
    return pumpUntil([&] { return ! session.VolumeLookOut(); });
}

} // namespace tessiv::test
