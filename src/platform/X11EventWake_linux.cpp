// Includes the X headers and nothing of JUCE: it compiles on its own, outside its library's batch.
#include "platform/X11EventWake.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <cstdint>
#include <thread>

// Xlibint.h (Xlib's interface for extensions, where an event type's conversion is set) defines
// min and max as macros: the standard headers come first, and the macros go after it.
#include <X11/Xlib.h>
#include <X11/Xlibint.h>
#include <X11/Xproto.h>
#undef min
#undef max

namespace {

using WireToEvent = Bool (*)(Display*, XEvent*, xEvent*);

// What Xlib did with each core event type before the start. Kept after the stop: a replacement
// installed after ours still calls ours, which goes on handing over to these.
std::array<WireToEvent, LASTEvent> previous {};
std::atomic<int> wakeFd { -1 };
_XDisplay* watched = nullptr;
// The thread that started the watch (the message thread). An OpenGL window's render thread also
// reads events off the connection as it swaps its picture: a click or a key it read waited in
// Xlib's queue, unseen, until the server sent something more, so those wake the message thread
// too. Pointer motion read there does not: it comes in a stream while the pointer moves, and a
// wake for each would have the message thread wait on the display's lock through the swaps; the
// next event of any other kind brings it along.
std::thread::id reader;

// Xlib calls this, its display locked, for each event it reads of a core type (on whichever
// thread read it); a write to an eventfd never blocks.
Bool takenOffTheWire(Display* display, XEvent* event, xEvent* wire)
{
    const auto convert = previous[(std::size_t) (wire->u.u.type & 0x7f) % previous.size()];
    const Bool kept = convert != nullptr ? convert(display, event, wire) : False;
    const bool announced = std::this_thread::get_id() == reader || (wire->u.u.type & 0x7f) != MotionNotify;
    if (const int fd = wakeFd.load(); kept && fd >= 0 && announced)
    {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = ::write(fd, &one, sizeof one);
    }
    return kept;
}

} // namespace

namespace platform {

bool startX11EventWake(_XDisplay* display, int fd)
{
    if (display == nullptr || watched != nullptr)
        return false;
    watched = display;
    // Another thread reading events meanwhile waits: no event finds the new conversion before
    // the old one is known.
    XLockDisplay(display);
    // The core events, KeyPress (2) up to the last before GenericEvent; extensions' events (a
    // shared-memory paint's completion) are read by the code that asked for them.
    for (int type = KeyPress; type < GenericEvent; ++type)
    {
        // Xlib's own conversion is one function for every display: the first one seen is kept,
        // so that a start after a stop that could not take ours out never hands over to itself.
        const auto old = XESetWireToEvent(display, type, takenOffTheWire);
        if (previous[(std::size_t) type] == nullptr && old != takenOffTheWire)
            previous[(std::size_t) type] = old;
    }
    reader = std::this_thread::get_id();
    wakeFd = fd;
    XUnlockDisplay(display);
    return true;
}

void stopX11EventWake(_XDisplay* display)
{
    if (display == nullptr || display != watched)
        return;
    XLockDisplay(display);
    wakeFd = -1;
    for (int type = KeyPress; type < GenericEvent; ++type)
    {
        const auto now = XESetWireToEvent(display, type, previous[(std::size_t) type]);
        if (now != takenOffTheWire)
            XESetWireToEvent(display, type, now);
    }
    XUnlockDisplay(display);
    watched = nullptr;
}

int x11EventsWaiting(_XDisplay* display)
{
    return XEventsQueued(display, QueuedAlready);
}

int x11ConnectionOf(_XDisplay* display)
{
    return XConnectionNumber(display);
}

} // namespace platform
