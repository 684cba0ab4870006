// The settings page of the small wireless system (type 15); it changes its own height.
// For now the empty base page.
#pragma once

#include "ui/wireless/LumoSettingsBase.h"

class LumoDiskFormatter;

class FennikSettings : public LumoSettingsBase
{
public:
    FennikSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
       Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
       Property_Base<bool>& accessible);

    LumoDiskFormatter& diskFormatter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FennikSettings)
};
