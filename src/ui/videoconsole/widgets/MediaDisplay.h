// The media button editor over the live picture: the clip's start, end and fade points.
// (Until the media editor lands: what the preview area uses of it.)
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/SceneBuilderTypes.h"

#include <juce_gui_basics/juce_gui_basics.h>

class MediaDisplay : public juce::Component
{
public:
    explicit MediaDisplay(MediaSceneWithIndex& media);
    ~MediaDisplay() override;

    // True while the preview area shows the display: it then follows the edited media button.
    Property_Base<bool> shown { false };

    MediaSceneWithIndex& media;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MediaDisplay)
};
