// What the sidebar, the device list and the tiles are built on in tests: a session whose
// entries a test fills by hand (it follows a HID registry of its own), the maker's devices on the
// scripted HID bus of a second registry that the list and the tiles read, a USB detector over a
// fixed device list, the console's storage volumes on a tree of the test's own, settings in a
// temporary folder, and the window's shared device properties and signals.
#pragma once

#include "audio/OutputDeviceWatcher.h"
#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "library/ApplicationSettings.h"
#include "platform/FakeAudioDevices.h"
#include "transport/QuorVendorId.h"
#include "transport/SyncMultiClient.h"
#include "transport/UsbDetector.h"
#include "ui/shell/DeviceListPanel.h"
#include "support/AudioFixtures.h"
#include "support/SessionRig.h"

#include <memory>

namespace tessiv::test {

// The USB bus as the detector last saw it.
class ShellUsbBus final : public Usb::Platform::DetectorImpl
{
public:
    const std::vector<Usb::Device>& getDevices() const override { return devices; }
    std::vector<Usb::Device> devices;
};

struct ShellRig
{
    using UID = BaseSessionInfo::UID;

    ShellRig()
    {
        client.tree = juce::ValueTree("Sonvex");
        volumes = std::make_unique<SvSyncTypes::StorageVolumes>(client);
    }

    // Plugs a device of `productId` into the bus the list reads and lets the registry see it;
    // returns its HID id.
    int Plug(std::uint16_t productId, const std::string& serial, std::uint8_t major = 1, std::uint8_t minor = 2,
             std::uint8_t patch = 3)
    {
        const int id = rig.bus.plug({ productId, serial, major, minor, patch });
        rig.hid.Scan();
        plugged.push_back(id);
        return id;
    }

    // Pulls out every device plugged in so far and frees every session entry.
    void Clear()
    {
        for (const int id : plugged)
            rig.bus.unplug(id);
        plugged.clear();
        rig.hid.Scan();
        for (auto& d : session->devices)
        {
            d.info.connected.set(false);
            d.info.chargeCasePresent.set(false);
            d.info.chargeCaseId.set({});
        }
        session->pendingRefreshIds.clear();
        current.set(BaseSessionInfo::noDevice);
    }

    // The session's entry `index` holds `uid` as the session leaves it once the model is bound:
    // named, with the HID record's serial number as its key text.
    SessionInfo& Hold(int index, UID uid, const juce::String& name = {}, const juce::String& serial = {})
    {
        auto& info = session->devices[(std::size_t) index].info;
        info.uid = uid;
        info.name.set(name);
        info.serialNumber = serial;
        info.firmwareVersion = { 1, 2, 3 };
        info.connected.set(true);
        return info;
    }

    // A present device of the session: plugged in and held in entry `index`.
    SessionInfo& Present(int index, BaseSessionInfo::Type type, std::uint16_t productId, const juce::String& serial,
                         const juce::String& name = {})
    {
        const int id = Plug(productId, serial.toStdString());
        return Hold(index, UID::of(type, id), name, serial);
    }

    // Sets the state of console volume `index` (0 or 1) through the console's tree.
    void SetVolume(int index, juce::int64 totalBytes, juce::int64 freeBytes, bool present, bool ready)
    {
        SvSyncTypes::StorageVolume::State_t state;
        state.fields = { totalBytes, freeBytes, false, present, ready };
        volumes->volumes[(std::size_t) index]->storageVolumeState.set(state);
    }

    SessionRig rig;
    platform::FakeHidBackend sessionBackend;
    HidDevices sessionHid { sessionBackend, false };
    std::unique_ptr<TessivSession> session = rig.make(sessionHid);
    ShellUsbBus usb;
    Usb::DeviceDetector detector { usb, { QuorVendorId }, { 109 }, {} };
    Property_Base<UID> current { BaseSessionInfo::noDevice };
    Property_Base<UID> settingsDevice { BaseSessionInfo::noDevice };
    Property_Base<BravixUIMode> uiMode { BravixMain };
    SyncMultiClient client;
    std::unique_ptr<SvSyncTypes::StorageVolumes> volumes;
    TemporaryFolder settingsFolder;
    platform::FakeAudioDevices audioDevices;
    OutputDeviceWatcher watcher { {}, audioDevices };
    ApplicationSettings settings { watcher, settingsFolder.get() };
    sigslot::signal_st<> firmwareRequest, listChanged;
    DeviceListSignals listSignals() { return { .firmwareUpdateRequest = firmwareRequest, .deviceListChanged = listChanged }; }
    Property_Base<juce::Colour> sidebarColour { juce::Colour(0xff212121u) };
    std::vector<int> plugged;
};

} // namespace tessiv::test
