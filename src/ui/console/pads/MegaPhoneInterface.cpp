/*
 * Paints the megaphone page and ties its power button and intensity knob to the distortion
 * settings of the selected pad's effects. listenToEffects() registers on two properties and at
 * once shows their values through valueChanged(). Clicks and knob turns write to those properties,
 * and the button's lamp changes only when valueChanged() calls SetState(). Both input handlers do
 * nothing while `effects` is null. resized() works out the background gradient, the areas and the
 * ring of ten marks before paint() draws them.
 */
#include "ui/console/pads/MegaPhoneInterface.h"

#include "ui/kit/Fonts.h"

#include <cmath>

namespace {

const juce::Colour megaphoneOrange { 0xFFB57F22 };

const char* const megaphoneArtSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="212" height="155" viewBox="0 0 212 155">
<path d="M10 55h30l80-45v135l-80-45H10z" fill="#3B2A10"/><path d="M40 100l12 45h22l-10-40z" fill="#3B2A10"/>
<g fill="none" stroke="#3B2A10" stroke-width="8" stroke-linecap="round"><path d="M140 50a40 40 0 0 1 0 55"/><path d="M160 30a70 70 0 0 1 0 95"/><path d="M182 12a100 100 0 0 1 0 131"/></g></svg>)svg";

const char* const megaphoneTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="311" height="34" viewBox="0 0 311 34"><g fill="#3B2A10">
<path d="M0 0h8l7 16 7-16h8v34h-7V13l-6 14h-4l-6-14v21H0z"/><path d="M35 0h24v7H42v6h15v7H42v7h17v7H35z"/>
<path d="M64 0h24v7H71v20h10v-7h-5v-6h12v20H64z"/><path d="M93 0h10l12 34h-8l-2-6H93l-2 6h-8z M96 21h6l-3-10z"/>
<path d="M119 0h18a8 8 0 0 1 0 16h-11v18h-7z M126 7v2h10a1 1 0 0 0 0-2z"/><path d="M146 0h7v13h12V0h7v34h-7V20h-12v14h-7z"/>
<path d="M178 0h26v34h-26z M185 7v20h12V7z"/><path d="M210 0h7l12 20V0h7v34h-7l-12-20v20h-7z"/>
<path d="M242 0h24v7h-17v6h15v7h-15v7h17v7h-24z"/></g></svg>)svg";

} // namespace

MegaPhoneInterface::PowerButton::PowerButton() : juce::Button({})
{
    setOpaque(false);
}

// The circle has first claim on the height and the lamp gets what is left. At 65 by 65, areaH is
// 55, the circle lies at y 25 to 60 and the lamp at 5 to 12. At a height of 40 the circle takes
// all 30 pixels of areaH and the lamp has none.
void MegaPhoneInterface::PowerButton::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float areaH = std::max(0.0f, h - 10.0f);
    const float c = std::min(areaH, 35.0f);
    circleArea = { (w - 35.0f) / 2.0f, 5.0f + areaH - c, 35.0f, c };
    ledArea = { (w - 7.0f) / 2.0f, 5.0f, 7.0f, std::min(areaH - c, 7.0f) };
}

void MegaPhoneInterface::PowerButton::paintButton(juce::Graphics& g, bool, bool down)
{
    auto inner = juce::Colour(0xFF626262);
    if (down)
        inner = inner.darker(0.4f);
    const auto c = circleArea.getCentre();
    // The gradient is radial, with the inner colour at the centre and black at the rim, so a press
    // darkens the middle and leaves the edge alone.
    g.setGradientFill(juce::ColourGradient(inner, c.x, c.y, juce::Colour(0xFF000000), circleArea.getRight(), c.y, true));
    g.fillEllipse(circleArea);
    if (isOn)
    {
        // The glow is drawn first so that the lamp itself lies on top of it.
        juce::Path lamp;
        lamp.addEllipse(ledArea);
        juce::DropShadow(juce::Colour(0xCCFFF0F0), 4, {}).drawForPath(g, lamp);
    }
    g.setColour(isOn ? juce::Colour(0xFFFFF0F0) : juce::Colour(0xFF430A0A));
    g.fillEllipse(ledArea);
}

void MegaPhoneInterface::PowerButton::SetState(bool on)
{
    isOn = on;
    repaint();
    describePowerState(*this, on);
}

MegaPhoneInterface::MegaPhoneInterface(SyncMultiClient& client, Property_Base<int>& selectedPad,
                                       SvSyncTypes::SoundPads& pads)
    : PadEffectEditor(client, pads)
{
    setOpaque(false);
    megaphoneArt = drawableFromSvg(megaphoneArtSvg);
    title = drawableFromSvg(megaphoneTitleSvg);
    backgroundColours.addArray({ juce::Colour(0xFFC09D43), juce::Colour(0xFFB48221), juce::Colour(0xFFB57A22),
                                 juce::Colour(0xFFD17E31) });
    setUpEffectLabel(*this, powerCaption, juce::translate("POWER"), 14.5f, juce::Colour(0xFFFFFFFF), true);
    setUpEffectLabel(*this, intensityCaption, juce::translate("INTENSITY"), 14.5f, megaphoneOrange, true);
    const float pi = juce::MathConstants<float>::pi;
    // From 0 to 1 in ninths there are ten positions, one for each of the labels 1 to 10.
    setUpEffectKnob(*this, intensityKnob, megaphoneLook, pi * 1.25f, pi * 2.75f, 0.0, 1.0, 1.0 / 9.0,
                    juce::translate("Intensity"), *this);
    for (int i = 0; i < 10; ++i)
        setUpEffectLabel(*this, scaleLabels[i], juce::String(i + 1), 13.5f, megaphoneOrange, true);
    powerButton.addListener(this);
    addAndMakeVisible(powerButton);
    // Comes last, so that the controls are ready for the valueChanged() calls that
    // listenToEffects() makes.
    followSelectedPad(selectedPad);
}

MegaPhoneInterface::~MegaPhoneInterface()
{
    // The knob drops its look while both still exist. leavePad() is also called here because a
    // virtual call to stopListening() stops reaching this class after this destructor.
    intensityKnob.setLookAndFeel(nullptr);
    leavePad();
}

// Needs `effects` to be set, since it is used without a null check.
void MegaPhoneInterface::listenToEffects()
{
    auto& d = effects->distortion;
    d.distortionOn.addListener(this);
    d.distortionIntensity.addListener(this);
    valueChanged(d.distortionOn);
    valueChanged((SyncPropertyBase<float>&) d.distortionIntensity);
}

// Has to run while `effects` still points to the set that listenToEffects() registered on; with
// another set there, the old one would keep this listener.
void MegaPhoneInterface::stopListening()
{
    effects->distortion.distortionOn.removeListener(this);
    effects->distortion.distortionIntensity.removeListener(this);
}

void MegaPhoneInterface::buttonClicked(juce::Button* b)
{
    if (b == &powerButton && effects != nullptr)
        effects->distortion.distortionOn.toggle();
}

void MegaPhoneInterface::sliderValueChanged(juce::Slider* knob)
{
    if (knob == &intensityKnob && effects != nullptr)
        effects->distortion.distortionIntensity.setAsync((float) intensityKnob.getValue());
}

void MegaPhoneInterface::valueChanged(SyncPropertyBase<bool>& p)
{
    if (effects == nullptr || &p != &effects->distortion.distortionOn)
        return;
    powerButton.SetState(p.get());
    repaint();
}

void MegaPhoneInterface::valueChanged(SyncPropertyBase<float>& p)
{
    if (effects != nullptr && &p == &effects->distortion.distortionIntensity)
        followValue(intensityKnob, p.get());
}

void MegaPhoneInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    backgroundGradient = juce::ColourGradient(backgroundColours[0], 0.0f, 0.0f, backgroundColours[3], 0.0f, (float) H, false);
    backgroundGradient.addColour(0.15, backgroundColours[1]);
    backgroundGradient.addColour(0.88, backgroundColours[2]);

    // Width is given out from the right: 188 pixels for the power button, 190 for the knob column
    // and the remainder, A, for the art and title. With W = 800, A is 800 - 188 - 190 = 422. In a
    // narrow window the art's share runs out first, then the column's.
    const int pw = std::min(W, 188);
    const int leftW = W - pw;
    powerButton.setSize(65, 65);
    powerButton.setCentrePosition(leftW + pw / 2, H / 2 + 20);
    {
        const auto font = powerCaption.getFont();
        powerCaption.setSize((int) std::ceil(font.getStringWidthFloat(powerCaption.getText())) + 4, (int) font.getHeight());
        powerCaption.setCentrePosition(leftW + pw / 2, H / 2 - 60);
    }
    const int kw = std::min(leftW, 190);
    const int A = leftW - kw;
    knobColumn = { A, 0, kw, H };
    const int cx = A + kw / 2, cy = H / 2 + 20;
    intensityKnob.setSize(79, 79);
    intensityKnob.setCentrePosition(cx, cy);
    sizeLabelAround(intensityCaption, cx, H / 2 - 60, 4);

    // The angles come from the knob itself, so the marks match its travel: 270 degrees over nine
    // gaps puts them 30 degrees apart, with 1 at the start and 10 at the end.
    const auto arc = intensityKnob.getRotaryParameters();
    for (int i = 0; i < 10; ++i)
    {
        const float a = arc.startAngleRadians + (float) i * (arc.endAngleRadians - arc.startAngleRadians) / 9.0f;
        const auto dot = pointTurned(cx, cy, 46.0f, a);
        // resized() runs again at each size change, and without this the old dots would stay in
        // the path.
        scaleDots[i].clear();
        scaleDots[i].addEllipse((float) (dot.x - 2), (float) (dot.y - 2), 5.0f, 5.0f);
        const auto font = scaleLabels[i].getFont();
        // Twice the text's size leaves slack around the digits, and placing the label by its
        // centre keeps that slack even on all sides.
        scaleLabels[i].setSize(2 * (int) std::ceil(font.getStringWidthFloat(scaleLabels[i].getText())),
                               2 * (int) font.getHeight());
        scaleLabels[i].setCentrePosition(pointTurned(cx, cy, 58.0f, a));
    }
    // Both are centred on A / 2. The art ends at H / 2 + 27, 6 pixels above the title.
    artBounds = { A / 2 - 64, H / 2 - 67, 129, 94 };
    titleBounds = { A / 2 - 96, H / 2 + 33, 193, 35 };
}

void MegaPhoneInterface::paint(juce::Graphics& g)
{
    g.setGradientFill(backgroundGradient);
    g.fillAll();
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xFFFFFFFF), 0.0f, (float) knobColumn.getY(),
                                           juce::Colour(0xFFE0E0E0), 0.0f, (float) knobColumn.getBottom(), false));
    // Goes over the background and under the dots, which are drawn on this column.
    g.fillRect(knobColumn);
    g.setColour(megaphoneOrange);
    for (const auto& dot : scaleDots)
        g.fillPath(dot);
    megaphoneArt->drawWithin(g, artBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    title->drawWithin(g, titleBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
