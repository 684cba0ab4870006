// The firmware updater of the wireless systems' transmitters and receivers. Each system's
// subclass (WirelessProductUpdaters.h) names its products, its image archive, the archive
// entries of its images and the optional steps its devices need.
//
// One update, one state per time slice (1 s apart unless a state asks otherwise):
//   2 wait for the device (by serial number; restart it first when the product asks) →
//   3 open it and ask where the application transfer resumes →
//   (5 upload the loader → 6 wait until ready → 7 program the main processor's HEX image →)
//   8 program the radio's HEX image → 9 transfer the application image and activate it →
//   10 check the device → 11 wait until it is back → 13 done (12 failed).
// A failed offset query, transfer or activation restarts the device and begins again at 2; a
// failed HEX phase repeats. An application image that no device takes (WirelessUpdateProtocol.h)
// fails the update at 3, before anything is programmed. The sixth consecutive failure ends the update, and so does the
// thirteenth return of the update to an earlier state, whatever each attempt got to. States 2, 6, 10 and 11
// have 15 s. Every end restarts the device. A product may ask for a second pass after a first
// one that succeeded. All waits read the updater's clock.
#pragma once

#include "devices/update/WirelessUpdateProtocol.h"
#include "devices/update/SteppedFirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

class WirelessFirmwareUpdater : public SteppedFirmwareUpdater
{
public:
    enum Step : int
    {
        idle = 0,
        downloading = 1,
        waitForDevice = 2,
        queryOffset = 3,
        waitForRestartedTransmitter = 4,
        startLoader = 5,
        waitUntilReady = 6,
        mainPhase = 7,
        radioPhase = 8,
        transfer = 9,
        checkDevice = 10,
        waitForReturn = 11,
        failed = 12,
        done = 13
    };

    enum class ImageKind
    {
        radio,
        application,
        main
    };

    static constexpr int sliceMs = 1000;
    static constexpr int stepLimitMs = 15000;
    static constexpr int maxConsecutiveFailures = 5;
    static constexpr int maxReturns = 12;
    // The loader images the main processor takes before its image.
    static constexpr const char* firstLoaderName = "Suvek loader 1.bin";
    static constexpr std::size_t firstLoaderSize = 76;
    static constexpr const char* secondLoaderName = "Suvek loader 2.bin";
    static constexpr std::size_t secondLoaderSize = 9872;

    WirelessFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                            platform::Clock& clock);
    ~WirelessFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override {}
    int useTimeSlice() override;

    int GetStep() const noexcept { return step.load(); }
    int GetRole() const noexcept { return role; }
    static State StateOf(int step);

    // What a product says of itself.
    virtual bool SupportsDevice(int deviceId) = 0;
    virtual juce::StringArray RadioImageTermsRx() { return { "lumo.5_nordic_rx" }; }
    virtual juce::StringArray RadioImageTermsTx() { return { "lumo.5_nordic_tx" }; }
    virtual juce::StringArray AppImageTermsRx() { return {}; }
    virtual juce::StringArray AppImageTermsTx() { return {}; }
    virtual juce::StringArray MainImageTermsRx() { return { "MorviFp", "-no-nrf" }; }
    virtual juce::StringArray MainImageTermsTx() { return { "MorviPp", "-no-nrf" }; }
    virtual juce::ZipFile* ImageArchive() = 0;
    virtual bool AsksStreamBeforeOffset() { return false; }
    virtual bool OffsetQueryWithArgument() { return true; }
    virtual bool UsesBrevoStart() { return false; }
    virtual bool PreparesRadio() { return true; }
    virtual bool ShowsRestartWait() { return true; }
    virtual bool NeedsSecondPass() { return false; }
    virtual bool NeedsResetFromNormalMode() { return false; }
    virtual void OnDeviceFound() {}
    virtual void OnHexPhaseStart() {}
    virtual void OnUpdateEnded(bool /*secondPassStarts*/) {}

    // The archive entry of an image for the device's role; null when none matches.
    std::unique_ptr<juce::InputStream> OpenImageEntry(ImageKind kind);

protected:
    // A zip archive over the downloaded archive when the download service has one ready, else
    // over `builtIn` (none when that is null too).
    std::unique_ptr<juce::ZipFile> OpenArchive(const std::optional<HidDeviceInfo>& device,
                                               std::unique_ptr<juce::InputStream> builtIn);

private:
    State ReportedState(int s) const override { return StateOf(s); }
    bool SameDevicePresent();
    void OpenHandle();
    void ResetFromNormalMode();
    bool ActivateImage();
    bool ConfirmImage();
    bool ReleaseForRestart();
    bool StartBrevo();
    // Counts a failure; true when the limit is reached.
    bool CountFailure(bool untilAbove);
    // Counts a return to an earlier state; true when the update must end.
    bool CountReturn();
    void ReportProgress(double value);
    void AddProgress(double share);
    void EndUpdate(int finalState);

    WirelessUpdateLink link;
    int role = 2;
    int failures = 0;
    int returns = 0;
    bool resetNeeded = true;
    double progressNow = 0.0;
};
