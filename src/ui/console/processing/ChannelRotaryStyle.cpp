#include "ui/console/processing/ChannelRotaryStyle.h"

#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/TessivLookAndFeel.h"

namespace {

// The knob cap, 61 x 61: a dark body with a notch at twelve o'clock, its rim shaded from top to
// bottom, and a centre disc shaded from upper left to lower right.
const char* const channelKnobSvg = R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="61" height="61" viewBox="0 0 61 61">
<defs>
<linearGradient id="rim" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#9F9F9F"/><stop offset="1" stop-color="#535353"/></linearGradient>
<linearGradient id="cap" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#3D3D3D"/><stop offset="1" stop-color="#000000"/></linearGradient>
</defs>
<circle cx="30.5" cy="30.5" r="29.5" fill="#232426"/>
<circle cx="30.5" cy="30.5" r="27" fill="url(#rim)"/>
<circle cx="30.5" cy="30.5" r="24.5" fill="#232426"/>
<rect x="28.5" y="3" width="4" height="10" rx="2" fill="#232426"/>
<circle cx="29.76" cy="30.56" r="18.63" fill="url(#cap)"/>
</svg>)svg";

} // namespace

void styleChannelRotary(ParameterRotary& rotary)
{
    rotary.knobColour = juce::Colour(0xff414141u);
    rotary.repaint();
    rotary.arcColour = juce::Colour(0xffbdff00u);
    rotary.repaint();
    rotary.trackColour = juce::Colour(0xff000000u);
    rotary.repaint();
    rotary.nameLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    rotary.nameLabel.setColour(juce::Label::textColourId, juce::Colour(0xff121212u));
    rotary.valueLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    rotary.valueLabel.setColour(juce::Label::textColourId, juce::Colour(0xff6b6b6bu));
    // A knob switched off is dimmed once, by its own alpha: its texts keep their colours rather
    // than being halved again as disabled labels, which left them faint on the light face.
    rotary.nameLabel.setColour(TessivLookAndFeel::disabledLabelTextColourId, juce::Colour(0xff121212u));
    rotary.valueLabel.setColour(TessivLookAndFeel::disabledLabelTextColourId, juce::Colour(0xff6b6b6bu));
    rotary.knobImage = consoleSvg(channelKnobSvg);
    rotary.repaint();
}

void styleDeactivatedLabel(juce::Label& label)
{
    label.setOpaque(false);
    label.setEnabled(false);
    label.setFont(makeAppFont(0, 1.0f).withPointHeight(46.0f));
    label.setJustificationType(juce::Justification::centred);
    label.setColour(juce::Label::textColourId, juce::Colour(0xff5f5f5fu));
    // Disabled, and still the display's grey.
    label.setColour(TessivLookAndFeel::disabledLabelTextColourId, juce::Colour(0xff5f5f5fu));
    label.setText(juce::translate("Deactivated"), juce::dontSendNotification);
}
