// One of the four tabs over the pads page (Sound, Effects, Mixer, Midi): lit while the selected
// pad has the tab's type. The page handles its clicks.
#pragma once

#include "console/SoundPads.h"
#include "core/Property_Base.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class PadTypeTab : public juce::Button, private SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>::Listener
{
public:
    PadTypeTab(int type, Property_Base<int>& selectedPad, SvSyncTypes::SoundPads& soundPads);
    ~PadTypeTab() override;

    void OnSelectedPadChanged(int index);

    void resized() override;
    void paintButton(juce::Graphics&, bool highlighted, bool down) override;

    std::shared_ptr<SvSyncTypes::Pad> pad;
    SvSyncTypes::SoundPads& soundPads;
    std::unique_ptr<juce::Drawable> icon;
    juce::Rectangle<int> iconBounds;
    juce::Label label;
    bool isCurrentType = false;
    const int type;

private:
    void valueChanged(SyncPropertyBase<SvSyncTypes::Pad::PadTypeIds>&) override;

    sigslot::scoped_connection selectionConnection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PadTypeTab)
};
