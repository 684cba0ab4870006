/*
 * Ties a voice-effect editor to the pad that is selected, and gives the editors their common
 * controls and pictures. A selection change arrives in BindToPad, which drops the old set, watches
 * the new pad's type and, for an Effect pad, fetches the set that findPadEffects shares among its
 * holders. The editor's own listenToEffects and stopListening then run around the life of
 * `effects`. As these two are virtual, binding has to start after the editor is built and end
 * before it is torn down. The free functions below keep no state of their own.
 */
#include "ui/console/pads/PadEffectEditor.h"

#include "platform/Announcer.h"
#include "ui/console/pads/PadEffectsLookup.h"
#include "ui/kit/Fonts.h"

#include <cmath>

using PadTypeIds = SvSyncTypes::Pad::PadTypeIds;

PadEffectEditor::PadEffectEditor(SyncMultiClient& client, SvSyncTypes::SoundPads& pads)
    : treeClient(client), soundPads(pads)
{
}

// stopListening cannot be called from here, because the derived part that implements it is already
// destroyed. After leavePad() both `pad` and `effects` are null and nothing is left to do.
PadEffectEditor::~PadEffectEditor()
{
    // The editor's destructor has left already; this only guards an editor that never bound.
    selection.disconnect();
    if (pad != nullptr)
        pad->padType.removeListener(this);
}

// The signal reports changes only, so the present selection is bound by hand afterwards. That bind
// can call the virtual listenToEffects at once, which is why the editor's controls must already
// exist.
void PadEffectEditor::followSelectedPad(Property_Base<int>& selectedPad)
{
    selection = selectedPad.changed.connect([this](int index) { BindToPad(index); });
    BindToPad(selectedPad.get());
}

// The selection goes first, so that no change can bind a new pad during the teardown.
// UnbindEffects calls the virtual stopListening, so this has to run while the editor's own part
// still exists.
void PadEffectEditor::leavePad()
{
    selection.disconnect();
    UnbindEffects();
    if (pad != nullptr)
        pad->padType.removeListener(this);
    pad.reset();
}

// Each call starts from an unbound state, so binding the same pad again is allowed and looks its
// set up afresh. A negative index, a pad that does not exist or a pad of another type ends with
// `effects` null.
void PadEffectEditor::BindToPad(int padIndex)
{
    UnbindEffects();
    if (pad != nullptr)
        pad->padType.removeListener(this);
    if (padIndex < 0)
        return;
    pad = soundPads.get(padIndex);
    if (pad == nullptr)
        return;
    // Listening starts before the type is checked: a pad that is no Effect pad yet must still be
    // watched, or valueChanged would not hear it become one.
    pad->padType.addListener(this);
    if (pad->padType.get() != PadTypeIds::Effect)
        return;
    effects = findPadEffects(treeClient, padIndex);
    if (effects != nullptr)
        listenToEffects();
}

void PadEffectEditor::UnbindEffects()
{
    if (effects == nullptr)
        return;
    // `effects` is still set while the editor takes its listeners off, since it reaches the
    // properties through that pointer. The set may live on with other holders, so a listener left
    // on it would go on being called.
    stopListening();
    effects.reset();
}

// The pad's own index is bound again, not the selection's. BindToPad takes this listener off and
// puts it back while the notification is still running.
void PadEffectEditor::valueChanged(SyncPropertyBase<PadTypeIds>&)
{
    if (pad != nullptr && pad->padType.get() == PadTypeIds::Effect)
        BindToPad(pad->padIdx.get());
}

// Call it before `own` is toggled: when `own` is already on, the coming gesture switches it off
// and the others are left alone. With the robot on and the pitch shift off, passing pitchShiftOn
// switches the robot off and writes nothing to the voice disguise, which is off already.
void PadEffectEditor::switchOffOthersBefore(SyncPropertyBase<bool>& own)
{
    if (effects == nullptr || own.get())
        return;
    SyncPropertyBase<bool>* exclusive[] = { &effects->robot.robotOn, &effects->voiceDisguise.voiceDisguiseOn,
                                            &effects->pitchShift.pitchShiftOn };
    for (auto* other : exclusive)
        if (other != &own && other->get())
            other->set(false);
}

void describePowerState(juce::Button& powerControl, bool on)
{
    const auto text = on ? juce::translate("Power switch is On. Click to turn off.")
                         : juce::translate("Power switch is Off. Click to turn on.");
    powerControl.setDescription(text);
    // An editor that is not on screen still follows the console, and its changes must not be
    // spoken.
    if (powerControl.isShowing())
        platform::announcer().announce(text, platform::Announcer::Priority::medium);
}

// NaN is shown as the knob's minimum, because a slider has no position for it. A value outside the
// range or between two steps is adjusted by the slider, so it compares unequal and is set again on
// each call, still without a notification.
void followValue(juce::Slider& knob, double value)
{
    if (std::isnan(value) || knob.getValue() != value)
        knob.setValue(std::isnan(value) ? knob.getMinimum() : value, juce::dontSendNotification);
}

void setUpEffectLabel(juce::Component& parent, juce::Label& label, const juce::String& text, float pointHeight,
                      juce::Colour colour, bool bold)
{
    label.setOpaque(false);
    label.setEditable(false, false, false);
    label.setWantsKeyboardFocus(false);
    label.setAccessible(false);
    // Mouse events pass through the text to whatever lies beneath it, so a caption laid over a
    // control does not block it.
    label.setInterceptsMouseClicks(false, false);
    label.setFont(makeAppFont(bold ? 1 : 0, 1.0f).withPointHeight(pointHeight));
    label.setJustificationType(juce::Justification::centred);
    label.setText(text, juce::dontSendNotification);
    label.setColour(juce::Label::textColourId, colour);
    parent.addAndMakeVisible(label);
}

// The knob owns neither `look` nor `listener`; the caller keeps both alive for as long as the knob
// uses them. The arc's angles are in radians, clockwise from the top, and a drag stops at the ends
// instead of wrapping round. The listener is added after the range is set, so it hears nothing of
// the set-up.
void setUpEffectKnob(juce::Component& parent, juce::Slider& knob, juce::LookAndFeel& look, float arcStart,
                     float arcEnd, double minimum, double maximum, double interval, const juce::String& description,
                     juce::Slider::Listener& listener)
{
    knob.setLookAndFeel(&look);
    knob.setOpaque(false);
    knob.setSliderStyle(juce::Slider::RotaryHorizontalVerticalDrag);
    knob.setTextBoxStyle(juce::Slider::NoTextBox, true, 0, 0);
    knob.setRotaryParameters(arcStart, arcEnd, true);
    knob.setRange(minimum, maximum, interval);
    knob.setDescription(description);
    knob.addListener(&listener);
    parent.addAndMakeVisible(knob);
}

// The result is never null: text that is no XML, or XML that is no SVG, gives an empty composite,
// so callers can draw it unchecked.
std::unique_ptr<juce::Drawable> drawableFromSvg(const char* svg)
{
    if (const auto xml = juce::parseXML(juce::String::fromUTF8(svg)))
        if (auto d = juce::Drawable::createFromSVG(*xml))
            return d;
    return std::make_unique<juce::DrawableComposite>();
}

// Two full pictures are kept rather than one that is flipped: the ball's highlight sits at the
// upper left in both, and flipping would move it to the bottom.
std::unique_ptr<juce::Drawable> leverPicture(bool up)
{
    static const char* const upSvg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="34" viewBox="0 0 24 34">
<defs><linearGradient id="s" x1="0" y1="1" x2="0" y2="0"><stop offset="0" stop-color="#ADADAD"/><stop offset="0.849" stop-color="#515151"/><stop offset="1" stop-color="#1A1A1A"/></linearGradient>
<radialGradient id="b" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.344" stop-color="#979797"/><stop offset="1" stop-color="#565656"/></radialGradient></defs>
<path d="M10 19 L14.4 19 L13.4 33.3 L11 33.3 Z" fill="url(#s)"/><circle cx="12.23" cy="12.11" r="11.772" fill="url(#b)"/></svg>)svg";
    static const char* const downSvg =
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="24" height="34" viewBox="0 0 24 34">
<defs><linearGradient id="s" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#ADADAD"/><stop offset="0.849" stop-color="#515151"/><stop offset="1" stop-color="#1A1A1A"/></linearGradient>
<radialGradient id="b" cx="0.4" cy="0.35" r="0.6"><stop offset="0" stop-color="#FFFFFF"/><stop offset="0.344" stop-color="#979797"/><stop offset="1" stop-color="#565656"/></radialGradient></defs>
<path d="M11 0.3 L13.4 0.3 L14.4 14.7 L10 14.7 Z" fill="url(#s)"/><circle cx="12.22" cy="21.55" r="11.772" fill="url(#b)"/></svg>)svg";
    return drawableFromSvg(up ? upSvg : downSvg);
}

std::unique_ptr<juce::Drawable> leverBase()
{
    return drawableFromSvg(
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="43" height="43" viewBox="0 0 43 43">
<defs><linearGradient id="o" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#C4C4C4"/><stop offset="1" stop-color="#878787"/></linearGradient>
<linearGradient id="i" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="#878787"/><stop offset="1" stop-color="#C4C4C4"/></linearGradient></defs>
<path d="M21.5 0.5 L39.7 11 L39.7 32 L21.5 42.5 L3.3 32 L3.3 11 Z" fill="url(#o)"/>
<path d="M21.5 6 L34.9 13.8 L34.9 29.2 L21.5 37 L8.1 29.2 L8.1 13.8 Z" fill="url(#i)"/>
<circle cx="21.22" cy="21.28" r="7.386" fill="#000000"/></svg>)svg");
}

// Set the label's font and text first, since both are measured here. A text 40.2 wide in a font
// 14.7 high with margin 4 gives a label of 45 x 18.
void sizeLabelAround(juce::Label& label, int x, int y, int margin)
{
    const auto font = label.getFont();
    label.setSize((int) std::ceil(font.getStringWidthFloat(label.getText())) + margin, (int) font.getHeight() + margin);
    label.setCentrePosition(x, y);
}

// The angle is in radians and counts from the top, as JUCE's rotary sliders do, so a knob's arc
// angles can be passed directly. About (50, 50) with radius 20.7, angle 0 gives (50, 29) and a
// quarter turn gives (70, 50).
juce::Point<int> pointTurned(int cx, int cy, float radius, float angle)
{
    return { (int) ((float) cx + radius * std::sin(angle)), (int) ((float) cy - radius * std::cos(angle)) };
}
