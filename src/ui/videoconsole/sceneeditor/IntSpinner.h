// A number spinner held to a range: dragged or typed values outside [minimum, maximum] are
// stored as the nearest bound, and a value stored outside it (one the console sent) is shown at
// the nearest bound, a drag starting from there. One pixel per step; a white caption.
#pragma once

#include "core/ValueDomain.h"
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

private:
    Domain<int> range() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IntSpinner)
};
