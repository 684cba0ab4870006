#include "ui/videoconsole/sceneeditor/CambrelPadButton.h"

#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"

CambrelPadButton::CambrelPadButton(Session& s, Property_Base<BaseSessionInfo::UID>& t, Property_Base<juce::Colour>& c,
                                   Property_Base<int>& selected, Property_Base<int>& hovered, int id)
    : juce::Button(textOf(id)), session(s), target(t), colourOverride(c), selectedButton(selected),
      hoveredButton(hovered), buttonId(id)
{
    setTriggeredOnMouseDown(true);
    repaintLinks.emplace_back(colourOverride.changed.connect([this](juce::Colour) { repaint(); }));
    repaintLinks.emplace_back(selectedButton.changed.connect([this](int) { repaint(); }));
}

CambrelPadButton::~CambrelPadButton()
{
    if (hoveredButton.get() == buttonId)
        hoveredButton.set(-1);
}

juce::String CambrelPadButton::textOf(int id)
{
    if (id == 105)
        return "AUTO";
    if (id == 106)
        return "CUT";
    return {};
}

void CambrelPadButton::paintButton(juce::Graphics& g, bool highlighted, bool down)
{
    auto area = getLocalBounds().toFloat().reduced(1.0f);
    auto fill = colourOverride.get().getAlpha() != 0 ? colourOverride.get() : juce::Colour(0xff4a4a4a);
    if (down)
        fill = fill.darker(0.3f);
    else if (highlighted)
        fill = fill.brighter(0.1f);
    g.setColour(fill);
    g.fillRoundedRectangle(area, 6.0f);
    if (selectedButton.get() == buttonId)
    {
        g.setColour(juce::Colour(0xff1fef81));
        g.drawRoundedRectangle(area.reduced(1.0f), 6.0f, 2.0f);
    }
    g.setColour(juce::Colours::white);
    g.setFont(makeCambrelFont(16.0f));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred);
}

void CambrelPadButton::Press(bool pressed)
{
    if (auto* info = presentCambrelInfo(session, target.get()))
        if (auto* button = info->panelButtonAt(buttonId))
            button->pressed.set(pressed);
}

void CambrelPadButton::mouseDown(const juce::MouseEvent& e)
{
    Press(true);
    juce::Button::mouseDown(e);
}

void CambrelPadButton::mouseUp(const juce::MouseEvent& e)
{
    juce::Button::mouseUp(e);
    Press(false);
}

void CambrelPadButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::Button::mouseEnter(e);
    hoveredButton.set(buttonId);
}

void CambrelPadButton::mouseExit(const juce::MouseEvent& e)
{
    juce::Button::mouseExit(e);
    if (hoveredButton.get() == buttonId)
        hoveredButton.set(-1);
}
