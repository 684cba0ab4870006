/*
 * Shows and edits the pitch shift of one pad's effects, whose properties hold the real state.
 * Moving a knob or clicking the switch writes to a property, and the valueChanged overloads carry
 * a property's new value back to the controls. So a change that did not start here is shown in the
 * same way as one that did. While effects is null, input and notifications are ignored. Listeners
 * are added and removed as a pair, and both must work on the same effects object.
 */
#include "ui/console/pads/PitchShiftInterface.h"

#include "ui/kit/Fonts.h"

#include <cmath>

namespace {

// The same blue as the fill in the title artwork below, so the two need changing together.
const juce::Colour pitchBlue { 0xFF00D1FF };

// The letters are drawn as outlines, so the title depends on no installed font and is not
// translated.
const char* const pitchTitleSvg =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="258" height="42" viewBox="0 0 258 42"><g fill="#00D1FF">
<path d="M0 6h16a8 8 0 0 1 0 16H7v14H0z M7 13v2h9a1 1 0 0 0 0-2z"/><path d="M29 6h7v30h-7z"/><path d="M42 6h24v7h-8.5v23h-7V13H42z"/>
<path d="M71 6h22v7H78v16h15v7H71z"/><path d="M98 6h7v11h11V6h7v30h-7V24h-11v12h-7z"/>
<path d="M137 6h22v7h-15v5h15v18h-22v-7h15v-4h-15z"/><path d="M164 6h7v11h11V6h7v30h-7V24h-11v12h-7z"/>
<path d="M195 6h7v30h-7z"/><path d="M207 6h21v7h-14v5h12v7h-12v11h-7z"/><path d="M233 6h24v7h-8.5v23h-7V13H233z"/>
</g></svg>)svg";

} // namespace

juce::String PitchShiftInterface::semitonesText(float v)
{
    // NaN is shown as zero too. Negative zero compares equal to 0.0f, so it also lands here and
    // loses its sign.
    if (std::isnan(v) || v == 0.0f)
        v = 0.0f; // no "+-0.0"
    const auto text = juce::String(v, 1);
    // A negative number already brings its own sign: 7 becomes "+7.0" and -3.5 stays "-3.5".
    return v >= 0.0f ? "+" + text : text;
}

PitchShiftInterface::PowerSwitch::PowerSwitch() : juce::Button({})
{
    setOpaque(false);
    for (auto* label : { &onLabel, &offLabel })
    {
        label->setOpaque(false);
        label->setEditable(false, false, false);
        // The words are decoration on the button, so they are kept out of the accessibility tree
        // as separate items.
        label->setAccessible(false);
        // Lets a click on a word fall through to the button beneath it.
        label->setInterceptsMouseClicks(false, false);
        label->setFont(makeAppFont(0, 1.0f).withPointHeight(17.5f));
        label->setJustificationType(juce::Justification::centredLeft);
        label->setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF));
        addAndMakeVisible(*label);
    }
    onLabel.setText(juce::translate("ON"), juce::dontSendNotification);
    offLabel.setText(juce::translate("OFF"), juce::dontSendNotification);
}

// Places the track, thumb and words from the current size and isOn. With a width of 110 and a
// height of 100, the track covers x 41 to 73 and y 13 to 87. The thumb is centred a quarter of the
// track away from the middle, at y 31.5 when on and 68.5 when off, level with its word. The min
// and max calls keep widths from going negative in a narrow button.
void PitchShiftInterface::PowerSwitch::resized()
{
    const float w = (float) getWidth(), h = (float) getHeight();
    const float tx = std::min(w, 41.0f);
    const float tw = std::max(0.0f, std::min(w - tx, 32.0f));
    track = { tx, (h - 74.0f) / 2.0f, tw, 74.0f };
    const float q = 74.0f / 4.0f;
    const auto c = track.getCentre().translated(0.0f, isOn ? -q : q);
    thumb = { c.x - 14.0f, c.y - 16.0f, 28.0f, 32.0f };
    const float lx = tx + tw + std::min(w - tx - tw, 4.0f);
    const float lw = w - lx;
    onLabel.setBounds(juce::roundToInt(lx), juce::roundToInt(h / 2.0f - q - 15.0f), juce::roundToInt(lw), 30);
    offLabel.setBounds(juce::roundToInt(lx), juce::roundToInt(h / 2.0f + q - 15.0f), juce::roundToInt(lw), 30);
}

void PitchShiftInterface::PowerSwitch::paintButton(juce::Graphics& g, bool, bool)
{
    g.setColour(juce::Colour(0xFF000000));
    g.fillRoundedRectangle(track, 2.5f);
    g.setColour(juce::Colour(0xFFB0B0B0));
    g.fillRoundedRectangle(thumb, 2.5f);
}

void PitchShiftInterface::PowerSwitch::SetState(bool on)
{
    isOn = on;
    // The thumb's place depends on isOn, and JUCE calls resized by itself only when the size
    // changes, so it is called here by hand.
    resized();
    repaint();
    describePowerState(*this, on);
}

PitchShiftInterface::PitchShiftInterface(SyncMultiClient& client, Property_Base<int>& selectedPad,
                                         SvSyncTypes::SoundPads& pads)
    : PadEffectEditor(client, pads)
{
    setOpaque(false);
    title = drawableFromSvg(pitchTitleSvg);
    setUpEffectLabel(*this, coarseCaption, juce::translate("Coarse"), 18.5f, pitchBlue);
    setUpEffectLabel(*this, fineCaption, juce::translate("Fine"), 18.5f, pitchBlue);
    setUpEffectLabel(*this, semitonesCaption, "Semitones", 18.5f, pitchBlue);
    setUpEffectLabel(*this, valueDisplay, {}, 37.0f, pitchBlue);
    valueDisplay.setAccessible(true);
    valueDisplay.setDescription(juce::translate("Semitones"));
    const float pi = juce::MathConstants<float>::pi;
    // The angles span 1.6 pi, or 288 degrees, around a midpoint of 2 pi, which JUCE counts as
    // straight up.
    setUpEffectKnob(*this, coarseKnob, pitchLook, pi * 1.2f, pi * 2.8f, -12.0, 12.0, 1.0,
                    juce::translate("Coarse grain"), *this);
    setUpEffectKnob(*this, fineKnob, pitchLook, pi * 1.2f, pi * 2.8f, -12.0, 12.0, (double) 0.1f,
                    juce::translate("Fine grain"), *this);
    powerSwitch.addListener(this);
    addAndMakeVisible(powerSwitch);
    // Comes last, so that the controls are fully set up before any pad value reaches them.
    followSelectedPad(selectedPad);
}

PitchShiftInterface::~PitchShiftInterface()
{
    // pitchLook is declared after the knobs and so is destroyed before them. They must let go of
    // it first.
    coarseKnob.setLookAndFeel(nullptr);
    fineKnob.setLookAndFeel(nullptr);
    // Has to happen in this destructor: once the base class's destructor runs, a virtual call no
    // longer reaches the stopListening of this class.
    leavePad();
}

void PitchShiftInterface::listenToEffects()
{
    auto& p = effects->pitchShift;
    p.pitchShiftOn.addListener(this);
    p.pitchShiftSemitones.addListener(this);
    // Adding a listener does not by itself show the present values, so both are pushed through the
    // usual handlers once. The cast selects the float overload.
    valueChanged(p.pitchShiftOn);
    valueChanged((SyncPropertyBase<float>&) p.pitchShiftSemitones);
}

void PitchShiftInterface::stopListening()
{
    // Needs effects to be non-null and still the object that listenToEffects registered with.
    effects->pitchShift.pitchShiftOn.removeListener(this);
    effects->pitchShift.pitchShiftSemitones.removeListener(this);
}

void PitchShiftInterface::buttonClicked(juce::Button* b)
{
    if (b != &powerSwitch || effects == nullptr)
        return;
    // Called before the toggle, while the property still has its old value. The switch is not
    // redrawn here but in valueChanged.
    switchOffOthersBefore(effects->pitchShift.pitchShiftOn);
    effects->pitchShift.pitchShiftOn.toggle();
}

// Either knob writes the whole shift; the two are not added together. With the shift at 3.4,
// turning the coarse knob to 5 gives 5.0, not 5.4.
void PitchShiftInterface::sliderValueChanged(juce::Slider* knob)
{
    if (effects == nullptr || (knob != &coarseKnob && knob != &fineKnob))
        return;
    const auto v = (float) knob->getValue();
    auto& semitones = effects->pitchShift.pitchShiftSemitones;
    // Skips the write when the knob merely reports the value the property already has, as it may
    // after following it.
    if (v != semitones.get())
        semitones.setAsync(v);
}

void PitchShiftInterface::valueChanged(SyncPropertyBase<bool>& p)
{
    if (effects != nullptr && &p == &effects->pitchShift.pitchShiftOn)
        powerSwitch.SetState(p.get());
}

void PitchShiftInterface::valueChanged(SyncPropertyBase<float>& p)
{
    // Compares addresses, so a notification from any other float property is ignored.
    if (effects == nullptr || &p != &effects->pitchShift.pitchShiftSemitones)
        return;
    const float v = p.get();
    followValue(coarseKnob, v);
    followValue(fineKnob, v);
    valueDisplay.setText(semitonesText(v), juce::dontSendNotification);
}

// Stacks a 14 pixel strip, the title band and a centred control row. For a height of 300, 239
// pixels remain below the title, d is 61, and the row starts at 122 and is 117 high, the odd pixel
// going to the row.
void PitchShiftInterface::resized()
{
    const int W = getWidth(), H = getHeight();
    const int topH = std::min(H, 14);
    int rest = H - topH;
    const int titleH = std::min(rest, 47);
    rest -= titleH;
    titleBand = { 0, topH, W, titleH };
    titleBounds = { (W - 257) / 2, topH + (titleH - 41) / 2, 257, 41 };
    const int d = (rest - 116) / 2;
    const int rowTop = topH + titleH + d;
    const int rowH = std::max(0, rest - 2 * d);

    // Columns are taken from the right edge inwards, and left is what remains. At a width of 800,
    // fineX is 645, valueX 315 and coarseX 186, which leaves 186 pixels for the power switch. Each
    // min stops left from going below zero, so a narrow panel squeezes the switch first, then the
    // coarse column.
    int left = W;
    left -= std::min(left, 46);
    const int fw = std::min(left, 109);
    left -= fw;
    const int fineX = left;
    left -= std::min(left, 20);
    const int vw = std::min(left, 310);
    left -= vw;
    const int valueX = left;
    left -= std::min(left, 20);
    const int cw = std::min(left, 109);
    left -= cw;
    const int coarseX = left;
    const int r = left;

    // The caption sits at the bottom of the row and the knob at its top, at most 79 high.
    const auto column = [&](int x, int k, juce::Rectangle<int>& panel, juce::Label& caption, juce::Slider& knob) {
        const int capH = std::min(rowH, 28);
        panel = { x, rowTop + rowH - capH, k, capH };
        caption.setBounds(panel);
        knob.setBounds(x, rowTop, k, std::min(rowH - capH, 79));
    };
    column(fineX, fw, fineCaptionPanel, fineCaption, fineKnob);
    column(coarseX, cw, coarseCaptionPanel, coarseCaption, coarseKnob);
    valuePanel = { valueX, rowTop, vw, rowH };
    // In a row 117 high, 23 pixels stay free at the bottom and the caption takes 27, leaving 67
    // for the number.
    const int b = std::min(rowH, 23);
    const int s = std::min(rowH - b, 27);
    semitonesCaption.setBounds(valueX, rowTop + rowH - b - s, vw, s);
    valueDisplay.setBounds(valueX, rowTop, vw, rowH - b - s);
    powerSwitch.setBounds(0, rowTop, r, rowH);
}

void PitchShiftInterface::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF494949));
    g.setColour(juce::Colour(0xFF1E1E1E));
    g.fillRect(titleBand);
    title->drawWithin(g, titleBounds.toFloat(), juce::RectanglePlacement::centred, 1.0f);
    g.setColour(juce::Colour(0xFF000000));
    // These are only the dark backings. The labels are child components, which JUCE paints
    // afterwards, on top of them.
    for (const auto& panel : { fineCaptionPanel, valuePanel, coarseCaptionPanel })
        g.fillRoundedRectangle(panel.toFloat(), 2.5f);
}
