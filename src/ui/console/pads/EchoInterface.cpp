/*
 * Lays out and paints the echo controls and keeps them in step with one attached echo group.
 * attach() registers this object on the group's switch and five numbers, then passes their current
 * values through the same valueChanged() methods that later changes use. User input goes the other
 * way: a click or a knob turn writes to the property, and the lever waits for valueChanged()
 * before it moves. propertyOf() and knobOf() translate between knobs and properties. resized()
 * works out the rectangles and gradients that paint() uses.
 */
#include "ui/console/pads/EchoInterface.h"

#include "ui/kit/Fonts.h"

#include <cmath>

namespace {

const juce::Colour echoYellow { 0xFFFFDA1B };

const char* const echoTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="367" height="50" viewBox="0 0 367 50">
<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#3A3A3A"/><stop offset="1" stop-color="#0E0E0E"/></linearGradient></defs>
<path d="M20 3h70v10H34v7h50v10H34v7h56v10H20z M110 3h70v10h-56v24h56v10h-70z M200 3h14v17h48V3h14v44h-14V30h-48v17h-14z M296 3h62v44h-62z M310 13v24h34V13z" fill="url(#g)"/>
<rect x="0" y="3" width="12" height="4" fill="url(#g)"/><rect x="0" y="11" width="12" height="4" fill="url(#g)"/>
<rect x="0" y="19" width="12" height="4" fill="url(#g)"/><rect x="0" y="27" width="12" height="4" fill="url(#g)"/>
<rect x="0" y="35" width="12" height="4" fill="url(#g)"/><rect x="0" y="43" width="12" height="4" fill="url(#g)"/>
<rect x="362" y="15" width="5" height="4" fill="url(#g)"/><rect x="362" y="31" width="5" height="4" fill="url(#g)"/></svg>)svg";

} // namespace

EchoControls::PowerSwitch::PowerSwitch() : juce::Button({})
{
    lever = leverPicture(false);
    base = leverBase();
    setOpaque(false);
    // The words are only decoration on the button: clicks pass through to it, and a screen reader
    // meets the button alone.
    for (auto* label : { &onLabel, &offLabel })
    {
        label->setOpaque(false);
        label->setEditable(false, false, false);
        label->setAccessible(false);
        label->setInterceptsMouseClicks(false, false);
        label->setFont(makeAppFont(0, 1.0f).withPointHeight(15.0f));
        label->setJustificationType(juce::Justification::centred);
        label->setColour(juce::Label::textColourId, echoYellow);
        addAndMakeVisible(*label);
    }
    onLabel.setText(juce::translate("ON"), juce::dontSendNotification);
    offLabel.setText(juce::translate("OFF"), juce::dontSendNotification);
}

// The words take up to 12 pixels each at the top and bottom, and the lever gets the band between.
// At a height of 105, band is 105 - 12 - 12 = 81 and half is 40, so the lever's area is y 17 to 52
// when up and 52 to 87 when down. The limits at 0 keep a small switch from getting negative
// heights.
void EchoControls::PowerSwitch::resized()
{
    const int w = getWidth(), h = getHeight();
    const int topH = std::min(h, 12);
    onLabel.setBounds(0, 0, w, topH);
    const int rest = h - topH;
    const int botH = std::min(rest, 12);
    offLabel.setBounds(0, h - botH, w, botH);
    const int band = rest - botH;
    bandArea = { 0, topH, w, band };
    const int half = band / 2;
    leverUpArea = { 0, topH + 5, w, std::max(0, half - 5) };
    leverDownArea = { 0, topH + half, w, std::max(0, half - 5) };
}

void EchoControls::PowerSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    base->drawWithin(g, bandArea.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    lever->drawWithin(g, (isOn ? leverUpArea : leverDownArea).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}

// Picture and area must agree: `lever` is replaced here, while paintButton() picks the area from
// isOn.
void EchoControls::PowerSwitch::SetState(bool on)
{
    isOn = on;
    lever = leverPicture(on);
    repaint();
    describePowerState(*this, on);
}

EchoControls::EchoControls(bool filterWord)
{
    setOpaque(false);
    title = drawableFromSvg(echoTitleSvg);
    // resized() uses these by index, bodyColours 0 to 2 and headerColours 0 to 7, so their number
    // and order matter there.
    bodyColours.addArray({ juce::Colour(0xFF131313), juce::Colour(0xFF3D3D3D), juce::Colour(0xFF171717) });
    headerColours.addArray({ juce::Colour(0xFFC4C4C4), juce::Colour(0xFF868686), juce::Colour(0xFF9E9E9E),
                             juce::Colour(0xFF9A9A9A), juce::Colour(0xFF787878), juce::Colour(0xFF868686),
                             juce::Colour(0xFFAAAAAA), juce::Colour(0xFFBFBFBF) });
    powerSwitch.addListener(this);
    addAndMakeVisible(powerSwitch);

    // A sweep of 1.5 pi, or 270 degrees, centred on 2 pi. The end dots in resized() use the same
    // two directions, written as minus and plus 0.75 pi.
    const float start = juce::MathConstants<float>::pi * 1.25f, end = juce::MathConstants<float>::pi * 2.75f;
    setUpEffectKnob(*this, levelKnob, echoLook, start, end, 0.0, 1.0, 0.0, juce::translate("Level"), *this);
    setUpEffectKnob(*this, delayKnob, echoLook, start, end, 0.0, 1.0, 0.0, juce::translate("Delay"), *this);
    setUpEffectKnob(*this, decayKnob, echoLook, start, end, 0.0, 1.0, 0.0, juce::translate("Decay"), *this);
    setUpEffectKnob(*this, lowCutKnob, filterLook, start, end, 0.0, 1.0, 0.0, juce::translate(filterWord ? "Low Cut Filter" : "Low Cut"), *this);
    setUpEffectKnob(*this, highCutKnob, filterLook, start, end, 0.0, 1.0, 0.0, juce::translate(filterWord ? "High Cut Filter" : "High Cut"),
                    *this);

    setUpEffectLabel(*this, levelCaption, juce::translate("LEVEL"), 18.0f, echoYellow);
    setUpEffectLabel(*this, delayCaption, juce::translate("DELAY"), 18.0f, echoYellow);
    setUpEffectLabel(*this, decayCaption, juce::translate("DECAY"), 18.0f, echoYellow);
    setUpEffectLabel(*this, lowCutCaption, juce::translate("LOW CUT"), 18.0f, echoYellow);
    setUpEffectLabel(*this, highCutCaption, juce::translate("HIGH CUT"), 18.0f, echoYellow);
    setUpEffectLabel(*this, lowCutMinLabel, "20Hz", 11.75f, echoYellow);
    setUpEffectLabel(*this, lowCutMaxLabel, "500Hz", 11.75f, echoYellow);
    setUpEffectLabel(*this, highCutMinLabel, "1kHz", 11.75f, echoYellow);
    setUpEffectLabel(*this, highCutMaxLabel, "20kHz", 11.75f, echoYellow);
}

EchoControls::~EchoControls()
{
    detach();
    // echoLook and filterLook are declared after the knobs and so are destroyed before them; each
    // knob has to let go of its look first.
    for (auto* knob : { &lowCutKnob, &highCutKnob, &levelKnob, &delayKnob, &decayKnob })
        knob->setLookAndFeel(nullptr);
}

EchoInterface::EchoInterface(SyncMultiClient& client, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& pads)
    : EchoControls(true), PadEffectEditor(client, pads)
{
    // Runs after EchoControls has built its controls, and in this constructor's body, where a
    // virtual call to listenToEffects() reaches this class.
    followSelectedPad(selectedPad);
}

EchoInterface::~EchoInterface()
{
    // Done here because a virtual call to stopListening() no longer reaches this class once its
    // destructor has finished.
    leavePad();
}

// The group is not owned: it has to stay alive until detach(), which goes through the pointer to
// remove the listeners. Leaving the old group first means that its changes no longer move these
// knobs.
void EchoControls::attach(SvSyncEffects::Echo<false>& echo)
{
    detach();
    // Set before the valueChanged() calls below, which ignore every property while there is no
    // group.
    group = &echo;
    echo.echoOn.addListener(this);
    for (SyncPropertyBase<float>* p : { (SyncPropertyBase<float>*) &echo.echoMix, (SyncPropertyBase<float>*) &echo.echoLowCut,
                                        (SyncPropertyBase<float>*) &echo.echoHighCut, (SyncPropertyBase<float>*) &echo.echoDelay,
                                        (SyncPropertyBase<float>*) &echo.echoDecay })
        p->addListener(this);
    valueChanged(echo.echoOn);
    for (SyncPropertyBase<float>* p : { (SyncPropertyBase<float>*) &echo.echoMix, (SyncPropertyBase<float>*) &echo.echoLowCut,
                                        (SyncPropertyBase<float>*) &echo.echoHighCut, (SyncPropertyBase<float>*) &echo.echoDelay,
                                        (SyncPropertyBase<float>*) &echo.echoDecay })
        valueChanged(*p);
}

void EchoControls::detach()
{
    // A repeated call does nothing, so the destructor can call this whether or not a group is
    // attached.
    if (group == nullptr)
        return;
    auto& echo = *group;
    echo.echoOn.removeListener(this);
    echo.echoMix.removeListener(this);
    echo.echoLowCut.removeListener(this);
    echo.echoHighCut.removeListener(this);
    echo.echoDelay.removeListener(this);
    echo.echoDecay.removeListener(this);
    group = nullptr;
}

SyncPropertyBase<float>* EchoControls::propertyOf(juce::Slider& knob) const
{
    if (group == nullptr)
        return nullptr;
    auto& echo = *group;
    if (&knob == &levelKnob)
        return &echo.echoMix;
    if (&knob == &delayKnob)
        return &echo.echoDelay;
    if (&knob == &decayKnob)
        return &echo.echoDecay;
    if (&knob == &lowCutKnob)
        return &echo.echoLowCut;
    if (&knob == &highCutKnob)
        return &echo.echoHighCut;
    return nullptr;
}

// Searches by address through propertyOf(), so the pairing of knobs and properties is written down
// in one place. A property outside the current group matches no knob and gives nullptr.
juce::Slider* EchoControls::knobOf(SyncPropertyBase<float>& p)
{
    for (auto* knob : { &levelKnob, &delayKnob, &decayKnob, &lowCutKnob, &highCutKnob })
        if (propertyOf(*knob) == &p)
            return knob;
    return nullptr;
}

void EchoControls::buttonClicked(juce::Button* b)
{
    if (b == &powerSwitch && group != nullptr)
        group->echoOn.toggle();
}

void EchoControls::sliderValueChanged(juce::Slider* knob)
{
    if (auto* p = knob != nullptr ? propertyOf(*knob) : nullptr)
        p->setAsync((float) knob->getValue());
}

void EchoControls::valueChanged(SyncPropertyBase<bool>& p)
{
    if (group != nullptr && &p == &group->echoOn)
        powerSwitch.SetState(p.get());
}

void EchoControls::valueChanged(SyncPropertyBase<float>& p)
{
    if (group == nullptr)
        return;
    if (auto* knob = knobOf(p))
        followValue(*knob, (double) p.get());
}

void EchoControls::resized()
{
    const int W = getWidth(), H = getHeight();
    const int headerH = std::min(H, 55);
    headerBounds = { 0, 0, W, headerH };
    const int bodyH = H - headerH;
    bodyBounds = { 0, headerH, W, bodyH };

    // The gradient runs from y = -22 to y = 83, past both edges of a 55-pixel header, which
    // therefore shows only the part from about 0.21 to 0.73. The 6-pixel shift in x tilts the
    // bands slightly.
    headerGradient = juce::ColourGradient(headerColours[0], (float) (W / 2 - 3), -22.0f, headerColours[7],
                                          (float) (W / 2 + 3), 83.0f, false);
    const float stops[] = { 0.15714286f, 0.2857143f, 0.37857142f, 0.5642857f, 0.6714286f, 0.8142857f };
    for (int i = 0; i < 6; ++i)
        headerGradient.addColour(stops[i], headerColours[i + 1]);
    bodyGradient = juce::ColourGradient(bodyColours[0], 0.0f, (float) headerH, bodyColours[2], 0.0f, (float) H, false);
    bodyGradient.addColour(0.56, bodyColours[1]);
    titleBounds = { W / 2 - 111, headerH / 2 - 15, 223, 30 };

    const int leftW = std::min(W, 138);
    powerSwitch.setBounds((leftW - 40) / 2, headerH + (bodyH - 105) / 2, 40, 105);

    // Centres a 117-pixel row in the body; when the spare height is odd, rowH takes the extra
    // pixel.
    const int d = (bodyH - 117) / 2;
    const int rowY = headerH + d;
    const int rowH = std::max(0, bodyH - 2 * d);
    // rest counts the width not yet given out. After the level knob, space is taken from the right
    // edge: a 20-pixel margin, decay, a 30-pixel gap, then delay. With W = 800, level covers x 138
    // to 255, decay 663 to 780 and delay 516 to 633. The std::min calls shrink gaps and knobs in a
    // narrow window instead of letting rest go negative.
    int rest = W - leftW;
    const int lw = std::min(rest, 117);
    levelKnob.setBounds(leftW, rowY, lw, rowH);
    const int x1 = leftW + lw;
    rest -= lw;
    rest -= std::min(rest, 20);
    const int dw = std::min(rest, 117);
    decayKnob.setBounds(x1 + rest - dw, rowY, dw, rowH);
    rest -= dw;
    rest -= std::min(rest, 30);
    const int yw = std::min(rest, 117);
    delayKnob.setBounds(x1 + rest - yw, rowY, yw, rowH);
    rest -= yw;
    // What is left, less 20 pixels at each side, is split into two halves with a filter knob
    // centred in each. At W = 800, rest is 261 and m is 221, which puts the centres at x 330 and
    // 441.
    const int m = std::max(0, rest - 40);
    const int half = m / 2;
    const int knobTop = headerH + bodyH / 2 - 56;
    const int lowCutX = x1 + 20 + (m - half) / 2;
    const int highCutX = x1 + 20 + (m - half) + half / 2;
    lowCutKnob.setBounds(lowCutX - 28, knobTop, 57, 57);
    highCutKnob.setBounds(highCutX - 28, knobTop, 57, 57);
    const int cy = knobTop + 28;

    const int captionY = rowY + rowH / 2 + 58;
    sizeLabelAround(levelCaption, leftW + lw / 2, captionY, 2);
    sizeLabelAround(delayCaption, delayKnob.getX() + yw / 2, captionY, 2);
    sizeLabelAround(decayCaption, decayKnob.getX() + dw / 2, captionY, 2);
    // Lined up with the level caption, which must therefore be placed first.
    sizeLabelAround(lowCutCaption, lowCutX, levelCaption.getBounds().getCentreY(), 2);
    sizeLabelAround(highCutCaption, highCutX, levelCaption.getBounds().getCentreY(), 2);

    const float arm = juce::MathConstants<float>::pi * 0.75f;
    const auto lowMin = pointTurned(lowCutX, cy, 38.0f, -arm), lowMax = pointTurned(lowCutX, cy, 38.0f, arm);
    const auto highMin = pointTurned(highCutX, cy, 38.0f, -arm), highMax = pointTurned(highCutX, cy, 38.0f, arm);
    // Each dot is 5 by 5 pixels, with the end point in its middle pixel.
    lowCutMinDot = { lowMin.x - 2, lowMin.y - 2, 5, 5 };
    lowCutMaxDot = { lowMax.x - 2, lowMax.y - 2, 5, 5 };
    highCutMinDot = { highMin.x - 2, highMin.y - 2, 5, 5 };
    highCutMaxDot = { highMax.x - 2, highMax.y - 2, 5, 5 };
    const std::pair<juce::Label*, juce::Point<int>> marks[] = {
        { &lowCutMinLabel, lowMin }, { &lowCutMaxLabel, lowMax }, { &highCutMinLabel, highMin }, { &highCutMaxLabel, highMax }
    };
    for (const auto& [label, point] : marks)
    {
        // The label needs its size first: the next line uses its height to put its top edge about
        // 5 pixels below the end point.
        sizeLabelAround(*label, point.x, point.y, 2);
        label->setCentrePosition(point.x, point.y + label->getHeight() / 2 + 5);
    }
}

void EchoControls::paint(juce::Graphics& g)
{
    g.setGradientFill(headerGradient);
    g.fillRect(headerBounds);
    g.setGradientFill(bodyGradient);
    g.fillRect(bodyBounds);
    title->drawWithin(g, titleBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour(echoYellow);
    for (const auto& dot : { lowCutMinDot, lowCutMaxDot, highCutMinDot, highCutMaxDot })
        g.fillEllipse(dot.toFloat());
}
