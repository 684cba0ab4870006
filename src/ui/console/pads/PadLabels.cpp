/*
 * Applies the pad pages' shared label styles, each built on the one before it, and paints their
 * button body.
 */
#include "ui/console/pads/PadLabels.h"

#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

void setUpPadTitle(juce::Label& label, const juce::String& text, float pointHeight)
{
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setText(text, juce::dontSendNotification);
}

void setUpPadHelp(juce::Label& label, const juce::String& text, float pointHeight)
{
    setUpPadTitle(label, text, pointHeight);
    label.setWantsKeyboardFocus(false);
    label.setInterceptsMouseClicks(false, false);
}

void setUpPadButtonLabel(juce::Label& label, float pointHeight, bool bold)
{
    setUpPadHelp(label, {}, pointHeight);
    label.setAccessible(false);
    // Has to follow setUpPadHelp, which sets the regular weight through setUpPadTitle and would
    // undo the bold one.
    label.setFont(makeAppFont(bold ? 1 : 0, 1.0f).withPointHeight(pointHeight));
}

void fillPadButtonBody(juce::Graphics& g, juce::Rectangle<float> bounds, juce::Colour top, float cornerSize)
{
    // Both ends share the same x, which makes the gradient vertical, and they are taken from
    // `bounds`, so the full range of colour shows at any height.
    g.setGradientFill(
        juce::ColourGradient(top, 0.0f, bounds.getY(), top.brighter(0.4f), 0.0f, bounds.getBottom(), false));
    g.fillRoundedRectangle(bounds, cornerSize);
}
