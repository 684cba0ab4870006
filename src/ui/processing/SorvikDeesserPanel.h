// The de-esser block's editor: threshold, ratio, attack, release, gain and frequency (a
// logarithmic knob), with the dip drawn by DeesserGraph (SorvikBasePanel).
#pragma once

#include "ui/processing/DeesserGraph.h"
#include "ui/processing/SorvikBasePanel.h"

#include <memory>

// The properties are declared before the knobs and the graph, so on destruction the widgets go
// first and the properties they are tied to go last.
class SorvikDeesserPanel : public SorvikBasePanel
{
public:
    explicit SorvikDeesserPanel(juce::Font font);
    ~SorvikDeesserPanel() override;

    // Handed to the base by reference, so this member is what the base's `enable` refers to.
    Property_Base<bool> enable { false };
    // The starting values lie inside the knob ranges given in the constructor, such as a release
    // of 210 in 50 to 2000 ms; change the two together.
    Property_Base<float> threshold { -20.0f };
    Property_Base<float> ratio { 3.0f };
    Property_Base<float> attack { 0.7f };
    Property_Base<float> release { 210.0f };
    Property_Base<float> gain { 0.0f };
    Property_Base<float> frequency { 5000.0f };

    std::unique_ptr<ParameterRotary> thresholdKnob;
    std::unique_ptr<RatioRotary> ratioKnob;
    std::unique_ptr<AttackRotary> attackKnob;
    std::unique_ptr<AttackRotary> releaseKnob;
    std::unique_ptr<ParameterRotary> gainKnob;
    std::unique_ptr<AttackRotary> frequencyKnob;
    std::unique_ptr<DeesserGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;
};
