// Backs up everything a wireless transmitter recorded on board into a new folder on the user's
// desktop: switches the transmitter to USB mass-storage mode, waits for its volume, creates
// "BackUp <short date, short time>" (with "(2)", "(3)"... when the name is taken) and copies the
// whole volume into it. Nothing is erased, and the transmitter is left in mass-storage mode.
//
// A step machine on a time-slice thread (the engine's "Tessiv Background"): one step per slice,
// every 10 ms while registered. Limits, on the job's clock: 2000 ms for the transmitter's HID
// description, a fixed 3000 ms for it to re-enumerate, then 5000 ms for its volume. The copy
// follows no symbolic link and never writes outside the new folder (platform/FolderCopy.h); a
// copy that fails keeps what was copied and ends the job failed, with the reason in
// `GetFailure`. The end is posted to the message thread: the job leaves the thread,
// `deviceId` returns to -1, then `finished` is emitted with 6 (done) or 7 (failed).
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"
#include "transport/MassStorageVolume.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

class LumoBackUp : public juce::TimeSliceClient
{
public:
    enum State : int
    {
        Idle = 0,
        WaitingForDevice = 1,
        SwitchingToStorage = 2,
        WaitingForReenumeration = 3,
        FindingVolume = 4,
        Copying = 5,
        Done = 6,
        Failed = 7
    };

    static constexpr int sliceMs = 10;
    static constexpr std::uint32_t deviceLimitMs = 2000;
    static constexpr std::uint32_t reenumerationMs = 3000;
    static constexpr std::uint32_t volumeLimitMs = 5000;

    LumoBackUp(HidDevices& devices, juce::TimeSliceThread& thread, platform::Clock& clock = platform::systemClock());
    ~LumoBackUp() override;

    Property_Base<int> deviceId { -1 };
    sigslot::signal_st<> started;
    sigslot::signal_st<State> finished;

    // Message thread.
    void Start(int id);
    int useTimeSlice() override;

    State GetState() const noexcept { return (State) state.load(); }
    // The folder of the last back-up (kept after the end, also after a failed copy); empty
    // when none was created. Message thread, after `finished`.
    juce::String GetBackUpFolder() const { return backUpFolder; }
    // Why the last back-up failed; empty after one that succeeded.
    juce::String GetFailure() const { return failure; }
    juce::String GetSerialText() const { return serialText; }

    // Where volumes are looked for and, when set, the desktop folder and the wall clock the
    // folder is named after; the machine's own otherwise. Set before `Start`.
    void SetVolumeEnvironment(const MassStorageEnvironment& env) { volumes = env; }
    void SetDesktopFolder(const juce::File& folder) { desktopOverride = folder; }
    void SetWallClock(std::function<juce::int64()> millisecondsSinceEpoch) { wallClock = std::move(millisecondsSinceEpoch); }

    // "BackUp " and the short local date and time of `millisecondsSinceEpoch`, with every "/"
    // and ":" replaced by "-".
    static juce::String FolderNameFor(juce::int64 millisecondsSinceEpoch);

private:
    void stepWaitingForDevice();
    void stepSwitchingToStorage();
    void stepFindingVolume();
    void stepCopying();
    void finish(State final);
    bool createBackUpFolder();

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    platform::Clock& clock;
    std::atomic<int> state { Idle };
    std::atomic<int> workingDeviceId { -1 };
    // Touched by the job thread only while the job runs.
    juce::String serialText, volumePath, destination, pendingFailure;
    juce::String backUpFolder, failure;
    std::uint32_t stepStamp;

    MassStorageEnvironment volumes = MassStorageEnvironment::system();
    juce::File desktopOverride;
    std::function<juce::int64()> wallClock;
    SelfReference selfReference;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoBackUp)
};

// Compiled once, in DeviceValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, LumoBackUp::State)
