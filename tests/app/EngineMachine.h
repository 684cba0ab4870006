// The machine an engine under test sees: no HID devices, an empty USB bus, no volumes, no
// network, and fake clocks for the session.
#pragma once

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
        return o;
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
