#include "ui/videoconsole/widgets/MediaDisplay.h"

MediaDisplay::MediaDisplay(MediaSceneWithIndex& m) : media(m)
{
    setInterceptsMouseClicks(false, false);
}

MediaDisplay::~MediaDisplay() = default;
