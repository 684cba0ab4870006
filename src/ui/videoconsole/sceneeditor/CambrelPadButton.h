// One of the video console's pad buttons in the scene builder, bound to the console button of
// the same id: it shows the colour the console gives that button (or the pad grid's colour
// override), presses the console's button while held, shows the grid's selection and reports
// the pointer over it. A screen reader's press is a click: the console's button pressed, the
// pad's click, the button released, in the order a mouse makes them.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>
#include <vector>

class Session;

class CambrelPadButton : public juce::Button
{
public:
    static constexpr int highestButtonId = 111;
    static inline const juce::Colour unlitColour { 0xff575757 };
    static inline const juce::Colour lightForeground { 0xffb7b7b7 };
    static constexpr float cornerSize = 3.82f;

    CambrelPadButton(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                     Property_Base<juce::Colour>& colourOverride, Property_Base<int>& selectedButton,
                     Property_Base<int>& hoveredButton, int buttonId);
    ~CambrelPadButton() override;

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    // A press and release as a click makes them, for a screen reader.
    virtual void Tap();
    // The name a screen reader reads when the pad has neither title nor description.
    virtual juce::String AccessibleName() const { return nameOf(buttonId); }

    void OnTargetChanged(BaseSessionInfo::UID uid);
    void OnButtonColourChanged(int code);

    // "AUTO" for 105, "CUT" for 106, nothing for the others.
    static juce::String textOf(int buttonId);
    // What a screen reader calls the pad: its text, else what its picture stands for ("Scene A",
    // "Input 1", "Fade to Black", ...).
    static juce::String nameOf(int buttonId);
    // The pad colour of a console colour code; none above 50 (and below 0).
    static std::optional<juce::Colour> colourOfCode(int code);
    // Whether text and icon go dark on `colour`: by its perceived brightness, its alpha aside.
    static bool isDarkForeground(juce::Colour colour);
    // The pad's drawing in black, before it is recoloured; none for 105 and 106.
    static std::unique_ptr<juce::Drawable> makeIcon(int buttonId);

    juce::Colour baseColour = unlitColour;
    std::unique_ptr<juce::Drawable> unlitIcon;
    std::unique_ptr<juce::Drawable> litIcon;
    juce::Point<int> iconSize;
    int iconOffsetY = 0;
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<juce::Colour>& colourOverride;
    Property_Base<int>& selectedButton;
    Property_Base<int>& hoveredButton;
    const int buttonId;
    juce::Font font;
    bool darkForeground = false;

protected:
    // Presses or releases the console's button of this pad.
    void Press(bool pressed);
    void UpdateForeground();
    // The icon (lit or unlit by the foreground) centred in its box, `left` from the pad's left.
    void paintIcon(juce::Graphics&, int left, int width);
    void paintSelection(juce::Graphics&);
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection consoleBinding;
    std::vector<sigslot::scoped_connection> links;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelPadButton)
};
