// The exciter block's editor, the bass enhancer (DUNVEX: drive and tune) and the harmonic
// exciter (LUMEXA: tune and harmonics) side by side under their section titles, with the
// exciter sketch; its inputs are the knobs' values scaled to shares (SorvikBasePanel). The
// sketch's tune, drive and harmonics follow only while the panel is active.
#pragma once

#include "ui/processing/SorvikBasePanel.h"
#include "ui/processing/SorvikExciterGraph.h"

#include <memory>

class SorvikExciterPanel : public SorvikBasePanel
{
public:
    explicit SorvikExciterPanel(juce::Font font);
    ~SorvikExciterPanel() override;

    Property_Base<bool> enable { false };
    Property_Base<float> lumexaTune { 3500.0f };
    Property_Base<float> lumexaHarmonics { 55.0f };
    Property_Base<float> dunvexDrive { 55.0f };
    Property_Base<float> dunvexTune { 90.0f };
    Property_Base<float> level { 0.0f };

    juce::Label lumexaLabel;
    std::unique_ptr<FrequencyRotary> lumexaTuneKnob;
    std::unique_ptr<ParameterRotary> harmonicsKnob;
    juce::Label dunvexLabel;
    std::unique_ptr<ParameterRotary> driveKnob;
    std::unique_ptr<FrequencyRotary> dunvexTuneKnob;
    std::unique_ptr<SorvikExciterGraph> graph;

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;

private:
    void ShowInGraph();
};
