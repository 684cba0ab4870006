// A gain read-out with minus and plus buttons: "Level", the gain in large digits with a small
// "dB", and two buttons that ask the owner for a step. The widget never changes the gain
// itself; each new value is announced to screen readers while the widget is showing.
#pragma once

#include "core/Property_Base.h"
#include "ui/kit/PlusMinusButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class InputGainSetup : public juce::Component
{
public:
    InputGainSetup();
    ~InputGainSetup() override;

    void OnGainChanged(int value);

    void resized() override;
    void paint(juce::Graphics&) override;

    // Shows the gain 22 higher (the announcement keeps the gain itself).
    Property_Base<bool> showOffset { false };
    Property_Base<int> gain { 0 };
    sigslot::signal_st<> decreaseRequested, increaseRequested;

    juce::Label title;
    juce::AttributedString valueText;
    juce::Rectangle<float> valueArea;
    std::unique_ptr<PlusMinusButton> minus, plus;
    float valueFontSize = 40.0f;

private:
    std::vector<sigslot::scoped_connection> connections;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(InputGainSetup)
};
