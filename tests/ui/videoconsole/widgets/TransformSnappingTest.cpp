// Snapping a layer to the other layers and to the picture centre, the guide lines drawn for it,
// and the corner geometry of a scale.
#include "ui/videoconsole/widgets/TransformSnapping.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace {

using Rect = juce::Rectangle<int>;

// One point to snap. `expected` holds a result per axis, a flag and the line's coordinate, and an
// empty pair of braces stands for an axis that did not snap.
struct PointCase
{
    const char* what;
    std::vector<Rect> layers;
    juce::Point<int> point;
    SnapResult expected;
};

void PrintTo(const PointCase& c, std::ostream* os) { *os << c.what; }

class SnapPointTable : public ::testing::TestWithParam<PointCase> {};

TEST_P(SnapPointTable, SnapsEachAxisToTheFirstTargetWithinFifteenPixels)
{
    const auto& c = GetParam();
    auto p = c.point;
    // SnapPoint moves `p` in place, so the original point is kept in the row for the comparison
    // below.
    const auto result = SnapPoint(SnapTargetsWith(c.layers), p);
    EXPECT_EQ(result, c.expected) << c.what;
    // A snapped axis takes the line's coordinate and the other axis has to keep its own, so one
    // axis can move without the other.
    EXPECT_EQ(p.x, c.expected.x.snapped ? c.expected.x.value : c.point.x) << c.what;
    EXPECT_EQ(p.y, c.expected.y.snapped ? c.expected.y.value : c.point.y) << c.what;
}

// The first match wins, not the nearest. A layer from 100 to 130 has its centre at 115: the point
// at 105 is 5 from the edge and 10 from the centre, yet goes to 115. Likewise 950 goes to a
// layer's edge at 964, 14 away, before the picture centre at 960, 10 away. The y values of 900
// keep that axis out of reach.
INSTANTIATE_TEST_SUITE_P(
    Points, SnapPointTable,
    ::testing::Values(
        PointCase { "15 pixels from a left edge snaps", { { 200, 200, 400, 300 } }, { 215, 900 }, { { true, 200 }, {} } },
        PointCase { "16 pixels from it does not", { { 200, 200, 400, 300 } }, { 216, 900 }, {} },
        PointCase { "the centre line comes before a nearer edge", { { 100, 100, 30, 30 } }, { 105, 900 }, { { true, 115 }, {} } },
        PointCase { "the picture centre when nothing else is near", { { 0, 0, 100, 100 } }, { 950, 530 }, { { true, 960 }, { true, 540 } } },
        PointCase { "a layer's line before the nearer picture centre", { { 964, 0, 100, 100 } }, { 950, 530 }, { { true, 964 }, { true, 540 } } },
        PointCase { "bottom-right corner of a layer", { { 10, 10, 300, 200 } }, { 305, 214 }, { { true, 310 }, { true, 210 } } },
        PointCase { "neither axis near anything", { { 0, 0, 100, 100 } }, { 1500, 900 }, {} }));

struct RectCase
{
    const char* what;
    Rect moving;
    Rect expected;
    SnapResult result;
};

void PrintTo(const RectCase& c, std::ostream* os) { *os << c.what; }

class SnapRectangleTable : public ::testing::TestWithParam<RectCase> {};

// The other layer is (100, 100, 400, 200): centre (300, 200), right edge 500, bottom 300.
TEST_P(SnapRectangleTable, MovesTheRectangleWithoutResizingIt)
{
    // The rectangle is copied because SnapRectangle moves it in place; its size has to come back
    // unchanged.
    const auto& c = GetParam();
    auto r = c.moving;
    EXPECT_EQ(SnapRectangle(SnapTargetsWith({ { 100, 100, 400, 200 } }), r), c.result) << c.what;
    EXPECT_EQ(r, c.expected) << c.what;
}

// In the first row y snaps without moving: both centres are already at 200. The tops also coincide
// at 100, but the result names 200 because centres are tried before edges. In the fourth row the
// centre (955, 535) moves by 5 on both axes to (960, 540).
INSTANTIATE_TEST_SUITE_P(
    Rectangles, SnapRectangleTable,
    ::testing::Values(
        RectCase { "left edge 12 pixels right of the other's right edge", { 512, 100, 400, 200 }, { 500, 100, 400, 200 },
                   { { true, 500 }, { true, 200 } } },
        RectCase { "15 pixels off snaps", { 515, 700, 400, 200 }, { 500, 700, 400, 200 }, { { true, 500 }, {} } },
        RectCase { "16 pixels off does not", { 516, 700, 400, 200 }, { 516, 700, 400, 200 }, {} },
        RectCase { "its centre onto the picture centre", { 755, 335, 400, 400 }, { 760, 340, 400, 400 },
                   { { true, 960 }, { true, 540 } } },
        RectCase { "its top onto the other's bottom", { 1200, 310, 100, 100 }, { 1200, 300, 100, 100 }, { {}, { true, 300 } } }));

// The index a gesture snaps with finds what comparing every target in turn finds, for every
// place of the moved rectangle: lists where several targets and several of the rectangle's
// coordinates are in reach at once (first target, first target coordinate, then centre before
// edges), odd sizes (centres rounded down), targets off the picture and far off it (compared in
// turn), and none at all.
struct IndexCase
{
    const char* what;
    std::vector<Rect> layers;
    juce::Point<int> size;
};

void PrintTo(const IndexCase& c, std::ostream* os) { *os << c.what; }

class SnapTargetIndexTable : public ::testing::TestWithParam<IndexCase> {};

TEST_P(SnapTargetIndexTable, SnapsEveryPlaceAsTheTargetsInTurnDo)
{
    const auto& c = GetParam();
    // The index is built from this list, and the same list serves the comparison in turn, so both
    // sides work from equal targets.
    const auto targets = SnapTargetsWith(c.layers);
    const SnapTargetIndex index(targets);
    int snapped = 0, differ = 0;
    // Starts and ends beyond the 1920 x 1080 picture so that rectangles partly outside it are
    // compared too. Every x is tried but only every third y, which still gives several places
    // within the 15 pixel reach of a line.
    for (int y = -60; y <= 1140; y += 3)
        for (int x = -60; x <= 1980; x += 1)
        {
            // Two copies, because both calls move the rectangle they are given; the results and
            // the final positions have to match.
            Rect inTurn { x, y, c.size.x, c.size.y }, indexed = inTurn;
            const auto expected = SnapRectangle(targets, inTurn);
            const auto result = index.snapRectangle(indexed);
            // Counts snaps on x, so that a list where nothing is ever in reach cannot pass without
            // having compared anything useful.
            snapped += expected.x.snapped ? 1 : 0;
            if (result != expected || indexed != inTurn)
            {
                // Reports the first five differences in full and only counts the rest, as one
                // error in the index could otherwise print many thousands of lines.
                if (++differ <= 5)
                    ADD_FAILURE() << c.what << ": at (" << x << ", " << y << ") " << indexed.toString() << " against "
                                  << inTurn.toString();
            }
        }
    EXPECT_EQ(differ, 0) << c.what;
    EXPECT_GT(snapped, 0) << c.what << ": some places snap";
}

// The last row has no layers, which leaves the picture's centre lines as the targets; the sweep
// still meets them.
INSTANTIATE_TEST_SUITE_P(
    Lists, SnapTargetIndexTable,
    ::testing::Values(
        IndexCase { "ten overlapping layers", { { 40, 60, 320, 180 },  { 220, 150, 320, 180 }, { 400, 240, 320, 180 },
                                                { 580, 330, 320, 180 }, { 760, 420, 320, 180 }, { 940, 60, 320, 180 },
                                                { 1120, 150, 320, 180 }, { 1300, 240, 320, 180 }, { 1480, 330, 320, 180 },
                                                { 1660, 420, 321, 181 } },
                    { 320, 180 } },
        IndexCase { "edges 10 pixels apart, an odd-sized rectangle", { { 100, 100, 10, 10 }, { 110, 110, 11, 9 }, { 95, 300, 31, 7 } },
                    { 31, 17 } },
        IndexCase { "a layer off the picture", { { -200, -100, 150, 90 }, { 1900, 1050, 300, 300 } }, { 64, 48 } },
        IndexCase { "a layer far off it", { { 500000, 400, 10, 10 }, { 300, -700000, 20, 20 } }, { 100, 100 } },
        IndexCase { "the picture centre alone", {}, { 400, 200 } }));

// A path that covers `p` (a guide line or a mark).
bool covers(const juce::Path& path, float x, float y) { return path.contains(x, y); }

TEST(SnapGuides, AVerticalGuideJoinsTwoLayersSideBySideWithMarksAtTheirEdges)
{
    const auto targets = SnapTargetsWith({ { 100, 100, 400, 200 } });
    Rect moved { 512, 100, 400, 200 };
    // Snapping comes first because it moves the rectangle from x 512 to 500, and the guides are
    // drawn for the place where it ends up.
    const auto snap = SnapRectangle(targets, moved);
    const auto path = MakeSnapGuides(moved, targets, snap.x, snap.y, false, false);

    EXPECT_TRUE(covers(path, 500.75f, 150.0f)) << "the guide along x = 500";
    EXPECT_FALSE(covers(path, 500.75f, 320.0f)) << "nothing past the layers' bottom";
    // Both layers run from y 100 to 300, so the marks belong at those two heights. The probe is 6
    // pixels right and 6 up from the crossing, on an arm of the X and clear of the guide itself.
    for (const float y : { 100.0f, 300.0f })
        EXPECT_TRUE(covers(path, 506.0f, y - 6.0f)) << "an X mark where the guide meets the edge at " << y;
    EXPECT_TRUE(covers(path, 600.0f, 200.75f)) << "the centre lines meet, to the moved layer's centre";
    EXPECT_TRUE(covers(path, 706.0f, 206.0f)) << "a mark on the moved layer's centre";
    EXPECT_FALSE(covers(path, 300.0f, 50.0f));
}

TEST(SnapGuides, ACentreOnThePictureCentreGetsAFullHeightGuideMarkedAtBothEnds)
{
    const auto targets = SnapTargetsWith({});
    // The snap result is given by hand and matches the rectangle, whose centre is 760 + 200 = 960.
    // The empty result for y stands for an axis without a snap.
    const auto path = MakeSnapGuides({ 760, 200, 400, 100 }, targets, { true, 960 }, {}, false, false);
    EXPECT_TRUE(covers(path, 960.0f, 1000.0f));
    EXPECT_TRUE(covers(path, 960.0f, 20.0f));
    EXPECT_TRUE(covers(path, 965.0f, 1085.0f)) << "the X mark at the bottom end";
    EXPECT_TRUE(covers(path, 955.0f, 5.0f)) << "the X mark at the top end";
    EXPECT_FALSE(covers(path, 500.0f, 540.5f)) << "y did not snap: no horizontal guide";
}

TEST(SnapGuides, SuppressedDirectionsDrawNothing)
{
    const auto targets = SnapTargetsWith({ { 100, 100, 400, 200 } });
    const Rect moved { 500, 100, 400, 200 };
    // The first flag leaves out the vertical guide along x = 500 and the second the horizontal one
    // along y = 200. Both axes are given as snapped, so an empty path is due to the flags and not
    // to a lack of snaps.
    const auto noVertical = MakeSnapGuides(moved, targets, { true, 500 }, { true, 200 }, true, false);
    EXPECT_FALSE(covers(noVertical, 500.75f, 150.0f));
    EXPECT_TRUE(covers(noVertical, 600.0f, 200.75f));
    const auto neither = MakeSnapGuides(moved, targets, { true, 500 }, { true, 200 }, true, true);
    EXPECT_TRUE(neither.isEmpty());
}

// A 600 x 400 layer in the middle of the picture: its diagonal leaves the picture through the
// bottom edge at (1770, 1080) and through the top edge at (150, 0).
const juce::Rectangle<float> middle { 660.0f, 340.0f, 600.0f, 400.0f };

// `delta` is the drag measured from the start of the gesture's rectangle, and `corner` is the
// number of the dragged corner, as each row's text names it.
struct CornerCase
{
    const char* what;
    int corner;
    juce::Point<int> delta;
    juce::Rectangle<float> expected;
};

void PrintTo(const CornerCase& c, std::ostream* os) { *os << c.what; }

class CornerTable : public ::testing::TestWithParam<CornerCase> {};

TEST_P(CornerTable, TheCornerSlidesAlongTheDiagonalBetweenTheFrameAndTheOppositeCorner)
{
    const auto& c = GetParam();
    SnapAxisResult x, y;
    // No targets are passed, so nothing can snap and the rows show the diagonal geometry alone;
    // the last check confirms that.
    const auto r = MoveCornerAlongDiagonal(c.delta, c.corner, {}, middle, x, y);
    EXPECT_NEAR(r.getX(), c.expected.getX(), 0.01f) << c.what;
    EXPECT_NEAR(r.getY(), c.expected.getY(), 0.01f) << c.what;
    EXPECT_NEAR(r.getWidth(), c.expected.getWidth(), 0.01f) << c.what;
    EXPECT_NEAR(r.getHeight(), c.expected.getHeight(), 0.01f) << c.what;
    // The collapsed corner and the midpoint marker give a height of 0, and dividing by it would
    // make the ratio meaningless.
    if (r.getHeight() > 0)
    {
        EXPECT_NEAR(r.getWidth() / r.getHeight(), 1.5f, 0.001f) << c.what << ": the aspect ratio is kept";
    }
    EXPECT_FALSE(x.snapped || y.snapped) << c.what;
}

// Outward at the bottom right, the height stops at 1080 - 340 = 740 and the width follows as 740 x
// 1.5 = 1110. Sideways by (150, 0) at the top right, the drag is projected onto the diagonal,
// which gives (103.85, -69.23): the width becomes 703.85, the height 469.23 and the top 270.77,
// while the bottom-left corner stays.
INSTANTIATE_TEST_SUITE_P(
    Corners, CornerTable,
    ::testing::Values(
        CornerCase { "no movement", 18, { 0, 0 }, middle },
        CornerCase { "bottom-right outward stops at the bottom edge", 18, { 1000, 1000 }, { 660, 340, 1110, 740 } },
        CornerCase { "bottom-right past the opposite corner leaves nothing", 18, { -2000, -2000 }, { 660, 340, 0, 0 } },
        CornerCase { "top-left outward stops at the top edge", 9, { -1000, -1000 }, { 150, 0, 1110, 740 } },
        CornerCase { "top-right moved sideways follows the diagonal", 10, { 150, 0 }, { 660, 270.77f, 703.85f, 469.23f } },
        CornerCase { "a midpoint marker scales nothing", 36, { 50, 50 }, {} }));

TEST(CornerSnapping, TheSnappedCornerStaysOnTheDiagonal)
{
    // Unsnapped, a drag of (100, 0) puts the bottom-right corner at x 1329.2: 0.8 from a layer's
    // left edge at 1330, where it snaps, and the height follows the diagonal.
    const auto targets = SnapTargetsWith({ { 1330, 0, 100, 100 } });
    SnapAxisResult x, y;
    const auto r = MoveCornerAlongDiagonal({ 100, 0 }, 18, targets, middle, x, y);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ(x, (SnapAxisResult { true, 1330 }));
    EXPECT_FALSE(y.snapped);
    EXPECT_NEAR(r.getRight(), 1330.0f, 0.01f);
    // The width is 1330 - 660 = 670, so the height is 670 / 1.5 = 446.67 and the bottom 786.67. No
    // horizontal line is within 15 pixels of that, so y stays unsnapped.
    EXPECT_NEAR(r.getBottom(), 340.0f + 670.0f / 1.5f, 0.01f);
    EXPECT_EQ(r.getTopLeft(), middle.getTopLeft());
}

} // namespace
