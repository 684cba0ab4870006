// The one firmware updater the application holds: it picks the updater of the device that
// becomes its `target` by product id, owns it, and speaks for it (progress, status text, state,
// phase and the end of the update), so that pages keep one object while the device changes.
//
// Every concrete updater runs its steps on the facade's thread "Firmware Updater". The facade's
// observers are called on the message thread, the download progress included; `stateChanged`
// also comes from the thread that prepares a device (the message thread in the application).
#pragma once

#include "platform/Clock.h"
#include "update/FirmwareUpdater.h"

#include <juce_events/juce_events.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

class HidDevices;
struct HidDeviceInfo;

namespace firmware {

// Which updater serves a device.
enum class UpdaterKind
{
    none,
    bootloader, // DefaultFirmwareUpdater
    ota,        // OtaFirmwareUpdater
    lumo,
    dovra,
    skarn,
    kesto,
    talvo,
    cinvar,
    fennik,
    bravix
};

// The updater of a device: only the maker's products that have one; none without a description.
UpdaterKind chooseUpdater(const std::optional<HidDeviceInfo>& device);

// A new updater of that kind; null for none.
std::unique_ptr<FirmwareUpdater> makeUpdater(UpdaterKind kind, HidDevices& devices, juce::TimeSliceThread& thread,
                                             FirmwareDataOTA& source, platform::Clock& clock);

} // namespace firmware

class GenericFirmwareUpdater final : public FirmwareUpdater
{
public:
    // `startThread` false leaves "Firmware Updater" stopped: tests run the updaters' steps themselves.
    GenericFirmwareUpdater(FirmwareDataOTA& source, HidDevices& devices,
                           platform::Clock& clock = platform::systemClock(), bool startThread = true);
    ~GenericFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override;

    // The updater of the current target; null when it has none.
    FirmwareUpdater* Concrete() const noexcept { return concrete.get(); }

    // The target's updater was told its image is as ready as it gets (at once, or after the
    // download) and did not become ready to start: no image, or the device went away. Nothing
    // starts by itself then; `StartUpdate` ends such an update Failed. Message thread.
    sigslot::signal_st<> notReady;
    juce::TimeSliceThread& Thread() noexcept { return thread; }

private:
    void OnTargetChanged(int id);
    void OnHoldChanged(bool held);
    void OnDownloadStart();
    void OnDownloadFinished();
    void DropRelays();

    HidDevices& devices;
    platform::Clock& clock;
    juce::TimeSliceThread thread { "Firmware Updater" };
    std::unique_ptr<FirmwareUpdater> concrete;
    std::array<sigslot::scoped_connection, 10> relays;
    sigslot::scoped_connection ownTarget, ownHold;
    // Tells functions posted to the message thread whether the facade still lives.
    std::shared_ptr<GenericFirmwareUpdater*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericFirmwareUpdater)
};
