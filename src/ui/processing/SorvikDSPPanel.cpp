/*
 * Draws dome knobs and keeps three of them in step with byte properties in both directions. A
 * user's turn goes from onValueChange into the property; while the panel is active, a property
 * change goes through follow() into the knob. Because the knob reports that move later, as it
 * would a user's turn, follow() leaves a mark in `followed` by which the callback knows its own
 * echo and drops it.
 */
#include "ui/processing/SorvikDSPPanel.h"

#include "ui/kit/Artwork.h"
#include "ui/processing/ParameterRotary.h"

#include <algorithm>
#include <utility>

// The dome takes a square of side min(width, height) at the top, and the caption gets the height
// left over: a knob 68 by 92 has a 68 px dome and 24 px for its name.
void paintDomeKnob(juce::Graphics& g, juce::Slider& knob, juce::Colour arcColour, const juce::String& name,
                   const juce::Drawable* icon, const juce::Font& font, int iconInset, juce::Point<int> iconOffset)
{
    constexpr float pi = juce::MathConstants<float>::pi;
    const int w = knob.getWidth(), h = knob.getHeight();
    const int d = std::min(w, h);
    const float wf = (float) w, df = (float) d;
    const float v = (float) knob.getValue();

    g.setColour(arcColour);
    // The division by 100 ties this drawing to sliders that run from 0 to 100: 25 gives a quarter
    // turn, 100 the full circle.
    rotary::strokeArc(g, { 0.5f * wf, 0.5f * df }, 0.5f * wf - 2.0f, pi, pi + 2.0f * pi * (v / 100.0f), 4.0f);

    g.setColour(juce::Colour(0xff414141u));
    g.fillEllipse(4.0f, 4.0f, std::max(wf - 8.0f, 0.0f), std::max(df - 8.0f, 0.0f));
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff2d2d2du), 0.0f, 5.0f, juce::Colour(0xff424242u), 0.0f,
                                           df - 5.0f, false));
    g.fillEllipse(5.0f, 5.0f, std::max(wf - 10.0f, 0.0f), std::max(df - 10.0f, 0.0f));

    if (icon != nullptr)
    {
        // Side of the square inscribed in a circle of radius W / 2 - 6. At a width of 68 that is
        // 28 * 1.414 = 39.6; an inset of 5 leaves an icon of 29.6 starting at x = 19.2, so its
        // centre stays at 34, the middle of the knob.
        const float m = (0.5f * wf - 6.0f) * 1.4142135f;
        const float side = std::max(m - 2.0f * (float) iconInset, 0.0f);
        const float x = (float) (iconOffset.x + iconInset) + 5.0f + (wf - 10.0f - m) * 0.5f;
        const float y = (float) (iconOffset.y + iconInset) + 5.0f + (df - 10.0f - m) * 0.5f;
        icon->drawWithin(g, { x, y, side, side }, juce::RectanglePlacement::centred, 1.0f);
    }

    juce::AttributedString caption;
    caption.setJustification(juce::Justification::centred);
    caption.setWordWrap(juce::AttributedString::byWord);
    caption.append(name.substring(0, 1), font.withPointHeight(19.0f).boldened(), juce::Colours::white);
    caption.append(name.substring(1), font.withPointHeight(19.0f), juce::Colours::white);
    caption.draw(g, { 0.0f, df, wf, (float) std::max(h - d, 0) });
}

SorvikDSPPanel::Rotary::Rotary(juce::String name_, std::unique_ptr<juce::Drawable> icon_, juce::Font font_, int inset,
                               juce::Point<int> offset)
    : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox), name(std::move(name_)),
      icon(std::move(icon_)), font(std::move(font_)), iconInset(inset), iconOffset(offset)
{
    // Whole steps, with values outside 0 to 100 held at the ends; follow() relies on this for
    // bytes above 100.
    setRange(0.0, 100.0, 1.0);
    setDescription(name);
}

SorvikDSPPanel::Rotary::~Rotary() = default;

void SorvikDSPPanel::Rotary::paint(juce::Graphics& g)
{
    paintDomeKnob(g, *this, juce::Colour(0xffbdff00u), name, icon.get(), font, iconInset, iconOffset);
}

namespace {

// The knob takes the property's value; its asynchronous notification then sends nothing back.
void follow(SorvikDSPPanel::Rotary& knob, unsigned char v)
{
    // Nothing would be reported for an unchanged value, so no mark is left that could later be
    // taken for an echo.
    if (knob.getValue() == (double) v)
        return;
    knob.setValue(v, juce::sendNotificationAsync);
    // Read back from the knob, not taken from `v`, since the range may have changed it: a property
    // of 130 leaves the knob at 100, and 100 is what the callback will see.
    knob.followed = knob.getValue();
}

} // namespace

SorvikDSPPanel::SorvikDSPPanel(juce::Font font)
    : depthKnob(std::make_unique<Rotary>(juce::translate("Depth"), createArtworkDrawable("dsp-depth.svg"), font, 0,
                                         juce::Point<int>(0, -5))),
      sparkleKnob(std::make_unique<Rotary>(juce::translate("Sparkle"), createArtworkDrawable("dsp-sparkle.svg"), font, 5,
                                           juce::Point<int>())),
      punchKnob(std::make_unique<Rotary>(juce::translate("Punch"), createArtworkDrawable("dsp-punch.svg"), font, 5,
                                         juce::Point<int>()))
{
    const struct
    {
        Rotary& knob;
        Property_Base<unsigned char>& property;
    } pairs[] = { { *depthKnob, depth }, { *sparkleKnob, sparkle }, { *punchKnob, punch } };
    for (const auto& pair : pairs)
    {
        addAndMakeVisible(pair.knob);
        // A user's turn, in whole numbers, reaches the property the owner links to the device;
        // what the knob shows of the property (a byte past 100 at its end stop) is not sent back.
        pair.knob.onValueChange = [&knob = pair.knob, &property = pair.property] {
            // The mark is used up by the first callback, whatever its value. If the user has moved
            // the knob from a followed 40 to 55 before the notification comes, 55 differs from the
            // mark and is sent on.
            const auto echo = std::exchange(knob.followed, std::nullopt);
            if (echo && *echo == knob.getValue())
                return;
            property.set((unsigned char) std::clamp(juce::roundToInt(knob.getValue()), 0, 100));
        };
    }
    activeLink = active.changed.connect([this](bool shown) { OnActiveChanged(shown); });
}

SorvikDSPPanel::~SorvikDSPPanel()
{
    for (auto& f : follows)
        f.disconnect();
}

// Old links are dropped first, so a repeated activation doesn't connect twice. A hidden panel
// follows nothing, though the knobs' own callbacks stay in place.
void SorvikDSPPanel::OnActiveChanged(bool shown)
{
    for (auto& f : follows)
        f.disconnect();
    if (! shown)
        return;
    follows[0] = enabled.changed.connect([this](bool on) { OnEnabledChanged(on); });
    const struct
    {
        Rotary& knob;
        Property_Base<unsigned char>& property;
    } pairs[] = { { *depthKnob, depth }, { *sparkleKnob, sparkle }, { *punchKnob, punch } };
    // Slot 0 holds the `enabled` link; the three knobs take slots 1 to 3, which fills the array of
    // four.
    int i = 1;
    for (const auto& pair : pairs)
        follows[i++] = pair.property.changed.connect([&knob = pair.knob](unsigned char v) { follow(knob, v); });
    // The links report later changes only, so whatever changed while the panel was hidden is
    // copied here.
    OnEnabledChanged(enabled.get());
    for (const auto& pair : pairs)
        follow(pair.knob, pair.property.get());
}

void SorvikDSPPanel::OnEnabledChanged(bool on)
{
    for (auto* knob : { depthKnob.get(), sparkleKnob.get(), punchKnob.get() })
    {
        knob->setEnabled(on);
        knob->setAlpha(on ? 1.0f : 128.0f / 255.0f);
    }
}

void SorvikDSPPanel::resized()
{
    // Knobs start 141 px apart and need 350 px in all. In a narrower panel the last ones shrink,
    // down to zero width: at 300 px the third gets 18.
    const int w = getWidth(), h = std::min(getHeight(), 92);
    depthKnob->setBounds(0, 0, std::clamp(w, 0, 68), h);
    sparkleKnob->setBounds(141, 0, std::clamp(w - 141, 0, 68), h);
    punchKnob->setBounds(282, 0, std::clamp(w - 282, 0, 68), h);
}
