// The "Audio" tab of the video console's device configuration: the console's audio outputs, one
// sub-page at a time by `mode` while `shown`: the type of headphones on each of the two outputs,
// the monitor output's fixed level, the multitrack modes of the recordings and of USB, and
// whether the HDMI output carries the live mix.
//
// The headphones, monitor and multitrack sub-pages follow the current device from its first
// change after they are built, shown or not; the HDMI sub-page binds only while shown. Each binds
// to a present console only: a page that names none binds nothing and writes nothing. A click
// sets the console's property and the property's change moves the widgets. Changes that raise
// the headphone level or interrupt USB 1 are confirmed first. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/kit/LookAndFeelWithGradients.h"
#include "ui/processing/ToggleWithHold.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

class Session;

class CambrelOutputsPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        Headphones = 1,
        Monitor = 2,
        Multitrack = 3,
        HdmiOutput = 4
    };

    // Two rows of three headphone types; leaving the high-sensitivity type is confirmed first.
    class HeadphonesPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        // A headphone type's picture: white when chosen, black in a grey rim otherwise.
        class Button : public juce::Button
        {
        public:
            explicit Button(int type);
            ~Button() override;
            void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

            const int type;
            std::unique_ptr<juce::Drawable> image;
            int imageWidth = 0, imageHeight = 0;

            JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(Button)
        };

        HeadphonesPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~HeadphonesPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnPhones1TypeChanged(CambrelInfo::HeadphoneType type);
        void OnPhones2TypeChanged(CambrelInfo::HeadphoneType type);

        // Whether choosing `chosen` on an output now at `current` raises the level, and so asks.
        static bool asksFirst(CambrelInfo::HeadphoneType current, CambrelInfo::HeadphoneType chosen) noexcept;

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        std::array<std::unique_ptr<Button>, 6> buttons; // output 1 types 0-2, then output 2
        AlertWindowLookAndFeel alertLook;
        sigslot::scoped_connection targetLink, phones1Link, phones2Link;

    private:
        void ShowRow(int row, CambrelInfo::HeadphoneType type);

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HeadphonesPanel)
    };

    // "Fixed Output Level": the monitor output at line level.
    class MonitorPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        MonitorPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~MonitorPanel() override;

        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnFixedLevelChanged(bool fixed);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        ToggleWithHold fixedLevelSwitch { nullptr, 0 };
        juce::Label title;
        juce::TextEditor description;
        sigslot::scoped_connection targetLink, fixedLevelLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MonitorPanel)
    };

    // The multitrack mode ("Off", "Pre-fader", "Post-fader") of the recordings or of USB, chosen
    // by two tabs; pre-fader offers "Bypass Processing". Locked while recording or live.
    class MultitrackPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        enum class Mode : int
        {
            Recording = 0,
            Usb = 1
        };

        MultitrackPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~MultitrackPanel() override;

        void mouseDown(const juce::MouseEvent&) override;
        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnModeChanged(Mode mode);
        void UpdateControls();
        void OnRecBypassChanged(bool bypass);
        void OnUsbBypassChanged(bool bypass);

        // Whether setting USB's multitrack mode from `current` to `chosen` interrupts USB 1 and
        // so asks first: switching it off, or on from off.
        static bool asksFirst(CambrelInfo::MultitrackType current, CambrelInfo::MultitrackType chosen) noexcept;

        Property_Base<Mode> mode { Mode::Recording };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        OwnerToggledButton<juce::TextButton> recordingButton, usbButton, offButton, preFaderButton, postFaderButton;
        std::unique_ptr<juce::Drawable> warningIcon;
        ToggleWithHold recBypassSwitch { nullptr, 0 };
        ToggleWithHold usbBypassSwitch { nullptr, 0 };
        juce::Label bypassLabel;
        LookAndFeelWithGradients buttonLook;
        AlertWindowLookAndFeel alertLook;
        int shownMode = 0;
        std::array<sigslot::scoped_connection, 6> links;

    private:
        void ApplyEnabled();
        Property_Base<CambrelInfo::MultitrackType>& MultitrackOf(CambrelInfo& info) const;
        sigslot::scoped_connection modeLink, targetLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultitrackPanel)
    };

    // "Off" or "LIVE MIX" on the HDMI output; bound only while shown.
    class HDMIOutputPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        HDMIOutputPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~HDMIOutputPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnShownChanged(bool shown);
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnHdmiOutEnabledChanged(bool enabled);

        Property_Base<bool> shown { false };
        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        OwnerToggledButton<juce::TextButton> offButton, liveMixButton;
        LookAndFeelWithGradients look;
        sigslot::scoped_connection targetLink, hdmiOutEnabledLink;

    private:
        sigslot::scoped_connection shownLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HDMIOutputPanel)
    };

    CambrelOutputsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelOutputsPanel() override;

    void resized() override;
    void OnShownChanged(bool shown);
    void OnModeChanged(Mode mode);

    Property_Base<bool> shown { false };
    Property_Base<Mode> mode { Mode::Headphones };
    std::unique_ptr<HeadphonesPanel> headphones;
    std::unique_ptr<MonitorPanel> monitor;
    std::unique_ptr<MultitrackPanel> multitrack;
    std::unique_ptr<HDMIOutputPanel> hdmiOutput;

private:
    void ShowSubPage(int m);

    std::vector<sigslot::scoped_connection> ownLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelOutputsPanel)
};

