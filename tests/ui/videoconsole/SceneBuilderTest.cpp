// The scene builder headless: its layout, the UI video mode, the selection model and its
// links to the console's records, the pad actions, the lock and show-window covers, and the
// arithmetic of the picture area (letterbox, viewport, colour conversion against ffmpeg's).
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"
#include "ui/videoconsole/PreviewGeometry.h"

#include "support/PageRig.h"
#include "support/PixelProbe.h"
#include "support/RunTool.h"

#include <gtest/gtest.h>

using namespace tessiv::test;

namespace {

using R = juce::Rectangle<int>;
using Mode = UIVideoModeType;
// The one console identity these tests use. The rig holds an entry under it and bind() makes it
// the target, so both must name the same value for the builder to find the record.
const BaseSessionInfo::UID desk { BaseSessionInfo::Cambrel, 0x7F000001u };

// Member order matters: the session entry and the two properties are constructed before the
// builder that is given them, and being destroyed in reverse order they outlive it.
struct SceneBuilderRig : PageRig
{
    SessionInfo& entry = Hold(0, desk);
    // Left at its default value, so the builder starts without a console. Tests that need one call
    // bind(), and a test unbinds by setting noDevice.
    Property_Base<BaseSessionInfo::UID> target;
    Property_Base<bool> showWindowOpen { false };
    CambrelSceneBuilderComponent builder { *session, target, settings, showWindowOpen };

    // Reaches the record through the held entry, not through the target, so a test can prepare the
    // console before bind() and go on changing it after unbinding to prove that nothing follows
    // any more.
    CambrelInfo& console() { return entry.cambrelInfo.cambrel; }
    void bind() { target.set(desk); }
    // Gives scene k a layer, so that it is not empty.
    void fillScene(int k) { console().scenes[(size_t) k].layers[0].layerIndex.set(0); }
};

} // namespace

TEST(SceneBuilderLayout, PlacesEveryBandAt1323By720)
{
    // No bind() here: the layout must be complete without a console.
    SceneBuilderRig rig;
    auto& b = rig.builder;
    EXPECT_EQ(b.getBounds(), R(0, 0, 1323, 720));
    // Bounds are in the builder's coordinates. The numbers interlock: the preview ends at 276 +
    // 768 = 1044, and so does the button column, 942 + 102. The buttons step by 49 (548, 597,
    // 646), and the divider keeps 14 pixels to the pads and to the buttons. The last three entries
    // are covers and take the whole area.
    const std::pair<juce::Component*, R> cases[] = {
        { b.preview.get(), R(276, 99, 768, 432) },        { b.controlPanel.get(), R(1074, 99, 232, 544) },
        { b.transitions.get(), R(1074, 647, 232, 46) },   { b.recStreamView.get(), R(1074, 22, 232, 66) },
        { b.showButton.get(), R(276, 27, 165, 55) },      { b.mediaLibrary.get(), R(17, 0, 229, 720) },
        { b.pads.get(), R(276, 548, 636, 143) },          { b.padDivider.get(), R(926, 548, 2, 143) },
        { b.button108.get(), R(942, 548, 102, 44) },      { b.button106.get(), R(942, 597, 102, 44) },
        { b.button105.get(), R(942, 646, 102, 44) },      { b.dialogues.get(), R(0, 0, 1323, 720) },
        { b.progress.get(), R(0, 0, 1323, 720) },         { b.dimmer.get(), R(0, 0, 1323, 720) },
    };
    for (const auto& [component, bounds] : cases)
        EXPECT_EQ(component->getBounds(), bounds) << component->getName();
    // Relative to the preview panel, hence the origin at 0, 0: the live view fills the panel
    // completely.
    EXPECT_EQ(b.preview->liveView->getBounds(), R(0, 0, 768, 432));
    EXPECT_TRUE(b.preview->liveView->isVisible());
    // The covers already have their full bounds, checked above, while they are still hidden.
    EXPECT_FALSE(b.dimmer->isVisible());
    EXPECT_FALSE(b.progress->isVisible());
}

TEST(SceneBuilderLayout, ASmallerComponentShrinksItsBandsToWhatRemains)
{
    SceneBuilderRig rig;
    // At a width of 900 the right-hand column, which starts at x 1074, has no room at all. That is
    // why a child with empty bounds passes as well as one that lies inside.
    rig.builder.setSize(900, 400);
    for (auto* c : rig.builder.getChildren())
        EXPECT_TRUE(rig.builder.getLocalBounds().contains(c->getBounds()) || c->getBounds().isEmpty())
            << c->getName() << " " << c->getBounds().toString();
}

// The mode is derived by a static function from plain inputs, so no rig is needed. Many rows
// satisfy more than one rule at once, and their expected mode pins down which rule comes first.
TEST(SceneBuilderMode, FollowsTheRulesInTheirOrder)
{
    using In = CambrelSceneBuilderComponent::ModeInputs;
    struct Case
    {
        const char* what;
        In in;
        Mode mode;
    };
    // Sets the three inputs that nearly every row varies; the flags and the media index keep the
    // defaults of ModeInputs.
    auto in = [](int selection, int buttonMode, const char* menu = "") {
        In i;
        i.selection = selection;
        i.buttonMode = buttonMode;
        i.menu = menu;
        return i;
    };
    // Takes the inputs by value, so the change is made to a copy and the row stays a single
    // expression.
    auto with = [](In i, auto change) {
        change(i);
        return i;
    };
    // Rows to read in pairs: the keying menu means SceneEdit with scene 2 selected but
    // KeyingOnDevice with nothing selected; the fade menu gives way to EmptyScene when the
    // selected scene is empty; an unsaved scene counts in button mode 0 and not in 4. Menu names
    // are compared with their letter case.
    const Case cases[] = {
        { "nothing", in(-1, 0), Mode::Idle },
        { "button mode 8", in(3, 8, "menuKeyingPopOver"), Mode::SceneSetupOnDevice },
        { "button mode 6, nothing selected", in(-1, 6), Mode::SceneSetupOnDevice },
        { "button mode 9, input", in(-62, 9), Mode::SceneSetupOnDevice },
        { "keying menu, scene 2", in(2, 0, "menuKeyingPopOver"), Mode::SceneEdit },
        { "keying menu, nothing", in(-1, 0, "menuKeyingPopOver"), Mode::KeyingOnDevice },
        { "chroma menu, nothing", in(-1, 4, "menuChromaKeyGreenSelect"), Mode::KeyingOnDevice },
        { "menu letter case", in(-1, 0, "menukeyingpopover"), Mode::Idle },
        { "fade menu, empty scene", with(in(1, 0, "menuFadeToBlackMode"), [](In& i) { i.selectedSceneEmpty = true; }),
          Mode::EmptyScene },
        { "fade menu, scene", in(1, 0, "menuFadeToBlackMode"), Mode::FadeToBlack },
        { "fade menu, nothing", in(-1, 0, "menuFadeToBlackMode"), Mode::FadeToBlack },
        { "unsaved scene", with(in(-1, 0), [](In& i) { i.unsavedScene = true; }), Mode::SceneEdit },
        { "unsaved scene, button mode 4", with(in(-1, 4), [](In& i) { i.unsavedScene = true; }), Mode::Idle },
        { "saved scene menu", in(-1, 2, "menuSavedScene"), Mode::SceneEdit },
        { "input", in(-63, 0), Mode::InputEdit },
        { "input with the media pads", with(in(-63, 4), [](In& i) { i.mediaPads = true; }), Mode::InputEdit },
        { "scene with the media pads", with(in(2, 4), [](In& i) { i.mediaPads = true; }), Mode::Idle },
        { "media button", with(in(-1, 4), [](In& i) { i.mediaIndex = 2; }), Mode::MediaEdit },
        { "overlay pads", with(in(-1, 5), [](In& i) { i.overlayPads = true; }), Mode::OverlayEdit },
        { "a selection of nothing", in(-500, 0), Mode::Idle },
    };
    // The row's text is attached to the failure, and EXPECT lets the remaining rows run after one
    // has failed.
    for (const auto& c : cases)
        EXPECT_EQ(CambrelSceneBuilderComponent::DeriveUIVideoMode(c.in), c.mode) << c.what;
}

TEST(SceneBuilderSelection, DecodesEverySelectionCode)
{
    using K = CambrelSceneBuilderComponent::SelectionKind;
    using T = CambrelSceneBuilderComponent::SelectionTarget;
    struct Case
    {
        int value;
        // Which pads the lower row of codes refers to: with either flag set a scene number decodes
        // to nothing, while a video input is decoded whatever the flags are.
        bool media, overlay;
        // Kind, index within the kind counted from 0, and pad number counted from 1. The empty
        // value stands for no selection.
        T target;
    };
    // Each kind has its own base. Scenes are 0 to 6 on pads 1 to 7. Inputs count up from -65 on
    // pads from 8, so -62 is input 3 on pad 11. Media count from -1065, so -1062 is media 3 on pad
    // 4, and overlays from -2065, so -2063 is overlay 2 on pad 3. The rows at the edges, such as
    // 7, -66, -59, -1066 and -2058, fall just outside and select nothing.
    const Case cases[] = {
        { -1, false, false, {} },
        { 0, false, false, { K::scene, 0, 1 } },
        { 6, false, false, { K::scene, 6, 7 } },
        { 7, false, false, {} },
        { 2, true, false, {} },
        { 2, false, true, {} },
        { -62, false, false, { K::videoInput, 3, 11 } },
        { -62, true, false, { K::videoInput, 3, 11 } },
        { -62, false, true, { K::videoInput, 3, 11 } },
        { -65, false, false, { K::videoInput, 0, 8 } },
        { -66, false, false, {} },
        { -59, false, false, {} },
        { -1062, true, false, { K::media, 3, 4 } },
        { -1062, false, false, {} },
        { -1059, true, false, { K::media, 6, 7 } },
        { -1066, true, false, {} },
        { -2063, false, true, { K::overlay, 2, 3 } },
        { -2063, true, false, {} },
        { -2058, false, true, {} },
    };
    for (const auto& c : cases)
        EXPECT_EQ(CambrelSceneBuilderComponent::DecodeSelection(c.value, c.media, c.overlay), c.target)
            << c.value << " media " << c.media << " overlay " << c.overlay;
}

TEST(SceneBuilderSelection, LinksTheSelectedSceneBothWaysUntilTheSelectionChanges)
{
    SceneBuilderRig rig;
    // Filled before it is selected: an empty scene would be taken for a new one and would not be
    // linked to the record.
    rig.fillScene(2);
    rig.console().scenes[2].name.set("Interview");
    rig.bind();
    // The checks that follow pump no messages, so the selection must have taken effect by the time
    // set() returns.
    rig.console().selection.set(2);
    auto& working = rig.builder.workingScene;
    EXPECT_EQ(working.sceneIndex.get(), 2);
    EXPECT_EQ(working.scene.name.get(), "Interview");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), 3);
    EXPECT_EQ(rig.builder.uiVideoMode.get(), Mode::SceneEdit);
    // First the console's record changes and the working scene follows, then the other way round.
    // Both directions are needed, as the builder edits the scene and the console can change it
    // too.
    rig.console().scenes[2].name.set("Wide");
    EXPECT_EQ(working.scene.name.get(), "Wide");
    working.scene.name.set("Close");
    EXPECT_EQ(rig.console().scenes[2].name.get(), "Close");

    rig.console().selection.set(4); // empty: a new scene, not linked
    EXPECT_EQ(working.sceneIndex.get(), 4);
    EXPECT_EQ(working.scene.name.get(), "");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), 5);
    EXPECT_EQ(rig.builder.uiVideoMode.get(), Mode::EmptyScene);
    // Scene 2 is no longer selected. If its link had outlived the selection, this name would
    // overwrite that of the new scene being worked on.
    rig.console().scenes[2].name.set("After");
    EXPECT_EQ(working.scene.name.get(), "");
}

TEST(SceneBuilderSelection, LinksAVideoInputAndUnbindingLeavesNoLink)
{
    SceneBuilderRig rig;
    rig.bind();
    rig.console().videoSources[3].name.set("Camera 4");
    // -62 is -65 + 3, so input 3, and its pad is 8 + 3 = 11.
    rig.console().selection.set(-62);
    EXPECT_EQ(rig.builder.workingVideoInput.name.get(), "Camera 4");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), 11);
    EXPECT_EQ(rig.builder.uiVideoMode.get(), Mode::InputEdit);

    // Unbinding has to clear what was copied from the console as well as cut the links, or the
    // last input's name and pad would stay on view without a console.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(rig.builder.uiVideoMode.get(), Mode::Idle);
    EXPECT_EQ(rig.builder.workingVideoInput.name.get(), "");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), -1);
    // The record is still there and still changes. With a link left over, the name would come
    // back, and -63 would light pad 10 for input 2.
    rig.console().videoSources[3].name.set("Camera 5");
    rig.console().selection.set(-63);
    EXPECT_EQ(rig.builder.workingVideoInput.name.get(), "");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), -1);
}

TEST(SceneBuilderSelection, AProgramOverlayAtBindingSelectsItEvenWhenTheSelectionHoldsIt)
{
    SceneBuilderRig rig;
    // Mode 5 brings the overlay pads, without which the overlay code below would decode to
    // nothing. All of this is set before bind(), so the builder meets it as existing state and not
    // as changes.
    rig.console().uiButtonMode.set(eButtonMode(5));
    rig.console().pgmOverlay.set(2);
    // -2065 + 2, the very value that program overlay 2 asks for. Binding must announce it even
    // though the property does not change by it.
    rig.console().selection.set(-2063);
    rig.console().overlayScenes[2].name.set("Lower third");
    int announced = 0;
    // Connected before bind() so that announcements made during it are counted. Declared after the
    // rig and the counter, the connection is cut before either of them goes.
    sigslot::scoped_connection counting = rig.console().selection.changed.connect([&](int) { ++announced; });
    rig.bind();
    // At least one: how often binding announces the selection is left open, as long as the
    // listeners hear of it.
    EXPECT_GE(announced, 1);
    EXPECT_EQ(rig.builder.workingOverlay.index.get(), 2);
    EXPECT_EQ(rig.builder.workingOverlay.scene.name.get(), "Lower third");
    EXPECT_EQ(rig.builder.pads->selectedButton.get(), 3);
}

TEST(SceneBuilderCovers, LoadingCoversTheBuilderWhileTheConsoleIsLocked)
{
    SceneBuilderRig rig;
    // Locked before binding, so the cover must come from the state found there; no change of the
    // lock follows to bring it up.
    rig.console().targetLocked.set(CambrelInfo::LockType::locked);
    rig.bind();
    auto& progress = *rig.builder.progress;
    EXPECT_TRUE(progress.shown.get());
    EXPECT_TRUE(progress.isVisible());
    EXPECT_EQ(progress.message.get(), "Loading");
    // Text only means that the bar is hidden and the message stands alone.
    EXPECT_TRUE(progress.textOnly.get());
    EXPECT_FALSE(progress.progressBar.isVisible());
    rig.console().targetLocked.set(CambrelInfo::LockType::unlocked);
    EXPECT_FALSE(progress.isVisible());
    // A value that is neither of the two used above. The cover must test for "not unlocked" and
    // not for equality with locked.
    rig.console().targetLocked.set(CambrelInfo::LockType(7));
    EXPECT_TRUE(progress.isVisible()) << "every nonzero lock state";
}

TEST(SceneBuilderCovers, TheDimmerFollowsTheShowWindow)
{
    SceneBuilderRig rig;
    // No console is bound: the dimmer depends on this property alone, which the builder was given
    // from outside.
    rig.showWindowOpen.set(true);
    EXPECT_TRUE(rig.builder.dimmer->isVisible());
    // The first byte is the alpha: 0xcc is 204 of 255, so the builder shows through at about a
    // fifth.
    EXPECT_EQ(rig.builder.dimmer->colour.get(), juce::Colour(0xcc000000));
    rig.showWindowOpen.set(false);
    EXPECT_FALSE(rig.builder.dimmer->isVisible());
}

// Two different states bring up the same notice, and each is cancelled with a panel button of its
// own: button mode 8 with button 103, the keying menu with button 104.
TEST(SceneBuilderMode, TheSetupNoticeCancelsTheConsolesSetup)
{
    for (const auto& [buttonMode, menu, button] : { std::tuple { 8, "", 103 }, std::tuple { 0, "menuKeyingPopOver", 104 } })
    {
        // A fresh rig for each row, so that the notice and the colours of the first cannot carry
        // over into the second.
        SceneBuilderRig rig;
        rig.bind();
        // Records each change of the button's state in order, because a press without its release,
        // or a release without a press, would look right in the final value.
        std::vector<bool> presses;
        sigslot::scoped_connection recording =
            rig.console().panelButtons[(size_t) button].pressed.changed.connect([&](bool p) { presses.push_back(p); });
        rig.console().menuSelected.set(menu);
        rig.console().uiButtonMode.set(eButtonMode(buttonMode));
        auto& dialogues = *rig.builder.dialogues;
        ASSERT_TRUE(dialogues.isVisible()) << button;
        // While the console is in its setup the pads are greyed through the same colour overrides
        // that move mode uses.
        EXPECT_TRUE(rig.builder.pads->otherPadsColour.get() == juce::Colour(0xff575757));
        for (auto& colour : rig.builder.pads->padColours)
            EXPECT_EQ(colour.get(), juce::Colour(0xff575757));
        // The dialogue is reused with one button: OK carries the cancel text, and the usual cancel
        // button is hidden.
        EXPECT_EQ(dialogues.okButton.getButtonText(), "CANCEL SETUP");
        EXPECT_FALSE(dialogues.cancelButton.isVisible());
        // triggerClick() posts the click instead of making it at once, so the message has to be
        // delivered before any of its effects can be checked.
        dialogues.okButton.triggerClick();
        ASSERT_TRUE(deliverPosted());
        EXPECT_EQ(presses, (std::vector<bool> { true, false })) << button;
        // The console's mode and menu have not changed at this point: the click itself closes the
        // notice, without waiting for the console to answer.
        EXPECT_FALSE(dialogues.isVisible());

        // Leaving the setup takes the notice away by itself and the colours with it.
        rig.console().uiButtonMode.set(eButtonMode(buttonMode));
        rig.console().menuSelected.set(menu);
        rig.console().uiButtonMode.set(eButtonMode(buttonMode == 8 ? 8 : 0));
        // Button mode 1 and an empty menu together take away both reasons for the notice, so the
        // same lines serve either row.
        rig.console().uiButtonMode.set(eButtonMode(1));
        rig.console().menuSelected.set("");
        EXPECT_NE(rig.builder.uiVideoMode.get(), Mode::SceneSetupOnDevice);
        EXPECT_FALSE(dialogues.isVisible());
        // A cleared override is the default colour, transparent black, which leaves the pads to
        // their own colours.
        EXPECT_EQ(rig.builder.pads->otherPadsColour.get(), juce::Colour());
    }
}

TEST(SceneBuilderInspect, StoresTheSelectionAndRestoresItEvenWhenEqual)
{
    SceneBuilderRig rig;
    rig.fillScene(4);
    rig.bind();
    rig.console().selection.set(4);
    // Button mode 12 turns inspect on. The selection of 4 is put aside in savedSelection before
    // the console's preview scene takes its place.
    rig.console().uiButtonMode.set(eButtonMode(12));
    EXPECT_TRUE(rig.builder.inspect.get());
    EXPECT_EQ(rig.builder.savedSelection, 4);
    // During inspect the selection mirrors the console's preview scene, with -1 for none.
    EXPECT_EQ(rig.console().selection.get(), rig.console().pvwScene.get() == -1 ? -1 : rig.console().pvwScene.get());

    // While inspecting only the inspected pad reacts.
    rig.builder.OnScenePress(3);
    EXPECT_NE(rig.console().selection.get(), 3);
    // The accepted press puts 4 back into the selection, so leaving inspect below restores a value
    // that is already there.
    rig.builder.OnScenePress(4);
    EXPECT_EQ(rig.console().selection.get(), 4);

    // Counting starts here so that the announcements made by entering inspect and by the press are
    // left out.
    int announced = 0;
    sigslot::scoped_connection counting = rig.console().selection.changed.connect([&](int) { ++announced; });
    rig.console().uiButtonMode.set(eButtonMode(0));
    EXPECT_FALSE(rig.builder.inspect.get());
    EXPECT_EQ(rig.console().selection.get(), 4);
    EXPECT_EQ(announced, 1) << "restored and announced though equal";
    // -1 marks that nothing is put aside, ready for the next time inspect is entered.
    EXPECT_EQ(rig.builder.savedSelection, -1);
}

// While inspecting, the selection follows the console's preview scene; one the show does not
// have (-65 would name an input, 999 nothing at all) selects nothing.
TEST(SceneBuilderInspect, APreviewSceneTheShowDoesNotHaveSelectsNothing)
{
    SceneBuilderRig rig;
    rig.fillScene(4);
    rig.bind();
    // Inspect must be on before the loop, because the selection follows the preview scene in that
    // state.
    rig.console().uiButtonMode.set(eButtonMode(12));
    ASSERT_TRUE(rig.builder.inspect.get());
    // Scene 2 is not filled and is selected all the same: the scene has to exist, not to hold a
    // layer. -2065 is a valid code for an overlay and is refused here like -65. The rows that
    // select nothing come after ones that select a scene, so an old value cannot pass for a
    // refusal.
    for (const auto& [preview, selected] : { std::pair { 4, 4 }, std::pair { -65, -1 }, std::pair { 2, 2 }, std::pair { 999, -1 },
                                             std::pair { -2065, -1 }, std::pair { -1, -1 } })
    {
        rig.console().pvwScene.set(preview);
        EXPECT_EQ(rig.console().selection.get(), selected) << preview;
    }
}

TEST(SceneBuilderPads, PressesFollowTheButtonMode)
{
    struct Case
    {
        const char* what;
        int buttonMode;
        int transitionThird;
        // The pad's index counted from 0, unlike selectedButton, which counts from 1.
        unsigned long pad;
        int selection; // after the press; 99: unchanged
    };
    // The pad's index is added to the base of the pads on show: media pad 2 gives -1065 + 2 =
    // -1063, overlay pad 6 gives -2065 + 6 = -2059. A transition blocks the scene and media pads
    // and leaves the overlay pads working.
    const Case cases[] = {
        { "scene pad", 0, 0, 2, 2 },
        { "scene pad during a transition", 0, 3, 2, 99 },
        { "media pad", 4, 0, 2, -1063 },
        { "media pad while inspecting, not the inspected one", 14, 0, 2, 99 },
        { "media pad during a transition", 4, 3, 2, 99 },
        { "overlay pad during a transition", 5, 3, 0, -2065 },
        { "overlay pad", 5, 0, 6, -2059 },
    };
    for (const auto& c : cases)
    {
        SceneBuilderRig rig;
        rig.bind();
        rig.console().uiButtonMode.set(eButtonMode(c.buttonMode));
        // The status is one property: it is read, one field is changed, and the whole is set
        // again, so the other fields keep their values.
        auto status = rig.console().sceneTransitionStatus.get();
        status.auxiliary1 = c.transitionThird;
        rig.console().sceneTransitionStatus.set(status);
        // Read after the button mode and the transition are set, since entering inspect changes
        // the selection by itself. The counter is connected after that for the same reason.
        const int before = rig.console().selection.get();
        int announced = 0;
        sigslot::scoped_connection counting = rig.console().selection.changed.connect([&](int) { ++announced; });
        rig.builder.pads->scenePadPressed(c.pad);
        if (c.selection == 99)
        {
            EXPECT_EQ(rig.console().selection.get(), before) << c.what;
            EXPECT_EQ(announced, 0) << c.what;
        }
        else
        {
            EXPECT_EQ(rig.console().selection.get(), c.selection) << c.what;
            // Exactly one announcement: a second would make the listeners load the same item
            // twice.
            EXPECT_EQ(announced, 1) << c.what;
        }
    }
}

TEST(SceneBuilderPads, AMovePressSendsOneMoveAndMoveModeEndsAfterwards)
{
    SceneBuilderRig rig;
    rig.fillScene(2);
    rig.bind();
    // The selected item is the one to be moved; the pad pressed in move mode is where it goes.
    rig.console().selection.set(2);
    std::vector<std::pair<int, int>> moves;
    sigslot::scoped_connection recording =
        rig.console().moveSceneRequest.connect([&](std::pair<int, int> m) { moves.push_back(m); });
    rig.builder.pads->reassignMode.set(true);
    // The selected pad is green as the source, and the other six are yellow as possible
    // destinations.
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(rig.builder.pads->padColours[(size_t) k].get(),
                  k == 2 ? juce::Colour(0xff1fef81) : juce::Colour(0xffffdf37));
    rig.builder.pads->scenePadPressed(5);
    // Source and destination are both indices counted from 0. The request goes out as a signal,
    // and the scenes in the record are not rearranged here.
    EXPECT_EQ(moves, (std::vector<std::pair<int, int>> { { 2, 5 } }));
    EXPECT_EQ(rig.console().selection.get(), 2) << "a move selects nothing";
    // The press does not end move mode itself but starts a timer for it. The callback is called by
    // hand below, as no messages are pumped to let the timer fire.
    ASSERT_TRUE(rig.builder.moveModeReset->isTimerRunning());
    EXPECT_TRUE(rig.builder.pads->reassignMode.get());
    rig.builder.moveModeReset->timerCallback();
    EXPECT_FALSE(rig.builder.pads->reassignMode.get());
    EXPECT_EQ(rig.builder.pads->padColours[2].get(), juce::Colour());

    // A move onto the item's own pad, or with nothing selected, sends nothing.
    rig.builder.pads->reassignMode.set(true);
    // Source and destination are both 2, so there is nothing to move.
    rig.builder.pads->scenePadPressed(2);
    rig.console().selection.set(-1);
    // Set once more, so that the next press is a move whatever the lines before did to the mode.
    rig.builder.pads->reassignMode.set(true);
    rig.builder.pads->scenePadPressed(3);
    // The count is still that of the first move to pad 5.
    EXPECT_EQ(moves.size(), 1u);
}

TEST(SceneBuilderPads, DroppedFilesGoToTheConsoleOnlyOnMediaOrOverlayPads)
{
    struct Case
    {
        int buttonMode;
        int pad;
        const char* request; // "media", "overlay" or ""
    };
    // Only modes 4 and 5 accept files; 14 and 15 show the same kinds of pads under inspect and
    // refuse them. Pad -1 is a drop beside the pads, and 7 is one past the last index.
    const Case cases[] = {
        { 4, 6, "media" }, { 5, 1, "overlay" }, { 14, 6, "" }, { 15, 1, "" },
        { 0, 2, "" },      { 5, -1, "" },       { 4, -1, "" }, { 4, 7, "" },
    };
    for (const auto& c : cases)
    {
        SceneBuilderRig rig;
        rig.bind();
        rig.console().uiButtonMode.set(eButtonMode(c.buttonMode));
        // One list for both requests, each with its kind, so that a file sent to the wrong kind of
        // pad or sent twice shows up as well.
        std::vector<std::pair<juce::String, std::pair<int, juce::String>>> sent;
        sigslot::scoped_connection media = rig.console().assignMediaFileRequest.connect(
            [&](std::pair<int, juce::String> d) { sent.push_back({ "media", d }); });
        sigslot::scoped_connection overlay = rig.console().assignOverlayFileRequest.connect(
            [&](std::pair<int, juce::String> d) { sent.push_back({ "overlay", d }); });
        // The pads' drop signal is raised directly in place of a real drag. The pad index and the
        // path must arrive in the request unchanged.
        rig.builder.pads->dropSignal(std::pair<int, juce::String>(c.pad, "/home/user/clip.mp4"));
        if (juce::String(c.request).isEmpty())
            EXPECT_TRUE(sent.empty()) << c.buttonMode << " pad " << c.pad;
        else
        {
            ASSERT_EQ(sent.size(), 1u) << c.buttonMode;
            EXPECT_EQ(sent[0].first, c.request);
            EXPECT_EQ(sent[0].second.first, c.pad);
            EXPECT_EQ(sent[0].second.second, "/home/user/clip.mp4");
        }
    }
}

TEST(SceneBuilderPads, TheGearFloatsOverFilledPadsOnly)
{
    SceneBuilderRig rig;
    rig.fillScene(0);
    // Input 2 sits on pad 10 and input 3 on pad 11. What makes an input count as filled is its
    // standard, and "Disconnected" counts as empty.
    rig.console().videoSources[2].standard.set("Disconnected");
    rig.console().videoSources[3].standard.set("1080p30");
    rig.bind();
    auto& gear = *rig.builder.padSettingsButton;
    const auto grid = rig.builder.pads->getPosition();
    struct Case
    {
        int pad;
        bool shown;
    };
    // Pad 1 is the filled scene 0 and pad 2 the empty scene 1. Pad 14 gets the gear without any
    // content to check, while 101 and -1 are not pads with settings.
    for (const auto& c : { Case { 1, true }, Case { 2, false }, Case { 10, false }, Case { 11, true },
                           Case { 14, true }, Case { 101, false }, Case { -1, false } })
    {
        rig.builder.pads->hoveredButton.set(c.pad);
        EXPECT_EQ(gear.isVisible(), c.shown) << c.pad;
        if (c.shown)
        {
            // The position is an optional, dereferenced here because the rows with the gear shown
            // are pads that have one. 29 by 29 is the gear's size.
            EXPECT_EQ(gear.getPosition(), *CambrelSceneBuilderComponent::GearPosition(c.pad, grid, 29, 29)) << c.pad;
        }
    }
    // The last row left no pad hovered and the gear hidden, so the pad is hovered again before the
    // click.
    rig.builder.pads->hoveredButton.set(14);
    gear.triggerClick();
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(rig.builder.uiVideoMode.get(), Mode::FadeToBlack) << "the gear opens the fade to black without inspect";
    rig.builder.pads->fadeToBlackPressed();
}

TEST(SceneBuilderPads, GearPositionsFollowThePadGeometry)
{
    const juce::Point<int> grid { 276, 548 };
    // 14 is half of the gear's 29 rounded down, which centres it on a point of the pad. Pads in a
    // row are 74 apart, so pad 7 adds 6 * 74 = 444 to pad 1's place and pad 13 adds 5 * 74 = 370
    // to pad 8's. The second row lies 74 lower: 548 + 74 - 14 = 608.
    const std::pair<int, juce::Point<int>> cases[] = {
        { 1, { 276 + 64 + 10 - 14, 548 - 14 } },  { 2, { 276 + 64 + 74 + 10 - 14, 534 } },
        { 7, { 276 + 64 + 444 + 35 - 14, 534 } }, { 8, { 276 + 29 + 45 - 14, 548 + 74 - 14 } },
        { 13, { 276 + 29 + 370 + 65 - 14, 608 } }, { 14, { 276 + 543 - 14, 608 } },
    };
    for (const auto& [pad, at] : cases)
        EXPECT_EQ(*CambrelSceneBuilderComponent::GearPosition(pad, grid, 29, 29), at) << pad;
    // Numbers without a place give an empty optional, so a caller has to test the result before
    // using it.
    EXPECT_FALSE(CambrelSceneBuilderComponent::GearPosition(0, grid, 29, 29).has_value());
    EXPECT_FALSE(CambrelSceneBuilderComponent::GearPosition(101, grid, 29, 29).has_value());
}

TEST(SceneBuilderPreview, TheDisplaysFollowTheModeOnlyWhileShown)
{
    SceneBuilderRig rig;
    auto& p = *rig.builder.preview;
    struct Case
    {
        Mode mode;
        bool composition, overlay, media;
    };
    for (const auto& c : { Case { Mode::SceneEdit, true, false, false }, Case { Mode::MediaEdit, false, false, true },
                           Case { Mode::OverlayEdit, false, true, false }, Case { Mode::InputEdit, false, false, false },
                           Case { Mode::Idle, false, false, false } })
    {
        // Set directly, with no console bound whose records would derive the mode anew.
        rig.builder.uiVideoMode.set(c.mode);
        EXPECT_EQ(p.compositionDisplay->isVisible(), c.composition) << (int) c.mode;
        EXPECT_EQ(p.compositionDisplay->shown.get(), c.composition) << (int) c.mode;
        EXPECT_EQ(p.overlayDisplay->isVisible(), c.overlay) << (int) c.mode;
        EXPECT_EQ(p.mediaDisplay->isVisible(), c.media) << (int) c.mode;
        // The live view stays visible under each display, since the displays lie over the picture
        // and do not replace it.
        EXPECT_TRUE(p.liveView->isVisible());
    }
    // The last row left the mode at Idle with the composition display hidden, so its staying
    // hidden below proves that the change was not followed.
    p.shown.set(false);
    rig.builder.uiVideoMode.set(Mode::SceneEdit);
    EXPECT_FALSE(p.compositionDisplay->isVisible()) << "hidden, the panel does not follow";
    // Showing the panel must apply the current mode itself: the change was made while it was
    // hidden and is not announced again.
    p.shown.set(true);
    EXPECT_TRUE(p.compositionDisplay->isVisible()) << "shown again, it applies the mode";
}

TEST(SceneBuilderPreview, WithoutOpenGLTheLiveViewShowsTheNotice)
{
    SceneBuilderRig rig;
    auto& live = *rig.builder.preview->liveView;
    EXPECT_FALSE(live.notice.isVisible());
    // Sets the result of the shader check by hand, so no OpenGL context is needed. The checks use
    // isVisible() because the builder is not on the desktop, where isShowing() would be false.
    rig.builder.preview->openGLSupported.set(false);
    EXPECT_TRUE(live.notice.isVisible());
    EXPECT_TRUE(live.helpLink.isVisible());
    EXPECT_EQ(live.notice.getText(), "MISSING OPENGL SUPPORT");
    // Notice and link form a block 100 pixels high, centred in 432: it starts at 166. The link
    // begins 65 lower, at 231, and its 35 pixels end at 266, the bottom of the block.
    EXPECT_EQ(live.notice.getBounds(), R(0, (432 - 100) / 2, 768, 30));
    EXPECT_EQ(live.helpLink.getBounds(), R(0, (432 - 100) / 2 + 65, 768, 35));
    rig.builder.preview->openGLSupported.set(true);
    EXPECT_FALSE(live.notice.isVisible());
}

TEST(PreviewGeometry, LetterboxesTheFrame)
{
    struct Case
    {
        int w, h;
        float scale, tx, ty;
    };
    // The smaller of the two ratios to 1920 by 1080 wins, and the rest is split evenly. For 1000
    // by 432 the scale is 432 / 1080 = 0.4, the picture is 768 wide, and (1000 - 768) / 2 = 116 is
    // left on each side. An area of 0 by 0 gives a scale of 0.
    for (const auto& c : { Case { 768, 432, 0.4f, 0.0f, 0.0f }, Case { 1000, 432, 0.4f, 116.0f, 0.0f },
                           Case { 768, 600, 0.4f, 0.0f, 84.0f }, Case { 1920, 1080, 1.0f, 0.0f, 0.0f },
                           Case { 0, 0, 0.0f, 0.0f, 0.0f } })
    {
        const auto t = PreviewGeometry::letterbox(c.w, c.h);
        EXPECT_FLOAT_EQ(t.mat00, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.mat11, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.mat02, c.tx) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(t.mat12, c.ty) << c.w << "x" << c.h;
    }
    // An empty frame would mean dividing by zero, so it yields the identity instead.
    EXPECT_TRUE(PreviewGeometry::letterbox(800, 600, {}).isIdentity());
}

TEST(PreviewGeometry, TheViewportSitsOnePixelLeftAndBelow)
{
    using V = PreviewGeometry::Viewport;
    struct Case
    {
        R bounds;
        // The height that y is measured up from, as OpenGL counts from the bottom while the
        // component's bounds count from the top.
        int top;
        double scale;
        V viewport;
    };
    // x is 276 - 1 = 275 and y is 720 - (99 + 432) - 1 = 188. The pixel is taken off before
    // scaling, so at 2.0 they become 550 and 376. At 1.5 x is 412.5 and rounds to 413. Empty
    // bounds keep the shift and have no size.
    for (const auto& c : { Case { R(276, 99, 768, 432), 720, 1.0, V { 275, 188, 768, 432 } },
                           Case { R(276, 99, 768, 432), 720, 2.0, V { 550, 376, 1536, 864 } },
                           Case { R(276, 99, 768, 432), 720, 1.5, V { 413, 282, 1152, 648 } },
                           Case { R(0, 0, 0, 0), 100, 1.0, V { -1, 99, 0, 0 } } })
        EXPECT_EQ(PreviewGeometry::viewportOf(c.bounds, c.top, c.scale), c.viewport) << c.bounds.toString();
}

TEST(PreviewGeometry, TheColourConversionMatchesFfmpegs)
{
    // One 16 x 16 picture per colour in 8-bit 4:2:0; ffmpeg converts the same bytes with BT.709
    // from limited range, and the shader's arithmetic must agree within rounding.
    const auto folder = makeTempFolder("tessiv-colour");
    // Y, U and V of each sample. The first two are the black and white ends of limited range, with
    // neutral chroma at 128.
    const std::array<std::array<int, 3>, 6> samples { { { 16, 128, 128 }, { 235, 128, 128 }, { 81, 90, 240 },
                                                        { 145, 54, 34 }, { 41, 240, 110 }, { 120, 160, 90 } } };
    for (const auto& yuv : samples)
    {
        juce::MemoryBlock bytes;
        // Planar order, as yuv420p expects it: 256 bytes of Y, then 64 of U and 64 of V, since
        // each chroma plane is 8 by 8 for a picture of 16 by 16.
        for (int i = 0; i < 256; ++i)
            bytes.append(std::array<std::uint8_t, 1> { (std::uint8_t) yuv[0] }.data(), 1);
        for (int plane = 1; plane < 3; ++plane)
            for (int i = 0; i < 64; ++i)
                bytes.append(std::array<std::uint8_t, 1> { (std::uint8_t) yuv[(size_t) plane] }.data(), 1);
        const auto in = folder.getChildFile("in.yuv");
        const auto out = folder.getChildFile("out.rgb");
        ASSERT_TRUE(in.replaceWithData(bytes.getData(), bytes.getSize()));
        int exitCode = -1;
        // Matrix and ranges are named on both sides, so the result does not hang on what ffmpeg
        // assumes for raw input that carries no such information.
        runTool({ "/usr/bin/ffmpeg", "-v", "error", "-y", "-f", "rawvideo", "-pix_fmt", "yuv420p", "-s", "16x16", "-i",
                  in.getFullPathName(), "-vf", "scale=in_color_matrix=bt709:in_range=tv:out_range=pc,format=rgb24",
                  "-f", "rawvideo", out.getFullPathName() },
                &exitCode);
        ASSERT_EQ(exitCode, 0);
        juce::MemoryBlock rgb;
        ASSERT_TRUE(out.loadFileAsData(rgb));
        ASSERT_EQ(rgb.getSize(), 16u * 16u * 3u);
        const auto ours = PreviewGeometry::yuvToRgb(yuv[0], yuv[1], yuv[2], false);
        // The pixel in row 8, column 8, at three bytes each: byte 408 of 768. The picture is one
        // flat colour, so one pixel speaks for all.
        const auto* theirs = static_cast<const std::uint8_t*>(rgb.getData()) + (8 * 16 + 8) * 3;
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(ours[(size_t) c], theirs[c], 3) << "Y " << yuv[0] << " U " << yuv[1] << " V " << yuv[2]
                                                        << " channel " << c;
    }
    // The flag selects full range, where 255 is white. In limited range white is already reached
    // at 235.
    const auto white = PreviewGeometry::yuvToRgb(255, 128, 128, true);
    EXPECT_EQ(white, (std::array<std::uint8_t, 3> { 255, 255, 255 })) << "full range takes Y as it is";
    folder.deleteRecursively();
}

TEST(SceneBuilderLayout, WhileNoSceneIsSelectedTheWorkingSceneMirrorsThePictureInPictureSources)
{
    SceneBuilderRig rig;
    rig.bind();
    // The key is the layer's number. The value pairs a source type with a text: a number counted
    // from 1 for inputs and media buttons, a path for files.
    std::map<int, CambrelInfo::PipLayoutElement> elements;
    elements[0] = { MultiLayerSource::Type::videoInput, "2" };
    elements[1] = { MultiLayerSource::Type::mediaButton, "5" };
    elements[2] = { MultiLayerSource::Type::mediaFile, "/media/clip.mp4" };
    // A key far beyond the others, to show that it does not end up in the next free layer: layer 3
    // must stay unused.
    elements[12] = { MultiLayerSource::Type::videoInput, "1" };
    rig.console().pipLayout.set(elements);
    auto& layers = rig.builder.workingScene.scene.layers;
    // The text is kept and an index counted from 0 is derived from it, so "2" gives 1 and "5"
    // gives 4. A file has no number and gets 0.
    const MultiLayerSource expected[] = { { MultiLayerSource::Type::videoInput, 1, "2" },
                                          { MultiLayerSource::Type::mediaButton, 4, "5" },
                                          { MultiLayerSource::Type::mediaFile, 0, "/media/clip.mp4" } };
    for (size_t j = 0; j < 3; ++j)
    {
        EXPECT_EQ(layers[j].layerIndex.get(), (int) j);
        EXPECT_TRUE(layers[j].source.get() == expected[j]) << j;
    }
    // -1 marks a layer that is not in use.
    EXPECT_EQ(layers[3].layerIndex.get(), -1);

    // With a scene selected, the layout's elements leave the working scene alone.
    rig.fillScene(1);
    rig.console().selection.set(1);
    // Read after the selection, which replaces the working scene's contents; read earlier, it
    // would hold the mirrored source.
    const auto before = layers[0].source.get();
    // Were the mirror still at work, layer 0 would now become input 5.
    elements[0] = { MultiLayerSource::Type::videoInput, "6" };
    rig.console().pipLayout.set(elements);
    EXPECT_TRUE(layers[0].source.get() == before);
}

TEST(SceneBuilderPreview, TheOpenGLSetUpRunsOnlyWhenTheContextHasShaders)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    for (const bool shaders : { true, false })
    {
        SceneBuilderRig rig;
        // Replaced before the builder goes on the desktop, since the check is made once the
        // context exists and a later change would come too late.
        if (! shaders)
            rig.builder.shaderSupport = [] { return false; };
        rig.bind();
        rig.builder.addToDesktop(0);
        rig.builder.setVisible(true);
        auto& preview = *rig.builder.preview;
        if (shaders)
        {
            // The set-up happens after the window is shown, so messages are pumped until the live
            // view reports itself ready.
            EXPECT_TRUE(pumpUntil([&] { return preview.liveView->IsGLReady(); }, 60000))
                << "Mesa's context never set the picture up";
            EXPECT_TRUE(preview.openGLSupported.get());
            EXPECT_FALSE(preview.liveView->notice.isVisible());
        }
        else
        {
            // Waiting for the refusal first gives the negative checks below their meaning: before
            // the check had run, nothing would be ready either.
            EXPECT_TRUE(pumpUntil([&] { return ! preview.openGLSupported.get(); }, 60000));
            EXPECT_TRUE(preview.liveView->notice.isVisible());
            EXPECT_TRUE(preview.liveView->helpLink.isVisible());
            EXPECT_FALSE(preview.liveView->IsGLReady()) << "the set-up ran without shaders";
            EXPECT_FALSE(rig.builder.glReady);
        }
        // Unbound and taken off the desktop while the rig is whole, so that the window is gone
        // before the builder's destructor runs.
        rig.target.set(BaseSessionInfo::noDevice);
        rig.builder.removeFromDesktop();
    }
}

TEST(SceneBuilderPreview, TheTransformHandlesAndBarFollowTheCurrentLayerInTheBuilder)
{
    SceneBuilderRig rig;
    auto& b = rig.builder;
    b.uiVideoMode.set(Mode::SceneEdit);
    auto& scene = b.workingScene;
    CambrelInfo::TransformInfo t;
    // Left, top, width and height in the 1920 by 1080 picture, not in pixels of the preview.
    t.rect3 = { 480, 270, 960, 540 };
    scene.scene.layout.set(-1);
    scene.scene.layers[0].transform.set(t);
    scene.scene.layers[0].layerIndex.set(0);
    // Makes layer 0 the one being edited, which is what brings up the transform editor.
    scene.currentLayer.set(0);

    auto& editor = b.preview->compositionDisplay->transformEditor;
    ASSERT_TRUE(editor.isVisible());
    for (auto& s : editor.scalers)
        EXPECT_EQ(s->getParentComponent(), &b) << "the handles are the builder's, unscaled";
    ASSERT_EQ(editor.floatingEditor->getParentComponent(), &b);

    // The preview shows the picture at 0.4: the layer covers (468, 207, 384, 216) of the builder.
    const auto S = editor.positioner->getScreenBounds();
    const auto builderAt = b.getScreenPosition();
    const auto layer = S - builderAt;
    // The positioner reaches 2 pixels beyond the layer on each side, so 2 is added to the corner
    // and 4 taken off the size.
    const int left = layer.getX() + 2, top = layer.getY() + 2, W = layer.getWidth() - 4, H = layer.getHeight() - 4;
    // Handle 0 is the top left corner, 7 the bottom right and 2 the middle of the top edge; each
    // is centred on its point.
    EXPECT_EQ(editor.scalers[0]->getBounds().getCentre(), juce::Point<int>(left, top));
    EXPECT_EQ(editor.scalers[7]->getBounds().getCentre(), juce::Point<int>(left + W, top + H));
    EXPECT_EQ(editor.scalers[2]->getBounds().getCentre(), juce::Point<int>(left + W / 2, top));
    const auto bar = editor.floatingEditor->getBounds();
    EXPECT_EQ(bar.getCentreX(), left + W / 2);
    // With H at 216 this is top + 108 + 121 + 10 - 13 = top + 226, which is H + 10. The 26 is the
    // bar's height and the 13 half of it.
    EXPECT_EQ(bar.getY(), top + H / 2 + (26 + H) / 2 + 10 - 13) << "10 pixels under the layer";

    // The layer now ends at 700 + 380 = 1080, the picture's bottom edge, which leaves no room
    // under it inside the preview.
    t.rect3 = { 480, 700, 960, 380 };
    scene.scene.layers[0].transform.set(t);
    EXPECT_LT(editor.floatingEditor->getBounds().getBottom(), editor.scalers[0]->getBounds().getY())
        << "no room below: the bar goes above the layer";

    // The handles are children of the builder, so hiding the editor would not hide them. They have
    // to be taken out of the builder as well.
    scene.currentLayer.set(-1);
    EXPECT_FALSE(editor.isVisible());
    for (auto& s : editor.scalers)
        EXPECT_EQ(s->getParentComponent(), nullptr);
}

TEST(SceneBuilderPreview, AdjustingAnOverlayPutsTheTransformEditorOnItInTheBuilder)
{
    SceneBuilderRig rig;
    rig.bind();
    auto& b = rig.builder;
    // The mode comes first: the overlay code set next decodes to an overlay while the overlay pads
    // are on show. -2065 + 3 is overlay 3.
    rig.console().uiButtonMode.set(static_cast<eButtonMode>(5));
    rig.console().selection.set(-2065 + 3);
    ASSERT_EQ(b.uiVideoMode.get(), Mode::OverlayEdit);
    ASSERT_EQ(b.workingOverlay.index.get(), 3);
    auto& display = *b.preview->overlayDisplay;
    auto& editor = display.editor;
    EXPECT_EQ(display.target.get(), desk) << "the display follows the builder's console";
    EXPECT_FALSE(editor.isVisible()) << "not in adjustment mode";

    // Selecting an overlay is not enough to place the handles; adjustment has to be switched on
    // for the working overlay.
    b.workingOverlay.adjust.set(true);
    ASSERT_TRUE(editor.isVisible());
    for (auto& s : editor.scalers)
        EXPECT_EQ(s->getParentComponent(), &b) << "the handles are the builder's, unscaled";

    // Adjustment was not switched off beforehand, so it is the loss of the console that must hide
    // the editor.
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_EQ(display.target.get(), BaseSessionInfo::noDevice);
    EXPECT_FALSE(editor.isVisible()) << "without a console nothing is placed";
}
