// The wireless diagnostics: a tool window that walks the user through a self-test of the
// wireless units, one at a time. It asks for every unit to be unplugged, waits for exactly one
// receiver (RX) or transmitter (TX), checks its firmware integrity and its memory and settings,
// tests its buttons one by one, and keeps one result per tested unit; after any number of units
// it shows a report and a closing page with the problems found.
//
// The content's mode (`mode`, guarded by its recursive mutex so that a slot of the mode may set
// it again) decides which of the seven panels shows:
//
//   Prompt -> WaitForDevice ("I have all my devices ready") or Warning ("I don't have all of
//   my devices"); Warning -> Prompt ("Go Back") or closed ("Exit Diagnostics");
//   WaitForDevice -> FirmwareCheck ("Begin", offered for exactly one unit that needs no update,
//   once every unit was unplugged), closed ("Cancel"), closed and the firmware window asked for
//   ("Update Now"); FirmwareCheck -> MemoryCheck -> ButtonTest while the unit stays, Report when
//   it goes; ButtonTest -> Report after the last button or a failure; Report -> WaitForDevice
//   or Done; Done -> closed ("Close").
//
// The checks run in the engine's LumoChecker on its own thread, which posts its progress and its
// end to the message thread. "Stop" and "Skip" cancel the running check without waiting. Every
// opening starts afresh (prompt, no results); closing discards the run. The window has no
// title-bar buttons and its close button and Escape do nothing: it closes from its panels only.
// "Contact Support" opens the maker's support page through the URL launcher. Message thread.
#pragma once

#include "core/Property_Base.h"
#include "platform/Clock.h"
#include "ui/kit/AccessibleControl.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class HidDevices;
class LumoChecker;
class Session;

class WirelessDiagnosticsComponent : public juce::Component
{
public:
    enum ModeType : int
    {
        Prompt = 0,
        Warning = 1,
        WaitForDevice = 2,
        FirmwareCheck = 3,
        MemoryCheck = 4,
        ButtonTest = 5,
        Report = 6,
        Done = 7
    };

    // One tested unit's results. A step's optional is empty when the step did not run (or was
    // stopped or skipped), an empty list when it passed, the checker's texts when it failed.
    struct Info
    {
        std::int64_t testedAt = 0;
        juce::String name;
        std::optional<juce::StringArray> firmwareErrors, memoryErrors, buttonErrors;
    };

    enum ButtonType : int
    {
        PowerButton = 0,
        MuteButton = 1,
        PairButton = 2,
        LeftNavigation = 3,
        RightNavigation = 4,
        Record = 5
    };

    using Mode = Property_Base<std::recursive_mutex, ModeType>;
    using Results = std::map<int, Info>;

    // `clock` stamps when each unit was tested (the system's steady clock when null).
    WirelessDiagnosticsComponent(HidDevices& hidDevices, Session& session, LumoChecker& checker,
                                 sigslot::signal_st<>& openFirmwareUpdater, Property_Base<bool>& windowShown,
                                 platform::Clock* clock = nullptr);
    ~WirelessDiagnosticsComponent() override;

    // The wireless units that can be tested, in HID id order: receivers and transmitters of the
    // maker that the HID layer describes.
    static std::vector<int> getDiagnosableDeviceIds(HidDevices& hidDevices, Session& session);
    // The unit's product name with " RX" or " TX" (none for the interview microphone, 99).
    static juce::String unitName(HidDevices& hidDevices, int id);
    static bool isReceiverProduct(int productId);
    static juce::String buttonName(ButtonType b);
    // Sets the mode under its lock (nothing when it is already there).
    static void setMode(Mode& mode, ModeType m);

    class PromptPanel;
    class WarningPanel;
    class WaitForDevicePanel;
    class IntegrityCheckPanel;
    class ButtonTestPanel;
    class ReportPanel;
    class DonePanel;

    Mode mode { Prompt };
    Property_Base<int> currentDevice { -1 };
    sigslot::signal_st<> closeRequested;
    HidDevices& hidDevices;
    Session& session;
    Results results;
    std::unique_ptr<juce::Drawable> header;

    std::unique_ptr<PromptPanel> promptPanel;
    std::unique_ptr<WarningPanel> warningPanel;
    std::unique_ptr<WaitForDevicePanel> waitForDevicePanel;
    std::unique_ptr<IntegrityCheckPanel> integrityCheckPanel;
    std::unique_ptr<ButtonTestPanel> buttonTestPanel;
    std::unique_ptr<ReportPanel> reportPanel;
    std::unique_ptr<DonePanel> donePanel;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void OnShownChanged(bool shown);
    void OnModeChanged(ModeType m);
    void OnModeChanging(ModeType m);

    sigslot::scoped_connection modeChangedConnection, modeChangingConnection, shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessDiagnosticsComponent)
};

class WirelessDiagnosticsWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    WirelessDiagnosticsWindow(HidDevices& hid, Session& session, LumoChecker& checker,
                              sigslot::signal_st<>& openFirmwareUpdater, platform::Clock* clock = nullptr);
    ~WirelessDiagnosticsWindow() override;

    // True while the window is on the screen.
    Property_Base<bool> shown { false };

    WirelessDiagnosticsComponent& Content() noexcept { return *content; }

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override {}

private:
    std::unique_ptr<WirelessDiagnosticsComponent> content;
    sigslot::scoped_connection closeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WirelessDiagnosticsWindow)
};
