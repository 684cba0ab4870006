// The show button of the video console's pages: the current show, opening the show window.
// (Until the show button lands: its size and what it is built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelShowButton : public juce::Component
{
public:
    static constexpr int width = 165;
    static constexpr int height = 55;

    CambrelShowButton(Session& session, Property_Base<BaseSessionInfo::UID>& target,
                      Property_Base<bool>& showWindowOpen, juce::Font font);
    ~CambrelShowButton() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;
    Property_Base<bool>& showWindowOpen;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelShowButton)
};
