/*
 * Connects six knobs to the gate's properties and feeds threshold, hysteresis and level to the
 * animated graph. Those three links last for the panel's life; the other properties do not reach
 * the graph. Activation applies the enable state again before binding the knobs, and that state
 * decides whether the graph is shown.
 */
#include "ui/processing/SorvikNoiseGatePanel.h"

SorvikNoiseGatePanel::SorvikNoiseGatePanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      thresholdKnob(std::make_unique<ParameterRotary>(juce::translate("THRESHOLD").toUpperCase(), "dB",
                                                      ParameterRotary::KnobLeft, -60.0f, 0.0f)),
      attackKnob(std::make_unique<AttackRotary>(juce::translate("ATTACK").toUpperCase(), "ms", 0.1f, 1000.0f)),
      holdKnob(std::make_unique<AttackRotary>(juce::translate("HOLD").toUpperCase(), "ms", 50.0f, 2000.0f)),
      releaseKnob(std::make_unique<AttackRotary>(juce::translate("RELEASE").toUpperCase(), "ms", 50.0f, 2000.0f)),
      rangeKnob(std::make_unique<GateRangeRotary>(juce::translate("RANGE").toUpperCase(), "dB", false, 0.0f, 100.0f)),
      hysteresisKnob(std::make_unique<HysteresisRotary>(juce::translate("HYSTERESIS").toUpperCase(), 0.0f, 1.0f)),
      graph(std::make_unique<NoiseGateGraph>(juce::Colour(0xffbdff00u)))
{
    AddKnob(threshold, *thresholdKnob);
    AddKnob(attack, *attackKnob);
    AddKnob(hold, *holdKnob);
    AddKnob(release, *releaseKnob);
    AddKnob(range, *rangeKnob);
    AddKnob(hysteresis, *hysteresisKnob);
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    LinkForLife(threshold, graph->threshold);
    LinkForLife(hysteresis, graph->hysteresis);
    LinkForLife(level, graph->level);
    addAndMakeVisible(*graph);
}

// Drops the base's links before this class's properties, knobs and graph are destroyed, since the
// base itself goes later.
SorvikNoiseGatePanel::~SorvikNoiseGatePanel()
{
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikNoiseGatePanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikNoiseGatePanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
}

void SorvikNoiseGatePanel::LayoutControls(juce::Rectangle<int> area)
{
    int i = 0;
    for (auto [property, knob] : knobs)
    {
        // Fills two columns row by row in the order of `knobs`: index 0 goes to column 0 of row 0,
        // index 3 to column 1 of row 1, index 5 to column 1 of row 2.
        knob->setBounds(GridCell(area, i % 2, i / 2));
        ++i;
    }
}

void SorvikNoiseGatePanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    knobLinks.clear();
    if (shown)
        OnEnableChanged(enable.get());
    BindKnobs(shown);
}

void SorvikNoiseGatePanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    graph->shown.set(enabled);
    graph->setVisible(enabled);
    repaint();
}
