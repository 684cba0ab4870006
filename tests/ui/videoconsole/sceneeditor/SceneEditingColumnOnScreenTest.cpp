// The editing column as a user meets it: the application under openbox finds a simulated
// console on the loopback; xdotool opens the scene builder from the console's tile and presses
// the pad of scene A, whose name the column shows; it picks another template in the composition
// editor's menu and renames the scene, and the console receives both; the scene's delete asks,
// and "CANCEL" sends nothing.
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"

#include "support/AppOnScreen.h"
#include "support/OwnDisplay.h"
#include "support/VideoConsoleOnScreen.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

// The pop-up menu window that came after the `before` desktop windows, if any.
juce::Component* newestMenu(int before)
{
    auto& desktop = juce::Desktop::getInstance();
    const int n = desktop.getNumComponents();
    return n > before ? desktop.getComponent(n - 1) : nullptr;
}

} // namespace

TEST(SceneEditingColumnOnScreen, ThePadShowsTheScenesNameATemplateAndANameReachTheConsoleAndCancelKeepsTheScene)
{
    if (! runOnOwnDisplay(true))
        return;
    LoopbackConsoleNetwork network;
    SimulatedVideoConsole console;
    console.setDeviceName("Studio Desk");
    console.setShow("<ZblShow name=\"Concert\"><Scenes><Scene name=\"Wide\" layout=\"1\"><VideoLayers>"
                    "<Layer source=\"1\"/><Layer source=\"2\"/></VideoLayers></Scene></Scenes></ZblShow>");
    console.setLayouts("<PipLayouts><LayoutGroup name=\"PiP\">"
                       "<Layout><Rectangle name=\"Back\"/><Rectangle name=\"Front\"/></Layout>"
                       "<Layout><Rectangle name=\"Left\"/><Rectangle name=\"Right\"/></Layout>"
                       "</LayoutGroup></PipLayouts>");
    network.answerAs("Studio Desk", "ZBL-0068", "1.2.0.900");
    AppOnScreen app;
    findVideoConsoleOnLoopback(app, network, console.port());
    ASSERT_TRUE(app.start());
    auto* page = showConsolePage(app, "ZBL-0068");
    ASSERT_NE(page, nullptr);
    auto* window = openSceneBuilder(app, *page);
    ASSERT_NE(window, nullptr);
    // The scene builder draws with OpenGL: the pointer keeps moving, so no input waits unseen.
    const KeepsPointerMoving moving(app.x);
    auto& builder = *window->content;
    auto& column = *builder.controlPanel;

    // Scene A, selected with its pad: the column shows its caption and name, and its layers.
    app.click(*builder.pads->scenePads[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return column.nameEditor.isShowing() && column.nameEditor.name.get() == "Wide"; }))
        << app.screenshot("no-scene-name").getFullPathName();
    EXPECT_EQ(column.nameCaption.getText(), "SCENE A");
    auto& composition = *column.compositionPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return composition.isShowing() && composition.layerButtons.size() == 2; }))
        << app.screenshot("no-layers").getFullPathName();

    // The second template of the "PiP" group, from the chooser's menu and its sub-menu.
    const int windowsBefore = juce::Desktop::getInstance().getNumComponents();
    app.click(*composition.selector);
    juce::Component* menu = nullptr;
    ASSERT_TRUE(pollWhilePumping([&] { return (menu = newestMenu(windowsBefore)) != nullptr && app.x.mapped(*menu); }))
        << app.screenshot("no-template-menu").getFullPathName();
    ASSERT_GE(menu->getNumChildComponents(), 1);
    app.x.click(*menu->getChildComponent(0));
    juce::Component* sub = nullptr;
    ASSERT_TRUE(pollWhilePumping([&] {
        return (sub = newestMenu(windowsBefore + 1)) != nullptr && app.x.mapped(*sub) && sub->getNumChildComponents() >= 2;
    })) << app.screenshot("no-template-sub-menu").getFullPathName();
    // A menu takes no release in the first 250 ms after it opens (JUCE's own guard, on the real
    // clock): on a quick machine the first click can land inside it, so click again while the
    // sub-menu is still open and the console has heard nothing.
    bool heard = false;
    for (int attempt = 0; attempt < 10 && ! heard; ++attempt)
    {
        if (attempt > 0 && (sub = newestMenu(windowsBefore + 1)) == nullptr)
            break;
        app.x.click(*sub->getChildComponent(1));
        heard = pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/layout", "2"); }, 1000);
    }
    EXPECT_TRUE(heard || pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/layout", "2"); }))
        << "the console did not receive the template; " << app.screenshot("no-layout").getFullPathName();
    EXPECT_EQ(builder.workingScene.scene.layout.get(), 1);

    // The name, typed into the column's name editor.
    app.click(column.nameEditor);
    ASSERT_TRUE(pollWhilePumping([&] { return column.nameEditor.editing.get(); }))
        << app.screenshot("no-name-editing").getFullPathName();
    app.x.run({ app.x.xdotool, "key", "ctrl+a" });
    app.x.run({ app.x.xdotool, "type", "--delay", "30", "Finale" });
    app.x.run({ app.x.xdotool, "key", "Return" });
    EXPECT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/name", "Finale"); }))
        << "the console did not receive the name; " << app.screenshot("no-name").getFullPathName();

    // The scene's delete asks; "CANCEL" sends nothing and the console keeps its layers.
    ASSERT_TRUE(pollWhilePumping([&] { return column.deleteButton.isShowing(); }));
    app.click(column.deleteButton);
    auto& dialogues = *builder.dialogues;
    ASSERT_TRUE(pollWhilePumping([&] { return dialogues.isShowing() && dialogues.cancelButton.isShowing(); }))
        << app.screenshot("no-question").getFullPathName();
    EXPECT_EQ(dialogues.messageEditor.getText(), "ARE YOU SURE YOU WANT TO DELETE\n'Finale'?");
    app.click(dialogues.cancelButton);
    ASSERT_TRUE(pollWhilePumping([&] { return ! dialogues.isVisible(); }));
    // A later write marks where the console's messages stand: nothing asked to clear before it.
    builder.workingScene.scene.name.set("Encore");
    ASSERT_TRUE(pollWhilePumping([&] { return consoleHeard(console, "/show/scene/1/name", "Encore"); }));
    for (const auto& m : console.received())
        EXPECT_NE(m.address, "/show/clearScene");
    EXPECT_EQ(composition.layerButtons.size(), 2u);
    EXPECT_FALSE(column.deletedPanel.isVisible());
    window->closeButtonPressed();
}
