/*
 * Builds the editing column: a header with a title or an editable name, section toggles that open
 * one editor at a time in a shared scrolling area, and the delete, cancel and reassign buttons. A
 * change of the UI mode picks the toggle group, the group opens its editor through ShowEditor, and
 * UpdateTitle works out from the mode, the console's selection and the item indexes what is
 * visible. The layout in resized reads that visibility, so both methods set it first and lay out
 * last. The toggles and toggleGroup write to each other, and the handlers rely on the group being
 * set before the other toggles are switched off.
 */
#include "ui/videoconsole/sceneeditor/ControlPanel.h"
#include "ui/videoconsole/sceneeditor/FadeToBlackPanel.h"
#include "ui/videoconsole/sceneeditor/MediaPanel.h"
#include "ui/videoconsole/sceneeditor/OverlayPanel.h"
#include "ui/videoconsole/sceneeditor/SceneAudioPanel.h"

#include "session/Session.h"
#include "ui/videoconsole/CambrelDialogues.h"
#include "ui/videoconsole/CambrelFont.h"
#include "ui/videoconsole/CambrelTarget.h"
#include "ui/videoconsole/sceneeditor/CompositionPanel.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

namespace {

// The column's texts, from the text table, in the capitals of the console's own screens.
juce::String columnText(const char* text)
{
    // The lookup takes the text as written in this file, and the capitals come after it, so a
    // translation in lower case still shows in capitals.
    return juce::translate(text).toUpperCase();
}

const juce::Colour columnAccent { 0xff1fd6ef };
const juce::Colour columnConfirm { 0xff1fef81 };
const juce::Colour columnDelete { 0xffff0055 };

platform::Clock& clockOfSession(Session& session)
{
    // A session without a clock of its own falls back to the system clock; the two confirmation
    // timers run on the result.
    auto* clock = session.GetOptions().clock;
    return clock != nullptr ? *clock : platform::systemClock();
}

bool columnHoldsFile(const juce::String& path)
{
    // A bare "/" counts as no file, just like an empty path, so a slot holding either offers no
    // delete button.
    return path.isNotEmpty() && path != "/";
}

juce::String letterOf(int index)
{
    // Index 0 gives "A" and 6 gives "G". There is no range check here; the caption code in
    // UpdateTitle tests the index before it calls.
    return juce::String::charToString((juce::juce_wchar) ('A' + index));
}

} // namespace

// The clock member must be declared ahead of hideSaved and hideDeleted, because members initialise
// in declaration order and both timers are built from it. Nearly all children are added hidden,
// since their visibility is decided by ShowEditor and UpdateTitle at the end, once the connections
// exist.
ControlPanel::ControlPanel(Session& s, Property_Base<BaseSessionInfo::UID>& t, SceneWithLayer& sc,
                           CambrelInfo::VideoSource& v, MediaSceneWithIndex& m, OverlaySceneWithIndex& o,
                           Property_Base<UIVideoModeType>& mode, Property_Base<bool>& reassign, Property_Base<bool>& insp,
                           sigslot::signal_st<std::pair<int, juce::String>>& drop, CambrelDialogues& d)
    : session(s), target(t), scene(sc), videoSource(v), media(m), overlay(o), uiVideoMode(mode), reassignMode(reassign),
      inspect(insp), dropSignal(drop), dialogues(d),
      nameEditor(juce::Justification::centredBottom, 0, makeCambrelFont(1.0f), 24.0f), clock(clockOfSession(s)),
      hideSaved(clock), hideDeleted(clock)
{
    titleLabel.setFont(makeCambrelFont(24.0f));
    titleLabel.setJustificationType(juce::Justification::centred);
    nameCaption.setFont(makeCambrelFont(13.0f));
    nameCaption.setJustificationType(juce::Justification::centredTop);
    nameCaption.setInterceptsMouseClicks(false, false);
    addChildComponent(titleLabel);
    addChildComponent(nameEditor);
    addChildComponent(nameCaption);

    static const char* const toggleTexts[] = { "INPUT SOURCE", "MULTISOURCE", "KEY", "MEDIA", "OVERLAY", "SCENE AUDIO" };
    // The position k ties three things together: the text above, the group from GroupOfToggle and
    // the editors built here. A new or moved section has to change in all of them. Position 3, the
    // media toggle, builds nothing itself; its panel is made at position 4 beside the overlay
    // panel.
    for (size_t k = 0; k < toggles.size(); ++k)
    {
        toggles[k] = std::make_unique<TextToggle>(TextToggle::Disclosure);
        toggles[k]->text.set(columnText(toggleTexts[k]));
        addChildComponent(*toggles[k]);
        if (k == 0)
        {
            inputSourcePanel = std::make_unique<InputSourcePanel>(session, target, videoSource, dialogues);
            viewedContent.addChildComponent(*inputSourcePanel);
            // This panel is a child of the column and not of viewedContent, so it does not scroll
            // and can cover the whole column. The fade-to-black panel below is added in the same
            // way.
            emptyScenePanel = std::make_unique<EmptyScenePanel>(session, target, scene);
            addChildComponent(*emptyScenePanel);
        }
        else if (k == 1)
        {
            compositionPanel = std::make_unique<CompositionPanel>(session, scene, dialogues);
            viewedContent.addChildComponent(*compositionPanel);
        }
        else if (k == 2)
        {
            keyingPanel = std::make_unique<KeyingPanel>(session, target, dialogues, videoSource);
            viewedContent.addChildComponent(*keyingPanel);
        }
        else if (k == 4)
        {
            overlayPanel = std::make_unique<OverlayPanel>(overlay, toggleGroup, dropSignal);
            viewedContent.addChildComponent(*overlayPanel);
            mediaPanel = std::make_unique<MediaPanel>(session, target, media, toggleGroup, dropSignal);
            viewedContent.addChildComponent(*mediaPanel);
        }
        else if (k == 5)
        {
            sceneAudioPanel = std::make_unique<SceneAudioPanel>(session);
            viewedContent.addChildComponent(*sceneAudioPanel);
            fadeToBlackPanel = std::make_unique<FadeToBlackPanel>(session);
            addChildComponent(*fadeToBlackPanel);
        }
    }

    viewport.setScrollBarThickness(5);
    // The false keeps the viewport from deleting viewedContent, which is a member of the column.
    viewport.setViewedComponent(&viewedContent, false);
    viewport.setScrollBarsShown(true, false);
    for (auto* button : { &deleteButton, &cancelButton, &reassignButton })
    {
        button->setComponentID(cambrelOutlinedStyle);
        button->setColour(juce::TextButton::buttonColourId, juce::Colours::black);
        button->setColour(juce::TextButton::buttonOnColourId, juce::Colours::black);
        button->addListener(this);
        addChildComponent(*button);
    }
    deleteButton.setButtonText(columnText("DELETE"));
    cancelButton.setButtonText(columnText("CANCEL"));
    reassignButton.setButtonText(columnText("REASSIGN"));
    for (auto* button : { &deleteButton, &cancelButton })
    {
        button->setColour(juce::TextButton::textColourOffId, columnDelete);
        button->setColour(juce::TextButton::textColourOnId, columnDelete);
    }
    reassignButton.setColour(juce::TextButton::textColourOffId, columnAccent);
    reassignButton.setColour(juce::TextButton::textColourOnId, columnAccent);
    addChildComponent(newSceneMessage);
    addAndMakeVisible(viewport);
    // Later children lie in front of earlier ones, so the confirmations and the move panel are
    // added after the viewport to cover the editors.
    addChildComponent(deletedPanel);
    addChildComponent(savedPanel);
    addChildComponent(movePanel);
    setOpaque(true);

    // 1. The section editors follow the current device.
    compositionPanel->target.set(target.get());
    overlayPanel->target.set(target.get());
    mediaPanel->target.set(target.get());
    sceneAudioPanel->target.set(target.get());
    fadeToBlackPanel->target.set(target.get());
    // A change signal tells nothing about the value already present, which is why the five panels
    // were given the current device by hand just above.
    connections.emplace_back(target.changed.connect([this](BaseSessionInfo::UID uid) {
        compositionPanel->target.set(uid);
        overlayPanel->target.set(uid);
        mediaPanel->target.set(uid);
        sceneAudioPanel->target.set(uid);
        fadeToBlackPanel->target.set(uid);
    }));
    // 2.
    connections.emplace_back(target.changed.connect(&ControlPanel::OnTargetChanged, this));
    connections.emplace_back(uiVideoMode.changed.connect(&ControlPanel::OnUIVideoModeChanged, this));
    // This link makes toggleGroup the single switch for the editors: a mode change and a click on
    // a toggle both end in ShowEditor through it.
    connections.emplace_back(toggleGroup.changed.connect(&ControlPanel::ShowEditor, this));
    // 3.
    auto title = [this](auto&&...) { UpdateTitle(); };
    // The handler ignores its arguments, so the same lambda fits signals that carry a number, a
    // path or a flag. UpdateTitle reads the current values itself.
    connections.emplace_back(scene.sceneIndex.changed.connect(title));
    connections.emplace_back(media.index.changed.connect(title));
    connections.emplace_back(media.file_path.changed.connect(title));
    connections.emplace_back(overlay.index.changed.connect(title));
    connections.emplace_back(overlay.scene.file_path.changed.connect(title));
    connections.emplace_back(videoSource.index.changed.connect(title));
    connections.emplace_back(reassignMode.changed.connect(title));
    // 4. The header turns green while the console is inspected.
    connections.emplace_back(inspect.changed.connect([this](bool on) {
        const auto colour = on ? columnConfirm : juce::Colours::white;
        titleLabel.setColour(juce::Label::textColourId, colour);
        nameEditor.label.setColour(juce::Label::textColourId, colour);
        nameEditor.textEditor.setColour(juce::TextEditor::textColourId, colour);
        nameEditor.textEditor.setColour(juce::TextEditor::highlightedTextColourId, colour);
        // Setting the text colour on a TextEditor affects text inserted later; the text already in
        // it has to be recoloured separately.
        nameEditor.textEditor.applyColourToAllText(colour);
        nameCaption.setColour(juce::Label::textColourId, colour);
    }));
    // 5. The toggles as a radio group that may be empty.
    for (size_t k = 0; k < toggles.size(); ++k)
        connections.emplace_back(toggles[k]->on.changed.connect([this, k](bool on) {
            // A toggle that goes off clears the group only if the group is still its own. With
            // Media open, a click on "KEY" sets the group to Key, and ShowEditor then switches the
            // media toggle off; its handler finds Key, not Media, and leaves it. Without that test
            // the new editor would close at once.
            const auto group = GroupOfToggle(k);
            if (on)
                toggleGroup.set(group);
            else if (toggleGroup.get() == group)
                toggleGroup.set(ToggleGroup::None);
        }));
    // 6.
    connections.emplace_back(compositionPanel->height.changed.connect([this](int) { resized(); }));
    // How much room an open editor wants can change while it is open, and the toggles below it
    // have to move along. The input source editor has no such link because resized asks for a
    // fixed height for it.
    connections.emplace_back(sceneAudioPanel->height.changed.connect([this](int) { resized(); }));
    connections.emplace_back(overlayPanel->height.changed.connect([this](int) { resized(); }));
    connections.emplace_back(mediaPanel->height.changed.connect([this](int) { resized(); }));
    connections.emplace_back(keyingPanel->height.changed.connect([this](int) { resized(); }));
    // 7.
    ShowEditor(toggleGroup.get());
    OnUIVideoModeChanged(uiVideoMode.get());
    UpdateTitle();
}

// Everything that can call back goes before the members do: the timers hold references to the
// confirmation panels, and the connections and button listeners lead to this object.
ControlPanel::~ControlPanel()
{
    hideSaved.Stop();
    hideDeleted.Stop();
    connections.clear();
    nameLinks.clear();
    consoleLinks.clear();
    for (auto* button : { &deleteButton, &cancelButton, &reassignButton })
        button->removeListener(this);
    // Detaching the content first means the order in which the viewport and viewedContent are
    // destroyed does not matter.
    viewport.setViewedComponent(nullptr, false);
}

// The result may be null when the console is not present, and the callers test for that.
CambrelInfo* ControlPanel::Bound()
{
    return presentCambrelInfo(session, target.get());
}

// Gives null for ToggleGroup::None, which no toggle stands for. The callers here dereference the
// result unchecked, which holds because they pass one of the six named groups.
TextToggle* ControlPanel::ToggleOf(ToggleGroup group) const
{
    for (size_t k = 0; k < toggles.size(); ++k)
        if (GroupOfToggle(k) == group)
            return toggles[k].get();
    return nullptr;
}

ToggleGroup ControlPanel::GroupOfToggle(size_t k)
{
    // The order must match the toggle texts in the constructor; a position past the end gives
    // None.
    static const ToggleGroup groups[] = { ToggleGroup::InputSource, ToggleGroup::Multisource, ToggleGroup::Key,
                                          ToggleGroup::Media,       ToggleGroup::Overlay,     ToggleGroup::SceneAudio };
    return k < std::size(groups) ? groups[k] : ToggleGroup::None;
}

void ControlPanel::OnUIVideoModeChanged(UIVideoModeType mode)
{
    // Modes without a case leave None, so entering one closes whatever editor was open. Key and
    // SceneAudio have no mode here and open through their toggles; a change to InputEdit while
    // "KEY" is open goes back to the input source editor.
    ToggleGroup group = ToggleGroup::None;
    switch (mode)
    {
        case UIVideoModeType::SceneEdit: group = ToggleGroup::Multisource; break;
        case UIVideoModeType::InputEdit: group = ToggleGroup::InputSource; break;
        case UIVideoModeType::MediaEdit: group = ToggleGroup::Media; break;
        case UIVideoModeType::OverlayEdit: group = ToggleGroup::Overlay; break;
        default: break;
    }
    // Setting the group can lay out the column with toggles still shown for the former mode.
    // UpdateTitle follows to correct the visibility and lay out again.
    toggleGroup.set(group);
    UpdateTitle();
}

// Switches every section, not just the one that opens, so the former editor closes in the same
// pass. The toggle writes come back through the handlers from the constructor, which then find the
// group already set. The layout comes last because it gives room to a visible editor.
void ControlPanel::ShowEditor(ToggleGroup group)
{
    const bool input = group == ToggleGroup::InputSource;
    ToggleOf(ToggleGroup::InputSource)->on.set(input);
    inputSourcePanel->setVisible(input);
    const bool multi = group == ToggleGroup::Multisource;
    ToggleOf(ToggleGroup::Multisource)->on.set(multi);
    compositionPanel->setVisible(multi);
    // Visibility alone is not enough: the composition editor binds to the console according to
    // `shown`, so the two change together.
    compositionPanel->shown.set(multi);
    const bool key = group == ToggleGroup::Key;
    ToggleOf(ToggleGroup::Key)->on.set(key);
    keyingPanel->setVisible(key);
    keyingPanel->shown.set(key);
    ToggleOf(ToggleGroup::Media)->on.set(group == ToggleGroup::Media);
    mediaPanel->shown.set(group == ToggleGroup::Media);
    ToggleOf(ToggleGroup::Overlay)->on.set(group == ToggleGroup::Overlay);
    overlayPanel->shown.set(group == ToggleGroup::Overlay);
    const bool audio = group == ToggleGroup::SceneAudio;
    ToggleOf(ToggleGroup::SceneAudio)->on.set(audio);
    sceneAudioPanel->shown.set(audio);
    resized();
}

void ControlPanel::OnTargetChanged(BaseSessionInfo::UID uid)
{
    // The links to the former console go first, so its menu and selection no longer reach this
    // column.
    consoleLinks.clear();
    // Without a console the header, the toggles but "KEY" and the item's buttons go.
    if (uid == BaseSessionInfo::noDevice)
        return UpdateTitle();
    auto& info = findCambrelInfo(session.devices, uid);
    consoleLinks.emplace_back(info.menuSelected.changed.connect(&ControlPanel::OnMenuSelected, this));
    // The handler runs on `changing`, while get() still returns the old selection. Going from 2 to
    // 4 stores 2, which is what the cancel button restores in the empty-scene mode.
    consoleLinks.emplace_back(info.selection.changing.connect([this, &info](int) {
        previousSelection = info.selection.get();
    }));
    UpdateTitle();
}

void ControlPanel::OnMenuSelected(const juce::String& menu)
{
    // While the saved confirmation is up, a further report is ignored and does not extend its
    // time.
    if (menu != "menuSavedScene" || savedPanel.isVisible())
        return;
    ShowConfirmation(savedPanel, hideSaved);
}

void ControlPanel::ShowConfirmation(juce::Component& panel, ClockedCall& hide)
{
    panel.setVisible(true);
    panel.toFront(false);
    // The callback keeps a reference to the panel, so the panel must live until the timer fires or
    // is stopped. Both callers pass members, and the destructor stops both timers.
    hide.Start(confirmationMs, [&panel] { panel.setVisible(false); });
}

void ControlPanel::UpdateTitle()
{
    // The name editor is linked to one item's name at a time. The old link has to go before
    // another is chained, or the editor would stay tied to the former item as well.
    nameLinks.clear();
    const auto mode = uiVideoMode.get();
    auto toggle = [this](ToggleGroup g) -> TextToggle& { return *ToggleOf(g); };
    const bool noDevice = target.get() == BaseSessionInfo::noDevice;
    // This branch must return before the console lookup below, since with noDevice there is no
    // console to look up. It hides the header, the item buttons and all toggles but "KEY", which
    // depends on the mode alone.
    if (noDevice || mode == UIVideoModeType::SceneSetupOnDevice || mode == UIVideoModeType::KeyingOnDevice)
    {
        // The casts to the common base class give the braced list a single element type.
        for (juce::Component* c : { (juce::Component*) &nameEditor, (juce::Component*) &nameCaption,
                                    (juce::Component*) &titleLabel, (juce::Component*) &toggle(ToggleGroup::InputSource),
                                    (juce::Component*) &toggle(ToggleGroup::Multisource),
                                    (juce::Component*) &toggle(ToggleGroup::Media),
                                    (juce::Component*) &toggle(ToggleGroup::Overlay),
                                    (juce::Component*) &toggle(ToggleGroup::SceneAudio), (juce::Component*) &newSceneMessage,
                                    (juce::Component*) emptyScenePanel.get(), (juce::Component*) &movePanel,
                                    (juce::Component*) &deleteButton, (juce::Component*) &reassignButton })
            c->setVisible(false);
        toggle(ToggleGroup::Key).setVisible(mode == UIVideoModeType::InputEdit);
        cancelButton.setVisible(scene.sceneIndex.get() != -1 && mode == UIVideoModeType::EmptyScene);
        fadeToBlackPanel->shown.set(false);
        resized();
        return;
    }

    const int selection = findCambrelInfo(session.devices, target.get()).selection.get();
    const bool move = reassignMode.get();
    const bool sceneItem = selection >= 0 && selection <= 6 && mode == UIVideoModeType::SceneEdit
                           && scene.sceneIndex.get() != -1;
    const bool overlayItem = ! sceneItem && mode == UIVideoModeType::OverlayEdit && overlay.index.get() != -1;
    const bool mediaItem = ! sceneItem && ! overlayItem && mode == UIVideoModeType::MediaEdit && media.index.get() != -1;
    // One selection number covers several kinds of item. Scenes are 0 to 6 and camera inputs are
    // -65 to -60, so adding 65 gives the input's index: -64 becomes 1, captioned "CAM-2".
    const bool inputItem = selection + 65 >= 0 && selection + 65 <= 5;
    const bool newScene = mode == UIVideoModeType::SceneEdit && (selection == -1 || inputItem);
    const bool fadeToBlack = mode == UIVideoModeType::FadeToBlack;

    // The header.
    const bool showTitle = mode == UIVideoModeType::EmptyScene || newScene || move || fadeToBlack;
    // A text is picked even when the title stays hidden. The last branch therefore also catches
    // modes that have no title, and showTitle decides whether it is seen. A new scene takes
    // precedence over a move.
    if (newScene)
        titleLabel.setText(columnText("NEW SCENE"), juce::dontSendNotification);
    else if (move)
        titleLabel.setText(columnText("MOVE"), juce::dontSendNotification);
    else if (mode == UIVideoModeType::EmptyScene)
        titleLabel.setText(columnText("SELECT TYPE"), juce::dontSendNotification);
    else
        titleLabel.setText(columnText("FADE TO BLACK"), juce::dontSendNotification);

    const bool showName = ! move && ! fadeToBlack && (mediaItem || sceneItem || inputItem || overlayItem);
    if (showName)
    {
        // An index outside 0 to count - 1 leaves the caption as it was. Letters follow a space and
        // numbers follow the word directly and count from one: selection 2 gives "SCENE C", before
        // translation.
        auto caption = [this](const char* word, int index, int count, bool letter) {
            if (index >= 0 && index < count)
                nameCaption.setText(letter ? columnText(word) + " " + letterOf(index)
                                           : columnText(word) + juce::String(index + 1),
                                    juce::dontSendNotification);
        };
        if (sceneItem)
        {
            caption("SCENE", selection, 7, true);
            chain(scene.scene.name, nameEditor.name, &nameLinks);
        }
        else if (mediaItem)
        {
            // Media selections run from -1065 to -1059, so -1063 gives index 2 and the letter C.
            // Overlays do the same from -2065 to -2059.
            caption("MEDIA", selection + 1065, 7, true);
            chain(media.name, nameEditor.name, &nameLinks);
        }
        else if (overlayItem)
        {
            caption("OVERLAY", selection + 2065, 7, true);
            chain(overlay.scene.name, nameEditor.name, &nameLinks);
        }
        else
        {
            caption("CAM-", selection + 65, 6, false);
            chain(videoSource.name, nameEditor.name, &nameLinks);
        }
    }

    // The toggles.
    const auto& mediaPath = media.file_path.get();
    // The extension is passed with its dot, cut at the last one: "clip.v2.mp3" gives ".mp3". A
    // media item with no file, or with an audio file, does not bring up the "SCENE AUDIO" toggle.
    const bool mediaShowsPicture = columnHoldsFile(mediaPath)
                                   && ! CambrelSFTPClient::IsAudioFile(mediaPath.fromLastOccurrenceOf(".", true, false));
    const bool inputToggle = ! fadeToBlack && inputItem && (mode == UIVideoModeType::Idle || mode == UIVideoModeType::InputEdit);
    // This depends on the mode and not on sceneItem, so a new scene, which has no scene selected,
    // can be composed too.
    const bool multiToggle = ! fadeToBlack && mode == UIVideoModeType::SceneEdit;
    const bool mediaToggle = ! fadeToBlack && mediaItem;
    const bool overlayToggle = ! fadeToBlack && overlayItem;
    const bool audioToggle = ! fadeToBlack && (sceneItem || inputItem || (mediaItem && mediaShowsPicture));

    nameEditor.setVisible(showName);
    nameCaption.setVisible(showName);
    titleLabel.setVisible(showTitle);
    toggle(ToggleGroup::InputSource).setVisible(inputToggle);
    newSceneMessage.setVisible(newScene);
    toggle(ToggleGroup::Multisource).setVisible(multiToggle);
    toggle(ToggleGroup::Media).setVisible(mediaToggle);
    toggle(ToggleGroup::Overlay).setVisible(overlayToggle);
    toggle(ToggleGroup::SceneAudio).setVisible(audioToggle);
    toggle(ToggleGroup::Key).setVisible(uiVideoMode.get() == UIVideoModeType::InputEdit);
    emptyScenePanel->setVisible(mode == UIVideoModeType::EmptyScene);
    movePanel.setVisible(move);
    fadeToBlackPanel->shown.set(fadeToBlack);

    if (mediaItem)
        movePanel.hint.set(columnText("SELECT A MEDIA BUTTON TO\n MOVE AND SWAP."));
    else if (overlayItem)
        movePanel.hint.set(columnText("SELECT AN OVERLAY BUTTON\n TO MOVE AND SWAP."));
    else
        movePanel.hint.set(columnText("SELECT A SCENE BUTTON TO\nMOVE AND SWAP."));

    bool deleteShown = false;
    // Delete and reassign appear together, and an empty media or overlay slot offers neither. The
    // move and empty-scene cases are ruled out because the cancel button shows then, and resized
    // puts it in the same place as delete.
    if (! (mode == UIVideoModeType::SceneSetupOnDevice || mode == UIVideoModeType::EmptyScene
           || mode == UIVideoModeType::KeyingOnDevice || mode == UIVideoModeType::InputEdit || move))
        deleteShown = (mode == UIVideoModeType::SceneEdit && scene.sceneIndex.get() != -1)
                      || (mediaToggle && columnHoldsFile(mediaPath)) || (overlayToggle && columnHoldsFile(overlay.scene.file_path.get()));
    deleteButton.setVisible(deleteShown);
    reassignButton.setVisible(deleteShown);
    cancelButton.setVisible(move || (scene.sceneIndex.get() != -1 && mode == UIVideoModeType::EmptyScene));
    resized();
}

juce::String ControlPanel::DeleteMessage(UIVideoModeType mode, const juce::String& name)
{
    const juce::String question = "ARE YOU SURE YOU WANT TO DELETE\n";
    if (mode == UIVideoModeType::OverlayEdit || mode == UIVideoModeType::MediaEdit)
        return question + name + "?";
    auto quoted = name;
    if (! quoted.startsWith("'"))
        quoted = "'" + quoted;
    // The length test is for a lone quote, which both starts and ends the text. An empty name
    // becomes ' and then '', while 'Intro' with its quotes already there stays unchanged.
    if (! quoted.endsWith("'") || quoted.length() == 1)
        quoted += "'";
    return question + quoted + "?";
}

void ControlPanel::buttonClicked(juce::Button* button)
{
    const auto mode = uiVideoMode.get();
    if (button == &deleteButton)
    {
        // Kind, name and number are read at the click, so the request carries the number the
        // question was asked about, even if another item is selected before the answer.
        const auto kind = mode;
        juce::String name;
        int number = -1;
        if (kind == UIVideoModeType::OverlayEdit)
        {
            name = overlay.scene.name.get();
            number = overlay.index.get();
        }
        else if (kind == UIVideoModeType::MediaEdit)
        {
            name = media.name.get();
            number = media.index.get();
        }
        else
        {
            name = scene.scene.name.get();
            number = scene.sceneIndex.get();
        }
        // The answer can come after the column has been destroyed; the safe pointer then reads
        // null and nothing is sent.
        juce::Component::SafePointer<ControlPanel> self(this);
        dialogues.ShowOkCancel(
            DeleteMessage(kind, name), "DELETE", "CANCEL",
            [self, kind, number] {
                if (self == nullptr)
                    return;
                auto* info = self->Bound();
                if (info == nullptr)
                    return;
                if (kind == UIVideoModeType::OverlayEdit)
                    info->removeOverlayFileRequest(number);
                else if (kind == UIVideoModeType::MediaEdit)
                    info->removeMediaFileRequest(number);
                else
                    info->clearSceneRequest(number);
                // The pointer is tested again because the request may have run handlers that
                // destroyed the column. The confirmation appears once the request is made, without
                // looking at a result.
                if (self != nullptr)
                    self->ShowConfirmation(self->deletedPanel, self->hideDeleted);
            },
            [] {}, columnDelete, juce::Colours::white);
    }
    else if (button == &cancelButton)
    {
        // The button serves two cases, and a running move comes first: cancelling it ends the move
        // and leaves the selection alone.
        if (reassignMode.get())
            reassignMode.set(false);
        else if (mode == UIVideoModeType::EmptyScene)
            if (auto* info = Bound())
            {
                // A copy: the write itself moves previousSelection on.
                const int restore = previousSelection;
                info->selection.set(restore);
            }
    }
    else if (button == &reassignButton)
        reassignMode.set(true);
}

void ControlPanel::paint(juce::Graphics& g)
{
    // The column is declared opaque, so paint must cover every pixel. The grey fill does that for
    // the corners that the rounded rectangle leaves out.
    g.fillAll(juce::Colour(0xff383838));
    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 3.0f);
}

void ControlPanel::resized()
{
    const int W = getWidth(), H = getHeight();
    // Takes a margin of 9 on both sides and stops at zero: a width of 19 leaves 1, and anything
    // narrower leaves 0 instead of a negative size.
    const int inner = W < 19 ? 0 : W - 18;
    const auto all = getLocalBounds();
    emptyScenePanel->setBounds(all);
    deletedPanel.setBounds(all);
    savedPanel.setBounds(all);

    const juce::Rectangle<int> header(9, 3, inner, 35);
    titleLabel.setBounds(header);
    nameEditor.setBounds(header);
    nameCaption.setBounds(header.withHeight(14).translated(0, -2));

    // The lower parts are stacked upwards from the bottom edge, and hidden ones take no room. With
    // a height of 600 and both delete and reassign shown, delete starts at 557, reassign at 514,
    // and the middle area ends at 505 after the last gap.
    int bottom = H;
    if (cancelButton.isVisible() || deleteButton.isVisible())
    {
        bottom -= 9 + 34;
        cancelButton.setBounds(9, bottom, inner, 34);
        deleteButton.setBounds(9, bottom, inner, 34);
    }
    if (reassignButton.isVisible())
    {
        bottom -= 9 + 34;
        reassignButton.setBounds(9, bottom, inner, 34);
    }
    if (newSceneMessage.isVisible())
    {
        bottom -= 90;
        newSceneMessage.setBounds(9, bottom, inner, 90);
    }
    bottom -= 9;
    const int top = header.getBottom();
    const juce::Rectangle<int> middle(9, top, inner, std::max(0, bottom - top));
    movePanel.setBounds(middle);
    fadeToBlackPanel->setBounds(middle);

    // The toggles down the middle, each followed by its editor while that is open.
    int y = middle.getY() + 12;
    // Nothing may pass this edge. The place helper clips toggles and editors to it, and since y
    // moves on by the full 29 even for a clipped toggle, sections that no longer fit get a height
    // of zero.
    const int end = middle.getBottom();
    juce::Component* editor = nullptr;
    juce::Rectangle<int> editorArea;
    auto place = [&](ToggleGroup group, juce::Component* sectionEditor, int wanted) {
        auto& toggle = *ToggleOf(group);
        if (! toggle.isVisible())
            return;
        toggle.setBounds(9, y, inner, std::max(0, std::min(29, end - y)));
        y += 29;
        if (sectionEditor != nullptr && sectionEditor->isVisible())
        {
            const int space = std::max(0, std::min(wanted, end - y));
            editor = sectionEditor;
            editorArea = { 9, y, inner, space };
            y += space;
        }
    };
    place(ToggleGroup::InputSource, inputSourcePanel.get(), 167);
    place(ToggleGroup::Multisource, compositionPanel.get(), std::max(0, compositionPanel->height.get()));
    if (ToggleOf(ToggleGroup::Key)->isVisible())
        y += 9;
    place(ToggleGroup::Key, keyingPanel.get(), std::max(0, keyingPanel->height.get()));
    place(ToggleGroup::Media, mediaPanel.get(), std::max(0, mediaPanel->height.get()));
    place(ToggleGroup::Overlay, overlayPanel.get(), std::max(0, overlayPanel->height.get()));
    if (ToggleOf(ToggleGroup::SceneAudio)->isVisible())
    {
        // Keeps room for this toggle even when an editor above has used up the column. With the
        // middle ending at 505 and y already there, it lands at 476, over the tail of the editor's
        // area, which is then cut back further down.
        y = std::max(middle.getY(), std::min(y + 9, end - 29));
        place(ToggleGroup::SceneAudio, sceneAudioPanel.get(), std::max(0, sceneAudioPanel->height.get()));
    }

    if (editor == nullptr)
    {
        // With no editor open the viewport shrinks to nothing, so it cannot take clicks meant for
        // what lies behind it.
        viewport.setBounds(9, middle.getY(), 0, 0);
        return;
    }
    // The editor scrolls in its own area when it needs more room than the column has left.
    const int editorHeight = editor == inputSourcePanel.get() ? editorArea.getHeight()
                             : editor == sceneAudioPanel.get() ? std::max(0, sceneAudioPanel->height.get())
                             : editor == overlayPanel.get()    ? std::max(0, overlayPanel->height.get())
                             : editor == mediaPanel.get()      ? std::max(0, mediaPanel->height.get())
                             : editor == keyingPanel.get()     ? std::max(0, keyingPanel->height.get())
                                                               : std::max(0, compositionPanel->height.get());
    // An editor above "SCENE AUDIO" stops at its toggle: a click on the toggle reaches the
    // toggle, never a slider scrolled under it.
    if (auto& sceneAudio = *ToggleOf(ToggleGroup::SceneAudio); sceneAudio.isVisible() && editor != sceneAudioPanel.get())
        editorArea.setHeight(std::max(0, std::min(editorArea.getHeight(), sceneAudio.getY() - editorArea.getY())));
    // The extra width puts the scroll bar in the right margin: a bar of 5 plus 3 fits within the
    // margin of 9, and the editor keeps its full inner width.
    viewport.setBounds(editorArea.getX(), editorArea.getY(), inner + viewport.getScrollBarThickness() + 3,
                       editorArea.getHeight());
    // The content has the height the editor wants, not the height it was given, and the difference
    // is what scrolls: an editor of 600 in an area of 397 scrolls by 203.
    viewedContent.setSize(inner, editorHeight);
    editor->setBounds(0, 0, inner, editorHeight);
}
