// The main menu at the right end of a video console window's title bar: the logo with a small
// chevron. A click opens a pop-up menu with one entry, "ABOUT", which shows the about pop-over in
// a call-out box centred on the window: the serial number and firmware version of the window's
// console and this application's version, with "CLOSE". The pop-over is owned by the menu and
// shown again each time, its text rebuilt for the console the window shows at that moment.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Session;

// This application's version: the running application's, else the build's own.
juce::String cambrelApplicationVersion();

class CambrelMainMenu : public juce::Component
{
public:
    class AboutPopOver : public juce::Component
    {
    public:
        AboutPopOver(Session& session, Property_Base<BaseSessionInfo::UID>& windowDevice);
        ~AboutPopOver() override;

        void paint(juce::Graphics&) override;
        void resized() override;

        // Ends the call-out box the pop-over stands in; nothing when it stands in none.
        void CloseAction();
        // Rebuilds the text for the console of windowDevice.
        void Refill();

        Session& session;
        Property_Base<BaseSessionInfo::UID>& windowDevice;
        std::unique_ptr<CambrelLookAndFeel> look;
        std::unique_ptr<juce::Drawable> infoIcon;
        juce::AttributedString aboutText;
        juce::TextButton closeButton;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AboutPopOver)
    };

    // Both drawings are black; the menu shows them white.
    CambrelMainMenu(std::unique_ptr<juce::Drawable> logo, std::unique_ptr<juce::Drawable> chevron, Session& session,
                    Property_Base<BaseSessionInfo::UID>& windowDevice);
    ~CambrelMainMenu() override;

    void mouseDown(const juce::MouseEvent&) override;
    // A click: the pop-up menu.
    void ShowMenu();
    void paint(juce::Graphics&) override;

    // The chosen item's id; 0 when the menu was dismissed.
    void OnMenuResult(int result);
    // The call-out box last launched by "ABOUT" (null before, and once it has gone).
    juce::Component::SafePointer<juce::CallOutBox> shownBox;

    std::unique_ptr<juce::Drawable> logo;
    std::unique_ptr<juce::Drawable> chevron;
    std::unique_ptr<AboutPopOver> aboutPopOver;

protected:
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelMainMenu)
};
