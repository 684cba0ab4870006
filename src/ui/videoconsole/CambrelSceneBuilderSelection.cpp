// The scene builder's binding to its console, its selection model and its pad actions.
#include "ui/videoconsole/CambrelSceneBuilderComponent.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "videoconsole/CambrelLayouts.h"
#include "videoconsole/model/CambrelDomains.h"
#include "videoconsole/model/CambrelInfoLinks.h"

namespace {

const juce::Colour padSetupGrey { 0xff575757 };
// Marks the selected item's pad in move mode, which is the item to be moved; the other scene pads,
// where it can go, get padMoveOthers.
const juce::Colour padMoveTarget { 0xff1fef81 };
const juce::Colour padMoveOthers { 0xffffdf37 };

// Modes 12 to 15 are the inspecting ones; of these, 14 handles pad presses as mode 4 does and 15
// as mode 5 does (see OnScenePress).
bool inspectsIn(int mode) { return mode >= 12 && mode <= 15; }


// Every property of a video input back to a new record's value, each only where it differs.
void resetVideoSource(CambrelInfo::VideoSource& v)
{
    static const CambrelInfo::VideoSource initial;
    v.index.set(initial.index.get());
    v.name.set(initial.name.get());
    v.sourceType.set(initial.sourceType.get());
    v.standard.set(initial.standard.get());
    v.keyMode.set(initial.keyMode.get());
    v.chromaKeyColour.set(initial.chromaKeyColour.get());
    v.bkgSource.set(initial.bkgSource.get());
    v.keyAdvanced.set(initial.keyAdvanced.get());
    v.sourceFile.set(initial.sourceFile.get());
    for (auto [to, from] : { std::pair { &v.engHue, &initial.engHue }, { &v.engA, &initial.engA },
                             { &v.engB, &initial.engB }, { &v.engKeyLift, &initial.engKeyLift },
                             { &v.engKeyGain, &initial.engKeyGain }, { &v.engLumaSup, &initial.engLumaSup },
                             { &v.engLumaComp, &initial.engLumaComp }, { &v.engMaskX, &initial.engMaskX },
                             { &v.engMaskY, &initial.engMaskY }, { &v.engMaskW, &initial.engMaskW },
                             { &v.engMaskH, &initial.engMaskH } })
        to->set(from->get());
    v.engKeyBypass.set(initial.engKeyBypass.get());
}

} // namespace

// ---- Binding -----------------------------------------------------------------------------

void CambrelSceneBuilderComponent::OnTargetChanging(BaseSessionInfo::UID uid)
{
    // The surface goes only when no console follows; a change from one console to another keeps
    // it.
    if (uid == BaseSessionInfo::noDevice)
        DetachGL();
    mediaPadLinks.clear();
    // The old console is cut off before the working state is emptied, so none of its changes can
    // refill that state during the switch.
    for (auto& c : deviceConnections)
        c.disconnect();
    ClearSelection();
    uiVideoMode.set(UIVideoModeType::Idle);
    // Takes away a "Loading" left by a locked console; OnTargetChanged sets it anew from the next
    // console's own lock.
    progress->shown.set(false);
}

// Connects the handlers first and then applies the console's current state by hand, since the
// connections report only later changes. With no device or no record for the uid it stops early
// and nothing is connected.
void CambrelSceneBuilderComponent::OnTargetChanged(BaseSessionInfo::UID uid)
{
    dialogues->setVisible(false);
    if (uid == BaseSessionInfo::noDevice)
        return;
    AttachGL();
    auto* bound = presentCambrelInfo(registry, uid);
    if (bound == nullptr)
        return;
    auto& info = *bound;
    using Self = CambrelSceneBuilderComponent;
    // Each handler has a fixed slot in deviceConnections, which OnTargetChanging empties as a
    // whole; a further handler needs a slot of its own and a larger array.
    deviceConnections[0] = info.targetLocked.changed.connect(&Self::OnLockChanged, this);
    deviceConnections[1] = info.unsavedScene.changed.connect([this](bool) { UpdateUIVideoMode(); });
    deviceConnections[2] = info.uiButtonMode.changed.connect(&Self::OnButtonModeChanged, this);
    deviceConnections[3] = info.menuSelected.changed.connect([this](const juce::String&) { UpdateUIVideoMode(); });
    deviceConnections[4] = info.selection.changed.connect(&Self::OnSelectionChanged, this);
    deviceConnections[5] = info.switchingMode.changed.connect(&Self::OnSwitchingModeChanged, this);
    deviceConnections[6] = info.pipLayoutType.changed.connect([this](int) { ApplyLayoutToWorkingScene(); });
    deviceConnections[7] = info.pipLayout.changed.connect(
        [this](const std::map<int, CambrelInfo::PipLayoutElement>&) { ApplyPipElements(); });
    deviceConnections[8] = info.pgmOverlay.changed.connect(&Self::OnProgramOverlayChanged, this);
    deviceConnections[9] = info.pvwScene.changed.connect(&Self::OnPreviewSceneChanged, this);

    OnLockChanged(info.targetLocked.get());
    inspect.set(inspectsIn((int) info.uiButtonMode.get()));
    UpdateUIVideoMode();
    // A move begun on the previous console must not carry over to this one.
    pads->reassignMode.set(false);
    ApplySelection(info.selection.get());
    UpdateUIVideoMode();
    // Both steps fill the working scene only when ApplySelection left its sceneIndex at -1, so
    // they must come after it.
    ApplyLayoutToWorkingScene();
    ApplyPipElements();
    switchingMode = (int) info.switchingMode.get();
    repaint();
    // These writes come last because they go out through the connected OnSelectionChanged, which
    // runs the whole selection sequence again. Overlay 2 on program gives 2 - 2065 = -2063, which
    // DecodeSelection turns back into overlay 2.
    if (info.pgmOverlay.get() != -1)
        info.selection.setAlways(info.pgmOverlay.get() - 2065);
    // While inspecting, the preview scene has the last word, even over the program overlay
    // selected just above.
    if (inspect.get())
        info.selection.set(CambrelDomains::pvwScene.drawnCode(info.pvwScene.get()).value_or(-1));
    // The pads' busy and progress marks have nothing to follow: the console's media buttons
    // report neither, so mediaPadLinks stays empty.
}

// Any lock value other than 0 counts as locked. shown is set last, so the message and the
// text-only look are in place before the overlay appears.
void CambrelSceneBuilderComponent::OnLockChanged(CambrelInfo::LockType lock)
{
    const bool locked = (int) lock != 0;
    progress->message.set(locked ? "Loading" : "");
    progress->finished.set(false);
    progress->textOnly.set(true);
    progress->progress.set(-1.0f);
    progress->shown.set(locked);
}

void CambrelSceneBuilderComponent::OnButtonModeChanged(eButtonMode mode)
{
    // inspect is brought up to date before the video mode is derived, so whatever follows the mode
    // change sees the right inspect state.
    inspect.set(inspectsIn((int) mode));
    UpdateUIVideoMode();
}

// The order matters: ApplySelection settles sceneIndex, on which the layout and picture-in-picture
// steps depend. Any change of selection also ends a move in progress.
void CambrelSceneBuilderComponent::OnSelectionChanged(int value)
{
    pads->reassignMode.set(false);
    ApplySelection(value);
    UpdateUIVideoMode();
    ApplyLayoutToWorkingScene();
    ApplyPipElements();
}

void CambrelSceneBuilderComponent::OnSwitchingModeChanged(CambrelInfo::SwitchingModeType mode)
{
    switchingMode = (int) mode;
    repaint();
}

void CambrelSceneBuilderComponent::OnProgramOverlayChanged(int overlay)
{
    // An overlay leaving program (-1) leaves the selection as it is.
    if (overlay != -1)
        if (auto* info = Bound())
            info->selection.setAlways(overlay - 2065);
}

void CambrelSceneBuilderComponent::OnPreviewSceneChanged(int scene)
{
    // A preview scene the show does not have selects nothing (-65, say, would select an input).
    if (inspect.get())
        if (auto* info = Bound())
            info->selection.set(CambrelDomains::pvwScene.drawnCode(scene).value_or(-1));
}

// ---- Selection ---------------------------------------------------------------------------

CambrelSceneBuilderComponent::SelectionTarget CambrelSceneBuilderComponent::DecodeSelection(int value, bool mediaPads,
                                                                                            bool overlayPads)
{
    // The value ranges do not overlap: 0 to 6 are scenes, -65 to -60 inputs, -1065 to -1059 media
    // and -2065 to -2059 overlays. Scenes, media and overlays share pads 1 to 7, so a value counts
    // only while the pads show its kind; 2 is scene 2 on pad 3, but nothing in media mode.
    if (value >= 0 && value <= 6)
        return mediaPads || overlayPads ? SelectionTarget {} : SelectionTarget { SelectionKind::scene, value, value + 1 };
    // Inputs have pads 8 to 13 to themselves and decode in every pad mode: -63 is input 2 on pad
    // 10. The "nothing selected" value -1 gives 64 here, fails the other ranges too and ends as
    // none.
    if (value + 65 >= 0 && value + 65 <= 5)
        return { SelectionKind::videoInput, value + 65, value + 65 + 8 };
    if (mediaPads && value + 1065 >= 0 && value + 1065 <= 6)
        return { SelectionKind::media, value + 1065, value + 1065 + 1 };
    if (overlayPads && value + 2065 >= 0 && value + 2065 <= 6)
        return { SelectionKind::overlay, value + 2065, value + 2065 + 1 };
    return {};
}

void CambrelSceneBuilderComponent::ClearSelection()
{
    static const CambrelInfo::Scene initialScene;
    static const CambrelInfo::MediaScene initialMedia;
    pads->selectedButton.set(-1);
    // The links are cut before the working copies are emptied, so that the blank values cannot
    // travel along them into the console's record.
    selectionLinks.clear();
    resetVideoSource(workingVideoInput);
    // relinking makes ApplyLayoutToWorkingScene stand back while the scene is half reset. The
    // former value is put back below, not simply false, so that an outer relink stays in force.
    const bool wasRelinking = std::exchange(workingScene.relinking, true);
    workingScene.scene = initialScene;
    workingScene.sceneIndex.set(-1);
    workingScene.currentLayer.set(-1);
    workingScene.hoveredLayer.set(-1);
    workingScene.relinking = wasRelinking;
    // The cast limits the assignment to the MediaScene part of the working copy; its index is
    // reset separately.
    static_cast<CambrelInfo::MediaScene&>(workingMedia) = initialMedia;
    workingMedia.index.set(-1);
}

// Starts from a cleared state each time, so links never pile up from one selection to the next,
// and a value that decodes to none or a missing console leaves no links and no lit pad.
void CambrelSceneBuilderComponent::ApplySelection(int value)
{
    ClearSelection();
    auto* info = Bound();
    if (info == nullptr)
        return;
    const auto target = DecodeSelection(value, pads->mediaMode.get(), pads->overlayMode.get());
    switch (target.kind)
    {
        case SelectionKind::scene:
        {
            const bool wasRelinking = std::exchange(workingScene.relinking, true);
            // The index is set for an empty scene too. That keeps the layout and
            // picture-in-picture steps, which want -1, from filling the working scene while such a
            // pad is selected.
            workingScene.sceneIndex.set(target.index);
            auto& scene = info->scenes[(size_t) target.index];
            // An empty scene is not linked: editing it makes a new scene.
            if (! SceneIsEmpty(scene))
                chain(scene, workingScene.scene, &selectionLinks);
            pads->selectedButton.set(target.pad);
            workingScene.relinking = wasRelinking;
            break;
        }
        case SelectionKind::videoInput:
            chain(info->videoSources[(size_t) target.index], workingVideoInput, &selectionLinks);
            pads->selectedButton.set(target.pad);
            break;
        case SelectionKind::media:
            workingMedia.index.set(target.index);
            chain(info->mediaScenes[(size_t) target.index], workingMedia, &selectionLinks);
            pads->selectedButton.set(target.pad);
            break;
        case SelectionKind::overlay:
            workingOverlay.index.set(target.index);
            workingOverlay.adjust.set(false);
            chain(info->overlayScenes[(size_t) target.index], workingOverlay.scene, &selectionLinks);
            pads->selectedButton.set(target.pad);
            break;
        case SelectionKind::none:
            break;
    }
}

// Lays out the working scene from the console's chosen layout, but only while no scene pad is
// selected; a selected scene keeps its own layers. A layout number that matches nothing leaves the
// layers untouched.
void CambrelSceneBuilderComponent::ApplyLayoutToWorkingScene()
{
    if (workingScene.relinking || workingScene.sceneIndex.get() != -1)
        return;
    auto* info = Bound();
    if (info == nullptr)
        return;
    auto& scene = workingScene.scene;
    scene.layout.set(info->pipLayoutType.get());
    auto& layouts = Session::GetCambrelLayouts(registry.devices.begin(), registry.devices.end(), targetDevice.get());
    const CambrelLayout* layout = nullptr;
    // Layouts are numbered straight through all groups. With groups of four and three layouts,
    // number 5 is the second layout of the second group.
    int number = 0;
    for (auto& group : layouts.layoutGroups)
        for (auto& candidate : group.layouts)
            if (number++ == scene.layout.get() && layout == nullptr)
                layout = &candidate;
    if (layout == nullptr)
        return;
    // j carries on from the first loop into the second. A layout of two rectangles fills layers 0
    // and 1, and the remaining slots are marked empty with -1; rectangles beyond the last layer
    // are dropped.
    size_t j = 0;
    for (; j < layout->rectangles.size() && j < scene.layers.size(); ++j)
    {
        CambrelInfo::TransformInfo t;
        t.rect1 = { 0, 0, 1920, 1080 };
        t.rect2 = { 0.0f, 0.0f, 1920.0f, 1080.0f };
        t.rect3 = CambrelLayouts::frameOf(layout->rectangles[j]);
        scene.layers[j].transform.set(t);
        scene.layers[j].layerIndex.set((int) j);
    }
    for (; j < scene.layers.size(); ++j)
        scene.layers[j].layerIndex.set(-1);
}

// Puts the console's picture-in-picture sources on the working scene's layers. It runs after
// ApplyLayoutToWorkingScene because an element also claims its layer: in the other order, the
// layout would empty an element's layer lying beyond its rectangles.
void CambrelSceneBuilderComponent::ApplyPipElements()
{
    if (workingScene.sceneIndex.get() != -1)
        return;
    auto* info = Bound();
    if (info == nullptr)
        return;
    // A copy of the map, so a change of pipLayout set off by the writes below cannot invalidate
    // the loop.
    const auto elements = info->pipLayout.get();
    for (const auto& [j, element] : elements)
    {
        if (j < 0 || j >= CambrelInfo::Scene::numLayers)
            continue;
        auto& layer = workingScene.scene.layers[(size_t) j];
        layer.layerIndex.set(j);
        int type = (int) element.sourceType;
        if (type < 0 || type > 3)
            type = 0;
        MultiLayerSource source;
        source.type = (MultiLayerSource::Type) type;
        // Types 1 and 2 carry a number counted from 1 in their text: "3" becomes index 2, and text
        // that does not start with a number becomes -1. Other types use index 0 and rely on the
        // text.
        source.index = type == 1 || type == 2 ? element.sourceText.getIntValue() - 1 : 0;
        source.text = element.sourceText;
        layer.source.set(source);
    }
}

// ---- Pads --------------------------------------------------------------------------------

void CambrelSceneBuilderComponent::OnScenePress(unsigned long index)
{
    const bool move = pads->reassignMode.get();
    // While inspecting, only the pad whose index equals savedSelection responds, and none does
    // when that is -1. A move is exempt from this.
    if (! move && inspect.get() && (int) index != savedSelection)
        return;
    auto* info = Bound();
    if (info == nullptr || index > 6)
        return;
    const int i = (int) index;
    const int mode = (int) info->uiButtonMode.get();
    // Holds back scene and media selection while it is true; overlay selection and moves still go
    // through.
    const bool inTransition = info->sceneTransitionStatus.get().auxiliary1 == 3;
    // A move needs an item to move: nothing is sent while none is selected.
    auto moveTo = [i](int from, auto& request) {
        // A move onto the item's own pad is dropped as well, as is one whose request is blocked.
        if (from >= 0 && from != i && ! request.blocked())
            request(std::pair<int, int>(from, i));
    };
    if (mode == 4 || mode == 14)
    {
        if (move)
            moveTo(workingMedia.index.get(), info->moveMediaFileRequest);
        else if (! inTransition)
            info->selection.setAlways(i - 1065);
    }
    else if (mode == 5 || mode == 15)
    {
        if (move)
            moveTo(workingOverlay.index.get(), info->moveOverlayFileRequest);
        else
            info->selection.setAlways(i - 2065);
    }
    else
    {
        if (move)
            moveTo(workingScene.sceneIndex.get(), info->moveSceneRequest);
        else if (! inTransition)
            info->selection.setAlways(i);
    }
    // Read again rather than taken from move: if handling the request has already ended move mode,
    // there is nothing left for the timer to do.
    if (pads->reassignMode.get())
        moveModeReset->startTimer(100);
}

void CambrelSceneBuilderComponent::OnInputPress(unsigned long index)
{
    // Inputs cannot be picked while inspecting. Otherwise index 2 becomes -63, the value
    // DecodeSelection reads as input 2.
    if (inspect.get() || index > 5)
        return;
    if (auto* info = Bound())
        info->selection.set((int) index - 65);
}

void CambrelSceneBuilderComponent::OnFadeToBlackPress()
{
    if (inspect.get())
        uiVideoMode.set(UIVideoModeType::FadeToBlack);
}

void CambrelSceneBuilderComponent::OnFileDropped(std::pair<int, juce::String> drop)
{
    auto* info = Bound();
    // A drop names a pad 0-6; one for no item (-1) goes nowhere.
    if (info == nullptr || drop.first < 0 || drop.first > 6)
        return;
    // Only modes 4 and 5 take files; in other modes, their inspecting counterparts 14 and 15
    // included, a drop does nothing.
    const int mode = (int) info->uiButtonMode.get();
    if (mode == 5)
        info->assignOverlayFileRequest(drop);
    else if (mode == 4)
        info->assignMediaFileRequest(drop);
}

void CambrelSceneBuilderComponent::OnMediaModeChanged(bool)
{
    if (inspect.get())
        return;
    workingMedia.index.set(-1);
    pads->reassignMode.set(false);
    // The selection value has not changed, but its meaning has, since DecodeSelection depends on
    // the pad mode; so the steps of OnSelectionChanged are run by hand. With no console bound, the
    // value read here goes unused, as ApplySelection stops after clearing.
    ApplySelection(findCambrelInfo(registry.devices, targetDevice.get()).selection.get());
    UpdateUIVideoMode();
    ApplyLayoutToWorkingScene();
    ApplyPipElements();
    UpdatePadSettingsButton();
}

void CambrelSceneBuilderComponent::OnOverlayModeChanged(bool on)
{
    if (inspect.get())
        return;
    workingOverlay.index.set(-1);
    auto* info = Bound();
    // Entering overlay mode notes the selection and leaving it puts it back: with scene 2
    // selected, picking overlay 4 writes -2061, and on leaving, the selection returns to 2.
    if (on && info != nullptr)
        savedSelection = info->selection.get();
    if (overlayModeWasOn)
    {
        if (info != nullptr)
            info->selection.set(savedSelection);
        savedSelection = -1;
    }
    overlayModeWasOn = on;
    UpdatePadSettingsButton();
}

std::optional<juce::Point<int>> CambrelSceneBuilderComponent::GearPosition(int id, juce::Point<int> grid, int w, int h)
{
    // Pads step by 74 plus a gap of 5, except from pad 1 to pad 2, where max() leaves the gap out:
    // the gear's centre lies at x offsets 74, 148 and 227 for pads 1, 2 and 3. Half the button's
    // size is taken off to get its corner, so a 20 x 20 button on pad 3 starts at 217, -10.
    if (id >= 1 && id <= 7)
        return juce::Point<int>(grid.x + 64 + 74 * (id - 1) + 5 * std::max(id, 2) - w / 2, grid.y - h / 2);
    // The second row uses the same columns: pads 8, 9 and 10 also give 74, 148 and 227, one row of
    // 74 further down.
    if (id >= 8 && id <= 13)
        return juce::Point<int>(grid.x + 29 + 74 * (id - 8) + 5 * std::max(id, 9) - w / 2, grid.y + 74 - h / 2);
    // 543 is the column of pad 7, directly above.
    if (id == 14)
        return juce::Point<int>(grid.x + 543 - w / 2, grid.y + 74 - h / 2);
    return std::nullopt;
}

void CambrelSceneBuilderComponent::UpdatePadSettingsButton()
{
    auto& button = *padSettingsButton;
    if (pads->reassignMode.get())
    {
        button.setVisible(false);
        return;
    }
    // With the pointer on the gear itself, the hovered pad may no longer be reported; without this
    // return the gear could vanish or jump just before the click.
    if (button.isMouseOver(true) && button.isVisible())
        return;
    const int h = pads->hoveredButton.get();
    if (h == -1)
    {
        button.setVisible(false);
        return;
    }
    // Kept for OnPadSettingsClick, which needs the pad the gear was placed for and not whatever is
    // hovered at the time of the click.
    hoveredPad = h;
    const auto place = GearPosition(h, pads->getPosition(), button.getWidth(), button.getHeight());
    if (! place)
    {
        button.setVisible(false);
        return;
    }
    // May be the default record when no console is bound, so it is only read here.
    auto& info = findCambrelInfo(registry.devices, targetDevice.get());
    auto isFilePresent = [](const juce::String& path) { return path.isNotEmpty() && path != "/"; };
    bool show = true;
    // GearPosition has already turned away ids outside 1 to 14, so the subtractions below stay
    // within the arrays. The gear shows only on a pad that holds something; pad 14 has no such
    // condition.
    if (h <= 7)
    {
        if (pads->mediaMode.get())
            show = isFilePresent(info.mediaScenes[(size_t) h - 1].file_path.get());
        else if (pads->overlayMode.get())
            show = isFilePresent(info.overlayScenes[(size_t) h - 1].file_path.get());
        else
            show = ! SceneIsEmpty(info.scenes[(size_t) h - 1]);
    }
    else if (h <= 13)
    {
        const auto status = info.videoSources[(size_t) h - 8].standard.get();
        show = status.isNotEmpty() && ! status.equalsIgnoreCase("disconnected");
    }
    button.setTopLeftPosition(*place);
    button.setVisible(show);
    if (show)
        button.toFront(false);
}

void CambrelSceneBuilderComponent::OnPadSettingsClick()
{
    const int h = hoveredPad;
    // Goes through the ordinary pad press, so the gear obeys the same inspect and transition rules
    // and selects according to the pad mode.
    if (h >= 1 && h <= 7)
        OnScenePress((unsigned long) (h - 1));
    else if (h >= 8 && h <= 13)
    {
        // Pad 10 gives 10 - 73 = -63, the same value OnInputPress writes for input 2.
        if (! inspect.get())
            if (auto* info = Bound())
                info->selection.set(h - 73);
    }
    else if (h == 14)
        uiVideoMode.set(UIVideoModeType::FadeToBlack);
}

void CambrelSceneBuilderComponent::UpdatePadColours()
{
    const auto m = uiVideoMode.get();
    const bool setup = m == UIVideoModeType::SceneSetupOnDevice || m == UIVideoModeType::KeyingOnDevice;
    pads->otherPadsColour.set(setup ? padSetupGrey : juce::Colour());
    // The selected item is looked up in the working copy that belongs to the current pad mode,
    // since the same seven pads stand for all three kinds.
    int selected = workingScene.sceneIndex.get();
    if (pads->mediaMode.get())
        selected = workingMedia.index.get();
    else if (pads->overlayMode.get())
        selected = workingOverlay.index.get();
    for (int k = 0; k < PadsPanel::numScenePads; ++k)
    {
        juce::Colour c;
        // Setup grey wins over the move colours. In a move with item 2 selected, pad index 2 gets
        // padMoveTarget and the rest padMoveOthers; with nothing selected (-1), all get
        // padMoveOthers. Outside both states the colour is the default, transparent one.
        if (setup)
            c = padSetupGrey;
        else if (pads->reassignMode.get())
            c = k == selected ? padMoveTarget : padMoveOthers;
        pads->padColours[(size_t) k].set(c);
    }
}
