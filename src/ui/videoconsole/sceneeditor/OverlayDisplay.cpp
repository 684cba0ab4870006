#include "ui/videoconsole/sceneeditor/OverlayDisplay.h"

OverlayDisplay::OverlayDisplay(OverlaySceneWithIndex& o) : overlay(o)
{
    setInterceptsMouseClicks(false, true);
    addAndMakeVisible(transformEditor);
    setSize(1920, 1080);
}

OverlayDisplay::~OverlayDisplay() = default;

void OverlayDisplay::resized()
{
    transformEditor.setBounds(getLocalBounds());
}
