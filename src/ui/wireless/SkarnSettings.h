// The settings page of the professional and third-generation wireless systems and the interview microphone (types 10 to 14); it changes its own height.
// For now the empty base page.
#pragma once

#include "ui/wireless/LumoSettingsBase.h"

class LumoDiskFormatter;

class SkarnSettings : public LumoSettingsBase
{
public:
    SkarnSettings(TessivSession& session, sigslot::signal_st<>& diagnosticsRequest,
       Property_Base<BaseSessionInfo::UID>& currentDevice, LumoDiskFormatter& diskFormatter,
       Property_Base<bool>& accessible);

    LumoDiskFormatter& diskFormatter;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(SkarnSettings)
};
