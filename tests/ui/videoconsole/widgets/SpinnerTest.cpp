// The number spinner: stepping by dragging its caption (whole steps, re-anchored, the rest
// dropped), typed entry through its filter, Return and Escape, the bounded spinner's clamp,
// and its geometry.
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/sceneeditor/IntSpinner.h"

#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tessiv::test;

namespace {

// Records every step it is asked for, and writes nothing.
struct StepRecorder : Spinner<int>
{
    StepRecorder(Property_Base<int>& p, int pixels) : Spinner<int>(p, "X", pixels) { UpdateText(); }
    void SetValue(int v) override { written.push_back(v); }
    void ChangeBy(int steps) override { this->steps.push_back(steps); }
    void UpdateText() override { valueLabel.setText(juce::String(property.get()), juce::dontSendNotification); }
    AccessibleControl::Range ValueRange() const override { return { 0.0, 100.0, 1.0 }; }
    std::vector<int> steps;
    std::vector<int> written;
};

void press(Spinner<int>& s, juce::Component& on, float x)
{
    s.mouseDown(mouseEventAt(on, { x, 5.0f }));
}
void drag(Spinner<int>& s, juce::Component& on, float x, float y = 5.0f)
{
    s.mouseDrag(mouseEventAt(on, { x, y }));
}
void release(Spinner<int>& s, juce::Component& on, float x)
{
    s.mouseUp(mouseEventAt(on, { x, 5.0f }));
}

// A window on the screen for a spinner, so that its editor can hold the keyboard focus (a label
// whose editor loses the focus discards the typed text). The tests that type run on a display of
// their own, with a window manager: on the shared one, another test program's window can take the
// focus at any time. The window is used once it has the
// focus: under a window manager the focus comes after the window (the manager maps it, then
// focuses it), and when it came while the editor was already open, the editor dropped what the
// test had typed before the posted Return reached it.
struct OnScreen
{
    explicit OnScreen(juce::Component& c)
    {
        host.setBounds(50, 50, c.getWidth() + 20, c.getHeight() + 20);
        host.addAndMakeVisible(c);
        host.addToDesktop(0);
        host.setVisible(true);
        host.toFront(true);
        focused = pumpUntil([this] { return host.getPeer() != nullptr && host.getPeer()->isFocused(); }, 20000);
    }
    ~OnScreen() { host.removeAllChildren(); }
    juce::Component host;
    bool focused = false;
};

// Opens the value editor, types `text` over the selected value and ends with `key`.
void typeInto(Spinner<int>& s, const juce::String& text, int key)
{
    OnScreen screen(s);
    ASSERT_TRUE(screen.focused) << "the spinner's window did not get the keyboard focus";
    s.valueLabel.showEditor();
    auto* editor = s.valueLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->insertTextAtCaret(text);
    editor->keyPressed(juce::KeyPress(key));
    ASSERT_TRUE(deliverPosted());
}

} // namespace

TEST(SpinnerDrag, StepsByWholeStepsAndMeasuresAgainFromWhereTheStepApplied)
{
    struct Case
    {
        const char* what;
        int pixelsPerStep;
        std::vector<float> moves;
        std::vector<int> steps;
        float anchorAfter;
    };
    const Case cases[] = {
        { "5.7 px at one pixel a step, then 0.9 px more", 1, { 15.7f, 16.6f }, { 5 }, 15.7f },
        { "-12 px at eight pixels a step: the other 4 are lost", 8, { -2.0f, 4.0f }, { -1 }, -2.0f },
        { "two steps one after the other", 2, { 12.0f, 14.5f, 16.0f }, { 1, 1 }, 14.5f },
        { "short of a step", 8, { 17.9f }, {}, 10.0f },
    };
    for (const auto& c : cases)
    {
        Property_Base<int> value { 0 };
        StepRecorder s(value, c.pixelsPerStep);
        s.setSize(100, 25);
        press(s, s.caption, 10.0f);
        EXPECT_TRUE(s.dragging.get()) << c.what;
        for (float x : c.moves)
            drag(s, s.caption, x);
        EXPECT_EQ(s.steps, c.steps) << c.what;
        EXPECT_FLOAT_EQ(s.dragAnchor.x, c.anchorAfter) << c.what;
        release(s, s.caption, 0.0f);
        EXPECT_FALSE(s.dragging.get()) << c.what;
    }
}

TEST(SpinnerDrag, NeitherAPressOnTheValueNorAVerticalMoveNorADisabledSpinnerSteps)
{
    Property_Base<int> value { 0 };
    StepRecorder s(value, 1);
    s.setSize(100, 25);
    press(s, s.valueLabel, 10.0f);
    drag(s, s.valueLabel, 60.0f);
    EXPECT_FALSE(s.dragging.get());
    press(s, s.caption, 10.0f);
    drag(s, s.caption, 10.5f, 90.0f);
    EXPECT_TRUE(s.steps.empty());
    release(s, s.caption, 10.0f);

    juce::Component parent;
    parent.addAndMakeVisible(s);
    parent.setEnabled(false);
    press(s, s.caption, 10.0f);
    drag(s, s.caption, 60.0f);
    EXPECT_FALSE(s.dragging.get());
    EXPECT_TRUE(s.steps.empty());
    // A release still ends a drag that began before the spinner was disabled.
    parent.setEnabled(true);
    press(s, s.caption, 10.0f);
    parent.setEnabled(false);
    release(s, s.caption, 10.0f);
    EXPECT_FALSE(s.dragging.get());
}

TEST(SpinnerEntry, TypedDigitsPassTheFilterReturnCommitsEscapeRewritesTheShownValue)
{
    if (! runOnOwnDisplay(true))
        return;
    SceneEditorRig rig;
    struct Case
    {
        const char* what;
        juce::String typed;
        int key;
        int start;
        int stored;
        juce::String shown;
    };
    const Case cases[] = {
        { "Return with leading zeros", "0050", juce::KeyPress::returnKey, 7, 50, "50" },
        { "a fifth digit is refused", "12345", juce::KeyPress::returnKey, 7, 100, "100" },
        { "a sign and a point are refused", "-3.5", juce::KeyPress::returnKey, 7, 35, "35" },
        { "emptied: 0, clamped to the minimum", "", juce::KeyPress::returnKey, 7, 1, "1" },
        { "Escape keeps the shown value", "88", juce::KeyPress::escapeKey, 7, 7, "7" },
    };
    for (const auto& c : cases)
    {
        Property_Base<int> value { c.start };
        IntSpinner s(value, "SIZE", 1, 100);
        s.setSize(120, 25);
        int writes = 0;
        value.changed.connect([&writes](int) { ++writes; });
        typeInto(s, c.typed, c.key);
        EXPECT_EQ(value.get(), c.stored) << c.what;
        EXPECT_EQ(s.valueLabel.getText(), c.shown) << c.what;
        EXPECT_FALSE(s.valueLabel.isBeingEdited()) << c.what;
        if (c.stored == c.start)
        {
            EXPECT_EQ(writes, 0) << c.what << ": the value written back is the stored one";
        }
    }
}

TEST(SpinnerEntry, TheEditorKeepsToItsLengthAndCharactersAndCentresTheText)
{
    if (! runOnOwnDisplay(true))
        return;
    Property_Base<int> value { 42 };
    IntSpinner s(value, "SIZE", 1, 100);
    s.setSize(120, 25);
    s.maxTextLength = 3;
    s.allowedCharacters = "0123456789.";
    s.editorTopIndent = 2;
    OnScreen screen(s);
    s.valueLabel.showEditor();
    auto* editor = s.valueLabel.getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getHighlightedText(), "42");
    editor->selectAll();
    editor->insertTextAtCaret("1.2345");
    EXPECT_EQ(editor->getText(), "1.2");
    EXPECT_EQ(editor->getTopIndent(), 2);
    const int textWidth = (int) std::ceil(makeCambrelFont(16.0f).getStringWidthFloat("42"));
    EXPECT_EQ(editor->getLeftIndent(), (editor->getWidth() - textWidth) / 2);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(deliverPosted());
    // The int spinner truncates what it reads.
    EXPECT_EQ(value.get(), 1);
}

TEST(IntSpinner, ClampsEveryWriteToItsBounds)
{
    struct Case
    {
        int start;
        int setTo;
        int steps;
        int expected;
    };
    const Case cases[] = {
        { 50, 0, 0, 1 },     { 50, 250, 0, 100 },  { 50, 73, 0, 73 },        { 99, 99, 5, 100 },
        { 2, 2, -7, 1 },     { 10, 10, -3, 7 },     { 100, 100, 2147483647, 100 },
    };
    for (const auto& c : cases)
    {
        Property_Base<int> value { c.start };
        IntSpinner s(value, "SIZE", 1, 100);
        s.SetValue(c.setTo);
        if (c.steps != 0)
            s.ChangeBy(c.steps);
        EXPECT_EQ(value.get(), c.expected) << c.start << " set " << c.setTo << " steps " << c.steps;
        EXPECT_EQ(s.valueLabel.getText(), juce::String(c.expected));
    }
    // A value stored outside the range (the console's) is shown at the nearest bound, and a drag
    // steps from there: to the right it never lowers the value, to the left it never raises it.
    struct Outside
    {
        int stored;
        int steps;
        const char* shown;
        int after;
    };
    const Outside outside[] = {
        { 999, +1, "100", 999 },  { 999, -1, "100", 99 },   { 0, -1, "1", 0 },     { 0, +3, "1", 4 },
        { 2147483647, +2147483647, "100", 2147483647 },       { -2147483647 - 1, +1, "1", 2 },
    };
    for (const auto& o : outside)
    {
        SCOPED_TRACE(testing::Message() << o.stored << " by " << o.steps);
        Property_Base<int> value { o.stored };
        IntSpinner s(value, "SIZE", 1, 100);
        EXPECT_EQ(s.valueLabel.getText(), o.shown);
        s.ChangeBy(o.steps);
        EXPECT_EQ(value.get(), o.after);
    }

    Property_Base<int> negative { -20 };
    IntSpinner n(negative, "X", -100, 100);
    EXPECT_EQ(n.valueLabel.getText(), "-20");
    // A change from elsewhere rewrites the field at once, also during a drag.
    press(n, n.caption, 5.0f);
    negative.set(-3);
    EXPECT_EQ(n.valueLabel.getText(), "-3");
}

TEST(SpinnerLayout, TheCaptionTakesItsTextWidthPlusTenAndTheValueTheRest)
{
    Property_Base<int> value { 1 };
    IntSpinner wide(value, "SIZE", 1, 100);
    wide.setSize(120, 25);
    const int captionWidth = std::max((int) std::ceil(makeCambrelFont(16.0f).getStringWidthFloat("SIZE")), 5) + 10;
    EXPECT_EQ(wide.caption.getBounds(), juce::Rectangle<int>(0, 0, captionWidth, 25));
    EXPECT_EQ(wide.valueLabel.getBounds(), juce::Rectangle<int>(captionWidth - 3, 2, 120 - captionWidth, 21));

    IntSpinner empty(value, "", 1, 100);
    empty.setSize(40, 20);
    EXPECT_EQ(empty.caption.getWidth(), 15);
    IntSpinner narrow(value, "SIZE", 1, 100);
    narrow.setSize(12, 20);
    EXPECT_EQ(narrow.caption.getBounds(), juce::Rectangle<int>(0, 0, 12, 20));
    EXPECT_EQ(narrow.valueLabel.getBounds(), juce::Rectangle<int>(9, 2, 0, 16));
}

TEST(SpinnerText, IntSpinnersTruncateWhatTheyReadAndNeverLeaveTheRangeOfInt)
{
    EXPECT_EQ(Spinner<int>::ValueOfText("12.9"), 12);
    EXPECT_EQ(Spinner<int>::ValueOfText("-12.9"), -12);
    EXPECT_EQ(Spinner<int>::ValueOfText("abc"), 0);
    EXPECT_EQ(Spinner<int>::ValueOfText("  7x"), 7);
    EXPECT_EQ(Spinner<int>::ValueOfText("1e30"), 2147483647);
    EXPECT_EQ(Spinner<int>::ValueOfText("-1e30"), -2147483647 - 1);
    EXPECT_EQ(Spinner<int>::ValueOfText("nan"), 0);
    EXPECT_FLOAT_EQ(Spinner<float>::ValueOfText("0.25"), 0.25f);
}
