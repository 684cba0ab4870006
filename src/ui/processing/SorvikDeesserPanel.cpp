/*
 * Builds the de-esser's six knobs and its graph, and ties both to the panel's properties. Turns of
 * the knobs reach the graph by way of those properties, never directly, so a change from the
 * device redraws the same way. The order in which the knobs are added also decides where they
 * stand in the grid.
 */
#include "ui/processing/SorvikDeesserPanel.h"

SorvikDeesserPanel::SorvikDeesserPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      thresholdKnob(std::make_unique<ParameterRotary>(juce::translate("THRESHOLD").toUpperCase(), "dB",
                                                      ParameterRotary::KnobLeft, -60.0f, 0.0f)),
      ratioKnob(std::make_unique<RatioRotary>(juce::translate("RATIO").toUpperCase(), ":1", 1.0f, 10.0f)),
      attackKnob(std::make_unique<AttackRotary>(juce::translate("ATTACK").toUpperCase(), "ms", 0.1f, 10.0f)),
      releaseKnob(std::make_unique<AttackRotary>(juce::translate("RELEASE").toUpperCase(), "ms", 50.0f, 2000.0f)),
      gainKnob(std::make_unique<ParameterRotary>(juce::translate("GAIN").toUpperCase(), "dB", ParameterRotary::KnobLeft,
                                                 0.0f, 9.0f)),
      frequencyKnob(std::make_unique<AttackRotary>(juce::translate("FREQUENCY").toUpperCase(), "Hz", 1000.0f, 8000.0f)),
      graph(std::make_unique<DeesserGraph>(juce::Colour(0xffbdff00u)))
{
    AddKnob(threshold, *thresholdKnob);
    AddKnob(ratio, *ratioKnob);
    AddKnob(attack, *attackKnob);
    AddKnob(release, *releaseKnob);
    AddKnob(gain, *gainKnob);
    AddKnob(frequency, *frequencyKnob);
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    // The graph follows the block's switch as well as the parameters. Attack, release and gain
    // have no link to it, so turning them leaves the curve unchanged.
    LinkForLife(enable, graph->enabled);
    LinkForLife(threshold, graph->threshold);
    LinkForLife(ratio, graph->ratio);
    LinkForLife(frequency, graph->frequency);
    addAndMakeVisible(*graph);
}

SorvikDeesserPanel::~SorvikDeesserPanel()
{
    // Both lists live in the base and would be destroyed after the graph and knobs their slots
    // refer to, so they are emptied first.
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikDeesserPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikDeesserPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
    // The curve is built by its properties; a new size builds it again.
    graph->rebuildCurve();
}

void SorvikDeesserPanel::LayoutControls(juce::Rectangle<int> area)
{
    int i = 0;
    for (auto [property, knob] : knobs)
    {
        // Two knobs to a row, in AddKnob order: release has index 3 and lands in column 1, row 1;
        // frequency, index 5, in column 1, row 2. A knob added in the middle moves the ones after
        // it.
        knob->setBounds(GridCell(area, i % 2, i / 2));
        ++i;
    }
}

void SorvikDeesserPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    BindKnobs(shown);
}

void SorvikDeesserPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    // Hidden while the block is off, to leave the black area free for the base's text.
    graph->setVisible(enabled);
    repaint();
}
