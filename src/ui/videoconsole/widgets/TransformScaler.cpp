/*
 * Turns a drag on a corner handle into new destination rectangles, written to the shared
 * transform. The press records the starting rectangle, and a drag event works from that start, not
 * from the previous event, so rounding does not add up. It computes the destination both with and
 * without snapping, publishes the guides of the snapped one and lets the command key decide which
 * is written. The release clears the shared gesture state.
 */
#include "ui/videoconsole/widgets/TransformScaler.h"

#include "ui/videoconsole/widgets/TransformPositioner.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"

#include <cmath>

namespace transform_scaler {
namespace {

// The top-left handle's glyph: a ring with a small cross and four ticks.
std::unique_ptr<juce::Drawable> makeHandleGlyph()
{
    juce::Path p;
    p.addEllipse(2.0f, 2.0f, 6.0f, 6.0f);
    juce::PathStrokeType stroke(1.0f);
    juce::Path lines;
    lines.startNewSubPath(5.0f, 3.5f); lines.lineTo(5.0f, 6.5f);
    lines.startNewSubPath(3.5f, 5.0f); lines.lineTo(6.5f, 5.0f);
    lines.startNewSubPath(5.0f, 0.0f); lines.lineTo(5.0f, 1.5f);
    lines.startNewSubPath(5.0f, 8.5f); lines.lineTo(5.0f, 10.0f);
    lines.startNewSubPath(0.0f, 5.0f); lines.lineTo(1.5f, 5.0f);
    lines.startNewSubPath(8.5f, 5.0f); lines.lineTo(10.0f, 5.0f);
    juce::Path outline;
    stroke.createStrokedPath(outline, p);
    // The ring is already stroked into `outline`, so `p` is free to receive the stroked cross and
    // ticks; done in the other order, the ellipse would be lost.
    stroke.createStrokedPath(p, lines);
    outline.addPath(p);
    auto glyph = std::make_unique<juce::DrawablePath>();
    glyph->setPath(outline);
    glyph->setFill(juce::Colour(0xFF375266));
    return glyph;
}

} // namespace
} // namespace transform_scaler

TransformScaler::TransformScaler(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<bool>& e,
                                 Property_Base<std::vector<juce::Rectangle<int>>>& targets, Property_Base<SnapGuides>& g,
                                 Property_Base<bool>& suspended, Property_Base<juce::Justification>& edges,
                                 TransformPositioner* p, int whichCorner)
    : transform(t), editing(e), snapTargets(targets), guides(g), snapSuspended(suspended), dragEdges(edges), positioner(p),
      corner(whichCorner)
{
    if (corner == 9)
        icon = transform_scaler::makeHandleGlyph();
    setBounds(getX(), getY(), 12, 12);
    suspendedConnection = snapSuspended.changed.connect(&TransformScaler::OnSnapSuspendedChanged, this);
}

TransformScaler::~TransformScaler() = default;

void TransformScaler::mouseDown(const juce::MouseEvent&)
{
    // Set while `dragging` is still false, so OnSnapSuspendedChanged returns at once and a change
    // made by the press itself writes no destination.
    snapSuspended.set(juce::ModifierKeys::currentModifiers.isCommandDown());
    boundsAtPress = positioner != nullptr ? positioner->getBounds().toFloat() : transform.get().rect3.toFloat();
    editing.set(true);
    dragging.set(true);
    // The corner numbers are juce::Justification flags: 9 is left (1) plus top (8), 18 is right
    // (2) plus bottom (16).
    dragEdges.set(juce::Justification(corner));
}

void TransformScaler::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging.get())
        return;
    const auto delta = (e.position - e.mouseDownPosition).roundToInt();
    const auto roundRect = [](juce::Rectangle<float> r) {
        // Halves go to the even neighbour in the default rounding mode: 10.5 becomes 10, 11.5
        // becomes 12.
        return juce::Rectangle<int>(int(std::nearbyint(r.getX())), int(std::nearbyint(r.getY())),
                                    int(std::nearbyint(r.getWidth())), int(std::nearbyint(r.getHeight())));
    };
    SnapAxisResult ux, uy, sx, sy;
    // An empty target list turns snapping off inside MoveCornerAlongDiagonal.
    const auto unsnapped = roundRect(MoveCornerAlongDiagonal(delta, corner, {}, boundsAtPress, ux, uy));
    auto targets = std::make_shared<const std::vector<juce::Rectangle<int>>>(SnapTargetsWith(snapTargets.get()));
    snappedDestination = roundRect(MoveCornerAlongDiagonal(delta, corner, *targets, boundsAtPress, sx, sy));
    guides.set({ snappedDestination, std::move(targets), sx, sy, false, false });
    const auto value = transform.get();
    transform.set({ value.rect1, value.rect2, snapSuspended.get() ? unsnapped : snappedDestination });
}

void TransformScaler::mouseUp(const juce::MouseEvent&)
{
    editing.set(false);
    dragging.set(false);
    guides.set(SnapGuides());
    dragEdges.set(juce::Justification(0));
}

void TransformScaler::OnSnapSuspendedChanged(bool suspended)
{
    if (!dragging.get() || suspended)
        return;
    // The key was let go during a drag: the snapped rectangle kept by the last drag event is
    // applied without waiting for the pointer to move. Pressing the key takes effect at the next
    // drag event.
    const auto value = transform.get();
    transform.set({ value.rect1, value.rect2, snappedDestination });
}

void TransformScaler::modifierKeysChanged(const juce::ModifierKeys& mods)
{
    snapSuspended.set(mods.isCommandDown());
}

void TransformScaler::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF1FD6EF));
    if (icon != nullptr)
        icon->drawWithin(g, getLocalBounds().reduced(1).toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
