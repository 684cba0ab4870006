// The settings page of the entry wireless system (types 7 and 8).
// For now the empty base page.
#pragma once

#include "ui/wireless/LumoSettingsBase.h"

class DovraSettings : public LumoSettingsBase
{
public:
    DovraSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
                  Property_Base<BaseSessionInfo::UID>& currentDevice, Property_Base<bool>& accessible);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DovraSettings)
};
