// The pads page of an audio console: the type tabs and the selected pad's type page on the
// left, the pad grid on the right, the confirmations it asks for and the cover shown until the
// console is in transfer mode. The console settings host builds the variant of its model.
#pragma once

#include "console/DeviceViews.h"
#include "console/PadAssigner.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/console/pads/EffectType.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadTypeTab.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMidiPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsModeOverlay.h"
#include "ui/console/pads/PadsSoundPage.h"
#include "ui/kit/MultilineLabel.h"
#include "ui/kit/SVDialogPopup.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>
#include <memory>
#include <utility>

class HidDevices;

class CustomizePadsPage : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::Button::Listener,
                          public SyncArray::Indexed<SvSyncTypes::Pad>::Listener,
                          public SyncPropertyBase<bool>::Listener,
                          public SyncPropertyBase<int>::Listener
{
public:
    CustomizePadsPage(SvSyncTypes::SoundPads& soundPads, Property_Base<int>& selectedPad,
                      juce::AudioFormatManager& formats, Session& deviceSession,
                      Property_Base<BaseSessionInfo::UID>& currentDevice, HidDevices& hid, PadAssigner& assigner,
                      Property_Base<EffectType>& effectType, SyncMultiClient& treeClient,
                      Property_Base<bool>& interactionFlag, SvSyncTypes::MiscSystem& system,
                      sigslot::signal_st<bool>& externalModal, SyncProperty<int>& bank, int padsPerBank,
                      bool effectInputFlag);
    ~CustomizePadsPage() override;

    virtual void Update();
    virtual void OnSelectedPadChanged(int index);

    // The console settings host builds the grid, the effect and the mixer pages of the model and
    // hands them over (an earlier one is deleted); the grid is shown, the pages as Update says.
    void SetBankPanel(std::unique_ptr<PadBankPanel> panel);
    void SetFXPage(std::unique_ptr<PadsFXPage> page);
    void SetMixerPage(std::unique_ptr<PadsMixerPage> page);

    void paint(juce::Graphics&) override;
    void resized() override;

    // Gives the selected pad another type: its node is written anew with that type's values.
    void ChangePadType(int type);
    // Empties the selected pad (its sound, then its node) and selects none.
    void ClearSelectedPad();
    // The grid's click: an empty pad becomes a sound pad first; the pad is selected.
    void OnPadClicked(int index);
    // A new sound pad at `index` ("Sound <n>", the whole sound, no fades).
    static void MakeSoundPad(SvSyncTypes::SoundPads& pads, int index);
    void OnSoundDroppedOnPad(std::pair<int, juce::String> drop);
    void OnReplaceRequested(std::function<void()> action);
    void OnPadAssignerState(PadAssigner::State state);
    void OnTransferModeChanged(TransferModeType mode);
    void OnActiveEffectPadChanged(std::pair<int, bool> request);
    void OnModalShown(bool shown);
    void OnDialogShown(bool shown);
    void OnExternalModalShown(bool shown);
    void OnInteractionFlagChanged(bool flag);

    // True while file drops are taken (false while a file chooser of the sound page is open).
    Property_Base<bool> padViewsFlag { true };
    // The pad whose import this page started, until the transfer ends; -1 for none.
    Property_Base<int> importingPad { -1 };
    Property_Base<std::pair<int, bool>> activeEffectPad { { -1, false } };
    sigslot::signal_st<std::pair<int, juce::String>> soundDropped;
    sigslot::signal_st<std::function<void()>> replaceRequested;

    SvSyncTypes::MiscSystem& system;
    std::unique_ptr<PadBankPanel> bankPanel;
    std::unique_ptr<SVDialogPopup> clearDialog;
    std::unique_ptr<PadsModeOverlay> modeOverlay;
    std::unique_ptr<PadsSoundPage> soundPage;
    std::unique_ptr<PadsFXPage> fxPage;
    std::unique_ptr<PadsMixerPage> mixerPage;
    std::unique_ptr<PadsMidiPage> midiPage;
    std::unique_ptr<PadTypeTab> soundTab, effectsTab, mixerTab, midiTab;
    std::unique_ptr<MultilineLabel> presentationLabel;
    const int padsPerBank;
    const bool effectInputFlag;

    // The host's connection of the grid's clicks to OnPadClicked.
    sigslot::scoped_connection variantConnection;

protected:
    // The overlay's texts for the model.
    void SetModelTexts(const juce::String& model, const juce::String& messageModel);

    Property_Base<BaseSessionInfo::UID>& currentDevice;
    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;
    juce::AudioFormatManager& formats;
    Session& deviceSession;
    PadAssigner& assigner;
    Property_Base<EffectType>& effectType;
    SyncMultiClient& treeClient;
    Property_Base<bool>& interactionFlag;
    SyncProperty<int>& bank;

public:
    std::unique_ptr<SVDialogPopup> typeDialog;
    std::unique_ptr<SVDialogPopup> replaceDialog;

public:
    // Presenter mode (the streaming variants listen to it): no pad is selected any more.
    void valueChanged(SyncPropertyBase<bool>&) override;

protected:
    void valueChanged(SyncPropertyBase<int>&) override;

private:
    void buttonClicked(juce::Button*) override;
    void elementRemoved(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& pad) override;
    void elementAdded(SyncArray::Indexed<SvSyncTypes::Pad>&, SvSyncTypes::Pad& pad) override;
    void openDialog(SVDialogPopup& dialog, std::function<void()> action);
    void importInto(int index, const juce::String& path, PadAssigner::PadAfterImport after);
    void setPartsAccessible(bool accessible);

    // The pad of the import that runs, kept while a refused drop asks for another.
    int transferPad = -1;
    // A replace leaves no pad selected once its import has started (the assigner starts it once
    // it has looked at the sound).
    bool deselectOnStart = false;
    // The pad that was selected when it went (a resync takes every pad away, before or after the
    // link counts as unsynced): selected again when the console's full sync brings it back,
    // unless another pad was selected meanwhile.
    int selectedWhenStopped = -1;
    std::array<sigslot::scoped_connection, 9> connections;
    sigslot::scoped_connection dropConnection, replaceConnection, finishedConnection, activeConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomizePadsPage)
};

#define TESSIV_PADS_PAGE_ARGS                                                                                         \
    SvSyncTypes::SoundPads &soundPads, Property_Base<int> &selectedPad, juce::AudioFormatManager &formats,            \
        Session &deviceSession, Property_Base<BaseSessionInfo::UID> &currentDevice, HidDevices &hid,                 \
        PadAssigner &assigner, Property_Base<EffectType> &effectType, SyncMultiClient &treeClient,                   \
        Property_Base<bool> &interactionFlag, SvSyncTypes::MiscSystem &system, sigslot::signal_st<bool> &externalModal, \
        SyncProperty<int> &bank, int padsPerBank, bool effectInputFlag

// Each variant is the page with its model's numbers (which the host passes: 8, 6 or 4 pads a
// bank; the streaming consoles' effect pads take input 7).
class CustomizePadsPageBravix : public CustomizePadsPage
{
public:
    explicit CustomizePadsPageBravix(TESSIV_PADS_PAGE_ARGS);
    ~CustomizePadsPageBravix() override;
};

class CustomizePadsPageTamlo : public CustomizePadsPage
{
public:
    explicit CustomizePadsPageTamlo(TESSIV_PADS_PAGE_ARGS);
    ~CustomizePadsPageTamlo() override;
};

class CustomizePadsPageVocalo : public CustomizePadsPage
{
public:
    explicit CustomizePadsPageVocalo(TESSIV_PADS_PAGE_ARGS);
    ~CustomizePadsPageVocalo() override;

    void Update() override;
    void OnSelectedPadChanged(int index) override;

protected:
    struct Legacy
    {
    };
    CustomizePadsPageVocalo(Legacy, TESSIV_PADS_PAGE_ARGS);
};

class CustomizePadsPageVocalo_Legacy : public CustomizePadsPageVocalo
{
public:
    explicit CustomizePadsPageVocalo_Legacy(TESSIV_PADS_PAGE_ARGS);
};

#undef TESSIV_PADS_PAGE_ARGS
