// The updater of the small wireless system: a receiver (the only HID device) and up to two
// transmitters reached through it. The receiver is asked for each transmitter's version; the
// transmitters behind the listed version are updated one after the other through it (report 65),
// then the receiver itself (report 7). Each part is one pass 2 → 3 (start) → 4 (transfer) →
// 5 (pause) → 6 (receiver back), one state per second; a part that cannot be started or
// transferred is skipped, and the update then ends Failed with `statusText` naming the parts
// left behind. The sixth consecutive failure ends it at once, and so does the thirteenth
// failed attempt in all; the receiver has 105 s to return.
#pragma once

#include "devices/update/SteppedFirmwareUpdater.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class FennikFirmwareUpdater final : public SteppedFirmwareUpdater
{
public:
    enum Step : int
    {
        idle = 0,
        downloading = 1,
        waitForReceiver = 2,
        startPart = 3,
        transferPart = 4,
        pauseAfterTransfer = 5,
        receiverBack = 6,
        failed = 7,
        done = 8
    };

    static constexpr int sliceMs = 1000;
    static constexpr int stepLimitMs = 105000;
    // A part that starts but never transfers would otherwise be tried for ever.
    static constexpr int maxReturns = 12;

    FennikFirmwareUpdater(HidDevices& devices, juce::TimeSliceThread& thread, FirmwareDataOTA& source,
                          platform::Clock& clock = platform::systemClock());
    ~FennikFirmwareUpdater() override;

    void StartUpdate() override;
    void Prepare(int deviceId) override;
    // Plans every part for the next start.
    void ForceUpdate() override;
    int useTimeSlice() override;

    bool PartNeedsUpdate(int part);

    int GetStep() const noexcept { return step.load(); }
    int CurrentPart() const noexcept { return currentPart; }
    const std::vector<int>& PartList() const noexcept { return parts; }
    static State StateOf(int step);
    static juce::String PartName(int part);

private:
    State ReportedState(int s) const override { return StateOf(s); }
    bool SameReceiverPresent();
    void OpenHandle();
    void ResetFromNormalMode();
    void NextPart();
    bool StartFirmwareUpdate();
    bool OtaProgramFile();
    void ReportProgress(double value);
    void EndUpdate(int finalState);

    std::uint8_t commandAnswer[16] {};
    std::uint32_t transferOffset = 0;
    int failures = 0;
    int returns = 0;
    std::unique_ptr<juce::ZipFile> archive;
    int currentPart = 0;
    std::vector<int> parts;
    bool forced = false;
    // Parts that could not be updated in this update.
    juce::StringArray leftBehind;
    double progressNow = 0.0;
};

// Report-1 exchanges of the small system: always awaited, answer byte 1 'A'.
bool sendFennikCommand(std::uint8_t command, int deviceId, HidDevices& devices, std::uint8_t* answer,
                       platform::Clock& clock = platform::systemClock());
bool sendFennikCommandWithArgument(std::uint8_t command, std::uint8_t argument, int deviceId, int timeoutMs,
                                   HidDevices& devices, std::uint8_t* answer,
                                   platform::Clock& clock = platform::systemClock());
