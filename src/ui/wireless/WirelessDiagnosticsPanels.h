// The seven panels of the wireless diagnostics (WirelessDiagnosticsWindow.h), each 445 x 221
// under the wizard's header. They reach each other only through the wizard's mode, current
// unit and result map. Message thread.
#pragma once

#include "ui/wireless/WirelessDiagnosticsWindow.h"

// The wizard's first page. Its two buttons only write the mode, and the wizard swaps the pages in
// response.
class WirelessDiagnosticsComponent::PromptPanel : public juce::Component
{
public:
    explicit PromptPanel(Mode& mode);
    void paint(juce::Graphics&) override;
    void resized() override;

    juce::TextButton readyButton, notReadyButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PromptPanel)
};

// Reached from the first page when units are missing. It leads back to that page or asks the
// wizard's window to close.
class WirelessDiagnosticsComponent::WarningPanel : public juce::Component
{
public:
    WarningPanel(Mode& mode, sigslot::signal_st<>& closeRequested);
    void paint(juce::Graphics&) override;
    void resized() override;

    std::unique_ptr<juce::Drawable> icon;
    juce::TextButton goBackButton, exitButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WarningPanel)
};

// Waits until exactly one diagnosable unit is attached, after having seen none, and then offers
// either to begin or to update the firmware. It listens for devices only while shown is true.
class WirelessDiagnosticsComponent::WaitForDevicePanel : public juce::Component
{
public:
    WaitForDevicePanel(HidDevices& hidDevices, Session& session, sigslot::signal_st<>& closeRequested, Mode& mode,
                       sigslot::signal_st<>& openFirmwareUpdater);

    Property_Base<bool> shown { false };
    // The diagnosable units attached now. Refreshing writes this property, and its changed signal
    // redraws the panel.
    Property_Base<std::vector<int>> devices;

    void RefreshDevices();
    void OnDevicesChanged(std::vector<int> ids);
    void paint(juce::Graphics&) override;
    void resized() override;

    HidDevices& hidDevices;
    Session& session;
    juce::TextButton cancelButton, beginButton, updateButton;
    juce::String message, deviceName, versionText;
    std::unique_ptr<juce::Drawable> picture;
    // Becomes true once the list has been empty since the panel was shown. Until then a single
    // attached unit is not accepted.
    bool sawNoDevice = false;

private:
    void OnShownChanged(bool shown);

    sigslot::scoped_connection addedConnection, removedConnection, devicesConnection, shownConnection, answerConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WaitForDevicePanel)
};

// Runs the firmware check and then the memory check in one panel, which stays shown across the
// change between the two modes. The shared checker does the work; this class starts it, files its
// errors and picks the next mode.
class WirelessDiagnosticsComponent::IntegrityCheckPanel : public juce::Component
{
public:
    IntegrityCheckPanel(HidDevices& hidDevices, LumoChecker& checker, Property_Base<int>& currentDevice, Mode& mode,
                        Results& results, platform::Clock& clock);

    Property_Base<bool> shown { false };

    void OnModeChanged();
    void OnCheckerStarted();
    void OnProgressChanged(double value);
    void OnCheckerFinished(int state);
    void paint(juce::Graphics&) override;
    void resized() override;

    HidDevices& hidDevices;
    LumoChecker& checker;
    Property_Base<int>& currentDevice;
    Mode& mode;
    Results& results;
    platform::Clock& clock;
    std::unique_ptr<juce::Drawable> firmwareIcon, memoryIcon;
    juce::String statusText;
    juce::TextButton stopButton;
    double progress = 0.0;
    // The bar keeps a reference to progress and polls it, so writing the number is enough to move
    // the bar. progress has to be declared before it.
    juce::ProgressBar progressBar { progress };

private:
    void OnShownChanged(bool shown);

    sigslot::scoped_connection modeConnection, startedConnection, finishedConnection, progressConnection,
        shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IntegrityCheckPanel)
};

// Tests a unit's buttons one at a time, starting with the power button. Setting currentButton
// while the panel is shown starts the test of that button.
class WirelessDiagnosticsComponent::ButtonTestPanel : public juce::Component
{
public:
    ButtonTestPanel(HidDevices& hidDevices, LumoChecker& checker, Mode& mode, Property_Base<int>& currentDevice,
                    Results& results, platform::Clock& clock);

    Property_Base<bool> shown { false };
    Property_Base<bool> helpShown { false };
    Property_Base<ButtonType> currentButton { PowerButton };

    void OnDeviceChanged();
    void OnHelpShownChanged(bool help);
    void OnButtonChanged(ButtonType b);
    void OnCheckerStarted();
    void OnCheckerFinished(int state);
    void paint(juce::Graphics&) override;
    void resized() override;

    // Where the arrow points for the current button: the drawable and the anchor in the panel.
    std::pair<const juce::Drawable*, juce::Point<int>> arrowFor() const;

    HidDevices& hidDevices;
    LumoChecker& checker;
    Mode& mode;
    Property_Base<int>& currentDevice;
    Results& results;
    platform::Clock& clock;
    std::unique_ptr<juce::Drawable> picture, arrowDown, arrowLeft, arrowUp;
    juce::TextButton notWorkingButton, skipButton, nothingHappensButton;
    // Set from the product id, it decides between "RX" and "TX" in the instruction and the place
    // of the power button's arrow.
    bool isReceiver = false;
    int productId = -1;
    // Buttons still to test, taken from the back, so the last entry comes first.
    std::vector<ButtonType> remainingButtons;

private:
    void OnShownChanged(bool shown);
    void StartCurrent();

    sigslot::scoped_connection deviceConnection, helpConnection, buttonConnection, startedConnection,
        finishedConnection, shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ButtonTestPanel)
};

// Lists the units tested so far and leads on to another unit or to the closing page. The rows are
// rebuilt whenever shown changes.
class WirelessDiagnosticsComponent::ReportPanel : public juce::Component
{
public:
    ReportPanel(Mode& mode, Results& results);
    ~ReportPanel() override;

    // One unit's row: its number and name, and its three results as coloured icons.
    class Item : public juce::Component
    {
    public:
        void paint(juce::Graphics&) override;

        juce::String text;
        std::unique_ptr<juce::Drawable> firmwareIcon, memoryIcon, buttonIcon;
    };

    Property_Base<bool> shown { false };

    void paint(juce::Graphics&) override;
    void resized() override;

    Results& results;
    // Owns the rows; the component below holds them only as children and the viewport shows that
    // component without owning it.
    std::list<std::unique_ptr<Item>> items;
    juce::Viewport viewport;
    juce::Component rows;
    juce::TextButton connectButton, finishedButton;

private:
    void OnShownChanged(bool shown);

    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ReportPanel)
};

// The closing page. It shows either the list of failed units or a tick, depending on hasIssues,
// which is worked out anew when the page is shown.
class WirelessDiagnosticsComponent::DonePanel : public juce::Component
{
public:
    DonePanel(Results& results, sigslot::signal_st<>& closeRequested);

    Property_Base<bool> shown { false };

    // The closing text: one line per unit with a failed step.
    static juce::String issuesText(const Results& results);

    void paint(juce::Graphics&) override;
    void resized() override;

    Results& results;
    juce::TextEditor issuesEditor;
    juce::TextButton contactButton, closeButton;
    bool hasIssues = false;

private:
    void OnShownChanged(bool shown);

    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DonePanel)
};

namespace diagnostics {
// The status colour of a step: grey not run, green passed, orange failed.
juce::Colour statusColour(const std::optional<juce::StringArray>& errors);
// The units in the order they were first tested.
std::vector<WirelessDiagnosticsComponent::Info> unitsInOrder(const WirelessDiagnosticsComponent::Results& results);
} // namespace diagnostics
