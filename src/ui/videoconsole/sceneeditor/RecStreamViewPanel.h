// The console's recording and streaming state.
// (Until it lands: what the scene builder builds it with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class RecStreamViewPanel : public juce::Component
{
public:
    RecStreamViewPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~RecStreamViewPanel() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(RecStreamViewPanel)
};
