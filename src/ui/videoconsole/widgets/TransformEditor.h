// The crop, scale and position editor of one layer or overlay, over its display.
// (Until the transform editor lands: an empty child its displays lay over themselves.)
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class TransformEditor : public juce::Component
{
public:
    TransformEditor();
    ~TransformEditor() override;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransformEditor)
};
