// A connection to the X display of its own that watches one top-level window's size hints
// (WM_NORMAL_HINTS) and puts size limits into them. It shows no Xlib type: the X headers' macros
// (None, Status, Bool...) clash with JUCE's names, so only X11SizeHints_linux.cpp includes them.
#pragma once

struct _XDisplay;

namespace platform {

class X11SizeHints
{
public:
    // Connects to the display that DISPLAY names, if there is one.
    X11SizeHints();
    ~X11SizeHints();

    X11SizeHints(const X11SizeHints&) = delete;
    X11SizeHints& operator=(const X11SizeHints&) = delete;

    // Whether the display could be reached. Without it the calls below must not be made.
    bool connected() const { return display != nullptr; }

    // The connection's file descriptor, readable when events arrive.
    int fileDescriptor() const;

    // Hears the property changes of `window` (an X window id; 0: none) in place of the window
    // heard so far.
    void watch(unsigned long window);

    // Takes every event that has arrived. True if the watched window's size hints changed.
    bool takeHintsChanged();

    // Makes the watched window's minimum and maximum size `width` × `height` (physical pixels),
    // unless its hints already say so. The rest of the hints stays as it is. Nothing without a
    // watched window.
    void limitSize(int width, int height);

private:
    _XDisplay* const display;
    unsigned long window = 0;
};

} // namespace platform
