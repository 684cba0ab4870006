// The updater of the USB devices that carry the maker's HID bootloader.
//
// A device with a bootloader of its own is told to restart into it (`R`), found again under its
// bootloader product id by its serial number, queried (`I`: block size), given the image block
// by block (`E` announces block i on report 2, the block follows on report 3 and is answered
// `P`), told to restart into the application and awaited there. A device without one takes the
// image in its application (`W` announces the length, no `E`). One product can first have an
// old bootloader replaced with the bootloader image built into the application.
//
// Steps run one per time slice on the updater thread, 500 ms apart; each step has 20 seconds
// from the last restart of its stamp (start, release of `hold`, the pause after a bootloader
// replacement, the end of a write). A bootloader replacement is tried at most three times.
#pragma once

#include "devices/update/SteppedFirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

class DefaultFirmwareUpdater final : public SteppedFirmwareUpdater
{
public:
    enum Step : int
    {
        idle = 0,
        downloading = 1,
        waitForApplication = 2,
        rebootToBootloader = 3,
        waitForBootloader = 4,
        queryBootloader = 5,
        replaceOldBootloader = 6,
        waitAfterReplace = 7,
        writeBootloader = 8,
        waitAfterBootloader = 9,
        pauseAfterBootloader = 10,
        writeFirmware = 11,
        waitForNewApplication = 12,
        failed = 13,
        done = 14
    };

    static constexpr int stepLimitMs = 20000;
    static constexpr int sliceMs = 500;
    static constexpr int maxBootloaderReplacements = 3;
    // The built-in bootloader image of the product whose bootloader runs as product 27.
    static constexpr const char* bootloaderImageName = "Brisko bootloader.bin";
    static constexpr std::size_t bootloaderImageSize = 36592;

    DefaultFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                           platform::Clock& clock = platform::systemClock());
    ~DefaultFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override {}
    int useTimeSlice() override;

    int GetStep() const noexcept { return step.load(); }
    static State StateOf(int step);

    // Report id of the `R` command for a device: 2, or 0 for a report without id.
    static std::uint8_t RebootReportId(const HidDeviceInfo& device);
    // The device runs under a bootloader product id of the known-device list.
    static bool IsUnderBootloaderId(const HidDeviceInfo& device);

private:
    State ReportedState(int s) const override { return StateOf(s); }
    void OnTargetChanged(int id) override;
    void OnDeviceConnected(int id);
    bool IsBackInApplication();
    bool SendReboot();
    bool SendImageLength();
    bool Exchange(std::uint8_t reportId, const std::uint8_t* request, std::uint16_t length, std::uint8_t echo,
                  int timeoutMs);
    bool Command(const std::initializer_list<std::uint8_t>& bytes, int timeoutMs = 250);
    bool UpdateOs();
    void Open();
    void End(int endStep);

    std::unique_ptr<juce::InputStream> firmwareImage;
    std::unique_ptr<juce::InputStream> bootloaderImage;
    std::uint32_t firmwareLength = 0, bootloaderLength = 0;
    bool inPlace = false;
    std::uint8_t answer[9] {};
    std::uint16_t blockSize = 0;
    int bootloaderReplacements = 0;
    sigslot::scoped_connection deviceAdded;
};
