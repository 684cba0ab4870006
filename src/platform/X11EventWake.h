// Raises a descriptor each time Xlib takes an event of a display off the wire, whichever call
// takes it (pointer motion only on one thread). It shows no Xlib type: the X headers' macros
// clash with JUCE's names, so only X11EventWake_linux.cpp includes them.
#pragma once

struct _XDisplay;

namespace platform {

// From now on every event of `display` that Xlib reads adds one to the eventfd `fd`: on the
// calling thread (the message thread) every one, on any other thread every one but pointer
// motion. One display and one descriptor at a time: false, and nothing changed, while another
// is watched.
bool startX11EventWake(_XDisplay* display, int fd);

// Stops raising the descriptor. Xlib's own reading of events is back unless someone replaced it
// after the start; their replacement, which calls ours, goes on working.
void stopX11EventWake(_XDisplay* display);

// The events Xlib holds in its queue now, read from the wire and not yet taken; no round trip.
int x11EventsWaiting(_XDisplay* display);

// The display's connection: the descriptor that turns readable when the server sends something.
int x11ConnectionOf(_XDisplay* display);

} // namespace platform
