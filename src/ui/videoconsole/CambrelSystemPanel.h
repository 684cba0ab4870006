// The "System" tab of the video console's device configuration: network, date and time, USB 1,
// Bluetooth and device information, one at a time by mode. (Until the page lands: what the
// configuration builds it with, and the two properties it drives.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CambrelSystemPanel : public juce::Component
{
public:
    enum class Mode : int32_t
    {
        none = 0,
        network = 1,
        timeAndDate = 2,
        usb1 = 3,
        bluetooth = 4,
        info = 5,
    };

    CambrelSystemPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target);
    ~CambrelSystemPanel() override;

    Session& session;
    Property_Base<BaseSessionInfo::UID>& target;

    // Set while the System tab is chosen; shows or hides the page.
    Property_Base<bool> shown { false };
    // The chosen sub-page.
    Property_Base<Mode> mode { Mode::network };

private:
    sigslot::scoped_connection shownLink;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSystemPanel)
};
