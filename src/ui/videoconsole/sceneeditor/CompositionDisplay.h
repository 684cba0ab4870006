// The layers of the edited scene over the live picture, on the console's 1920 x 1080 frame (the
// owner scales the whole display onto the preview, so every rectangle is used as it is).
//
// One frame per used layer: with a layout template the frames sit where the template puts the
// layers (a console scene takes the template's rectangles in reverse order, the picture-in-picture
// layout in order); with a custom layout each frame follows its layer's destination and the
// transform editor sits on the current layer, linked to its transform, with `transformHold` raised
// while a gesture runs so that only the final value goes to the console. The hovered layer's
// frame is outlined (and the current one's with a template); while a layer of a custom layout is
// moved, cropped or scaled the safe area and the snap guides are drawn over everything.
//
// Bound to the scene only while `shown`; message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/TransformEditor.h"
#include "videoconsole/CambrelLayouts.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class Session;

class CompositionDisplay : public juce::Component
{
public:
    class LayerDisplay : public juce::Component
    {
    public:
        explicit LayerDisplay(int layerIndex);
        ~LayerDisplay() override;
        void paint(juce::Graphics&) override;

        Property_Base<bool> selected { false };
        const int layerIndex;

    private:
        sigslot::scoped_connection selectedConnection;
    };

    class CustomLayerDisplay : public LayerDisplay
    {
    public:
        CustomLayerDisplay(CambrelInfo::SceneLayer& layer, int layerIndex);
        ~CustomLayerDisplay() override;

        CambrelInfo::SceneLayer& layer;

    private:
        ConnectionList connections;
    };

    CompositionDisplay(Session& session, SceneWithLayer& scene);
    ~CompositionDisplay() override;

    void paintOverChildren(juce::Graphics&) override;

    // True while the preview area shows the display: it then follows the scene's layers.
    Property_Base<bool> shown { false };
    // True while a layer of a custom layout is being moved, cropped or scaled.
    Property_Base<bool> centreGuidesShown { false };
    // The console whose scene is shown (its layout templates place the frames).
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    Session& session;
    SceneWithLayer& scene;
    std::vector<std::unique_ptr<LayerDisplay>> layerDisplays;
    TransformEditor transformEditor;

    // Where a template puts the frame of layer k: the template's rectangles reversed for a console
    // scene, in order for the picture-in-picture layout (sceneIndex -1); empty when the template
    // or its rectangle is missing.
    static juce::Rectangle<int> TemplateFrame(const CambrelLayouts& layouts, int layout, int sceneIndex, int k);

    void OnShownChanged(bool);
    void OnCurrentLayerChanged(int layer);
    void OnLayoutChanged(int layout);
    void RebuildLayerDisplays();
    void UpdateLayerSelection();

private:
    void UpdateCentreGuides();

    sigslot::scoped_connection layoutConnection, currentLayerConnection, hoveredLayerConnection, sceneIndexConnection;
    sigslot::scoped_connection shownConnection, guidesShownConnection, editingConnection;
    ConnectionList bindings;
    ConnectionList currentLayerLinks;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompositionDisplay)
};
