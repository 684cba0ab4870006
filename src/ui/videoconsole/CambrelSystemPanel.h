// The "System" tab of the video console's device configuration: network, date and time, USB 1,
// Bluetooth and device information, stacked over each other and shown one at a time by mode.
//
// The configuration writes the page's `shown` and `mode`; the page writes each sub-page's own
// `shown`, which binds that sub-page to the current device while it is set and unbinds it when
// it clears. A mode change binds the chosen sub-page even while the tab is hidden.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/ProgressSpinner.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>

class Session;
class FillComponent;
class CambrelNetworkPanel;
class CambrelBluetoothPanel;

class CambrelSystemPanel : public juce::Component
{
public:
    enum class Mode : int32_t
    {
        none = 0,
        network = 1,
        timeAndDate = 2,
        usb1 = 3,
        bluetooth = 4,
        info = 5,
    };

    // The console's date and clock, its 12/24-hour form and its time zone, with "Auto-detect"
    // taking the computer's zone and time. Asks the console for its time every second while
    // bound.
    class TimeAndDatePanel : public juce::Component,
                             public juce::Button::Listener,
                             public juce::ComboBox::Listener,
                             public juce::Timer
    {
    public:
        static constexpr int timeRequestMs = 1000;

        TimeAndDatePanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~TimeAndDatePanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void comboBoxChanged(juce::ComboBox*) override;
        void timerCallback() override;

        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void UpdateClock();
        void OnTimeZoneChanged(int row);
        void AutoDetect();

        // The computer's standard offset from UTC in minutes at `secondsSinceEpoch`, east
        // positive (daylight saving taken out), by the rules of the TZ in force.
        static int standardOffsetMinutes(std::int64_t secondsSinceEpoch);
        // The table row for the computer's zone at `secondsSinceEpoch`; -1 when none matches.
        static int detectedRow(std::int64_t secondsSinceEpoch);
        // "1 Jan 2025" and "5:05 PM" / "17:05" for `t` in local time.
        static juce::String dateText(juce::Time t);
        static juce::String clockText(juce::Time t, bool twentyFourHour);

        using juce::Timer::isTimerRunning;
        using juce::Timer::getTimerInterval;

        Property_Base<bool> shown { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        OwnerToggledButton<juce::ToggleButton> switch24H;
        juce::Label label24H;
        std::unique_ptr<FillComponent> divider;
        juce::Label zoneLabel;
        juce::ComboBox zoneBox;
        juce::TextButton autoDetectButton;
        juce::AttributedString clock;
        // The computer's wall clock, in milliseconds since the epoch.
        std::function<juce::int64()> wallClockMs = [] { return juce::Time::currentTimeMillis(); };

    private:
        sigslot::scoped_connection currentDeviceLink;
        std::array<sigslot::scoped_connection, 3> consoleLinks;
        sigslot::scoped_connection shownLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeAndDatePanel)
    };

    // What the console's USB 1 port is for: hosting devices or serving a computer.
    class Usb1Panel : public juce::Component, public juce::Button::Listener
    {
    public:
        Usb1Panel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~Usb1Panel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;

        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnUsbRoleChanged(CambrelInfo::UsbRoleType role);

        Property_Base<bool> shown { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        ToggleWithHold devicesToggle { nullptr, 0 };
        juce::Label devicesLabel;
        ToggleWithHold computerToggle { nullptr, 0 };
        juce::Label computerLabel;
        std::unique_ptr<juce::Drawable> devicesIcon;
        std::unique_ptr<juce::Drawable> computerIcon;

    private:
        sigslot::scoped_connection currentDeviceLink;
        sigslot::scoped_connection roleLink;
        sigslot::scoped_connection shownLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Usb1Panel)
    };

    // The console's serial number and versions, the factory reset note, and the console's log
    // archives prepared on request and downloaded into a folder the user picks.
    class InfoPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        // The console's folder that holds the prepared archives.
        static constexpr const char* consoleLogsFolder = "/home/velmo/Documents/Quor/ZBL/";

        InfoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~InfoPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;

        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnLogsStateChanged(CambrelInfo::LogsStateType state);
        // Queues the archives' downloads into `folder`; the errors the SFTP client refused
        // them with, if any.
        juce::StringArray DownloadInto(const juce::File& folder);

        Property_Base<bool> shown { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        juce::DrawableButton logsButton { {}, juce::DrawableButton::ImageFitted };
        ProgressSpinner spinner;
        juce::String serialNumber;
        juce::String deviceFirmware;
        std::unique_ptr<AlertWindowLookAndFeel> look;
        bool logsRequested = false;
        juce::String logsFolder { consoleLogsFolder };
        // Asks for a folder; calls back with it, or with no file when the user cancels.
        std::function<void(std::function<void(const juce::File&)>)> chooseFolder;

    private:
        void OfferDownload();

        sigslot::scoped_connection currentDeviceLink;
        sigslot::scoped_connection logsStateLink;
        sigslot::scoped_connection shownLink;
        std::unique_ptr<juce::FileChooser> chooser;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InfoPanel)
    };

    CambrelSystemPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~CambrelSystemPanel() override;

    void resized() override;

    void OnShownChanged(bool shown);
    void OnModeChanged(Mode m);

    // Set while the System tab is chosen; shows or hides the page.
    Property_Base<bool> shown { false };
    // The chosen sub-page.
    Property_Base<Mode> mode { Mode::network };

    std::unique_ptr<TimeAndDatePanel> timeAndDatePanel;
    std::unique_ptr<CambrelNetworkPanel> networkPanel;
    std::unique_ptr<CambrelBluetoothPanel> bluetoothPanel;
    std::unique_ptr<Usb1Panel> usb1Panel;
    std::unique_ptr<InfoPanel> infoPanel;

private:
    void ShowSubPage(Mode page);

    sigslot::scoped_connection shownLink, modeLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSystemPanel)
};
