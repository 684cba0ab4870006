// One of the eight small handles around a layer being placed. The four corner handles scale the
// layer along its diagonal (its aspect ratio kept, stopped at the frame's edge), the corner
// snapping to the other layers and the picture centre; the four edge-midpoint handles only mark
// the edges and take no clicks. The handles live in the scene builder, unscaled, so a drag's
// displacement is in scene-builder pixels and is added to output pixels as it is.
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class TransformPositioner;

class TransformScaler : public juce::Component
{
public:
    // `corner`: 9 top-left, 10 top-right, 17 bottom-left, 18 bottom-right, 36 an edge midpoint.
    TransformScaler(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<bool>& editing,
                    Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets,
                    Property_Base<SnapGuides>& guides, Property_Base<bool>& snapSuspended,
                    Property_Base<juce::Justification>& dragEdges, TransformPositioner* positioner, int corner);
    ~TransformScaler() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;

    Property_Base<bool> dragging { false };
    int getCorner() const noexcept { return corner; }

private:
    void OnSnapSuspendedChanged(bool);

    Property_Base<CambrelInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets;
    Property_Base<SnapGuides>& guides;
    Property_Base<bool>& snapSuspended;
    Property_Base<juce::Justification>& dragEdges;
    TransformPositioner* positioner;
    const int corner;
    juce::Rectangle<float> boundsAtPress;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> snappedDestination;

    sigslot::scoped_connection suspendedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformScaler)
};
