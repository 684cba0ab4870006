// Erases a recording transmitter's on-board storage with the report-1 format command
// [74, 1, 0 x 6] (answered [74, 'A']), then waits until the transmitter is listed again.
//
// A step machine on a time-slice thread (the engine's "Tessiv Background"): a step every
// 500 ms, the whole job within 4000 ms of `Start` on the job's clock. The end is posted to the
// message thread: the job leaves the thread, `deviceId` returns to -1, then `finished` is
// emitted with 5 (done) or 4 (failed).
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <memory>

class LumoDiskFormatter : public juce::TimeSliceClient
{
public:
    enum State : int
    {
        Idle = 0,
        CheckingDevice = 1,
        Formatting = 2,
        WaitingForDevice = 3,
        Failed = 4,
        Done = 5
    };

    static constexpr int sliceMs = 500;
    static constexpr std::uint32_t jobLimitMs = 4000;
    static constexpr int formatCommandLength = 8;

    LumoDiskFormatter(HidDevices& devices, juce::TimeSliceThread& thread,
                      platform::Clock& clock = platform::systemClock());
    ~LumoDiskFormatter() override;

    Property_Base<int> deviceId { -1 };
    sigslot::signal_st<State> started;
    sigslot::signal_st<State> finished;

    // Message thread.
    void Start(int id);
    int useTimeSlice() override;

    State GetState() const noexcept { return (State) state.load(); }

    // The transmitters whose storage can be formatted.
    static bool CanFormat(std::uint16_t productId) noexcept;

private:
    bool listedAndFormattable() const;
    void finish(State final);

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    platform::Clock& clock;
    std::atomic<int> state { Idle };
    std::atomic<int> workingDeviceId { -1 };
    std::atomic<std::uint32_t> stepStamp;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    SelfReference selfReference;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoDiskFormatter)
};

// Compiled once, in DeviceValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, LumoDiskFormatter::State)
