// A number spinner held to a range: dragged or typed values outside [minimum, maximum] are
// stored as the nearest bound. One pixel per step; a white caption.
#pragma once

#include "ui/videoconsole/widgets/Spinner.h"

class IntSpinner : public Spinner<int>
{
public:
    IntSpinner(Property_Base<int>& property, const juce::String& captionText, int minimum, int maximum);
    ~IntSpinner() override;

    void SetValue(int value) override;
    void ChangeBy(int steps) override;
    void UpdateText() override;
    AccessibleControl::Range ValueRange() const override { return { (double) minimum, (double) maximum, 1.0 }; }

    int minimum;
    int maximum;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IntSpinner)
};
