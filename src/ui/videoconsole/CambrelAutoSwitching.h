// The video console's automatic switching setup, shown over the settings entry page in UI mode
// 1: visible exactly while `shown` is true. (Until the page lands: that flag and what it is
// built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationSettings;
class Session;

class CambrelAutoSwitching : public juce::Component
{
public:
    CambrelAutoSwitching(Session& session, Property_Base<BaseSessionInfo::UID>& target, ApplicationSettings& settings);
    ~CambrelAutoSwitching() override;

    void paint(juce::Graphics&) override;

    Property_Base<bool> shown { false };
    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;

private:
    sigslot::scoped_connection shownLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelAutoSwitching)
};
