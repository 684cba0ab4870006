// The scene builder: the content of the scene builder window, for the console its target
// property names. (Until the scene builder itself lands: its size and what it is built with.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ApplicationSettings;
class Session;

class CambrelSceneBuilderComponent : public juce::Component
{
public:
    static constexpr int width = 1323;
    static constexpr int height = 720;

    CambrelSceneBuilderComponent(Session& session, Property_Base<BaseSessionInfo::UID>& targetDevice,
                                 ApplicationSettings& settings, Property_Base<bool>& showWindowOpen);
    ~CambrelSceneBuilderComponent() override;

    void paint(juce::Graphics&) override;

    Session& registry;
    Property_Base<BaseSessionInfo::UID>& targetDevice;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CambrelSceneBuilderComponent)
};
