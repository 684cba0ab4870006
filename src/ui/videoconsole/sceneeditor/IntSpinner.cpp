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

Domain<int> IntSpinner::range() const
{
    static constexpr DomainRule shown { OutsideRule::keptAsSent, RuleSource::obviousFault,
                                        "a value outside the spinner's range is shown at its end" };
    return Domain<int>::whole(nullptr, minimum, maximum, shown);
}

void IntSpinner::ChangeBy(int steps)
{
    // From the value shown, within the range (in 64 bits: no step past int's range overflows):
    // a drag to the right never lowers the value, one to the left never raises it.
    if (const auto next = range().stepped(property.get(), steps))
        property.set(*next);
}

void IntSpinner::UpdateText()
{
    valueLabel.setText(juce::String(range().drawn(property.get())), juce::dontSendNotification);
}
