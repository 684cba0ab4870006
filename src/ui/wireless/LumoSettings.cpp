#include "ui/wireless/LumoSettings.h"

LumoSettings::LumoSettings(TessivSession& s, sigslot::signal_st<>& diagnostics, Property_Base<BaseSessionInfo::UID>& current,
       LumoDiskFormatter& formatter, Property_Base<bool>& a)
    : LumoSettingsBase(s, diagnostics, current, 112, true, a), diskFormatter(formatter)
{
}
