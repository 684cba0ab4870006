// The composition editor: its height, the template menu and what its answers write, the guard
// on structural edits, one button per used layer with the template's names, selection and
// hovering, deletes and moves answered at once by the console, media drops, and the borders
// section with its swatches and size.
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "support/PopupMenus.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The panel is built on the session, working scene and dialogues that SceneEditorRig provides. As
// a member of the derived struct it is constructed after them and destroyed before them, so the
// references it was given stay valid for its whole life.
struct CompositionRig : SceneEditorRig
{
    CompositionPanel panel { *session, workingScene, dialogues };

    CompositionRig()
    {
        panel.setSize(214, 400);
        panel.target.set(sceneEditorDesk);
    }
    // Shows the panel on the console's scene k with `count` used layers and layout `layout`.
    void showScene(int k, int count, int layout)
    {
        // The console's scene gets its layers, layout and selection before editScene takes it up,
        // and shown comes last, so the panel opens on a scene that is already complete.
        useLayers(k, count);
        console().scenes[(size_t) k].layout.set(layout);
        console().selection.set(k);
        editScene(k);
        panel.shown.set(true);
    }
    juce::StringArray labels() const
    {
        // Lists the buttons from top to bottom as "layerIndex:label:text". In a custom layout the
        // label is empty, so layer 0 fed by an input named Desk reads "0::Desk".
        juce::StringArray out;
        std::vector<CompositionPanel::LayerButton*> byPlace(panel.layerButtons.size());
        // Sorting by place depends on the places being 0 to n - 1 without repeats. A repeated
        // place would leave one of the null slots unfilled, and the loop below would dereference
        // it.
        for (auto& b : panel.layerButtons)
            byPlace[(size_t) b->place.get()] = b.get();
        for (auto* b : byPlace)
            out.add(juce::String(b->layerIndex) + ":" + b->label + ":" + b->getButtonText());
        return out;
    }
};

CambrelLayouts threeTemplates()
{
    // One group with two layouts: index 0 has the single rectangle FULL, index 1 has MAIN, LEFT
    // and RIGHT in that order.
    CambrelLayouts layouts;
    CambrelLayoutGroup group;
    group.name = "PIP";
    CambrelLayout one;
    one.rectangles.resize(1);
    one.rectangles[0].name = "FULL";
    CambrelLayout three;
    three.rectangles.resize(3);
    three.rectangles[0].name = "MAIN";
    three.rectangles[1].name = "LEFT";
    three.rectangles[2].name = "RIGHT";
    group.layouts = { one, three };
    layouts.layoutGroups = { group };
    return layouts;
}

} // namespace

TEST(CompositionPanelLayout, AsksForTheHeightOfWhatItShows)
{
    struct Case
    {
        const char* what;
        int sceneIndex;
        int layers;
        int layout;
        int height;
    };
    // The sums show what each part costs: 33 per layer, 33 more in a custom layout or 19 + 1 + 75
    // in a template, then 98 with the borders section and 22 without it. The first case comes to 9
    // + 33 + 99 + 98 = 239.
    const Case cases[] = {
        { "custom, three layers, borders", 2, 3, -1, 9 + 33 + 33 * 3 + 98 },
        { "template, two layers, borders", 2, 2, 0, 9 + 19 + 1 + 75 + 33 * 2 + 98 },
        { "the layout: no borders", -1, 2, 1, 9 + 19 + 1 + 75 + 33 * 2 + 22 },
        { "custom, no layer", 5, 0, -1, 9 + 33 + 98 },
    };
    for (const auto& c : cases)
    {
        CompositionRig rig;
        if (c.sceneIndex >= 0)
            rig.showScene(c.sceneIndex, c.layers, c.layout);
        else
        {
            // Scene index -1 belongs to no console scene, so showScene would index the console's
            // scenes with -1. The working scene is filled directly instead; a layer counts as used
            // once it has a layerIndex other than -1.
            for (int i = 0; i < c.layers; ++i)
                rig.workingScene.scene.layers[(size_t) i].layerIndex.set(i);
            rig.workingScene.scene.layout.set(c.layout);
            rig.panel.shown.set(true);
        }
        EXPECT_EQ(rig.panel.height.get(), c.height) << c.what;
        EXPECT_EQ((int) rig.panel.layerButtons.size(), c.layers) << c.what;
        EXPECT_EQ(rig.panel.addButton.isVisible(), c.layout == -1) << c.what;
        EXPECT_EQ(rig.panel.selector->isVisible(), c.layout != -1) << c.what;
        EXPECT_EQ(rig.panel.bordersPanel->isVisible(), c.sceneIndex != -1) << c.what;
    }
}

TEST(CompositionPanelTemplates, NamesTheLayersFromTheTemplateLastLayerOnTopForAConsoleScene)
{
    const auto layouts = threeTemplates();
    // The last argument is the scene index. Scene 2 gets the template's names in reverse, while -1
    // keeps the order in which the template lists its rectangles.
    EXPECT_EQ(CompositionPanel::TemplateNames(layouts, 1, 2), (juce::StringArray { "RIGHT", "LEFT", "MAIN" }));
    EXPECT_EQ(CompositionPanel::TemplateNames(layouts, 1, -1), (juce::StringArray { "MAIN", "LEFT", "RIGHT" }));
    // Layout -1 is the custom one and 7 lies past the two templates. Both give an empty list
    // instead of an out-of-range access.
    EXPECT_EQ(CompositionPanel::TemplateNames(layouts, -1, 2), juce::StringArray());
    EXPECT_EQ(CompositionPanel::TemplateNames(layouts, 7, 2), juce::StringArray());
    // Comparing addresses shows that the result points into the layouts passed in and is no copy,
    // so that object has to outlive the pointer.
    EXPECT_EQ(CompositionPanel::FindLayout(layouts, 1), &layouts.layoutGroups[0].layouts[1]);
}

TEST(CompositionPanelTemplates, TheMenuAnswerWritesTheLayoutAndForTheLayoutAlsoItsTemplate)
{
    struct Case
    {
        const char* what;
        int sceneIndex;
        bool relinking;
        int result;
        int layout;
        int pipLayoutType;
    };
    // A template's answer is its layout index plus one, because 0 is what a dismissed menu
    // returns: answer 3 writes layout 2, answer 4 writes layout 3. Custom has a result value of
    // its own and writes -1.
    const Case cases[] = {
        { "a template for scene 2", 2, false, 3, 2, 0 },
        { "custom for scene 2", 2, false, CompositionPanel::customResult, -1, 0 },
        { "dismissed", 2, false, 0, 1, 0 },
        { "a template for the layout", -1, false, 4, 3, 3 },
        { "a template while the builder relinks", -1, true, 4, 3, 0 },
    };
    for (const auto& c : cases)
    {
        CompositionRig rig;
        rig.workingScene.sceneIndex.set(c.sceneIndex);
        // No case that chooses an entry expects layout 1, so a written answer can be told from a
        // dismissal, which must leave the 1 in place.
        rig.workingScene.scene.layout.set(1);
        // With the flag set, answer 4 still writes layout 3 but leaves pipLayoutType at 0. With it
        // clear and scene index -1, both become 3.
        rig.workingScene.relinking = c.relinking;
        auto& selector = *rig.panel.selector;
        // OnResult is called without a menu on screen, so the open flag is set by hand. Each
        // answer has to clear it, the dismissal included.
        selector.menuOpen.set(true);
        selector.OnResult(c.result);
        EXPECT_EQ(rig.workingScene.scene.layout.get(), c.layout) << c.what;
        EXPECT_EQ(rig.console().pipLayoutType.get(), c.pipLayoutType) << c.what;
        EXPECT_FALSE(selector.menuOpen.get()) << c.what;
    }
}

TEST(CompositionPanelTemplates, CustomIsOfferedOnlyWhileAConsoleSceneIsSelected)
{
    // The values probe the edges of the range 0 to 6: both ends, the neighbours -1 and 7, and two
    // of the negative numbers that stand for selections other than scenes.
    for (const int selection : { -1, 0, 6, 7, -63, -1062 })
    {
        CompositionRig rig;
        rig.console().selection.set(selection);
        // The menu is kept in a local because the iterator refers to it and would dangle on a
        // temporary. The iterator does not enter submenus by default, so the entry has to be at
        // the top level.
        const auto menu = rig.panel.selector->BuildMenu();
        bool custom = false;
        for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
            custom = custom || it.getItem().itemID == CompositionPanel::customResult;
        EXPECT_EQ(custom, selection >= 0 && selection <= 6) << selection;
    }
}

TEST(CompositionPanelGuard, RefusesStructuralEditsFor500MsAfterEachRequest)
{
    CompositionRig rig;
    // Two layers stay below the limit of five, so the add button starts enabled and what disables
    // it next is the guard, not the count.
    rig.showScene(1, 2, -1);
    int added = 0;
    rig.console().scenes[1].addLayerRequest.connect([&added] { ++added; });
    ASSERT_TRUE(rig.panel.addButton.isEnabled());
    // triggerClick posts the click instead of running it, so nothing has happened until
    // deliverPosted has worked through the queue.
    rig.panel.addButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(added, 1);
    EXPECT_FALSE(rig.panel.allowChanges.get());
    EXPECT_FALSE(rig.panel.addButton.isEnabled());
    EXPECT_NEAR(rig.panel.addButton.getAlpha(), 0.5f, 0.01f);
    EXPECT_FALSE(rig.panel.layerButtons[0]->deleteButton.isEnabled());
    // The guard runs on the rig's own clock, not on real time: at 499 ms it stays closed however
    // long the loop is pumped, and one more millisecond completes the 500.
    rig.clock().advance(499);
    pumpMessages(60);
    EXPECT_FALSE(rig.panel.allowChanges.get());
    rig.clock().advance(1);
    ASSERT_TRUE(pumpUntil([&rig] { return rig.panel.allowChanges.get(); }));
    EXPECT_TRUE(rig.panel.addButton.isEnabled());
    EXPECT_TRUE(rig.panel.layerButtons[0]->deleteButton.isEnabled());

    // Five layers are the most a user makes here.
    rig.useLayers(1, 5);
    // The list follows a change of layers through the message loop, hence the wait. The guard is
    // open again by now, so the add button is disabled by the count alone.
    ASSERT_TRUE(pumpUntil([&rig] { return rig.panel.layerButtons.size() == 5; }));
    EXPECT_FALSE(rig.panel.addButton.isEnabled());
}

TEST(CompositionPanelLayers, OneButtonPerUsedLayerNamedByItsSourceAndItsTemplatePlace)
{
    using T = MultiLayerSource::Type;
    CompositionRig rig;
    rig.console().videoSources[1].name.set("Desk");
    rig.console().mediaScenes[0].name.set("Intro");
    rig.showScene(2, 3, -1);
    auto& layers = rig.console().scenes[2].layers;
    // The type decides where the text comes from: videoInput 1 takes the name of videoSources[1],
    // mediaButton 0 that of mediaScenes[0], and mediaFile the last part of its path with the case
    // kept.
    layers[0].source.set({ T::videoInput, 1, "2" });
    layers[1].source.set({ T::mediaButton, 0, "1" });
    layers[2].source.set({ T::mediaFile, 0, "/sd/media/walk.MP4" });
    EXPECT_EQ(rig.labels(), (juce::StringArray { "0::Desk", "1::Intro", "2::walk.MP4" }));
    // Index 9 leads to no name, and the button falls back to a dash.
    layers[2].source.set({ T::videoInput, 9, "10" });
    EXPECT_EQ(rig.labels()[2], "2::-");
    // The layer's source stays the same here and just the name behind it changes. The button has
    // to follow the name too, and does so without any pumping.
    rig.console().videoSources[1].name.set("Stage");
    EXPECT_EQ(rig.labels()[0], "0::Stage");

    // Selection shows on the buttons only in a custom layout of a console scene.
    rig.workingScene.currentLayer.set(1);
    EXPECT_TRUE(rig.panel.layerButtons[1]->getToggleState());
    EXPECT_FALSE(rig.panel.layerButtons[0]->getToggleState());
    // onClick runs the handler directly, so its effect can be checked on the next line. In a
    // custom layout a click selects the layer.
    rig.panel.layerButtons[2]->onClick();
    EXPECT_EQ(rig.workingScene.currentLayer.get(), 2);

    // Hovering marks the layer for the preview.
    rig.panel.layerButtons[1]->hoverStarted();
    EXPECT_EQ(rig.workingScene.hoveredLayer.get(), 1);
    rig.panel.layerButtons[1]->hoverEnded();
    EXPECT_EQ(rig.workingScene.hoveredLayer.get(), -1);
}

TEST(CompositionPanelLayers, ACustomLayoutWithOneLayerShowsNoDragHandle)
{
    CompositionRig rig;
    rig.showScene(0, 1, -1);
    EXPECT_FALSE(rig.panel.layerButtons[0]->dragHandle.isVisible());
    rig.useLayers(0, 2);
    ASSERT_TRUE(pumpUntil([&rig] { return rig.panel.layerButtons.size() == 2; }));
    // The buttons are looked up again after the wait instead of being held by reference, since the
    // list may have been rebuilt and the old ones destroyed.
    EXPECT_TRUE(rig.panel.layerButtons[0]->dragHandle.isVisible());
    EXPECT_TRUE(rig.panel.layerButtons[1]->dragHandle.isVisible());
}

TEST(CompositionPanelLayers, ADeleteAnsweredAtOnceRebuildsTheListAfterTheClick)
{
    CompositionRig rig;
    rig.showScene(4, 3, -1);
    // The selected layer is also the one deleted below; a selection left at 2 would point to a
    // layer that is gone.
    rig.workingScene.currentLayer.set(2);
    auto& scene = rig.console().scenes[4];
    std::vector<int> deleted;
    size_t buttonsDuringTheAnswer = 0;
    // The console answers the request at once: the last layer goes, the rest keep their order.
    scene.deleteLayerRequest.connect([&](int k) {
        // This runs inside the click of the button being deleted. Rebuilding the list at this
        // point would destroy the button whose code is still on the stack, so the count is taken
        // after the layer has gone and must still be 3.
        deleted.push_back(k);
        scene.layers[2].layerIndex.set(-1);
        buttonsDuringTheAnswer = rig.panel.layerButtons.size();
    });
    auto* target = rig.panel.layerButtons[2].get();
    juce::Component::SafePointer<juce::Component> watch(target);
    target->deleteButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(deleted, std::vector<int> { 2 });
    EXPECT_EQ(buttonsDuringTheAnswer, 3u) << "no button is deleted inside its own click";
    EXPECT_EQ(rig.workingScene.currentLayer.get(), -1) << "the selected layer is cleared first";
    // The SafePointer turns null when its component is destroyed, which shows that the clicked
    // button itself went and was not merely hidden or reused.
    EXPECT_TRUE(pumpUntil([&rig, &watch] { return rig.panel.layerButtons.size() == 2 && watch == nullptr; }));
}

TEST(CompositionPanelLayers, DraggingAButtonPastItsNeighbourAsksToMoveTheLayer)
{
    CompositionRig rig;
    rig.showScene(3, 3, -1);
    std::vector<std::pair<int, int>> moves;
    // The handler records the move and leaves the scene as it is. The layers do not change, so the
    // references to buttons taken below stay valid.
    rig.console().scenes[3].moveLayerRequest.connect([&moves](std::pair<int, int> m) { moves.push_back(m); });
    auto& first = *rig.panel.layerButtons[0];
    // Places are 33 pixels apart from y 9, so the three buttons start at 9, 42 and 75.
    EXPECT_EQ(first.getY(), 9);
    // Released where it started: nothing moves, and the button goes back to its place.
    first.dragging.set(true);
    // Setting dragging to true is the grab, setTopLeftPosition the movement and false the release.
    // At y 12 the button has not reached the next place at 42.
    first.setTopLeftPosition(0, 12);
    first.dragging.set(false);
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(first.getY(), 9);

    // Down past the second button: the second opens a gap above.
    first.dragging.set(true);
    first.setTopLeftPosition(0, 30);
    first.setTopLeftPosition(0, 50);
    // At y 50 the dragged button is past the second place, so its neighbour moves to place 0
    // during the drag. The request itself waits for the release.
    EXPECT_EQ(rig.panel.layerButtons[1]->place.get(), 0);
    EXPECT_EQ(rig.panel.layerButtons[1]->getY(), 9);
    first.dragging.set(false);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(0, 1));
    EXPECT_FALSE(rig.panel.allowChanges.get());

    // Up from the bottom to the top.
    moves.clear();
    auto& last = *rig.panel.layerButtons[2];
    last.dragging.set(true);
    last.setTopLeftPosition(0, 60);
    // One drag across two places has to give one request with the final place, not one for each
    // place passed: layer 2 to place 0.
    last.setTopLeftPosition(0, 2);
    last.dragging.set(false);
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(2, 0));
}

// A screen reader has no pointer to show a layer's edit and delete actions under, nor to drag its
// handle with: the layer's menu does each as its click or the drag's end does.
TEST(CompositionPanelLayers, AScreenReaderEditsDeletesAndMovesALayerFromItsMenu)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    CompositionRig rig;
    rig.showScene(3, 3, -1);
    // JUCE gives accessibility handlers to components that have a native window, so the panel has
    // to be on the desktop before the menus can be asked for.
    rig.panel.addToDesktop(0);
    rig.panel.setVisible(true);
    auto& scene = rig.console().scenes[3];
    std::vector<std::pair<int, int>> moves;
    std::vector<int> deleted;
    scene.moveLayerRequest.connect([&moves](std::pair<int, int> m) { moves.push_back(m); });
    scene.deleteLayerRequest.connect([&deleted](int k) { deleted.push_back(k); });

    // The menu's items, "+" enabled or "-" not, after the screen reader's show-menu on layer k;
    // `take` pressed as a screen reader presses it.
    const auto menuOf = [&](int k, const juce::String& take) {
        juce::StringArray items;
        auto* handler = rig.panel.layerButtons[(size_t) k]->getAccessibilityHandler();
        // Returning the empty list makes the caller's comparison fail with a readable difference
        // instead of crashing on a null handler.
        if (handler == nullptr || ! handler->getActions().invoke(juce::AccessibilityActionType::showMenu))
            return items;
        juce::Component* menu = nullptr;
        if (! pumpUntil([&] { return (menu = shownPopupMenu()) != nullptr; }))
            return items;
        // The item is remembered and pressed after the loop, because a press closes the menu and
        // could destroy the items still being walked.
        juce::AccessibilityHandler* chosen = nullptr;
        for (auto* item : menuItems(*menu))
            if (auto* h = item->getAccessibilityHandler())
            {
                items.add((h->getActions().contains(juce::AccessibilityActionType::press) ? "+" : "-") + h->getTitle());
                if (h->getTitle() == take)
                    chosen = h;
            }
        // An empty `take` matches no title, so the menu is just read and then dismissed.
        if (chosen != nullptr)
            chosen->getActions().invoke(juce::AccessibilityActionType::press);
        else
            juce::PopupMenu::dismissAllActiveMenus();
        // The old menu has to be gone before the next call, which could otherwise take it for its
        // own. The chosen result arrives as a message, so deliverPosted runs it before the caller
        // looks at the requests.
        pumpUntil([] { return shownPopupMenu() == nullptr; });
        deliverPosted();
        return items;
    };

    // The top layer cannot go up; "Move down" is the drag to the second place.
    EXPECT_EQ(menuOf(0, "Move down").joinIntoString(", "), "+Edit source, +Delete layer, -Move up, +Move down");
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0], std::make_pair(0, 1));
    EXPECT_FALSE(rig.panel.allowChanges.get());
    // While the console has not answered, nothing structural is offered, as the buttons are disabled.
    EXPECT_EQ(menuOf(2, {}).joinIntoString(", "), "-Edit source, -Delete layer, -Move up, -Move down");
    // The move has closed the guard, so the clock must pass 500 ms before the next item can be
    // chosen.
    rig.clock().advance(500);
    ASSERT_TRUE(pumpUntil([&rig] { return rig.panel.allowChanges.get(); }));

    // The bottom layer cannot go down; "Move up" is the drag to the place above.
    EXPECT_EQ(menuOf(2, "Move up").joinIntoString(", "), "+Edit source, +Delete layer, +Move up, -Move down");
    ASSERT_EQ(moves.size(), 2u);
    // The list was not cleared, so this is its second entry: layer 2 goes to place 1, a single
    // step, not to the top.
    EXPECT_EQ(moves[1], std::make_pair(2, 1));
    rig.clock().advance(500);
    ASSERT_TRUE(pumpUntil([&rig] { return rig.panel.allowChanges.get(); }));
    menuOf(1, "Delete layer");
    EXPECT_EQ(deleted, std::vector<int> { 1 });
    EXPECT_FALSE(rig.panel.allowChanges.get());

    // From the keyboard: Shift+F10 on the layer's button.
    EXPECT_TRUE(rig.panel.layerButtons[0]->keyPressed(juce::KeyPress(juce::KeyPress::F10Key, juce::ModifierKeys::shiftModifier, 0)));
    EXPECT_TRUE(pumpUntil([] { return shownPopupMenu() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(pumpUntil([] { return shownPopupMenu() == nullptr; }));

    // Not while the scene has a template: its layers are its places, as no handle or action shows.
    rig.console().scenes[3].layout.set(0);
    pumpMessages(20);
    EXPECT_EQ(menuOf(0, {}).joinIntoString(", "), "-Edit source, -Delete layer, -Move up, -Move down");
    rig.panel.removeFromDesktop();
}

TEST(CompositionPanelLayers, TakesOnlyPicturesAndVideoClipsFromTheMediaLibrary)
{
    using Button = CompositionPanel::LayerButton;
    struct Case
    {
        juce::var description;
        bool accepted;
    };
    // The prefix has to match in exact case while the extension may be in either:
    // "ZBLMEDIA#LOGO.PNG" passes and "zblmedia#walk.mp4" does not. A value that is no string, such
    // as 7, is refused too.
    const Case cases[] = {
        { "ZBLMEDIA#walk.mp4", true },   { "ZBLMEDIA#LOGO.PNG", true }, { "ZBLMEDIA#a.jpeg", true },
        { "ZBLMEDIA#b.JPG", true },      { "ZBLMEDIA#talk.wav", false }, { "walk.mp4", false },
        { "zblmedia#walk.mp4", false },  { juce::var(7), false },        { "ZBLMEDIA#notes.txt", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(Button::AcceptsDescription(c.description), c.accepted) << c.description.toString();

    using T = MultiLayerSource::Type;
    CompositionRig rig;
    rig.showScene(1, 2, -1);
    auto& layers = rig.console().scenes[1].layers;
    // Dragged over a button, the item's name shows on it on the drop highlight; leaving restores.
    auto& button = *rig.panel.layerButtons[1];
    juce::Component source;
    const juce::DragAndDropTarget::SourceDetails item(juce::var("ZBLMEDIA#logo.png"), &source, {});
    button.itemDragEnter(item);
    EXPECT_EQ(button.getButtonText(), "logo.png");
    EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId).getARGB(), 0xFF6C6C6Cu);
    button.itemDragExit(item);
    EXPECT_EQ(button.getButtonText(), "-");
    EXPECT_EQ(button.findColour(juce::TextButton::buttonColourId).getARGB(), 0xFF000000u);
    button.itemDragEnter(item);
    // The drop writes what follows the "#", so the layer first holds the bare name "logo.png".
    // SetLayerFile below then puts the full path in its place.
    button.itemDropped(item);
    EXPECT_EQ(layers[1].source.get(), (MultiLayerSource { T::mediaFile, 0, "logo.png" }));
    EXPECT_TRUE(button.dropPath.isEmpty());
    rig.panel.SetLayerFile(1, "/sd/media/logo.png");
    EXPECT_EQ(layers[1].source.get(), (MultiLayerSource { T::mediaFile, 0, "/sd/media/logo.png" }));
    // Layer 1 holds a picture, so this is the scene's first clip and is accepted. It is also what
    // makes the next one the second.
    rig.panel.SetLayerFile(0, "/sd/media/a.mp4");
    EXPECT_EQ(layers[0].source.get(), (MultiLayerSource { T::mediaFile, 0, "/sd/media/a.mp4" }));
    // A second clip is refused with the notice, which the overlay shows.
    rig.panel.SetLayerFile(1, "/sd/media/b.mp4");
    EXPECT_EQ(layers[1].source.get(), (MultiLayerSource { T::mediaFile, 0, "/sd/media/logo.png" }));
    ASSERT_TRUE(rig.dialogues.isVisible());
    EXPECT_EQ(rig.dialogues.messageEditor.getText(), "ONLY ONE VIDEO CLIP PER SCENE");
    EXPECT_EQ(rig.dialogues.okButton.getButtonText(), "DISMISS");
    EXPECT_FALSE(rig.dialogues.cancelButton.isVisible());
}

TEST(CompositionBorders, SwitchSizeAndColourTheScenesBorders)
{
    CompositionRig rig;
    rig.showScene(2, 1, -1);
    auto& borders = *rig.panel.bordersPanel;
    auto& scene = rig.console().scenes[2];
    EXPECT_FALSE(borders.colourButton.isEnabled());
    EXPECT_FALSE(borders.sizeSpinner.isEnabled());
    borders.applyToggle.on.set(true);
    EXPECT_TRUE(scene.borderEnable.get());
    EXPECT_TRUE(borders.sizeSpinner.isEnabled());
    // The link works in both directions: the toggle wrote to the scene above, and here the scene
    // writes back to the toggle.
    scene.borderEnable.set(false);
    EXPECT_FALSE(borders.applyToggle.on.get());
    scene.borderEnable.set(true);

    // The size is held while it is dragged, not while it is typed.
    borders.sizeSpinner.mouseDown(mouseEventAt(borders.sizeSpinner.caption, { 3.0f, 5.0f }));
    EXPECT_TRUE(scene.borderHold.get());
    borders.sizeSpinner.mouseDrag(mouseEventAt(borders.sizeSpinner.caption, { 6.0f, 5.0f }));
    // The size reaches the scene while the mouse is still down; the hold flag stays true from
    // mouseDown until mouseUp.
    EXPECT_EQ(scene.borderSize.get(), 5);
    borders.sizeSpinner.mouseUp(mouseEventAt(borders.sizeSpinner.caption, { 6.0f, 5.0f }));
    EXPECT_FALSE(scene.borderHold.get());
    // Values above the range are clamped, so 250 arrives as 100.
    borders.sizeSpinner.SetValue(250);
    EXPECT_EQ(scene.borderSize.get(), 100);

    // Swatches: the colour's swatch is framed; one outside the palette frames none.
    auto& picker = borders.picker;
    // No swatch is framed until the colour first changes.
    for (auto& s : picker.swatches)
        EXPECT_FALSE(s->selected.get());
    scene.borderColour.set(juce::Colour(0xff000000u));
    scene.borderColour.set(juce::Colour(0xff2c2c2cu));
    for (size_t i = 0; i < picker.swatches.size(); ++i)
        EXPECT_EQ(picker.swatches[i]->selected.get(), i == 18) << i;
    EXPECT_EQ(borders.colourButton.offColour.getARGB(), 0xff2c2c2cu);
    // No other swatch takes over the frame here, so the one on swatch 18 has to be removed for its
    // own sake.
    scene.borderColour.set(juce::Colour(0xff123456u));
    for (auto& s : picker.swatches)
        EXPECT_FALSE(s->selected.get());
    picker.swatches[6]->triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(scene.borderColour.get().getARGB(), 0xff01cc63u);
    EXPECT_TRUE(picker.swatches[6]->selected.get());
}

TEST(CompositionBorders, TheSwatchCallOutFramesTheSelectedSwatchInTheAccentColour)
{
    CompositionRig rig;
    rig.showScene(2, 1, -1);
    auto& picker = rig.panel.bordersPanel->picker;
    EXPECT_EQ(picker.getBounds().getWidth(), 244);
    // Five swatches to a row, 47 pixels apart across and 46 down, from (14, 20). Swatch 19 is
    // column 4 of row 3: x = 14 + 4 * 47 = 202, y = 20 + 3 * 46 = 158. With its 28 pixels and a
    // margin of 14 the width is 244.
    const juce::Rectangle<int> expected[] = { { 14, 20, 28, 28 }, { 61, 20, 28, 28 }, { 14, 66, 28, 28 },
                                              { 202, 158, 28, 28 } };
    const size_t which[] = { 0, 1, 5, 19 };
    for (size_t i = 0; i < std::size(which); ++i)
        EXPECT_EQ(picker.swatches[which[i]]->getBounds(), expected[i]) << which[i];
    rig.console().scenes[2].borderColour.set(juce::Colour(0xff000000u));
    rig.console().scenes[2].borderColour.set(juce::Colour(0xff2c2c2cu));
    const auto image = rig.snapshot(picker, "swatches");
    const auto framed = picker.swatches[18]->getBounds();
    // The corner pixel belongs to the frame and the centre to the swatch's own colour, so the two
    // probes tell a frame from a fill. Swatch 17, unframed, must not show the accent colour at its
    // corner.
    EXPECT_TRUE(pixelIs(image, framed.getX(), framed.getY(), 0xFF1FD6EF, "swatches"));
    EXPECT_TRUE(pixelIs(image, framed.getCentreX(), framed.getCentreY(), 0xFF2C2C2C, "swatches"));
    const auto plain = picker.swatches[17]->getBounds();
    EXPECT_TRUE(pixelIs(image, plain.getX(), plain.getY(), 0xFF9C9C9C, "swatches"));
    EXPECT_TRUE(pixelIs(image, 2, 100, 0xFF383838, "swatches"));
}

TEST(CompositionPanelTemplates, APressInTheChoosersTopTwentyPixelsOpensNothing)
{
    CompositionRig rig;
    rig.showScene(0, 2, 0);
    auto& selector = *rig.panel.selector;
    ASSERT_TRUE(selector.isVisible());
    // Both presses are at x 40, so the height decides: 19.4 still lies in the top twenty pixels,
    // 30 is below them.
    selector.mouseDown(mouseEventAt(selector, { 40.0f, 19.4f }));
    EXPECT_FALSE(selector.menuOpen.get());
    selector.mouseDown(mouseEventAt(selector, { 40.0f, 30.0f }));
    EXPECT_TRUE(selector.menuOpen.get());
    // Dismissed: nothing is written, and the arrow closes again.
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(pumpUntil([&selector] { return ! selector.menuOpen.get(); }));
    EXPECT_EQ(rig.console().scenes[0].layout.get(), 0);
}

TEST(CompositionPanelLayers, InATemplateAClickOpensThePickerAndMarksItsLayerWhileItIsOpen)
{
    CompositionRig rig;
    rig.showScene(0, 2, 0);
    ASSERT_EQ(rig.panel.layerButtons.size(), 2u);
    // In a template the buttons show no selection, and the last layer is on top.
    EXPECT_EQ(rig.panel.layerButtons[1]->place.get(), 0);
    rig.panel.layerButtons[1]->onClick();
    EXPECT_TRUE(rig.panel.sourcePicker->shown.get());
    // The current layer is set just for the time the picker is open. Closing it without a choice
    // puts back -1 and leaves the layer's source at its default.
    EXPECT_EQ(rig.workingScene.currentLayer.get(), 1);
    EXPECT_FALSE(rig.panel.layerButtons[1]->getToggleState());
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(pumpUntil([&rig] { return ! rig.panel.sourcePicker->shown.get(); }));
    EXPECT_EQ(rig.workingScene.currentLayer.get(), -1);
    EXPECT_EQ(rig.console().scenes[0].layers[1].source.get(), MultiLayerSource {});
}

TEST(CompositionBorders, TheColourButtonOpensTheSwatchesInACallOutThatASwatchCloses)
{
    CompositionRig rig;
    rig.showScene(2, 1, -1);
    rig.console().scenes[2].borderEnable.set(true);
    rig.panel.setBounds(100, 100, 214, 400);
    rig.panel.addToDesktop(0);
    rig.panel.setVisible(true);
    auto& borders = *rig.panel.bordersPanel;
    auto& picker = borders.picker;
    borders.colourButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&picker] { return picker.isShowing(); }));
    auto* box = picker.findParentComponentOfClass<juce::CallOutBox>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getComponentID(), "noBgStyle");
    // Opening it again closes the box that holds it first.
    borders.OpenPicker();
    // The old box may be destroyed by now, so its pointer is compared and not dereferenced. A
    // different parent box shows that the picker was moved into a new one.
    ASSERT_TRUE(pumpUntil([&picker, box] { return picker.isShowing() && picker.findParentComponentOfClass<juce::CallOutBox>() != box; }));
    picker.swatches[9]->triggerClick();
    ASSERT_TRUE(pumpUntil([&picker] { return ! picker.isShowing(); }));
    EXPECT_EQ(rig.console().scenes[2].borderColour.get().getARGB(), 0xffe44234u);
    rig.panel.removeFromDesktop();
}
