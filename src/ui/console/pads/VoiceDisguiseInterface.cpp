/*
 * Draws the on/off editor of a pad effect: a dial in the middle, icon and title to its left, a
 * slide switch to its right. A click only changes the synchronised property; the switch moves when
 * valueChanged hands the new value to SetState, so the picture follows the property and not the
 * click. Geometry and gradients are worked out in the resized methods and kept in members that
 * painting merely reads. Listening starts in listenToEffects and has to end in stopListening
 * before the pad's effects are let go.
 */
#include "ui/console/pads/VoiceDisguiseInterface.h"

#include "ui/kit/Fonts.h"

namespace {

const char* const disguiseDialSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="215" height="214" viewBox="0 0 215 214">
<defs><radialGradient id="d" cx="0.5" cy="0.5" r="0.5"><stop offset="0" stop-color="#171717"/><stop offset="0.8" stop-color="#3E3E3E"/><stop offset="0.95" stop-color="#717171"/><stop offset="1" stop-color="#FFFFFF"/></radialGradient></defs>
<circle cx="107.5" cy="107" r="106" fill="url(#d)"/><circle cx="107.5" cy="107" r="70" fill="#171717"/></svg>)svg";

const char* const disguiseIconSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="102" height="69" viewBox="0 0 102 69">
<defs><linearGradient id="h" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C1C1C1"/><stop offset="1" stop-color="#FFFFFF"/></linearGradient></defs>
<path d="M28 2h46l7 26h21v7H0v-7h21z" fill="url(#h)"/>
<path d="M8 44h36l4 6h6l4-6h36v6c0 12-8 19-19 19s-17-7-19-15h-6c-2 8-8 15-19 15S8 62 8 50z" fill="url(#h)"/></svg>)svg";

// The title is made of outlines, so it needs no font and, unlike ON and OFF, does not pass through
// juce::translate.
const char* const disguiseTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="175" height="22" viewBox="0 0 175 22"><g fill="#DBDBDB">
<path d="M0 2h2l5 15 5-15h2L8 20H6z M21 2h3a4 4 0 0 1 4 4v10a4 4 0 0 1-4 4h-3a4 4 0 0 1-4-4V6a4 4 0 0 1 4-4z M21 3.5a2.5 2.5 0 0 0-2.5 2.5v10a2.5 2.5 0 0 0 2.5 2.5h3a2.5 2.5 0 0 0 2.5-2.5V6a2.5 2.5 0 0 0-2.5-2.5z"/>
<path d="M31 2h1.5v18H31z M35.5 2h9v1.5h-7.5v15H44.5V20h-9z M47.5 2h8v1.5h-6.5v6.5h6v1.5h-6v7H55.5V20h-8z"/>
<path transform="translate(6.5 0)" d="M56 2h9a6 6 0 0 1 6 6v6a6 6 0 0 1-6 6h-9z M60 6v10h5a2 2 0 0 0 2-2V8a2 2 0 0 0-2-2z M74 2h4v18h-4z M81 2h12v4h-8v3h8v11H81v-4h8v-3h-8z M96 2h12v4h-8v10h4v-3h-2V9h6v11H96z M111 2h4v14h4V2h4v18h-12z M126 2h4v18h-4z M133 2h12v4h-8v3h8v11h-12v-4h8v-3h-8z M148 2h12v4h-8v3h7v4h-7v3h8v4h-12z"/></g></svg>)svg";

} // namespace

VoiceDisguiseInterface::PowerSwitch::PowerSwitch() : juce::Button({})
{
    setOpaque(false);
    // The captions lie on top of the button as child components; without mouse interception a
    // press on them reaches the button underneath.
    for (auto* label : { &onLabel, &offLabel })
    {
        label->setOpaque(false);
        label->setEditable(false, false, false);
        label->setAccessible(false);
        label->setInterceptsMouseClicks(false, false);
        label->setJustificationType(juce::Justification::centred);
        label->setColour(juce::Label::textColourId, juce::Colour(0xFFDBDBDB));
        label->setFont(makeAppFont(1, 1.0f).withPointHeight(20.0f));
        addAndMakeVisible(*label);
    }
    onLabel.setText(juce::translate("ON"), juce::dontSendNotification);
    offLabel.setText(juce::translate("OFF"), juce::dontSendNotification);
    // resized reads these by index: the first and last colours are the ends of each gradient, the
    // others its inner stops.
    bodyColours.addArray({ juce::Colour(0xFF464646), juce::Colour(0xFFBABABA), juce::Colour(0xFF7B7B7B) });
    knobColours.addArray({ juce::Colour(0xFFFF0F00), juce::Colour(0xFFB82100), juce::Colour(0xFFDF5E00),
                           juce::Colour(0xFFA73C00) });
}

// Stacks caption, cap, track, cap and caption in a column up to 80 pixels wide. At a height of
// 314, band is 87, the part between the captions 140 and the track 140 - 11 - 11 = 118. At 140 or
// less band is not positive, so the captions get no height and the caps and track share
// everything.
void VoiceDisguiseInterface::PowerSwitch::resized()
{
    const int W = getWidth(), H = getHeight();
    const int x0 = std::min(W, 77);
    const int w = std::min(W - x0, 80);
    const int band = (H - 140) / 2;
    const int hOn = std::max(0, std::min(H, band));
    onLabel.setBounds(x0, 0, w, hOn);
    const int hOff = std::max(0, std::min(H - hOn, band));
    const int m = H - hOn - hOff;
    offLabel.setBounds(x0, hOn + m, w, hOff);
    const int ct = std::max(0, std::min(m, 11));
    const int cb = std::max(0, std::min(m - ct, 11));
    const int track = std::max(0, m - ct - cb);

    topCap.clear();
    topCap.addRoundedRectangle((float) x0, (float) hOn, (float) w, (float) ct, 3.6f, 3.6f, true, true, false, false);
    bottomCap.clear();
    bottomCap.addRoundedRectangle((float) x0, (float) (hOn + ct + track), (float) w, (float) cb, 3.6f, 3.6f, false, false,
                                  true, true);
    body = { x0, hOn + ct, w, track };
    bodyGradient = juce::ColourGradient(bodyColours[0], (float) x0, (float) body.getY(), bodyColours[2], (float) x0,
                                        (float) body.getBottom(), false);
    bodyGradient.addColour(0.497, bodyColours[1]);

    // The slot is centred in the track: in a track 118 high it starts 59 - 48.85 = 10.15 below the
    // top. The knob starts level with it when on. When off it sits 71.12 lower, and as 71.12 +
    // 26.58 = 97.7 its bottom edge then meets the slot's.
    const float sx = (float) body.getX() + (float) body.getWidth() / 2.0f - 2.95f;
    const float sy = (float) body.getY() + (float) body.getHeight() / 2.0f - 48.85f;
    slot.clear();
    slot.addRectangle(sx, sy, 5.9f, 97.7f);
    knob = { sx + 2.95f - 36.84f, isOn ? sy : sy + 71.12f, 73.68f, 26.58f };
    knobGradient = juce::ColourGradient(knobColours[0], knob.getX(), knob.getY(), knobColours[3], knob.getX(),
                                        knob.getY() + 26.58f, false);
    knobGradient.addColour(0.256, knobColours[1]);
    knobGradient.addColour(0.724, knobColours[2]);

    // Centres a 23-pixel lamp in the strip right of the column. At a width of 210 this is 77 + 80
    // + 26 - 11 = 172, so the lamp's middle is at 183.5, halfway between 157 and 210.
    const float u = (float) (x0 + w + std::min(W - x0 - w, 53) / 2 - 11);
    onLamp.clear();
    onLamp.addEllipse(u, 73.0f, 23.0f, 23.0f);
    offLamp.clear();
    offLamp.addEllipse(u, 137.0f, 23.0f, 23.0f);
}

void VoiceDisguiseInterface::PowerSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    const auto capFill = [&g](const juce::Path& cap, juce::Colour top, juce::Colour bottom) {
        const auto b = cap.getBounds();
        g.setGradientFill(juce::ColourGradient(top, 0.0f, b.getY(), bottom, 0.0f, b.getBottom(), false));
        g.fillPath(cap);
    };
    capFill(topCap, juce::Colour(0xFF606060), juce::Colour(0xFF646464));
    capFill(bottomCap, juce::Colour(0xFF6D6D6D), juce::Colour(0xFF828282));
    g.setGradientFill(bodyGradient);
    g.fillRect(body);
    g.setColour(juce::Colour(0xFF000000));
    // One slot width plus the gap, 19.88 in all, so that one stored path serves for three slots.
    // The knob is filled afterwards and covers them.
    const float step = 5.9f + 13.98f;
    g.fillPath(slot);
    g.fillPath(slot, juce::AffineTransform::translation(step, 0.0f));
    g.fillPath(slot, juce::AffineTransform::translation(-step, 0.0f));
    g.setGradientFill(knobGradient);
    g.fillRect(knob);

    const auto lamp = [&g](const juce::Path& shape, juce::Colour centre, juce::Colour edge, bool glow) {
        const auto b = shape.getBounds();
        // The glow has to come before the fill, which then covers its middle and leaves a halo.
        if (glow)
            juce::DropShadow(edge, (int) (b.getWidth() / 2.0f), {}).drawForPath(g, shape);
        g.setGradientFill(juce::ColourGradient(centre, b.getCentreX(), b.getCentreY(), edge, b.getCentreX(), b.getBottom(), true));
        g.fillPath(shape);
    };
    if (isOn)
    {
        lamp(onLamp, juce::Colour(0xFFFFFFFF), juce::Colour(0xFFD6FFCF), true);
        lamp(offLamp, juce::Colour(0xFF510000), juce::Colour(0xFF000000), false);
    }
    else
    {
        lamp(onLamp, juce::Colour(0xFF0B5100), juce::Colour(0xFF000000), false);
        lamp(offLamp, juce::Colour(0xFFFFFFFF), juce::Colour(0xFFE8CACA), true);
    }
}

void VoiceDisguiseInterface::PowerSwitch::SetState(bool on)
{
    // isOn is set first because resized places the knob by it. The call is made by hand, as JUCE
    // calls resized only when the size changes.
    isOn = on;
    resized();
    repaint();
    describePowerState(*this, on);
}

VoiceDisguiseInterface::VoiceDisguiseInterface(SyncMultiClient& client, Property_Base<int>& selectedPad,
                                               SvSyncTypes::SoundPads& pads)
    : PadEffectEditor(client, pads)
{
    setOpaque(false);
    dial = drawableFromSvg(disguiseDialSvg);
    disguiseIcon = drawableFromSvg(disguiseIconSvg);
    title = drawableFromSvg(disguiseTitleSvg);
    backgroundColours.addArray({ juce::Colour(0xFF000000), juce::Colour(0xFF414141), juce::Colour(0xFF717171),
                                 juce::Colour(0xFF000000) });
    powerSwitch.addListener(this);
    addAndMakeVisible(powerSwitch);
    followSelectedPad(selectedPad);
}

VoiceDisguiseInterface::~VoiceDisguiseInterface()
{
    // Has to happen here: once this destructor is over, a virtual call no longer reaches this
    // class's stopListening, and powerSwitch is gone.
    leavePad();
}

void VoiceDisguiseInterface::listenToEffects()
{
    // Needs effects to be set. The direct call to valueChanged shows the present value without
    // waiting for a change.
    effects->voiceDisguise.voiceDisguiseOn.addListener(this);
    valueChanged(effects->voiceDisguise.voiceDisguiseOn);
}

void VoiceDisguiseInterface::stopListening()
{
    effects->voiceDisguise.voiceDisguiseOn.removeListener(this);
}

void VoiceDisguiseInterface::buttonClicked(juce::Button* b)
{
    if (b != &powerSwitch || effects == nullptr)
        return;
    // The order matters: the other effects are dealt with while this property still has the value
    // from before the click.
    switchOffOthersBefore(effects->voiceDisguise.voiceDisguiseOn);
    effects->voiceDisguise.voiceDisguiseOn.toggle();
}

void VoiceDisguiseInterface::valueChanged(SyncPropertyBase<bool>& p)
{
    // The property is recognised by its address; a call for another one, or without effects,
    // changes nothing.
    if (effects == nullptr || &p != &effects->voiceDisguise.voiceDisguiseOn)
        return;
    powerSwitch.SetState(p.get());
    resized();
    repaint();
}

void VoiceDisguiseInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    // L is the width of the column on each side of the dial. At a width of 619 it is 210: the dial
    // covers 210 to 409, the switch takes the 210 pixels from there, and icon and title are
    // centred about 105. Below 199 the switch gets no width.
    const int L = (W - 199) / 2;
    backgroundGradient = juce::ColourGradient(backgroundColours[0], 0.0f, 0.0f, backgroundColours[3], 0.0f, (float) H, false);
    backgroundGradient.addColour(0.0312, backgroundColours[1]);
    backgroundGradient.addColour(0.9635, backgroundColours[2]);
    dialPosition = { W / 2 - 99, H / 2 - 99 };
    dialSize = { 199, 199 };
    disguiseIconPosition = { L / 2 - 51, H / 2 - 64 };
    disguiseIconSize = { 102, 68 };
    titlePosition = { L / 2 - 119, H / 2 + 18 };
    titleSize = { 239, 24 };
    powerSwitch.setBounds(W - L, 0, std::max(0, L), H);
}

void VoiceDisguiseInterface::paint(juce::Graphics& g)
{
    g.setGradientFill(backgroundGradient);
    g.fillAll();
    const auto centred = juce::RectanglePlacement::centred;
    dial->drawWithin(g, juce::Rectangle<int>(dialPosition.x, dialPosition.y, dialSize.x, dialSize.y).toFloat(), centred, 1.0f);
    disguiseIcon->drawWithin(g, juce::Rectangle<int>(disguiseIconPosition.x, disguiseIconPosition.y, disguiseIconSize.x,
                                                     disguiseIconSize.y).toFloat(), centred, 1.0f);
    title->drawWithin(g, juce::Rectangle<int>(titlePosition.x, titlePosition.y, titleSize.x, titleSize.y).toFloat(),
                      centred, 1.0f);
}
