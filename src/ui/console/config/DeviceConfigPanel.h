// The device configuration screen of the large and compact consoles: tabs, page buttons and
// the page of the chosen button.
// (Placeholder until the screen lands: its shown flag and the tab and page it shows.)
#pragma once

#include "console/DeviceViews.h"
#include "console/EngineViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/console/config/ConfigTypes.h"
#include "ui/console/config/MixType.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <utility>

class HidDevices;

class DeviceConfigPanel : public juce::Component
{
public:
    DeviceConfigPanel(Property_Base<ConfigTabType>& tab, Property_Base<ConfigButtonType>& button,
                      SvSyncTypes::Brightness&, SyncMultiClient&, BravixNetworkData&, SvSyncTypes::Output&,
                      SvSyncTypes::MasterChannel<false>&, SvSyncTypes::MiscSystem&, Property_Base<bool>& /*accessible*/,
                      Property_Base<BaseSessionInfo::UID>& /*currentDevice*/, HidDevices&,
                      Property_Base<std::pair<BaseSessionInfo::UID, bool>>& /*deviceFlag*/, Property_Base<MixType>&,
                      sigslot::signal_st<bool>& /*resetDevice*/)
        : currentTab(tab), currentButton(button)
    {
        setOpaque(false);
    }

    // True while the screen is the page the console host shows.
    Property_Base<bool> panelShown { false };
    Property_Base<ConfigTabType>& currentTab;
    Property_Base<ConfigButtonType>& currentButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DeviceConfigPanel)
};
