// The scene builder's transition strip: the pictogram of the transition the console switches
// scenes with (a click opens the menu of fade, dip to black and the wipes, each wipe also
// inverted) and the transition time in seconds between minus and plus, in 0.1 s steps from 0 to
// 10 s. It works on the current console's state; the remote control sends every change.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/ColouredDrawableButton.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

// The menu's choices, 1 to 24: 1 fade, 2 dip to black, then each wipe subtype s as 2s - 1 and,
// inverted, 2s.
struct TransitionChoice
{
    CambrelInfo::TransitionType type = CambrelInfo::TransitionType::fade;
    CambrelInfo::TransitionSubType subType = CambrelInfo::TransitionSubType::none;
    bool invert = false;

    // The choice a console's transition shows as: fade for anything the menu does not offer.
    static int CurrentChoiceId(CambrelInfo::TransitionType type, CambrelInfo::TransitionSubType subType, bool invert);
    // What choice `id` writes; an id outside 2 to 24 is fade.
    static TransitionChoice ofId(int id);
};

class TransitionsPanel : public juce::Component, public juce::Button::Listener
{
public:
    static constexpr int maxTimeMs = 10000;
    static constexpr int timeStepMs = 100;
    static inline const juce::Colour accent { 0xff1fd6ef };

    class LookAndFeel : public CambrelLookAndFeel
    {
    public:
        LookAndFeel();
        ~LookAndFeel() override;
        void drawPopupMenuItem(juce::Graphics&, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                               bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                               const juce::String& shortcutKeyText, const juce::Drawable* icon,
                               const juce::Colour* textColour) override;
        void getIdealPopupMenuItemSize(const juce::String& text, bool isSeparator, int standardMenuItemHeight,
                                       int& idealWidth, int& idealHeight) override;

        std::unique_ptr<juce::Drawable> submenuArrow;
    };

    class TypeSelector : public juce::Component
    {
    public:
        explicit TypeSelector(TransitionsPanel& owner);
        ~TypeSelector() override;
        void mouseDown(const juce::MouseEvent&) override;
        // What a press opens: the menu.
        void ShowMenu();
        void paint(juce::Graphics&) override;
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

        // The menu as it stands for the selector's values.
        juce::PopupMenu BuildMenu();
        // Writes the choice `id` (0, a dismissed menu, writes nothing).
        void Choose(int id);

        Property_Base<CambrelInfo::TransitionType> type { CambrelInfo::TransitionType::fade };
        Property_Base<CambrelInfo::TransitionSubType> subType { CambrelInfo::TransitionSubType::none };
        Property_Base<bool> invert { false };
        std::unique_ptr<juce::Drawable> chevron;

    private:
        TransitionsPanel& owner;
    };

    TransitionsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~TransitionsPanel() override;

    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void buttonClicked(juce::Button*) override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnTransitionTimeChanged(int ms);
    void UpdateTypeIcon();
    // The pictogram of choice `id` in white; none for an id outside 1 to 24.
    static std::unique_ptr<juce::Drawable> MakeTransitionIcon(int id);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    LookAndFeel look;
    std::unique_ptr<juce::Drawable> timeIcon;
    juce::Label timeLabel;
    ColouredDrawableButton minusButton { ColouredDrawableButton::roundedRectangle };
    ColouredDrawableButton plusButton { ColouredDrawableButton::roundedRectangle };
    std::unique_ptr<juce::Drawable> typeIcon;
    // The choice the pictogram shows.
    int typeChoice = 1;
    TypeSelector typeSelector { *this };
    FillComponent separator { juce::Colour(0xff575757), FillComponent::rectangle, 0.0f };

private:
    std::vector<sigslot::scoped_connection> connections;
    sigslot::scoped_connection targetConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransitionsPanel)
};
