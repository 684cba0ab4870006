// Returns a wireless receiver or transmitter to its factory settings: sends it, one command per
// step, the fixed list of default settings of its device type (the name erased, the gain
// presets restored, each setting at its default) and, on most models, a final report-1 command:
// the storage format on transmitters, command 82 on receivers. `progress` is the fraction of
// the list sent.
//
// A step machine on a time-slice thread (the engine's "Tessiv Background"): a step every
// 500 ms (the Cinvar transmitter waits 4000 ms before its first), the whole job within
// 16000 ms of `Start` on the job's clock. A receiver's own gain-preset file is deleted when the
// reset starts. The end is posted to the message thread: the job leaves the thread, `deviceId`
// returns to -1, then `finished` is emitted with 4 (done) or 3 (failed).
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <memory>
#include <vector>

// One default command: the report's bytes after its report id (zero past `data`), and whether
// the device's answer (echoing data[0], 'A' in byte 1) is awaited.
struct ResetCommand
{
    std::uint8_t reportId = 9;
    std::uint8_t length = 27;
    std::array<std::uint8_t, 27> data {};
    bool expectAnswer = true;
};

class LumoFactoryResetter : public juce::TimeSliceClient
{
public:
    enum State : int
    {
        Idle = 0,
        WaitingForDevice = 1,
        Sending = 2,
        Failed = 3,
        Done = 4
    };

    static constexpr int sliceMs = 500;
    static constexpr int firstStepDelayMs = 4000;
    static constexpr std::uint32_t jobLimitMs = 16000;
    static constexpr int answerTimeoutMs = 2000;

    LumoFactoryResetter(HidDevices& devices, juce::TimeSliceThread& thread,
                        platform::Clock& clock = platform::systemClock());
    ~LumoFactoryResetter() override;

    Property_Base<int> deviceId { -1 };
    sigslot::signal_st<State> started;
    sigslot::signal_st<State> finished;
    Property_Base<double> progress { 0.0 };

    // Message thread; set `deviceId` first.
    void Start();
    int useTimeSlice() override;

    State GetState() const noexcept { return (State) state.load(); }
    int GetDeviceType() const noexcept { return deviceType.load(); }

    // Where the receivers' gain-preset files are; the settings folder unless set.
    void SetPresetFolder(const juce::File& folder) { presetFolder = folder; }

    // The default commands of a device type (BaseSessionInfo::Type); empty for a type without.
    static const std::vector<ResetCommand>& CommandsFor(int deviceType);

private:
    void OnDeviceIdChanged(int id);
    int StepSending();
    void finish(State final);

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    platform::Clock& clock;
    std::atomic<int> state { Idle };
    std::atomic<std::uint32_t> stepStamp;
    std::atomic<int> deviceType { 0 };
    std::atomic<int> workingDeviceId { -1 };
    std::atomic<bool> delayFirstStep { false };
    int nextCommand = 0;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    juce::File presetFolder;
    SelfReference selfReference;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoFactoryResetter)
};

// Compiled once, in DeviceValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, LumoFactoryResetter::State)
