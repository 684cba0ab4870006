// The video console's show button: the current show's logo, its name and a pencil, on a dark
// rounded face. A click opens the show window (its own, always on top, centred on the
// application's window); the pencil renames the show in place, 21 characters at most from
// letters, digits, "-", "_" and the space. While the console records or is live, or its media
// storage is not usable, the name cannot be edited.
//
// The button keeps its creator's window-open flag equal to whether its show window is open;
// whoever else sets the flag disables the button while it is true. There is one show window
// whichever button opens it: the entry page's button owns it, and the scene builder's button is
// given that window and shares its flag, so a second button never puts a second show window on
// the screen. The width follows the name: 165, or the name's width in the button's
// font at height 20 plus 116 once that is 50 or more, but never wider than the place its owner
// gives it (SetMaximumWidth): a longer name is cut with an ellipsis, and the pencil stays on the
// button. Binds on the next change of the current device. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelLogo.h"
#include "ui/videoconsole/NameEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>
#include <memory>
#include <vector>

class CambrelShowWindow;
class Session;

class CambrelShowButton : public juce::Button
{
public:
    static constexpr int width = 165;
    static constexpr int height = 55;
    static constexpr float nameHeight = 20.0f;

    // With `sharedWindow`, the button opens that window (whose owner keeps the flag) and builds
    // none of its own.
    CambrelShowButton(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                      Property_Base<bool>& showWindowOpen, juce::Font font, CambrelShowWindow* sharedWindow = nullptr);
    ~CambrelShowButton() override;

    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    void resized() override;

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnShowNameChanged(const juce::String& name);
    void OnWindowOpenChanged(bool open);
    void OnEditableChanged(bool editable);
    void UpdateEditable();
    void OpenShowWindow();
    // The show window this button opens: its own, or the one it was given.
    CambrelShowWindow& window() const { return *opens; }

    // The width of the button for `name` in `font` (at the name's height).
    static int WidthForName(const juce::String& name, const juce::Font& font);
    // The widest the button may grow, set by its owner's layout.
    void SetMaximumWidth(int maximum);
    int maximumWidth = std::numeric_limits<int>::max();

    Property_Base<bool> editable { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<bool>& showWindowOpen;
    const juce::Font font;
    CambrelLogo logo;
    NameEditor nameEditor;
    juce::DrawableButton editIcon { "editName", juce::DrawableButton::ImageFitted };
    std::unique_ptr<CambrelShowWindow> showWindow; // none when the button was given a window
    juce::TextEditor::LengthAndCharacterRestriction nameRestriction;

private:
    CambrelShowWindow* opens = nullptr;
    std::vector<sigslot::scoped_connection> ownConnections;
    std::vector<sigslot::scoped_connection> bindings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelShowButton)
};
