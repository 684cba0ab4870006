// The video console's device configuration, shown over the settings entry page in UI modes 3
// and above (its four tabs are 3 to 6). (Until the page lands: what it is built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelDeviceConfig : public juce::Component
{
public:
    CambrelDeviceConfig(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                        Property_Base<CambrelUIMode>& uiMode);
    ~CambrelDeviceConfig() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<CambrelUIMode>& uiMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelDeviceConfig)
};
