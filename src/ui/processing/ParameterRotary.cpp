/*
 * Keeps three things in step: the slider's turn from 0 to 1, the parameter in its own units, and
 * the text. A drag runs valueChanged, which maps the turn to a value and sets `value`; that signal
 * runs ShowValue, which maps the value back, moves the slider silently and rewrites the text. A
 * value set by the owner enters at the same signal. Subclasses change only the two mappings, the
 * text or the painting, and the two mappings must stay inverses of each other, or the knob would
 * jump under the user's hand.
 */
#include "ui/processing/ParameterRotary.h"

#include "ui/kit/AccessibleControl.h"
#include "ui/kit/Fonts.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr float pi = juce::MathConstants<float>::pi;

// The share of the range that `v` stands at, kept within 0 and 1: a value beyond an end sits at
// that end stop.
float shareOfRange(float v, float minimum, float maximum)
{
    return std::clamp((v - minimum) / (maximum - minimum), 0.0f, 1.0f);
}

} // namespace

namespace rotary {

int roundNearest(float x)
{
    // In double: in float, an exact half plus 0.49999997 would round up to the next whole number.
    return (int) ((double) x + (double) std::copysign(0.49999997f, x));
}

// 2.5 gives 3 and -2.5 gives -3, where roundNearest gives 2 and -2.
int roundHalfAway(float x)
{
    return (int) (x < 0.0f ? x - 0.5f : x + 0.5f);
}

int wholeNumber(float x)
{
    // Converting NaN or a float outside int's range is undefined in C++, so these cases are
    // settled before the cast.
    if (std::isnan(x))
        return 0;
    // The largest float below 2^31, and -2^31: every float between converts.
    constexpr float highest = 2147483520.0f, lowest = -2147483648.0f;
    return x >= highest ? (int) highest : x <= lowest ? std::numeric_limits<int>::min() : (int) x;
}

float shownPosition(float position)
{
    // A value no mapping can place (below a logarithmic knob's zero) shows at the start.
    if (! std::isfinite(position))
        position = position > 0.0f ? 1.0f : 0.0f;
    return std::clamp(position, 0.0f, 1.0f);
}

void strokeArc(juce::Graphics& g, juce::Point<float> c, float r, float from, float to, float thickness)
{
    // The radius reaches zero or less on a very small knob: the ring is at least 3 pixels thick,
    // so a disc 3 pixels across leaves no radius for its centre line.
    if (from == to || r <= 0.0f)
        return;
    juce::Path arc;
    arc.addCentredArc(c.x, c.y, r, r, 0.0f, from, to, true);
    g.strokePath(arc, juce::PathStrokeType(thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}

} // namespace rotary

ParameterRotary::ParameterRotary(juce::String name, juce::String unit_, int layout_, float minimum_, float maximum_)
    : juce::Slider(juce::Slider::RotaryHorizontalVerticalDrag, juce::Slider::NoTextBox),
      minimum(minimum_), maximum(maximum_), unit(std::move(unit_)), layout(layout_)
{
    nameLabel.setText(name, juce::dontSendNotification);
    // JUCE snaps to this step both a drag and a position set from code, so the disc rests on
    // hundredths of a turn while `value` can hold something finer.
    setRange(0.0, 1.0, 0.01);

    const bool left = layout == KnobLeft;
    nameLabel.setFont(makeAppFont(1, 1.0f).withPointHeight(16.0f));
    nameLabel.setJustificationType(left ? juce::Justification::topLeft : juce::Justification::centred);
    valueLabel.setFont(makeAppFont(0, 1.0f).withPointHeight(16.0f));
    valueLabel.setJustificationType(left ? juce::Justification::centredLeft : juce::Justification::centred);
    // A press on the texts turns the knob like a press on the disc.
    for (auto* label : { &nameLabel, &valueLabel })
    {
        label->setInterceptsMouseClicks(false, false);
        addAndMakeVisible(*label);
    }
    setDescription(name);

    valueConnection = value.changed.connect([this](float) { ShowValue(); });
    // Virtual calls made here reach only this class's own mapping and text, because the derived
    // part does not exist yet; that is why each subclass calls ShowValue again in its own
    // constructor.
    ShowValue();
}

ParameterRotary::~ParameterRotary() = default;

float ParameterRotary::ValueToPosition(float v)
{
    // From -20 to 20, a value of 10 stands at 30 / 40 = 0.75. The result is not clamped here;
    // ShowValue does that through shownPosition.
    return (v - minimum) / (maximum - minimum);
}

float ParameterRotary::PositionToValue(float position)
{
    return minimum + position * (maximum - minimum);
}

juce::String ParameterRotary::ValueText()
{
    return juce::String::formatted("%3.1f", (double) drawnValue()) + unit;
}

float ParameterRotary::drawnValue() const
{
    const float v = value.get();
    if (std::isnan(v))
        return minimum;
    // The ends are sorted because jlimit needs the lower one first, so a range that runs from high
    // to low works too. Only the drawn number is limited; `value` keeps what it was given.
    return juce::jlimit(std::min(minimum, maximum), std::max(minimum, maximum), v);
}

void ParameterRotary::ShowValue()
{
    // Without a notification valueChanged does not run, so showing a value never writes a snapped
    // or clamped version back into `value`.
    setValue(rotary::shownPosition(ValueToPosition(value.get())), juce::dontSendNotification);
    valueLabel.setText(ValueText(), juce::dontSendNotification);
    repaint();
    AccessibleControl::changed(*this);
}

std::unique_ptr<juce::AccessibilityHandler> ParameterRotary::createAccessibilityHandler()
{
    return AccessibleControl {
        .role = juce::AccessibilityRole::slider,
        .press = pressAction,
        .range = [this] { return AccessibleControl::Range { std::min(minimum, maximum), std::max(minimum, maximum), 0.0 }; },
        .value = [this] { return (double) drawnValue(); },
        .valueText = [this] { return ValueText(); },
        .setValue =
            [this](double v) {
                // As JUCE's own slider takes a screen reader's value: one drag, its start and end told.
                const juce::Slider::ScopedDragNotification drag(*this);
                // The synchronous notification runs valueChanged before the drag guard ends, so
                // the new value arrives between the drag's start and end.
                setValue(rotary::shownPosition(ValueToPosition((float) v)), juce::sendNotificationSync);
            } }
        .handlerFor(*this);
}

void ParameterRotary::SetPressAction(std::function<void()> action)
{
    pressAction = std::move(action);
    // The handler took a copy of the action when it was created, so it has to be built anew to
    // offer this one.
    invalidateAccessibilityHandler();
}

void ParameterRotary::valueChanged()
{
    // Setting `value` leads straight back to ShowValue, so a mapping that rounds also moves the
    // slider to where the rounded value stands.
    value.set(PositionToValue((float) getValue()));
}

void ParameterRotary::mouseDown(const juce::MouseEvent& e)
{
    juce::Slider::mouseDown(e);
    setMouseCursor(juce::MouseCursor::NoCursor);
    savedMousePosition = e.getScreenPosition();
}

void ParameterRotary::mouseUp(const juce::MouseEvent& e)
{
    juce::Slider::mouseUp(e);
    // The pointer comes back to where the drag began (on X11 JUCE warps the pointer).
    juce::Desktop::setMousePosition(savedMousePosition);
    // The cursor is shown again only after the pointer has been put back, so it reappears where
    // the press began.
    setMouseCursor(juce::MouseCursor::NormalCursor);
}

void ParameterRotary::enablementChanged()
{
    juce::Slider::enablementChanged();
    setAlpha(isEnabled() ? 1.0f : 128.0f / 255.0f);
}

void ParameterRotary::resized()
{
    juce::Slider::resized();
    const int w = getWidth(), h = getHeight();
    // Cut down from the top in order: the knob's square, a small gap, the name, then the value.
    // With the knob at the left, 5 pixels beyond the height separate it from the texts; Overlay
    // removes no square, so its labels lie on the knob.
    auto labels = getLocalBounds();
    if (layout == KnobAbove)
        labels.removeFromTop(std::min(w, h));
    else if (layout == KnobLeft)
        labels.removeFromLeft(std::min(w, h + 5));
    labels.removeFromTop(2);
    // 25 and 15 pixels at least, and each as tall as its font and the label's border ask: a 16 pt
    // text is 20 pixels high, and a value label of 15 cut it through the middle.
    const auto heightFor = [](const juce::Label& label, int least)
    {
        return std::max(least, (int) std::ceil(label.getFont().getHeight()) + label.getBorderSize().getTopAndBottom());
    };
    nameLabel.setBounds(labels.removeFromTop(heightFor(nameLabel, 25)));
    valueLabel.setBounds(labels.removeFromTop(heightFor(valueLabel, 15)));
}

void ParameterRotary::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    juce::Rectangle<float> box;
    if (layout == KnobAbove)
        box = { 0.0f, 0.0f, (float) w, (float) std::min(h, w) };
    else if (layout == KnobLeft)
        box = { 0.0f, 0.0f, (float) std::min(w, h), (float) h };
    else
        box = { 0.0f, 0.0f, (float) w, (float) h };

    // All four colours start fully transparent, so a layer whose colour the owner never sets
    // leaves no mark.
    g.setColour(backgroundColour);
    g.fillEllipse(box);
    g.setColour(trackColour);
    g.fillEllipse(box);

    const float position = (float) getValue();
    const float r = 0.5f * std::min(box.getWidth(), box.getHeight());
    // The ring is a sixth of the radius, at least 3 pixels. A 45 pixel disc has r = 22.5 and t =
    // 3.75; the arc, stroked 4.25 wide, reaches in to 18.5, and the inner disc of radius 18.75,
    // painted later, covers its inner edge.
    const float t = std::max(r / 6.0f, 3.0f);
    g.setColour(arcColour);
    // The arc starts at six o'clock and runs clockwise: half a turn of the knob reaches twelve
    // o'clock, and position 0 draws nothing.
    rotary::strokeArc(g, box.getCentre(), r - 0.5f * t, pi, pi + 2.0f * pi * position, t + 0.5f);

    // Each inset stops at half the side, so a tiny box shrinks to nothing instead of turning
    // inside out.
    const auto inner = box.reduced(std::min(t, box.getWidth() * 0.5f), std::min(t, box.getHeight() * 0.5f));
    g.setColour(knobColour);
    g.fillEllipse(inner);

    if (knobImage != nullptr)
    {
        const auto square = inner.reduced(std::min(1.0f, inner.getWidth() * 0.5f), std::min(1.0f, inner.getHeight() * 0.5f));
        juce::Graphics::ScopedSaveState state(g);
        // The image makes one and a half turns over the range, while the arc makes one.
        g.addTransform(juce::AffineTransform::rotation(3.0f * pi * position, square.getCentreX(), square.getCentreY()));
        knobImage->drawWithin(g, square, juce::RectanglePlacement::centred, 1.0f);
    }
}

//==============================================================================

AttackRotary::AttackRotary(juce::String name, juce::String unit_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_),
      decades(minimum_ == 0.0f ? 0.0f : std::log10(maximum_ / minimum_))
{
    ShowValue();
}

float AttackRotary::ValueToPosition(float v)
{
    // From 0.1 to 100 there are 3 decades, so 1 stands at 1/3 of the turn. Zero gives minus
    // infinity and a negative value NaN, and shownPosition puts both at the start.
    return std::log10(v / minimum) / decades;
}

float AttackRotary::PositionToValue(float position)
{
    return minimum * std::pow(10.0f, position * decades);
}

juce::String AttackRotary::ValueText()
{
    return juce::String::formatted("%3.2f", (double) drawnValue()) + unit;
}

RatioRotary::RatioRotary(juce::String name, juce::String unit_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_)
{
    ShowValue();
}

float RatioRotary::ValueToPosition(float v)
{
    // From 1 to 21, a value of 6 is a quarter of the range and stands at half the turn;
    // PositionToValue squares the 0.5 to get back to 6. The share is clamped before the root,
    // which has no real result below zero.
    return std::sqrt(shareOfRange(v, minimum, maximum));
}

float RatioRotary::PositionToValue(float position)
{
    return minimum + (maximum - minimum) * position * position;
}

FrequencyRotary::FrequencyRotary(juce::String name, juce::String unit_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_)
{
    ShowValue();
}

float FrequencyRotary::ValueToPosition(float v)
{
    return std::sqrt(shareOfRange(v, minimum, maximum));
}

float FrequencyRotary::PositionToValue(float position)
{
    // From 20 to 20000, half a turn gives 20 + 19980 * 0.25 = 5015, so the lower quarter of the
    // range gets half the travel.
    return minimum + (maximum - minimum) * position * position;
}

juce::String FrequencyRotary::ValueText()
{
    return juce::String::formatted(maximum - minimum < 10.0f ? "%.2f" : "%.1f", (double) drawnValue()) + unit;
}

SlopeRotary::SlopeRotary(juce::String name, juce::String unit_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_)
{
    // Just under a third: four positions.
    setRange(0.0, 1.0, 0.33333299);
    ShowValue();
}

float SlopeRotary::PositionToValue(float position)
{
    // Rounding absorbs the slightly short step: from 12 to 48 the four positions give about 12,
    // 23.99999, 35.99998 and 47.99996, which become 12, 24, 36 and 48.
    return (float) rotary::roundNearest(minimum + position * (maximum - minimum));
}

juce::String SlopeRotary::ValueText()
{
    // The unit is appended, never used as a format.
    return (juce::String::formatted("%d", rotary::wholeNumber(drawnValue())) + unit).replaceCharacter(',', '.');
}

HysteresisRotary::HysteresisRotary(juce::String name, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), {}, KnobLeft, minimum_, maximum_)
{
    ShowValue();
}

juce::String HysteresisRotary::ValueText()
{
    // The fraction of a percent is cut off, not rounded: 0.256 reads "25%".
    return juce::String::formatted("%d%%", rotary::wholeNumber(drawnValue() * 100.0f));
}

GateRangeRotary::GateRangeRotary(juce::String name, juce::String unit_, bool inverted_, float minimum_, float maximum_)
    : ParameterRotary(std::move(name), std::move(unit_), KnobLeft, minimum_, maximum_), inverted(inverted_)
{
    ShowValue();
}

void GateRangeRotary::setInverted(bool shouldBeInverted)
{
    if (inverted == shouldBeInverted)
        return;
    inverted = shouldBeInverted;
    // `value` stays the same while knob and text move: over 0 to 100, a value of 25 maps to 0.0625
    // and reads -75.0 when not inverted, but maps to 0.5 and reads -25.0 when inverted.
    ShowValue();
}

float GateRangeRotary::ValueToPosition(float v)
{
    const float t = shareOfRange(v, minimum, maximum);
    return inverted ? 1.0f - std::sqrt(t) : t * t;
}

float GateRangeRotary::PositionToValue(float position)
{
    // Undoes ValueToPosition: over 0 to 100, position 0.25 gives 50 when not inverted, and
    // position 0.5 gives 25 when inverted.
    const float span = maximum - minimum;
    const float v = inverted ? minimum + span * (1.0f - position) * (1.0f - position)
                             : minimum + span * std::sqrt(position);
    return (float) rotary::roundHalfAway(v);
}

juce::String GateRangeRotary::ValueText()
{
    // A distance of zero has its own branch in both readings, since the fixed minus sign would
    // make it "-0.0".
    const float v = drawnValue();
    if (inverted)
        return v == 0.0f ? juce::String::formatted("%3.1f", 0.0) + unit
                         : juce::String::formatted("-%3.1f", (double) v) + unit;
    return v == 100.0f ? juce::String::formatted("%3.1f", 0.0) + unit
                       : juce::String::formatted("-%3.1f", (double) (100.0f - v)) + unit;
}

PanRotary::PanRotary(juce::String name) : ParameterRotary(std::move(name), {}, KnobAbove, 0.0f, 100.0f)
{
    ShowValue();
}

juce::String PanRotary::ValueText()
{
    // The text of the position the knob shows: a pan past either end reads as that end.
    const int p = rotary::roundNearest(rotary::shownPosition(ValueToPosition(value.get())) * 100.0f);
    // 30 reads "L: 40%" and 100 reads "R: 100%": each side covers 50 steps, so the distance from
    // the centre is doubled.
    if (p == 50)
        return "C";
    if (p < 50)
        return juce::String::formatted("L: %d%%", 100 - 2 * p);
    return juce::String::formatted("R: %d%%", 2 * p - 100);
}

void PanRotary::paint(juce::Graphics& g)
{
    const int w = getWidth(), h = getHeight();
    // The disc is at most 53 pixels across and is centred in the knob's area instead of filling
    // it.
    const float s = (float) std::min(53, w);
    const auto area = juce::Rectangle<float>(0.0f, 0.0f, (float) w, (float) std::min(h, w));
    const auto box = juce::Rectangle<float>(s, s).withCentre(area.getCentre());

    g.setColour(backgroundColour);
    g.fillEllipse(box);
    g.setColour(trackColour);
    g.fillEllipse(box);

    const float position = (float) getValue();
    const float r = 0.5f * s;
    const float t = std::max(r / 6.0f, 3.0f);
    g.setColour(arcColour);
    // The angle is signed from the centre: 0.5 draws nothing, 0.25 runs left to nine o'clock, and
    // both 0 and 1 reach six o'clock from their own side.
    rotary::strokeArc(g, box.getCentre(), r - 0.5f * t, 0.0f, 2.0f * pi * (position - 0.5f), t + 0.5f);

    const auto inner = box.reduced(std::min(t, box.getWidth() * 0.5f), std::min(t, box.getHeight() * 0.5f));
    g.setColour(knobColour);
    g.fillEllipse(inner);

    if (knobImage != nullptr)
    {
        const auto square = inner.reduced(std::min(1.0f, inner.getWidth() * 0.5f), std::min(1.0f, inner.getHeight() * 0.5f));
        juce::Graphics::ScopedSaveState state(g);
        g.addTransform(juce::AffineTransform::rotation(3.0f * pi * (position - 0.5f), square.getCentreX(),
                                                       square.getCentreY()));
        knobImage->drawWithin(g, square, juce::RectanglePlacement::centred, 1.0f);
    }
}
