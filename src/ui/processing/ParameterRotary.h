// The knob of every processing editor: a rotary slider with a name and a value text beside or
// below it.
//
// The slider itself always runs from 0 to 1; the knob's `value` holds the parameter in its own
// units (dB, ms, Hz, percent). Owners never read the slider: they set `value` to show a
// parameter and listen to it to learn the user's changes. Each class below chooses how a value
// maps onto the turn (linear, logarithmic, square law, stepped) and how it reads as text.
//
// Every class runs its own mapping and text once at the end of its construction, so a first
// value equal to the start value already sits where its own mapping puts it (an inverted range
// knob at 0 shows at the end of its turn, not at its start).
//
// A knob whose minimum equals its maximum, or an AttackRotary whose minimum is 0, maps to no
// finite position; owners never build one. Message thread only.
#pragma once

#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class ParameterRotary : public juce::Slider
{
public:
    enum Layout
    {
        KnobLeft = 0, // knob square at the left, labels to its right
        KnobAbove = 1, // knob square at the top, labels below
        Overlay = 2 // the knob fills the component, labels over it
    };

    ParameterRotary(juce::String name, juce::String unit, int layout, float minimum, float maximum);
    ~ParameterRotary() override;

    // The parameter in its own units; a user's turn sets it.
    Property_Base<float> value { 0.0f };
    float minimum;
    float maximum;
    juce::String unit;
    juce::Colour backgroundColour { 0x00000000 };
    juce::Colour knobColour { 0x00000000 };
    juce::Colour arcColour { 0x00000000 };
    juce::Colour trackColour { 0x00000000 };
    // Drawn turning with the knob on its inner disc, when set.
    std::unique_ptr<juce::Drawable> knobImage;
    juce::Label nameLabel;
    juce::Label valueLabel;
    // Where the mouse was on screen when the press began; it goes back there on release.
    juce::Point<int> savedMousePosition;
    const int layout;

    // The value as the knob's text draws it: within its range (a device's 1e30 reads as the
    // range's end), NaN at the start of the turn.
    float drawnValue() const;

    virtual float ValueToPosition(float v);
    virtual float PositionToValue(float position);
    virtual juce::String ValueText();

    // What a screen reader's press on the knob does, for an owner whose knob answers another
    // gesture than a turn (the equaliser's hold or double-click, which swaps a band's gain and
    // Q): the function that gesture calls. Empty: a press does nothing, and none is offered.
    void SetPressAction(std::function<void()> action);

    void mouseDown(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void enablementChanged() override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

protected:
    // Puts the slider and the value text where `value` says, without notifying anyone but
    // screen readers.
    void ShowValue();
    // A screen reader reads and sets the knob in its own units, with its value text, as the page
    // shows it (the slider's 0 to 1 means nothing to a listener); a value it sets turns the knob
    // as a drag does.
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override;

private:
    sigslot::scoped_connection valueConnection;
    std::function<void()> pressAction;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ParameterRotary)
};

// Logarithmic: each decade of the range takes the same share of the turn. "%3.2f".
class AttackRotary : public ParameterRotary
{
public:
    AttackRotary(juce::String name, juce::String unit, float minimum, float maximum);
    // log10(maximum / minimum); 0 when minimum is 0.
    float decades;
    float ValueToPosition(float v) override;
    float PositionToValue(float position) override;
    juce::String ValueText() override;
};

// Square law: fine steps at the bottom of the range.
class RatioRotary : public ParameterRotary
{
public:
    RatioRotary(juce::String name, juce::String unit, float minimum, float maximum);
    float ValueToPosition(float v) override;
    float PositionToValue(float position) override;
};

// Square law; two decimals for a range narrower than 10, else one.
class FrequencyRotary : public ParameterRotary
{
public:
    FrequencyRotary(juce::String name, juce::String unit, float minimum, float maximum);
    float ValueToPosition(float v) override;
    float PositionToValue(float position) override;
    juce::String ValueText() override;
};

// Four positions over the range, each a whole number ("12dB/Oct").
class SlopeRotary : public ParameterRotary
{
public:
    SlopeRotary(juce::String name, juce::String unit, float minimum, float maximum);
    float PositionToValue(float position) override;
    juce::String ValueText() override;
};

// A fraction shown in whole percent ("20%"), without a unit.
class HysteresisRotary : public ParameterRotary
{
public:
    HysteresisRotary(juce::String name, float minimum, float maximum);
    juce::String ValueText() override;
};

// A gate's range in whole decibels, read as how far the closed gate lowers the signal: not
// inverted, the value is 100 minus that distance; inverted, the value is the distance itself
// and the knob turns the other way. The owner may switch the reading at any time.
class GateRangeRotary : public ParameterRotary
{
public:
    GateRangeRotary(juce::String name, juce::String unit, bool inverted, float minimum, float maximum);
    bool inverted;
    // Switches the reading and shows the value by it, without notifying anyone.
    void setInverted(bool shouldBeInverted);
    float ValueToPosition(float v) override;
    float PositionToValue(float position) override;
    juce::String ValueText() override;
};

// Pan from 0 (left) to 100 (right): "C" at the centre, "L: 40%", "R: 100%"; its arc grows from
// twelve o'clock to either side.
class PanRotary : public ParameterRotary
{
public:
    explicit PanRotary(juce::String name);
    juce::String ValueText() override;
    void paint(juce::Graphics&) override;
};

namespace rotary {

// Rounds as the slope and pan knobs do: 0.49999997 away from zero, then truncated, so that an
// exact half goes towards zero.
int roundNearest(float x);
// Rounds half away from zero (x + 0.5, or x - 0.5 below zero, truncated).
int roundHalfAway(float x);
// x truncated toward zero; NaN gives 0 and a number past int the nearest int.
int wholeNumber(float x);
// Where a knob shows a position: within 0 ... 1, NaN and -inf at the start, +inf at the end.
float shownPosition(float position);
// The knob's arc: centre `c`, radius `r`, from angle `from` to `to` (radians clockwise from
// twelve o'clock), stroked `thickness` wide with butt ends.
void strokeArc(juce::Graphics&, juce::Point<float> c, float r, float from, float to, float thickness);

} // namespace rotary
