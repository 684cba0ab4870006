// What the scene editor's panels are built on in headless tests: a session holding one video
// console (whose record a test fills and reads), the scene builder's working copies, the
// confirmation overlay, and mouse events made by hand.
#pragma once

#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "videoconsole/model/CambrelInfoLinks.h"

#include "support/PageRig.h"

namespace tessiv::test {

inline const BaseSessionInfo::UID sceneEditorDesk { BaseSessionInfo::Cambrel, 0x7F000001u };

struct SceneEditorRig : PageRig
{
    SessionInfo& entry = Hold(0, sceneEditorDesk);
    Property_Base<BaseSessionInfo::UID> target;
    SceneWithLayer workingScene;
    MediaSceneWithIndex workingMedia;
    OverlaySceneWithIndex workingOverlay;
    CambrelInfo::VideoSource workingVideoInput;
    ConnectionList links;
    CambrelDialogues dialogues;

    CambrelInfo& console() { return entry.cambrelInfo.cambrel; }
    platform::FakeClock& clock() { return rig.clock; }

    // Layers 0..count-1 of the console's scene k in use, the rest not.
    void useLayers(int k, int count)
    {
        for (int i = 0; i < CambrelInfo::Scene::numLayers; ++i)
            console().scenes[(size_t) k].layers[(size_t) i].layerIndex.set(i < count ? i : -1);
    }
    // The working scene linked to the console's scene k, as the scene builder links it.
    void editScene(int k)
    {
        workingScene.sceneIndex.set(k);
        chain(console().scenes[(size_t) k], workingScene.scene, &links);
    }
};

// A press, drag or release at `where` (in `on`'s coordinates) as `on` receives it.
inline juce::MouseEvent mouseEventAt(juce::Component& on, juce::Point<float> where,
                                     juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent(source, where, mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &on, &on, now, where, now, 1, false);
}

} // namespace tessiv::test
