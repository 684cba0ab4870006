/*
 * Shows the transform editor over the preview and links it to the overlay only while every
 * condition in Update() holds. The constructor subscribes Update() to each of those conditions, so
 * any change rebuilds the links from nothing.
 */
#include "ui/videoconsole/sceneeditor/OverlayDisplay.h"

OverlayDisplay::OverlayDisplay(OverlaySceneWithIndex& o) : overlay(o)
{
    // The display ignores clicks itself but lets its children, such as the editor, take them.
    setInterceptsMouseClicks(false, true);
    addChildComponent(editor);
    setSize(1920, 1080);
    lifetime.emplace_back(shown.changed.connect([this](bool) { Update(); }));
    lifetime.emplace_back(target.changed.connect([this](BaseSessionInfo::UID) { Update(); }));
    lifetime.emplace_back(overlay.index.changed.connect([this](int) { Update(); }));
    lifetime.emplace_back(overlay.adjust.changed.connect([this](bool) {
        Update();
        repaint();
    }));
    // The guides are painted here, in paintOverChildren(), so a change in the editor has to
    // repaint this component.
    lifetime.emplace_back(editor.guides.changed.connect([this](const SnapGuides&) { repaint(); }));
}

OverlayDisplay::~OverlayDisplay()
{
    lifetime.clear();
    connections.clear();
}

void OverlayDisplay::Update()
{
    // A gesture cut short by unbinding must not leave the overlay held: its release would no
    // longer reach the flag, and the console would never receive the transform again.
    if (editor.editing.get())
        overlay.scene.transformHold.set(false);
    // Old links go before new ones are made, or repeated updates would stack handlers on the same
    // signals.
    connections.clear();
    const bool active = shown.get() && overlay.index.get() != -1 && target.get() != BaseSessionInfo::noDevice
                        && overlay.adjust.get();
    if (active)
    {
        chain(overlay.scene.transform, editor.transform, &connections);
        connections.emplace_back(editor.editing.changed.connect([this](bool held) { overlay.scene.transformHold.set(held); }));
    }
    editor.shown.set(active);
    if (active)
        editor.toFront(false);
}

void OverlayDisplay::paintOverChildren(juce::Graphics& g)
{
    editor.paintEditingAids(g, getLocalBounds(), overlay.adjust.get());
}
