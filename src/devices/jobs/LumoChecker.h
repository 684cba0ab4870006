// The checks of the wireless diagnostics: the firmware check (the firmware-update and over-the-
// air update flags), the settings check (battery profile and RFID, an invalid RFID replaced by a
// random one) and the button test (one button at a time, through the device's button bridge).
// Findings are collected as texts in `errors`; the job ends in 19 (completed), 20 (cancelled)
// or 21 (aborted, the last error says why).
//
// A step machine on a time-slice thread (the engine's "Tessiv Background"): a step every 500 ms,
// every 1 ms while a button test runs. Each firmware or settings check lasts at least 5000 ms
// on the job's clock (state 18). The end is posted to the message thread: the job leaves the
// thread, `deviceId` returns to -1, `mode` to 3, then `finished` is emitted.
//
// The button test holds the transport's request lock while it reads the button reports (at
// most 10 ms per step, sleeping until a report comes), so a model polling the same device can
// neither take the button reports nor lose its answers to the test.
#pragma once

#include "core/Property_Base.h"
#include "devices/wireless/SelfReference.h"
#include "platform/Clock.h"
#include "transport/HidDevices.h"

#include <juce_core/juce_core.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

// One button test: the bridge switched on for the device, and what its state reports showed.
struct ButtonProbe
{
    static constexpr int reportLength = 36;
    static constexpr int bridgeAnswerTimeoutMs = 250;

    ButtonProbe(HidDevices& devices, int deviceId, platform::Clock& clock);
    ~ButtonProbe() { Release(); }
    ButtonProbe(const ButtonProbe&) = delete;
    ButtonProbe& operator=(const ButtonProbe&) = delete;

    // Report 9 [29, 0, on], answered [29, 'A'] within 250 ms.
    bool SetBridge(bool on);
    // Switches the bridge off when it was on and the device is still there; closes the device.
    void Release();
    // Reads state reports [28, 'A', buttons] for at most `windowMs`, holding the request lock
    // and sleeping until input comes; the first state report ends the window.
    void ReadWindow(int windowMs);

    HidDevices& devices;
    const int deviceId;
    platform::Clock& clock;
    std::unique_ptr<HidDevices::ScopedOpen> openHandle;
    bool bridgeEnabled = false;
    bool seenReleased = false;
    bool pressed = false;
    std::uint8_t bitIndex = 0;
    std::uint32_t pollStamp = 0;
    std::array<std::uint8_t, reportLength> request {};
    std::array<std::uint8_t, reportLength> answer {};
};

class LumoChecker : public juce::TimeSliceClient
{
public:
    enum State : int
    {
        Idle = 0,
        ReadUpdateFlag = 2,
        FirmwarePause = 3,
        ReadOtaFlag = 4,
        BatteryProfile = 5,
        ReadRfid = 6,
        WriteRfid = 7,
        ReadRfidAgain = 8,
        FirstButton = 11,
        LastButton = 16,
        WaitingForPress = 17,
        WaitingForMinimum = 18,
        Completed = 19,
        Cancelled = 20,
        Aborted = 21
    };

    enum Mode : int
    {
        FirmwareCheck = 0,
        SettingsCheck = 1,
        ButtonTest = 2,
        NoCheck = 3
    };

    enum ErrorCode : int
    {
        NotConnected = 0,
        CommsFailure = 1,
        UpdateFlagSet = 2,
        OtaRunning = 4,
        InvalidBatteryProfile = 5,
        InvalidRfid = 6,
        NoButtonBridge = 9,
        Unknown = 11
    };

    static constexpr int sliceMs = 500;
    static constexpr int buttonSliceMs = 1;
    static constexpr int buttonWindowMs = 10;
    static constexpr std::uint32_t minimumCheckMs = 5000;
    static constexpr int exchangeTimeoutMs = 2000;

    LumoChecker(HidDevices& devices, juce::TimeSliceThread& thread, platform::Clock& clock = platform::systemClock());
    ~LumoChecker() override;

    Property_Base<int> deviceId { -1 };
    sigslot::signal_st<> started;
    sigslot::signal_st<State> finished;
    Property_Base<double> progress { 0.0 };

    std::atomic<int> mode { NoCheck };
    std::atomic<bool> cancelRequested { false };
    // Written by the job while it runs; read by the pages after `finished`.
    juce::StringArray errors;

    // Message thread. (0, 2) firmware check, (1, 5) settings check, (2, 11 + button) button test
    // of button 0-5.
    void Start(int mode, int firstState);
    // Message thread: the next step ends the job with 20, at once.
    void Cancel();
    int useTimeSlice() override;

    State GetState() const noexcept { return (State) state.load(); }

    // The source of a new RFID; the system's random device unless set (before `Start`).
    void SetRandomSource(std::function<std::uint32_t()> source) { randomSource = std::move(source); }

    static juce::String ErrorText(int code);
    // Whether an RFID is usable: 0, 0xFFFFFFFF and 0xFFFF0000 are not.
    static bool IsValidRfid(std::uint32_t value) noexcept;
    // The bit of a button (state 11-16) in the state byte of a product.
    static std::uint8_t ButtonBit(std::uint16_t productId, bool known, int buttonState) noexcept;

private:
    void AddError(int code) { errors.add(ErrorText(code)); }
    bool IsDeviceConnected() const;
    int StepFirmware(int s);
    int UseTimeSliceSettings(int s);
    int StepButton(int s, int& delay);
    int StepMinimum(int s);
    void endJob();

    HidDevices& devices;
    juce::TimeSliceThread& thread;
    platform::Clock& clock;
    std::atomic<int> state { Idle };
    std::atomic<int> workingDeviceId { -1 };
    std::uint32_t checkStamp = 0;
    std::unique_ptr<ButtonProbe> probe;
    std::function<std::uint32_t()> randomSource;
    SelfReference selfReference;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoChecker)
};

// Report-1 checks of a wireless device, each opening the device for its exchange (2000 ms).
// Command 56: `updateFlag` = answer byte 2 is 0. Command 54: `otaRunning` = byte 2 is not 0.
bool readWirelessBootFlag56(int deviceId, bool& updateFlag, HidDevices& devices,
                            platform::Clock& clock = platform::systemClock());
bool readWirelessBootFlag54(int deviceId, bool& otaRunning, HidDevices& devices,
                            platform::Clock& clock = platform::systemClock());
// Command 119; when its answer byte 2 is not 0 (or it failed), command 118 with argument 0
// repairs the profile, and its success is the result.
bool checkBatteryProfile(int deviceId, HidDevices& devices, platform::Clock& clock = platform::systemClock());
// Report 15 [0, 0, 0, value little-endian, 0...], 62 bytes; answered 'A' within 2000 ms.
bool writeWirelessRfid(int deviceId, std::uint32_t value, HidDevices& devices,
                       platform::Clock& clock = platform::systemClock());

// Compiled once, in DeviceValueInstances.cpp.
TESSIV_SIGNAL_ST_INSTANCES(extern template, LumoChecker::State)
