// A session on the HID fake, for tests: the scripted HID bus, the real HID registry (scanned
// when the test says), an updater that starts nothing but signals as the test says, fake
// clocks for the session and the device models, no audio devices and no network.
#pragma once

#include "platform/Clock.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "session/Session.h"
#include "support/ScriptedHidBus.h"
#include "transport/HidDevices.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareUpdater.h"

#include <memory>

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

    Session::Options options()
    {
        Session::Options o;
        o.clock = &clock;
        o.deviceClock = &deviceClock;
        o.audioDevices = &audio;
        o.startDiscovery = false;
        o.volumeRoots = { "/nonexistent-volume-root" };
        o.storage.mountInfoPath = "/nonexistent-mountinfo";
        return o;
    }

    std::unique_ptr<TessivSession> make(Session::Options o)
    {
        return std::make_unique<TessivSession>(hid, updater, appSuspended, std::move(o));
    }
    // A session on another HID registry.
    std::unique_ptr<TessivSession> make(HidDevices& devices)
    {
        return std::make_unique<TessivSession>(devices, updater, appSuspended, options());
    }
    std::unique_ptr<TessivSession> make() { return make(options()); }
};

} // namespace tessiv::test
