// The look of a video console window with the console's own title bar: a 0xFF2C2C2C bar with the
// close and minimise buttons at its left, the console artwork beside them and, over the rest of
// the bar, a panel with the name of the window's console and the main menu. The panel stands in
// the maximise button's place. It also draws the window's tooltips.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/FillComponent.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/CambrelMainMenu.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

class CambrelLookAndFeelWithTitlebar : public CambrelLookAndFeel
{
public:
    // The panel over the title bar's right part: the console's name, following the name property
    // of the window's device, and the main menu. Clicks on the name reach the window (a drag
    // there moves it); the menu takes its own.
    class CustomPanel : public juce::Button
    {
    public:
        CustomPanel(Session& session, Property_Base<BaseSessionInfo::UID>& windowDevice);
        ~CustomPanel() override;

        void paintButton(juce::Graphics&, bool, bool) override {}
        void resized() override;

        void OnTargetChanged();
        void OnNameChanged(const juce::String& name);

        Session& session;
        Property_Base<BaseSessionInfo::UID>& windowDevice;
        FillComponent accentBar;
        juce::Label nameLabel;
        FillComponent divider;
        CambrelMainMenu mainMenu;

    private:
        // It stands in for the window's maximise button, whose press it is not: screen readers
        // pass through it to the menu and the name.
        std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override
        {
            return AccessibleControl::passThrough(*this);
        }

        sigslot::scoped_connection targetConnection;
        sigslot::scoped_connection nameConnection;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomPanel)
    };

    CambrelLookAndFeelWithTitlebar(Session& session, Property_Base<BaseSessionInfo::UID>& windowDevice,
                                   std::unique_ptr<juce::Drawable> titleArtwork);
    [[gnu::noinline]] ~CambrelLookAndFeelWithTitlebar() override;

    juce::Rectangle<int> getTooltipBounds(const juce::String& text, juce::Point<int> pointer,
                                          juce::Rectangle<int> parentArea) override;
    void drawTooltip(juce::Graphics&, const juce::String& text, int width, int height) override;
    void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                    int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
    juce::Button* createDocumentWindowButton(int buttonType) override;
    void positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                       int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                       juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& windowDevice;
    std::unique_ptr<juce::Drawable> titleArtwork;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelLookAndFeelWithTitlebar)
};
