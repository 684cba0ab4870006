// The updater of the product that takes its firmware in its application over a write protocol:
// `W` on report 2 announces the length, 1026-byte reports on report 4 carry up to 1024 image
// bytes each, every report but the last is acknowledged `C` with the count the device holds,
// a final `W` answer confirms the image, and `R` restarts the device. A failed write is tried
// again from the start, four times in all; each attempt and the wait for the device afterwards
// have 20 seconds.
#pragma once

#include "devices/update/SteppedFirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>

class OtaFirmwareUpdater final : public SteppedFirmwareUpdater
{
public:
    enum Step : int
    {
        idle = 0,
        downloading = 1,
        waitForDevice = 2,
        openDevice = 3,
        write = 4,
        waitAfterRestart = 5,
        failed = 6,
        done = 7
    };

    static constexpr std::uint16_t productId = 35;
    static constexpr int stepLimitMs = 20000;
    static constexpr int ackLimitMs = 5000;
    static constexpr int confirmLimitMs = 2000;
    static constexpr int maxAttempts = 4;

    OtaFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                       platform::Clock& clock = platform::systemClock());
    ~OtaFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    void ForceUpdate() override {}
    int useTimeSlice() override;

    int GetStep() const noexcept { return step.load(); }
    static State StateOf(int step);

private:
    State ReportedState(int s) const override { return StateOf(s); }
    bool IsPresent();
    bool OtaWrite();
    bool WaitForAcknowledgement(std::uint32_t sent);
    void End(int endStep);

    std::unique_ptr<juce::InputStream> image;
    std::uint8_t answer[12] {};
    int retries = 0;
};
