/*
 * Lets the user pick one of two meter styles and shows which one the console has. Both buttons
 * listen to the one property that the page owns. A click only writes that property with setAsync;
 * the look changes when valueChanged runs, where a button compares the new value with its own
 * type. The buttons refer to the property to their end, so it is made before them and deleted
 * after them.
 */
#include "ui/console/config/MeteringConfig.h"

#include "console/ConsoleDomains.h"
#include "ui/console/ConsoleSvg.h"
#include "ui/kit/Fonts.h"
#include "ui/kit/Palette.h"

namespace {

// Meter columns with markers every few steps and the unity line.
const char* const defaultMetersSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="178" height="130" viewBox="0 0 178 130">
<rect x="0.5" y="0.5" width="177" height="129" rx="8" fill="#151515" stroke="#3d3d3d"/>
<g fill="#24ff00"><rect x="30" y="52" width="14" height="66"/><rect x="54" y="40" width="14" height="78"/><rect x="110" y="64" width="14" height="54"/><rect x="134" y="46" width="14" height="72"/></g>
<g fill="#f4c10d"><rect x="54" y="28" width="14" height="12"/><rect x="134" y="34" width="14" height="12"/></g>
<g stroke="#ffffff" stroke-width="1.5"><path d="M20 34h140" stroke-dasharray="4 3"/></g>
<g stroke="#828282" stroke-width="1"><path d="M20 16h6M20 52h6M20 70h6M20 88h6M20 106h6M152 16h6M152 52h6M152 70h6M152 88h6M152 106h6"/></g>
</svg>)";

// Meter columns with dBFS markers and a gain-reduction bar beside each.
const char* const broadcastMetersSvg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="178" height="130" viewBox="0 0 178 130">
<rect x="0.5" y="0.5" width="177" height="129" rx="8" fill="#151515" stroke="#3d3d3d"/>
<g fill="#24ff00"><rect x="30" y="56" width="12" height="62"/><rect x="72" y="44" width="12" height="74"/><rect x="114" y="66" width="12" height="52"/></g>
<g fill="#d12a2a"><rect x="46" y="12" width="6" height="22"/><rect x="88" y="12" width="6" height="34"/><rect x="130" y="12" width="6" height="14"/></g>
<g stroke="#ffffff" stroke-width="1"><path d="M24 12h4M24 30h4M24 48h4M24 66h4M24 84h4M24 102h4M66 12h4M66 30h4M66 48h4M66 66h4M66 84h4M66 102h4M108 12h4M108 30h4M108 48h4M108 66h4M108 84h4M108 102h4"/></g>
</svg>)";

} // namespace

// The type is compared with the enum's integer value, so 0 has to stay Default and 1 Broadcast, in
// step with the click handlers of the page. Any other type gets no title, picture or text.
MeteringConfig::MeteringStyleButton::MeteringStyleButton(SyncProperty<MeteringType>& property, int t)
    : juce::Button({}), metering(property), type(t)
{
    setOpaque(false);
    metering.addListener(this);

    juce::String title;
    if (type == 1)
    {
        title = juce::translate("Broadcast");
        image = consoleSvg(broadcastMetersSvg);
        text = juce::translate("Level meters will include dBFS markers on each channel. Gain reduction meter will "
                               "be visible for each channel.");
    }
    else if (type == 0)
    {
        title = juce::translate("Default");
        image = consoleSvg(defaultMetersSvg);
        text = juce::translate("Level meters will include markers at regular intervals and will indicate unity level.");
    }
    label.setText(title, juce::dontSendNotification);
    label.setFont(makeAppFont(1, 1.0f).withPointHeight(18.0f));
    label.setEditable(false, false, false);
    label.setColour(juce::Label::textColourId, paletteColour(64));
    label.setJustificationType(juce::Justification::centred);
    label.setAccessible(false);
    addAndMakeVisible(label);

    // Joins title and text for screen readers, as the label is not accessible: "Default metering.
    // Level meters will include markers..." in English.
    setDescription(label.getText() + juce::translate(" metering. ") + text);
    // Takes over the value the property holds now; the listener reports later changes.
    valueChanged(metering);
}

MeteringConfig::MeteringStyleButton::~MeteringStyleButton()
{
    // The property outlives the button, so it must not keep a pointer to it.
    metering.removeListener(this);
}

// Runs for both buttons on a change, so one lights up while the other dims, with no link between
// the two.
void MeteringConfig::MeteringStyleButton::valueChanged(SyncPropertyBase<MeteringType>& property)
{
    selected = (int) property.get() == type;
    label.setColour(juce::Label::textColourId, paletteColour(64).withAlpha(selected ? 1.0f : 0.4f));
    // 0x66 is 102 of 255, the same 0.4 as the label's alpha, so title, text and picture dim alike.
    textColour = paletteColour(64).withAlpha((juce::uint8) (selected ? 0xff : 0x66));
    resized();
    repaint();
}

void MeteringConfig::MeteringStyleButton::resized()
{
    const int w = getWidth(), h = getHeight();
    // Height is handed out from the top: 30 for the title, up to 130 for the picture, the rest for
    // the text. At h 300 the text starts at 160 and is 140 high; at h 100 the picture is cut to 70
    // and the text gets 0.
    const int b = std::min(h, 30);
    label.setBounds(0, 0, w, b);
    const int i = std::max(0, std::min(h - b, 130));
    imageArea = { 0, b, w, i };
    // The column is 150 wide, plus the odd pixel if there is one: at w 201 it is x 25, width 151,
    // with 25 left on the right.
    textArea = { (w - 150) / 2, b + i, 150 + (w - 150) % 2, std::max(h - b - i, 0) };
    repaint();
}

void MeteringConfig::MeteringStyleButton::paintButton(juce::Graphics& g, bool, bool)
{
    g.setFont(makeAppFont(0, 1.0f).withPointHeight(14.0f));
    g.setColour(textColour);
    g.drawFittedText(text, textArea, juce::Justification::centredTop, 6, 0.0f);
    // Drawn at its own size, 178 by 130, which is why resized sets aside 130 for it. The picture
    // can be null, for instance with an unknown type.
    if (image != nullptr)
        image->drawWithin(g, imageArea.toFloat(), juce::RectanglePlacement::centred | juce::RectanglePlacement::doNotResize,
                          selected ? 1.0f : 0.4f);
}

MeteringConfig::MeteringConfig(SyncMultiClient& client)
{
    metering = std::make_unique<SyncProperty<MeteringType>>(client, SyncPath { "GUI" }, "metering",
                                                            ConsoleDomains::metering, MeteringType::Default);
    broadcastButton = std::make_unique<MeteringStyleButton>(*metering, 1);
    defaultButton = std::make_unique<MeteringStyleButton>(*metering, 0);
    setOpaque(false);
    // Nothing is selected here: the buttons wait for the property to report the value.
    broadcastButton->onClick = [this] { metering->setAsync(MeteringType::Broadcast); };
    defaultButton->onClick = [this] { metering->setAsync(MeteringType::Default); };
    addAndMakeVisible(*broadcastButton);
    addAndMakeVisible(*defaultButton);
}

MeteringConfig::~MeteringConfig()
{
    // The buttons remove themselves as listeners when deleted, so the property has to exist until
    // both are gone.
    defaultButton.reset();
    broadcastButton.reset();
    metering.reset();
}

void MeteringConfig::resized()
{
    const int w = getWidth(), h = getHeight();
    // A sixth of the width stays free on the left and each button takes a third. At w 900 they
    // cover 150 to 450 and 450 to 750.
    const int m = std::min(w, w / 6);
    const int c = std::min(w - m, w / 3);
    const int t = std::min(h, 81);
    defaultButton->setBounds(m, t, c, h - t);
    broadcastButton->setBounds(m + c, t, std::min(w - m - c, w / 3), h - t);
}
