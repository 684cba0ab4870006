#include "ui/wireless/LumoSettingsBase.h"

LumoSettingsBase::LumoSettingsBase(TessivSession& s, sigslot::signal_st<>& diagnostics,
                                   Property_Base<BaseSessionInfo::UID>& current, Property_Base<bool>& a)
    : session(s), diagnosticsRequest(diagnostics), currentDevice(current), accessible(a)
{
    setSize(0, 400);
}

LumoSettingsBase::~LumoSettingsBase() = default;
