// The edited overlay over the live picture, on the console's 1920 x 1080 frame (the owner scales
// the whole display onto the preview, like the composition display).
//
// In adjustment mode, with an overlay selected and a console present, the transform editor sits
// on the overlay's transform and the safe area is drawn over it; the overlay's `transformHold` is
// raised from the press to the release of a gesture, so that the console receives the final
// transform once. Outside adjustment mode the editor is hidden and nothing is written.
//
// Paints nothing of its own but the safe area and the snap guides; message thread only.
#pragma once

#include "core/Property_Base.h"
#include "session/BaseSessionInfo.h"
#include "ui/videoconsole/SceneBuilderTypes.h"
#include "ui/videoconsole/widgets/TransformEditor.h"
#include "videoconsole/model/PropertyLinks.h"

#include <juce_gui_basics/juce_gui_basics.h>

class OverlayDisplay : public juce::Component
{
public:
    explicit OverlayDisplay(OverlaySceneWithIndex& overlay);
    ~OverlayDisplay() override;

    void paintOverChildren(juce::Graphics&) override;

    // True while the preview area shows the display: it then follows the edited overlay.
    Property_Base<bool> shown { false };
    // The console being edited; with no console nothing is bound, so no gesture writes anything.
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };

    OverlaySceneWithIndex& overlay;
    TransformEditor editor;

    // Binds the editor to the overlay's transform while shown, selected, present and adjusting.
    void Update();

private:
    ConnectionList connections;
    std::vector<sigslot::scoped_connection> lifetime;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OverlayDisplay)
};
