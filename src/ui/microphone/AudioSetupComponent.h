// The audio setup page of the USB microphones with voice processing (types 27 and 28): a
// 780 x 422 sheet with the microphone's card, its input gain, and a processing area that shows
// either the Depth, Sparkle and Punch view or one of the four block panels. A type-28
// microphone in its 32-bit floating-point mode shows a notice over the processing area
// instead, and the view goes back to the simple one.
//
// The page follows the main window's current settings device while the overlay is open
// (`isOpen`), binding to a microphone of type 27 or 28. While bound, a 50 ms timer writes the
// shown view's controls to the microphone's records; each write compares first, so an idle
// page sends nothing. Closing unbinds and stops the timer. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/CloseButton.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/microphone/DepthSparklePunchPanel.h"
#include "ui/microphone/InputCompressorPanel.h"
#include "ui/microphone/InputHighPassPanel.h"
#include "ui/microphone/InputNoiseGatePanel.h"
#include "ui/microphone/InputSorvikExciterPanel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class AudioSetupComponent : public juce::Component, public juce::Timer
{
public:
    static constexpr int width = 780, height = 422;
    static constexpr int timerMs = 50;

    class InputGainPanel;
    class FloatModePanel;

    // The round back button with a white chevron: from a block panel back to the simple view.
    class BackButton : public juce::Button
    {
    public:
        BackButton();
        ~BackButton() override;
        void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    private:
        std::unique_ptr<juce::Drawable> chevron;
    };

    AudioSetupComponent(Session& session, Property_Base<bool>& isOpen,
                        Property_Base<BaseSessionInfo::UID>& currentSettingsDevice);
    ~AudioSetupComponent() override;

    void OnOpenChanged(bool open);
    void OnCurrentSettingsDeviceChanged(BaseSessionInfo::UID uid);
    void OnPanelChanged(InputProcessingPanel::PanelID id);
    void OnFloatModeChanged(bool floatMode);

    void timerCallback() override;
    void paint(juce::Graphics&) override;
    void resized() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice;
    CloseButton closeButton { {} };
    std::unique_ptr<juce::Drawable> devicePicture;
    juce::String deviceTitle;
    juce::String headerTitle;
    std::unique_ptr<InputGainPanel> inputGainPanel;
    std::unique_ptr<BackButton> backButton;
    std::unique_ptr<DepthSparklePunchPanel> depthSparklePunchPanel;
    std::unique_ptr<InputCompressorPanel> compressorPanel;
    std::unique_ptr<InputNoiseGatePanel> noiseGatePanel;
    std::unique_ptr<InputHighPassPanel> highPassPanel;
    std::unique_ptr<InputSorvikExciterPanel> exciterPanel;
    std::unique_ptr<FloatModePanel> floatModePanel;

private:
    sigslot::scoped_connection currentDeviceConnection, panelConnection, advancedConnection, floatModeConnection;
    sigslot::scoped_connection gainOpenConnection, openConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AudioSetupComponent)
};

// The notice over the processing area while a fifth-generation studio microphone runs in its
// 32-bit floating-point mode.
class AudioSetupComponent::FloatModePanel : public juce::Component
{
public:
    static const char* const notice;
    void paint(juce::Graphics&) override;
};

// The bound microphone's input gain, rounded to whole decibels, between a minus and a plus
// button that repeat while held; a click moves the gain by one step within its range.
class AudioSetupComponent::InputGainPanel : public juce::Component, public juce::Button::Listener
{
public:
    InputGainPanel(Session& session, Property_Base<BaseSessionInfo::UID>& currentSettingsDevice);
    ~InputGainPanel() override;

    void OnOpenChanged(bool open);
    void OnTargetChanged(BaseSessionInfo::UID);
    void OnTargetAboutToChange(BaseSessionInfo::UID);
    void OnGainChanged(float gain);
    void buttonClicked(juce::Button*) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    // g rounded half away from zero, as whole decibels.
    static juce::String gainTextOf(float g);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& currentSettingsDevice;
    ColouredDrawableButton minusButton { 0 };
    ColouredDrawableButton plusButton { 0 };
    juce::String gainText;

private:
    void ShowGain(float g);

    sigslot::scoped_connection deviceConnection, deviceChangingConnection, gainConnection;
};
