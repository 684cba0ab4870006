/*
 * Wires two compressor editors from the same pieces: knobs tied to the panel's parameter
 * properties, and a curve whose own properties follow them. A user's turn sets a property, and a
 * life link carries threshold, gain and, in the first panel, ratio on to the graph. Changes from
 * outside move the knobs just while the panel is shown, through the links BindKnobs makes and
 * drops.
 */
#include "ui/processing/SorvikCompressorPanel.h"

namespace {

constexpr juce::uint32 graphColour = 0xffbdff00;

// The key is looked up as written and the translated text is then put in capitals.
juce::String knobName(const char* key)
{
    return juce::translate(key).toUpperCase();
}

} // namespace

SorvikCompressorPanel::SorvikCompressorPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      thresholdKnob(std::make_unique<ParameterRotary>(knobName("THRESHOLD"), "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f)),
      ratioKnob(std::make_unique<RatioRotary>(knobName("RATIO"), ":1", 1.5f, 4.5f)),
      attackKnob(std::make_unique<AttackRotary>(knobName("ATTACK"), "ms", 0.1f, 10.0f)),
      releaseKnob(std::make_unique<AttackRotary>(knobName("RELEASE"), "ms", 5.0f, 200.0f)),
      gainKnob(std::make_unique<ParameterRotary>(knobName("GAIN"), "dB", ParameterRotary::KnobLeft, 0.0f, 9.0f)),
      graph(std::make_unique<CompressorGraph>(juce::Colour(graphColour)))
{
    // AddKnob has to fill `knobs` before the loop below, which styles and shows what that list
    // holds; BindKnobs copies values in this order too.
    AddKnob(threshold, *thresholdKnob);
    AddKnob(ratio, *ratioKnob);
    AddKnob(attack, *attackKnob);
    AddKnob(release, *releaseKnob);
    AddKnob(gain, *gainKnob);
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    // Unlike the knob links, these run while the panel is hidden, so the curve is up to date when
    // it is shown again.
    LinkForLife(threshold, graph->threshold);
    LinkForLife(ratio, graph->ratio);
    LinkForLife(gain, graph->makeupGain);
    LinkForLife(level, graph->level);
    addAndMakeVisible(*graph);
}

SorvikCompressorPanel::~SorvikCompressorPanel()
{
    // The link lists belong to the base and would outlive this class's members, to which their
    // slots hold references; emptied here, they disconnect while both ends still exist.
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikCompressorPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikCompressorPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
}

void SorvikCompressorPanel::LayoutControls(juce::Rectangle<int> area)
{
    thresholdKnob->setBounds(GridCell(area, 0, 0));
    ratioKnob->setBounds(GridCell(area, 1, 0));
    attackKnob->setBounds(GridCell(area, 0, 1));
    releaseKnob->setBounds(GridCell(area, 1, 1));
    gainKnob->setBounds(GridCell(area, 0, 2));
}

void SorvikCompressorPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    BindKnobs(shown);
}

void SorvikCompressorPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    // The graph lies over the black area, so it must be hidden for the base's "DEACTIVATED" to be
    // seen.
    graph->setVisible(enabled);
    repaint();
}

//==============================================================================

SorvikLevorixPanel::SorvikLevorixPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      thresholdKnob(std::make_unique<ParameterRotary>(knobName("THRESHOLD"), "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f)),
      attackKnob(std::make_unique<AttackRotary>(knobName("ATTACK"), "ms", 0.1f, 10.0f)),
      releaseKnob(std::make_unique<AttackRotary>(knobName("RELEASE"), "ms", 5.0f, 200.0f)),
      gainKnob(std::make_unique<ParameterRotary>(knobName("GAIN"), "dB", ParameterRotary::KnobLeft, 0.0f, 9.0f)),
      graph(std::make_unique<CompressorGraph>(juce::Colour(graphColour)))
{
    AddKnob(threshold, *thresholdKnob);
    AddKnob(attack, *attackKnob);
    AddKnob(release, *releaseKnob);
    AddKnob(gain, *gainKnob);
    for (auto [property, knob] : knobs)
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    // `ratio` has neither a knob nor a life link in this panel, so nothing here replaces this
    // value later, and ApplyKnobValues leaves `ratio` alone.
    graph->ratio.set(3.0f);
    LinkForLife(threshold, graph->threshold);
    LinkForLife(gain, graph->makeupGain);
    LinkForLife(level, graph->level);
    addAndMakeVisible(*graph);
}

SorvikLevorixPanel::~SorvikLevorixPanel()
{
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikLevorixPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikLevorixPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
}

void SorvikLevorixPanel::LayoutControls(juce::Rectangle<int> area)
{
    thresholdKnob->setBounds(GridCell(area, 0, 0));
    attackKnob->setBounds(GridCell(area, 1, 0));
    releaseKnob->setBounds(GridCell(area, 0, 1));
    gainKnob->setBounds(GridCell(area, 1, 1));
}

void SorvikLevorixPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    BindKnobs(shown);
}

void SorvikLevorixPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    graph->setVisible(enabled);
}
