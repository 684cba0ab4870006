// The main window's look: the application's look with a title bar of its own. The window's
// close and minimise buttons sit at the left; the rest of the bar is CustomPanel, put where
// the maximise button would be: a back button, the maker's word mark, the audio console's show
// selector with the current show's picture, and a settings button. The panel follows the
// engine's window state and never acts as a maximise button.
#pragma once

#include "console/BravixUIMode.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/BravixLookAndFeel.h"
#include "ui/kit/ShowSelectButton.h"
#include "ui/kit/TessivLookAndFeel.h"

#include <memory>
#include <vector>

class TessivLookAndFeelWithTitlebar : public TessivLookAndFeel
{
public:
    // The title bar's colour that hides the panel's navigation (back button, show selector,
    // word mark and picture); the settings button stays.
    static constexpr juce::uint32 navigationHiddenColour = 0xff212121;

    // Everything given here must outlive the look (and the window that uses it).
    //   titleBarColour  the bar's fill (transparent fills nothing)
    //   back            emitted by the back button
    //   settingsShown   toggled by the settings button
    //   uiMode          the audio console's page; the show selector shows for modes 1 to 4
    //   currentShow     the console's current show: name and picture number
    //   currentDevice   the chosen device; an audio console of type 1 or 2 gets the selector
    //   settingsDevice  the device whose settings page is open
    //   accessible      whether the back button and the selector are offered to screen readers
    //   lockText        while not empty, the back and settings buttons are disabled
    TessivLookAndFeelWithTitlebar(Property_Base<juce::Colour>& titleBarColour, sigslot::signal_st<>& back,
                                  Property_Base<bool>& settingsShown, Property_Base<BravixUIMode>& uiMode,
                                  SvSyncTypes::CurrentShow& currentShow,
                                  Property_Base<BaseSessionInfo::UID>& currentDevice,
                                  Property_Base<BaseSessionInfo::UID>& settingsDevice,
                                  Property_Base<bool>& accessible, Property_Base<juce::String>& lockText);
    [[gnu::noinline]] ~TessivLookAndFeelWithTitlebar() override; // see TessivLookAndFeel.h

    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    // Always the layout of this bar: 20 px margin, close, 11 px gap, minimise, and the panel
    // from x = 312 (or further left when the bar is narrower) to the right end. A window whose
    // title bar has no height (a dialog inside the main window, which takes this look from it)
    // gets its buttons hidden.
    void positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                       int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                       juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    class CustomPanel;

    Property_Base<juce::Colour>& titleBarColour;
    sigslot::signal_st<>& back;
    Property_Base<bool>& settingsShown;
    Property_Base<BravixUIMode>& uiMode;
    SvSyncTypes::CurrentShow& currentShow;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<BaseSessionInfo::UID>& settingsDevice;
    Property_Base<bool>& accessible;
    Property_Base<juce::String>& lockText;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TessivLookAndFeelWithTitlebar)
};

class TessivLookAndFeelWithTitlebar::CustomPanel : public juce::Button, public SyncPropertyBase<int>::Listener
{
public:
    explicit CustomPanel(TessivLookAndFeelWithTitlebar& look);
    ~CustomPanel() override;

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void valueChanged(SyncPropertyBase<int>& property) override;

    void UpdateBackButton();
    void UpdateShowSelector();
    void ApplyAccessibility(bool accessible);
    void ApplyLock(const juce::String& text);
    void ApplyColour(juce::Colour colour);

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<BaseSessionInfo::UID>& settingsDevice;
    sigslot::signal_st<>& back;
    Property_Base<BravixUIMode>& uiMode;
    SvSyncTypes::CurrentShow& currentShow;

    // Holds the back button and the show selector: the navigation that the colour hides.
    juce::Component container;
    std::unique_ptr<juce::DrawableButton> backButton;
    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<juce::DrawableButton> settingsButton;
    std::unique_ptr<ShowSelectButton> showSelector;
    std::unique_ptr<juce::Drawable> showIcon;
    juce::Rectangle<int> showIconBounds;
    bool showIconVisible = false;
    std::unique_ptr<BravixLookAndFeel> selectorLook;
    std::vector<sigslot::scoped_connection> connections;

private:
    void ShowIcon(int index);
    // It stands in for the window's maximise button, whose press it is not: screen readers pass
    // through it to the navigation, the logo and the settings button.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomPanel)
};
