// The settings pages of the video console (type 29).
// For now an empty page with what the settings host uses of it: its target.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/CambrelUIMode.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationSettings;
class TessivSession;

class CambrelSettings : public juce::Component
{
public:
    CambrelSettings(TessivSession& session, Property_Base<CambrelUIMode>& uiMode,
                    Property_Base<juce::String>& progressMessage, ApplicationSettings& settings);

    // The video console the pages show; the no-device UID while they show none.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSettings)
};
