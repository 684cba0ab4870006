#include "ui/videoconsole/sceneeditor/OverlayDisplay.h"

namespace overlay_display {
namespace {

const juce::Colour safeArea { 0xFFFFDF37u };
const juce::Colour snapGuide { 0xFFFF0000u };

} // namespace
} // namespace overlay_display

OverlayDisplay::OverlayDisplay(OverlaySceneWithIndex& o) : overlay(o)
{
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
    lifetime.emplace_back(editor.guides.changed.connect([this](const juce::Path&) { repaint(); }));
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
    if (overlay.adjust.get())
    {
        g.setColour(overlay_display::safeArea);
        const int mx = int(float(getWidth()) * 0.05f), my = int(float(getHeight()) * 0.05f);
        const int w = juce::jmax(0, getWidth() - 2 * mx), h = juce::jmax(0, getHeight() - 2 * my);
        g.drawRect(mx, my, w, h, 6);
        const float cx = float(mx) + float(w) / 2, cy = float(my) + float(h) / 2;
        const float l = float(mx), t = float(my), r = float(mx + w), b = float(my + h);
        g.drawLine(l - 22, cy, l + 28, cy, 6.0f);
        g.drawLine(r - 28, cy, r + 22, cy, 6.0f);
        g.drawLine(cx, t - 22, cx, t + 28, 6.0f);
        g.drawLine(cx, b - 28, cx, b + 22, 6.0f);
    }
    const auto& guides = editor.guides.get();
    if (!guides.isEmpty())
    {
        g.setColour(overlay_display::snapGuide);
        g.fillPath(guides);
    }
}
