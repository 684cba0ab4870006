// The show window: a separate, always-on-top window with a black title bar holding only a close
// button at its left, showing the show page. Closing (the button, or a change of the current
// device) takes it off the desktop unless the page's progress cover is up; `isOpen` follows.
// Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/CambrelShowComponent.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelShowWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    class LookAndFeel : public CambrelLookAndFeel
    {
    public:
        LookAndFeel();
        [[gnu::noinline]] ~LookAndFeel() override;
        void drawDocumentWindowTitleBar(juce::DocumentWindow&, juce::Graphics&, int w, int h, int titleSpaceX,
                                        int titleSpaceW, const juce::Image* icon, bool drawTitleTextOnLeft) override;
        juce::Button* createDocumentWindowButton(int buttonType) override;
        void positionDocumentWindowButtons(juce::DocumentWindow&, int titleBarX, int titleBarY, int titleBarW,
                                           int titleBarH, juce::Button* minimiseButton, juce::Button* maximiseButton,
                                           juce::Button* closeButton, bool positionTitleBarButtonsOnLeft) override;
    };

    static constexpr int titleBarHeight = 28;

    CambrelShowWindow(Session& session, Property_Base<BaseSessionInfo::UID>& target, Property_Base<bool>& editable);
    ~CambrelShowWindow() override;

    void closeButtonPressed() override;
    // Puts the window on the desktop (again), always on top, centred on the window that shows
    // `around` (WindowPlacement.h), and to the front.
    void Open(juce::Component* around);
    void OnCloseRequested();

    Property_Base<bool> isOpen { false };
    sigslot::signal_st<> closeRequested;
    CambrelShowComponent page;
    LookAndFeel look;

private:
    void ApplyOverlayShown(bool shown);

    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelShowWindow)
};
