// The edited overlay over the live picture, on the console's 1920 x 1080 frame.
// (Until the overlay preview lands: its frame, its transform editor and what the preview area
// uses of it.)
#pragma once

#include "core/Property_Base.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/TransformEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OverlayDisplay : public juce::Component
{
public:
    explicit OverlayDisplay(OverlaySceneWithIndex& overlay);
    ~OverlayDisplay() override;

    void resized() override;

    // True while the preview area shows the display: it then follows the edited overlay.
    Property_Base<bool> shown { false };

    OverlaySceneWithIndex& overlay;
    TransformEditor transformEditor;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlayDisplay)
};
