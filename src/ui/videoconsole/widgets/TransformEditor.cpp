#include "ui/videoconsole/widgets/TransformEditor.h"

TransformEditor::TransformEditor()
{
    setInterceptsMouseClicks(false, false);
}

TransformEditor::~TransformEditor() = default;
