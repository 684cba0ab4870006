// Keeps a top-level window at its size as far as the window manager is concerned.
//
// A window manager learns a window's size limits from its size hints (WM_NORMAL_HINTS on X11).
// JUCE's X11 windows write those hints afresh, with the position and size but without a minimum
// and maximum, on every move and resize and whenever they make a new back buffer (on the first
// paint, and again after some seconds without painting), even for a window that is not
// resizable; the window manager then lets the user resize it. This watches the hints on an X
// connection of its own and puts the limits back, minimum = maximum = the window's size, each
// time they go. Without an X display it does nothing.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace juce {
class Component;
}

namespace platform {

class FixedWindowSize
{
public:
    // Starts with the native window `window` (a component on the desktop) has now. Runs on the
    // message thread, where the hints are also mended.
    explicit FixedWindowSize(juce::Component& window);
    ~FixedWindowSize();

    // Follows the component to a new native window, after JUCE made one afresh.
    void windowChanged();

private:
    struct Watcher;
    std::unique_ptr<Watcher> watcher;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(FixedWindowSize)
};

} // namespace platform
