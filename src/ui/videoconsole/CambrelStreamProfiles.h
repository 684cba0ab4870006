// The video console's stream profiles page, shown over the settings entry page in UI mode 2.
// (Until the page lands: what it is built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelStreamProfiles : public juce::Component
{
public:
    CambrelStreamProfiles(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                          Property_Base<CambrelUIMode>& uiMode);
    ~CambrelStreamProfiles() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<CambrelUIMode>& uiMode;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelStreamProfiles)
};
