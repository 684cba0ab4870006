// Call-out boxes (juce::CallOutBox) as every page opens them: inside the window they point into.
//
// A call-out on the desktop is a window of its own, whose corners, arrow and shadow show what is
// behind them only where a compositing manager blends windows; without one, X shows that whole
// window's rectangle, its see-through parts black. Inside the window that holds the area it
// points at, the box is drawn over the page itself, the same with or without compositing. Where no
// window holds the area (a page not on screen), the box goes on the desktop.
//
// A component drawn by OpenGL has an X window of its own over its area, in which its context
// draws it and its children; whatever its window paints there lies under that surface and never
// shows. Such a component holds the call-outs that point into it (holdCallOutsInside).
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

// Opens `content` in a call-out box pointing at `screenArea` (screen coordinates), as
// juce::CallOutBox::launchAsynchronously does.
juce::CallOutBox& launchCallOut(std::unique_ptr<juce::Component> content, juce::Rectangle<int> screenArea);

// Call-outs pointing into `host` from now on go inside it, drawn with it (a component drawn by
// OpenGL, with its children).
void holdCallOutsInside(juce::Component& host);

// Moves `box` so that its top left lies at `screenPoint`, whether it lies inside a window or on
// the desktop.
void placeCallOut(juce::CallOutBox& box, juce::Point<int> screenPoint);
