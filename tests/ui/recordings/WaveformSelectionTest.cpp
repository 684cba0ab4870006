// The selection overlay and its trim handles: right-button ranges drawn from the press point,
// handles that stop at each other, the speed and edge of a handle pushed past the view, and the
// mouse-up that always ends the scrolling.
#include "ui/recordings/WaveformSelection.h"

#include "WaveRig.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <cmath>

using tessiv::test::mouseOn;
using tessiv::test::WaveRig;

namespace {

class WaveformSelectionTest : public ::testing::Test
{
protected:
    using Mode = WaveformPanel::Selection::AutoScrollMode;

    // A 60-second take at 12.5 s, the view 700 pixels wide at 16 ms a pixel.
    std::unique_ptr<WaveformPanel::Selection> make()
    {
        rig.current(60.0);
        auto s = std::make_unique<WaveformPanel::Selection>(*rig.player, rig.library->SelectionStart,
                                                            rig.library->SelectionEnd);
        s->setBounds(0, 0, 700, 200);
        s->centreX.set(350);
        s->positionMs.set(12500);
        s->pixelsPerMs.set(0.0625);
        return s;
    }

    // The x of `seconds` in the view.
    static float xOf(double seconds) { return (float) (350.0 + (seconds * 1000.0 - 12500.0) * 0.0625); }

    WaveRig rig;
    const juce::ModifierKeys right { juce::ModifierKeys::rightButtonModifier };
};

} // namespace

TEST_F(WaveformSelectionTest, ARightButtonDragSelectsFromThePressPoint)
{
    auto selection = make();
    const juce::Point<float> press(xOf(12.5), 100.0f);
    selection->mouseDown(mouseOn(*selection, press, press, right));
    EXPECT_EQ(rig.library->SelectionStart.get(), 600000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 600000u);

    selection->mouseDrag(mouseOn(*selection, { xOf(10.0), 100.0f }, press, right));
    EXPECT_EQ(rig.library->SelectionStart.get(), 480000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 600000u);
    EXPECT_TRUE(selection->startHandle.getToggleState());
    EXPECT_FALSE(selection->endHandle.getToggleState());

    selection->mouseDrag(mouseOn(*selection, { xOf(15.0), 100.0f }, press, right));
    EXPECT_EQ(rig.library->SelectionStart.get(), 600000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 720000u);
    EXPECT_FALSE(selection->startHandle.getToggleState());
    EXPECT_TRUE(selection->endHandle.getToggleState());

    // The handles sit on the range's ends: the start handle's straight right edge, the end
    // handle's left edge.
    EXPECT_NEAR(selection->startHandle.getBoundsInParent().getRight(), xOf(12.5), 1.0);
    EXPECT_NEAR(selection->endHandle.getBoundsInParent().getX(), xOf(15.0), 1.0);
}

TEST_F(WaveformSelectionTest, AHandleStopsAtTheOtherOne)
{
    auto selection = make();
    rig.library->SelectionStart.set(WaveRig::samples(11.0));
    rig.library->SelectionEnd.set(WaveRig::samples(14.0));
    struct Case
    {
        bool startHandle;
        double to;
        std::uint64_t start, end;
    };
    const Case cases[] = {
        { true, 16.0, WaveRig::samples(14.0), WaveRig::samples(14.0) }, // the range empties, never inverts
        { true, 9.0, WaveRig::samples(9.0), WaveRig::samples(14.0) },
        { false, 8.0, WaveRig::samples(9.0), WaveRig::samples(9.0) },
        { false, 16.5, WaveRig::samples(9.0), WaveRig::samples(16.5) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.startHandle ? "start to " : "end to ") + juce::String(c.to));
        auto& handle = c.startHandle ? selection->startHandle : selection->endHandle;
        const auto down = juce::Point<float>(3.0f, 100.0f);
        const auto toInHandle = handle.getLocalPoint(selection.get(), juce::Point<float>(xOf(c.to), 100.0f));
        selection->mouseDown(mouseOn(handle, down, down));
        EXPECT_TRUE(handle.getToggleState());
        selection->mouseDrag(mouseOn(handle, toInHandle, down));
        selection->mouseUp(mouseOn(handle, toInHandle, down));
        EXPECT_FALSE(handle.getToggleState());
        EXPECT_EQ(rig.library->SelectionStart.get(), c.start);
        EXPECT_EQ(rig.library->SelectionEnd.get(), c.end);
    }
}

// A screen reader drags nothing: it reads each handle as a slider of its end in seconds over the
// recording, and a value it sets moves that end as a drag of the handle does.
TEST_F(WaveformSelectionTest, AScreenReaderSetsEachHandleAsItsDragDoes)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    auto selection = make();
    // (JUCE gives a handler only to what is on the screen.)
    selection->addToDesktop(0);
    selection->setVisible(true);
    rig.library->SelectionStart.set(WaveRig::samples(11.0));
    rig.library->SelectionEnd.set(WaveRig::samples(14.0));
    auto* startHandler = selection->startHandle.getAccessibilityHandler();
    auto* endHandler = selection->endHandle.getAccessibilityHandler();
    ASSERT_NE(startHandler, nullptr);
    ASSERT_NE(endHandler, nullptr);
    EXPECT_EQ(startHandler->getRole(), juce::AccessibilityRole::slider);
    EXPECT_EQ(startHandler->getDescription(), "Trim recording Start handle");
    auto* start = startHandler->getValueInterface();
    auto* end = endHandler->getValueInterface();
    ASSERT_NE(start, nullptr);
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(start->getRange().getMinimumValue(), 0.0);
    EXPECT_NEAR(start->getRange().getMaximumValue(), 60.0, 1e-3);
    EXPECT_NEAR(start->getCurrentValue(), 11.0, 1e-6);
    EXPECT_EQ(end->getCurrentValueAsString(), "14.0 seconds");

    struct Case
    {
        bool startHandle;
        double to;
        std::uint64_t start, end;
    };
    const Case cases[] = {
        // The drag's own rules (AHandleStopsAtTheOtherOne): never past the other end.
        { true, 16.0, WaveRig::samples(14.0), WaveRig::samples(14.0) },
        { true, 9.0, WaveRig::samples(9.0), WaveRig::samples(14.0) },
        { false, 8.0, WaveRig::samples(9.0), WaveRig::samples(9.0) },
        { false, 16.5, WaveRig::samples(9.0), WaveRig::samples(16.5) },
        // Within the recording, as the pointer's place is.
        { false, 1e9, WaveRig::samples(9.0), WaveRig::samples(60.0) },
        { true, -5.0, 0, WaveRig::samples(60.0) },
        { true, std::nan(""), 0, WaveRig::samples(60.0) },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.startHandle ? "start to " : "end to ") + juce::String(c.to));
        (c.startHandle ? start : end)->setValue(c.to);
        EXPECT_EQ(rig.library->SelectionStart.get(), c.start);
        EXPECT_EQ(rig.library->SelectionEnd.get(), c.end);
    }
    EXPECT_NEAR(end->getCurrentValue(), 60.0, 1e-6);

    // From the keyboard: Left and Right on a handle move its end a second, ten with Shift, by the
    // same rules.
    struct KeyCase
    {
        bool startHandle;
        int key;
        bool shift;
        std::uint64_t start, end;
    };
    const KeyCase keys[] = {
        { false, juce::KeyPress::leftKey, false, 0, WaveRig::samples(59.0) },
        { false, juce::KeyPress::leftKey, true, 0, WaveRig::samples(49.0) },
        { true, juce::KeyPress::rightKey, true, WaveRig::samples(10.0), WaveRig::samples(49.0) },
        { true, juce::KeyPress::leftKey, true, 0, WaveRig::samples(49.0) },
        { true, juce::KeyPress::leftKey, false, 0, WaveRig::samples(49.0) }, // the recording's start
    };
    for (const auto& k : keys)
    {
        auto& handle = k.startHandle ? selection->startHandle : selection->endHandle;
        SCOPED_TRACE(juce::String(k.startHandle ? "start " : "end ") + juce::String(k.key) + (k.shift ? " shift" : ""));
        EXPECT_TRUE(selection->keyPressed(juce::KeyPress(k.key, k.shift ? juce::ModifierKeys::shiftModifier : 0, 0), &handle));
        EXPECT_EQ(rig.library->SelectionStart.get(), k.start);
        EXPECT_EQ(rig.library->SelectionEnd.get(), k.end);
    }
    // Any other key, or a key from elsewhere, is not the selection's.
    EXPECT_FALSE(selection->keyPressed(juce::KeyPress(juce::KeyPress::upKey), &selection->startHandle));
    EXPECT_FALSE(selection->keyPressed(juce::KeyPress(juce::KeyPress::leftKey), selection.get()));
    selection->removeFromDesktop();
}

TEST_F(WaveformSelectionTest, AHandlePushedPastTheViewSetsEdgeAndSpeed)
{
    auto selection = make();
    struct Case
    {
        int width;
        bool startHandle;
        float x; // relative to the selection
        Mode mode;
        int speed;
    };
    const Case cases[] = {
        { 700, false, 700.0f + 150.0f, Mode::EndRight, 3 },
        { 700, false, 700.0f + 300.0f, Mode::EndRight, 4 }, // capped
        { 700, false, 700.0f + 40.0f, Mode::EndRight, 1 },
        { 700, true, -150.0f, Mode::StartLeft, 3 },
        { 700, true, 350.0f, Mode::None, 1 },               // back inside: no scrolling
        { 700, false, -60.0f, Mode::EndLeft, 1 },
        { 13, true, 1000.0f, Mode::StartRight, 1 },         // 13 pixels or less: always 1
        { 13, false, -1000.0f, Mode::EndLeft, 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.width) + " wide, pointer at " + juce::String(c.x));
        selection->setBounds(0, 0, c.width, 200);
        auto& handle = c.startHandle ? selection->startHandle : selection->endHandle;
        const auto down = juce::Point<float>(3.0f, 100.0f);
        selection->mouseDown(mouseOn(handle, down, down));
        selection->mouseDrag(mouseOn(handle, handle.getLocalPoint(selection.get(), juce::Point<float>(c.x, 100.0f)), down));
        EXPECT_EQ(selection->autoScrollMode.get(), c.mode);
        EXPECT_EQ(selection->scrollSpeed.get(), c.speed);
        EXPECT_EQ(handle.getToggleState(), true);
        selection->mouseUp(mouseOn(handle, down, down));
    }
}

TEST_F(WaveformSelectionTest, MouseUpAlwaysEndsScrolling)
{
    auto selection = make();
    int heard = 0;
    sigslot::scoped_connection c = selection->autoScrollMode.changed.connect([&](Mode m) {
        EXPECT_EQ(m, Mode::None);
        ++heard;
    });
    const juce::Point<float> at(200.0f, 100.0f);
    selection->mouseUp(mouseOn(*selection, at, at));
    EXPECT_EQ(heard, 1) << "emitted even though it was None already";
    c.disconnect();

    selection->autoScrollMode.set(Mode::StartRight);
    selection->scrollSpeed.set(3);
    EXPECT_TRUE(selection->startHandle.getToggleState());
    selection->mouseUp(mouseOn(*selection, at, at, right));
    EXPECT_EQ(selection->autoScrollMode.get(), Mode::None);
    EXPECT_EQ(selection->scrollSpeed.get(), 1);
    EXPECT_FALSE(selection->startHandle.getToggleState());
}

TEST_F(WaveformSelectionTest, ADraggedStartHandleStaysNearTheLeftEdge)
{
    auto selection = make();
    rig.library->SelectionStart.set(WaveRig::samples(10.0));
    rig.library->SelectionEnd.set(WaveRig::samples(14.0));
    selection->autoScrollMode.set(Mode::StartLeft);
    rig.library->SelectionStart.set(WaveRig::samples(1.0)); // far left of the view
    EXPECT_EQ(selection->startX, -6.0f);
    EXPECT_EQ(selection->startHandle.getBoundsInParent().getX(), -12);

    // Not dragged, it goes wherever its time lies.
    selection->autoScrollMode.set(Mode::None);
    selection->PlaceHandles();
    EXPECT_NEAR(selection->startX, xOf(1.0), 0.01);
}
