// The processing editors' knobs: each class's mapping between value and turn and its value
// text, tables of cases against the numbers worked out by hand; the hold knob's hold against a
// drag (its timer driven directly) and the hold toggle's tap against its hold.
#include "ui/processing/ParameterRotary.h"
#include "ui/processing/ParameterRotaryWithHold.h"
#include "ui/processing/ToggleWithHold.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>

#include <functional>
#include <limits>
#include <memory>

namespace rotary_test {

using MakeKnob = std::function<std::unique_ptr<ParameterRotary>()>;

// The factories here return a recipe rather than a knob, so a table can be built first and each
// case then makes its own fresh knob, with no state left from the case before. The closure copies
// the `unit` pointer, not its characters, so pass a string that outlives the table, such as a
// literal.
MakeKnob plain(const char* unit, float lo, float hi)
{
    return [=] { return std::make_unique<ParameterRotary>("KNOB", unit, ParameterRotary::KnobLeft, lo, hi); };
}
// For knob classes whose constructor takes name, unit and range and has no layout argument, which
// is why ParameterRotary itself goes through `plain`.
template <class Knob>
MakeKnob knob(const char* unit, float lo, float hi)
{
    return [=] { return std::make_unique<Knob>("KNOB", unit, lo, hi); };
}
// Both directions share the range 0 to 100 but read it differently: plain 9 shows as 9 - 100 = -91
// dB, inverted 40 shows as -40 dB and puts 0 at the top of the turn.
MakeKnob gateRange(bool inverted)
{
    return [=] { return std::make_unique<GateRangeRotary>("RANGE", "dB", inverted, 0.0f, 100.0f); };
}
MakeKnob hysteresis()
{
    return [] { return std::make_unique<HysteresisRotary>("HYSTERESIS", 0.0f, 1.0f); };
}
MakeKnob pan()
{
    return [] { return std::make_unique<PanRotary>("PAN"); };
}

// Makes a left-button event in the component's own coordinates. `downAt` is where the press began,
// so a drag's distance is the gap between the two points, and the event counts as dragged once
// they differ. Press time and event time are the same instant: no time passes in these events, so
// a hold has to come from the timer.
juce::MouseEvent pressAt(juce::Component& c, juce::Point<float> at, juce::Point<float> downAt)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier,
                            juce::MouseInputSource::defaultPressure, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now, downAt, now,
                            1, at != downAt);
}

// A compressor's threshold, a filter's slope and an equaliser's gain, as their editors make them.
struct ThresholdLikeKnobs
{
    // One knob of each kind for the screen reader test: continuous, stepped and with a hold.
    ParameterRotary threshold { "THRESHOLD", "dB", ParameterRotary::KnobLeft, -60.0f, 0.0f };
    SlopeRotary slope { "SLOPE", "dB/Oct", 6.0f, 24.0f };
    ParameterRotaryWithHold gain { "MID GAIN", "dB", -12.0f, 12.0f };
};

// A value shown by a knob: its text and where its mapping puts it on the turn.
TEST(Rotaries, ValuesReadAsEachClassWritesThemAndSitWhereItsMappingPutsThem)
{
    struct Case
    {
        const char* what;
        MakeKnob make;
        float value;
        const char* text;
        double position; // the slider's own position, to its 0.01 steps
    };
    // Positions are worked out by hand and rounded to the slider's steps. Frequency and ratio
    // follow a square root: 100 Hz in 20 to 200 is sqrt(80/180) = 0.667, so 0.67. Attack is
    // logarithmic: 20 in 5 to 200 is ln 4 / ln 40 = 0.376, so 0.38. Gate range squares: 0.09 *
    // 0.09 = 0.0081, so 0.01; inverted it is 1 - sqrt(0.4) = 0.368, so 0.37. Slope has its own
    // step, and its top is three of them: 3 * 0.33333299 = 0.99999897.
    const Case cases[] = {
        { "plain dB", plain("dB", -60.0f, 0.0f), -20.0f, "-20.0dB", 0.67 },
        { "plain gain", plain("dB", 0.0f, 9.0f), 2.0f, "2.0dB", 0.22 },
        { "frequency, wide range", knob<FrequencyRotary>("Hz", 20.0f, 200.0f), 100.0f, "100.0Hz", 0.67 },
        { "frequency, high bell", knob<FrequencyRotary>("Hz", 2000.0f, 12000.0f), 10000.0f, "10000.0Hz", 0.89 },
        { "frequency, range under 10", knob<FrequencyRotary>("kHz", 1.0f, 5.0f), 2.5f, "2.50kHz", 0.61 },
        { "attack", knob<AttackRotary>("ms", 0.1f, 10.0f), 1.0f, "1.00ms", 0.5 },
        { "release", knob<AttackRotary>("ms", 5.0f, 200.0f), 20.0f, "20.00ms", 0.38 },
        { "de-esser frequency, logarithmic", knob<AttackRotary>("Hz", 1000.0f, 8000.0f), 2828.0f, "2828.00Hz", 0.5 },
        { "ratio", knob<RatioRotary>(":1", 1.5f, 4.5f), 2.0f, "2.0:1", 0.41 },
        { "ratio at the top", knob<RatioRotary>(":1", 1.0f, 10.0f), 10.0f, "10.0:1", 1.0 },
        { "slope", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), 12.0f, "12dB/Oct", 0.33333299 },
        { "slope at the top", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), 24.0f, "24dB/Oct", 0.99999897 },
        { "hysteresis", hysteresis(), 0.2f, "20%", 0.2 },
        { "hysteresis under one", hysteresis(), 0.999f, "99%", 1.0 },
        { "gate range", gateRange(false), 9.0f, "-91.0dB", 0.01 },
        { "gate range at 100", gateRange(false), 100.0f, "0.0dB", 1.0 },
        { "gate range, inverted", gateRange(true), 40.0f, "-40.0dB", 0.37 },
        { "gate range, inverted at 13", gateRange(true), 13.0f, "-13.0dB", 0.64 },
        { "gate range, inverted at 0", gateRange(true), 0.0f, "0.0dB", 1.0 },
        { "pan centre", pan(), 50.0f, "C", 0.5 },
        { "pan left", pan(), 30.0f, "L: 40%", 0.3 },
        { "pan right", pan(), 100.0f, "R: 100%", 1.0 },
        { "pan just left of centre", pan(), 49.6f, "C", 0.5 },
        { "pan full left", pan(), 0.0f, "L: 100%", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto k = c.make();
        // The text must come from the value set, not from the rounded position: -20 dB sits at
        // 0.67, which read back through the mapping would be -19.8. A knob that wrote its slider
        // position back into the value here would fail the text check.
        k->value.set(c.value);
        EXPECT_EQ(k->valueLabel.getText(), c.text);
        EXPECT_NEAR(k->getValue(), c.position, 1e-6);
    }
}

// A value a device should never give (NaN, an infinity, a number past the range or past int)
// shows where the knob stands, at an end stop, with the text of that end: never the number sent
// nor one made from an overflow.
TEST(Rotaries, ValuesPastEveryRangeShowAtAnEndStop)
{
    // NaN compares false with everything, so a clamp made of plain comparisons can let it through;
    // the tables expect it at the start of the turn, like a value below the range.
    const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* what;
        MakeKnob make;
        float value;
        const char* text;
        double position;
    };
    // Each class needs its own rows because its text takes its own path: percentages and whole
    // steps pass through integers, where a huge float would overflow, and a logarithm of 0 is
    // minus infinity. Inverted gate range runs the other way, so 1e30 ends at position 0 with -100
    // dB, while the plain one ends at 1 with 0 dB.
    const Case cases[] = {
        { "pan NaN", pan(), nan, "L: 100%", 0.0 },
        { "pan +inf", pan(), inf, "R: 100%", 1.0 },
        { "pan -inf", pan(), -inf, "L: 100%", 0.0 },
        { "pan 1e30", pan(), 1e30f, "R: 100%", 1.0 },
        { "pan -1e30", pan(), -1e30f, "L: 100%", 0.0 },
        { "pan just past int", pan(), 2147483648.0f * 100.0f, "R: 100%", 1.0 },
        { "slope NaN", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), nan, "6dB/Oct", 0.0 },
        { "slope 1e30", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), 1e30f, "24dB/Oct", 0.99999897 },
        { "slope -1e30", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), -1e30f, "6dB/Oct", 0.0 },
        { "hysteresis +inf", hysteresis(), inf, "100%", 1.0 },
        { "hysteresis NaN", hysteresis(), nan, "0%", 0.0 },
        { "hysteresis 999", hysteresis(), 999.0f, "100%", 1.0 },
        { "plain dB 1e30", plain("dB", -60.0f, 0.0f), 1e30f, "0.0dB", 1.0 },
        { "plain dB -1e30", plain("dB", -60.0f, 0.0f), -1e30f, "-60.0dB", 0.0 },
        { "plain dB NaN", plain("dB", -60.0f, 0.0f), nan, "-60.0dB", 0.0 },
        { "plain gain -inf", plain("dB", 0.0f, 9.0f), -inf, "0.0dB", 0.0 },
        { "attack 1e30", knob<AttackRotary>("ms", 0.1f, 10.0f), 1e30f, "10.00ms", 1.0 },
        { "attack 0, below a logarithmic start", knob<AttackRotary>("ms", 0.1f, 10.0f), 0.0f, "0.10ms", 0.0 },
        { "frequency 999999", knob<FrequencyRotary>("Hz", 20.0f, 200.0f), 999999.0f, "200.0Hz", 1.0 },
        { "ratio -1", knob<RatioRotary>(":1", 1.5f, 4.5f), -1.0f, "1.5:1", 0.0 },
        { "gate range 1e30", gateRange(false), 1e30f, "0.0dB", 1.0 },
        { "gate range -1e30", gateRange(false), -1e30f, "-100.0dB", 0.0 },
        { "gate range, inverted, 1e30", gateRange(true), 1e30f, "-100.0dB", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto k = c.make();
        k->value.set(c.value);
        EXPECT_EQ(k->valueLabel.getText(), c.text);
        EXPECT_NEAR(k->getValue(), c.position, 1e-6);
    }
}

// A knob that keeps its start value shows it with its own mapping and text from the start.
TEST(Rotaries, AKnobShowsItsStartValueWithItsOwnMappingAndText)
{
    struct Case
    {
        const char* what;
        MakeKnob make;
        const char* text;
        double position;
    };
    // The rows are what a value of 0 gives, with nothing set by the test. While a C++ base
    // constructor runs, the derived class's overrides are not yet in effect, so text or position
    // worked out only there would miss the class's own mapping. The inverted range shows it best:
    // its 0 belongs at 1.0, not at 0.0.
    const Case cases[] = {
        { "attack below its range, at its end stop", knob<AttackRotary>("ms", 0.1f, 10.0f), "0.10ms", 0.0 },
        { "hysteresis", hysteresis(), "0%", 0.0 },
        { "inverted range: 0 dB sits at the end of the turn", gateRange(true), "0.0dB", 1.0 },
        { "range", gateRange(false), "-100.0dB", 0.0 },
        { "pan", pan(), "L: 100%", 0.0 },
        { "slope below its range, at its end stop", knob<SlopeRotary>("dB/Oct", 6.0f, 24.0f), "6dB/Oct", 0.0 },
        { "ratio below its range, at its end stop", knob<RatioRotary>(":1", 1.5f, 4.5f), "1.5:1", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto k = c.make();
        EXPECT_EQ(k->valueLabel.getText(), c.text);
        EXPECT_NEAR(k->getValue(), c.position, 1e-6);
    }
}

// A user's turn: the slider's position becomes the value through the class's mapping.
TEST(Rotaries, ATurnSetsTheValueThroughTheMapping)
{
    struct Case
    {
        const char* what;
        MakeKnob make;
        double position;
        float value;
        const char* text;
    };
    // The inverse of the mappings above. Ratio at 0.6 is 1 + 9 * 0.36 = 4.24, and frequency at 0.5
    // is 20 + 180 * 0.25 = 65. Release at 0.5 is the geometric middle, 50 * sqrt(40) = 316.23.
    // Gate range also rounds to whole decibels: 100 * sqrt(0.3) = 54.8 becomes 55, and inverted
    // 100 * 0.63 * 0.63 = 39.7 becomes 40.
    const Case cases[] = {
        { "attack, 0.1 to 10", knob<AttackRotary>("ms", 0.1f, 10.0f), 0.5, 1.0f, "1.00ms" },
        { "release, 50 to 2000", knob<AttackRotary>("ms", 50.0f, 2000.0f), 0.5, 316.22777f, "316.23ms" },
        { "ratio, 1 to 10", knob<RatioRotary>(":1", 1.0f, 10.0f), 0.6, 4.24f, "4.2:1" },
        { "frequency, 20 to 200", knob<FrequencyRotary>("Hz", 20.0f, 200.0f), 0.5, 65.0f, "65.0Hz" },
        { "plain", plain("%", 0.0f, 100.0f), 0.55, 55.0f, "55.0%" },
        { "gate range", gateRange(false), 0.25, 50.0f, "-50.0dB" },
        { "gate range, whole decibels", gateRange(false), 0.3, 55.0f, "-45.0dB" },
        { "gate range, inverted", gateRange(true), 0.37, 40.0f, "-40.0dB" },
        { "pan", pan(), 0.3, 30.0f, "L: 40%" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto k = c.make();
        // The synchronous notification runs the knob's change handling before setValue returns. An
        // asynchronous one would wait for a message loop, which this test does not run, and the
        // checks below would see the old value.
        k->setValue(c.position, juce::sendNotificationSync);
        EXPECT_NEAR(k->value.get(), c.value, 1e-3f);
        EXPECT_EQ(k->valueLabel.getText(), c.text);
    }
}

// Sweeps the whole turn in hundredths and records the value only when it changes, so the list
// shows order as well as content: a jump back or a value between the steps would add an entry.
TEST(Rotaries, TheSlopeKnobReachesOnlyFourWholeValues)
{
    SlopeRotary k("SLOPE", "dB/Oct", 6.0f, 24.0f);
    // Moves the slider off 0 first. JUCE's slider notifies only on a change, so without this the
    // first turn to 0 could pass unnoticed and 6 would not be recorded as the result of a turn.
    k.value.set(12.0f);
    std::vector<float> reached;
    for (int step = 0; step <= 100; ++step)
    {
        // The position snaps to the nearest third of the turn: 0.16 falls back to 0 and gives 6,
        // 0.17 goes on to a third and gives 12.
        k.setValue(step / 100.0, juce::sendNotificationSync);
        if (reached.empty() || reached.back() != k.value.get())
            reached.push_back(k.value.get());
    }
    EXPECT_EQ(reached, (std::vector<float> { 6.0f, 12.0f, 18.0f, 24.0f }));
    EXPECT_EQ(k.valueLabel.getText(), "24dB/Oct");
}

TEST(Rotaries, RoundingTakesExactHalvesTowardsZeroOrAwayFromIt)
{
    // The halves tell these apart from the usual roundings. Ties to even would turn 1.5 into 2,
    // where roundNearest gives 1; floor(x + 0.5) would turn -0.5 into 0, where roundHalfAway gives
    // -1.
    const struct
    {
        float x;
        int nearest, halfAway;
    } cases[] = { { 0.5f, 0, 1 }, { 1.5f, 1, 2 }, { -0.5f, 0, -1 }, { 2.4f, 2, 2 }, { 2.6f, 3, 3 }, { -2.6f, -3, -3 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.x);
        EXPECT_EQ(rotary::roundNearest(c.x), c.nearest);
        EXPECT_EQ(rotary::roundHalfAway(c.x), c.halfAway);
    }
}

TEST(Rotaries, ADisabledKnobIsDrawnAtHalfOpacity)
{
    juce::Component parent;
    ParameterRotary k("GAIN", "dB", ParameterRotary::KnobLeft, 0.0f, 9.0f);
    parent.addAndMakeVisible(k);
    // Disables the parent rather than the knob, since a knob has to follow an editor that is
    // switched off as a whole.
    parent.setEnabled(false);
    // JUCE keeps a component's opacity in 8 bits, so one half reads back as 128/255, about 0.502,
    // not as exactly 0.5.
    EXPECT_NEAR(k.getAlpha(), 128.0f / 255.0f, 1e-6f);
    parent.setEnabled(true);
    EXPECT_EQ(k.getAlpha(), 1.0f);
}

TEST(Rotaries, LabelsSitBesideOrBelowTheKnobSquare)
{
    ParameterRotary left("A", "dB", ParameterRotary::KnobLeft, 0.0f, 1.0f);
    left.setBounds(0, 0, 163, 58);
    // The knob takes a square as wide as the component is high, then a gap of 5: 58 + 5 = 63,
    // which leaves 163 - 63 = 100 for the labels. At height 45 the same sum gives 50 and 113.
    EXPECT_EQ(left.nameLabel.getBounds(), juce::Rectangle<int>(63, 2, 100, 25));
    // The value label is as tall as its 16 pt text and the label's border: 15 pixels cut it.
    const int textHeight = (int) std::ceil(left.valueLabel.getFont().getHeight()) + 2;
    ASSERT_GT(textHeight, 15);
    EXPECT_EQ(left.valueLabel.getBounds(), juce::Rectangle<int>(63, 27, 100, textHeight));
    // Where the knob is lower than that, the label takes what is left.
    left.setBounds(0, 0, 163, 45);
    EXPECT_EQ(left.nameLabel.getBounds(), juce::Rectangle<int>(50, 2, 113, 25));
    EXPECT_EQ(left.valueLabel.getBounds(), juce::Rectangle<int>(50, 27, 113, 18));
    // With the labels below, the square comes from the width: the name starts at 70 + 2 = 72, the
    // value at 72 + 25 = 97, and 110 - 97 = 13 pixels are left for it.
    PanRotary above("PAN");
    above.setBounds(0, 0, 70, 110);
    EXPECT_EQ(above.nameLabel.getBounds(), juce::Rectangle<int>(0, 72, 70, 25));
    EXPECT_EQ(above.valueLabel.getBounds(), juce::Rectangle<int>(0, 97, 70, 13));
}

// Pressed and held: `held` comes from the timer unless the press moved 6 pixels or more.
TEST(HoldKnob, APressHeldWithinFivePixelsFiresHeldOnceAndSixPixelsMakeItADrag)
{
    // 5.4 is there to show that passing 5 pixels is not yet a drag; the limit is reached at 6.
    const struct
    {
        float moved;
        bool holds;
    } cases[] = { { 0.0f, true }, { 5.0f, true }, { 5.4f, true }, { 6.0f, false }, { 30.0f, false } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.moved);
        ParameterRotaryWithHold k("LOW GAIN", "dB", -12.0f, 12.0f);
        k.setBounds(0, 0, 163, 45);
        int held = 0;
        // Declared after the knob and the counter, so it disconnects before either is destroyed.
        sigslot::scoped_connection counting = k.held.connect([&] { ++held; });
        const juce::Point<float> down(20.0f, 20.0f);
        k.mouseDown(pressAt(k, down, down));
        EXPECT_TRUE(k.isTimerRunning());
        EXPECT_EQ(k.getTimerInterval(), 500);
        k.mouseDrag(pressAt(k, down + juce::Point<float>(0.0f, c.moved), down));
        EXPECT_EQ(k.isTimerRunning(), c.holds);
        // No message loop runs here, so the timer cannot fire by itself and the test calls it
        // directly. It must do so only while the timer runs: calling it after a drag stopped it
        // would stand for something that cannot happen.
        if (k.isTimerRunning())
            k.timerCallback();
        EXPECT_EQ(held, c.holds ? 1 : 0);
        EXPECT_FALSE(k.isTimerRunning()) << "held fires once per press";
        k.mouseUp(pressAt(k, down, down));
        EXPECT_FALSE(k.isTimerRunning());
    }
}

TEST(HoldKnob, AReleaseBeforeHalfASecondStopsTheHoldAndADisabledKnobIgnoresPresses)
{
    juce::Component parent;
    ParameterRotaryWithHold k("LOW Q", "dB", 0.1f, 10.0f);
    parent.addAndMakeVisible(k);
    k.setBounds(0, 0, 163, 45);
    const juce::Point<float> at(10.0f, 10.0f);
    k.mouseDown(pressAt(k, at, at));
    k.mouseUp(pressAt(k, at, at));
    // This also clears the ground for the second half: with the timer stopped, a running timer
    // after the next press could only come from that press.
    EXPECT_FALSE(k.isTimerRunning());

    parent.setEnabled(false);
    k.mouseDown(pressAt(k, at, at));
    EXPECT_FALSE(k.isTimerRunning());
}

TEST(HoldToggle, ATapEmitsTappedAndAHoldEmitsHeldButNotTapped)
{
    // A tap is told on release, because until then the press may still become a hold. After a hold
    // the release arrives as well, so the toggle has to remember that `held` has gone out.
    ToggleWithHold t(nullptr, 0);
    t.setBounds(0, 0, 60, 60);
    int tapped = 0, held = 0;
    sigslot::scoped_connection a = t.tapped.connect([&] { ++tapped; });
    sigslot::scoped_connection b = t.held.connect([&] { ++held; });
    const juce::Point<float> at(30.0f, 30.0f);

    t.mouseDown(pressAt(t, at, at));
    EXPECT_EQ(t.getTimerInterval(), 500);
    t.mouseUp(pressAt(t, at, at));
    EXPECT_EQ(tapped, 1);
    EXPECT_EQ(held, 0);
    EXPECT_FALSE(t.isTimerRunning());

    t.mouseDown(pressAt(t, at, at));
    // Moving does not cancel a hold.
    static_cast<juce::Component&>(t).mouseDrag(pressAt(t, at + juce::Point<float>(20.0f, 0.0f), at));
    ASSERT_TRUE(t.isTimerRunning());
    t.timerCallback();
    EXPECT_EQ(held, 1);
    EXPECT_TRUE(t.holdFired);
    t.mouseUp(pressAt(t, at, at));
    EXPECT_EQ(tapped, 1) << "a hold is no tap";
    EXPECT_EQ(held, 1);

    // The state is the owner's: a click leaves it as it is.
    EXPECT_FALSE(t.getClickingTogglesState());
    t.triggerClick();
    EXPECT_FALSE(t.getToggleState());
}

TEST(HoldToggle, ADisabledToggleIgnoresPresses)
{
    ToggleWithHold t(nullptr, 0);
    t.setEnabled(false);
    int tapped = 0;
    sigslot::scoped_connection a = t.tapped.connect([&] { ++tapped; });
    const juce::Point<float> at(5.0f, 5.0f);
    t.mouseDown(pressAt(t, at, at));
    EXPECT_FALSE(t.isTimerRunning());
    // The release reaches the toggle even though its press was ignored, and must not count as a
    // tap on its own.
    t.mouseUp(pressAt(t, at, at));
    EXPECT_EQ(tapped, 0);
}

} // namespace rotary_test

// A screen reader reads a knob in the units its page shows, with its own text, and sets it as a
// drag turns it (one drag, told at its start and end); a hold knob's press is its hold.
TEST(Rotaries, AScreenReaderReadsAndSetsAKnobInItsOwnUnits)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    juce::Component window;
    window.setBounds(100, 100, 400, 100);
    rotary_test::ThresholdLikeKnobs knobs;
    // The casts give the three pointers one type, which the braced list needs for its element type
    // to be deduced.
    for (auto* k : { &knobs.threshold, (ParameterRotary*) &knobs.slope, (ParameterRotary*) &knobs.gain })
        window.addAndMakeVisible(*k);
    knobs.threshold.setBounds(0, 0, 163, 45);
    knobs.slope.setBounds(0, 50, 163, 45);
    knobs.gain.setBounds(200, 0, 163, 45);
    // The window must be on the desktop before any handler is asked for: JUCE gives a component no
    // accessibility handler while it has no native window, and the calls below use the handler
    // unchecked.
    window.addToDesktop(0);
    window.setVisible(true);

    knobs.threshold.value.set(-20.0f);
    auto* v = knobs.threshold.getAccessibilityHandler()->getValueInterface();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(knobs.threshold.getAccessibilityHandler()->getRole(), juce::AccessibilityRole::slider);
    // The range is in decibels, not the slider's own 0 to 1.
    EXPECT_DOUBLE_EQ(v->getRange().getMinimumValue(), -60.0);
    EXPECT_DOUBLE_EQ(v->getRange().getMaximumValue(), 0.0);
    EXPECT_DOUBLE_EQ(v->getCurrentValue(), -20.0);
    EXPECT_EQ(v->getCurrentValueAsString(), "-20.0dB");

    int starts = 0, ends = 0;
    knobs.threshold.onDragStart = [&] { ++starts; };
    knobs.threshold.onDragEnd = [&] { ++ends; };
    // Set values go through the slider's steps: -30.2 is 29.8 / 60 = 0.497 of the turn, which
    // snaps to 0.5 and gives -30. Numbers outside the range stop at its ends.
    const struct
    {
        double set;
        float value; // on the knob's 0.01 steps of its turn
    } cases[] = { { -30.0, -30.0f }, { -30.2, -30.0f }, { 50.0, 0.0f }, { -1e9, -60.0f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.set);
        v->setValue(c.set);
        EXPECT_NEAR(knobs.threshold.value.get(), c.value, 1e-4f);
        EXPECT_NEAR(v->getCurrentValue(), c.value, 1e-4);
    }
    // One drag for each of the four sets, including -30.2, which leaves the value where it was.
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(ends, 4);

    // A stepped knob lands on its own steps; its text is its own.
    auto* slope = knobs.slope.getAccessibilityHandler()->getValueInterface();
    // 13 lies 7/18 = 0.39 along the turn, nearest to the step at a third, which is 12.
    slope->setValue(13.0);
    EXPECT_EQ(knobs.slope.value.get(), 12.0f);
    EXPECT_EQ(slope->getCurrentValueAsString(), knobs.slope.ValueText());

    // A plain knob offers no press; a hold knob's press is its hold, once.
    EXPECT_FALSE(knobs.threshold.getAccessibilityHandler()->getActions().contains(juce::AccessibilityActionType::press));
    int held = 0;
    sigslot::scoped_connection counting = knobs.gain.held.connect([&] { ++held; });
    // `invoke` returns true only if the action exists. The hold comes at once, without the timer's
    // half second.
    EXPECT_TRUE(knobs.gain.getAccessibilityHandler()->getActions().invoke(juce::AccessibilityActionType::press));
    EXPECT_EQ(held, 1);
    window.removeFromDesktop();
}
