// The multitrack page of the device configuration screen: the recording and USB 1 layouts.
// For now an empty page.
#pragma once

#include "console/DeviceViews.h"
#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <utility>

class MultitrackConfig : public juce::Component
{
public:
    MultitrackConfig(SvSyncTypes::Output&, sigslot::signal_st<std::function<void()>>&, Property_Base<bool>&,
                     Property_Base<std::pair<BaseSessionInfo::UID, bool>>&, Property_Base<BaseSessionInfo::UID>&,
                     sigslot::signal_st<juce::String>&, SyncMultiClient&)
    {
    }
};
