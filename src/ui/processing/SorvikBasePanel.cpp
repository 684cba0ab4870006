/*
 * Shared base for processing panels: it follows `active` for visibility, lays out a graph area and
 * a controls area, and keeps knobs and properties in step. AddKnob records a pair and links knob
 * to property; BindKnobs adds the opposite link only while asked to, so a pair must be added
 * before it can be bound.
 */
#include "ui/processing/SorvikBasePanel.h"

#include <algorithm>

SorvikBasePanel::SorvikBasePanel(juce::Font f, Property_Base<bool>& e) : font(std::move(f)), enable(e)
{
    activeConnection = active.changed.connect([this](bool shown) { OnActiveChanged(shown); });
    setVisible(false);
}

SorvikBasePanel::~SorvikBasePanel()
{
    enableConnection.disconnect();
    activeConnection.disconnect();
}

void SorvikBasePanel::OnActiveChanged(bool shown)
{
    enableConnection.disconnect();
    if (shown)
    {
        enableConnection = enable.changed.connect([this](bool on) { OnEnableChanged(on); });
        // The link reports only later changes, so the current state is applied by hand before the
        // panel appears.
        OnEnableChanged(enable.get());
    }
    setVisible(shown);
}

void SorvikBasePanel::OnEnableChanged(bool)
{
    repaint();
}

void SorvikBasePanel::StyleRotary(ParameterRotary* knob)
{
    knob->knobColour = juce::Colour(0xff414141u);
    knob->arcColour = juce::Colour(0xffbdff00u);
    knob->trackColour = juce::Colour(0xff000000u);
    knob->nameLabel.setFont(font.withPointHeight(16.0f).boldened());
    knob->valueLabel.setFont(font.withPointHeight(16.0f));
    knob->valueLabel.setColour(juce::Label::textColourId, juce::Colour(0xff9e9e9eu));
    knob->repaint();
}

void SorvikBasePanel::AddKnob(Property_Base<float>& property, ParameterRotary& knob)
{
    // Both are kept by address, so the property and the knob must outlive their use here.
    knobs.push_back({ &property, &knob });
    // A user's turn reaches the parameter, and through the owner's links the device.
    lifeLinks.emplace_back(knob.value.changed.connect([&property](float v) { property.set(v); }));
}

void SorvikBasePanel::BindKnobs(bool shown)
{
    // Dropping the old links first keeps a second call from linking a knob twice.
    knobLinks.clear();
    if (! shown)
        return;
    for (auto [property, knob] : knobs)
        knobLinks.emplace_back(property->changed.connect([knob = knob](float v) { knob->value.set(v); }));
    // The properties may have changed while unbound, so each knob is brought up to date once.
    for (auto [property, knob] : knobs)
        knob->value.set(property->get());
}

void SorvikBasePanel::CopyKnobsToProperties()
{
    for (auto [property, knob] : knobs)
        property->set(knob->value.get());
}

void SorvikBasePanel::EnableKnobs(bool enabled)
{
    for (auto [property, knob] : knobs)
        knob->setEnabled(enabled);
}

juce::Rectangle<int> SorvikBasePanel::GridCell(juce::Rectangle<int> area, int column, int row)
{
    const int x = column == 0 ? 0 : 210;
    const int y = row * 71;
    // Cells shrink at the area's edge: in an area 300 by 150, column 1 of row 2 starts at 210, 142
    // and is 90 wide and 8 high.
    return { area.getX() + x, area.getY() + y, std::clamp(area.getWidth() - x, 0, 163),
             std::clamp(area.getHeight() - y, 0, 45) };
}

void SorvikBasePanel::resized()
{
    const int w = getWidth(), h = getHeight();
    // A panel narrower than the 14 pixel margin starts its graph at its own right edge, with no
    // width.
    const int m = std::min(w, 14);
    graphArea = { m, topStrip, std::clamp(w - m, 0, graphWidth), std::clamp(h - topStrip, 0, graphHeight) };
    LayoutGraph(graphArea);
    LayoutControls({ controlsX, controlsY, std::max(w - controlsX, 0), std::max(h - controlsY, 0) });
}

void SorvikBasePanel::paint(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xff000000u));
    g.fillRoundedRectangle(graphArea.toFloat(), 3.0f);
    if (! enable.get())
    {
        g.setColour(juce::Colour(0xff707070u));
        g.setFont(font.withPointHeight(28.0f));
        g.drawText(juce::translate("DEACTIVATED"), graphArea, juce::Justification::centred, true);
    }
}
