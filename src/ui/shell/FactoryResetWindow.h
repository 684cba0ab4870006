// The window that resets one device to its factory state.
//
// It insists on exactly one connected device of the maker: it asks the user to unplug
// everything, then to plug in the device to reset, shows its picture, name and version, asks
// for confirmation, and runs the reset in two phases:
//   1. the firmware phase, through the application's firmware updater; a device whose updater
//      has no such phase (no updater, or no image to write) goes straight on to phase 2, and an
//      updater that says nothing within `confirmLimitMs` of "I'm Sure" ends the reset Failed;
//   2. the settings phase by device type: the wireless job for receivers and transmitters, the
//      default settings written through the session for the USB microphones (within
//      `defaultsLimitMs` of the device's entry becoming ready), nothing for other devices.
//
// States (FactoryResetComponent::State):
//   UnplugAll -> ConnectDevice (no device left) -> ReadyToReset (exactly one) or UnplugAll (two
//   or more); ReadyToReset -> Confirm ("Factory Reset"); Confirm -> UpdatingFirmware (the
//   updater's first word after "I'm Sure") -> Resetting (wireless job started) -> Complete or
//   Failed. Device counts are ignored from UpdatingFirmware on.
//
// Its waits read the `platform::Clock` it is given. A device whose reset failed stays held back
// by the session until the window closes; one that completed is released at once. The window
// is a desktop window of its own that neither Escape nor a close request dismisses; its owner
// opens it with Open and it closes itself on "Cancel" or "Done!". Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "session/BaseSessionInfo.h"
#include "transport/HidDevices.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

class FirmwareUpdater;
class LumoFactoryResetter;
class TessivSession;
struct SessionInfo;

class FactoryResetComponent : public juce::Component, public juce::Button::Listener, public juce::Timer
{
public:
    enum State : int
    {
        UnplugAll = 0,
        ConnectDevice = 1,
        ReadyToReset = 2,
        Confirm = 3,
        UpdatingFirmware = 4,
        Resetting = 5,
        Failed = 6,
        Complete = 7
    };

    static constexpr int timerIntervalMs = 100;
    // The USB microphones' entry must be ready this soon after the firmware phase.
    static constexpr int defaultsLimitMs = 15000;
    // The firmware updater must answer "I'm Sure" this soon.
    static constexpr int confirmLimitMs = 15000;

    FactoryResetComponent(HidDevices& hidDevices, LumoFactoryResetter& resetter, FirmwareUpdater& updater,
                          TessivSession& session, Property_Base<bool>& busy,
                          platform::Clock& clock = platform::systemClock());
    ~FactoryResetComponent() override;

    Property_Base<State> state { ConnectDevice };
    sigslot::signal_st<> closeRequested;

    void buttonClicked(juce::Button* button) override;
    void timerCallback() override;
    void paint(juce::Graphics& g) override;
    void resized() override;
    void lookAndFeelChanged() override;

    // The devices that count: every HID device but the products 101 and 103.
    std::vector<int> EligibleDevices() const;
    // The first of them with a description (kept in `targetInfo`); 0 when none.
    int FirstEligibleDevice();
    void OnDeviceCountChanged();
    void OnFirmwareFinished(int result);
    void OnStateChanged(State s);
    // The session takes the device again whose reset failed (the window is closing).
    void ReleaseFailedDevice();
    // Goes on to the settings phase without a firmware phase.
    void SkipFirmwarePhase();
    // The USB microphone's default settings, written into its entry's record by the type of
    // `target`; each through its property, so that the bound model sends what changed.
    void WriteDefaults(SessionInfo& record);

    HidDevices& hidDevices;
    LumoFactoryResetter& resetter;
    FirmwareUpdater& firmwareUpdater;
    TessivSession& session;
    Property_Base<bool>& busy;
    platform::Clock& clock;

    juce::Component mainPage;
    juce::Label title;
    juce::TextEditor message;
    juce::Label deviceName;
    juce::Label deviceVersion;
    juce::TextButton cancelButton;
    juce::TextButton imSureButton;
    juce::TextButton factoryResetButton;
    juce::TextButton doneButton;
    juce::Component progressPage;
    juce::Label progressTitle;
    juce::Label progressMessage;
    double progress = 0.0;
    juce::ProgressBar progressBar { progress };
    juce::Label statusLabel;
    std::unique_ptr<juce::Drawable> devicePicture;

    BaseSessionInfo::UID target = BaseSessionInfo::noDevice;
    std::optional<HidDeviceInfo> targetInfo;
    std::int64_t defaultsStartMs = 0;
    // Between "I'm Sure" and the end of the firmware phase.
    bool awaitingFirmware = false;
    std::int64_t confirmStartMs = 0;
    bool writingDefaults = false;
    // The id of the device whose reset failed; -1 for none.
    int failedHidId = -1;

private:
    std::unique_ptr<juce::Drawable> BuildPicture(State s, int deviceId);
    void StartFirmwarePhase();

    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection deviceAdded, deviceRemoved;
    // Tells posted reactions whether the component still lives.
    std::shared_ptr<FactoryResetComponent*> alive;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FactoryResetComponent)
};

class FactoryResetWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    FactoryResetWindow(HidDevices& hidDevices, LumoFactoryResetter& resetter, FirmwareUpdater& updater,
                       TessivSession& session, platform::Clock& clock = platform::systemClock());
    ~FactoryResetWindow() override;

    // True while the window is on screen.
    Property_Base<bool> open { false };
    // True during the firmware and settings phases.
    Property_Base<bool> busy { false };

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;

    // Comes over the window that shows `centreOver` (the main window), also when the application
    // has no active window.
    void Open(juce::Component* centreOver = nullptr);
    void Close();

    FactoryResetComponent& getComponent() noexcept { return *component; }

private:
    HidDevices& hidDevices;
    std::unique_ptr<FactoryResetComponent> component;
    sigslot::scoped_connection closeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FactoryResetWindow)
};
