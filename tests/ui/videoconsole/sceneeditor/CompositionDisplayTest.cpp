// The composition preview: template frames per layout and scene kind, the transform editor on the
// current layer of a custom layout (its transform linked, the hold flag raised for a gesture),
// the outlines of the hovered and current layers, and the safe area and guides drawn over all.
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"

#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <limits>

using namespace tessiv::test;

namespace {

using Rect = juce::Rectangle<int>;

// One group with a layout of two rectangles and a layout of three. A rectangle's numbers are its
// corner, the crop's left, top, right and bottom edges and, last, the scale. CORNER's crop is 1700
// - 100 = 1600 by 900, which at 0.25 gives a frame of 400 x 225 at (1400, 60). The three
// rectangles of the second layout keep their defaults, which come out as the whole picture.
CambrelLayouts twoAndThree()
{
    CambrelLayouts layouts;
    CambrelLayoutGroup group;
    CambrelLayout two, three;
    two.rectangles.resize(2);
    two.rectangles[0] = { "MAIN", 0, 0, 0, 0, 1920, 1080, -1, 1.0f };
    two.rectangles[1] = { "CORNER", 1400, 60, 100, 0, 1700, 900, -1, 0.25f };
    three.rectangles.resize(3);
    group.layouts = { two, three };
    layouts.layoutGroups = { group };
    return layouts;
}

// A scene index of 0 or more stands for a console scene, whose layers take the rectangles from the
// last one back: with two rectangles, layer 0 gets index 1 and layer 1 gets index 0. A scene index
// of -1 keeps the template's order. A layer or layout out of range gives an empty frame, not an
// error.
TEST(CompositionDisplayTemplates, FramesTakeTheTemplatesRectanglesReversedForAConsoleScene)
{
    const auto layouts = twoAndThree();
    const Rect main { 0, 0, 1920, 1080 }, corner { 1400, 60, 400, 225 };
    struct Case
    {
        const char* what;
        int layout, sceneIndex, k;
        Rect expected;
    };
    const Case cases[] = {
        { "console scene, layer 0 takes the last rectangle", 0, 2, 0, corner },
        { "console scene, layer 1 the first", 0, 2, 1, main },
        { "picture-in-picture layout in order", 0, -1, 0, main },
        { "picture-in-picture layer 1", 0, -1, 1, corner },
        { "more layers than rectangles", 0, 2, 2, {} },
        { "a layout the console lacks", 5, 2, 0, {} },
        { "the second layout counts on from the first", 1, -1, 2, { 0, 0, 1920, 1080 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompositionDisplay::TemplateFrame(layouts, c.layout, c.sceneIndex, c.k), c.expected) << c.what;
}

// A console's template may hold any int in its edges and a scale up to 2^31 / 100: the frames
// lie on the 1920 x 1080 picture, a corner off it at its nearest edge and the size cut at the
// picture's end, with no overflow on the way (the crop's width of two edges at the ends of int
// overflowed int, and its product with the scale the conversion back).
TEST(CompositionDisplayTemplates, FramesFromAnyNumbersATemplateHoldsLieOnThePicture)
{
    constexpr int most = std::numeric_limits<int>::max(), least = std::numeric_limits<int>::min();
    struct Case
    {
        const char* what;
        CambrelLayoutRectangle rectangle;
        Rect expected;
    };
    // The corner is brought onto the picture first and the size is cut from there. For "I" the
    // corner (1800, 1000) leaves 1920 - 1800 = 120 by 1080 - 1000 = 80. For "H" the corner moves
    // to (0, 0) and the 400 x 300 size stays whole. A reversed crop, a negative scale and NaN each
    // give an empty size.
    const Case cases[] = {
        { "a corner inside, its own size", { "A", 100, 50, 0, 0, 960, 540, -1, 0.5f }, { 100, 50, 480, 270 } },
        { "the crop's edges at the ends of int", { "B", 0, 0, least, least, most, most, -1, 1.0f }, { 0, 0, 1920, 1080 } },
        { "the crop's edges reversed", { "C", 10, 10, most, most, least, least, -1, 1.0f }, { 10, 10, 0, 0 } },
        { "a scale of 2^31 / 100", { "D", 0, 0, 0, 0, 1920, 1080, -1, 21474836.0f }, { 0, 0, 1920, 1080 } },
        { "a negative scale", { "E", 0, 0, 0, 0, 1920, 1080, -1, -1.0f }, { 0, 0, 0, 0 } },
        { "a scale that is no number", { "F", 0, 0, 0, 0, 1920, 1080, -1, std::numeric_limits<float>::quiet_NaN() }, { 0, 0, 0, 0 } },
        { "a corner far right and below", { "G", most, most, 0, 0, 1920, 1080, -1, 1.0f }, { 1920, 1080, 0, 0 } },
        { "a corner far left and above", { "H", least, least, 0, 0, 400, 300, -1, 1.0f }, { 0, 0, 400, 300 } },
        { "a size past the picture's end", { "I", 1800, 1000, 0, 0, 1920, 1080, -1, 1.0f }, { 1800, 1000, 120, 80 } },
    };
    for (const auto& c : cases)
    {
        CambrelLayouts layouts;
        CambrelLayoutGroup group;
        CambrelLayout layout;
        layout.rectangles = { c.rectangle };
        group.layouts = { layout };
        layouts.layoutGroups = { group };
        const auto frame = CompositionDisplay::TemplateFrame(layouts, 0, -1, 0);
        EXPECT_EQ(frame, c.expected) << c.what;
        // `contains` counts the edges in, so the empty frame at (1920, 1080) passes as well.
        EXPECT_TRUE(Rect(0, 0, 1920, 1080).contains(frame)) << c.what;
    }
}

// A custom layout with three layers on a host of 1920 x 1080. Frame bounds come out equal to the
// layers' transforms, so the tests can use picture coordinates throughout.
struct CompositionDisplayRig : SceneEditorRig
{
    CompositionDisplay display { *session, workingScene };
    // Declared after `display`, so it is destroyed first; it only holds the display as a child and
    // does not own it.
    juce::Component host;

    CompositionDisplayRig()
    {
        display.target.set(sceneEditorDesk);
        host.setSize(1920, 1080);
        host.addAndMakeVisible(display);
        // The console's scene gets its layers, their transforms and the custom layout (-1) before
        // `editScene` opens it for editing, and the display is shown last.
        useLayers(2, 3);
        auto& layers = console().scenes[2].layers;
        layers[0].transform.set(layerAt({ 100, 100, 400, 200 }));
        layers[1].transform.set(layerAt({ 700, 600, 400, 200 }));
        layers[2].transform.set(layerAt({ 1200, 100, 300, 300 }));
        console().scenes[2].layout.set(-1);
        editScene(2);
        display.shown.set(true);
    }
    static CambrelInfo::TransformInfo layerAt(Rect d)
    {
        CambrelInfo::TransformInfo t;
        t.rect3 = d;
        return t;
    }
    // The layer as it is being edited, not the console's own under `console().scenes[2]`; `k` must
    // be a valid index.
    CambrelInfo::SceneLayer& layer(int k) { return workingScene.scene.layers[(size_t) k]; }
    // One flag per frame, in the order of `layerDisplays`.
    std::vector<bool> outlined() const
    {
        std::vector<bool> out;
        for (auto& d : display.layerDisplays)
            out.push_back(d->selected.get());
        return out;
    }
};

// Both points are given in `space` and converted to `c` at the time of the call. The positioner
// can move during a drag, so each event has to be made just before it is delivered; one made
// earlier would hold stale local positions.
juce::MouseEvent eventOn(juce::Component& c, juce::Component& space, juce::Point<float> at, juce::Point<float> down)
{
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), c.getLocalPoint(&space, at),
                            juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &c, &c, now,
                            c.getLocalPoint(&space, down), now, 1, true);
}

TEST(CompositionDisplayCustom, TheEditorSitsOnTheCurrentLayerOnlyAndTheHoveredFrameIsOutlined)
{
    CompositionDisplayRig rig;
    ASSERT_EQ(rig.display.layerDisplays.size(), 3u);
    EXPECT_EQ(rig.display.layerDisplays[1]->getBounds(), Rect(700, 600, 400, 200));
    EXPECT_FALSE(rig.display.transformEditor.shown.get()) << "no current layer";
    EXPECT_EQ(rig.outlined(), (std::vector<bool> { false, false, false }));

    rig.workingScene.hoveredLayer.set(2);
    EXPECT_EQ(rig.outlined(), (std::vector<bool> { false, false, true }));
    // The hover is cleared so that the outlines checked below depend on the current layer alone.
    rig.workingScene.hoveredLayer.set(-1);

    rig.workingScene.currentLayer.set(1);
    auto& editor = rig.display.transformEditor;
    EXPECT_TRUE(editor.shown.get());
    EXPECT_TRUE(editor.isVisible());
    EXPECT_EQ(editor.transform.get().rect3, Rect(700, 600, 400, 200));
    // The snap targets are the other layers' rectangles; with its own among them, a layer would
    // snap to where it already is.
    EXPECT_EQ(editor.snapTargets.get(), (std::vector<Rect> { { 100, 100, 400, 200 }, { 1200, 100, 300, 300 } }));
    EXPECT_EQ(rig.outlined(), (std::vector<bool> { false, false, false })) << "the editor shows the current layer";

    rig.layer(0).layerIndex.set(-1);
    EXPECT_EQ(rig.display.layerDisplays.size(), 2u) << "an unused layer loses its frame at once";
}

TEST(CompositionDisplayCustom, AMoveIsHeldUntilReleaseAndDrawsTheSafeAreaAndGuides)
{
    CompositionDisplayRig rig;
    rig.workingScene.currentLayer.set(1);
    auto& positioner = *rig.display.transformEditor.positioner;
    auto& space = rig.display.transformEditor;
    // The press is at the centre of layer 1. Dragging to (712, 200) moves it by (-188, -500), so
    // its corner would land at (512, 100); the snap pulls x to 500, layer 0's right edge (100 +
    // 400).
    const juce::Point<float> down { 900, 700 };
    positioner.mouseDown(eventOn(positioner, space, down, down));
    EXPECT_TRUE(rig.layer(1).transformHold.get());
    EXPECT_TRUE(rig.display.centreGuidesShown.get());

    positioner.mouseDrag(eventOn(positioner, space, { 712, 200 }, down));
    EXPECT_EQ(rig.layer(1).transform.get().rect3, Rect(500, 100, 400, 200)) << "snapped beside layer 0";
    // The hold flag does not keep the move from the console: its layer follows while the button is
    // still down.
    EXPECT_EQ(rig.console().scenes[2].layers[1].transform.get().rect3, Rect(500, 100, 400, 200));
    EXPECT_EQ(rig.display.layerDisplays[1]->getBounds(), Rect(500, 100, 400, 200));

    // Taken before the release, since the guides go with it. (98, 540) lies outside all the
    // layers, and (500, 150) is on the edge that layers 0 and 1 now share.
    const auto image = rig.display.createComponentSnapshot(rig.display.getLocalBounds());
    const auto safe = image.getPixelAt(98, 540);
    EXPECT_EQ(safe.getRed(), 0xFF);
    EXPECT_EQ(safe.getGreen(), 0xDF) << "the safe area's yellow";
    const auto guide = image.getPixelAt(500, 150);
    EXPECT_GT(guide.getRed(), 0xC0);
    EXPECT_LT(guide.getGreen(), 0x40) << "the red snap guide";

    positioner.mouseUp(eventOn(positioner, space, { 712, 200 }, down));
    EXPECT_FALSE(rig.layer(1).transformHold.get());
    EXPECT_FALSE(rig.display.centreGuidesShown.get());
}

// What a gesture asks to have repainted, painted as a window paints it between pointer events
// (only the areas asked for): the guides appear where the layer snaps, go when it leaves the
// snap, come back on the next snap and are gone after the release.
TEST(CompositionDisplayCustom, TheRepaintsAGestureAsksForShowItsGuidesAsTheyChange)
{
    CompositionDisplayRig rig;
    rig.workingScene.currentLayer.set(1);
    auto* recorder = new RepaintRecorder();
    // The host takes ownership of the recorder. It is set before the host is made visible, because
    // JUCE drops the repaint requests of an invisible component.
    rig.host.setCachedComponentImage(recorder);
    rig.host.setVisible(true);
    juce::Image screen(juce::Image::ARGB, 1920, 1080, true);
    // The asked-for areas cleared to the window's black and painted again.
    const auto paint = [&] {
        {
            juce::Graphics g(screen);
            // Pixels outside the asked-for areas keep their old content, so a guide whose area
            // nobody asked to repaint would stay on the screen and fail the check.
            if (!recorder->all)
                g.reduceClipRegion(recorder->areas);
            g.fillAll(juce::Colours::black);
        }
        recorder->paintInto(screen, rig.host);
    };
    // A paint before the press gives the later, partial ones a picture to update.
    paint();
    auto& positioner = *rig.display.transformEditor.positioner;
    auto& space = rig.display.transformEditor;
    const juce::Point<float> down { 900, 700 };
    // On layer 0's right edge (x = 500), where the guide runs between the two layers.
    const auto guideShown = [&] {
        const auto p = screen.getPixelAt(500, 150);
        return p.getRed() > 0xC0 && p.getGreen() < 0x40;
    };
    struct Step
    {
        const char* what;
        juce::Point<float> to;
        bool guide;
    };
    // Unsnapped, the layer's left edge would be at 512, 514, 830 and 511 in turn. The three near
    // 500 are pulled to it and show the guide; 830 is 330 away.
    const Step steps[] = {
        { "snapped beside layer 0", { 712, 200 }, true },
        { "held there by the next event", { 714, 201 }, true },
        { "away from every target", { 1030, 420 }, false },
        { "back at the snap", { 711, 202 }, true },
    };
    positioner.mouseDown(eventOn(positioner, space, down, down));
    paint();
    for (const auto& step : steps)
    {
        // Two events between paints.
        positioner.mouseDrag(eventOn(positioner, space, step.to + juce::Point<float>(37, 23), down));
        // The first event stops (37, 23) short of or past the target, so the paint has to cover
        // what both events asked for, not just the last one.
        positioner.mouseDrag(eventOn(positioner, space, step.to, down));
        paint();
        EXPECT_EQ(guideShown(), step.guide) << step.what << ", the layer at " << rig.layer(1).transform.get().rect3.toString()
;
    }
    positioner.mouseUp(eventOn(positioner, space, { 711, 202 }, down));
    paint();
    EXPECT_FALSE(guideShown()) << "after the release";
    // This deletes the recorder, so `recorder` and `paint` must not be used after it.
    rig.host.setCachedComponentImage(nullptr);
}

// A gesture belongs to the layer it was pressed on. The drag goes 300 to the left after the
// current layer changes from 1 to 2; were it still applied, layer 2 would head for x = 900 or
// layer 1 for x = 400, but both stay put.
TEST(CompositionDisplayCustom, ChangingTheCurrentLayerUnderADragMovesNothingUntilTheNextPress)
{
    CompositionDisplayRig rig;
    rig.workingScene.currentLayer.set(1);
    auto& positioner = *rig.display.transformEditor.positioner;
    auto& space = rig.display.transformEditor;
    const juce::Point<float> down { 900, 700 };
    positioner.mouseDown(eventOn(positioner, space, down, down));
    rig.workingScene.currentLayer.set(2);
    positioner.mouseDrag(eventOn(positioner, space, { 600, 700 }, down));
    EXPECT_EQ(rig.layer(2).transform.get().rect3, Rect(1200, 100, 300, 300));
    EXPECT_EQ(rig.layer(1).transform.get().rect3, Rect(700, 600, 400, 200));
    positioner.mouseUp(eventOn(positioner, space, { 600, 700 }, down));
}

TEST(CompositionDisplayTemplates, WithATemplateTheEditorIsHiddenAndTheCurrentFrameOutlined)
{
    CompositionDisplayRig rig;
    rig.workingScene.currentLayer.set(1);
    // Layer 1 stays current while the layout changes from custom to template 0. The transform
    // editor cannot mark it any more, so its frame takes over the outline, the reverse of the
    // custom case.
    rig.workingScene.scene.layout.set(0);
    EXPECT_FALSE(rig.display.transformEditor.shown.get());
    EXPECT_EQ(rig.outlined(), (std::vector<bool> { false, true, false }));
    for (auto& d : rig.display.layerDisplays)
        EXPECT_TRUE(d->getBounds().isEmpty()) << "no console model: no template, no frames drawn";
}

} // namespace
