// The video console's automatic switching setup, shown over the settings entry page in UI mode
// 1: visible exactly while `shown` is true.
//
// Each time it is shown it starts on a two-page introduction ("Skip"/"Next", then "Back", "Do not
// show again" and "Get Started"), or directly on the setup page once "Get Started" stored "Do not
// show again" in the application settings. The setup page edits the console's automatic
// switching record: the minimum hold; for the target chosen among scenes A-G and inputs 1-6,
// whether the console may switch to it, its priority and the audio sources linked to it (the
// "Audio Links" strip: a row per linked source with a remove button on hover, and an add menu of
// the enabled sources, nine at most). The console's values come back through the record.
//
// Binds on the next change of the current device; a page that names no present console writes
// nothing. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/processing/ToggleWithHold.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <vector>

class ApplicationSettings;
class Session;

class CambrelAutoSwitching : public juce::Component, public juce::Button::Listener, private juce::AsyncUpdater
{
public:
    enum class Mode : int
    {
        Introduction = 0,
        Instructions = 1,
        Setup = 2
    };

    // A target: scene A-G or input 1-6.
    class Button : public juce::Button
    {
    public:
        explicit Button(const juce::String& caption);
        ~Button() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        Property_Base<bool> selected { false };

    private:
        sigslot::scoped_connection selectedLink;
    };

    // RELAXED, NEUTRAL, FAST in turn, one step a press.
    class MinHoldToggle : public juce::Component
    {
    public:
        MinHoldToggle();
        ~MinHoldToggle() override;
        void mouseDown(const juce::MouseEvent&) override;
        // A click: the next minimum hold, after FAST RELAXED again.
        void Step();
        void paint(juce::Graphics&) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        void OnMinHoldChanged(CambrelInfo::AutoSwitchingMinHold value);

        Property_Base<CambrelInfo::AutoSwitchingMinHold> minHold { CambrelInfo::AutoSwitchingMinHold::neutral };
        juce::String caption;
        std::unique_ptr<juce::Drawable> gauge;

    private:
        sigslot::scoped_connection minHoldLink;
    };

    // One linked audio source of the strip.
    class LinkItem : public juce::Component
    {
    public:
        explicit LinkItem(const juce::String& name);
        ~LinkItem() override;
        void mouseEnter(const juce::MouseEvent&) override;
        void mouseExit(const juce::MouseEvent&) override;
        void enablementChanged() override;
        void paint(juce::Graphics&) override;
        void resized() override;
        // Its remove button shows only under the pointer: a screen reader finds the removal in
        // the link's menu instead.
        void showMenu();

        Property_Base<bool> sourceEnabled { false };
        sigslot::signal_st<> removeRequested;
        juce::String name;
        juce::DrawableButton removeButton { {}, juce::DrawableButton::ImageFitted };

    private:
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;
        void ApplyHover();
        sigslot::scoped_connection enabledLink;
    };

    class AddLinkButton : public juce::Button
    {
    public:
        AddLinkButton();
        ~AddLinkButton() override;
        void enablementChanged() override;
        void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

        std::unique_ptr<juce::Drawable> plus;
    };

    // Shows the add menu and hands its answer (0 when dismissed) on; tests answer it themselves.
    using MenuShower = std::function<void(const juce::PopupMenu&, juce::PopupMenu::Options, std::function<void(int)>)>;

    static constexpr int numTargets = CambrelInfo::AutoSwitchingInfo::numLinks;
    static constexpr int maxLinks = 9;

    CambrelAutoSwitching(Session& session, Property_Base<BaseSessionInfo::UID>& target, ApplicationSettings& settings);
    ~CambrelAutoSwitching() override;

    void mouseDown(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;

    void OnShownChanged(bool value);
    void OnModeChanged(Mode m);
    void OnSelectedTargetChanged(int i);
    void OnTargetChanged(BaseSessionInfo::UID uid);
    void UpdateTargetName();
    void UpdateLinkState();
    void UpdatePriority();
    void UpdateLinks();
    void RemoveLink(int source);
    void AddLink(int source);

    Property_Base<bool> shown { false };
    Property_Base<Mode> mode { Mode::Introduction };
    Property_Base<int> selectedTarget { 0 };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    ApplicationSettings& settings;

    juce::TextButton skipButton, nextButton, backButton;
    juce::ToggleButton dontShowToggle;
    juce::TextButton getStartedButton;
    std::unique_ptr<juce::Drawable> emblem, hostPicture, guestPicture, hostGuestPicture, devicePicture;
    MinHoldToggle minHoldToggle;
    std::array<std::unique_ptr<Button>, numTargets> targetButtons;
    Button placeholder { {} };
    juce::TextButton nameBadge;
    juce::Label onOffLabel;
    juce::ToggleButton linkSwitch;
    FillComponent firstSeparator { juce::Colour(0xff434343u), FillComponent::rectangle, 0.0f };
    juce::Label selectPriorityLabel, audioLinksLabel;
    ToggleWithHold highToggle { nullptr, 0 }, mediumToggle { nullptr, 0 }, lowToggle { nullptr, 0 };
    juce::Label highLabel, mediumLabel, lowLabel;
    FillComponent secondSeparator { juce::Colour(0xff434343u), FillComponent::rectangle, 0.0f };
    juce::Viewport linksViewport;
    juce::Component linksContent;
    std::vector<std::unique_ptr<LinkItem>> linkItems;
    AddLinkButton addLinkButton;
    CambrelLookAndFeel look;
    MenuShower showMenu;

private:
    CambrelInfo* BoundInfo();
    bool Bound() const;
    void handleAsyncUpdate() override;

    std::vector<std::unique_ptr<LinkItem>> retiredLinkItems;
    std::vector<sigslot::scoped_connection> ownConnections;
    std::vector<sigslot::scoped_connection> deviceConnections;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAutoSwitching)
};
