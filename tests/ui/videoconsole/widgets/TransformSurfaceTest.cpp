// Placing a layer with the mouse: moving its body (kept in the picture, snapped, Ctrl holding the
// snap off), cropping by its strips (the picture stays put), scaling by a corner along the
// diagonal, and panning the picture in the content mode. Pointer events are synthesized in the
// picture's coordinates and delivered to the widget under them, as JUCE would.
#include "ui/videoconsole/widgets/TransformPositioner.h"
#include "ui/videoconsole/widgets/TransformScaler.h"

#include "support/PixelProbe.h"

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

namespace {

using Rect = juce::Rectangle<int>;
using Info = CambrelInfo::TransformInfo;

Info layerAt(Rect destination, juce::Rectangle<float> crop = { 0, 0, 1920, 1080 })
{
    Info t;
    t.rect2 = crop;
    t.rect3 = destination;
    return t;
}

// The editor's shared state and a 1920 x 1080 picture holding the body.
struct Surface
{
    Property_Base<Info> transform;
    Property_Base<bool> editing { false };
    Property_Base<TransformEditModeType> editMode { TransformEditModeType::normal };
    Property_Base<std::vector<Rect>> snapTargets;
    Property_Base<SnapGuides> guides;
    Property_Base<bool> snapSuspended { false };
    Property_Base<juce::Justification> dragEdges { juce::Justification(0) };
    TransformPositioner positioner { transform, editing, editMode, snapTargets, guides, snapSuspended, dragEdges };
    juce::Component picture;

    explicit Surface(Info start, std::vector<Rect> others = {})
    {
        transform.set(start);
        snapTargets.set(others);
        picture.addAndMakeVisible(positioner);
        picture.setSize(1920, 1080);
    }
    ~Surface() { juce::ModifierKeys::currentModifiers = {}; }

    TransformCropper& strip(int edge)
    {
        for (auto& c : positioner.getCroppers())
            if (c.getEdge() == edge)
                return c;
        throw std::logic_error("no such strip");
    }
    Rect destination() const { return transform.get().rect3; }
};

// A press and drags at points of `space`, each delivered to `target` in its own coordinates at
// the time of the event (the press point moves with the target, as JUCE's does).
struct Gesture
{
    juce::Component& target;
    juce::Component& space;
    juce::Point<float> down;

    juce::MouseEvent at(juce::Point<float> p) const
    {
        const auto mods = juce::ModifierKeys::currentModifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), target.getLocalPoint(&space, p), mods,
                                1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &target, &target, now, target.getLocalPoint(&space, down), now,
                                1, true);
    }
    Gesture(juce::Component& t, juce::Component& s, juce::Point<float> press) : target(t), space(s), down(press)
    {
        target.mouseDown(at(down));
    }
    void to(juce::Point<float> p) { target.mouseDrag(at(p)); }
    void by(float dx, float dy) { to(down + juce::Point<float>(dx, dy)); }
    void release() { target.mouseUp(at(down)); }
};

void holdCtrl(juce::Component& c, bool held)
{
    juce::ModifierKeys::currentModifiers = held ? juce::ModifierKeys(juce::ModifierKeys::commandModifier) : juce::ModifierKeys();
    c.modifierKeysChanged(juce::ModifierKeys::currentModifiers);
}

TEST(TransformMove, TheBodySnapsBesideAnotherLayerAndEndsTheGestureOnRelease)
{
    Surface s(layerAt({ 700, 600, 400, 200 }), { { 100, 100, 400, 200 } });
    Gesture g(s.positioner, s.picture, { 900, 700 });
    EXPECT_TRUE(s.editing.get());
    EXPECT_EQ(s.dragEdges.get().getFlags(), juce::Justification::right | juce::Justification::bottom);

    g.to({ 712, 200 }); // the left edge lands 12 pixels right of the other layer's right edge
    EXPECT_EQ(s.destination(), Rect(500, 100, 400, 200));
    EXPECT_EQ(s.transform.get().rect2, juce::Rectangle<float>(0, 0, 1920, 1080)) << "a move keeps the crop";
    EXPECT_TRUE(s.guides.get().path().contains(500.75f, 150.0f)) << "the guide between the two layers";

    g.release();
    EXPECT_FALSE(s.editing.get());
    EXPECT_TRUE(s.guides.get().path().isEmpty());
    EXPECT_EQ(s.dragEdges.get().getFlags(), 0);
}

// Pointer events that leave the snapped place as it was draw no new guides; the guides still
// follow what changed since: a new gesture after the release cleared them, another layer moved.
TEST(TransformMove, TheGuidesShowAgainOnTheNextGestureAndFollowTheOtherLayers)
{
    Surface s(layerAt({ 700, 600, 400, 200 }), { { 100, 100, 400, 200 } });
    {
        Gesture g(s.positioner, s.picture, { 900, 700 });
        g.to({ 712, 200 });
        g.to({ 713, 201 }); // still held by the other layer's edge
        EXPECT_EQ(s.destination(), Rect(500, 100, 400, 200));
        EXPECT_TRUE(s.guides.get().path().contains(500.75f, 150.0f));
        g.release();
        EXPECT_TRUE(s.guides.get().path().isEmpty());
    }
    {
        Gesture g(s.positioner, s.picture, { 700, 200 });
        g.to({ 701, 200 }); // the same snapped place as the last gesture left it
        EXPECT_EQ(s.destination(), Rect(500, 100, 400, 200));
        EXPECT_TRUE(s.guides.get().path().contains(500.75f, 150.0f)) << "the guides of a new gesture";

        // The other layer moves down under the held pointer: the left edge holds to its right
        // edge as before, and the guide reaches down to where the layer now is.
        s.snapTargets.set({ { 100, 400, 400, 200 } });
        g.to({ 701, 201 });
        EXPECT_EQ(s.destination(), Rect(500, 101, 400, 200));
        EXPECT_TRUE(s.guides.get().path().contains(500.75f, 450.0f)) << "the guide down to the moved layer";
        g.release();
    }
}

TEST(TransformMove, CtrlKeepsThePointersPlaceButShowsTheSnapAndTogglesItDuringTheDrag)
{
    Surface s(layerAt({ 700, 600, 400, 200 }), { { 100, 100, 400, 200 } });
    holdCtrl(s.positioner, true);
    Gesture g(s.positioner, s.picture, { 900, 700 });
    g.to({ 712, 200 });
    EXPECT_EQ(s.destination(), Rect(512, 100, 400, 200));
    EXPECT_TRUE(s.guides.get().path().contains(500.75f, 150.0f)) << "the guide shows where it would snap";

    holdCtrl(s.positioner, false);
    EXPECT_EQ(s.destination(), Rect(500, 100, 400, 200)) << "releasing Ctrl snaps at once";
    holdCtrl(s.positioner, true);
    EXPECT_EQ(s.destination(), Rect(512, 100, 400, 200)) << "pressing it again unsnaps at once";
    g.release();
}

TEST(TransformMove, ALayerThatFitsNeverLeavesThePicture)
{
    Surface s(layerAt({ 700, 600, 400, 200 }));
    Gesture g(s.positioner, s.picture, { 900, 700 });
    for (const auto& [to, expected] : { std::pair { juce::Point<float>(-500, -500), Rect(0, 0, 400, 200) },
                                        std::pair { juce::Point<float>(3000, 3000), Rect(1520, 880, 400, 200) } })
    {
        g.to(to);
        EXPECT_EQ(s.destination(), expected);
    }
    g.release();
}

// A move is held in its limits exactly as JUCE's own constrainer holds it, with the on-screen
// amounts the positioner takes from its parent or with none, for rectangles that fit and ones
// that do not (snapping suspended: the rectangle as the limits leave it).
TEST(TransformMove, AMoveIsHeldInItsLimitsAsJucesConstrainerHoldsIt)
{
    const Rect limits { 0, 0, 1920, 1080 };
    const Rect asks[] = { { 700, 600, 400, 200 }, { -50, -80, 400, 200 },   { 1700, 1000, 400, 200 },
                          { -10, 500, 2000, 300 }, { 300, -40, 300, 1200 }, { 2500, 1500, 2400, 1300 },
                          { -900, 20, 0, 0 },      { 1900, 1070, 0, 50 } };
    for (const bool withAmounts : { true, false })
        for (const auto& ask : asks)
        {
            Surface s(layerAt({ 700, 600, 400, 200 }), { { 100, 100, 400, 200 } });
            s.snapSuspended.set(true);
            auto& ours = s.positioner.getConstrainer();
            juce::ComponentBoundsConstrainer juces;
            if (withAmounts)
                juces.setMinimumOnscreenAmounts(1080, 1920, 1080, 1920);
            else
                ours.setMinimumOnscreenAmounts(0, 0, 0, 0);
            auto a = ask, b = ask;
            ours.checkBounds(a, s.destination(), limits, false, false, false, false);
            juces.checkBounds(b, s.destination(), limits, false, false, false, false);
            EXPECT_EQ(a, b) << ask.toString() << (withAmounts ? " held in the picture" : " unheld");
        }
}

// The same rectangle asked for event after event (the pointer beyond the picture's edge) snaps
// as it did, and anew once the other layers have changed; Ctrl still undoes the snap from it.
TEST(TransformMove, APointerHeldBeyondTheEdgeKeepsTheSnapUntilTheTargetsChange)
{
    Surface s(layerAt({ 700, 600, 400, 200 }), { { 1000, 100, 300, 200 } });
    Gesture g(s.positioner, s.picture, { 900, 700 });
    for (const float x : { 1800.0f, 1900.0f, 2000.0f }) // the body held at the right edge
    {
        g.to({ x, 190 });
        EXPECT_EQ(s.destination(), Rect(1520, 100, 400, 200)) << "centred on the other layer at " << x;
        EXPECT_TRUE(s.guides.get().path().contains(1400.0f, 200.5f)) << "the guide from the other layer";
    }
    s.snapTargets.set({ { 1000, 104, 300, 200 } });
    g.to({ 2100, 190 });
    EXPECT_EQ(s.destination(), Rect(1520, 104, 400, 200)) << "centred on where the other layer is now";
    holdCtrl(s.positioner, true);
    EXPECT_EQ(s.destination(), Rect(1520, 90, 400, 200)) << "Ctrl leaves the rectangle the pointer asks for";
    g.release();
}

TEST(TransformMove, IgnoreDragHoldsTheLayerUntilTheNextPress)
{
    Surface s(layerAt({ 700, 600, 400, 200 }));
    Gesture g(s.positioner, s.picture, { 900, 700 });
    s.positioner.ignoreDrag = true;
    g.by(-300, 0);
    EXPECT_EQ(s.destination(), Rect(700, 600, 400, 200));
    g.release();
    Gesture again(s.positioner, s.picture, { 900, 700 });
    again.by(-300, 0);
    EXPECT_EQ(s.destination().getX(), 400);
    again.release();
}

TEST(TransformContent, ADragPansThePictureInsideTheWindowAndLeavesTheLayer)
{
    Surface s(layerAt({ 480, 270, 960, 540 }, { 480, 270, 960, 540 }));
    s.editMode.set(TransformEditModeType::content);
    Gesture g(s.positioner, s.picture, { 900, 500 });
    EXPECT_FALSE(s.editing.get()) << "a content pan raises no gesture";
    EXPECT_EQ(s.dragEdges.get().getFlags(), 0);

    g.by(100, 50);
    EXPECT_EQ(s.transform.get().rect2, juce::Rectangle<float>(380, 220, 960, 540));
    EXPECT_EQ(s.destination(), Rect(480, 270, 960, 540));
    g.by(1000, 0);
    EXPECT_EQ(s.transform.get().rect2.getX(), 0.0f) << "the window stays inside the source";
    g.release();
}

// In the content mode the layer shows the pan glyph across its 92-pixel box at the layer's centre:
// its cyan disc, at 60 %, reaches 40 pixels out each way beyond the arrowheads, and ends there.
TEST(TransformContent, ThePanGlyphFillsItsBoxAtTheLayersCentre)
{
    Surface s(layerAt({ 480, 270, 960, 540 }));
    s.editMode.set(TransformEditModeType::content);
    const auto image = tessiv::test::render(s.positioner);
    const juce::Point<int> centre { 480, 270 };
    const auto disc = juce::Colours::black.interpolatedWith(juce::Colour(0xFF1FD6EFu), 0.6f).getARGB();
    for (const auto offset : { juce::Point<int>(40, 0), { -41, 0 }, { 0, 40 }, { 0, -41 } })
        EXPECT_TRUE(tessiv::test::pixelIs(image, centre.x + offset.x, centre.y + offset.y, disc, "pan-glyph", 3))
            << offset.toString();
    EXPECT_TRUE(tessiv::test::pixelIs(image, centre.x + 50, centre.y, 0xff000000u, "pan-glyph"));
}

// A layer showing the whole source at half size: the source outline is the layer itself.
const Info halfSize = layerAt({ 480, 270, 960, 540 });

struct CropCase
{
    const char* what;
    int edge;
    juce::Point<float> drag;
    std::vector<Rect> others;
    Rect expected;
};

void PrintTo(const CropCase& c, std::ostream* os) { *os << c.what; }

class CropTable : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropTable, TheStripMovesOneEdgeWithinItsLimitsAndThePictureStaysPut)
{
    const auto& c = GetParam();
    Surface s(halfSize, c.others);
    auto& strip = s.strip(c.edge);
    Gesture g(strip, s.picture, s.picture.getLocalPoint(&strip, strip.getLocalBounds().getCentre().toFloat()));
    EXPECT_EQ(s.dragEdges.get().getFlags(), c.edge);
    g.by(c.drag.x, c.drag.y);
    EXPECT_EQ(s.destination(), c.expected) << c.what;

    const auto before = TransformDestinationToCrop(halfSize);
    const auto after = TransformDestinationToCrop(s.transform.get());
    for (const auto p : { juce::Point<float>(500, 300), juce::Point<float>(1400, 800) })
        EXPECT_LT(p.transformedBy(after).getDistanceFrom(p.transformedBy(before)), 0.01f) << c.what << ": the picture moved";
    g.release();
    EXPECT_FALSE(s.editing.get());
}

INSTANTIATE_TEST_SUITE_P(
    Strips, CropTable,
    ::testing::Values(
        CropCase { "left inward", 1, { 100, 0 }, {}, { 580, 270, 860, 540 } },
        CropCase { "left never past the outline", 1, { -100, 0 }, {}, { 480, 270, 960, 540 } },
        CropCase { "left keeps ten pixels", 1, { 2000, 0 }, {}, { 1430, 270, 10, 540 } },
        CropCase { "right ten pixels past the outline at most", 2, { 100, 0 }, {}, { 480, 270, 970, 540 } },
        CropCase { "top inward", 8, { 0, 40 }, {}, { 480, 310, 960, 500 } },
        CropCase { "bottom keeps ten pixels", 16, { 0, -2000 }, {}, { 480, 270, 960, 10 } },
        CropCase { "left snaps to a layer's edge", 1, { 110, 0 }, { { 600, 900, 100, 100 } }, { 600, 270, 840, 540 } },
        CropCase { "a snap outside the outline is not taken", 2, { 5, 0 }, { { 1450, 900, 100, 100 } }, { 480, 270, 965, 540 } }));

TEST(TransformCrop, ReleasingCtrlDuringACropAppliesTheSnap)
{
    Surface s(halfSize, { { 600, 900, 100, 100 } });
    auto& strip = s.strip(1);
    holdCtrl(strip, true);
    Gesture g(strip, s.picture, { 486, 540 });
    g.by(110, 0);
    EXPECT_EQ(s.destination().getX(), 590);
    holdCtrl(strip, false);
    EXPECT_EQ(s.destination(), Rect(600, 270, 840, 540));
    g.release();
}

// The handles sit in the scene builder, unscaled; here beside the picture.
struct ScaleRig : Surface
{
    TransformScaler corner;
    explicit ScaleRig(int which, std::vector<Rect> others = {})
        : Surface(layerAt({ 660, 340, 600, 400 }, { 100, 50, 800, 600 }), std::move(others)),
          corner(transform, editing, snapTargets, guides, snapSuspended, dragEdges, &positioner, which)
    {
        picture.addAndMakeVisible(corner);
    }
};

TEST(TransformScale, ACornerScalesAlongTheDiagonalAndKeepsTheCrop)
{
    ScaleRig s(18);
    Gesture g(s.corner, s.picture, { 5, 5 });
    EXPECT_EQ(s.dragEdges.get().getFlags(), 18);
    g.by(1000, 1000);
    EXPECT_EQ(s.destination(), Rect(660, 340, 1110, 740)) << "stopped at the bottom edge";
    EXPECT_EQ(s.transform.get().rect2, juce::Rectangle<float>(100, 50, 800, 600));
    g.by(-2000, -2000);
    EXPECT_EQ(s.destination(), Rect(660, 340, 0, 0)) << "past the opposite corner";
    g.release();
    EXPECT_FALSE(s.editing.get());
    EXPECT_TRUE(s.guides.get().path().isEmpty());
}

TEST(TransformScale, TheCornerSnapsUnlessCtrlIsHeld)
{
    ScaleRig s(18, { { 1330, 0, 100, 100 } });
    holdCtrl(s.corner, true);
    Gesture g(s.corner, s.picture, { 5, 5 });
    g.by(100, 0);
    EXPECT_EQ(s.destination(), Rect(660, 340, 669, 446)) << "unsnapped, rounded";
    EXPECT_FALSE(s.guides.get().path().isEmpty());
    holdCtrl(s.corner, false);
    EXPECT_EQ(s.destination(), Rect(660, 340, 670, 447)) << "the corner on the layer's edge";
    g.release();
}

} // namespace
