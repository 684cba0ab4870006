// The base of the wireless systems' settings pages.
// For now an empty page with what the settings host uses of it: its target and a height of
// its own.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class TessivSession;

class LumoSettingsBase : public juce::Component
{
public:
    // `diagnosticsRequest` is emitted by the page's "Start Diagnostics" button; `currentDevice`
    // is the window's device that the page's power switch chooses.
    LumoSettingsBase(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                     Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<bool>& accessible);
    ~LumoSettingsBase() override;

    // The device the page shows; the no-device UID while it shows none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

protected:
    TessivSession& session;
    sigslot::signal_st<>& diagnosticsRequest;
    Property_Base<BaseSessionInfo::UID>& currentDevice;
    Property_Base<bool>& accessible;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoSettingsBase)
};
