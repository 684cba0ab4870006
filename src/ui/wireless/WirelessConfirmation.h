// The wireless pages' confirmation of a change that disturbs recordings: a box with the message,
// "Cancel" (result 0, Escape) and "Continue" (result 1, Return), associated with the asking
// component so that the component's look builds it. It does not block: `onResult` runs with the
// result once the box is answered or closed. Message thread only.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

// Opens the box and answers it (it is modal at once), or null when none could be opened.
juce::AlertWindow* showWirelessConfirmation(juce::Component& owner, const juce::String& message,
                                            std::function<void(int)> onResult);
