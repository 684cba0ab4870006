#include "ui/wireless/DovraSettings.h"

DovraSettings::DovraSettings(TessivSession& s, sigslot::signal_st<>& diagnostics,
                             Property_Base<BaseSessionInfo::UID>& current, Property_Base<bool>& a)
    : LumoSettingsBase(s, diagnostics, current, 112, true, a)
{
}
