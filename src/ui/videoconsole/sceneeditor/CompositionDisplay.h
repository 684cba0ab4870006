// The layers of the edited scene over the live picture, on the console's 1920 x 1080 frame.
// (Until the composition preview lands: its frame, its transform editor and what the preview
// area uses of it.)
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/TransformEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class Session;

class CompositionDisplay : public juce::Component
{
public:
    CompositionDisplay(Session& session, SceneWithLayer& scene);
    ~CompositionDisplay() override;

    void resized() override;

    // True while the preview area shows the display: it then follows the scene's layers.
    Property_Base<bool> shown { false };
    // The console whose scene is shown.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    Session& session;
    SceneWithLayer& scene;
    TransformEditor transformEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CompositionDisplay)
};
