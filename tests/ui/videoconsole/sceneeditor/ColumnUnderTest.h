// The editing column as the scene builder builds it, over a SceneEditorRig, for the tests of a
// section editor in its place: the UI mode, the move and inspect flags and the drop signal are
// the test's own.
#pragma once

#include "ui/videoconsole/sceneeditor/ControlPanel.h"

#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

namespace tessiv::test {

struct ColumnUnderTest
{
    explicit ColumnUnderTest(SceneEditorRig& r) : rig(r) { column.setSize(232, 544); }

    // The console's selection and the mode the scene builder derives for it.
    void select(int selection, UIVideoModeType m)
    {
        rig.console().selection.set(selection);
        mode.set(m);
        column.UpdateTitle();
    }

    SceneEditorRig& rig;
    Property_Base<UIVideoModeType> mode { UIVideoModeType::Idle };
    Property_Base<bool> reassign { false };
    Property_Base<bool> inspect { false };
    sigslot::signal_st<std::pair<int, juce::String>> drops;
    ControlPanel column { *rig.session, rig.target, rig.workingScene, rig.workingVideoInput, rig.workingMedia,
                          rig.workingOverlay, mode, reassign, inspect, drops, rig.dialogues };
};

} // namespace tessiv::test
