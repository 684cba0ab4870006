// The "Video" tab of the video console's device configuration: four sub-pages over the whole
// page, one shown at a time by `mode`: the outputs (what HDMI A, HDMI B and USB 1 carry), the
// frame rate, the switching mode and the recording mode. The page owns the alert look through
// which every question of its sub-pages is drawn.
//
// Each sub-page binds on every change of the current device, to a present console only: a page
// that names none binds nothing and its clicks write nothing. Nothing changes its own state on a
// click: a click sets the console's property, and the property's change moves the widgets (at
// once, and again when the console reports). Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/AlertWindowLookAndFeel.h"
#include "ui/kit/LookAndFeelWithGradients.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/VideoOutputItem.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CambrelVideoPanel : public juce::Component
{
public:
    enum class Mode : int
    {
        outputs = 0,
        frameRate = 1,
        switchingMode = 2,
        recordingMode = 3
    };

    // HDMI A, HDMI B and USB 1. HDMI A is the console's output 2 and HDMI B its output 1. The
    // preview cannot be chosen while the console switches instantly.
    class HDMIPanel : public juce::Component
    {
    public:
        HDMIPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~HDMIPanel() override;

        void resized() override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnSwitchingModeChanged(CambrelInfo::SwitchingModeType mode);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        VideoOutputItem hdmiA, hdmiB, usb1;
        std::vector<sigslot::scoped_connection> connections;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(HDMIPanel)
    };

    // One button per supported rate; the console's rate is white. A change interrupts the
    // console, so it is confirmed first; above 30 fps it is refused while ISO recording is on
    // (unless the console's update mode is 3). No button works while recording or live.
    class FrameRatePanel : public juce::Component
    {
    public:
        FrameRatePanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~FrameRatePanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnFrameRateChanged(int rate);
        void UpdateEnabled();
        void RateClicked(int key);

        // "23.98fps", "24fps", ...
        static juce::String rateText(float rate);
        // Whether the console may go to `key` as far as ISO recording goes.
        static bool rateAllowed(int key, bool isoRecording, bool liftFlag) noexcept;

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        std::vector<std::unique_ptr<OwnerToggledButton<juce::TextButton>>> rateButtons;
        std::unique_ptr<juce::Drawable> warningIcon;
        const juce::Identifier keyID { "keyID" };
        sigslot::scoped_connection frameRateLink, recordLink, liveLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FrameRatePanel)
    };

    // Instant or studio switching.
    class SwitchingPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        SwitchingPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~SwitchingPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnSwitchingModeChanged(CambrelInfo::SwitchingModeType mode);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        ToggleWithHold instantToggle { nullptr, 0 };
        juce::Label instantLabel;
        std::unique_ptr<juce::Drawable> instantIcon;
        ToggleWithHold studioToggle { nullptr, 0 };
        juce::Label studioLabel;
        std::unique_ptr<juce::Drawable> studioIcon;
        sigslot::scoped_connection switchingModeLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SwitchingPanel)
    };

    // ISO recording (every input and the program as tracks of their own; refused above 30 fps
    // unless the update mode is 3) and the program's recording quality. Both are locked while
    // the console records.
    class RecordingPanel : public juce::Component, public juce::Button::Listener
    {
    public:
        RecordingPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
        ~RecordingPanel() override;

        void paint(juce::Graphics&) override;
        void resized() override;
        void buttonClicked(juce::Button*) override;
        void OnTargetChanged(BaseSessionInfo::UID uid);
        void OnIsoChanged(bool on);
        void OnRecordChanged(bool recording);
        void OnQualityChanged(CambrelInfo::PgmRecordQuality quality);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& currentDevice;
        juce::Label title;
        juce::Label isoLabel;
        OwnerToggledButton<juce::ToggleButton> isoSwitch;
        juce::Label qualityLabel;
        OwnerToggledButton<juce::TextButton> normalButton, highButton;
        LookAndFeelWithGradients gradientLook;
        int quality = 0;
        sigslot::scoped_connection isoLink, recordLink, qualityLink;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecordingPanel)
    };

    CambrelVideoPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentDevice);
    ~CambrelVideoPanel() override;

    void resized() override;
    void ShowMode(Mode mode);

    Property_Base<Mode> mode { Mode::outputs };
    std::unique_ptr<HDMIPanel> hdmiPanel;
    std::unique_ptr<FrameRatePanel> frameRatePanel;
    std::unique_ptr<SwitchingPanel> switchingPanel;
    std::unique_ptr<RecordingPanel> recordingPanel;
    std::unique_ptr<AlertWindowLookAndFeel> alertLook;

private:
    std::vector<sigslot::scoped_connection> ownLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelVideoPanel)
};

