// The transition the console switches scenes with.
// (Until it lands: what the scene builder builds it with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class TransitionsPanel : public juce::Component
{
public:
    TransitionsPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~TransitionsPanel() override;

    void paint(juce::Graphics&) override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransitionsPanel)
};
