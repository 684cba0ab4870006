/*
 * Runs three like bands from one array, each entry holding references to the panel's properties
 * beside the widgets that edit them. Clicks and turns set the properties, life links pass those to
 * the graph, and links made on activation bring them back to the switches and knobs.
 * UpdateEnablement is the one place that combines the block's switch with the bands' own, and it
 * is run again whenever one of them changes while the panel is shown.
 */
#include "ui/processing/SorvikEQPanel.h"

#include <algorithm>

namespace {

// The three bands differ just in texts and frequency range, and the ranges join up: 20 to 200, 200
// to 2000 and 2000 to 12000 Hz. Gain and Q limits are the same for all three.
SorvikEQPanel::Band makeBand(Property_Base<bool>& enabled, Property_Base<float>& frequency, Property_Base<float>& gain,
                             Property_Base<float>& q, const char* letter, const char* bell, const char* gainName,
                             const char* qName, float lo, float hi)
{
    // The references must be bound here, in the order of Band's members; the widgets start empty
    // and are filled in below.
    SorvikEQPanel::Band b { enabled, frequency, gain, q, {}, {}, {}, {}, {} };
    b.toggle = std::make_unique<ToggleWithHold>(nullptr, 0);
    b.toggle->onColour = juce::Colour(0xffbdff00u);
    b.letter = std::make_unique<juce::Label>(juce::String(), letter);
    b.frequencyKnob = std::make_unique<FrequencyRotary>(juce::translate(bell).toUpperCase(), "Hz", lo, hi);
    b.gainKnob = std::make_unique<ParameterRotaryWithHold>(juce::translate(gainName).toUpperCase(), "dB", -12.0f, 12.0f);
    b.qKnob = std::make_unique<ParameterRotaryWithHold>(juce::translate(qName).toUpperCase(), "", 0.1f, 10.0f);
    return b;
}

} // namespace

SorvikEQPanel::SorvikEQPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      bands { makeBand(lowEnabled, lowFrequency, lowGain, lowQ, "L", "LOW BELL", "LOW GAIN", "LOW Q", 20.0f, 200.0f),
              makeBand(midEnabled, midFrequency, midGain, midQ, "M", "MID BELL", "MID GAIN", "MID Q", 200.0f, 2000.0f),
              makeBand(highEnabled, highFrequency, highGain, highQ, "H", "HIGH BELL", "HIGH GAIN", "HIGH Q", 2000.0f,
                       12000.0f) },
      container(std::make_unique<BandTogglesContainer>()), graph(std::make_unique<EqGraph>(juce::Colour(0xffbdff00u)))
{
    addAndMakeVisible(*graph);
    addAndMakeVisible(*container);
    // The lambdas here and in OnActiveChanged keep references into `bands`. That holds because the
    // array has a fixed size and its entries are never moved after construction.
    for (auto& band : bands)
    {
        // A click flips the property, and the switch's shown state is set from the property in
        // OnActiveChanged, so the property stays the one source.
        band.toggle->onClick = [&enabled = band.enabled] { enabled.set(! enabled.get()); };
        container->addAndMakeVisible(*band.toggle);
        band.letter->setFont(font.withPointHeight(16.0f));
        band.letter->setJustificationType(juce::Justification::centredRight);
        container->addAndMakeVisible(*band.letter);
        StyleRotary(band.frequencyKnob.get());
        AddKnob(band.frequency, *band.frequencyKnob);
        addAndMakeVisible(*band.frequencyKnob);
        StyleRotary(band.gainKnob.get());
        // Called once in each direction, so a hold on either knob brings up the other.
        linkRotaryPair(*band.gainKnob, *band.qKnob);
        AddKnob(band.gain, *band.gainKnob);
        addAndMakeVisible(*band.gainKnob);
        StyleRotary(band.qKnob.get());
        linkRotaryPair(*band.qKnob, *band.gainKnob);
        AddKnob(band.q, *band.qKnob);
        // Added without being shown: gain and Q share a cell, and the panel starts with gain in
        // view.
        addChildComponent(*band.qKnob);
    }
    LinkForLife(lowEnabled, graph->lowEnabled);
    LinkForLife(lowFrequency, graph->lowFrequency);
    LinkForLife(lowGain, graph->lowGain);
    LinkForLife(lowQ, graph->lowQ);
    LinkForLife(midEnabled, graph->midEnabled);
    LinkForLife(midFrequency, graph->midFrequency);
    LinkForLife(midGain, graph->midGain);
    LinkForLife(midQ, graph->midQ);
    LinkForLife(highEnabled, graph->highEnabled);
    LinkForLife(highFrequency, graph->highFrequency);
    LinkForLife(highGain, graph->highGain);
    LinkForLife(highQ, graph->highQ);
}

SorvikEQPanel::~SorvikEQPanel()
{
    // These links hold references to the bands, and the base's two lists to the knobs and graph,
    // so all are cut before those members are destroyed.
    bandLinks.clear();
    knobLinks.clear();
    lifeLinks.clear();
}

void SorvikEQPanel::linkRotaryPair(ParameterRotaryWithHold& first, ParameterRotaryWithHold& second)
{
    // A life link, untouched by activation, so the knob last chosen is still in view when the
    // panel is shown again.
    lifeLinks.emplace_back(first.held.connect([&first, &second] {
        first.setVisible(false);
        second.setVisible(true);
    }));
}

void SorvikEQPanel::UpdateEnablement()
{
    const bool on = enable.get();
    graph->setVisible(on);
    for (auto& band : bands)
    {
        band.toggle->setEnabled(on);
        band.toggle->setAlpha(on ? 1.0f : 128.0f / 255.0f);
        band.letter->setAlpha(on ? 1.0f : 128.0f / 255.0f);
        // With the block on and the mid band off, the "M" switch still works while the three mid
        // knobs don't. The hidden Q knob is set too, so that it is right when a hold brings it up.
        const bool knobsOn = on && band.enabled.get();
        for (juce::Component* knob : { (juce::Component*) band.frequencyKnob.get(), (juce::Component*) band.gainKnob.get(),
                                       (juce::Component*) band.qKnob.get() })
            knob->setEnabled(knobsOn);
    }
    repaint();
}

void SorvikEQPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikEQPanel::LayoutGraph(juce::Rectangle<int> area)
{
    graph->setBounds(area);
    const int w = area.getWidth(), h = area.getHeight();
    // The strip sits 4 px in from the sides and ends 3 px above the area's foot.
    container->setBounds(area.getX() + 4, area.getY() + h - 39, std::max(w - 8, 0), 36);
    const int c = std::max(w - 8, 0);
    // Six equal columns, a letter and a switch for each band. An area 196 wide gives c = 188 and d
    // = 31: letters at 0, 62 and 124, switches 24 wide at 31, 93 and 155. Positions are relative
    // to the container.
    const int d = c / 6;
    int x = 0;
    for (auto& band : bands)
    {
        const int letterWidth = std::clamp(c - x, 0, d);
        band.letter->setBounds(x, 6, letterWidth, 24);
        x += letterWidth;
        band.toggle->setBounds(x, 6, std::clamp(c - x, 0, std::min(d, 24)), 24);
        x += std::clamp(c - x, 0, d);
    }
}

void SorvikEQPanel::LayoutControls(juce::Rectangle<int> area)
{
    // High on the top row, low on the bottom one.
    for (int i = 0; i < 3; ++i)
    {
        // `bands` runs low, mid, high, so row 0 takes index 2, the high band.
        auto& band = bands[(std::size_t) (2 - i)];
        band.frequencyKnob->setBounds(GridCell(area, 0, i));
        band.gainKnob->setBounds(GridCell(area, 1, i));
        band.qKnob->setBounds(GridCell(area, 1, i));
    }
}

void SorvikEQPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    // BindKnobs isn't used here: the knob links are made by hand together with the band switches'
    // links, and both lists are emptied first so that activating again doesn't double them.
    bandLinks.clear();
    knobLinks.clear();
    if (! shown)
        return;
    for (int i = 2; i >= 0; --i)
    {
        auto& band = bands[(std::size_t) i];
        bandLinks.emplace_back(band.enabled.changed.connect([this, &band](bool on) {
            // Silent, because a notification could run onClick, which would flip the property
            // back.
            band.toggle->setToggleState(on, juce::dontSendNotification);
            UpdateEnablement();
        }));
        // The casts give the three pairs one common type, which the braced list needs.
        for (auto [property, knob] : { std::pair { &band.frequency, (ParameterRotary*) band.frequencyKnob.get() },
                                       std::pair { &band.gain, (ParameterRotary*) band.gainKnob.get() },
                                       std::pair { &band.q, (ParameterRotary*) band.qKnob.get() } })
            knobLinks.emplace_back(property->changed.connect([knob = knob](float v) { knob->value.set(v); }));
    }
    // Done after all links are in place: they carry later changes only, so the present values are
    // copied by hand.
    for (int i = 2; i >= 0; --i)
    {
        auto& band = bands[(std::size_t) i];
        band.toggle->setToggleState(band.enabled.get(), juce::dontSendNotification);
        UpdateEnablement();
        band.frequencyKnob->value.set(band.frequency.get());
        band.gainKnob->value.set(band.gain.get());
        band.qKnob->value.set(band.q.get());
    }
}

// The argument goes unused, since UpdateEnablement reads `enable` itself.
void SorvikEQPanel::OnEnableChanged(bool)
{
    repaint();
    UpdateEnablement();
}

void SorvikEQPanel::BandTogglesContainer::paint(juce::Graphics& g)
{
    const float w = (float) getWidth(), h = (float) getHeight();
    g.setColour(juce::Colour(0xff141414u));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 4.0f);
    g.setColour(juce::Colour(0xff6c6c6cu));
    // The 2 px line is centred on its rectangle, so the 1 px inset keeps its full thickness inside
    // the strip.
    g.drawRoundedRectangle(1.0f, 1.0f, std::max(w - 2.0f, 0.0f), std::max(h - 2.0f, 0.0f), 4.0f, 2.0f);
}
