/*
 * Joins four knobs and the exciter sketch to the panel's properties. The level is linked to the
 * sketch for the panel's whole life, while tune, drive and harmonics reach it through ShowInGraph,
 * which runs on activation and on their changes after that. The enable state drives the knobs,
 * both zones of the sketch and its visibility.
 */
#include "ui/processing/SorvikExciterPanel.h"

#include <algorithm>

SorvikExciterPanel::SorvikExciterPanel(juce::Font f)
    : SorvikBasePanel(std::move(f), enable),
      lumexaTuneKnob(std::make_unique<FrequencyRotary>(juce::translate("TUNE").toUpperCase(), "Hz", 600.0f, 5000.0f)),
      harmonicsKnob(std::make_unique<ParameterRotary>(juce::translate("HARMONICS").toUpperCase(), "%",
                                                      ParameterRotary::KnobLeft, 0.0f, 100.0f)),
      driveKnob(std::make_unique<ParameterRotary>(juce::translate("DRIVE").toUpperCase(), "%", ParameterRotary::KnobLeft,
                                                  0.0f, 100.0f)),
      dunvexTuneKnob(std::make_unique<FrequencyRotary>(juce::translate("TUNE").toUpperCase(), "Hz", 60.0f, 312.0f)),
      graph(std::make_unique<SorvikExciterGraph>(juce::Colour(0xffbdff00u)))
{
    AddKnob(lumexaTune, *lumexaTuneKnob);
    AddKnob(lumexaHarmonics, *harmonicsKnob);
    AddKnob(dunvexDrive, *driveKnob);
    AddKnob(dunvexTune, *dunvexTuneKnob);
    for (auto [label, key] : { std::pair { &lumexaLabel, "LUMEXA" }, std::pair { &dunvexLabel, "DUNVEX" } })
    {
        label->setText(juce::translate(key), juce::dontSendNotification);
        label->setFont(font.withPointHeight(16.0f));
        label->setJustificationType(juce::Justification::centredLeft);
    }
    addAndMakeVisible(lumexaLabel);
    // The casts give both list elements one pointer type, without which the loop's braced list has
    // no deducible type.
    for (auto* knob : { (ParameterRotary*) lumexaTuneKnob.get(), harmonicsKnob.get() })
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    addAndMakeVisible(dunvexLabel);
    for (auto* knob : { driveKnob.get(), (ParameterRotary*) dunvexTuneKnob.get() })
    {
        StyleRotary(knob);
        addAndMakeVisible(*knob);
    }
    LinkForLife(level, graph->level);
    addAndMakeVisible(*graph);
}

// The links belong to the base, which is destroyed after this class's properties, knobs and graph,
// so they are dropped here while both ends still exist.
SorvikExciterPanel::~SorvikExciterPanel()
{
    knobLinks.clear();
    lifeLinks.clear();
}

// Maps each knob's range to 0 to 1 without clamping: a tune of 3500 Hz gives 2900 / 4400, about
// 0.66, and one of 90 Hz gives 30 / 252, about 0.12.
void SorvikExciterPanel::ShowInGraph()
{
    graph->lumexaTune.set((lumexaTune.get() - 600.0f) / 4400.0f);
    graph->lumexaHarmonics.set(lumexaHarmonics.get() / 100.0f);
    graph->dunvexDrive.set(dunvexDrive.get() / 100.0f);
    graph->dunvexTune.set((dunvexTune.get() - 60.0f) / 252.0f);
}

void SorvikExciterPanel::ApplyKnobValues()
{
    CopyKnobsToProperties();
}

void SorvikExciterPanel::LayoutGraph(juce::Rectangle<int> area)
{
    // The bounds come first because rebuildTrace reads the graph's own width and height.
    graph->setBounds(area);
    // The sketch is built by its inputs; a new size builds it again with the same spikes.
    graph->rebuildTrace(true, false, false);
}

void SorvikExciterPanel::LayoutControls(juce::Rectangle<int> area)
{
    const auto cell = [&](int column, int y, int height) {
        const int x = column == 0 ? 0 : 210;
        // Cells shrink to what the area leaves, down to zero: in an area 300 wide, the second
        // column starts at 210 and gets 90 instead of 163.
        return juce::Rectangle<int>(area.getX() + x, area.getY() + y, std::clamp(area.getWidth() - x, 0, 163),
                                    std::clamp(area.getHeight() - y, 0, height));
    };
    dunvexLabel.setBounds(cell(0, 0, 22));
    lumexaLabel.setBounds(cell(1, 0, 22));
    dunvexTuneKnob->setBounds(cell(0, 48, 45));
    lumexaTuneKnob->setBounds(cell(1, 48, 45));
    driveKnob->setBounds(cell(0, 119, 45));
    harmonicsKnob->setBounds(cell(1, 119, 45));
}

void SorvikExciterPanel::OnActiveChanged(bool shown)
{
    SorvikBasePanel::OnActiveChanged(shown);
    BindKnobs(shown);
    if (! shown)
        return;
    for (auto* p : { &lumexaTune, &lumexaHarmonics, &dunvexDrive, &dunvexTune })
        knobLinks.emplace_back(p->changed.connect([this](float) { ShowInGraph(); }));
    // The links report later changes, so the present values are sent once here.
    ShowInGraph();
}

void SorvikExciterPanel::OnEnableChanged(bool enabled)
{
    repaint();
    EnableKnobs(enabled);
    graph->lumexaEnabled.set(enabled);
    graph->dunvexEnabled.set(enabled);
    graph->setVisible(enabled);
    repaint();
}
