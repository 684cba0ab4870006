// The prompt about the on-board recordings of the professional and third-generation wireless
// transmitters (types 11 and 12).
//
// It opens by itself when the session lists such a transmitter out of its charge case whose
// storage has not been asked for (`TessivSession::transmittersOutOfCase`), and recommends the
// charge case. "Continue" asks each listed transmitter for its storage (its mass-storage state
// becomes `requested`, unless it has `ended`) and, when such a transmitter is the only device
// present, makes it the current device. "Don't ask me again" stores "DontAskAutomount"; from
// then on "Continue"'s work is done at once whenever the list fills, without the prompt. Every
// show and hide unticks the box. A desktop window of its own that neither Escape nor a close
// request dismisses; `shown` shows and hides it. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/TessivLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class ApplicationSettings;
class TessivSession;

class OnboardRecordingsComponent : public juce::Component, public juce::Button::Listener
{
public:
    OnboardRecordingsComponent(TessivSession& session, ApplicationSettings& settings,
                               Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<bool>& shown);
    ~OnboardRecordingsComponent() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void buttonClicked(juce::Button* button) override;

    void OnCandidatesChanged(const std::vector<BaseSessionInfo::UID>& candidates);
    void OpenStorageAccess();

    TessivSession& session;
    ApplicationSettings& settings;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<bool>& shown;
    juce::ToggleButton dontAskToggle { "Don't ask me again" };
    juce::TextButton continueButton { "Continue" };

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnboardRecordingsComponent)
};

class OnboardRecordingsWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    // A title bar of the content's colour, without text or buttons.
    class LookAndFeel : public TessivLookAndFeel
    {
    public:
        LookAndFeel() = default;
        [[gnu::noinline]] ~LookAndFeel() override; // see TessivLookAndFeel.h
        void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                        int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    };

    // Shown, it comes over the window that shows `centreOver` (the main window), also when the
    // application has no active window.
    OnboardRecordingsWindow(TessivSession& session, ApplicationSettings& settings,
                            Property_Base<BaseSessionInfo::UID>& currentDevice, juce::Component* centreOver = nullptr);
    ~OnboardRecordingsWindow() override;

    Property_Base<bool> shown { false };

    int getDesktopWindowStyleFlags() const override;
    void closeButtonPressed() override;
    void OnShownChanged(bool value);

    OnboardRecordingsComponent& getComponent() noexcept { return *component; }

private:
    std::unique_ptr<OnboardRecordingsComponent> component;
    std::unique_ptr<LookAndFeel> look;
    juce::Component::SafePointer<juce::Component> centreOver;
    sigslot::scoped_connection shownConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnboardRecordingsWindow)
};
