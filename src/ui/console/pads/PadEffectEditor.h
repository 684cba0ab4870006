// What the six voice-effect editors of an effect pad share (beside their component): they follow the selected pad, bind
// to its voice-effect set only while the pad is an Effect pad, and rebind when its type becomes
// Effect. While unbound their controls still move but write nothing.
//
// An editor adds its own listeners in listenToEffects (and pulls the current values), removes
// them in stopListening; its destructor calls leavePad() first. Binding never writes: controls
// follow the console without a notification, and only a gesture writes.
#pragma once

#include "console/EffectsParameters.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "transport/SyncMultiClient.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PadEffectEditor : protected SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>::Listener
{
public:
    ~PadEffectEditor() override;

    // Binds to pad `padIndex` and, when it is an Effect pad with a voice-effect set, to the set.
    void BindToPad(int padIndex);
    // Leaves the bound set.
    void UnbindEffects();

    std::shared_ptr<SvSyncTypes::Pad> pad;
    std::shared_ptr<SvSyncEffects::EffectsParameters<false>> effects;
    SyncMultiClient& treeClient;
    SvSyncTypes::SoundPads& soundPads;

protected:
    PadEffectEditor(SyncMultiClient&, SvSyncTypes::SoundPads&);

    // Last in an editor's constructor: follows `selectedPad` and binds to its pad now.
    void followSelectedPad(Property_Base<int>& selectedPad);
    // First in an editor's destructor: stops following the pad and leaves the set.
    void leavePad();

    virtual void listenToEffects() = 0;
    virtual void stopListening() = 0;

    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>&) override;

    // The exclusion of the robot, the voice disguise and the pitch shift: before `own` is
    // switched on, each of the other two that is on is switched off at once.
    void switchOffOthersBefore(SyncPropertyBase<bool>& own);

private:
    sigslot::scoped_connection selection;
};

// A power control shows its state: its description says it, and, while it is on screen, the
// announcer says it at medium priority.
void describePowerState(juce::Button& powerControl, bool on);

// Sets a knob that follows the console to `value` without telling its listeners (so following
// never writes), when it does not show that value already.
void followValue(juce::Slider& knob, double value);

// The regular app font at `pointHeight`, a label not opaque, not editable, hidden from
// accessibility, centred, with `text` in `colour`, added to `parent` and shown.
void setUpEffectLabel(juce::Component& parent, juce::Label& label, const juce::String& text, float pointHeight,
                      juce::Colour colour, bool bold = false);

// A rotary knob with the editors' habits: both drags, no text box, the arc, `listener`.
void setUpEffectKnob(juce::Component& parent, juce::Slider& knob, juce::LookAndFeel& look, float arcStart,
                     float arcEnd, double minimum, double maximum, double interval, const juce::String& description,
                     juce::Slider::Listener& listener);

// The lever switch's pictures: the lever up (on) or down (off), 24 x 34, and its hexagon base,
// 43 x 43.
std::unique_ptr<juce::Drawable> leverPicture(bool up);
std::unique_ptr<juce::Drawable> leverBase();
// A drawable of the SVG text `svg`, or an empty one when it does not parse.
std::unique_ptr<juce::Drawable> drawableFromSvg(const char* svg);

// Sizes `label` to its text (text width rounded up plus `margin`, font height truncated plus
// `margin`) and centres it on (x, y).
void sizeLabelAround(juce::Label& label, int x, int y, int margin);
// The point `radius` above (cx, cy) turned clockwise by `angle` about it, truncated.
juce::Point<int> pointTurned(int cx, int cy, float radius, float angle);
