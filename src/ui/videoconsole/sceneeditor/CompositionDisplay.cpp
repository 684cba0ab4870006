/*
 * Keeps a set of outline frames and one transform editor in step with the edited scene. Raising
 * `shown` connects the scene's signals and builds the frames; lowering it cuts those connections
 * and detaches the editor. A change of layout, scene or used layers throws the frames away and
 * builds them anew. That rebuild ends by attaching the editor to the current layer again, so
 * OnCurrentLayerChanged is where these paths meet. A hover change only switches outlines.
 */
#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"

#include "session/Session.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

namespace composition_display {
namespace {

// The alpha of 0x99, 153 of 255, lets the picture show through the outline.
const juce::Colour selectedOutline { 0x991FD6EFu };

} // namespace
} // namespace composition_display

CompositionDisplay::LayerDisplay::LayerDisplay(int index) : layerIndex(index)
{
    // A frame is drawing only: it takes no clicks and has nothing to tell an accessibility
    // client (which then need not hear of it each time its layer moves). It draws nothing but
    // its outline, so it is shown only while outlined: a frame that follows a moved layer then
    // repaints nothing on the way.
    setInterceptsMouseClicks(false, false);
    setAccessible(false);
    setVisible(false);
    selectedConnection = selected.changed.connect([this](bool on) { setVisible(on); });
}

CompositionDisplay::LayerDisplay::~LayerDisplay() = default;

void CompositionDisplay::LayerDisplay::paint(juce::Graphics& g)
{
    if (!selected.get())
        return;
    g.setColour(composition_display::selectedOutline);
    // drawRect grows inwards from the edge, so the 12 pixels stay inside the layer's rectangle and
    // are not clipped.
    g.drawRect(getLocalBounds(), 12);
}

CompositionDisplay::CustomLayerDisplay::CustomLayerDisplay(CambrelInfo::SceneLayer& l, int index) : LayerDisplay(index), layer(l)
{
    // (A frame draws nothing of the transform but its place: a move repaints where it was and
    // where it is, and a change that keeps the place changes nothing drawn.)
    connections.emplace_back(layer.transform.changed.connect([this](const CambrelInfo::TransformInfo& t) { setBounds(t.rect3); }));
    // The signal reports later changes only, so the present place is taken here.
    setBounds(layer.transform.get().rect3);
    repaint();
}

CompositionDisplay::CustomLayerDisplay::~CustomLayerDisplay() = default;

CompositionDisplay::CompositionDisplay(Session& s, SceneWithLayer& sc) : session(s), scene(sc)
{
    // Clicks pass through the display itself, while its children, the transform editor among them,
    // can still take theirs.
    setInterceptsMouseClicks(false, true);
    addChildComponent(transformEditor);
    setSize(1920, 1080);
    shownConnection = shown.changed.connect(&CompositionDisplay::OnShownChanged, this);
    guidesShownConnection = centreGuidesShown.changed.connect([this](bool) { repaint(); });
    editingConnection = transformEditor.editing.changed.connect([this](bool) { UpdateCentreGuides(); });
}

CompositionDisplay::~CompositionDisplay()
{
    currentLayerLinks.clear();
    bindings.clear();
}

void CompositionDisplay::UpdateCentreGuides()
{
    centreGuidesShown.set(scene.scene.layout.get() == -1 && transformEditor.editing.get());
}

void CompositionDisplay::OnShownChanged(bool on)
{
    layoutConnection.disconnect();
    currentLayerConnection.disconnect();
    hoveredLayerConnection.disconnect();
    sceneIndexConnection.disconnect();
    // The loop below only appends, so without this a repeated call would leave two rebuild
    // handlers on each layer.
    bindings.clear();
    if (!on)
    {
        // Layer -1 unlinks the transform editor and hides it. The frames stay in the list until
        // the next rebuild.
        OnCurrentLayerChanged(-1);
        return;
    }
    layoutConnection = scene.scene.layout.changed.connect(&CompositionDisplay::OnLayoutChanged, this);
    currentLayerConnection = scene.currentLayer.changed.connect(&CompositionDisplay::OnCurrentLayerChanged, this);
    hoveredLayerConnection = scene.hoveredLayer.changed.connect([this](int) { UpdateLayerSelection(); });
    sceneIndexConnection = scene.sceneIndex.changed.connect([this](int) { RebuildLayerDisplays(); });
    for (auto& layer : scene.scene.layers)
        bindings.emplace_back(layer.layerIndex.changed.connect([this](int) { RebuildLayerDisplays(); }));
    RebuildLayerDisplays();
    OnCurrentLayerChanged(scene.currentLayer.get());
}

void CompositionDisplay::RebuildLayerDisplays()
{
    for (auto& d : layerDisplays)
        removeChildComponent(d.get());
    layerDisplays.clear();

    const int sceneIndex = scene.sceneIndex.get();
    const int layout = scene.scene.layout.get();
    auto& layers = scene.scene.layers;
    // A custom frame listens to its layer's transform and moves by itself. A template frame is
    // placed once, in the other branch, so a new layout or scene needs a rebuild to move it.
    if (layout == -1)
    {
        for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
            if (layers[size_t(k)].layerIndex.get() != -1)
                layerDisplays.push_back(std::make_unique<CustomLayerDisplay>(layers[size_t(k)], k));
    }
    else
    {
        const auto& layouts = Session::GetCambrelLayouts(session.devices.begin(), session.devices.end(), target.get());
        for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
        {
            if (layers[size_t(k)].layerIndex.get() == -1)
                continue;
            auto frame = std::make_unique<LayerDisplay>(k);
            frame->setBounds(TemplateFrame(layouts, layout, sceneIndex, k));
            layerDisplays.push_back(std::move(frame));
        }
    }
    // The lowest layer frontmost, under the transform editor.
    for (auto it = layerDisplays.rbegin(); it != layerDisplays.rend(); ++it)
    {
        // Added hidden, since a frame shows itself when `selected` rises. Walking backwards and
        // raising each frame in turn leaves layer 0 in front of layer 1, and layer 1 in front of
        // layer 2.
        addChildComponent(**it);
        (*it)->toFront(false);
    }
    transformEditor.toFront(false);
    OnCurrentLayerChanged(scene.currentLayer.get());
}

// With three rectangles in a console scene, layer 0 gets rectangle 2 and layer 2 gets rectangle 0,
// while a layer 3 gets an empty one. An unknown layout makes n zero, so the range check covers
// that case too.
juce::Rectangle<int> CompositionDisplay::TemplateFrame(const CambrelLayouts& layouts, int layout, int sceneIndex, int k)
{
    const auto* found = CompositionPanel::FindLayout(layouts, layout);
    const int n = found != nullptr ? int(found->rectangles.size()) : 0;
    if (k < 0 || k >= n)
        return {};
    return CambrelLayouts::frameOf(found->rectangles[size_t(sceneIndex == -1 ? k : n - 1 - k)]);
}

void CompositionDisplay::OnCurrentLayerChanged(int layer)
{
    // The old links go first: while they stand, what is set on the editor for the new layer could
    // still reach the old one.
    currentLayerLinks.clear();
    transformEditor.positioner->ignoreDrag = true;
    transformEditor.editMode.set(TransformEditModeType::normal);
    auto& layers = scene.scene.layers;
    if (scene.scene.layout.get() != -1)
        transformEditor.shown.set(false);
    else
    {
        // Snap targets are the places of the other used layers as they stand at this call. With
        // layers 0, 1 and 3 in use and 1 current, they are those of 0 and 3; the current layer is
        // left out so that it does not snap to itself.
        std::vector<juce::Rectangle<int>> others;
        for (int k = 0; k < CambrelInfo::Scene::numLayers; ++k)
            if (k != layer && layers[size_t(k)].layerIndex.get() != -1)
                others.push_back(layers[size_t(k)].transform.get().rect3);
        transformEditor.snapTargets.set(others);
        if (layer < 0 || layer >= CambrelInfo::Scene::numLayers)
            transformEditor.shown.set(false);
        else
        {
            auto& current = layers[size_t(layer)];
            chain(current.transform, transformEditor.transform, &currentLayerLinks);
            // Kept in the same list as the transform link, so both end together when the current
            // layer changes.
            currentLayerLinks.emplace_back(
                transformEditor.editing.changed.connect([&current](bool held) { current.transformHold.set(held); }));
            transformEditor.shown.set(true);
            transformEditor.toFront(true);
        }
    }
    UpdateLayerSelection();
}

void CompositionDisplay::OnLayoutChanged(int layout)
{
    RebuildLayerDisplays();
    centreGuidesShown.set(layout == -1 && transformEditor.editing.get());
    UpdateLayerSelection();
}

void CompositionDisplay::UpdateLayerSelection()
{
    const bool templated = scene.scene.layout.get() != -1;
    for (size_t n = 0; n < layerDisplays.size(); ++n)
    {
        const int frame = layerDisplays[n]->layerIndex;
        // A hovered layer of -1 matches no frame, as frame indices start at 0. With a custom
        // layout the current layer gets no outline from here, because the transform editor already
        // sits on it.
        layerDisplays[n]->selected.set(frame == scene.hoveredLayer.get() || (templated && frame == scene.currentLayer.get()));
    }
}

void CompositionDisplay::paintOverChildren(juce::Graphics& g)
{
    transformEditor.paintEditingAids(g, getLocalBounds(), centreGuidesShown.get());
}
