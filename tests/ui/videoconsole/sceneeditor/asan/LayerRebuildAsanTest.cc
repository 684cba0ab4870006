// The composition editor's layer list under AddressSanitizer: a console that answers delete and
// move requests at once rebuilds the list from inside the click or the release of a layer's own
// button. The rebuild must wait until that handler has returned; a use of a deleted button is
// reported here as an error.
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "support/MessageLoop.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

TEST(LayerRebuildUnderAsan, RequestsAnsweredAtOnceLeaveNoButtonUsedAfterItsDeletion)
{
    SceneEditorRig rig;
    CompositionPanel panel { *rig.session, rig.workingScene, rig.dialogues };
    panel.setSize(214, 400);
    panel.target.set(sceneEditorDesk);
    rig.useLayers(2, 4);
    rig.console().scenes[2].layout.set(-1);
    rig.console().selection.set(2);
    rig.editScene(2);
    panel.shown.set(true);
    ASSERT_EQ(panel.layerButtons.size(), 4u);

    auto& scene = rig.console().scenes[2];
    // The console drops the last layer for a delete, and renumbers every layer for a move.
    scene.deleteLayerRequest.connect([&](int) {
        for (int i = CambrelInfo::Scene::numLayers; --i >= 0;)
            if (scene.layers[(size_t) i].layerIndex.get() != -1)
            {
                scene.layers[(size_t) i].layerIndex.set(-1);
                break;
            }
    });
    scene.moveLayerRequest.connect([&](std::pair<int, int>) {
        for (auto& layer : scene.layers)
        {
            const int k = layer.layerIndex.get();
            if (k == -1)
                continue;
            layer.layerIndex.set(-1);
            layer.layerIndex.set(k);
        }
    });

    panel.layerButtons[3]->deleteButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return panel.layerButtons.size() == 3; }));

    rig.clock().advance(500);
    ASSERT_TRUE(pumpUntil([&] { return panel.allowChanges.get(); }));
    auto& dragged = *panel.layerButtons[0];
    dragged.dragging.set(true);
    dragged.setTopLeftPosition(0, 30);
    dragged.setTopLeftPosition(0, 50);
    // The release ends the drag: the move goes out, the console answers, and the button that is
    // being released is still there when its own handler carries on.
    dragged.mouseUp(mouseEventAt(dragged, { 3.0f, 3.0f }));
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(pumpUntil([&] { return panel.layerButtons.size() == 3 && panel.layerButtons[0]->getY() == 9; }));
}
