// The transform editor's floating bar (X and Y kept in the picture, W and H about the centre with
// the aspect locked or free, the mode button) and its distance rulers, drawn while a gesture runs.
#include "ui/videoconsole/widgets/TransformEditor.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <ostream>

using namespace tessiv::test;

namespace {

using Rect = juce::Rectangle<int>;

// Builds a transform from its two rectangles: rect2 is the part of the source shown and rect3 the
// place it takes in the output. The default crop is the whole 1920 x 1080 picture, which suits the
// tests where scale does not matter.
CambrelInfo::TransformInfo layer(Rect destination, juce::Rectangle<float> crop = { 0, 0, 1920, 1080 })
{
    CambrelInfo::TransformInfo t;
    t.rect2 = crop;
    t.rect3 = destination;
    return t;
}

enum class Field { x, y, w, h };

// One number entered in one field of the bar. `locked` is the aspect lock during the entry, and
// `expected` is the destination rectangle after the limits have been applied.
struct FieldCase
{
    const char* what;
    Field field;
    bool locked;
    int typed;
    Rect expected;
};

// GoogleTest finds this through the parameter's type and prints the row's description; without it
// a failure would show the struct's raw bytes.
void PrintTo(const FieldCase& c, std::ostream* os) { *os << c.what; }

class FloatingFieldTable : public ::testing::TestWithParam<FieldCase> {};

// A 400 x 200 layer at (700, 600) showing the source 1:1 from (760, 400): the source picture
// covers (-60, 200)-(1860, 1280) of the output, so (0, 200)-(1860, 1080) within the frame.
TEST_P(FloatingFieldTable, AFieldWritesTheTransformWithinItsLimits)
{
    const auto& c = GetParam();
    TransformEditor editor;
    // The crop and the destination have the same size, so one source pixel covers one output pixel
    // and the limits can be worked out by plain subtraction.
    const auto start = layer({ 700, 600, 400, 200 }, { 760, 400, 400, 200 });
    editor.transform.set(start);
    auto& bar = *editor.floatingEditor;
    // The lock is set before the number is entered, because it decides whether the other dimension
    // changes along with it.
    bar.whSpinner->aspectLocked.set(c.locked);
    switch (c.field)
    {
        case Field::x: bar.xySpinner->xSpinner.SetValue(c.typed); break;
        case Field::y: bar.xySpinner->ySpinner.SetValue(c.typed); break;
        case Field::w: bar.whSpinner->wSpinner.SetValue(c.typed); break;
        case Field::h: bar.whSpinner->hSpinner.SetValue(c.typed); break;
    }
    const auto& now = editor.transform.get();
    EXPECT_EQ(now.rect3, c.expected) << c.what;
    if (c.field == Field::w || c.field == Field::h)
    {
        // Locked, the crop stays the same while the destination changes, so the picture is scaled.
        // Free, the crop has to change with the destination so that an output point still shows
        // the same source point. The two probes differ in both x and y, so a wrong scale or offset
        // on either axis would show.
        if (c.locked)
            EXPECT_EQ(now.rect2, start.rect2) << c.what << ": a locked resize rescales the picture";
        else
            for (const auto p : { juce::Point<float>(710, 610), juce::Point<float>(1000, 700) })
                EXPECT_LT(p.transformedBy(TransformDestinationToCrop(now)).getDistanceFrom(p.transformedBy(TransformDestinationToCrop(start))),
                          0.01f)
                    << c.what << ": a free resize leaves the picture in place";
    }
    // The fields have to show the corrected number and not the typed one: after typing -100 for X,
    // the field holds 0.
    EXPECT_EQ(bar.whSpinner->width.get(), now.rect3.getWidth()) << "the fields follow the transform";
    EXPECT_EQ(bar.xySpinner->x.get(), now.rect3.getX());
}

// The layer's centre is (900, 700). X stops at 1920 - 400 = 1520 and Y at 1080 - 200 = 880. Free
// width is capped at 1920 - 700 = 1220, then centred: 900 - 610 = 290. Free height is capped at
// 1080 - 600 = 480, giving a top of 700 - 240 = 460. Locked, a width of 1600 asks for a height of
// 800, from 300 to 1100, and the frame cuts it to 780.
INSTANTIATE_TEST_SUITE_P(
    Fields, FloatingFieldTable,
    ::testing::Values(FieldCase { "X below 0 lands at 0", Field::x, false, -100, { 0, 600, 400, 200 } },
                      FieldCase { "X past the right lands at 1520", Field::x, false, 1800, { 1520, 600, 400, 200 } },
                      FieldCase { "Y past the bottom lands at 880", Field::y, false, 2000, { 700, 880, 400, 200 } },
                      FieldCase { "W of 5 unlocked gives 10", Field::w, false, 5, { 895, 600, 10, 200 } },
                      FieldCase { "W of 5 locked gives 5 and the height by the aspect", Field::w, true, 5, { 897, 699, 5, 2 } },
                      FieldCase { "W unlocked grows about the centre", Field::w, false, 600, { 600, 600, 600, 200 } },
                      FieldCase { "W unlocked never past the frame", Field::w, false, 4000, { 290, 600, 1220, 200 } },
                      FieldCase { "W locked clipped by the frame", Field::w, true, 1600, { 100, 300, 1600, 780 } },
                      FieldCase { "H unlocked at most the room below the layer's top", Field::h, false, 1000, { 700, 460, 400, 480 } },
                      FieldCase { "H locked keeps the aspect", Field::h, true, 100, { 800, 650, 200, 100 } }));

TEST(TransformFloatingEditor, AFieldDragStepResizesByTwoAboutTheCentre)
{
    TransformEditor editor;
    editor.transform.set(layer({ 700, 600, 400, 200 }, { 760, 400, 400, 200 }));
    // One step in width adds a pixel on each side, so 700..1100 becomes 699..1101 and the centre
    // stays at 900. The height stays at 200, so no aspect lock is in force. X moves one pixel per
    // step: 699 - 3 = 696.
    editor.floatingEditor->whSpinner->wSpinner.ChangeBy(1);
    EXPECT_EQ(editor.transform.get().rect3, Rect(699, 600, 402, 200));
    editor.floatingEditor->xySpinner->xSpinner.ChangeBy(-3);
    EXPECT_EQ(editor.transform.get().rect3.getX(), 696);
}

// The fields show the layer's numbers as they are when read, a typed text until the next number,
// and an open field closes, keeping nothing typed, when a new number comes.
TEST(TransformFloatingEditor, TheFieldsShowTheLayersNumbersAndATypedTextUntilTheNext)
{
    TransformEditor editor;
    editor.transform.set(layer({ 700, 600, 400, 200 }));
    auto& xy = *editor.floatingEditor->xySpinner;
    auto& wh = *editor.floatingEditor->whSpinner;
    // Reads the labels anew on each call, so every check compares what the four fields show at
    // that moment.
    const auto texts = [&] {
        return juce::StringArray { xy.xSpinner.valueLabel.getText(), xy.ySpinner.valueLabel.getText(),
                                   wh.wSpinner.valueLabel.getText(), wh.hSpinner.valueLabel.getText() }
            .joinIntoString(" ");
    };
    EXPECT_EQ(texts(), "700 600 400 200");
    for (int k = 1; k <= 3; ++k)
        editor.transform.set(layer({ 700 + k, 600 - k, 400, 200 }));
    EXPECT_EQ(texts(), "703 597 400 200") << "the last of several moves";

    // dontSendNotification changes the label's text without reporting an edit, so the transform
    // keeps its old number and the typed text is all that differs.
    xy.xSpinner.valueLabel.setText("12", juce::dontSendNotification);
    EXPECT_EQ(xy.xSpinner.valueLabel.getText(), "12") << "typed, not yet applied";
    editor.transform.set(layer({ 650, 597, 400, 200 }));
    EXPECT_EQ(texts(), "650 597 400 200") << "the next number replaces it";

    xy.ySpinner.valueLabel.showEditor();
    ASSERT_TRUE(xy.ySpinner.valueLabel.isBeingEdited());
    // Y is the number that changes here, because Y is the field being edited; X stays at 650.
    editor.transform.set(layer({ 650, 500, 400, 200 }));
    EXPECT_FALSE(xy.ySpinner.valueLabel.isBeingEdited());
    EXPECT_EQ(texts(), "650 500 400 200");
}

TEST(TransformFloatingEditor, TheModeButtonTogglesTheModeAndShowsTheOwnersChoice)
{
    TransformEditor editor;
    auto& button = editor.floatingEditor->modeButton;
    button.triggerClick();
    // The click is posted, so the message loop has to run before the mode changes. The assertion
    // stops the test here if it does not, since the checks below would mean nothing.
    ASSERT_TRUE(pumpUntil([&] { return editor.editMode.get() == TransformEditModeType::content; }));
    EXPECT_TRUE(button.getToggleState());
    // The opposite direction: the owner sets the mode, and the button has to follow at once, with
    // no messages pumped.
    editor.editMode.set(TransformEditModeType::normal);
    EXPECT_FALSE(button.getToggleState());
}

TEST(TransformFloatingEditor, TheLinkButtonLocksTheAspect)
{
    TransformEditor editor;
    auto& wh = *editor.floatingEditor->whSpinner;
    wh.linkButton.triggerClick();
    // The button and the property have to agree: the click sets aspectLocked, the flag that the
    // field table sets directly.
    ASSERT_TRUE(pumpUntil([&] { return wh.aspectLocked.get(); }));
    EXPECT_TRUE(wh.linkButton.getToggleState());
}

TEST(TransformFloatingEditor, TheBarLaysOutItsButtonAndFields)
{
    TransformEditor editor;
    auto& bar = *editor.floatingEditor;
    // The parts add up to the bar's width: 28 for the button, a gap of 4, 120 for X and Y, another
    // gap of 4, and 155 for W and H make 311.
    ASSERT_EQ(bar.getBounds(), Rect(0, 0, 311, 26));
    EXPECT_EQ(bar.modeButton.getBounds(), Rect(0, 0, 28, 26));
    EXPECT_EQ(bar.xySpinner->getBounds(), Rect(32, 0, 120, 26));
    EXPECT_EQ(bar.whSpinner->getBounds(), Rect(156, 0, 155, 26));
}

// Accepts a range of colours rather than one exact value, so a translucent or smoothed ruler pixel
// still counts, while an empty pixel fails on its alpha.
bool cyanAt(const juce::Image& image, int x, int y)
{
    const auto c = image.getPixelAt(x, y);
    return c.getAlpha() > 100 && c.getBlue() > 180 && c.getGreen() > 150 && c.getRed() < 100;
}

// The layer spans (700, 600) to (1100, 800), with its centre at (900, 700). Each probe lies on one
// of its centre lines, outside the layer: x 900 for the rulers going up and down, y 700 for those
// going left and right.
TEST(TransformEditorRulers, RulersRunFromTheDraggedEdgesToThePictureOnlyDuringAGesture)
{
    TransformEditor editor;
    editor.transform.set(layer({ 700, 600, 400, 200 }));
    editor.shown.set(true);

    auto snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_FALSE(cyanAt(snapshot, 900, 300)) << "no ruler without a gesture";

    editor.dragEdges.set(juce::Justification(juce::Justification::left | juce::Justification::top));
    // A snapshot is a still image, so a new one is taken after every change of dragEdges.
    snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_TRUE(cyanAt(snapshot, 900, 300)) << "up from the layer's top";
    EXPECT_TRUE(cyanAt(snapshot, 350, 700)) << "left from the layer's left";
    EXPECT_FALSE(cyanAt(snapshot, 900, 900)) << "nothing below";
    EXPECT_FALSE(cyanAt(snapshot, 1500, 700)) << "nothing to the right";

    // The new edges replace the earlier ones, so the ruler above the layer has to disappear as
    // well.
    editor.dragEdges.set(juce::Justification(juce::Justification::right | juce::Justification::bottom));
    snapshot = editor.createComponentSnapshot(editor.getLocalBounds());
    EXPECT_TRUE(cyanAt(snapshot, 900, 900));
    EXPECT_TRUE(cyanAt(snapshot, 1500, 700));
    EXPECT_FALSE(cyanAt(snapshot, 900, 300));
}

TEST(TransformEditorVisibility, AHiddenEditorStaysHiddenWhenItsOwnerAddsItVisible)
{
    juce::Component owner;
    TransformEditor editor;
    // addAndMakeVisible asks the component to become visible, and the editor has to resist that
    // while `shown` is false. Afterwards `shown` alone decides.
    owner.addAndMakeVisible(editor);
    EXPECT_FALSE(editor.isVisible());
    editor.shown.set(true);
    EXPECT_TRUE(editor.isVisible());
    editor.shown.set(false);
    EXPECT_FALSE(editor.isVisible());
}

} // namespace
