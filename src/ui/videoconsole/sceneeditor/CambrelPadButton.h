// One of the video console's pad buttons in the scene builder: pressing it presses the console's
// button of the same id, releasing it releases that button. It shows the pad grid's selection
// and colour override and reports the pointer over it.
// (Until the pads land: the press, the selection, the hover and the colour.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelPadButton : public juce::Button
{
public:
    CambrelPadButton(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                     Property_Base<juce::Colour>& colourOverride, Property_Base<int>& selectedButton,
                     Property_Base<int>& hoveredButton, int buttonId);
    ~CambrelPadButton() override;

    void paintButton(juce::Graphics&, bool highlighted, bool down) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    // "AUTO" for 105, "CUT" for 106, nothing for the others.
    static juce::String textOf(int buttonId);

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<juce::Colour>& colourOverride;
    Property_Base<int>& selectedButton;
    Property_Base<int>& hoveredButton;
    const int buttonId;

private:
    void Press(bool pressed);

    std::vector<sigslot::scoped_connection> repaintLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelPadButton)
};
