// How the pads pages ask for a file or a folder: asynchronously, the answer (an invalid File
// after a cancel) handed to `chosen` on the message thread. The page hands the starts it would
// have, best first, and the chooser's one look picks among them (`chooserStartFor`). Tests put
// their own in its place.
#pragma once

#include "ui/kit/ChooserStart.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

struct PadFileChooser
{
    using Chooser = std::function<void(const juce::String& title, const ChooserStart& start, const juce::String& patterns,
                                       bool folders, std::function<void(const juce::File&)> chosen)>;

    // The system's chooser (JUCE's own dialog where the desktop has none, over the window that
    // shows `over`), dropped with the owner that holds `alive`.
    static Chooser system(std::weak_ptr<bool> alive, juce::Component* over);
};
