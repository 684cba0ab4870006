// The console's media library beside the scene builder's picture.
// (Until the media library lands: what the scene builder builds it with and hands it.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationSettings;
class CambrelDialogues;
class Session;

class MediaLibraryPanel : public juce::Component
{
public:
    MediaLibraryPanel(Session& session, Property_Base<BaseSessionInfo::UID>& target, CambrelDialogues& dialogues,
                      ApplicationSettings& settings);
    ~MediaLibraryPanel() override;

    void paint(juce::Graphics&) override;

    Property_Base<bool> shown { false };
    // The console whose library is shown; its owner keeps it equal to its own device.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    Session& session;
    CambrelDialogues& dialogues;
    ApplicationSettings& settings;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaLibraryPanel)
};
