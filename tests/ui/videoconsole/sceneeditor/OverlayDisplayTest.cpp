// The overlay preview: the transform editor bound to the overlay only in adjustment mode, with an
// overlay selected and a console present; a gesture held until release, so the console gets the
// final transform once; the safe area drawn in adjustment mode.
#include "ui/videoconsole/sceneeditor/OverlayDisplay.h"

#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace overlay_display_test {
namespace {

using Rect = juce::Rectangle<int>;

// Holds a 400 by 200 overlay in console slot 2, chained to the working overlay that the display
// shows, and notes in sent each transform that would leave for the console. The constructor
// selects the overlay, names the console and shows the display but leaves adjust alone, so a test
// that sets adjust meets the last condition for the editor to be bound.
struct OverlayRig : SceneEditorRig
{
    OverlayDisplay display { workingOverlay };
    juce::Component host;
    // What the console's remote control would send for the overlay: a transform change while not
    // held, and the transform once when the hold falls.
    std::vector<Rect> sent;
    // Declared after sent, which its handlers fill, so it is also destroyed before it.
    ConnectionList watch;

    OverlayRig()
    {
        host.setSize(1920, 1080);
        host.addAndMakeVisible(display);
        auto& o = consoleOverlay();
        CambrelInfo::TransformInfo t;
        // Spans x 400 to 800 and y 300 to 500, so the drag tests, which press at (600, 400), take
        // hold of it at its centre.
        t.rect3 = { 400, 300, 400, 200 };
        o.transform.set(t);
        o.file_path.set("logo.png");
        chain(o, workingOverlay.scene, &links);
        // Connected only after the starting transform is set, so that first write never shows up
        // in sent. While the hold is on, a change is skipped here and left to the next handler.
        watch.emplace_back(o.transform.changed.connect([this](const CambrelInfo::TransformInfo& v) {
            if (!consoleOverlay().transformHold.get())
                sent.push_back(v.rect3);
        }));
        // Takes the transform as it stands when the hold falls, so a drag of many steps adds one
        // entry, the last one. Raising the hold adds nothing.
        watch.emplace_back(consoleOverlay().transformHold.changed.connect([this](bool held) {
            if (!held)
                sent.push_back(consoleOverlay().transform.get().rect3);
        }));
        workingOverlay.index.set(2);
        display.target.set(sceneEditorDesk);
        display.shown.set(true);
    }
    ~OverlayRig() { watch.clear(); }
    CambrelInfo::OverlayScene& consoleOverlay() { return console().overlayScenes[2]; }
};

// Both points are given in the coordinates of space and converted to c for each event. A
// positioner that moves along with the overlay thus still gets points that lie where the test put
// them in the editor.
juce::MouseEvent overlayEvent(juce::Component& c, juce::Component& space, juce::Point<float> at, juce::Point<float> down)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), c.getLocalPoint(&space, at),
                            juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            c.getLocalPoint(&space, down), now, 1, true);
}

TEST(OverlayDisplay, TheEditorIsBoundOnlyWhileShownSelectedPresentAndAdjusting)
{
    struct Case
    {
        const char* what;
        bool shown, adjust;
        int index;
        BaseSessionInfo::UID target;
        bool bound;
    };
    // The first row meets all four conditions and each later row breaks exactly one, so a failing
    // row names the condition that is not respected.
    const Case cases[] = {
        { "adjusting the selected overlay", true, true, 2, sceneEditorDesk, true },
        { "adjustment mode off", true, false, 2, sceneEditorDesk, false },
        { "no overlay selected", true, true, -1, sceneEditorDesk, false },
        { "no console", true, true, 2, BaseSessionInfo::noDevice, false },
        { "the display hidden", false, true, 2, sceneEditorDesk, false },
    };
    for (const auto& c : cases)
    {
        // A new rig for each row, so no binding or transform is left over from the row before.
        OverlayRig rig;
        rig.workingOverlay.adjust.set(c.adjust);
        rig.workingOverlay.index.set(c.index);
        rig.display.target.set(c.target);
        rig.display.shown.set(c.shown);
        auto& editor = rig.display.editor;
        EXPECT_EQ(editor.shown.get(), c.bound) << c.what;
        EXPECT_EQ(editor.isVisible(), c.bound) << c.what;

        // A change of the overlay reaches the editor only while bound, and an edit in the editor
        // reaches the overlay only while bound.
        CambrelInfo::TransformInfo fromConsole;
        fromConsole.rect3 = { 10, 20, 300, 150 };
        rig.consoleOverlay().transform.set(fromConsole);
        // Compares two truths: in the bound row the editor must hold the new rectangle, in the
        // other rows it must not. The same form checks the opposite direction below.
        EXPECT_EQ(editor.transform.get().rect3 == Rect(10, 20, 300, 150), c.bound) << c.what;
        CambrelInfo::TransformInfo fromEditor;
        fromEditor.rect3 = { 50, 60, 200, 100 };
        editor.transform.set(fromEditor);
        EXPECT_EQ(rig.consoleOverlay().transform.get().rect3 == Rect(50, 60, 200, 100), c.bound) << c.what;
    }
}

TEST(OverlayDisplay, ADragInAdjustmentModeSendsTheOverlaysTransformOnceOnRelease)
{
    OverlayRig rig;
    rig.workingOverlay.adjust.set(true);
    auto& positioner = *rig.display.editor.positioner;
    auto& space = rig.display.editor;
    const juce::Point<float> down { 600, 400 };
    positioner.mouseDown(overlayEvent(positioner, space, down, down));
    // The hold has to be up from the press on, before the first movement, or the first drag step
    // would already be sent.
    EXPECT_TRUE(rig.consoleOverlay().transformHold.get());
    for (const juce::Point<float> at : { juce::Point<float> { 650, 430 }, { 700, 470 }, { 733, 512 } })
        positioner.mouseDrag(overlayEvent(positioner, space, at, down));
    // Read before the release, because the release must send exactly this rectangle. The test asks
    // only that it differs from the start, not that it moved by the mouse's full (133, 112).
    const Rect moved = rig.consoleOverlay().transform.get().rect3;
    EXPECT_NE(moved, Rect(400, 300, 400, 200)) << "the overlay follows the drag";
    EXPECT_TRUE(rig.sent.empty()) << "nothing goes to the console while the drag lasts";

    // Released at the last drag point, so the release itself brings no further movement. Exactly
    // one entry is expected: none would mean the hold did not fall, two that a change was also
    // sent on its own.
    positioner.mouseUp(overlayEvent(positioner, space, { 733, 512 }, down));
    EXPECT_FALSE(rig.consoleOverlay().transformHold.get());
    EXPECT_EQ(rig.sent, (std::vector<Rect> { moved }));
}

TEST(OverlayDisplay, LeavingAdjustmentModeUnderADragReleasesTheHold)
{
    OverlayRig rig;
    rig.workingOverlay.adjust.set(true);
    auto& positioner = *rig.display.editor.positioner;
    auto& space = rig.display.editor;
    const juce::Point<float> down { 600, 400 };
    positioner.mouseDown(overlayEvent(positioner, space, down, down));
    positioner.mouseDrag(overlayEvent(positioner, space, { 650, 430 }, down));
    const Rect moved = rig.consoleOverlay().transform.get().rect3;

    // Ends the binding with the button still down. The hold must fall here and not wait for the
    // mouse up, since an overlay left held would send no later change.
    rig.workingOverlay.adjust.set(false);
    EXPECT_FALSE(rig.display.editor.isVisible());
    EXPECT_FALSE(rig.consoleOverlay().transformHold.get());
    EXPECT_EQ(rig.sent, (std::vector<Rect> { moved })) << "the console gets where the drag left the overlay";

    // The rest of the gesture still arrives at the positioner after the unbinding. It may neither
    // move the overlay nor drop the hold a second time, which would add another entry to sent.
    positioner.mouseDrag(overlayEvent(positioner, space, { 900, 700 }, down));
    positioner.mouseUp(overlayEvent(positioner, space, { 900, 700 }, down));
    EXPECT_EQ(rig.consoleOverlay().transform.get().rect3, moved) << "an unbound editor writes nothing";
    EXPECT_EQ(rig.sent.size(), 1u);
}

TEST(OverlayDisplay, TheSafeAreaIsDrawnInAdjustmentModeOnly)
{
    OverlayRig rig;
    // Renders the display anew on each call, so a change of mode shows at once without waiting for
    // a repaint. The point is near the left side at half of the host's height of 1080.
    const auto safeAt = [&rig] {
        const auto image = rig.display.createComponentSnapshot(rig.display.getLocalBounds());
        return image.getPixelAt(98, 540);
    };
    EXPECT_EQ(safeAt().getAlpha(), 0) << "without adjustment mode the display is transparent";

    rig.workingOverlay.adjust.set(true);
    const auto safe = safeAt();
    EXPECT_EQ(safe.getRed(), 0xFF);
    EXPECT_EQ(safe.getGreen(), 0xDF) << "the safe area's yellow on its left side";
    const auto image = rig.display.createComponentSnapshot(rig.display.getLocalBounds());
    // 18 pixels further left than the frame pixel and at the same height. The empty pixel at y 300
    // in the same column shows that this is a short mark and not a second line running down.
    const auto tick = image.getPixelAt(80, 540);
    EXPECT_EQ(tick.getGreen(), 0xDF) << "the tick reaches outside the frame";
    EXPECT_EQ(image.getPixelAt(80, 300).getAlpha(), 0) << "beside the tick nothing is drawn";
}

} // namespace
} // namespace overlay_display_test
