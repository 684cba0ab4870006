#include "ui/videoconsole/sceneeditor/CompositionDisplay.h"

CompositionDisplay::CompositionDisplay(Session& s, SceneWithLayer& sc) : session(s), scene(sc)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(transformEditor);
    setSize(1920, 1080);
}

CompositionDisplay::~CompositionDisplay() = default;

void CompositionDisplay::resized()
{
    transformEditor.setBounds(getLocalBounds());
}
