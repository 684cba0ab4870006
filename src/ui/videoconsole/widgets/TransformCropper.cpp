/*
 * Drags one edge of a layer's destination rect3 and derives the crop rect2 from it. The press
 * freezes the transform, the destination-to-crop mapping and the source outline, and each drag
 * step starts from those, so rounding does not add up over a drag. A step limits the edge, tries
 * to snap it, then writes the transform and the guides. Holding Command (Ctrl outside macOS)
 * suspends snapping; letting go mid-drag applies the last snapped rectangle without waiting for
 * the pointer.
 */
#include "ui/videoconsole/widgets/TransformCropper.h"

#include "ui/videoconsole/widgets/TransformPositioner.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"

TransformCropper::TransformCropper(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<bool>& e,
                                   Property_Base<std::vector<juce::Rectangle<int>>>& targets, Property_Base<SnapGuides>& g,
                                   Property_Base<bool>& suspended, Property_Base<juce::Justification>& edges, int whichEdge)
    : transform(t), editing(e), snapTargets(targets), guides(g), snapSuspended(suspended), dragEdges(edges), edge(whichEdge)
{
    suspendedConnection = snapSuspended.changed.connect(&TransformCropper::OnSnapSuspendedChanged, this);
}

TransformCropper::~TransformCropper() = default;

void TransformCropper::mouseDown(const juce::MouseEvent&)
{
    // Set while dragging is still false, so a change made here returns early in
    // OnSnapSuspendedChanged and writes no transform.
    snapSuspended.set(juce::ModifierKeys::currentModifiers.isCommandDown());
    transformAtPress = transform.get();
    toCrop = TransformDestinationToCrop(transformAtPress);
    fromCrop = toCrop.inverted();
    sourceOutline = TransformSourceOutline(transformAtPress);
    dragging.set(true);
    editing.set(true);
    dragEdges.set(juce::Justification(edge));
}

void TransformCropper::mouseDrag(const juce::MouseEvent& e)
{
    if (!dragging.get())
        return;
    const auto D = transformAtPress.rect3;
    const int x = D.getX(), y = D.getY(), w = D.getWidth(), h = D.getHeight();
    const auto delta = (e.position - e.mouseDownPosition).roundToInt();
    const int ox = int(sourceOutline.getX()), oy = int(sourceOutline.getY());
    const int ow = int(sourceOutline.getWidth()), oh = int(sourceOutline.getHeight());
    const auto clampDelta = [](int d, int low, int high) { return d < low ? low : juce::jmin(d, high); };

    juce::Rectangle<int> unsnapped;
    juce::Point<int> point;
    switch (edge)
    {
        case juce::Justification::left:
        {
            // With the outline starting at 100 and a layer at x 300, 400 wide, d runs from -200 to
            // 390: the edge stops at the outline, or 10 pixels short of the right edge.
            const int d = clampDelta(delta.x, juce::jmax(0, ox) - x, w - 10);
            unsnapped = { x + d, y, juce::jmax(w - d, 0), h };
            point = { unsnapped.getX(), y };
            break;
        }
        case juce::Justification::right:
        {
            // An outline ending at 1000 lets the edge reach 1010, if the frame is that wide.
            const int limit = juce::jmin(transform_snapping::frameWidth, ox + ow + 10);
            const int d = clampDelta(delta.x, 10 - w, limit - (x + w));
            unsnapped = { x, y, juce::jmax(w + d, 0), h };
            point = { x + unsnapped.getWidth(), y };
            break;
        }
        case juce::Justification::top:
        {
            const int d = clampDelta(delta.y, juce::jmax(0, oy) - y, h - 10);
            unsnapped = { x, y + d, w, juce::jmax(h - d, 0) };
            point = { x, unsnapped.getY() };
            break;
        }
        case juce::Justification::bottom:
        {
            const int limit = juce::jmin(transform_snapping::frameHeight, oy + oh + 10);
            const int d = clampDelta(delta.y, 10 - h, limit - (y + h));
            unsnapped = { x, y, w, juce::jmax(h + d, 0) };
            point = { x, y + unsnapped.getHeight() };
            break;
        }
        default: return;
    }

    auto targets = std::make_shared<const std::vector<juce::Rectangle<int>>>(SnapTargetsWith(snapTargets.get()));
    const auto snap = SnapPoint(*targets, point);
    const bool horizontalEdge = edge == juce::Justification::left || edge == juce::Justification::right;
    // Only the axis this edge moves along counts; a snap on the other axis does not move the
    // layer.
    const auto axis = horizontalEdge ? snap.x : snap.y;
    snappedDestination = unsnapped;
    if (axis.snapped)
    {
        const int v = axis.value;
        const bool inside = horizontalEdge ? (ox <= v && v <= ox + ow) : (oy <= v && v <= oy + oh);
        if (inside)
        {
            switch (edge)
            {
                // The opposite edge stays fixed: with the right edge at 700, a snap to 310 gives x
                // 310 and width 390.
                case juce::Justification::left: snappedDestination = { v, y, juce::jmax(unsnapped.getRight() - v, 0), h }; break;
                case juce::Justification::right: snappedDestination = { juce::jmin(v, x), y, juce::jmax(v - x, 0), h }; break;
                case juce::Justification::top: snappedDestination = { x, v, w, juce::jmax(unsnapped.getBottom() - v, 0) }; break;
                default: snappedDestination = { x, juce::jmin(v, y), w, juce::jmax(v - y, 0) }; break;
            }
        }
    }

    // The snapped rectangle is kept even while suspended, as OnSnapSuspendedChanged applies it
    // when the key is released.
    const auto chosen = snapSuspended.get() ? unsnapped : snappedDestination;
    transform.set({ transformAtPress.rect1, chosen.toFloat().transformedBy(toCrop), chosen });
    // The guides take over the shared target list here, so targets must not be read after this
    // line.
    guides.set({ snappedDestination, std::move(targets), snap.x, snap.y, !horizontalEdge, horizontalEdge });
}

void TransformCropper::mouseUp(const juce::MouseEvent&)
{
    dragging.set(false);
    editing.set(false);
    dragEdges.set(juce::Justification(0));
    guides.set(SnapGuides());
}

void TransformCropper::OnSnapSuspendedChanged(bool suspended)
{
    // The property is handed in from outside and can change while this strip is idle; only a strip
    // being dragged may write.
    if (!dragging.get() || suspended)
        return;
    transform.set({ transform.get().rect1, snappedDestination.toFloat().transformedBy(toCrop), snappedDestination });
}

void TransformCropper::modifierKeysChanged(const juce::ModifierKeys& mods)
{
    snapSuspended.set(mods.isCommandDown());
}

void TransformCropper::paint(juce::Graphics& g)
{
    // The cast picks the byte overload of withAlpha: 0x99 is 153 of 255, or 60 percent.
    g.fillAll(juce::Colour(0xFF1FD6EF).withAlpha(juce::uint8(0x99)));
}
