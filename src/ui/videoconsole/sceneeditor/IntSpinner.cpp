#include "ui/videoconsole/sceneeditor/IntSpinner.h"

IntSpinner::IntSpinner(Property_Base<int>& p, const juce::String& captionText, int lo, int hi)
    : Spinner<int>(p, captionText, 1), minimum(lo), maximum(hi)
{
    caption.setColour(juce::Label::textColourId, juce::Colours::white);
    UpdateText();
}

IntSpinner::~IntSpinner() = default;

void IntSpinner::SetValue(int value)
{
    property.set(juce::jlimit(minimum, maximum, value));
}

void IntSpinner::ChangeBy(int steps)
{
    // Added in 64 bits: a step past the range of int still lands on the bound.
    const long long v = (long long) property.get() + steps;
    SetValue((int) juce::jlimit<long long>(minimum, maximum, v));
}

void IntSpinner::UpdateText()
{
    valueLabel.setText(juce::String(property.get()), juce::dontSendNotification);
}
