// A read-only overview of the pads of the console's selected bank, for the channel of the pad
// sounds: a tile with the pad kind's icon in the pad's colour and the pad's name beside it. It
// follows the selected bank and the pad array.
#pragma once

#include "console/SoundPads.h"
#include "console/SyncProperty.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <memory>

class ChanPadsDisplay : public juce::Component,
                        public SyncPropertyBase<int>::Listener,
                        public SyncArray::Indexed<SvSyncTypes::Pad>::Listener
{
public:
    static constexpr int capacity = 8;

    ChanPadsDisplay(SyncArray::Indexed<SvSyncTypes::Pad>& pads, SyncPropertyBase<int>& selectedBank, int padsPerBank);
    ~ChanPadsDisplay() override;

    // Rebuilds the slots of the selected bank.
    void Update();

    void valueChanged(SyncPropertyBase<int>&) override { Update(); }
    void arrayChanged(SyncArray::Indexed<SvSyncTypes::Pad>&) override { Update(); }

    void paint(juce::Graphics&) override;
    void resized() override;

    // The pad shown in slot t of the selected bank; empty when there is none.
    std::shared_ptr<SvSyncTypes::Pad> PadOfSlot(int t) const;

    SyncArray::Indexed<SvSyncTypes::Pad>& pads;
    SyncPropertyBase<int>& selectedBank;
    const int padsPerBank;
    std::array<juce::Rectangle<int>, capacity> tileBounds, iconBounds;
    std::array<std::unique_ptr<juce::Drawable>, capacity> icons;
    std::array<juce::Label, capacity> labels;
    std::array<juce::Colour, capacity> tileColours {};

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanPadsDisplay)
};

class ChanPadsDisplayBravix : public ChanPadsDisplay
{
public:
    ChanPadsDisplayBravix(SyncArray::Indexed<SvSyncTypes::Pad>& p, SyncPropertyBase<int>& bank)
        : ChanPadsDisplay(p, bank, 8)
    {
    }
};

class ChanPadsDisplayTamlo : public ChanPadsDisplay
{
public:
    ChanPadsDisplayTamlo(SyncArray::Indexed<SvSyncTypes::Pad>& p, SyncPropertyBase<int>& bank)
        : ChanPadsDisplay(p, bank, 6)
    {
    }
};
