// The three-band equaliser's editor: per band (high, mid, low from the top) a frequency knob
// and a gain knob that a half-second hold swaps for the band's Q knob at the same place (the
// swap lasts until the next hold), band switches "L", "M", "H" in a strip at the bottom of the
// graph, and the combined response (EqGraph). A band's knobs work only while both the block
// and the band are on (SorvikBasePanel).
//
// Q has no unit: it reads "0.3", not "0.3dB".
#pragma once

#include "ui/processing/EqGraph.h"
#include "ui/processing/ParameterRotaryWithHold.h"
#include "ui/processing/SorvikBasePanel.h"
#include "ui/processing/ToggleWithHold.h"

#include <array>
#include <memory>

class SorvikEQPanel : public SorvikBasePanel
{
public:
    explicit SorvikEQPanel(juce::Font font);
    ~SorvikEQPanel() override;

    // The strip of band switches and letters over the graph's foot.
    class BandTogglesContainer : public juce::Component
    {
    public:
        void paint(juce::Graphics&) override;
    };

    struct Band
    {
        Property_Base<bool>& enabled;
        Property_Base<float>& frequency;
        Property_Base<float>& gain;
        Property_Base<float>& q;
        std::unique_ptr<ToggleWithHold> toggle;
        std::unique_ptr<juce::Label> letter;
        std::unique_ptr<FrequencyRotary> frequencyKnob;
        std::unique_ptr<ParameterRotaryWithHold> gainKnob;
        std::unique_ptr<ParameterRotaryWithHold> qKnob;
    };

    Property_Base<bool> enable { false };
    Property_Base<bool> lowEnabled { false };
    Property_Base<float> lowFrequency { 100.0f };
    Property_Base<float> lowGain { 0.0f };
    Property_Base<float> lowQ { 0.3f };
    Property_Base<bool> midEnabled { false };
    Property_Base<float> midFrequency { 400.0f };
    Property_Base<float> midGain { 0.0f };
    Property_Base<float> midQ { 0.5f };
    Property_Base<bool> highEnabled { false };
    Property_Base<float> highFrequency { 10000.0f };
    Property_Base<float> highGain { 0.0f };
    Property_Base<float> highQ { 0.3f };

    // Low, mid, high.
    std::array<Band, 3> bands;
    std::unique_ptr<BandTogglesContainer> container;
    std::unique_ptr<EqGraph> graph;

    // Holding `first` still hides it and shows `second`.
    void linkRotaryPair(ParameterRotaryWithHold& first, ParameterRotaryWithHold& second);
    // The switches, letters and knobs enabled and drawn as the block's and the bands' switches say.
    void UpdateEnablement();

    void ApplyKnobValues() override;
    void LayoutGraph(juce::Rectangle<int> area) override;
    void LayoutControls(juce::Rectangle<int> area) override;
    void OnActiveChanged(bool shown) override;
    void OnEnableChanged(bool enabled) override;

private:
    std::vector<sigslot::scoped_connection> bandLinks;
};
