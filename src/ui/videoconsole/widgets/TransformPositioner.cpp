#include "ui/videoconsole/widgets/TransformPositioner.h"

#include "ui/videoconsole/widgets/TransformSnapping.h"

#include <cmath>

namespace transform_positioner {
namespace {

const juce::Rectangle<int> outputFrame { 0, 0, transform_snapping::frameWidth, transform_snapping::frameHeight };
const juce::Colour glyphCyan { 0xFF1FD6EF };
const juce::Colour glyphInk { 0xFF375266 };

int roundEven(float v) { return int(std::nearbyint(v)); }

// What ComponentBoundsConstrainer::checkBounds makes of a move (no edge stretched) of a
// rectangle whose size `c` allows, without a fixed aspect ratio: the size stays, and the
// rectangle is held within `limits` by the on-screen amounts. False, and `b` untouched, for a
// size or a ratio that the constrainer would change. (Done here at every pointer event of a
// move, in a quarter of the general rule's time.)
bool moveWithin(const juce::ComponentBoundsConstrainer& c, juce::Rectangle<int>& b, const juce::Rectangle<int>& limits)
{
    const int w = b.getWidth(), h = b.getHeight();
    if (w < c.getMinimumWidth() || w > c.getMaximumWidth() || h < c.getMinimumHeight() || h > c.getMaximumHeight()
        || c.getFixedAspectRatio() > 0.0)
        return false;
    if (b.isEmpty())
        return true;
    int x = b.getX(), y = b.getY();
    if (const int top = c.getMinimumWhenOffTheTop(); top > 0)
        y = juce::jmax(y, limits.getY() + juce::jmin(top - h, 0));
    if (const int left = c.getMinimumWhenOffTheLeft(); left > 0)
        x = juce::jmax(x, limits.getX() + juce::jmin(left - w, 0));
    if (const int bottom = c.getMinimumWhenOffTheBottom(); bottom > 0)
        y = juce::jmin(y, limits.getBottom() - juce::jmin(bottom, h));
    if (const int right = c.getMinimumWhenOffTheRight(); right > 0)
        x = juce::jmin(x, limits.getRight() - juce::jmin(right, w));
    b.setPosition(x, y);
    return true;
}

} // namespace
} // namespace transform_positioner

namespace tpos = transform_positioner;

float TransformContentScale(const CambrelInfo::TransformInfo& t)
{
    const auto& d = t.rect3;
    if (d.getWidth() < 1 || d.getHeight() < 1)
        return 1.0f;
    return juce::jmin(t.rect2.getWidth() / float(d.getWidth()), t.rect2.getHeight() / float(d.getHeight()));
}

juce::AffineTransform TransformDestinationToCrop(const CambrelInfo::TransformInfo& t)
{
    const auto& d = t.rect3;
    if (d.getWidth() < 1 || d.getHeight() < 1)
        return {};
    const float s = TransformContentScale(t);
    return juce::AffineTransform(s, 0.0f, t.rect2.getX() - s * float(d.getX()), 0.0f, s, t.rect2.getY() - s * float(d.getY()));
}

juce::Rectangle<float> TransformSourceOutline(const CambrelInfo::TransformInfo& t)
{
    const auto toCrop = TransformDestinationToCrop(t);
    const auto back = toCrop.getDeterminant() == 0.0f ? toCrop : toCrop.inverted();
    return t.rect1.toFloat().transformedBy(back);
}

TransformPositioner::SnapConstrainer::SnapConstrainer(Property_Base<std::vector<juce::Rectangle<int>>>& targets,
                                                      Property_Base<SnapGuides>& g, Property_Base<bool>& suspended)
    : snapTargets(targets), guides(g), snapSuspended(suspended)
{
    targetsConnection = snapTargets.changed.connect([this](const std::vector<juce::Rectangle<int>>&) { this->targets.reset(); });
}

void TransformPositioner::SnapConstrainer::checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                                                       const juce::Rectangle<int>& limits, bool stretchingTop,
                                                       bool stretchingLeft, bool stretchingBottom, bool stretchingRight)
{
    if (stretchingTop || stretchingLeft || stretchingBottom || stretchingRight || !tpos::moveWithin(*this, bounds, limits))
        juce::ComponentBoundsConstrainer::checkBounds(bounds, previous, limits, stretchingTop, stretchingLeft,
                                                      stretchingBottom, stretchingRight);
    if (targets == nullptr)
    {
        targets = std::make_shared<const std::vector<juce::Rectangle<int>>>(SnapTargetsWith(snapTargets.get()));
        index = SnapTargetIndex(*targets);
        lastKnown = false;
    }
    if (!lastKnown || bounds != lastUnsnapped)
    {
        lastUnsnapped = bounds;
        lastSnapped = bounds;
        lastResult = index.snapRectangle(lastSnapped);
        lastKnown = true;
    }
    const auto snapped = lastSnapped;
    const auto& result = lastResult;
    // (Unchanged guides, as while the rectangle holds to a target, notify nobody. With neither
    // axis snapped no target line meets the rectangle's, so there are no lines to draw, wherever
    // the rectangle is: the guides are then the empty ones, as between gestures.)
    if (!result.x.snapped && !result.y.snapped)
        guides.set(SnapGuides());
    else
    {
        // (Written into the proposal kept here, which holds the targets already: no count of
        // their holders goes up and down at each event.)
        if (proposal.targets != targets)
            proposal.targets = targets;
        proposal.rectangle = snapped;
        proposal.x = result.x;
        proposal.y = result.y;
        guides.set(proposal);
    }
    if (!snapSuspended.get())
        bounds = snapped;
}

TransformPositioner::TransformPositioner(Property_Base<CambrelInfo::TransformInfo>& t, Property_Base<bool>& e,
                                         Property_Base<TransformEditModeType>& m,
                                         Property_Base<std::vector<juce::Rectangle<int>>>& targets,
                                         Property_Base<SnapGuides>& g, Property_Base<bool>& suspended,
                                         Property_Base<juce::Justification>& edges)
    : transform(t), editing(e), editMode(m), snapTargets(targets), guides(g), snapSuspended(suspended), dragEdges(edges),
      constrainer(std::make_unique<SnapConstrainer>(targets, g, suspended)),
      croppers { { { t, e, targets, g, suspended, edges, 8 },
                   { t, e, targets, g, suspended, edges, 16 },
                   { t, e, targets, g, suspended, edges, 1 },
                   { t, e, targets, g, suspended, edges, 2 } } },
      contentIcon(makeContentGlyph())
{
    using MC = juce::MouseCursor;
    const MC::StandardCursorType cursors[] = { MC::TopEdgeResizeCursor, MC::BottomEdgeResizeCursor,
                                               MC::LeftEdgeResizeCursor, MC::RightEdgeResizeCursor };
    for (size_t i = 0; i < croppers.size(); ++i)
    {
        croppers[i].setMouseCursor(cursors[i]);
        addAndMakeVisible(croppers[i]);
    }
    // (The body draws nothing of the transform but its size: setBounds repaints a move or a
    // resize, and the content glyph follows the mode. Its own move comes back here with the
    // place it already has.)
    transformConnection = transform.changed.connect([this](const CambrelInfo::TransformInfo& v) {
        if (v.rect3 != getBounds())
            setBounds(v.rect3);
    });
    editModeConnection = editMode.changed.connect([this](TransformEditModeType) { repaint(); });
    suspendedConnection = snapSuspended.changed.connect(&TransformPositioner::OnSnapSuspendedChanged, this);
    // Follows the transform from the start (the value may have been linked before this).
    setBounds(transform.get().rect3);
}

TransformPositioner::~TransformPositioner() = default;

void TransformPositioner::mouseDown(const juce::MouseEvent& e)
{
    snapSuspended.set(juce::ModifierKeys::currentModifiers.isCommandDown());
    ignoreDrag = false;
    const auto mode = editMode.get();
    if (mode == TransformEditModeType::normal)
    {
        editing.set(true);
        dragging.set(true);
        boundsAtPress = getBounds();
        pressInParent = getParentComponent() != nullptr ? e.getEventRelativeTo(getParentComponent()).mouseDownPosition
                                                        : e.mouseDownPosition + getPosition().toFloat();
        const auto at = e.mouseDownPosition.roundToInt();
        const int flags = (at.x < getWidth() / 2 ? juce::Justification::left : juce::Justification::right)
                          | (at.y < getHeight() / 2 ? juce::Justification::top : juce::Justification::bottom);
        dragEdges.set(juce::Justification(flags));
    }
    else if (mode != TransformEditModeType::content)
        return;
    const auto& value = transform.get();
    cropAtPress = value.rect2;
    const float s = TransformContentScale(value);
    panTransform = juce::AffineTransform::scale(s);
}

void TransformPositioner::mouseDrag(const juce::MouseEvent& e)
{
    if (ignoreDrag)
        return;
    if (editMode.get() == TransformEditModeType::normal)
    {
        if (!dragging.get())
            return;
        // The pointer in the parent: its own events are shifted by the body's place, unless the
        // body is transformed (or another component's event came here).
        auto* parent = getParentComponent();
        const auto at = parent == nullptr || (e.eventComponent == this && !isTransformed())
                            ? e.position + getPosition().toFloat()
                            : parent->getLocalPoint(e.eventComponent, e.position);
        auto proposed = boundsAtPress + (at - pressInParent).roundToInt();
        // (What ComponentBoundsConstrainer::setBoundsForComponent does for a component in a
        // parent, without its look for a window frame and a display at each event.)
        if (parent == nullptr)
            return constrainer->setBoundsForComponent(this, proposed, false, false, false, false);
        constrainer->checkBounds(proposed, getBounds(), parent->getLocalBounds(), false, false, false, false);
        setBounds(proposed);
    }
    else if (editMode.get() == TransformEditModeType::content)
    {
        const auto d = (e.position - e.mouseDownPosition).roundToInt().toFloat();
        const auto p = d.transformedBy(panTransform);
        juce::Rectangle<int> proposed { tpos::roundEven(cropAtPress.getX() - p.x), tpos::roundEven(cropAtPress.getY() - p.y),
                                        tpos::roundEven(cropAtPress.getWidth()), tpos::roundEven(cropAtPress.getHeight()) };
        const juce::Rectangle<int> previous { tpos::roundEven(cropAtPress.getX()), tpos::roundEven(cropAtPress.getY()),
                                              tpos::roundEven(cropAtPress.getWidth()), tpos::roundEven(cropAtPress.getHeight()) };
        const auto value = transform.get();
        constrainer->checkBounds(proposed, previous, value.rect1, false, false, false, false);
        transform.set({ value.rect1, proposed.toFloat(), value.rect3 });
    }
}

void TransformPositioner::mouseUp(const juce::MouseEvent&)
{
    editing.set(false);
    dragging.set(false);
    ignoreDrag = false;
    guides.set(SnapGuides());
    dragEdges.set(juce::Justification(0));
}

void TransformPositioner::OnSnapSuspendedChanged(bool)
{
    if (!dragging.get() || editMode.get() != TransformEditModeType::normal)
        return;
    // From what the pointer asked for last, so that the key both removes and restores the snap.
    auto b = constrainer->lastUnsnapped.isEmpty() ? getBounds() : constrainer->lastUnsnapped;
    constrainer->checkBounds(b, b, tpos::outputFrame, false, false, false, false);
    setBounds(b);
}

void TransformPositioner::modifierKeysChanged(const juce::ModifierKeys& mods)
{
    snapSuspended.set(mods.isCommandDown());
}

void TransformPositioner::parentSizeChanged()
{
    if (auto* parent = getParentComponent())
        constrainer->setMinimumOnscreenAmounts(parent->getHeight(), parent->getWidth(), parent->getHeight(),
                                               parent->getWidth());
}

void TransformPositioner::resized()
{
    const int W = getWidth(), H = getHeight();
    const int b = juce::jmin(H, 12);
    croppers[0].setBounds(0, 0, W, b);
    const int c = H - b, e = juce::jmin(c, 12);
    croppers[1].setBounds(0, H - e, W, e);
    const int f = juce::jmin(W, 12);
    croppers[2].setBounds(0, b, f, c - e);
    const int g = juce::jmin(W - f, 12);
    croppers[3].setBounds(W - g, b, g, c - e);
}

void TransformPositioner::moved()
{
    const auto& value = transform.get();
    transform.set({ value.rect1, value.rect2, { getX(), getY(), value.rect3.getWidth(), value.rect3.getHeight() } });
}

void TransformPositioner::paint(juce::Graphics& g)
{
    if (editMode.get() != TransformEditModeType::content || contentIcon == nullptr)
        return;
    const juce::Rectangle<float> area { float((getWidth() - 92) / 2), float((getHeight() - 92) / 2), 92.0f, 92.0f };
    contentIcon->drawWithin(g, area, juce::RectanglePlacement::centred, 0.6f);
}

std::unique_ptr<juce::Drawable> TransformPositioner::makeContentGlyph()
{
    auto glyph = std::make_unique<juce::DrawableComposite>();
    auto disc = std::make_unique<juce::DrawablePath>();
    juce::Path discPath;
    discPath.addEllipse(0.0f, 0.0f, 31.0f, 31.0f);
    disc->setPath(discPath);
    disc->setFill(tpos::glyphCyan);
    glyph->addAndMakeVisible(disc.release());

    juce::Path marks;
    marks.addEllipse(12.5f, 12.5f, 6.0f, 6.0f);
    marks.addTriangle(15.5f, 3.0f, 12.0f, 8.0f, 19.0f, 8.0f);
    marks.addTriangle(15.5f, 28.0f, 12.0f, 23.0f, 19.0f, 23.0f);
    marks.addTriangle(3.0f, 15.5f, 8.0f, 12.0f, 8.0f, 19.0f);
    marks.addTriangle(28.0f, 15.5f, 23.0f, 12.0f, 23.0f, 19.0f);
    auto ink = std::make_unique<juce::DrawablePath>();
    ink->setPath(marks);
    ink->setFill(tpos::glyphInk);
    glyph->addAndMakeVisible(ink.release());
    // Its own 31-unit canvas: a composite's content area is 100 units until told otherwise, and a
    // bounding box set against that shrank the glyph to a third of whatever box it is drawn in.
    glyph->setContentArea({ 0.0f, 0.0f, 31.0f, 31.0f });
    glyph->setBoundingBox(juce::Rectangle<float>(0.0f, 0.0f, 31.0f, 31.0f));
    return glyph;
}
