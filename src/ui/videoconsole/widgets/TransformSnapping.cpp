/*
 * Finds where a moved point or rectangle snaps to the centres, edges and corners of other
 * rectangles, and builds the lines that show it. A snap goes to the first coordinate in reach in a
 * fixed order, not to the nearest, so the order of the target list matters. SnapRectangle compares
 * the targets in turn; SnapTargetIndex gets the same answer from a table, and the two must keep
 * the same order. MoveCornerAlongDiagonal scales from one corner and snaps it through SnapPoint.
 * SnapGuides carries a result and makes its path on request.
 */
#include "ui/videoconsole/widgets/TransformSnapping.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace transform_snapping {
namespace {

// A target's five points: centre, top-left, top-right, bottom-left, bottom-right.
std::array<juce::Point<int>, 5> fivePoints(juce::Rectangle<int> r)
{
    // Halves round down: a target at x 10 with width 101 has its centre at 60. The centre comes
    // first, so it wins over a corner that is also in reach.
    const int x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    return { { { x + w / 2, y + h / 2 }, { x, y }, { x + w, y }, { x, y + h }, { x + w, y + h } } };
}

// The reach includes both ends. SnapTargetIndex::Axis::build fills 2 * snapDistance + 1 places per
// coordinate to match, so the two must change together.
bool near(int a, int b) { return std::abs(a - b) <= snapDistance; }

struct Marks
{
    // RectangleList::add ignores empty rectangles and keeps the list free of overlaps, so targets
    // that share a guide do not stack copies of it. The marks have no such filter.
    juce::RectangleList<float> lines;
    std::vector<juce::Point<float>> marks;
};

// Adds the mark where the segment a-b crosses the segment c-d, one of them vertical and the
// other horizontal, when the crossing lies within both.
void markCrossing(Marks& m, juce::Line<float> guide, juce::Line<float> edge)
{
    const auto inRange = [](float v, float p, float q) {
        return v >= juce::jmin(p, q) && v <= juce::jmax(p, q);
    };
    const bool guideVertical = juce::approximatelyEqual(guide.getStartX(), guide.getEndX());
    // The vertical line gives the x and the horizontal line the y. A guide at x 100 from y 50 to
    // 200 and an edge at y 200 from x 100 to 300 meet at (100, 200), which counts because the
    // ranges include their ends.
    const juce::Point<float> at = guideVertical ? juce::Point<float> { guide.getStartX(), edge.getStartY() }
                                                : juce::Point<float> { edge.getStartX(), guide.getStartY() };
    if (inRange(at.x, guide.getStartX(), guide.getEndX()) && inRange(at.y, guide.getStartY(), guide.getEndY())
        && inRange(at.x, edge.getStartX(), edge.getEndX()) && inRange(at.y, edge.getStartY(), edge.getEndY()))
        m.marks.push_back(at);
}

// An X 16 pixels across at `p`: two 1.5-pixel bars along its diagonals, the subpaths that
// Path::addLineSegment makes of them, with their fixed offset worked out once.
void addMark(juce::Path& path, juce::Point<float> p)
{
    // Half the bar's thickness, split evenly between x and y because the bar lies at 45 degrees:
    // about 0.53. For `p` (100, 50) the first bar starts near (91.47, 42.53). Both bars wind the
    // same way, so their overlap stays filled under the non-zero rule.
    constexpr float k = float(0.75 / 1.4142135623730951);
    path.startNewSubPath(p.x - 8 - k, p.y - 8 + k);
    path.lineTo(p.x - 8 + k, p.y - 8 - k);
    path.lineTo(p.x + 8 + k, p.y + 8 - k);
    path.lineTo(p.x + 8 - k, p.y + 8 + k);
    path.closeSubPath();
    path.startNewSubPath(p.x + 8 - k, p.y - 8 - k);
    path.lineTo(p.x + 8 + k, p.y - 8 + k);
    path.lineTo(p.x - 8 + k, p.y + 8 + k);
    path.lineTo(p.x - 8 - k, p.y + 8 - k);
    path.closeSubPath();
}

bool equalsOneOf(float v, float a, float b, float c)
{
    return juce::approximatelyEqual(v, a) || juce::approximatelyEqual(v, b) || juce::approximatelyEqual(v, c);
}

} // namespace
} // namespace transform_snapping

namespace tsnap = transform_snapping;

std::vector<juce::Rectangle<int>> SnapTargetsWith(const std::vector<juce::Rectangle<int>>& others)
{
    auto targets = others;
    // A rectangle without size, so its five points are all the picture centre, (960, 540) at 1920
    // x 1080. Being last, it yields to a layer that is also in reach. It also keeps the list from
    // being empty, which MoveCornerAlongDiagonal would take as no snapping.
    targets.emplace_back(tsnap::frameWidth / 2, tsnap::frameHeight / 2, 0, 0);
    return targets;
}

SnapResult SnapPoint(const std::vector<juce::Rectangle<int>>& targets, juce::Point<int>& point)
{
    SnapResult result;
    for (const auto& target : targets)
    {
        for (const auto p : tsnap::fivePoints(target))
        {
            // An axis is settled by its first hit and not tested again, and the two axes may come
            // from different targets. With a reach of 10, say, x 105 goes to a target point at 98
            // listed before one at 104.
            if (!result.x.snapped && tsnap::near(point.x, p.x))
            {
                point.x = p.x;
                result.x = { true, p.x };
            }
            if (!result.y.snapped && tsnap::near(point.y, p.y))
            {
                point.y = p.y;
                result.y = { true, p.y };
            }
            if (result.x.snapped && result.y.snapped)
                return result;
        }
    }
    return result;
}

SnapResult SnapRectangle(const std::vector<juce::Rectangle<int>>& targets, juce::Rectangle<int>& r)
{
    // The axes snap apart (moving along one leaves the other's coordinates as they were), and of a
    // rectangle's five points only three x and three y differ, in the order centre, left (top),
    // right (bottom): the first coordinate pair within reach in that order is the one the five
    // points would find first. A pointer event runs this against every other layer.
    const int x = r.getX(), y = r.getY();
    const int ownX[3] = { x + r.getWidth() / 2, x, x + r.getWidth() };
    const int ownY[3] = { y + r.getHeight() / 2, y, y + r.getHeight() };
    // The target's coordinates form the outer loop, so their order decides before the rectangle's
    // own does. With a reach of 10, say, a target at x 100 and a rectangle at x 95, both 200 wide,
    // match centre to centre (200 and 195), and the shift is 5.
    const auto snapAxis = [](const int (&targetValues)[3], const int (&own)[3], SnapAxisResult& axis, int& shift) {
        for (const int p : targetValues)
            for (const int ref : own)
                if (tsnap::near(ref, p))
                {
                    axis = { true, p };
                    shift = p - ref;
                    return;
                }
    };
    SnapResult result;
    int dx = 0, dy = 0;
    for (const auto& target : targets)
    {
        const int tx = target.getX(), ty = target.getY();
        if (!result.x.snapped)
            snapAxis({ tx + target.getWidth() / 2, tx, tx + target.getWidth() }, ownX, result.x, dx);
        if (!result.y.snapped)
            snapAxis({ ty + target.getHeight() / 2, ty, ty + target.getHeight() }, ownY, result.y, dy);
        if (result.x.snapped && result.y.snapped)
            break;
    }
    // Moved once both axes are decided, so the whole search compares the coordinates the rectangle
    // came with. An axis without a hit has shift 0, and the size does not change.
    r.setPosition(x + dx, y + dy);
    return result;
}

SnapTargetIndex::SnapTargetIndex(const std::vector<juce::Rectangle<int>>& t) : targets(t)
{
    std::vector<int> xs, ys;
    xs.reserve(3 * targets.size());
    ys.reserve(3 * targets.size());
    for (const auto& target : targets)
    {
        const int tx = target.getX(), ty = target.getY();
        // Three values per target, in the order centre, low edge, high edge that SnapRectangle
        // uses. A value's place in the list is its priority in the table.
        xs.insert(xs.end(), { tx + target.getWidth() / 2, tx, tx + target.getWidth() });
        ys.insert(ys.end(), { ty + target.getHeight() / 2, ty, ty + target.getHeight() });
    }
    // A table a few times the picture's size at most; targets spread further are compared in turn.
    constexpr long long widest = 8 * tsnap::frameWidth;
    const auto fits = [](const std::vector<int>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        // The limits of 2^29 on either side keep the sums with snapDistance and the table offsets
        // well inside an int.
        return *lo > -(1 << 29) && *hi < (1 << 29) && (long long) *hi - (long long) *lo <= widest;
    };
    // The test for no targets must come first, as `fits` dereferences the smallest and largest
    // element. On this return no table is built and snapRectangle compares the targets in turn.
    if (targets.empty() || !fits(xs) || !fits(ys))
        return;
    x.build(xs);
    y.build(ys);
    tabled = true;
}

void SnapTargetIndex::Axis::build(const std::vector<int>& coordinates)
{
    values = coordinates;
    const auto [lo, hi] = std::minmax_element(values.begin(), values.end());
    // The table runs from the lowest coordinate less the reach to the highest plus the reach. With
    // a reach of 10, say, coordinates 200, 100 and 300 give origin 90 and 221 places, the last one
    // standing for 310.
    origin = *lo - tsnap::snapDistance;
    first.assign(size_t(*hi - *lo + 2 * tsnap::snapDistance + 1), none);
    // Later coordinates first, so that each place ends with the first one in reach.
    for (int n = int(values.size()) - 1; n >= 0; --n)
        std::fill_n(first.begin() + (values[size_t(n)] - tsnap::snapDistance - origin), 2 * tsnap::snapDistance + 1, n);
}

int SnapTargetIndex::Axis::snap(const int (&own)[3], SnapAxisResult& axis) const
{
    const auto firstNear = [this](int v) {
        // The unsigned subtraction makes one comparison cover both ends: a value below `origin`
        // wraps to a huge number and falls outside the table like one above it.
        const unsigned at = unsigned(v) - unsigned(origin);
        return at < unsigned(first.size()) ? first[at] : none;
    };
    // The first target coordinate in reach of any of the three, and of those found by the same
    // target coordinate the first of the three (centre, low edge, high edge): what comparing
    // each target's coordinates with the three in turn finds first.
    const int centre = firstNear(own[0]), low = firstNear(own[1]), high = firstNear(own[2]);
    // The numbers compared are priorities, so smaller is better, and `none` has to be larger than
    // any index. The strict comparisons leave a tie with the earlier of centre, low edge and high
    // edge.
    int best = centre, from = 0;
    if (low < best)
    {
        best = low;
        from = 1;
    }
    if (high < best)
    {
        best = high;
        from = 2;
    }
    // No hit: `axis` stays as the caller passed it and the shift is 0.
    if (best == none)
        return 0;
    axis = { true, values[size_t(best)] };
    return values[size_t(best)] - own[from];
}

SnapResult SnapTargetIndex::snapRectangle(juce::Rectangle<int>& r) const
{
    if (!tabled)
        return SnapRectangle(targets, r);
    const int px = r.getX(), py = r.getY();
    const int ownX[3] = { px + r.getWidth() / 2, px, px + r.getWidth() };
    const int ownY[3] = { py + r.getHeight() / 2, py, py + r.getHeight() };
    SnapResult result;
    // Three table lookups per axis, whatever the number of targets.
    const int dx = x.snap(ownX, result.x);
    const int dy = y.snap(ownY, result.y);
    r.setPosition(px + dx, py + dy);
    return result;
}

juce::Path MakeSnapGuides(juce::Rectangle<int> snapped, const std::vector<juce::Rectangle<int>>& targets,
                          SnapAxisResult x, SnapAxisResult y, bool noVertical, bool noHorizontal)
{
    const auto R = snapped.toFloat();
    const auto Rm = R.getCentre();
    const float W = float(tsnap::frameWidth), H = float(tsnap::frameHeight);
    const float cx = W / 2, cy = H / 2;
    tsnap::Marks m;

    // Depends on the value snapped to, not on which target gave it: another layer whose edge lies
    // on the picture centre brings up this line too.
    if (x.snapped && x.value == tsnap::frameWidth / 2 && !noVertical)
    {
        m.lines.add({ cx - 0.75f, 0.0f, 1.5f, H });
        m.marks.push_back({ cx, 0.0f });
        m.marks.push_back({ cx, H });
    }
    if (y.snapped && y.value == tsnap::frameHeight / 2 && !noHorizontal)
    {
        m.lines.add({ 0.0f, cy - 0.75f, W, 1.5f });
        m.marks.push_back({ 0.0f, cy });
        m.marks.push_back({ W, cy });
    }

    // Every coordinate compared is whole or half a pixel: twice it, as an integer, finds at once
    // the targets none of whose lines meets one of the rectangle's (most of them, each event).
    const int ownX2[3] = { 2 * snapped.getX(), 2 * snapped.getX() + snapped.getWidth(), 2 * snapped.getRight() };
    const int ownY2[3] = { 2 * snapped.getY(), 2 * snapped.getY() + snapped.getHeight(), 2 * snapped.getBottom() };
    const auto meets = [](int a, int b, int c, const int (&own)[3]) {
        for (const int v : { a, b, c })
            if (v == own[0] || v == own[1] || v == own[2])
                return true;
        return false;
    };
    for (const auto& ti : targets)
    {
        if ((noVertical || !meets(2 * ti.getX(), 2 * ti.getX() + ti.getWidth(), 2 * ti.getRight(), ownX2))
            && (noHorizontal || !meets(2 * ti.getY(), 2 * ti.getY() + ti.getHeight(), 2 * ti.getBottom(), ownY2)))
            continue;
        const auto r = ti.toFloat();
        if (!noVertical)
        {
            // A coordinate that lines up gets a guide whether or not it caused the snap, so one
            // target can add several lines.
            for (const float X : { r.getX(), r.getX() + r.getWidth() * 0.5f, r.getRight() })
            {
                if (!tsnap::equalsOneOf(X, R.getX(), R.getX() + R.getWidth() * 0.5f, R.getRight()))
                    continue;
                if (juce::approximatelyEqual(X, cx))
                {
                    m.lines.add({ X, 0.0f, 1.5f, H });
                    continue;
                }
                const bool centreMatch = juce::approximatelyEqual(X, Rm.x);
                const bool above = r.getBottom() < R.getY();
                // The guide spans both rectangles. A target at y 100 to 200 above a rectangle at
                // 400 to 700 gives 100 to 700; a target at 800 to 900 below it gives 400 to 900.
                // When the rectangle's centre is what lines up, the guide stops at that centre.
                const float from = above ? r.getY() : r.getBottom();
                const float to = centreMatch ? Rm.y : (above ? R.getBottom() : R.getY());
                const float top = juce::jmin(from, to), len = std::abs(to - from);
                m.lines.add({ X, top, 1.5f, len });
                const juce::Line<float> guide { X, top, X, top + len };
                for (const float edgeY : { r.getY(), r.getBottom() })
                    tsnap::markCrossing(m, guide, { r.getX(), edgeY, r.getRight(), edgeY });
                for (const float edgeY : { R.getY(), R.getBottom() })
                    tsnap::markCrossing(m, guide, { R.getX(), edgeY, R.getRight(), edgeY });
                // A guide that ends at the rectangle's centre meets no edge there, so that end is
                // marked separately.
                if (centreMatch)
                    m.marks.push_back(Rm);
            }
        }
        if (!noHorizontal)
        {
            // The same steps with the axes exchanged: a target to the left at x 0 to 100 and a
            // rectangle at 400 to 700 give a guide from 0 to 700.
            for (const float Y : { r.getY(), r.getY() + r.getHeight() * 0.5f, r.getBottom() })
            {
                if (!tsnap::equalsOneOf(Y, R.getY(), R.getY() + R.getHeight() * 0.5f, R.getBottom()))
                    continue;
                if (juce::approximatelyEqual(Y, cy))
                {
                    m.lines.add({ 0.0f, Y, W, 1.5f });
                    continue;
                }
                const bool centreMatch = juce::approximatelyEqual(Y, Rm.y);
                const bool leftOf = r.getRight() < R.getX();
                const float from = leftOf ? r.getX() : r.getRight();
                const float to = centreMatch ? Rm.x : (leftOf ? R.getRight() : R.getX());
                const float left = juce::jmin(from, to), len = std::abs(to - from);
                m.lines.add({ left, Y, len, 1.5f });
                const juce::Line<float> guide { left, Y, left + len, Y };
                for (const float edgeX : { r.getX(), r.getRight() })
                    tsnap::markCrossing(m, guide, { edgeX, r.getY(), edgeX, r.getBottom() });
                for (const float edgeX : { R.getX(), R.getRight() })
                    tsnap::markCrossing(m, guide, { edgeX, R.getY(), edgeX, R.getBottom() });
                if (centreMatch)
                    m.marks.push_back(Rm);
            }
        }
    }

    juce::Path path;
    // (Each rectangle and bar is a closed four-point subpath of 13 values.)
    path.preallocateSpace(13 * (m.lines.getNumRectangles() + 2 * int(m.marks.size())));
    for (const auto& line : m.lines)
        path.addRectangle(line);
    for (const auto p : m.marks)
        tsnap::addMark(path, p);
    return path;
}

juce::Rectangle<float> MoveCornerAlongDiagonal(juce::Point<int> delta, int corner,
                                               const std::vector<juce::Rectangle<int>>& targets,
                                               juce::Rectangle<float> start, SnapAxisResult& xResult,
                                               SnapAxisResult& yResult)
{
    using P = juce::Point<float>;
    // `M` is the corner being dragged and `F` the opposite one, which stays fixed. An unknown
    // corner number returns an empty rectangle and leaves both results untouched.
    P M, F;
    switch (corner)
    {
        case 9: M = start.getTopLeft(); F = start.getBottomRight(); break;
        case 10: M = start.getTopRight(); F = start.getBottomLeft(); break;
        case 17: M = start.getBottomLeft(); F = start.getTopRight(); break;
        case 18: M = start.getBottomRight(); F = start.getTopLeft(); break;
        default: return {};
    }
    const float W = float(tsnap::frameWidth), H = float(tsnap::frameHeight);
    const bool leftSide = corner == 9 || corner == 17;
    const bool topSide = corner == 9 || corner == 10;
    const juce::Line<float> verticalEdge = leftSide ? juce::Line<float> { 0, 0, 0, H } : juce::Line<float> { W, 0, W, H };
    const juce::Line<float> horizontalEdge = topSide ? juce::Line<float> { 0, 0, W, 0 } : juce::Line<float> { 0, H, W, H };
    const juce::Line<float> diagonal { M, F };

    // Where the diagonal leaves the frame: the nearer of its crossings with the two edges.
    P onVertical, onHorizontal;
    // The return values are not needed: juce::Line also gives the crossing of the extended lines,
    // and the frame's edge normally lies beyond `M`. For a start at (400, 300) sized 800 x 400 and
    // corner 9, the crossings are (0, 100) and (-200, 0); the first is nearer and becomes `U`.
    diagonal.intersects(verticalEdge, onVertical);
    diagonal.intersects(horizontalEdge, onHorizontal);
    const P U = M.getDistanceFrom(onVertical) < M.getDistanceFrom(onHorizontal) ? onVertical : onHorizontal;

    const P Q = M + delta.toFloat();
    const P toF = F - U;
    const float len2 = toF.x * toF.x + toF.y * toF.y;
    float t = 0.0f;
    if (len2 > 0.0f)
        t = juce::jlimit(0.0f, 1.0f, ((Q.x - U.x) * toF.x + (Q.y - U.y) * toF.y) / len2);
    P N = U + toF * t;

    if (!targets.empty())
    {
        juce::Point<int> p { int(N.x), int(N.y) };
        const auto snap = SnapPoint(targets, p);
        xResult = snap.x;
        yResult = snap.y;
        // The snapped `p` would leave the diagonal and change the aspect ratio, so `N` is taken
        // where the diagonal crosses the snapped coordinate: x 485 in the example gives (485,
        // 342.5). If both axes snap, x decides the position and y is just reported.
        const juce::Line<float> alongDiagonal { U, F };
        if (snap.x.snapped)
            alongDiagonal.intersects(juce::Line<float> { float(snap.x.value), 0, float(snap.x.value), H }, N);
        else if (snap.y.snapped)
            alongDiagonal.intersects(juce::Line<float> { 0, float(snap.y.value), W, float(snap.y.value) }, N);
        else
            N = p.toFloat();
    }
    // The constructor accepts two opposite corners in either order, so one line serves the four
    // handles.
    return { N, F };
}

SnapGuides::SnapGuides(juce::Rectangle<int> snapped, std::shared_ptr<const std::vector<juce::Rectangle<int>>> t,
                       SnapAxisResult sx, SnapAxisResult sy, bool nv, bool nh)
    : rectangle(snapped), targets(std::move(t)), x(sx), y(sy), noVertical(nv), noHorizontal(nh)
{
}

juce::Path SnapGuides::path() const
{
    // Without targets, as after a gesture has ended, there is nothing to draw.
    if (targets == nullptr)
        return {};
    return MakeSnapGuides(rectangle, *targets, x, y, noVertical, noHorizontal);
}

bool SnapGuides::operator==(const SnapGuides& o) const noexcept
{
    if (rectangle != o.rectangle || !(x == o.x) || !(y == o.y) || noVertical != o.noVertical
        || noHorizontal != o.noHorizontal)
        return false;
    // TransformScaler makes a new target list at every drag event, so different pointers can hold
    // equal lists. The pointer test settles the cheap case, including both null, before the
    // contents are compared.
    if (targets == o.targets)
        return true;
    return targets != nullptr && o.targets != nullptr && *targets == *o.targets;
}
