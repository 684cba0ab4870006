#include "ui/videoconsole/sceneeditor/ControlPanel.h"

#include "ui/videoconsole/CambrelFont.h"

ControlPanel::ControlPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, SceneWithLayer& sc,
                           CambrelInfo::VideoSource& v, MediaSceneWithIndex& m, OverlaySceneWithIndex& o,
                           Property_Base<UIVideoModeType>& mode, Property_Base<bool>& reassign, Property_Base<bool>& insp,
                           sigslot::signal_st<std::pair<int, juce::String>>& drop, CambrelDialogues& d)
    : session(s), target(t), scene(sc), videoSource(v), media(m), overlay(o), uiVideoMode(mode),
      reassignMode(reassign), inspect(insp), dropSignal(drop), dialogues(d)
{
    modeConnection = uiVideoMode.changed.connect([this](UIVideoModeType) { repaint(); });
}

ControlPanel::~ControlPanel() = default;

void ControlPanel::paint(juce::Graphics& g)
{
    static const char* const names[] = { "",      "SCENE SETUP", "NEW SCENE", "SCENE",        "KEYING",
                                         "INPUT", "MEDIA",       "OVERLAY",   "FADE TO BLACK" };
    const int mode = (int) uiVideoMode.get();
    g.setColour(juce::Colour(0xff2c2c2c));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 8.0f);
    g.setColour(juce::Colour(0xff878787));
    g.setFont(makeCambrelFont(18.0f));
    if (mode >= 0 && mode < (int) std::size(names))
        g.drawText(names[mode], getLocalBounds().removeFromTop(50), juce::Justification::centred);
}
