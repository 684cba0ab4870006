/*
 * Shows one pan knob or a left and right pair, depending on `stereo`, beside a graph of the pan
 * positions. The stereo links last for the panel's life, while the pan links are made on
 * activation and feed a knob and the graph together.
 */
#include "ui/processing/SorvikPanningPanel.h"

#include <algorithm>

SorvikPanningPanel::SorvikPanningPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable), panKnob(std::make_unique<PanRotary>(juce::translate("PAN"))),
      leftKnob(std::make_unique<PanRotary>(juce::translate("LEFT"))),
      rightKnob(std::make_unique<PanRotary>(juce::translate("RIGHT"))),
      graph(std::make_unique<PanningGraph>(juce::Colour(0xffbdff00u)))
{
    AddKnob(pan, *panKnob);
    AddKnob(leftPan, *leftKnob);
    AddKnob(rightPan, *rightKnob);
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        // Added without being shown, as ShowKnobsForInput decides which knobs are visible.
        addChildComponent(*knob);
    }
    LinkForLife(stereo, graph->stereo);
    graph->barHeight = 46;
    graph->repaint();
    addAndMakeVisible(*graph);
    lifeLinks.emplace_back(stereo.changed.connect([this](bool) { ShowKnobsForInput(); }));
    ShowKnobsForInput();
}

SorvikPanningPanel::~SorvikPanningPanel()
{
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikPanningPanel::ShowKnobsForInput()
{
    panKnob->setVisible(! stereo.get());
    leftKnob->setVisible(stereo.get());
    rightKnob->setVisible(stereo.get());
}

void SorvikPanningPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikPanningPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
}

void SorvikPanningPanel::LayoutControls(juce::Rectangle<int> area)
{
    const int x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const int d = y + std::min(h, 50);
    const int rowHeight = std::min(h - 50, 110);
    // PAN keeps its full height of 110, centred on the row: with h = 130 the row is 80 high and
    // starts at y + 50, so the knob starts 15 higher, at y + 35.
    panKnob->setBounds(x + (w - 70) / 2, d - (110 - rowHeight) / 2, std::clamp(w, 0, 70), 110);
    const int leftWidth = std::clamp(w - 90, 0, 70);
    leftKnob->setBounds(x + 30, d, leftWidth, std::max(rowHeight, 0));
    rightKnob->setBounds(x + w - 130, d, std::clamp(w - 90 - leftWidth, 0, 70), std::max(rowHeight, 0));
}

void SorvikPanningPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    // Drops earlier links first, so that a repeated activation does not connect the same handlers
    // twice.
    knobLinks.clear();
    if (! shown)
        return;
    const struct
    {
        Property_Base<float>& property;
        PanRotary& knob;
        Property_Base<float>& share;
    } links[] = { { pan, *panKnob, graph->pan }, { leftPan, *leftKnob, graph->leftPan },
                  { rightPan, *rightKnob, graph->rightPan } };
    // The captures bind to the knob and the graph property themselves, not to the local `links`
    // array, which is gone when the handlers run.
    for (const auto& link : links)
        knobLinks.emplace_back(link.property.changed.connect([&knob = link.knob, &share = link.share](float v) {
            knob.value.set(v);
            share.set(v / 100.0f);
        }));
    // Sends the present values once, as the handlers run on later changes; a pan of 50 becomes a
    // share of 0.5.
    for (const auto& link : links)
    {
        link.knob.value.set(link.property.get());
        link.share.set(link.property.get() / 100.0f);
    }
}

void SorvikPanningPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    graph->setVisible(enabled);
}
