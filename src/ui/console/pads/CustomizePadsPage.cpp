/*
 * Runs the pad editing page around one shared value, selectedPad. A change to it reaches
 * OnSelectedPadChanged, which calls Update to show the type page that fits the pad and switches
 * the active effect pad. Tab clicks and dropped sounds either act at once or first open a
 * confirmation, whose action is stored in the dialog. Imports leave through importInto, and the
 * assigner's state signals come back to OnPadAssignerState, which selects the pad, removes it if
 * it was left empty, and forgets the transfer. The model variants at the end set their texts; the
 * Vocalo ones also react to presenter mode.
 */
#include "ui/console/pads/CustomizePadsPage.h"

#include "console/PadEffects.h"
#include "ui/console/pads/PadArtwork.h"
#include "ui/console/pads/PadButton.h"
#include "ui/kit/Fonts.h"

#include <utility>

namespace {

using PadType = SvSyncTypes::Pad::PadTypeIds;

// Everything tied to transfer mode hangs on this test: for a type outside 1 to 3 the constructor
// connects to no transferMode and keeps the cover hidden.
bool isAudioConsole(BaseSessionInfo::UID uid)
{
    return uid.type >= 1 && uid.type <= 3;
}

// Sets button1 as the confirming button and button2 as a Cancel with a fully transparent colour.
// The actions are not set here: they come from the constructor or from openDialog.
void setUpDialog(SVDialogPopup& dialog, std::unique_ptr<juce::Drawable> icon, const juce::String& title,
                 const juce::String& message, const juce::String& confirm, juce::Colour confirmColour)
{
    auto& content = dialog.getContent();
    // The replace dialog passes no icon, so its content's icon is left untouched.
    if (icon != nullptr)
        content.SetIcon(std::move(icon));
    content.SetTitle(title);
    content.SetMessage(message);
    content.button1->SetText(confirm);
    content.button1->colour = confirmColour;
    content.button2->SetText(juce::translate("Cancel"));
    content.button2->colour = juce::Colour(0x00000000);
}

} // namespace

// The order matters: the child components are built first, then stacked, then connected, because
// the handlers use them without null checks. The grid, effect and mixer pages are still null here
// and arrive later through their setters, which is why the other methods test those three.
CustomizePadsPage::CustomizePadsPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected,
                                     juce::AudioFormatManager& f, Session& session,
                                     Property_Base<BaseSessionInfo::UID>& device, HidDevices&, PadAssigner& a,
                                     Property_Base<EffectType>& effect, SyncMultiClient& client,
                                     Property_Base<bool>& interaction, SvSyncTypes::MiscSystem& sys,
                                     sigslot::signal_st<bool>& externalModal, SyncProperty<int>& b, int perBank,
                                     bool effectInput)
    : system(sys), padsPerBank(perBank), effectInputFlag(effectInput), currentDevice(device), soundPads(pads),
      selectedPad(selected), formats(f), deviceSession(session), assigner(a), effectType(effect), treeClient(client),
      interactionFlag(interaction), bank(b)
{
    clearDialog = std::make_unique<SVDialogPopup>(DialogLayout::card, interactionFlag);
    modeOverlay = std::make_unique<PadsModeOverlay>(deviceSession, currentDevice);
    soundPage = std::make_unique<PadsSoundPage>(soundPads, selectedPad, formats, deviceSession, currentDevice, assigner,
                                                replaceRequested, padViewsFlag, importingPad);
    midiPage = std::make_unique<PadsMidiPage>(soundPads, selectedPad);
    soundTab = std::make_unique<PadTypeTab>(1, selectedPad, soundPads);
    effectsTab = std::make_unique<PadTypeTab>(2, selectedPad, soundPads);
    mixerTab = std::make_unique<PadTypeTab>(3, selectedPad, soundPads);
    midiTab = std::make_unique<PadTypeTab>(4, selectedPad, soundPads);

    presentationLabel = std::make_unique<MultilineLabel>();
    presentationLabel->fontHeight = 16.0f;
    presentationLabel->colour = juce::Colour(0xFFFFFFFF);
    presentationLabel->justification = juce::Justification::centred;
    presentationLabel->maxLines = 2;
    presentationLabel->setOpaque(false);
    presentationLabel->setText(juce::translate("Presentation Mode is enabled.\nDisable for regular ZOPPA Pad functionality."));

    typeDialog = std::make_unique<SVDialogPopup>(DialogLayout::card, interactionFlag);
    replaceDialog = std::make_unique<SVDialogPopup>(DialogLayout::compact, interactionFlag);
    setOpaque(false);

    if (isAudioConsole(currentDevice.get()))
    {
        auto& mode = deviceSession.FindDevice(currentDevice.get()).info.consoleCommon.transferMode;
        // Connected once, to the console that is current at construction.
        connections[0] = mode.changed.connect([this](TransferModeType m) { OnTransferModeChanged(m); });
        const bool inTransferMode = mode.get() == TransferModeType::padStorage;
        modeOverlay->showSignal(! inTransferMode);
        if (! inTransferMode)
            selectedPad.set(-1);
        effectType.set(EffectType::None);
    }
    else
    {
        modeOverlay->setVisible(false);
    }

    // addChildComponent leaves a component hidden; Update decides later which of these is seen.
    addChildComponent(*soundPage);
    addChildComponent(*midiPage);
    addChildComponent(*presentationLabel);

    setUpDialog(*clearDialog, padArtwork("pad-eraser.svg"), juce::translate("Are you sure you want\nto clear this pad?"),
                juce::translate("This cannot be undone"), juce::translate("Yes! Clear the Pad."), juce::Colour(0xFF127E00));
    // This action is set once, since clearing needs nothing but the selection at the time of the
    // click. The type and replace dialogs get a new action at every opening, from openDialog.
    clearDialog->getContent().button1Function = [this] { ClearSelectedPad(); };
    setUpDialog(*typeDialog, padArtwork("dialog-warning.svg", juce::Colour(0xFFD12A2A), juce::Colour(0xFFC69B02)),
                juce::translate("Changing the pad type will\noverwrite this pad."),
                juce::translate("This cannot be undone"), juce::translate("Yes! Overwrite the Pad."),
                juce::Colour(0xFF127E00));
    setUpDialog(*replaceDialog, nullptr, juce::translate("Replace ZOPPA Pad?"), juce::translate("(this cannot be undone)"),
                juce::translate("Replace"), juce::Colour(0xFF851111));
    {
        auto& content = replaceDialog->getContent();
        content.buttonCount = 2;
        content.button2->setVisible(true);
        content.button3->setVisible(false);
        content.resized();
    }
    for (auto* dialog : { clearDialog.get(), typeDialog.get(), replaceDialog.get() })
        addChildComponent(*dialog);
    addChildComponent(*modeOverlay);
    // Sets the cover's visibility directly from the mode: hidden for anything but an audio
    // console, hidden in padStorage, shown in any other mode. The signal sent further up came
    // before this page connected to it.
    modeOverlay->setVisible(! isAudioConsole(currentDevice.get())
                                ? false
                                : deviceSession.FindDevice(currentDevice.get()).info.consoleCommon.transferMode.get()
                                      != TransferModeType::padStorage);

    connections[1] = selectedPad.changed.connect([this](int i) { OnSelectedPadChanged(i); });
    dropConnection = soundDropped.connect([this](std::pair<int, juce::String> d) { OnSoundDroppedOnPad(std::move(d)); });
    replaceConnection = replaceRequested.connect([this](std::function<void()> a) { OnReplaceRequested(std::move(a)); });
    // Both assigner signals lead to the same handler, which tells the start from the end by the
    // state it is given.
    connections[2] = assigner.started.connect([this](PadAssigner::State s) { OnPadAssignerState(s); });
    finishedConnection = assigner.finished.connect([this](PadAssigner::State s) { OnPadAssignerState(s); });

    soundPads.addListener(this);
    for (auto* tab : { soundTab.get(), effectsTab.get(), mixerTab.get(), midiTab.get() })
    {
        tab->addListener(this);
        addAndMakeVisible(*tab);
    }
    // The dialogs and the cover lie above the tabs.
    for (auto* dialog : { clearDialog.get(), typeDialog.get(), replaceDialog.get() })
        dialog->toFront(false);
    modeOverlay->toFront(false);

    connections[3] = modeOverlay->showSignal.connect([this](bool v) { OnModalShown(v); });
    connections[4] = clearDialog->showSignal.connect([this](bool v) { OnDialogShown(v); });
    connections[5] = typeDialog->showSignal.connect([this](bool v) { OnDialogShown(v); });
    connections[6] = replaceDialog->showSignal.connect([this](bool v) { OnDialogShown(v); });
    connections[7] = externalModal.connect([this](bool v) { OnExternalModalShown(v); });
    connections[8] = interactionFlag.changed.connect([this](bool v) { OnInteractionFlagChanged(v); });
    activeConnection = activeEffectPad.changed.connect([this](std::pair<int, bool> r) { OnActiveEffectPadChanged(r); });

    bank.addListener(this);
    // A virtual call inside a constructor runs this class's own version, even when a Vocalo page
    // is being built. The Vocalo constructors therefore refresh once more at their end.
    Update();
}

// Connections and listeners go before the components, so that no signal reaches a handler whose
// page or dialog has already been deleted.
CustomizePadsPage::~CustomizePadsPage()
{
    for (auto& c : connections)
        c.disconnect();
    soundPads.removeListener(this);
    // The Vocalo constructors add this listener; it is removed here for every variant.
    system.presenterMode.removeListener(this);
    bank.removeListener(this);
    dropConnection.disconnect();
    replaceConnection.disconnect();
    finishedConnection.disconnect();
    activeConnection.disconnect();
    typeDialog.reset();
    replaceDialog.reset();
    variantConnection.disconnect();
    presentationLabel.reset();
    soundTab.reset();
    effectsTab.reset();
    mixerTab.reset();
    midiTab.reset();
    midiPage.reset();
    mixerPage.reset();
    fxPage.reset();
    soundPage.reset();
    modeOverlay.reset();
    clearDialog.reset();
    bankPanel.reset();
}

// The two texts are put together differently. The description is translated as a whole sentence
// with the model in it, so a translation needs an entry for each model. The message translates
// just its second half, so messageModel must end in a space: "Your Bravix " + "will be...".
void CustomizePadsPage::SetModelTexts(const juce::String& model, const juce::String& messageModel)
{
    modeOverlay->continueButton.setDescription(
        juce::translate("Continue: Your " + model + " will be placed into Transfer Mode."));
    modeOverlay->message = messageModel + juce::translate("will be\n placed into Transfer Mode");
}

// Takes ownership of the panel; null takes the grid away. The old panel leaves the child list
// before the assignment deletes it.
void CustomizePadsPage::SetBankPanel(std::unique_ptr<PadBankPanel> panel)
{
    if (bankPanel != nullptr)
        removeChildComponent(bankPanel.get());
    bankPanel = std::move(panel);
    if (bankPanel != nullptr)
    {
        addAndMakeVisible(*bankPanel);
        // Adding a child puts it on top. The clear dialog is the lowest of the dialogs and the
        // cover, so going behind it puts the grid behind all of them.
        bankPanel->toBehind(clearDialog.get());
        bankPanel->setEnabled(! modeOverlay->isVisible());
    }
    Update();
    // Called by hand, because the page's own size has not changed and JUCE would not lay out the
    // new child by itself.
    resized();
}

// Works as SetBankPanel does, except that the page is added hidden and Update shows it if an
// effect pad is selected in the current bank.
void CustomizePadsPage::SetFXPage(std::unique_ptr<PadsFXPage> page)
{
    if (fxPage != nullptr)
        removeChildComponent(fxPage.get());
    fxPage = std::move(page);
    if (fxPage != nullptr)
    {
        addChildComponent(*fxPage);
        fxPage->toBehind(clearDialog.get());
    }
    Update();
    resized();
}

// The same steps as SetFXPage, for the page of mixer pads.
void CustomizePadsPage::SetMixerPage(std::unique_ptr<PadsMixerPage> page)
{
    if (mixerPage != nullptr)
        removeChildComponent(mixerPage.get());
    mixerPage = std::move(page);
    if (mixerPage != nullptr)
    {
        addChildComponent(*mixerPage);
        mixerPage->toBehind(clearDialog.get());
    }
    Update();
    resized();
}

void CustomizePadsPage::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(0xFF212121));
    if (bankPanel != nullptr)
    {
        // The gradient fills the grid's strip from top to bottom, behind the panel, and so follows
        // the bounds that resized gave it.
        const auto b = bankPanel->getBounds().toFloat();
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xFF212121), 0, b.getY(), juce::Colour(0xFF3A3A3A), 0,
                                               b.getBottom(), false));
        g.fillRect(b);
    }
}

// Lays out from the right: the dialogs and the cover take the full size, then w shrinks to what
// the grid leaves. At 1000 by 600 the grid takes 284 from x 716, the tabs are 179 wide and 84
// high, and the type pages get 716 by 516 below them.
void CustomizePadsPage::resized()
{
    int w = getWidth();
    const int h = getHeight();
    for (juce::Component* c : { (juce::Component*) modeOverlay.get(), (juce::Component*) clearDialog.get(),
                                (juce::Component*) typeDialog.get(), (juce::Component*) replaceDialog.get() })
        c->setBounds(0, 0, w, h);
    if (bankPanel != nullptr)
    {
        const int b = juce::jmin(w, 284);
        w -= b;
        bankPanel->setBounds(w, 0, b, h);
    }
    const int t = juce::jmin(h, 84);
    const int q = w / 4;
    int x = 0;
    for (auto* tab : { soundTab.get(), effectsTab.get(), mixerTab.get() })
    {
        const int tw = juce::jmin(w - x, q);
        tab->setBounds(x, 0, tw, t);
        x += tw;
    }
    // The last tab takes what the division by four leaves over: for w = 718 three tabs are 179
    // wide and this one is 181.
    midiTab->setBounds(x, 0, w - x, t);
    for (juce::Component* page : { (juce::Component*) soundPage.get(), (juce::Component*) fxPage.get(),
                                   (juce::Component*) mixerPage.get(), (juce::Component*) midiPage.get() })
        if (page != nullptr)
            page->setBounds(0, t, w, h - t);
    // Puts the text 169 below the tabs, or less on a low page, with at most 50 of height, so it
    // never runs past the bottom edge.
    const int a = juce::jmin(h - t, 169);
    presentationLabel->setBounds(0, t + a, w, juce::jmin(h - t - a, 50));
}

// Derives all visibility from the selection, the bank and the pad's type, and changes none of
// them, so it can be called at any time after one of them has changed.
void CustomizePadsPage::Update()
{
    const int i = selectedPad.get();
    const int k = bank.get();
    auto p = soundPads.get(i);
    const auto type = p != nullptr ? p->padType.get() : PadType::None;
    if (bankPanel != nullptr)
    {
        // Editing starts on a double click, and losing the focus keeps the text typed so far.
        bankPanel->nameLabel.setEditable(false, true, false);
        bankPanel->renameButton->setVisible(p != nullptr && type != PadType::None && ! bankPanel->presentationMode);
        bankPanel->resized();
        bankPanel->repaint();
    }
    // With 8 pads a bank, pad 10 gives 10 / 8 = 1 and is shown while bank 1 is. The test for i >=
    // 0 is needed because -1 / 8 is 0 in C++, which would put "no pad" in the first bank; the test
    // for padsPerBank avoids a division by zero.
    const bool inBank = padsPerBank > 0 && i >= 0 && i / padsPerBank == k;
    const bool shown = p != nullptr && inBank;
    // A pad has one type, so at most one of the four pages is visible, and none when the selected
    // pad lies in another bank.
    soundPage->setVisible(shown && type == PadType::Sound);
    if (fxPage != nullptr)
        fxPage->setVisible(shown && type == PadType::Effect);
    if (mixerPage != nullptr)
        mixerPage->setVisible(shown && type == PadType::Mixer);
    midiPage->setVisible(shown && type == PadType::Trigger);
    for (auto* tab : { soundTab.get(), effectsTab.get(), mixerTab.get(), midiTab.get() })
        tab->setEnabled(shown && type != PadType::None);
    presentationLabel->setVisible(false);
    setDescription({});
    repaint();
}

// Selecting effect pad 3 sends { 3, true }; selecting sound pad 5 after it sends { 3, false },
// which makes pad 3 inactive again in OnActiveEffectPadChanged.
void CustomizePadsPage::OnSelectedPadChanged(int i)
{
    // A real choice forgets the pad remembered by elementRemoved. A change to -1 must not, since
    // elementRemoved itself causes one.
    if (i != -1)
        selectedWhenStopped = -1;
    Update();
    auto p = soundPads.get(i);
    if (p != nullptr && p->padType.get() == PadType::Effect)
        activeEffectPad.set({ i, true });
    else
        activeEffectPad.set({ activeEffectPad.get().first, false });
}

void CustomizePadsPage::OnActiveEffectPadChanged(std::pair<int, bool> request)
{
    const auto [i, on] = request;
    // Ends the recursion: the reset to -1 at the end of this method signals the same handler
    // again.
    if (i == -1)
        return;
    if (auto p = soundPads.get(i))
        p->padActive.set(on);
    if (! on)
        activeEffectPad.set({ -1, false });
}

// Runs when presenter mode goes on and also when it goes off. Update is called as well, so the
// page follows the mode without relying on the selection having changed.
void CustomizePadsPage::valueChanged(SyncPropertyBase<bool>&)
{
    selectedPad.set(-1);
    Update();
}

// A change of bank keeps the selection: the type page disappears while another bank is shown and
// returns with the pad's own bank.
void CustomizePadsPage::valueChanged(SyncPropertyBase<int>&)
{
    Update();
}

void CustomizePadsPage::elementRemoved(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& pad)
{
    if (pad.padIdx.get() != selectedPad.get())
        return;
    // A resync takes every pad away, whether before or after the link counts as unsynced, until
    // the console's full sync brings back the ones it still has: the pad is chosen again when it
    // comes back, unless the user has chosen another meanwhile.
    const int was = selectedPad.get();
    selectedPad.set(-1);
    selectedWhenStopped = was;
}

void CustomizePadsPage::elementAdded(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& pad)
{
    if (selectedWhenStopped == -1 || pad.padIdx.get() != selectedWhenStopped)
        return;
    // The memory is cleared before the selection is set, so one removal leads to one reselection
    // at most.
    const int k = std::exchange(selectedWhenStopped, -1);
    if (selectedPad.get() == -1)
        selectedPad.set(k);
}

// The replace dialog serves both dropped sounds and requests from the sound page, so the action is
// replaced at each opening and the latest request is the one that a confirmation runs.
void CustomizePadsPage::openDialog(SVDialogPopup& dialog, std::function<void()> action)
{
    dialog.showSignal(true);
    dialog.getContent().ResetButton1Function();
    dialog.getContent().button1Function = std::move(action);
}

void CustomizePadsPage::buttonClicked(juce::Button* b)
{
    auto p = soundPads.get(selectedPad.get());
    if (p == nullptr)
        return;
    // The numbers are those the tabs were built with, and they equal the pad type values that
    // ChangePadType casts them to.
    int tabType = 0;
    if (b == soundTab.get())
        tabType = 1;
    else if (b == effectsTab.get())
        tabType = 2;
    else if (b == mixerTab.get())
        tabType = 3;
    else if (b == midiTab.get())
        tabType = 4;
    else
        return;
    const int type = (int) p->padType.get();
    if (type == tabType)
        return;
    // A sound pad without a file has no sound to lose, so it changes type at once; other pads go
    // through the confirmation.
    if (type == 1 && p->padFilePath.get().isEmpty())
    {
        ChangePadType(tabType);
        return;
    }
    // The action keeps the tab's type but not the pad: ChangePadType reads the selection when the
    // user confirms.
    openDialog(*typeDialog, [this, tabType] { ChangePadType(tabType); });
}

void CustomizePadsPage::ChangePadType(int type)
{
    // Read once and kept, because removing the pad can reach elementRemoved, which sets the
    // selection to -1.
    const int l = selectedPad.get();
    if (auto p = soundPads.get(l))
    {
        // The effect's settings are looked up through the tree by pad index, apart from the pad's
        // own node, so they are reset here as a separate step before the pad goes.
        if (p->padType.get() == PadType::Effect)
        {
            SvSyncTypes::PadEffects effects(treeClient);
            if (auto set = effects.Find(l))
                set->restoreDefaults();
        }
        assigner.clearPadSound(currentDevice.get(), l);
        soundPads.remove(l);
    }
    // The new pad is written whole before it joins the tree, so the console hears of it once,
    // with its type and name, never as a default pad whose values follow. That includes what
    // the pad's button would write on seeing a new type (its colour from its index, an effect
    // pad latched on): with the node whole from the start, the button sees no change.
    const bool inputFlag = effectInputFlag;
    soundPads.getOrCreate(l, [l, type, inputFlag](SvSyncTypes::Pad& p) {
        static const char* const words[] { "", "Sound", "Effect", "Mixer", "Trigger" };
        p.padIdx.set(l);
        p.padType.set((PadType) type);
        // Indices start at 0 and names at 1: a mixer pad at index 4 is called "Mixer5". A type
        // outside 1 to 4 gives the number alone, which also keeps the index inside the table.
        p.padName.set(juce::String(type >= 1 && type <= 4 ? words[type] : "") + juce::String(l + 1));
        p.padColourIndex.set(PadButton::colourOfIndex(l));
        if (type == 1)
        {
            p.padEnvStart.set(0.0);
            p.padEnvStop.set(1.0);
            p.padEnvFadeIn.set(0.0);
            p.padEnvFadeOut.set(1.0);
        }
        else if (type == 2)
        {
            p.padEffectInput.set(inputFlag ? 7 : 0);
            p.padEffectTriggerMode.set(SvSyncTypes::Pad::TriggerMode::Latching);
            p.padActive.set(true);
        }
    });
    selectedPad.set(l);
    // The selection may already be l, so the handlers are told explicitly; that is how the page of
    // the new type appears.
    selectedPad.notify();
}

// Reached from the clear dialog and from a failed import. The sound is cleared while the pad's
// node still exists, and the selection is dropped even if the pad was already gone.
void CustomizePadsPage::ClearSelectedPad()
{
    const int l = selectedPad.get();
    if (soundPads.get(l) != nullptr)
    {
        assigner.clearPadSound(currentDevice.get(), l);
        soundPads.remove(l);
    }
    selectedPad.set(-1);
}

void CustomizePadsPage::MakeSoundPad(SvSyncTypes::SoundPads& pads, int index)
{
    // Written at once, into the new pad before it joins the tree: the console hears of it once,
    // as a sound pad in its index's colour (which its button, seeing no type change, does not
    // write); and an import refused at its start clears the new pad straight away, where
    // a write still pending would bring its node back.
    pads.getOrCreate(index, [index](SvSyncTypes::Pad& p) {
        p.padIdx.set(index);
        p.padType.set(PadType::Sound);
        p.padColourIndex.set(PadButton::colourOfIndex(index));
        p.padEnvStart.set(0.0);
        p.padEnvStop.set(1.0);
        p.padEnvFadeIn.set(0.0);
        p.padEnvFadeOut.set(1.0);
        // Index 4 gives "Sound 5", translated and with a space, where ChangePadType writes
        // "Sound5".
        p.padName.set(juce::translate("Sound") + " " + juce::String(index + 1));
    });
}

void CustomizePadsPage::OnPadClicked(int index)
{
    // The pad must exist before it is selected, so that Update finds it and shows the sound page.
    if (soundPads.get(index) == nullptr)
        MakeSoundPad(soundPads, index);
    selectedPad.set(index);
}

// The pad is recorded before the assigner is called, because OnPadAssignerState ignores every
// state that arrives while importingPad is -1. Clearing deselectOnStart keeps an earlier replace
// from deselecting this pad.
void CustomizePadsPage::importInto(int index, const juce::String& path, PadAssigner::PadAfterImport after)
{
    deselectOnStart = false;
    importingPad.set(index);
    // Known before the import starts: a drop refused meanwhile keeps this pad as the one that runs.
    transferPad = index;
    assigner.importPadSound(currentDevice.get(), index, path, after);
}

void CustomizePadsPage::OnSoundDroppedOnPad(std::pair<int, juce::String> drop)
{
    const auto [i, path] = drop;
    // One transfer at a time: a drop while one runs is refused, and the running one keeps its pad.
    if (assigner.getState() != PadAssigner::Idle)
    {
        // Undoes a change of importingPad made for the refused drop. If the running transfer is an
        // export, transferPad is -1 and the state handler goes on ignoring it.
        importingPad.set(transferPad);
        return;
    }
    selectedPad.set(i);
    // A pad that exists stays exactly as it was (its name, type and envelope, and its old sound
    // on the console) until the new sound is in place; only then does it become a new sound pad.
    const auto existing = soundPads.get(i);
    // The confirmation depends on the file path alone: an existing pad without one is imported
    // into directly.
    if (existing != nullptr && existing->padFilePath.get().isNotEmpty())
    {
        replaceDialog->getContent().ResetButtonFunctions();
        openDialog(*replaceDialog, [this, i, path] {
            // Checked again, since another transfer may have started while the dialog was open.
            if (assigner.getState() != PadAssigner::Idle)
                return;
            importInto(i, path, PadAssigner::PadAfterImport::newSoundPad);
            // Must follow importInto, which sets the flag to false.
            deselectOnStart = true;
        });
        return;
    }
    if (existing == nullptr)
        MakeSoundPad(soundPads, i);
    // A pad just made here already has its defaults and keeps them; one that existed takes on new
    // sound pad values when the sound is in place.
    importInto(i, path,
               existing == nullptr ? PadAssigner::PadAfterImport::keepsItsSettings
                                   : PadAssigner::PadAfterImport::newSoundPad);
    // The pad was selected before it was created, so the page has to look at it again.
    selectedPad.notify();
}

void CustomizePadsPage::OnReplaceRequested(std::function<void()> action)
{
    openDialog(*replaceDialog, [this, action] {
        // Both are tested at the moment of confirmation: the assigner may have become busy, and
        // calling an empty std::function would throw.
        if (assigner.getState() == PadAssigner::Idle && action)
            action();
    });
}

// Selects the transfer's pad first, then deals with failure, then forgets the transfer. The order
// counts: ClearSelectedPad works on the selection, so the pad has to be selected before it can be
// removed.
void CustomizePadsPage::OnPadAssignerState(PadAssigner::State state)
{
    // Covers imports started by the sound page too, which shares importingPad but does not go
    // through importInto.
    if (state == PadAssigner::Importing)
        transferPad = importingPad.get();
    const int pad = importingPad.get();
    // A transfer this page did not start (an export) leaves the selection alone.
    if (pad == -1)
        return;
    const bool terminal = state == PadAssigner::Failed || state == PadAssigner::Finished || state == PadAssigner::Cancelling;
    if (selectedPad.get() == pad)
        selectedPad.notify();
    else
        selectedPad.set(pad);
    if (state == PadAssigner::Failed)
    {
        // A sound pad left without a sound goes; one that kept its old sound stays as it was,
        // and so does a mixer pad whose censor sound failed to load, with all its settings.
        auto p = soundPads.get(pad);
        // A drop on empty pad 6 that fails finds a sound pad with no path, so pad 6 is removed and
        // nothing stays selected. A failed replace still has its old path and is kept.
        if (p != nullptr && p->padFilePath.get().isEmpty() && p->padType.get() == PadType::Sound)
            ClearSelectedPad();
    }
    if (terminal)
    {
        importingPad.set(-1);
        transferPad = -1;
    }
    // Used up by the first state reported after a confirmed replace, so later states of the same
    // transfer select the pad again.
    if (std::exchange(deselectOnStart, false))
        selectedPad.set(-1);
}

// Leaving padStorage brings up the cover and drops the selection; entering it takes the cover away
// and leaves the selection alone. The effect type is reset both ways.
void CustomizePadsPage::OnTransferModeChanged(TransferModeType mode)
{
    modeOverlay->showSignal(mode != TransferModeType::padStorage);
    if (mode != TransferModeType::padStorage)
        selectedPad.set(-1);
    effectType.set(EffectType::None);
}

// The dialogs and the cover are left out on purpose, so that this switch does not hide them from
// assistive technology along with the parts beneath them.
void CustomizePadsPage::setPartsAccessible(bool accessible)
{
    for (juce::Component* c : { (juce::Component*) bankPanel.get(), (juce::Component*) fxPage.get(),
                                (juce::Component*) mixerPage.get(), (juce::Component*) soundPage.get(),
                                (juce::Component*) midiPage.get(), (juce::Component*) soundTab.get(),
                                (juce::Component*) effectsTab.get(), (juce::Component*) mixerTab.get(),
                                (juce::Component*) midiTab.get() })
        if (c != nullptr)
            c->setAccessible(accessible);
}

void CustomizePadsPage::OnModalShown(bool shown)
{
    setPartsAccessible(! shown);
}

void CustomizePadsPage::OnDialogShown(bool shown)
{
    // While the cover is up, a dialog that closes must not make the parts beneath it accessible
    // again.
    if (modeOverlay->isVisible())
        return;
    OnModalShown(shown);
    interactionFlag.set(! shown);
}

// Acts on the whole page, children included, unlike setPartsAccessible.
void CustomizePadsPage::OnExternalModalShown(bool shown)
{
    juce::Component::setAccessible(! shown);
}

void CustomizePadsPage::OnInteractionFlagChanged(bool flag)
{
    juce::Component::setAccessible(flag);
}

// ---- the model variants

#define TESSIV_PADS_PAGE_PARAMS                                                                                       \
    SvSyncTypes::SoundPads &p, Property_Base<int> &s, juce::AudioFormatManager &f, Session &se,                       \
        Property_Base<BaseSessionInfo::UID> &d, HidDevices &h, PadAssigner &a, Property_Base<EffectType> &e,         \
        SyncMultiClient &c, Property_Base<bool> &i, SvSyncTypes::MiscSystem &sy, sigslot::signal_st<bool> &m,        \
        SyncProperty<int> &b, int perBank, bool inputFlag
// Must list the arguments in the order of the parameters above, since every variant constructor
// passes them on through it.
#define TESSIV_PADS_PAGE_FORWARD p, s, f, se, d, h, a, e, c, i, sy, m, b, perBank, inputFlag

// The base constructor has built the cover by the time the body runs, so its texts can be set
// here.
CustomizePadsPageBravix::CustomizePadsPageBravix(TESSIV_PADS_PAGE_PARAMS)
    : CustomizePadsPage(TESSIV_PADS_PAGE_FORWARD)
{
    SetModelTexts("Bravix", "Your Bravix ");
}

// Cuts the host's connection while the object is still whole, before the base destructor starts to
// take the page apart.
CustomizePadsPageBravix::~CustomizePadsPageBravix()
{
    variantConnection.disconnect();
}

CustomizePadsPageTamlo::CustomizePadsPageTamlo(TESSIV_PADS_PAGE_PARAMS)
    : CustomizePadsPage(TESSIV_PADS_PAGE_FORWARD)
{
    SetModelTexts("Tamlo", "Your Tamlo ");
}

CustomizePadsPageTamlo::~CustomizePadsPageTamlo()
{
    variantConnection.disconnect();
}

CustomizePadsPageVocalo::CustomizePadsPageVocalo(TESSIV_PADS_PAGE_PARAMS)
    : CustomizePadsPage(TESSIV_PADS_PAGE_FORWARD)
{
    SetModelTexts("Vocalo", "Your Vocalo ");
    system.presenterMode.addListener(this);
    // Called by hand to apply the mode as it is now: Update resolves to the Vocalo version here,
    // which it could not during the base constructor. It also clears the selection.
    valueChanged(system.presenterMode);
}

// The empty tag type keeps this overload apart from the public one; the steps are the same.
CustomizePadsPageVocalo::CustomizePadsPageVocalo(Legacy, TESSIV_PADS_PAGE_PARAMS)
    : CustomizePadsPage(TESSIV_PADS_PAGE_FORWARD)
{
    SetModelTexts("Vocalo", "Your Vocalo ");
    system.presenterMode.addListener(this);
    valueChanged(system.presenterMode);
}

CustomizePadsPageVocalo::~CustomizePadsPageVocalo()
{
    variantConnection.disconnect();
}

// In presenter mode the base version is skipped, so all type pages and tabs are turned off here
// and the notice is shown and also set as the accessible description. When the mode ends, the base
// version hides the notice and clears the description.
void CustomizePadsPageVocalo::Update()
{
    if (! system.presenterMode.get())
    {
        CustomizePadsPage::Update();
        return;
    }
    for (juce::Component* page : { (juce::Component*) soundPage.get(), (juce::Component*) fxPage.get(),
                                   (juce::Component*) mixerPage.get(), (juce::Component*) midiPage.get() })
        if (page != nullptr)
            page->setVisible(false);
    for (auto* tab : { soundTab.get(), effectsTab.get(), mixerTab.get(), midiTab.get() })
        tab->setEnabled(false);
    presentationLabel->setVisible(true);
    setDescription(presentationLabel->text);
}

// In presenter mode a change of selection refreshes the page but leaves the effect pads' active
// state and the remembered pad as they are. Otherwise the base handler follows and does both.
void CustomizePadsPageVocalo::OnSelectedPadChanged(int index)
{
    Update();
    if (! system.presenterMode.get())
        CustomizePadsPage::OnSelectedPadChanged(index);
}

CustomizePadsPageVocalo_Legacy::CustomizePadsPageVocalo_Legacy(TESSIV_PADS_PAGE_PARAMS)
    : CustomizePadsPageVocalo(Legacy {}, TESSIV_PADS_PAGE_FORWARD)
{
}

#undef TESSIV_PADS_PAGE_PARAMS
#undef TESSIV_PADS_PAGE_FORWARD
