// The base of the video console's separate windows (the scene builder, the audio mixer): a
// document window with the console's own title bar and `windowDevice`, the console whose content
// the window shows. The content, the title bar's name and the about pop-over follow it.
// Closing the window takes it off the desktop and empties windowDevice, which unbinds all of
// them; the object lives on in its owner and is shown again with ShowCentredOn. The maximise slot
// of the title bar holds the name panel, so maximising does nothing. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/videoconsole/CambrelLookAndFeelWithTitlebar.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class Session;

class CambrelWindow : public juce::DocumentWindow
{
public:
    // Tab passes over what screen readers do not find.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override
    {
        return std::make_unique<ScreenReaderFocusOrder>();
    }
    static constexpr int titleBarHeight = 40;

    CambrelWindow(Session& session, juce::Point<int> contentSize);
    ~CambrelWindow() override;

    void closeButtonPressed() override;
    void maximiseButtonPressed() override;

    // Shows the window centred on `target` (over the application's window when `target` does not
    // show: WindowPlacement.h); a window that is already shown is only brought to the front (it
    // is not moved).
    void ShowCentredOn(juce::Component& target);

    // The name panel of the title bar (null before the look made it).
    CambrelLookAndFeelWithTitlebar::CustomPanel* titlePanel() const;

    Property_Base<BaseSessionInfo::UID> windowDevice { BaseSessionInfo::noDevice };
    Session& session;
    const juce::Point<int> contentSize;
    std::unique_ptr<CambrelLookAndFeelWithTitlebar> titleLook;

protected:
    // Kept for the subclasses.
    std::array<sigslot::scoped_connection, 3> connections;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelWindow)
};
