// A toggle face that shows "On" or "Off" for a bool the owner keeps: a gradient face (the
// channel's colour while on), grey while off. The button never writes the value; its owner
// acts on the click.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OnOffButton : public juce::Button
{
public:
    // `state` must outlive the button.
    explicit OnOffButton(Property_Base<bool>& state);
    ~OnOffButton() override;

    void OnStateChanged(bool on);
    // The face while on becomes a gradient from `c` down to `c` darker; text on the yellow
    // ffffe600 is dark.
    void SetOnColour(juce::Colour c);

    void resized() override;
    void paintButton(juce::Graphics&, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

    Property_Base<bool>& state;
    float cornerSize = 4.6f;
    float labelFontSize = 16.0f;
    bool darkText = false;
    int gradientType = 6;
    juce::ColourGradient onGradient;
    juce::Label label;

private:
    // The on face is still the recipe's, laid over the size the button had when it was made;
    // it follows the size until a colour is set.
    bool onFaceFromRecipe = true;
    sigslot::scoped_connection stateConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OnOffButton)
};
