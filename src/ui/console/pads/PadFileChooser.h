// How the pads pages ask for a file or a folder: asynchronously, the answer (an invalid File
// after a cancel) handed to `chosen` on the message thread. Tests put their own in its place.
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

struct PadFileChooser
{
    using Chooser = std::function<void(const juce::String& title, const juce::File& start, const juce::String& patterns,
                                       bool folders, std::function<void(const juce::File&)> chosen)>;

    // The system's chooser (JUCE's own dialog where the desktop has none, over the window that
    // shows `over`), dropped with the owner that holds `alive`.
    static Chooser system(std::weak_ptr<bool> alive, juce::Component* over);
};
