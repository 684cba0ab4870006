// Text wrapped over as many lines as fit (or at most maxLines), in the application font. The
// text is also the component's accessibility description.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class MultilineLabel : public juce::Component
{
public:
    MultilineLabel();
    ~MultilineLabel() override;

    void setText(const juce::String& newText);
    void paint(juce::Graphics&) override;

    // Point height.
    float fontHeight = 16.0f;
    bool bold = false;
    // 0 or less: as many lines as fit.
    int maxLines = 0;
    juce::Justification justification { juce::Justification::centred };
    juce::String text;
    juce::Colour colour;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MultilineLabel)
};
