// The editing surface of one layer (or overlay) on the 1920 x 1080 program picture: the body that
// covers the layer's destination rectangle. Dragged in the normal mode it moves the layer, kept
// inside the picture and snapped to the other layers and the picture centre; in the content mode
// a drag pans the picture inside the layer's crop window. Its four crop strips are its children.
//
// Every widget of the surface edits one transform (source area, crop window, destination) and
// reports through properties that the transform editor owns: `editing` while a gesture runs,
// `guides` (the lines of what the layer snapped to), `snapSuspended` (the command key, Ctrl on
// Linux, held: snapping is computed and shown but not applied) and `dragEdges` (the edges the
// gesture works on, for the distance rulers). Coordinates are output pixels. Message thread only.
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/widgets/TransformCropper.h"
#include "ui/videoconsole/widgets/TransformSnapping.h"
#include "videoconsole/model/CambrelInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>
#include <vector>

enum class TransformEditModeType : int
{
    normal = 0, // a drag on the body moves the layer
    content = 1 // a drag on the body pans the picture inside the crop window
};

// The mapping from destination (output pixels) to crop (source pixels) of a transform: scale
// s = min(crop w / dest w, crop h / dest h), the two top-left corners corresponding. A
// destination narrower or lower than one pixel maps by the identity.
float TransformContentScale(const CambrelInfo::TransformInfo& t);
juce::AffineTransform TransformDestinationToCrop(const CambrelInfo::TransformInfo& t);
// Where the whole source picture lies on the output.
juce::Rectangle<float> TransformSourceOutline(const CambrelInfo::TransformInfo& t);

class TransformPositioner : public juce::Component
{
public:
    // Keeps a moved rectangle inside its limits and snaps it as a whole; the guides always show
    // the snapped candidate, also while snapping is suspended and the rectangle stays unsnapped.
    class SnapConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        SnapConstrainer(Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets,
                        Property_Base<SnapGuides>& guides, Property_Base<bool>& snapSuspended);

        void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                         const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                         bool isStretchingBottom, bool isStretchingRight) override;

        // The last rectangle checked, kept in its limits but not snapped: what the pointer asks
        // for, so that holding the command key during a move can undo the snap at once.
        juce::Rectangle<int> lastUnsnapped;

    private:
        Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets;
        Property_Base<SnapGuides>& guides;
        Property_Base<bool>& snapSuspended;

        // The targets with the picture centre and their index, made again at the first check
        // after the other layers change.
        std::shared_ptr<const std::vector<juce::Rectangle<int>>> targets;
        SnapTargetIndex index;
        SnapGuides proposal;
        // What the last check snapped `lastUnsnapped` to, against the same targets: a pointer
        // held against the picture's edge asks for the same rectangle event after event.
        juce::Rectangle<int> lastSnapped;
        SnapResult lastResult;
        bool lastKnown = false;
        sigslot::scoped_connection targetsConnection;
    };

    TransformPositioner(Property_Base<CambrelInfo::TransformInfo>& transform, Property_Base<bool>& editing,
                        Property_Base<TransformEditModeType>& editMode,
                        Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets,
                        Property_Base<SnapGuides>& guides, Property_Base<bool>& snapSuspended,
                        Property_Base<juce::Justification>& dragEdges);
    ~TransformPositioner() override;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void modifierKeysChanged(const juce::ModifierKeys&) override;
    void resized() override;
    void moved() override;
    void parentSizeChanged() override;

    // True between a press that starts a move and its release.
    Property_Base<bool> dragging { false };
    // Set by the owner when the edited layer changes under a drag: drag events do nothing until
    // the next press.
    bool ignoreDrag = false;

    std::array<TransformCropper, 4>& getCroppers() noexcept { return croppers; }
    SnapConstrainer& getConstrainer() noexcept { return *constrainer; }

    // The glyph of the content mode (a cyan disc with four arrowheads), also the floating bar's.
    static std::unique_ptr<juce::Drawable> makeContentGlyph();

private:
    void OnSnapSuspendedChanged(bool);

    Property_Base<CambrelInfo::TransformInfo>& transform;
    Property_Base<bool>& editing;
    Property_Base<TransformEditModeType>& editMode;
    Property_Base<std::vector<juce::Rectangle<int>>>& snapTargets;
    Property_Base<SnapGuides>& guides;
    Property_Base<bool>& snapSuspended;
    Property_Base<juce::Justification>& dragEdges;

    // A move drags the body by the pointer's displacement in the parent since the press.
    juce::Rectangle<int> boundsAtPress;
    juce::Point<float> pressInParent;
    std::unique_ptr<SnapConstrainer> constrainer;
    std::array<TransformCropper, 4> croppers;
    std::unique_ptr<juce::Drawable> contentIcon;
    juce::Rectangle<float> cropAtPress;
    juce::AffineTransform panTransform;

    sigslot::scoped_connection transformConnection, editModeConnection, suspendedConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformPositioner)
};
