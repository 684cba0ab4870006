// The editing column: its header, toggles and buttons for every UI mode and selection, the
// radio group of the toggles, the delete question and its request, the saved and deleted
// confirmations on the session's clock, move mode, the empty scene's choice and the input
// source assignment with its question.
#include "ui/videoconsole/CambrelLookAndFeel.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "ui/videoconsole/sceneeditor/ControlPanel.h"

#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using Mode = UIVideoModeType;

// The mode, the two flags and the drop signal are declared before the column because it is
// constructed from them. Members are destroyed in reverse order, so the column goes first and
// never outlives what it refers to.
struct ColumnRig : SceneEditorRig
{
    Property_Base<UIVideoModeType> mode { Mode::Idle };
    Property_Base<bool> reassign { false };
    Property_Base<bool> inspect { false };
    sigslot::signal_st<std::pair<int, juce::String>> drops;
    ControlPanel column { *session,       target,  workingScene, workingVideoInput, workingMedia, workingOverlay,
                          mode,           reassign, inspect,     drops,             dialogues };

    ColumnRig()
    {
        // The width of 232 leaves 214 for the toggles and buttons between margins of 9. The
        // expected rectangles in the layout test are worked out from this size.
        column.setSize(232, 544);
        target.set(sceneEditorDesk);
    }
    // What the console has selected, and the mode the scene builder derives for it.
    void select(int selection, Mode m)
    {
        // UpdateTitle is called explicitly, so the header is worked out again even when neither
        // the selection nor the mode differs from before.
        console().selection.set(selection);
        mode.set(m);
        column.UpdateTitle();
    }
    // Which toggles show, in column order, as their texts.
    juce::String visibleToggles() const
    {
        juce::StringArray shown;
        // isVisible reports a component's own flag and does not ask whether its parents are on
        // screen, so these helpers work without a window.
        for (const auto& t : column.toggles)
            if (t->isVisible())
                shown.add(t->text.get());
        return shown.joinIntoString(",");
    }
    // Reduces the header to one string: the plain title wins, then the name editor as "caption:
    // name", and "-" means that neither shows.
    juce::String header() const
    {
        if (column.titleLabel.isVisible())
            return column.titleLabel.getText();
        if (column.nameEditor.isVisible())
            return column.nameCaption.getText() + ": " + column.nameEditor.name.get();
        return "-";
    }
    juce::String buttons() const
    {
        juce::StringArray shown;
        // The order is that of this list, not of the positions on screen, so the expected strings
        // read "DELETE,REASSIGN" although REASSIGN is placed above DELETE.
        for (auto* b : { &column.deleteButton, &column.cancelButton, &column.reassignButton })
            if (b->isVisible())
                shown.add(b->getButtonText());
        return shown.joinIntoString(",");
    }
};

} // namespace

TEST(ControlPanelTitle, FollowsTheModeAndTheSelection)
{
    struct Case
    {
        const char* what;
        int selection;
        Mode mode;
        int sceneIndex, mediaIndex, overlayIndex;
        bool move;
        juce::String mediaPath;
        juce::String header, toggles, buttons;
        bool newSceneMessage;
    };
    // The selection numbers follow a pattern: camera input n is n - 66, so -63 is input 3 and -62
    // input 4. Media count up from -1065 for A, which makes -1064 B, and overlays from -2065,
    // which makes -2059 the one with index 6, G.
    const Case cases[] = {
        { "scene C", 2, Mode::SceneEdit, 2, -1, -1, false, "", "SCENE C: Intro", "MULTISOURCE,SCENE AUDIO",
          "DELETE,REASSIGN", false },
        { "new scene, nothing selected", -1, Mode::SceneEdit, -1, -1, -1, false, "", "NEW SCENE", "MULTISOURCE", "", true },
        { "new scene over an input", -63, Mode::SceneEdit, -1, -1, -1, false, "", "NEW SCENE",
          "MULTISOURCE,SCENE AUDIO", "", true },
        { "camera input 3", -63, Mode::InputEdit, -1, -1, -1, false, "", "CAM-3: Cam three",
          "INPUT SOURCE,KEY,SCENE AUDIO", "", false },
        { "media B, a video", -1064, Mode::MediaEdit, -1, 1, -1, false, "/m/clip.mp4", "MEDIA B: Clip",
          "MEDIA,SCENE AUDIO", "DELETE,REASSIGN", false },
        { "media B, a sound", -1064, Mode::MediaEdit, -1, 1, -1, false, "/m/sound.wav", "MEDIA B: Clip", "MEDIA",
          "DELETE,REASSIGN", false },
        { "media B, no file", -1064, Mode::MediaEdit, -1, 1, -1, false, "/", "MEDIA B: Clip", "MEDIA", "", false },
        { "overlay G without an image", -2059, Mode::OverlayEdit, -1, -1, 6, false, "", "OVERLAY G: Bug", "OVERLAY", "",
          false },
        { "empty scene E", 4, Mode::EmptyScene, 4, -1, -1, false, "", "SELECT TYPE", "", "CANCEL", false },
        { "move a scene", 2, Mode::SceneEdit, 2, -1, -1, true, "", "MOVE", "MULTISOURCE,SCENE AUDIO", "CANCEL", false },
        { "fade to black", 2, Mode::FadeToBlack, 2, -1, -1, false, "", "FADE TO BLACK", "", "", false },
        { "scene setup on the console", 2, Mode::SceneSetupOnDevice, 2, -1, -1, false, "", "-", "", "", false },
        { "keying on the console", -63, Mode::KeyingOnDevice, -1, -1, -1, false, "", "-", "", "", false },
        { "idle with an input", -62, Mode::Idle, -1, -1, -1, false, "", "CAM-4: Cam three", "INPUT SOURCE,SCENE AUDIO",
          "", false },
    };
    for (const auto& c : cases)
    {
        ColumnRig rig;
        rig.workingScene.scene.name.set("Intro");
        rig.workingScene.sceneIndex.set(c.sceneIndex);
        rig.workingVideoInput.name.set("Cam three");
        rig.workingMedia.name.set("Clip");
        // The path decides two things for media: a video adds SCENE AUDIO, which a sound does not,
        // and a bare "/" counts as no file and hides DELETE and REASSIGN.
        rig.workingMedia.file_path.set(c.mediaPath);
        rig.workingMedia.index.set(c.mediaIndex);
        rig.workingOverlay.scene.name.set("Bug");
        rig.workingOverlay.index.set(c.overlayIndex);
        rig.reassign.set(c.move);
        // Selecting comes last because it recomputes the title, so the names, indexes, path and
        // move flag above are already in place when the column reads them.
        rig.select(c.selection, c.mode);
        EXPECT_EQ(rig.header(), c.header) << c.what;
        EXPECT_EQ(rig.visibleToggles(), c.toggles) << c.what;
        EXPECT_EQ(rig.buttons(), c.buttons) << c.what;
        EXPECT_EQ(rig.column.newSceneMessage.isVisible(), c.newSceneMessage) << c.what;
        EXPECT_EQ(rig.column.emptyScenePanel->isVisible(), c.mode == Mode::EmptyScene) << c.what;
        EXPECT_EQ(rig.column.movePanel.isVisible(), c.move) << c.what;
    }
}

TEST(ControlPanelTitle, WithoutAConsoleOnlyTheKeyToggleAndCancelFollowTheirRules)
{
    ColumnRig rig;
    rig.useLayers(2, 1);
    rig.editScene(2);
    rig.select(2, Mode::SceneEdit);
    // Checked first so that the empty strings below are known to come from losing the console and
    // not from a column that showed nothing to begin with.
    ASSERT_EQ(rig.buttons(), "DELETE,REASSIGN");
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(rig.header(), "-");
    EXPECT_EQ(rig.visibleToggles(), "");
    EXPECT_EQ(rig.buttons(), "");
    // The mode is set here without select, so the column has to react to the change itself. KEY
    // and CANCEL depend on the mode alone and show even with no console.
    rig.mode.set(Mode::InputEdit);
    EXPECT_EQ(rig.visibleToggles(), "KEY");
    rig.mode.set(Mode::EmptyScene);
    EXPECT_EQ(rig.buttons(), "CANCEL");
}

TEST(ControlPanelTitle, TheNameEditorEditsTheSelectedItemsName)
{
    ColumnRig rig;
    rig.useLayers(1, 1);
    rig.console().scenes[1].name.set("Wide");
    rig.editScene(1);
    rig.select(1, Mode::SceneEdit);
    EXPECT_EQ(rig.column.nameEditor.name.get(), "Wide");
    // The link is followed in both directions: the editor writes the console's scene, and a rename
    // on the console comes back into the editor.
    rig.column.nameEditor.name.set("Close-up");
    EXPECT_EQ(rig.console().scenes[1].name.get(), "Close-up");
    rig.console().scenes[1].name.set("Two shot");
    EXPECT_EQ(rig.column.nameEditor.name.get(), "Two shot");
    // Once the scene is no longer shown the editor no longer follows it.
    rig.select(-1, Mode::Idle);
    // With the selection at -1 the link is cut, so the editor keeps the last name it had, "Two
    // shot", instead of taking up a scene it no longer shows.
    rig.console().scenes[1].name.set("Later");
    EXPECT_EQ(rig.column.nameEditor.name.get(), "Two shot");
}

TEST(ControlPanelTitle, TheInspectFlagTurnsTheHeaderGreen)
{
    ColumnRig rig;
    rig.inspect.set(true);
    // Any of the three labels may be the visible one, depending on the mode, so the colour has to
    // be set on each whether or not it shows at the moment.
    EXPECT_EQ(rig.column.titleLabel.findColour(juce::Label::textColourId).getARGB(), 0xFF1FEF81u);
    EXPECT_EQ(rig.column.nameEditor.label.findColour(juce::Label::textColourId).getARGB(), 0xFF1FEF81u);
    EXPECT_EQ(rig.column.nameCaption.findColour(juce::Label::textColourId).getARGB(), 0xFF1FEF81u);
    rig.inspect.set(false);
    EXPECT_EQ(rig.column.titleLabel.findColour(juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);
    EXPECT_EQ(rig.column.nameEditor.label.findColour(juce::Label::textColourId).getARGB(), 0xFFFFFFFFu);
}

TEST(ControlPanelToggles, WorkAsARadioGroupThatMayBeEmptyAndFollowTheMode)
{
    ColumnRig rig;
    auto& multi = *rig.column.ToggleOf(ToggleGroup::Multisource);
    auto& key = *rig.column.ToggleOf(ToggleGroup::Key);
    // Setting the mode sets the group, and the group in turn switches on the toggle and shows its
    // editor; the checks below follow that chain.
    rig.mode.set(Mode::SceneEdit);
    EXPECT_EQ(rig.column.toggleGroup.get(), ToggleGroup::Multisource);
    EXPECT_TRUE(multi.on.get());
    EXPECT_TRUE(rig.column.compositionPanel->shown.get());
    // The toggle is switched through its property, as a click would leave it. Turning one on has
    // to turn the previous one off and hide its editor, or two editors would share the same room.
    key.on.set(true);
    EXPECT_EQ(rig.column.toggleGroup.get(), ToggleGroup::Key);
    EXPECT_FALSE(multi.on.get());
    EXPECT_FALSE(rig.column.compositionPanel->shown.get());
    EXPECT_FALSE(rig.column.compositionPanel->isVisible());
    EXPECT_TRUE(rig.column.keyingPanel->shown.get());
    EXPECT_TRUE(rig.column.keyingPanel->isVisible());
    // Turning off the open toggle is allowed and leaves the group at None, so the column can stand
    // with no editor open.
    key.on.set(false);
    EXPECT_EQ(rig.column.toggleGroup.get(), ToggleGroup::None);
    EXPECT_FALSE(rig.column.keyingPanel->shown.get());
    // A mode change opens its editor even after the user closed it.
    rig.mode.set(Mode::InputEdit);
    EXPECT_TRUE(rig.column.ToggleOf(ToggleGroup::InputSource)->on.get());
    EXPECT_TRUE(rig.column.inputSourcePanel->isVisible());
    rig.mode.set(Mode::SceneEdit);
    EXPECT_TRUE(multi.on.get());
    rig.mode.set(Mode::FadeToBlack);
    EXPECT_EQ(rig.column.toggleGroup.get(), ToggleGroup::None);
    struct Case
    {
        Mode mode;
        ToggleGroup group;
    };
    // The modes run one after another on the same rig, so each starts from the group the last one
    // left. EmptyScene follows OverlayEdit, which shows that None really closes an open editor.
    for (auto c : { Case { Mode::Idle, ToggleGroup::None }, Case { Mode::MediaEdit, ToggleGroup::Media },
                    Case { Mode::OverlayEdit, ToggleGroup::Overlay }, Case { Mode::EmptyScene, ToggleGroup::None },
                    Case { Mode::KeyingOnDevice, ToggleGroup::None } })
    {
        rig.mode.set(c.mode);
        EXPECT_EQ(rig.column.toggleGroup.get(), c.group) << (int) c.mode;
    }
}

TEST(ControlPanelLayout, StacksTogglesAndTheOpenEditorAndScrollsAnEditorTallerThanTheRoom)
{
    ColumnRig rig;
    // Five layers in a custom layout make the composition editor 9 + 33 + 5 * 33 + 98 = 305 high,
    // which fits the column at 544 but not at 300.
    rig.useLayers(0, 5);
    rig.console().scenes[0].layout.set(-1);
    rig.editScene(0);
    rig.select(0, Mode::SceneEdit);
    auto& c = rig.column;
    const auto multi = c.ToggleOf(ToggleGroup::Multisource)->getBounds();
    EXPECT_EQ(multi, juce::Rectangle<int>(9, 38 + 12, 214, 29));
    // "DELETE" at the bottom, "REASSIGN" above it.
    EXPECT_EQ(c.deleteButton.getBounds(), juce::Rectangle<int>(9, 544 - 43, 214, 34));
    // Both buttons are measured from the bottom: DELETE spans 501 to 535 and REASSIGN 458 to 492,
    // with 9 pixels below each.
    EXPECT_EQ(c.reassignButton.getBounds(), juce::Rectangle<int>(9, 544 - 86, 214, 34));
    EXPECT_EQ(c.viewport.getY(), multi.getBottom());
    EXPECT_EQ(c.viewport.getWidth(), 214 + 5 + 3);
    EXPECT_EQ(c.viewedContent.getHeight(), c.compositionPanel->height.get());
    // A shorter column cuts the editor's room; the content keeps its height and scrolls.
    c.setSize(232, 300);
    // At a height of 300 REASSIGN starts at 214 and the toggle ends at 79, so at most 135 pixels
    // are left for 305 of content.
    EXPECT_LT(c.viewport.getHeight(), c.compositionPanel->height.get());
    EXPECT_EQ(c.viewedContent.getHeight(), c.compositionPanel->height.get());
    EXPECT_LE(c.viewport.getBottom(), c.reassignButton.getY());
}

TEST(ControlPanelLayout, AnEditorAboveSceneAudioStopsAtItsToggle)
{
    // A camera input with KEY open: the keying editor, basic or advanced, in columns of several
    // heights. Whatever the editor asks for, the area it scrolls in ends where "SCENE AUDIO"
    // begins, so that a press on the toggle is never a press on a slider under it.
    struct Case
    {
        const char* name;
        int columnHeight;
        bool advanced;
    };
    const Case cases[] = {
        { "basic, a tall column", 900, false },
        { "basic, a short column", 300, false },
        { "advanced, the usual column", 544, true },
        { "advanced, a tall column", 900, true },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.name);
        ColumnRig rig;
        // Each source is given its own number by hand, since this rig has no device to report
        // them.
        for (int i = 0; i < 6; ++i)
            rig.console().videoSources[(size_t) i].index.set(i);
        // Links the third console input to the working input, the same one that selection -63
        // stands for. The link is handed to rig.links, which is part of the rig.
        chain(rig.console().videoSources[2], rig.workingVideoInput, &rig.links);
        rig.select(-63, Mode::InputEdit);
        auto& c = rig.column;
        c.setSize(232, k.columnHeight);
        c.ToggleOf(ToggleGroup::Key)->on.set(true);
        c.keyingPanel->advancedToggle.on.set(k.advanced);
        // Lays the column out once more after both toggles are set, so the positions are measured
        // for the editor in its final form.
        c.resized();
        const auto& sceneAudio = *c.ToggleOf(ToggleGroup::SceneAudio);
        ASSERT_TRUE(sceneAudio.isVisible());
        ASSERT_TRUE(c.keyingPanel->isVisible());
        EXPECT_LE(c.viewport.getBottom(), sceneAudio.getY()) << "the editor runs under SCENE AUDIO";
        EXPECT_LE(sceneAudio.getBottom(), c.getHeight());
        // The content keeps the full height the editor asks for even when the viewport is cut
        // short; shrinking it would put the lower controls out of reach of scrolling.
        EXPECT_EQ(c.viewedContent.getHeight(), c.keyingPanel->height.get()) << "the rest scrolls";
    }
}

TEST(ControlPanelDelete, AsksWithTheItemsNameAndRequestsTheDeleteOnConfirmation)
{
    // A scene's name is put in quotes without doubling those it already has: Wide, 'Wide' and
    // Wide' all give 'Wide', and an empty name gives ''. Media and overlay names are shown without
    // quotes.
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::SceneEdit, "Wide"), "ARE YOU SURE YOU WANT TO DELETE\n'Wide'?");
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::SceneEdit, "'Wide'"), "ARE YOU SURE YOU WANT TO DELETE\n'Wide'?");
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::SceneEdit, "Wide'"), "ARE YOU SURE YOU WANT TO DELETE\n'Wide'?");
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::SceneEdit, ""), "ARE YOU SURE YOU WANT TO DELETE\n''?");
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::MediaEdit, "Clip"), "ARE YOU SURE YOU WANT TO DELETE\nClip?");
    EXPECT_EQ(ControlPanel::DeleteMessage(Mode::OverlayEdit, "Bug"), "ARE YOU SURE YOU WANT TO DELETE\nBug?");

    ColumnRig rig;
    rig.useLayers(3, 1);
    rig.console().scenes[3].name.set("Wide");
    rig.editScene(3);
    rig.select(3, Mode::SceneEdit);
    std::vector<int> cleared;
    rig.console().clearSceneRequest.connect([&cleared](int k) { cleared.push_back(k); });
    rig.column.deleteButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    ASSERT_TRUE(rig.dialogues.isVisible());
    EXPECT_EQ(rig.dialogues.messageEditor.getText(), "ARE YOU SURE YOU WANT TO DELETE\n'Wide'?");
    EXPECT_EQ(rig.dialogues.okButton.findColour(juce::TextButton::textColourOffId).getARGB(), 0xFFFF0055u);
    // The refused question is tried first: it must leave neither a request nor a confirmation, so
    // the single entry in `cleared` further down can come from the second question alone.
    rig.dialogues.cancelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(cleared.empty());
    EXPECT_FALSE(rig.column.deletedPanel.isVisible());

    rig.column.deleteButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    rig.dialogues.okButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The test's handler does not clear the scene. The confirmation therefore follows from the
    // request being sent and does not wait for an answer.
    EXPECT_EQ(cleared, std::vector<int> { 3 });
    EXPECT_TRUE(rig.column.deletedPanel.isVisible());
    // The time comes from the session's clock, which the test moves by hand, while pumpMessages
    // just lets pending callbacks run. At 1499 ms the panel must still show; one more millisecond
    // ends it.
    rig.clock().advance(1499);
    pumpMessages(60);
    EXPECT_TRUE(rig.column.deletedPanel.isVisible());
    rig.clock().advance(1);
    EXPECT_TRUE(pumpUntil([&rig] { return ! rig.column.deletedPanel.isVisible(); }));
}

TEST(ControlPanelConfirmations, ASaveShowsSavedOnceFor1500Ms)
{
    ColumnRig rig;
    rig.console().menuSelected.set("menuSavedScene");
    EXPECT_TRUE(rig.column.savedPanel.isVisible());
    rig.clock().advance(1000);
    pumpMessages(40);
    // The value has to change to something else first, so that the second "menuSavedScene" is a
    // new report.
    rig.console().menuSelected.set("menuOther");
    rig.console().menuSelected.set("menuSavedScene");
    // 1000 + 500 makes 1500 ms since the first report. Had the second one restarted the time, the
    // panel would stay until 2500.
    rig.clock().advance(500);
    EXPECT_TRUE(pumpUntil([&rig] { return ! rig.column.savedPanel.isVisible(); }))
        << "hidden 1500 ms after the first report";
    // A column that is gone hears nothing more of its delayed hiding.
    auto gone = std::make_unique<ControlPanel>(*rig.session, rig.target, rig.workingScene, rig.workingVideoInput,
                                               rig.workingMedia, rig.workingOverlay, rig.mode, rig.reassign, rig.inspect,
                                               rig.drops, rig.dialogues);
    gone->target.set(sceneEditorDesk);
    rig.console().menuSelected.set("x");
    rig.console().menuSelected.set("menuSavedScene");
    // The column is destroyed while its hiding is still pending, and the clock then runs past the
    // 1500 ms. There is no value to check: a callback into the dead column would show as a crash
    // or a sanitizer report.
    gone.reset();
    rig.clock().advance(2000);
    pumpMessages(60);
}

TEST(ControlPanelButtons, CancelEndsMoveModeOrPutsTheSelectionBackAndReassignStartsMoveMode)
{
    ColumnRig rig;
    rig.useLayers(2, 1);
    // Two changes are needed so that there is a selection to go back to: the column remembers -62
    // when the selection moves on to 5.
    rig.console().selection.set(-62);
    rig.console().selection.set(5);
    rig.workingScene.sceneIndex.set(5);
    rig.select(5, Mode::EmptyScene);
    EXPECT_EQ(rig.column.previousSelection, -62);
    EXPECT_TRUE(rig.column.cancelButton.isVisible());
    EXPECT_EQ(rig.mode.get(), Mode::EmptyScene);
    EXPECT_FALSE(rig.reassign.get());
    rig.column.cancelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // No move is under way, so CANCEL returns the console to the remembered selection.
    EXPECT_EQ(rig.console().selection.get(), -62);

    rig.editScene(2);
    rig.select(2, Mode::SceneEdit);
    rig.column.reassignButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_TRUE(rig.reassign.get());
    EXPECT_EQ(rig.header(), "MOVE");
    EXPECT_EQ(rig.column.movePanel.hint.get(), "SELECT A SCENE BUTTON TO\nMOVE AND SWAP.");
    rig.column.cancelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_FALSE(rig.reassign.get());
    // The same button in move mode just ends the mode. The selection stays at 2 and is not put
    // back to an earlier one.
    EXPECT_EQ(rig.console().selection.get(), 2);
}

TEST(ControlPanelEmptyScene, TemplateAndCustomAskTheConsoleForTheEditedScene)
{
    ColumnRig rig;
    rig.workingScene.sceneIndex.set(4);
    std::vector<juce::String> asked;
    rig.console().templateSceneRequest.connect([&asked](int k) { asked.push_back("template " + juce::String(k)); });
    rig.console().customSceneRequest.connect([&asked](int k) { asked.push_back("custom " + juce::String(k)); });
    int reevaluated = 0;
    // Counts the selection's change signal, not its value. Each of the two buttons has to raise it
    // once, so that listeners evaluate the selection again although this test never selects
    // anything else.
    rig.console().selection.changed.connect([&reevaluated](int) { ++reevaluated; });
    rig.column.emptyScenePanel->templateButton.triggerClick();
    rig.column.emptyScenePanel->customButton.triggerClick();
    // One delivery serves both clicks, as they were posted in order. The requests are therefore
    // expected in the order of the clicks.
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(asked, (std::vector<juce::String> { "template 4", "custom 4" }));
    EXPECT_EQ(reevaluated, 2);
}

TEST(ControlPanelInputSource, AskBeforeTakingAnInputFromAnotherCameraInput)
{
    using T = CambrelInfo::VideoSourceType;
    ColumnRig rig;
    for (int i = 0; i < 6; ++i)
        rig.console().videoSources[(size_t) i].index.set(i);
    rig.console().videoSources[0].sourceType.set(T::hdmi1);
    rig.console().videoSources[1].sourceType.set(T::hdmi2);
    // The working input is linked to the first source, which is selection -65, so the first
    // assignment in the selector is HDMI 1 with id 1.
    chain(rig.console().videoSources[0], rig.workingVideoInput, &rig.links);
    rig.select(-65, Mode::InputEdit);
    auto& panel = *rig.column.inputSourcePanel;
    EXPECT_EQ(panel.selector.getSelectedId(), 1);
    EXPECT_EQ(panel.selector.getNumItems(), 7);

    // Its own input again, and "NONE", never ask.
    panel.selector.setSelectedId(9, juce::sendNotificationSync);
    EXPECT_FALSE(rig.dialogues.isVisible());
    EXPECT_EQ(rig.console().videoSources[0].sourceType.get(), T::none);
    // HDMI 1 was given up just above and no other input holds it, so taking it back raises no
    // question.
    panel.selector.setSelectedId(1, juce::sendNotificationSync);
    EXPECT_EQ(rig.console().videoSources[0].sourceType.get(), T::hdmi1);

    panel.selector.setSelectedId(2, juce::sendNotificationSync);
    ASSERT_TRUE(rig.dialogues.isVisible());
    EXPECT_EQ(rig.dialogues.messageEditor.getText(), "HDMI 2 ALREADY ASSIGNED.\n REPLACE ? ");
    EXPECT_EQ(rig.dialogues.okButton.getButtonText(), "REPLACE");
    rig.dialogues.cancelButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // The selector already shows the new choice while the question is open, so a refusal has to
    // put it back to 1 as well as leave both sources alone.
    EXPECT_EQ(panel.selector.getSelectedId(), 1) << "the input in force is shown again";
    EXPECT_EQ(rig.console().videoSources[1].sourceType.get(), T::hdmi2);

    panel.selector.setSelectedId(2, juce::sendNotificationSync);
    rig.dialogues.okButton.triggerClick();
    ASSERT_TRUE(deliverPosted());
    // Replacing takes the input from its former holder before it counts as assigned: source 1 ends
    // at none and source 0 at hdmi2, so no two share it.
    EXPECT_EQ(rig.console().videoSources[1].sourceType.get(), T::none);
    EXPECT_EQ(rig.console().videoSources[0].sourceType.get(), T::hdmi2);
    EXPECT_EQ(panel.selector.getSelectedId(), 2);

    // Recording or streaming locks the input.
    rig.console().record.set(true);
    // Each flag is tried alone, so either one is enough to lock the selector; it opens again once
    // both are off.
    EXPECT_FALSE(panel.selector.isEnabled());
    rig.console().record.set(false);
    rig.console().live.set(true);
    EXPECT_FALSE(panel.selector.isEnabled());
    rig.console().live.set(false);
    EXPECT_TRUE(panel.selector.isEnabled());
}

namespace {

// The video console's look on a component for as long as this lives, as its window gives it.
struct CambrelLook
{
    // The look is a member, so it is already constructed when this body hands out its address.
    explicit CambrelLook(juce::Component& c) : component(c) { component.setLookAndFeel(&look); }
    // Runs before the member `look` is destroyed, so the component never points to a dead look.
    // The component must still exist here, which holds when this object is declared after the rig.
    ~CambrelLook() { component.setLookAndFeel(nullptr); }
    juce::Component& component;
    CambrelLookAndFeel look;
};

} // namespace

TEST(ControlPanelSnapshot, DrawsTheColumnInSceneInputAndMediaModesInItsColours)
{
    // The outline is expected at half strength over black at the probed edge: 0xFF1FD6EF comes out
    // near 0xFF0F6B77.
    auto half = [](juce::uint32 argb) { return juce::Colour(argb).interpolatedWith(juce::Colours::black, 0.5f).getARGB(); };
    // Takes the pixel in the middle of the left side, away from the corners. It is in the parent's
    // coordinates, which match the image for direct children of the column.
    auto leftEdge = [](juce::Component& c) { return juce::Point<int>(c.getX(), c.getBounds().getCentreY()); };
    {
        ColumnRig rig;
        rig.useLayers(1, 2);
        rig.console().scenes[1].layout.set(-1);
        rig.console().scenes[1].name.set("Wide");
        rig.editScene(1);
        rig.select(1, Mode::SceneEdit);
        CambrelLook look(rig.column);
        const auto image = rig.snapshot(rig.column, "scene");
        EXPECT_TRUE(pixelIs(image, 0, 0, 0xFF383838, "scene", 40));
        const auto reassign = leftEdge(rig.column.reassignButton);
        EXPECT_TRUE(pixelIs(image, reassign.x, reassign.y, half(0xFF1FD6EF), "scene", 4));
        const auto del = leftEdge(rig.column.deleteButton);
        EXPECT_TRUE(pixelIs(image, del.x, del.y, half(0xFFFF0055), "scene", 4));
        // At x 5 the probe lies in the margin left of the controls, which begin at 9, so it sees
        // the column's own background.
        EXPECT_TRUE(pixelIs(image, 5, 300, 0xFF000000, "scene"));
    }
    {
        ColumnRig rig;
        for (int i = 0; i < 6; ++i)
            rig.console().videoSources[(size_t) i].index.set(i);
        rig.console().videoSources[2].standard.set("1080p60");
        chain(rig.console().videoSources[2], rig.workingVideoInput, &rig.links);
        rig.select(-63, Mode::InputEdit);
        CambrelLook look(rig.column);
        const auto image = rig.snapshot(rig.column, "input");
        auto& panel = *rig.column.inputSourcePanel;
        // The probe below reads 86 pixels down inside the panel, so a lower panel would make it
        // test something else.
        ASSERT_GT(panel.getHeight(), 90);
        // The standard's grey frame under the selector, and the separator under the caption.
        const auto origin = rig.column.getLocalPoint(&panel, juce::Point<int>());
        // The panel sits inside the scrolled content, so its position is converted to the column's
        // coordinates before it is used on the image.
        EXPECT_TRUE(pixelIs(image, origin.x + 1, origin.y + 86, 0xFF6C6C6C, "input"));
        const auto separator = origin + panel.separator.getPosition();
        EXPECT_TRUE(pixelIs(image, separator.x + 20, separator.y, 0xFF6C6C6C, "input"));
        EXPECT_FALSE(rig.column.deleteButton.isVisible());
    }
    {
        ColumnRig rig;
        rig.workingMedia.name.set("Clip");
        rig.workingMedia.file_path.set("/sd/clip.mp4");
        rig.workingMedia.index.set(0);
        // Selection -1065 is media A, matching index 0 set above. The file path is what makes
        // DELETE and REASSIGN appear, and both are probed below.
        rig.select(-1065, Mode::MediaEdit);
        CambrelLook look(rig.column);
        const auto image = rig.snapshot(rig.column, "media");
        EXPECT_EQ(rig.header(), "MEDIA A: Clip");
        const auto reassign = leftEdge(rig.column.reassignButton);
        EXPECT_TRUE(pixelIs(image, reassign.x, reassign.y, half(0xFF1FD6EF), "media", 4));
        const auto del = leftEdge(rig.column.deleteButton);
        EXPECT_TRUE(pixelIs(image, del.x, del.y, half(0xFFFF0055), "media", 4));
    }
}
