// What the scene builder and the editors it builds share: what the user is working on, and the
// working copies of the scene, media button and overlay being edited. The scene builder owns
// one of each and links them to the console's records while an item is selected; the editors
// take them by reference and edit the console through them.
#pragma once

#include "core/Property_Base.h"
#include "videoconsole/model/CambrelInfo.h"

enum class UIVideoModeType : int
{
    Idle = 0,               // nothing to edit
    SceneSetupOnDevice = 1, // the console's own scene setup is active
    EmptyScene = 2,         // an empty scene is selected: a new scene
    SceneEdit = 3,
    KeyingOnDevice = 4,     // the console's own keying setup is active
    InputEdit = 5,
    MediaEdit = 6,
    OverlayEdit = 7,
    FadeToBlack = 8
};

// The scene being edited: the scene itself, linked to the console's selected scene (or, while no
// scene is selected, the console's picture-in-picture layout), and the editing column's indices.
struct SceneWithLayer
{
    CambrelInfo::Scene scene;
    // 0-6 the console scene being edited; -1 none (then the working scene mirrors the layout).
    Property_Base<int> sceneIndex { -1 };
    // The layer being edited (0-9) and the layer under the pointer in the composition editor.
    Property_Base<int> currentLayer { -1 };
    Property_Base<int> hoveredLayer { -1 };
    // True while the scene builder itself rewrites `scene`.
    bool relinking = false;
};

// The media button being edited: the button's record and its number (0-6, -1 none).
struct MediaSceneWithIndex : CambrelInfo::MediaScene
{
    Property_Base<int> index { -1 };
};

// The overlay being edited: its record, its number (0-6, -1 none) and whether its placement is
// being adjusted.
struct OverlaySceneWithIndex
{
    CambrelInfo::OverlayScene scene;
    Property_Base<int> index { -1 };
    Property_Base<bool> adjust { false };
};
