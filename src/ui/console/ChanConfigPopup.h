// The channel configuration of a console, over the device page.
// (Placeholder until the page lands: the dialog with its show signal.)
#pragma once

#include "core/Property_Base.h"
#include "console/BravixUIMode.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"
#include "ui/console/pads/EffectType.h"
#include "console/EngineViews.h"
#include "session/TessivPropertyEngine.h"
#include "transport/HidDevices.h"
#include <juce_gui_basics/juce_gui_basics.h>

class ChanConfigPopup : public juce::DialogWindow
{
public:
    ChanConfigPopup(SyncMultiClient&, Property_Base<bool>& /*interactionEnabled*/, BravixNetworkData&, SvSyncTypes::SoundPads&,
                    SyncProperty<int>& /*selectedBank*/, HidDevices&, Property_Base<BaseSessionInfo::UID>& /*currentDevice*/,
                    Property_Base<BravixUIMode>&, sigslot::signal_st<bool>& /*showAdvancedResetPop*/,
                    sigslot::signal_st<>& /*clearAdvanced*/, sigslot::signal_st<bool>& /*showDeletePresetPop*/,
                    sigslot::signal_st<>& /*deletePreset*/, sigslot::signal_st<>& /*savePreset*/, SvSyncTypes::Radio&,
                    Property_Base<ConfigTabType>&, Property_Base<ConfigButtonType>&, Property_Base<MixType>&,
                    SvSyncTypes::FxPresets&, TessivPropertyEngine&)
        : juce::DialogWindow({}, juce::Colour(0x00000000), false, false)
    {
        setOpaque(false);
        showLink = showSignal.connect([this](bool show) { setVisible(show); });
    }

    // True shows the popup, false hides it.
    sigslot::signal_st<bool> showSignal;

    // The console channel whose configuration the popup shows.
    Property_Base<int> channel { -1 };

    void closeButtonPressed() override {}

private:
    sigslot::scoped_connection showLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ChanConfigPopup)
};
