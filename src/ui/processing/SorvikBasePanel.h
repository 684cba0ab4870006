// The common base of the block editors of the voice-processing suite (compressor-limiter,
// compressor, de-esser, noise gate, equaliser, exciter, high-pass, panning): a response graph on
// a black area at the left, a grid of knobs at the right, and "DEACTIVATED" over the black area
// while the block is switched off.
//
// A panel holds its block's parameters as properties of its own, which the owner links both
// ways with the device's. The owner shows one panel at a time through `active`: an active panel
// is visible and its knobs follow the parameters; an inactive one is hidden and unbound. A
// user's turn of a knob sets its parameter at once (the knob's value is connected to it for the
// panel's life), so the owner's links carry it to the device; ApplyKnobValues copies all of them
// again. The top 70 pixels are left to the owner's own controls. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/processing/ParameterRotary.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class SorvikBasePanel : public juce::Component
{
public:
    SorvikBasePanel(juce::Font font, Property_Base<bool>& enable);
    ~SorvikBasePanel() override;

    // True while the owner shows this panel.
    Property_Base<bool> active { false };
    const juce::Font font;
    Property_Base<bool>& enable;
    juce::Rectangle<int> graphArea;

    virtual void ApplyKnobValues() = 0;
    virtual void LayoutGraph(juce::Rectangle<int> area) = 0;
    virtual void LayoutControls(juce::Rectangle<int> area) = 0;
    virtual void OnActiveChanged(bool shown);
    virtual void OnEnableChanged(bool enabled);

    // The panel look of a knob: grey disc, lime arc, black track, 16-point labels.
    void StyleRotary(ParameterRotary* knob);

    void paint(juce::Graphics&) override;
    void resized() override;

    static constexpr int graphWidth = 196, graphHeight = 205, topStrip = 70, controlsX = 236, controlsY = 75;

protected:
    // A knob that stands for `property`: the knob's turns set it for the panel's life; while the
    // panel is active the property moves the knob (BindKnobs).
    struct KnobBinding
    {
        Property_Base<float>* property;
        ParameterRotary* knob;
    };
    void AddKnob(Property_Base<float>& property, ParameterRotary& knob);
    // Drops the knob bindings of the last activation, then, when `shown`, follows every bound
    // property into its knob and copies the current values, in the order the knobs were added.
    void BindKnobs(bool shown);
    void CopyKnobsToProperties();
    void EnableKnobs(bool enabled);
    // The knob grid: column 0 at x, 163 wide; column 1 47 px after it; rows 71 px apart, 45 high.
    static juce::Rectangle<int> GridCell(juce::Rectangle<int> area, int column, int row);
    // The graph property follows the panel property for the panel's life, from its present value.
    template <typename T>
    void LinkForLife(Property_Base<T>& from, Property_Base<T>& to)
    {
        to.set(from.get());
        lifeLinks.emplace_back(from.changed.connect([&to](const T& v) { to.set(v); }));
    }

    std::vector<KnobBinding> knobs;
    std::vector<sigslot::scoped_connection> lifeLinks;
    std::vector<sigslot::scoped_connection> knobLinks;

private:
    sigslot::scoped_connection enableConnection;
    sigslot::scoped_connection activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SorvikBasePanel)
};
