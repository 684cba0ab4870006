// The pad grid of the pads page: the pads of the shown bank, the bank buttons and, on the
// streaming console, its presentation selector.
// (Placeholder until the pads page lands: what the console page set gives it and asks of it.)
#pragma once

#include "console/SoundPads.h"
#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "session/Session.h"
#include "ui/console/vocalo/PresentationSelector.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <utility>

class PadBankPanel : public juce::Component, public SyncPropertyBase<bool>::Listener
{
public:
    // `bankCount` is the number of banks: the grid reaches banks 0 to bankCount - 1.
    PadBankPanel(SvSyncTypes::SoundPads&, Property_Base<int>& /*selectedPad*/, sigslot::signal_st<bool>& /*dialogShow*/,
                 SyncProperty<int>& /*bank*/, Session&, Property_Base<BaseSessionInfo::UID>& /*currentDevice*/,
                 juce::AudioFormatManager&, sigslot::signal_st<std::pair<int, juce::String>>& /*soundDropped*/,
                 Property_Base<bool>& /*padViewsFlag*/, Property_Base<int>& /*importingPad*/,
                 SvSyncTypes::MiscSystem& miscSystem, sigslot::signal_st<bool>& /*overlayShow*/, int totalPadCount,
                 int padsPerBankCount, int bankCountValue)
        : totalPads(totalPadCount), padsPerBank(padsPerBankCount), bankCount(bankCountValue), system(miscSystem)
    {
        setOpaque(false);
    }
    // The streaming console's builder makes the grid a listener of presenterMode.
    ~PadBankPanel() override { system.presenterMode.removeListener(this); }

    // A pad of the grid was chosen (its index).
    sigslot::signal_st<int> padSelected;

    void SetPresentationSelector(std::unique_ptr<PresentationSelector> selector)
    {
        presentationSelector = std::move(selector);
    }
    void valueChanged(SyncPropertyBase<bool>&) override {}

    const int totalPads, padsPerBank, bankCount;
    std::unique_ptr<PresentationSelector> presentationSelector;

private:
    SvSyncTypes::MiscSystem& system;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadBankPanel)
};

#define TESSIV_PAD_BANK_VARIANT(Name)                                                                                 \
    class Name : public PadBankPanel                                                                                  \
    {                                                                                                                 \
    public:                                                                                                           \
        using PadBankPanel::PadBankPanel;                                                                             \
    };
TESSIV_PAD_BANK_VARIANT(PadBankPanelBravix)
TESSIV_PAD_BANK_VARIANT(PadBankPanelTamlo)
TESSIV_PAD_BANK_VARIANT(PadBankPanelVocalo)
TESSIV_PAD_BANK_VARIANT(PadBankPanelVocalo_Legacy)
#undef TESSIV_PAD_BANK_VARIANT
