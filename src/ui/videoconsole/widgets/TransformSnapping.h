// Snapping of a layer being placed on the 1920 x 1080 program picture, and the guide lines that
// show what it snapped to.
//
// A snapping step works on a target list: the other layers' destination rectangles followed,
// last, by the zero-size rectangle at the picture's centre (SnapTargetsWith). Every target offers
// five points in this order: centre, top-left, top-right, bottom-left, bottom-right. The x and y
// axes snap independently, each to the FIRST target coordinate within 15 pixels in that order
// (not the nearest one), so a layer's centre line wins over its edges and the picture centre is
// taken only when no layer qualifies.
//
// MoveCornerAlongDiagonal is the geometry of a corner scale: the dragged corner slides along the
// layer's diagonal (the aspect ratio is kept), no further out than the picture's edge and no
// further in than the opposite corner.
//
// Pure functions of their arguments; they run on the message thread with the editors.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <limits>
#include <memory>
#include <vector>

namespace transform_snapping {

// The picture every layer is placed on, and its centre.
inline constexpr int frameWidth = 1920;
inline constexpr int frameHeight = 1080;
// A coordinate this close to a target (or closer) snaps; one pixel further does not.
inline constexpr int snapDistance = 15;

} // namespace transform_snapping

// What one axis of a snapping step came to: whether it snapped, and to which coordinate.
struct SnapAxisResult
{
    bool snapped = false;
    int value = 0;

    bool operator==(const SnapAxisResult&) const noexcept = default;
};

struct SnapResult
{
    SnapAxisResult x;
    SnapAxisResult y;

    bool operator==(const SnapResult&) const noexcept = default;
};

// A copy of `others` with the picture centre (960, 540, 0, 0) appended last.
std::vector<juce::Rectangle<int>> SnapTargetsWith(const std::vector<juce::Rectangle<int>>& others);

// Snaps `point` in place against `targets` and returns the result per axis.
SnapResult SnapPoint(const std::vector<juce::Rectangle<int>>& targets, juce::Point<int>& point);

// Snaps the rectangle `r` as a whole (moved, never resized) against `targets`: its centre,
// top-left, top-right, bottom-left and bottom-right are compared in that order with each target
// point in turn.
SnapResult SnapRectangle(const std::vector<juce::Rectangle<int>>& targets, juce::Rectangle<int>& r);

// The same step against targets laid out once per coordinate, for a gesture that snaps against
// one target list event after event: for every coordinate within reach of a target it holds the
// first target coordinate in the order above, so that a step looks up its rectangle's three x
// and three y instead of comparing them with every target. Gives what SnapRectangle gives with
// the list it was made from (targets spread wider than a table can take are compared in turn).
class SnapTargetIndex
{
public:
    SnapTargetIndex() = default;
    explicit SnapTargetIndex(const std::vector<juce::Rectangle<int>>& targets);

    SnapResult snapRectangle(juce::Rectangle<int>& r) const;

private:
    // One axis: for the coordinate origin + i, `first[i]` is 3k + j for the j-th coordinate
    // (centre, low edge, high edge) of the k-th target, the first within reach, or `none`.
    struct Axis
    {
        static constexpr int none = std::numeric_limits<int>::max();

        int origin = 0;
        std::vector<int> first;
        std::vector<int> values;

        void build(const std::vector<int>& coordinates);
        // Snaps `own` (centre, low edge, high edge); returns the shift, 0 when nothing is in reach.
        int snap(const int (&own)[3], SnapAxisResult& axis) const;
    };

    std::vector<juce::Rectangle<int>> targets;
    Axis x, y;
    bool tabled = false;
};

// The path of guide lines for the snapped rectangle `r`: thin 1.5-pixel rectangles and X marks
// 16 pixels across where a guide meets an edge. `noVertical` and `noHorizontal` suppress the
// guides of one direction (a crop strip shows only its own axis).
juce::Path MakeSnapGuides(juce::Rectangle<int> r, const std::vector<juce::Rectangle<int>>& targets,
                          SnapAxisResult x, SnapAxisResult y, bool noVertical, bool noHorizontal);

// What the snap guides of a gesture show, kept as what they are drawn from: the snapped
// rectangle, the targets it was snapped against, how each axis snapped and the directions left
// out. A pointer event only stores these; the lines are made when the guides are painted, once a
// frame however many events came. Default-constructed: no guides.
struct SnapGuides
{
    SnapGuides() = default;
    SnapGuides(juce::Rectangle<int> snapped, std::shared_ptr<const std::vector<juce::Rectangle<int>>> targets,
               SnapAxisResult x, SnapAxisResult y, bool noVertical, bool noHorizontal);

    // The guide lines (MakeSnapGuides); empty without targets.
    juce::Path path() const;

    // Equal when they draw the same lines from the same inputs (targets compared by content).
    bool operator==(const SnapGuides&) const noexcept;

    juce::Rectangle<int> rectangle;
    std::shared_ptr<const std::vector<juce::Rectangle<int>>> targets;
    SnapAxisResult x, y;
    bool noVertical = false, noHorizontal = false;
};

// The rectangle after dragging `corner` (Justification flags: 9 top-left, 10 top-right,
// 17 bottom-left, 18 bottom-right) of `start` by `delta`. With a non-empty target list the new
// corner snaps along the diagonal and `x`, `y` tell how; any other corner gives an empty
// rectangle at (0, 0).
juce::Rectangle<float> MoveCornerAlongDiagonal(juce::Point<int> delta, int corner,
                                               const std::vector<juce::Rectangle<int>>& targets,
                                               juce::Rectangle<float> start, SnapAxisResult& x,
                                               SnapAxisResult& y);
