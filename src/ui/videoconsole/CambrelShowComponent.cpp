/*
 * Runs the page that shows and edits a console's current show, taking its values from the
 * CambrelInfo record of the target device. Record changes reach the controls through connections
 * made in OnTargetChanged, and clicks write back through BoundInfo, which yields null when there
 * is no console to write to. Import, export and logo upload go on after the click that starts
 * them, and their outcomes return as signals that drive one shared progress cover. A logo upload
 * passes through three methods: buttonClicked clears the old logo, StartLogoUpload queues the
 * picture and remembers its remote path, and FinishLogoUpload matches the answer to that path.
 */
#include "ui/videoconsole/CambrelShowComponent.h"

#include "session/Session.h"
#include "ui/kit/AccessibleControl.h"
#include "ui/kit/AlertService.h"
#include "ui/kit/Fonts.h"
#include "ui/videoconsole/CambrelPageArtwork.h"
#include "videoconsole/model/PropertyLinks.h"

namespace {

// Compares the underlying values of the two ids. A true result means that no console is chosen, so
// callers stop before they look up a record.
bool showPageNoDevice(BaseSessionInfo::UID uid)
{
    return uid.value() == BaseSessionInfo::noDevice.value();
}

} // namespace

// ---- ChangeButton ---------------------------------------------------------------------------

CambrelShowComponent::ChangeButton::ChangeButton(const juce::String& text)
    : juce::Button(text), icon(cambrelArtwork::changeArrows())
{
    setButtonText(text);
}

// Draws the face, then the icon, then the text. The highlight flag is ignored, so hovering changes
// nothing and only a press darkens the face. The icon box spans x 24 to 43 and the text starts at
// 50; at the laid-out height of 40 the icon's top is (40 - 17) / 2 = 11.
void CambrelShowComponent::ChangeButton::paintButton(juce::Graphics& g, bool, bool down)
{
    const int w = getWidth(), h = getHeight();
    g.setColour(juce::Colour(down ? 0xff434343u : 0xff4a4a4au));
    g.fillRoundedRectangle(getLocalBounds().toFloat(), 4.0f);
    // The artwork may be null, in which case the button still shows its face and text.
    if (icon != nullptr)
        icon->drawWithin(g, juce::Rectangle<int>(24, (h - 17) / 2, 19, 17).toFloat(), juce::RectanglePlacement::centred,
                         1.0f);
    g.setColour(juce::Colour(0xff949494u));
    g.setFont(makeAppFont(0, 16.0f));
    // The width is held at zero or more for a button narrower than the 50 pixels before the text.
    // The top of -1 lifts the centred text slightly.
    g.drawText(getButtonText(), 50, -1, std::max(w - 50, 0), h, juce::Justification::centredLeft, true);
}

// ---- The page -------------------------------------------------------------------------------

CambrelShowComponent::CambrelShowComponent(Session& s, Property_Base<BaseSessionInfo::UID>& t,
                                           Property_Base<bool>& e)
    : session(s),
      target(t),
      editable(e),
      nameEditor(juce::Justification::centredLeft, 1, makeAppFont(0, 21.0f), 21.0f),
      columnSeparator(juce::Colour(0xff6c6c6cu), FillComponent::rectangle, 3.0f),
      displaySeparator(juce::Colour(0xff6c6c6cu), FillComponent::rectangle, 3.0f),
      changeButton(juce::translate("Change")),
      logo(s, t),
      alertLook(cambrelArtwork::showAlertIcon(), 43, 41),
      exporter(
          t, [&s](BaseSessionInfo::UID u) -> CambrelSFTPClient& { return s.GetCambrelSFTPClient(u); },
          [&s](BaseSessionInfo::UID u) -> CambrelInfo& { return findCambrelInfo(s.devices, u); }),
      importer(
          t, [&s](BaseSessionInfo::UID u) -> CambrelSFTPClient& { return s.GetCambrelSFTPClient(u); },
          [&s](BaseSessionInfo::UID u) -> CambrelInfo& { return findCambrelInfo(s.devices, u); })
{
    // The chooser gets the shared flag that the destructor sets to false, so an answer arriving
    // after the page is gone can be told from a live one.
    chooser = PadFileChooser::system(alive, this);
    const auto grey = juce::Colour(0xff949494u);
    StyleShowName(nameEditor, nameRestriction);
    addAndMakeVisible(nameEditor);

    editNameButton.setImages(cambrelArtwork::pencil().get());
    editNameButton.setEdgeIndent(0);
    editNameButton.onClick = [this] { nameEditor.editing.set(true); };
    addAndMakeVisible(editNameButton);

    const std::pair<juce::TextButton*, const char*> buttons[] = {
        { &importButton, "Import" }, { &exportButton, "Export" }, { &defaultShowButton, "Load QUOR Default Show" }
    };
    for (const auto& [button, text] : buttons)
    {
        button->setButtonText(juce::translate(text));
        button->getProperties().set(fontSizeKey, 16);
        button->setColour(juce::TextButton::buttonColourId, juce::Colour(0xff4a4a4au));
        button->setColour(juce::TextButton::textColourOffId, grey);
        button->setColour(juce::TextButton::textColourOnId, grey);
        button->addListener(this);
        addAndMakeVisible(*button);
    }
    addAndMakeVisible(columnSeparator);
    addAndMakeVisible(displaySeparator);

    logoSettingsLabel.setText(juce::translate("Logo Settings"), juce::dontSendNotification);
    logoSettingsLabel.setFont(makeAppFont(0, 21.0f));
    for (auto* label : { &displayLabel, &positionLabel })
        label->setFont(makeAppFont(1, 16.0f));
    displayLabel.setText(juce::translate("Display"), juce::dontSendNotification);
    positionLabel.setText(juce::translate("Position"), juce::dontSendNotification);
    for (auto* label : { &logoSettingsLabel, &displayLabel, &positionLabel })
    {
        label->setColour(juce::Label::textColourId, grey);
        label->setJustificationType(juce::Justification::centredLeft);
        label->setBorderSize({ 0, 0, 0, 0 });
        addAndMakeVisible(*label);
    }
    changeButton.addListener(this);
    addAndMakeVisible(changeButton);
    displayToggle.setComponentID(iosStyle);
    displayToggle.setClickingTogglesState(true);
    displayToggle.setTitle(juce::translate("Logo") + " " + displayLabel.getText());
    displayToggle.addListener(this);
    addAndMakeVisible(displayToggle);
    positionCombo.setComponentID(cambrelStyle);
    positionCombo.getProperties().set(fontSizeKey, 14);
    positionCombo.setColour(juce::ComboBox::textColourId, juce::Colour(0xffffffffu));
    // Item ids start at 1 because JUCE keeps 0 for "nothing selected". An id is therefore the logo
    // position's value plus one, and the order of the corner names has to match the order of the
    // LogoJustification values.
    int id = 1;
    for (const char* corner : { "Top Left", "Top Right", "Bottom Left", "Bottom Right" })
        positionCombo.addItem(juce::translate(corner), id++);
    positionCombo.addListener(this);
    addAndMakeVisible(positionCombo);
    addAndMakeVisible(logo);
    // Added after the other children so that it lies above them when shown, and added hidden so
    // that the page starts uncovered.
    addChildComponent(progressOverlay);

    setWantsKeyboardFocus(true);
    setTitle(juce::translate("Show"));
    // Changing the size calls resized() at once, so this comes after the children have been set
    // up.
    setSize(width, height);

    targetConnection = target.changed.connect([this](BaseSessionInfo::UID uid) { OnTargetChanged(uid); });
    // An empty message from the exporter means the export has ended with nothing to report, so the
    // cover is lowered. Other text replaces the busy display with a message the user has to close.
    ownConnections.emplace_back(exporter.message.connect([this](const juce::String& text) {
        if (text.isEmpty())
            progressOverlay.shown.set(false);
        else
            ShowMessage(juce::translate(text));
    }));
    // An import's error is shown even when the console never locked for it.
    ownConnections.emplace_back(importer.message.connect([this](const juce::String& text) {
        // An empty text is ignored here, unlike the exporter's. During an import the cover follows
        // the console's lock through OnTargetLockedChanged.
        if (text.isNotEmpty())
            ShowMessage(text);
    }));
    ownConnections.emplace_back(logo.logoRefused.connect([this](const juce::String& why) { ShowMessage(why); }));
    // The file name is read from the record when the signal arrives, not when the connection is
    // made, so the message names the logo set at that moment.
    ownConnections.emplace_back(logo.logoMissing.connect([this] {
        ShowMessage(juce::translate("Missing logo file ")
                    + findCambrelInfo(session.devices, target.get()).logo.logoFile.get()
                    + juce::translate(" on uSD card."));
    }));
    editableConnection = editable.changed.connect([this](bool v) { OnEditableChanged(v); });
    // The look is a member declared after most of the controls and so is destroyed before them.
    // The destructor has to detach it first.
    setLookAndFeel(&alertLook);
}

// Used for this page's field and by other owners of a NameEditor, so it touches nothing but its
// two arguments.
void CambrelShowComponent::StyleShowName(NameEditor& editor, juce::TextEditor::LengthAndCharacterRestriction& filter)
{
    const auto grey = juce::Colour(0xff949494u);
    editor.label.setColour(juce::Label::textColourId, grey);
    editor.textEditor.setColour(juce::TextEditor::textColourId, grey);
    editor.textEditor.setColour(juce::TextEditor::highlightedTextColourId, grey);
    // The grey name stays readable while it is selected for a rename (3.6:1 on this blue; the
    // look's own highlight left it at 2.4:1).
    editor.textEditor.setColour(juce::TextEditor::highlightColourId, juce::Colour(0xff1e3f55u));
    // Setting the text colour affects text entered later; text already in the editor has to be
    // recoloured separately.
    editor.textEditor.applyColourToAllText(grey);
    editor.underline->colour.set(grey);
    // The false argument leaves ownership with the caller. The filter must outlive the editor or
    // be detached first, as this page's destructor does, because nameRestriction is destroyed
    // before nameEditor.
    editor.textEditor.setInputFilter(&filter, false);
}

CambrelShowComponent::~CambrelShowComponent()
{
    *alive = false;
    // Takes the path for "no console": it lowers the cover, forgets a pending upload and drops the
    // connections to the device's record and client while the members they use still exist.
    OnTargetChanged(BaseSessionInfo::noDevice);
    setLookAndFeel(nullptr);
    targetConnection.disconnect();
    editableConnection.disconnect();
    ownConnections.clear();
    nameEditor.textEditor.setInputFilter(nullptr, false);
}

// The guard for code that writes to the console. A lookup with an unknown id still returns a
// reference, to the default record, so an absent console is recognised by comparing addresses.
// Without that second test a write would land in the record shared by all absent consoles. Callers
// that run after a dialog or a delay ask again, since the answer may have changed.
CambrelInfo* CambrelShowComponent::BoundInfo()
{
    const auto uid = target.get();
    if (showPageNoDevice(uid))
        return nullptr;
    auto& info = findCambrelInfo(session.devices, uid);
    if (&info == &findCambrelInfo(session.devices, BaseSessionInfo::noDevice))
        return nullptr;
    return &info;
}

// Shows the cover for work in progress. Visibility is set last, so whatever reacts to the cover
// appearing already finds the new text and state.
void CambrelShowComponent::ShowBusy(const juce::String& text)
{
    progressOverlay.message.set(text);
    progressOverlay.progress.set(-1.0f);
    progressOverlay.finished.set(false);
    progressOverlay.shown.set(true);
}

// Shows a result or an error. The finished flag marks it as something to be read:
// OnTargetLockedChanged leaves a cover in this state alone, so a change of the console's lock does
// not wipe it.
void CambrelShowComponent::ShowMessage(const juce::String& text)
{
    progressOverlay.message.set(text);
    progressOverlay.finished.set(true);
    progressOverlay.shown.set(true);
}

// Moves the page from one console to another. Everything tied to the old one is dropped before
// anything is bound to the new one, so no late signal from the old record can change the controls.
void CambrelShowComponent::OnTargetChanged(BaseSessionInfo::UID uid)
{
    progressOverlay.shown.set(false);
    // With the pending name empty, FinishLogoUpload ignores task results, so an upload begun for
    // the previous console can no longer alter the page.
    pendingLogoName = {};
    pendingLogoRemote = {};
    deviceConnections.clear();
    boundUid = uid;
    if (showPageNoDevice(uid))
        return;

    auto& info = findCambrelInfo(session.devices, uid);
    // The default record of an absent console takes no name from this page.
    if (&info != &findCambrelInfo(session.devices, BaseSessionInfo::noDevice))
        chain(info.showName, nameEditor.name, &deviceConnections);
    // These handlers carry record changes to the controls. They report later changes only, which
    // is why the current values are copied by hand further down.
    deviceConnections.emplace_back(info.logo.logoEnable.changed.connect([this](bool v) { OnLogoEnableChanged(v); }));
    deviceConnections.emplace_back(info.logo.logoPosition.changed.connect(
        [this](CambrelInfo::LogoJustification v) { OnLogoPositionChanged(v); }));
    deviceConnections.emplace_back(
        info.targetLocked.changed.connect([this](CambrelInfo::LockType l) { OnTargetLockedChanged(l); }));
    deviceConnections.emplace_back(info.mediaPathFlag.changed.connect([this](bool v) { OnMediaPathValidChanged(v); }));

    // Copied without notification: otherwise filling in the control would count as a user's choice
    // and be written back to the record.
    displayToggle.setToggleState(info.logo.logoEnable.get(), juce::dontSendNotification);
    positionCombo.setSelectedId((int) info.logo.logoPosition.get() + 1, juce::dontSendNotification);
    // The cover was lowered at the top of this method, so the test for an unread message cannot
    // stop this call. A console that is already locked therefore shows "Loading" at once.
    OnTargetLockedChanged(info.targetLocked.get());
    OnMediaPathValidChanged(info.mediaPathFlag.get());

    // The client belongs to this console, and the id is captured so that the result is applied to
    // the record of the console that ran the task. Both outcomes go to one method, told apart by
    // the last argument.
    auto& client = session.GetCambrelSFTPClient(uid);
    deviceConnections.emplace_back(client.taskFinished.connect(
        [this, uid](CambrelSFTPClient::Task task) { FinishLogoUpload(uid, task, false); }));
    deviceConnections.emplace_back(client.taskFailed.connect(
        [this, uid](CambrelSFTPClient::Task task) { FinishLogoUpload(uid, task, true); }));
}

// Ends a rename in either direction, so a field left open is closed both when editing is withdrawn
// and when it is allowed again.
void CambrelShowComponent::OnEditableChanged(bool v)
{
    nameEditor.editing.set(false);
    nameEditor.setAlpha(v ? 1.0f : 0.5f);
    for (juce::Button* b : { (juce::Button*) &editNameButton, (juce::Button*) &importButton,
                             (juce::Button*) &exportButton, (juce::Button*) &defaultShowButton })
        b->setEnabled(v);
}

// Mirrors the console's lock on the cover: any state other than unlocked raises it, and unlocked
// lowers it.
void CambrelShowComponent::OnTargetLockedChanged(CambrelInfo::LockType lock)
{
    // A message that has not been closed yet takes precedence. For example, if an import fails and
    // the console then unlocks, the error stays on screen instead of vanishing with the lock.
    if (progressOverlay.shown.get() && progressOverlay.finished.get())
        return;
    const bool locked = lock != CambrelInfo::LockType::unlocked;
    // The text is replaced only when locking, so it does not change just as the cover goes away.
    if (locked)
        progressOverlay.message.set(juce::translate("Loading"));
    progressOverlay.finished.set(false);
    progressOverlay.progress.set(-1.0f);
    progressOverlay.shown.set(locked);
}

void CambrelShowComponent::OnLogoEnableChanged(bool v)
{
    displayToggle.setToggleState(v, juce::dontSendNotification);
}

void CambrelShowComponent::OnLogoPositionChanged(CambrelInfo::LogoJustification v)
{
    positionCombo.setSelectedId((int) v + 1, juce::dontSendNotification);
}

void CambrelShowComponent::OnMediaPathValidChanged(bool v)
{
    changeButton.setEnabled(v);
    changeButton.setAlpha(v ? 1.0f : 0.5f);
}

// Runs the action only if the user picks the second button. The answer is an index into the two
// button texts: 0 is "Cancel", 1 is "Continue". The callers' actions capture the page by plain
// pointer, so the SafePointer test here is what keeps them from running after the page has been
// deleted.
void CambrelShowComponent::AskThen(const juce::String& message, std::function<void()> onContinue)
{
    juce::Component::SafePointer<CambrelShowComponent> page(this);
    alertService().ask(*this, message, { juce::translate("Cancel"), juce::translate("Continue") },
                       [page, onContinue = std::move(onContinue)](int answer) {
                           if (page != nullptr && answer == 1)
                               onContinue();
                       });
}

void CambrelShowComponent::buttonClicked(juce::Button* b)
{
    if (b == &importButton)
    {
        AskThen(juce::translate(importMessage), [this] {
            chooser(juce::translate("Please select the directory to import from"),
                    juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), "*", true,
                    [this](const juce::File& folder) {
                        // The question and the chooser are both asynchronous. By now the console
                        // may have gone, started recording or gone live, so its state is read here
                        // and not at the click. A default File means that the chooser was
                        // cancelled.
                        auto* info = BoundInfo();
                        if (folder == juce::File() || info == nullptr || info->record.get() || info->live.get())
                            return;
                        importer.Start(folder);
                    });
        });
    }
    else if (b == &exportButton)
    {
        chooser(juce::translate("EXPORT_DIRECTORY_CHOOSER"),
                juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), "*", true,
                [this](const juce::File& folder) {
                    if (folder != juce::File())
                        Export(folder);
                });
    }
    else if (b == &defaultShowButton)
    {
        AskThen(juce::translate("This will replace current settings.       \nLoad QUOR default show?       "), [this] {
            // Looked up again after the question for the same reason as in the import: a recording
            // or a live stream may have begun while it was open.
            auto* info = BoundInfo();
            if (info == nullptr || info->record.get() || info->live.get())
                return;
            info->loadShowRequest("__DefaultShow__");
        });
    }
    else if (b == &displayToggle)
    {
        // JUCE has already flipped the button by the time this runs. The record is inverted on its
        // own terms and the button is then set from the record, so without a console the click is
        // undone and the button cannot drift from the stored value.
        if (auto* info = BoundInfo())
            info->logo.logoEnable.set(! info->logo.logoEnable.get());
        displayToggle.setToggleState(findCambrelInfo(session.devices, target.get()).logo.logoEnable.get(),
                                     juce::dontSendNotification);
    }
    else if (b == &changeButton)
    {
        chooser(juce::translate("Please select a file"),
                juce::File::getSpecialLocation(juce::File::userDocumentsDirectory), "*.png;*.jpg;*.jpeg;", false,
                [this](const juce::File& picture) {
                    if (picture == juce::File())
                        return;
                    auto* info = BoundInfo();
                    if (info == nullptr)
                        return;
                    // The old logo name is cleared before the upload starts, and it is set again
                    // only by a successful FinishLogoUpload.
                    info->logo.logoFile.set({});
                    // The page may be deleted during the delay, so the timer holds a SafePointer.
                    // StartLogoUpload then checks for a console once more.
                    juce::Component::SafePointer<CambrelShowComponent> page(this);
                    juce::Timer::callAfterDelay(logoUploadDelayMs, [page, picture] {
                        if (page != nullptr)
                            page->StartLogoUpload(picture);
                    });
                });
    }
}

void CambrelShowComponent::Export(const juce::File& parent)
{
    auto* info = BoundInfo();
    if (info == nullptr)
        return;
    // An error returned here means that the export did not start. The busy cover is raised only
    // after a good start, and the exporter's message signal ends it later.
    const auto error = exporter.Start(parent);
    if (error.isNotEmpty())
    {
        ShowMessage(error);
        return;
    }
    ShowBusy(juce::translate("Exporting ") + info->showName.get());
}

void CambrelShowComponent::StartLogoUpload(const juce::File& picture)
{
    if (BoundInfo() == nullptr)
        return;
    auto& client = session.GetCambrelSFTPClient(target.get());
    // A refused task returns its reason and leaves the pending names untouched, so nothing is
    // awaited for it.
    const auto error = client.MakeLogoUploadTask(picture.getFullPathName());
    if (error.isNotEmpty())
    {
        ShowMessage(error);
        return;
    }
    // The upload's remote path, as the client makes it: how its answer is told from others'.
    pendingLogoName = CambrelSFTPClient::LegalFileName(picture.getFileName());
    // This must equal the task's remote path character for character. Trailing slashes are trimmed
    // first: a folder of "/a/show/" and a picture "x.png" give "/a/show/logos/x.png", where plain
    // joining would give a double slash and the answer would not be recognised.
    pendingLogoRemote = client.showFolder.get().trimCharactersAtEnd("/") + "/logos/" + pendingLogoName;
    ShowBusy(juce::translate("Uploading ") + pendingLogoName);
}

// Receives every finished or failed task of the client, including those of an export or import,
// and picks out the one that settles the pending logo. Its own upload settles it either way.
// Another task that finishes is ignored, and so is one that fails while tasks are still queued.
void CambrelShowComponent::FinishLogoUpload(BaseSessionInfo::UID uid, const CambrelSFTPClient::Task& task, bool failed)
{
    if (pendingLogoName.isEmpty())
        return;
    const bool ours = task.kind == CambrelSFTPClient::upload && task.second == pendingLogoRemote;
    // A failed task of another kind empties the queue: the upload behind it is dropped.
    if (! ours && ! (failed && ! session.GetCambrelSFTPClient(uid).HasQueuedTasks()))
        return;
    // The name is kept and the pending fields are emptied before the record is written, so a
    // further task signal finds nothing pending and the upload is settled once.
    const auto name = pendingLogoName;
    pendingLogoName = {};
    pendingLogoRemote = {};
    auto& info = findCambrelInfo(session.devices, uid);
    if (failed)
    {
        info.logo.logoFile.set({});
        // Why, as the show's import says it: a changed host key names the file and its line.
        const auto sentence = juce::translate("The logo could not be uploaded.");
        ShowMessage(task.error.isEmpty() ? sentence : sentence + "\n" + task.error);
        return;
    }
    // The record names the new logo only now, when the picture has been uploaded, so it does not
    // point to a file that is still on its way.
    info.logo.logoFile.set(name);
    progressOverlay.shown.set(false);
}

void CambrelShowComponent::comboBoxChanged(juce::ComboBox* box)
{
    // The id minus one is the position's value: "Bottom Left" is the third item, so id 3 is stored
    // as value 2.
    if (box != &positionCombo)
        return;
    if (auto* info = BoundInfo())
        info->logo.logoPosition.set((CambrelInfo::LogoJustification) (positionCombo.getSelectedId() - 1));
}

void CambrelShowComponent::resized()
{
    const int w = getWidth(), h = getHeight();
    progressOverlay.setBounds(0, 0, w, h);
    // Fixed coordinates that must agree with the strip below. The logo spans y 50 to 192, and at
    // the page's own size the "Change" button starts at 204, leaving 12 pixels between them.
    logo.setBounds(408, 50, 142, 142);

    // Each call cuts a piece off the remaining band, so the order of the lines is the layout. At
    // 753 by 308 the band is 280 high, the left column spans x 42 to 332 and the separator stands
    // at 374. The height is kept from going negative on a very short page.
    auto band = juce::Rectangle<int>(0, 11, w, std::max(h - 28, 0));
    auto show = band.removeFromLeft(w / 2 - 2).reduced(42, 0);
    auto top = show.removeFromTop(34);
    auto pencilSlot = top.removeFromRight(21);
    editNameButton.setBounds(pencilSlot.withSizeKeepingCentre(21, 21));
    top.removeFromRight(10);
    nameEditor.setBounds(top);
    show.removeFromTop(16);
    importButton.setBounds(show.removeFromTop(41));
    show.removeFromTop(12);
    exportButton.setBounds(show.removeFromTop(41));
    show.removeFromTop(12);
    defaultShowButton.setBounds(show.removeFromTop(41));

    columnSeparator.setBounds(band.removeFromLeft(2).reduced(0, 3));
    band.removeFromLeft(33);
    band.removeFromRight(27);
    logoSettingsLabel.setBounds(band.removeFromTop(34));
    band.removeFromTop(5);
    // The strip for the logo and its button is cut from a copy. Its first 154 pixels are skipped
    // because the logo is placed there separately.
    auto strip = band.removeFromLeft(142);
    strip.removeFromTop(std::min(154, strip.getHeight()));
    changeButton.setBounds(strip.removeFromTop(40));
    band.removeFromLeft(25);
    auto row = band.removeFromTop(26);
    row.removeFromRight(25);
    displayToggle.setBounds(row.removeFromRight(48));
    displayLabel.setBounds(row);
    band.removeFromTop(22);
    displaySeparator.setBounds(band.removeFromTop(2));
    band.removeFromTop(16);
    positionLabel.setBounds(band.removeFromTop(26));
    band.removeFromTop(7);
    positionCombo.setBounds(band.removeFromTop(29));
}

void CambrelShowComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xff303030u));
    g.setColour(juce::Colour(0xff949494u));
    // Takes a baseline, while a text layout is placed by its top, so the font's ascent is
    // subtracted. Text wider than maxWidth wraps, and the baseline is then that of the first line.
    const auto draw = [&g](const juce::String& text, float height, float x, float baseline, float maxWidth) {
        juce::AttributedString s;
        s.append(text, makeAppFont(0, height), juce::Colour(0xff949494u));
        s.setJustification(juce::Justification::left);
        juce::TextLayout layout;
        layout.createLayout(s, maxWidth);
        const float ascent = makeAppFont(0, height).getAscent();
        layout.draw(g, { x, baseline - ascent, maxWidth, layout.getHeight() });
    };
    // Positions are fixed to match resized() at the page's own size: the last button on the left
    // ends at y 208, and this text has its baseline at 237.
    draw(juce::translate("Shows can be exported to a folder that contains all settings and media"), 15.0f, 40.0f,
         237.0f, 295.0f);
    draw(juce::translate("Recommended size 150 x 150 pixels"), 14.0f, 580.0f, 217.0f, 145.0f);
}

std::unique_ptr<juce::AccessibilityHandler> CambrelShowComponent::createAccessibilityHandler()
{
    return AccessibleControl { .role = juce::AccessibilityRole::group }.handlerFor(*this);
}
