// One crop strip of a layer being placed: a thin strip along an inner edge of the layer's body
// that pulls that edge in or out. The picture stays where it is on the output; only the part of
// it that shows changes. A left or top strip stops at the source picture's outline or the frame
// edge, a right or bottom one may go 10 pixels past the outline but never past the frame, and no
// strip makes the layer narrower or lower than 10 pixels. The moved edge snaps to the other
// layers and the picture centre where the snapped line lies within the outline.
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

class TransformCropper : public juce::Component
{
public:
    // `edge`: 8 top, 16 bottom, 1 left, 2 right.
    TransformCropper(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<bool>& editing,
                     Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets,
                     Property_Base<SnapGuides>& guides, Property_Base<bool>& snapSuspended,
                     Property_Base<juce::Justification>& dragEdges, int edge);
    ~TransformCropper() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;

    Property_Base<bool> dragging { false };
    int getEdge() const noexcept { return edge; }

private:
    void OnSnapSuspendedChanged(bool);

    Property_Base<CambrelInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets;
    Property_Base<SnapGuides>& guides;
    Property_Base<bool>& snapSuspended;
    Property_Base<juce::Justification>& dragEdges;
    CambrelInfo::TransformInfo transformAtPress;
    juce::AffineTransform toCrop, fromCrop;
    juce::Rectangle<float> sourceOutline;
    const int edge;
    juce::Rectangle<int> snappedDestination;

    sigslot::scoped_connection suspendedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformCropper)
};
