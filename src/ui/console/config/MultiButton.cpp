/*
 * Draws a choice button from two gradient colours that only SetSelected assigns, so the owner must
 * call it once before the first paint; until then both colours are transparent. The accessibility
 * handler reads the same `selected` flag that SetSelected stores.
 */
#include "ui/console/config/MultiButton.h"

#include "platform/Announcer.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

void setUpMultitrackButtonLabel(juce::Label& label, float pointHeight)
{
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(pointHeight));
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setJustificationType(juce::Justification::centred);
    // The label covers the whole button, so it has to let clicks through or the button would never
    // get them.
    label.setInterceptsMouseClicks(false, false);
    label.setAccessible(false);
}

MultiButton::MultiButton(const juce::String& text, juce::Colour colour) : juce::Button({}), baseColour(colour)
{
    setUpMultitrackButtonLabel(label, 21.0f);
    addAndMakeVisible(label);
    setOpaque(false);
    label.setText(text, juce::dontSendNotification);
    setDescription(text);
}

void MultiButton::resized()
{
    label.setBounds(getLocalBounds());
}

void MultiButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setGradientFill(juce::ColourGradient(topColour, 0.0f, 0.0f, bottomColour, 0.0f, (float) getHeight(), false));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
}

void MultiButton::SetSelected(bool current)
{
    // Compared before the flag is overwritten. Only the notification and the announcement depend
    // on it; the colours are set on every call, so a first SetSelected(false) still colours a
    // button whose flag was already false.
    const bool changed = selected != current;
    selected = current;
    // Comes after the flag is stored, since the handler's `checked` callback reads the flag live.
    if (changed)
        AccessibleControl::changed(*this);
    if (current)
    {
        label.setColour(juce::Label::textColourId, paletteColour(65));
        topColour = baseColour;
        bottomColour = baseColour.darker(0.4f);
        if (changed && isShowing())
            platform::announcer().announce(getDescription() + " selected", platform::Announcer::Priority::medium);
    }
    else
    {
        label.setColour(juce::Label::textColourId, paletteColour(64));
        topColour = paletteColour(119).brighter(0.4f);
        bottomColour = paletteColour(119).brighter(0.2f);
    }
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> MultiButton::createAccessibilityHandler()
{
    auto control = AccessibleControl::ownerToggled(*this, juce::AccessibilityRole::radioButton);
    control.checked = [this] { return selected; };
    return control.handlerFor(*this);
}
