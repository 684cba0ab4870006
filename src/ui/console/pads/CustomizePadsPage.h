// The pads page of an audio console: the selected pad's editors beside the pad grid. The
// console page set builds one of the four model variants with its grid, effects page and mixer
// page.
// (Placeholder until the pads page lands: the members the console page set fills and uses.)
#pragma once

#include "console/DeviceViews.h"
#include "console/SoundPads.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "transport/SyncMultiClient.h"
#include "ui/console/pads/EffectType.h"
#include "ui/console/pads/PadBankPanel.h"
#include "ui/console/pads/PadsFXPage.h"
#include "ui/console/pads/PadsMixerPage.h"
#include "ui/console/pads/PadsModeOverlay.h"
#include "ui/kit/SVDialogPopup.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class HidDevices;
class PadAssigner;

class CustomizePadsPage : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    CustomizePadsPage(SvSyncTypes::SoundPads& pads, Property_Base<int>& selected, juce::AudioFormatManager&,
                      Session& deviceSession, Property_Base<BaseSessionInfo::UID>& current, HidDevices&,
                      PadAssigner&, Property_Base<EffectType>&, SyncMultiClient&, Property_Base<bool>& interaction,
                      SvSyncTypes::MiscSystem& miscSystem, sigslot::signal_st<bool>& /*externalModal*/,
                      SyncProperty<int>& /*bank*/, int perBank, bool inputFlag)
        : clearDialog(std::make_unique<SVDialogPopup>(DialogLayout::card, interaction)),
          modeOverlay(std::make_unique<PadsModeOverlay>(deviceSession, current)), system(miscSystem),
          padsPerBank(perBank), effectInputFlag(inputFlag), currentDevice(current), soundPads(pads),
          selectedPad(selected)
    {
        setOpaque(false);
        addChildComponent(*clearDialog);
        addChildComponent(*modeOverlay);
    }
    // The streaming console's builder makes the page a listener of presenterMode.
    ~CustomizePadsPage() override { system.presenterMode.removeListener(this); }

    // Takes the pad grid (an earlier one is deleted) and adds it visible.
    void SetBankPanel(std::unique_ptr<PadBankPanel> panel)
    {
        Replace(bankPanel, std::move(panel), true);
    }
    // Take the effects and mixer pages (an earlier one is deleted) and add them hidden.
    void SetFXPage(std::unique_ptr<PadsFXPage> page) { Replace(fxPage, std::move(page), false); }
    void SetMixerPage(std::unique_ptr<PadsMixerPage> page) { Replace(mixerPage, std::move(page), false); }

    // A pad of the grid was chosen.
    virtual void OnPadChosen(int padIndex) { selectedPad.set(padIndex); }
    void valueChanged(SyncPropertyBase<bool>&) override {}

    void resized() override
    {
        for (auto* child : { (juce::Component*) bankPanel.get(), (juce::Component*) fxPage.get(),
                             (juce::Component*) mixerPage.get(), (juce::Component*) modeOverlay.get() })
            if (child != nullptr)
                child->setBounds(getLocalBounds());
    }

    Property_Base<bool> padViewsFlag { true };
    Property_Base<int> importingPad { -1 };
    sigslot::signal_st<std::pair<int, juce::String>> soundDropped;
    std::unique_ptr<SVDialogPopup> clearDialog;
    std::unique_ptr<PadsModeOverlay> modeOverlay;
    SvSyncTypes::MiscSystem& system;
    std::unique_ptr<PadBankPanel> bankPanel;
    std::unique_ptr<PadsFXPage> fxPage;
    std::unique_ptr<PadsMixerPage> mixerPage;
    const int padsPerBank;
    const bool effectInputFlag;
    sigslot::scoped_connection variantConnection;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    SvSyncTypes::SoundPads& soundPads;
    Property_Base<int>& selectedPad;

private:
    template <typename Page>
    void Replace(std::unique_ptr<Page>& slot, std::unique_ptr<Page> page, bool visible)
    {
        if (slot != nullptr)
            removeChildComponent(slot.get());
        slot = std::move(page);
        if (slot == nullptr)
            return;
        addChildComponent(*slot);
        slot->setVisible(visible);
        if (modeOverlay != nullptr)
            modeOverlay->toFront(false);
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CustomizePadsPage)
};

#define TESSIV_PADS_PAGE_VARIANT(Name)                                                                                \
    class Name : public CustomizePadsPage                                                                             \
    {                                                                                                                 \
    public:                                                                                                           \
        using CustomizePadsPage::CustomizePadsPage;                                                                   \
    };
TESSIV_PADS_PAGE_VARIANT(CustomizePadsPageBravix)
TESSIV_PADS_PAGE_VARIANT(CustomizePadsPageTamlo)
TESSIV_PADS_PAGE_VARIANT(CustomizePadsPageVocalo)
TESSIV_PADS_PAGE_VARIANT(CustomizePadsPageVocalo_Legacy)
#undef TESSIV_PADS_PAGE_VARIANT
