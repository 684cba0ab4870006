/*
 * Draws a rounded button whose caption is a child label and whose gradient depends on whether it
 * is selected.
 */
#include "ui/console/pads/TriggerModeButton.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

TriggerModeButton::TriggerModeButton(int mode) : juce::Button({}), label({}, {})
{
    setOpaque(false);
    label.setOpaque(false);
    label.setAccessible(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    // Lets clicks pass through the label, which covers the whole button, to the button itself.
    label.setInterceptsMouseClicks(false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(15.0f));
    addAndMakeVisible(label);
    if (mode == 0)
        label.setText(juce::translate("Momentary"), juce::dontSendNotification);
    else if (mode == 1)
        label.setText(juce::translate("Latching"), juce::dontSendNotification);
    // Follows setText because it reads the label; a mode other than 0 or 1 leaves both empty.
    setDescription(label.getText());
}

void TriggerModeButton::resized()
{
    label.setBounds(getLocalBounds());
}

void TriggerModeButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto top = selected ? paletteColour(112) : paletteColour(111);
    // Selected fades darker towards the bottom, unselected brighter.
    const auto bottom = selected ? top.darker(0.4f) : top.brighter(0.4f);
    g.setGradientFill(juce::ColourGradient(top, 0.0f, 0.0f, bottom, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 5.0f);
}
