// The video console's network page, the "Network" sub-page of the System tab: a title (with the
// Wi-Fi switch in Wi-Fi mode) over a band that shows the Wi-Fi page or the Ethernet panel, and
// two mode buttons under it that choose between them. Each mode button's icon turns green while
// its link is up with an address.
//
// Every page here binds to the console of the current-device property only while its `shown`
// flag is set, and looks the console's record up again whenever it needs it. Clicks write into
// a present console only; with no console (or one that has gone) they write nothing.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/LookAndFeelWithGradients.h"
#include "ui/videoconsole/ProgressSpinner.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;

// One access point of a scan as a list row: its name, a signal icon by level and a lock when it
// is secured.
class WifiAccessPointItem : public juce::Button
{
public:
    explicit WifiAccessPointItem(const CambrelInfo::WifiAccessPoint& point);
    ~WifiAccessPointItem() override;

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    // The signal drawing's arcs for a level: -1 (none) at exactly 0, then 0 to 3.
    static int signalArcsFor(float level);

    const CambrelInfo::WifiAccessPoint point;
    std::unique_ptr<juce::Drawable> lockIcon;
    std::unique_ptr<juce::Drawable> signalIcon;
    float signalTopOffset = 0.0f;
    juce::Justification nameJustification { juce::Justification::centredLeft };
    bool drawsBackground = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WifiAccessPointItem)
};

// A password field with a "Show" button that reveals or masks its text.
class PasswordWidget : public juce::Component, public juce::TextEditor::Listener
{
public:
    PasswordWidget();
    ~PasswordWidget() override;

    void visibilityChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void OnShowChanged(bool show);

    Property_Base<bool> showPassword { false };
    sigslot::signal_st<> returnPressed;
    juce::TextEditor editor;
    juce::TextButton showButton;

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PasswordWidget)
};

class CambrelNetworkPanel : public juce::Component, public juce::Button::Listener
{
public:
    enum class ModeType : int
    {
        WiFi = 0,
        Ethernet = 1,
    };

    // The Wi-Fi page: a state machine whose state follows the console's Wi-Fi reports, with
    // the user's own states for searching and picking a network.
    class WifiPanel : public juce::Component, public juce::Button::Listener, public juce::Timer
    {
    public:
        enum class ModeType : int
        {
            JoinPrompt = 0,
            Searching = 1,
            Selected = 2,
            Joining = 3,
            JoinFailed = 4,
            NoAddress = 5,
            Joined = 6,
            NoConsole = 8,
        };

        static constexpr int scanIntervalMs = 5000;
        static constexpr int maxRetries = 3;

        WifiPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~WifiPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void timerCallback() override;

        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void UpdateMode();
        void OnModeChanged(ModeType m);
        void OnAddressChanged(const juce::String& address);
        void OnSsidChanged(const juce::String& name);
        void OnWifiScanComplete();
        void OnItemClicked(const CambrelInfo::WifiAccessPoint& point);

        // Connected first, then by falling level, then by name in code-point order.
        static bool comesBefore(const CambrelInfo::WifiAccessPoint& a, const CambrelInfo::WifiAccessPoint& b);
        // Whether firmware `version` needs the list followed on every change (older than
        // 1.0.3 build 624).
        static bool followsEveryListChange(const juce::String& version);
        // The colour the status icon takes in mode m.
        static juce::Colour iconColourFor(ModeType m);

        using juce::Timer::isTimerRunning;
        using juce::Timer::getTimerInterval;

        Property_Base<bool> shown { false };
        Property_Base<ModeType> mode { ModeType::NoConsole };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        std::unique_ptr<juce::Drawable> statusIcon;
        std::unique_ptr<juce::Drawable> crossIcon;
        juce::Label joinLabel;
        juce::TextButton searchButton;
        ProgressSpinner searchSpinner;
        juce::Label searchingLabel;
        std::vector<std::unique_ptr<WifiAccessPointItem>> items;
        juce::Viewport listViewport;
        juce::Component listContent;
        juce::Label selectionTitle;
        std::unique_ptr<WifiAccessPointItem> chosenItem;
        PasswordWidget passwordWidget;
        juce::TextButton cancelButton;
        juce::TextButton connectButton;
        juce::Label joiningLabel;
        ProgressSpinner joiningSpinner;
        juce::Label failureLabel;
        juce::TextButton okButton;
        juce::Label connectedLabel;
        juce::Label addressLabel;
        juce::TextButton retryButton;
        juce::TextButton networkButton;
        juce::TextButton disconnectButton;
        LookAndFeelWithGradients cancelLook;
        // The network the user picked from the list; what "Connect" and "Retry" send.
        CambrelInfo::WifiAccessPoint chosenAccessPoint;
        // The pass phrase of the last "Connect", kept for "Retry" only while the join it
        // started is under way, failed or has no address.
        juce::String pendingPassword;
        // The network name the console reports last.
        juce::String reportedSsid;
        int retryCount = 0;

    private:
        void ConnectRequest(bool retry);
        void ForgetPassword();

        sigslot::scoped_connection currentDeviceLink;
        std::array<sigslot::scoped_connection, 6> consoleLinks;
        sigslot::scoped_connection shownLink, modeLink, returnLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(WifiPanel)
    };

    // The wired link's state: a cable plug coloured by status, and the addresses once connected.
    class EthernetPanel : public juce::Component
    {
    public:
        EthernetPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~EthernetPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;

        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void UpdateStatus();

        // The text and colour shown for a status and address.
        struct Look
        {
            juce::String text;
            juce::Colour colour;
            bool connected;
        };
        static Look lookFor(CambrelInfo::ConnectionStatus status, const juce::String& address);

        Property_Base<bool> shown { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        std::unique_ptr<juce::Drawable> portIcon;
        std::unique_ptr<juce::Drawable> crossIcon;
        juce::Label statusLabel;
        int statusShown = 0;
        juce::String addressText, subnetText, gatewayText;

    private:
        sigslot::scoped_connection currentDeviceLink;
        std::array<sigslot::scoped_connection, 4> consoleLinks;
        sigslot::scoped_connection shownLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EthernetPanel)
    };

    // One of the two mode buttons: a square with the link's icon, framed in white while its
    // mode is chosen.
    class ModeButton : public juce::Button
    {
    public:
        ModeButton(Property_Base<ModeType>& mode, ModeType value);
        ~ModeButton() override;

        void paintButton(juce::Graphics&, bool highlighted, bool down) override;
        void OnModeChanged(ModeType m);
        void OnIconColourChanged(juce::Colour c);

        Property_Base<juce::Colour> iconColour { juce::Colour(0xffffffff) };
        Property_Base<ModeType>& mode;
        const ModeType value;
        std::unique_ptr<juce::Drawable> icon;

    private:
        sigslot::scoped_connection modeLink, colourLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ModeButton)
    };

    CambrelNetworkPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelNetworkPanel() override;

    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnShownChanged(bool shown);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnModeChanged(ModeType m);
    void OnWifiEnabledChanged(bool on);
    void UpdateModeButtonColours();

    Property_Base<bool> shown { false };
    Property_Base<ModeType> mode { ModeType::WiFi };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    juce::Label title;
    OwnerToggledButton<juce::ToggleButton> wifiSwitch;
    std::unique_ptr<WifiPanel> wifiPanel;
    std::unique_ptr<EthernetPanel> ethernetPanel;
    std::unique_ptr<ModeButton> wifiModeButton;
    juce::Label wifiCaption;
    std::unique_ptr<ModeButton> ethernetModeButton;
    juce::Label ethernetCaption;

private:
    sigslot::scoped_connection currentDeviceLink, modeLink;
    std::array<sigslot::scoped_connection, 5> consoleLinks;
    sigslot::scoped_connection shownLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelNetworkPanel)
};
