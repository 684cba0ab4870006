/*
 * Ties a frequency and a slope knob to their properties and to a high-pass graph. The graph's
 * links last for the panel's life, so it follows the properties while the panel is inactive too,
 * whereas BindKnobs is told of each activation change.
 */
#include "ui/processing/SorvikHPFPanel.h"

SorvikHPFPanel::SorvikHPFPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      frequencyKnob(std::make_unique<FrequencyRotary>(juce::translate("FREQUENCY").toUpperCase(), "Hz", 20.0f, 200.0f)),
      slopeKnob(std::make_unique<SlopeRotary>(juce::translate("SLOPE").toUpperCase(), "dB/Oct", 6.0f, 24.0f)),
      graph(std::make_unique<HighPassGraph>(juce::Colour(0xffbdff00u)))
{
    AddKnob(frequency, *frequencyKnob);
    AddKnob(slope, *slopeKnob);
    // Runs over `knobs`, so the AddKnob calls must come before it.
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    LinkForLife(frequency, graph->frequency);
    LinkForLife(slope, graph->slope);
    addAndMakeVisible(*graph);
}

SorvikHPFPanel::~SorvikHPFPanel()
{
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikHPFPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikHPFPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
}

void SorvikHPFPanel::LayoutControls(juce::Rectangle<int> area)
{
    // Column first, then row, counted from 0: both knobs share row 1.
    frequencyKnob->setBounds(GridCell(area, 0, 1));
    slopeKnob->setBounds(GridCell(area, 1, 1));
}

void SorvikHPFPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    BindKnobs(shown);
}

void SorvikHPFPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    graph->setVisible(enabled);
}
