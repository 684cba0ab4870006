// Lets the message loop hear every event of JUCE's X connection.
//
// JUCE reads its connection's events when the connection's descriptor turns readable. Any other
// call that goes to the server and back on that connection (a paint's check for its finished
// copies, a focus or pointer query, an OpenGL window's swap on its render thread) reads the
// events that came meanwhile into Xlib's queue as well; the descriptor then no longer announces
// them, and they wait there, unseen, until the server sends something more. A button's release
// that waits so leaves the button held: no click, until the pointer next moves. While one of
// these lives, each event Xlib reads raises a descriptor of the message loop, which hands JUCE
// the events still waiting in Xlib's queue. (Pointer motion that the render thread reads does
// not: it comes in a stream while the pointer moves, and the next event of another kind brings
// it along.) Without an X display it does nothing.
#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace platform {

class XEventsAnnounced
{
public:
    // On the message thread, once JUCE's display is open (a window has been made or JUCE's
    // interface started). One at a time: a second does nothing while the first lives.
    XEventsAnnounced();
    ~XEventsAnnounced();

    // Whether it watches JUCE's connection.
    bool watching() const { return watch != nullptr; }

private:
    struct Watch;
    std::unique_ptr<Watch> watch;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(XEventsAnnounced)
};

} // namespace platform
