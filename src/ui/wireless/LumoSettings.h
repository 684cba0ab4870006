// The settings page of the second-generation wireless system (types 5 and 6).
// For now the base page with the storage panel of a transmitter.
#pragma once

#include "ui/wireless/LumoSettingsBase.h"

class LumoDiskFormatter;

class LumoSettings : public LumoSettingsBase
{
public:
    LumoSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
       Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
       Property_Base<bool>& accessible);
    ~LumoSettings() override;

    LumoDiskFormatter& diskFormatter;

private:
    sigslot::scoped_connection storageLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(LumoSettings)
};
