// The machine an engine under test sees: no HID devices, an empty USB bus, no volumes, no
// network, and fake clocks for the session.
#pragma once

#include "app/AppPlatform.h"
#include "app/TessivEngine.h"
#include "audio/OutputDeviceWatcher.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "platform/FakeHidBackend.h"
#include "platform/UsbDevices.h"
#include "transport/UsbDetector.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"

#include <memory>

namespace tessiv::test {

struct EngineMachine
{
    std::shared_ptr<platform::FakeHidBackend> hid = std::make_shared<platform::FakeHidBackend>();
    // The USB bus the detector reads; a test puts devices on it.
    platform::FakeUsbEnumerator* usbBus = nullptr;
    std::unique_ptr<Usb::Detector> usb;
    platform::FakeClock sessionClock, deviceClock;
    platform::FakeAudioDevices sessionAudio;

    EngineMachine()
    {
        auto bus = std::make_unique<platform::FakeUsbEnumerator>();
        usbBus = bus.get();
        usb = std::make_unique<Usb::Detector>(std::move(bus), false);
    }

    TessivEngine::Options options()
    {
        TessivEngine::Options o;
        o.hidBackend = hid;
        o.usbDetector = usb.get();
        o.session.clock = &sessionClock;
        o.session.deviceClock = &deviceClock;
        o.session.audioDevices = &sessionAudio;
        o.session.startDiscovery = false;
        o.session.volumeRoots = { "/nonexistent-volume-root" };
        o.session.storage.mountInfoPath = "/nonexistent-mountinfo";
        // The simulated consoles take the link's chunks as fast as they come: a real console's
        // pace (a tenth of a second between two chunks) would only make the tests wait.
        o.session.consoleLink.transmitChunkPaceMs = 1;
        return o;
    }

    // What the whole application is handed on this machine: lock files and sleep and wake that
    // are fakes, the four font families it checks, an idle update service, its settings in
    // `settingsFolder`, and an engine on this machine's devices and clocks.
    AppPlatform appPlatform(const juce::File& settingsFolder)
    {
        AppPlatform p;
        p.locks = std::make_shared<platform::FakeInterProcessLocks>();
        p.fonts = std::make_shared<platform::FakeInstalledFonts>(juce::StringArray {
            "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B", "QUOR Noto Sans CJK SC R", "QUOR Noto Sans CJK SC B" });
        p.power = std::make_shared<platform::FakePowerNotifications>();
        p.http = std::make_shared<platform::FakeHttpClient>();
        p.settingsFolder = settingsFolder;
        p.ownLockWaitMs = 0;
        p.quit = [] {};
        // A test that signals itself goes on after a slow quit: the fallback saves, ends nothing.
        p.quitFallback.end = [](int) {};
        p.adjustEngine = [this](TessivEngineOptions& o) {
            const auto fakes = options();
            o.hidBackend = fakes.hidBackend;
            o.usbDetector = fakes.usbDetector;
            o.session = fakes.session;
        };
        return p;
    }
};

// The machine, and what the application hands an engine: settings in a folder of their own,
// the output watcher on fake audio devices, idle update services and the suspended flag.
struct EngineInputs : EngineMachine
{
    juce::TemporaryFile settingsFolder;
    platform::FakeAudioDevices audio;
    OutputDeviceWatcher watcher { {}, audio };
    ApplicationSettings settings { watcher, settingsFolder.getFile() };
    FirmwareDataOTA firmwareData { false, "", "", "" };
    TessivAppUpdater appUpdater { "", "0.0.0" };
    Property_Base<bool> suspended { false };
};

} // namespace tessiv::test
