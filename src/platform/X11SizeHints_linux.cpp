// Includes the X headers and nothing of JUCE: it compiles on its own, outside its library's batch.
#include "platform/X11SizeHints.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace platform {

X11SizeHints::X11SizeHints() : display(XOpenDisplay(nullptr))
{
}

X11SizeHints::~X11SizeHints()
{
    if (display == nullptr)
        return;
    if (window != 0)
        XSelectInput(display, window, NoEventMask);
    XCloseDisplay(display);
}

int X11SizeHints::fileDescriptor() const
{
    return XConnectionNumber(display);
}

// Drops the old window's selection before taking the new one, so that one window at most is heard.
// XSelectInput only puts its request into Xlib's output buffer; XPending in takeHintsChanged or
// XFlush in limitSize sends it.
void X11SizeHints::watch(unsigned long now)
{
    if (now == window)
        return;
    if (window != 0)
        XSelectInput(display, window, NoEventMask);
    window = now;
    if (window != 0)
        XSelectInput(display, window, PropertyChangeMask);
}

bool X11SizeHints::takeHintsChanged()
{
    bool hintsChanged = false;
    // Empties the queue even after a match: events Xlib has already read no longer make the
    // descriptor readable, so any left behind could go unnoticed.
    while (XPending(display) > 0)
    {
        XEvent event;
        XNextEvent(display, &event);
        // Events of a window watched earlier may still be queued; comparing the window leaves them
        // out.
        if (event.type == PropertyNotify && event.xproperty.window == window
            && event.xproperty.atom == XA_WM_NORMAL_HINTS)
            hintsChanged = true;
    }
    return hintsChanged;
}

void X11SizeHints::limitSize(int width, int height)
{
    if (window == 0)
        return;

    XSizeHints hints {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    // The property is 18 32-bit fields, in the order of XSizeHints; Xlib hands them over as longs.
    if (XGetWindowProperty(display, window, XA_WM_NORMAL_HINTS, 0, 18, False, XA_WM_SIZE_HINTS, &type, &format,
                           &count, &after, &data)
            == Success
        && data != nullptr)
    {
        const auto* v = reinterpret_cast<const long*>(data);
        // Nine fields reach from the flags to the maximum size. A property of 9 to 17 fields fills
        // just these, and the rest stays zero.
        if (type == XA_WM_SIZE_HINTS && format == 32 && count >= 9)
        {
            hints.flags = v[0];
            hints.x = (int) v[1];
            hints.y = (int) v[2];
            hints.width = (int) v[3];
            hints.height = (int) v[4];
            hints.min_width = (int) v[5];
            hints.min_height = (int) v[6];
            hints.max_width = (int) v[7];
            hints.max_height = (int) v[8];
        }
        if (type == XA_WM_SIZE_HINTS && format == 32 && count >= 18)
        {
            hints.width_inc = (int) v[9];
            hints.height_inc = (int) v[10];
            hints.min_aspect = { (int) v[11], (int) v[12] };
            hints.max_aspect = { (int) v[13], (int) v[14] };
            hints.base_width = (int) v[15];
            hints.base_height = (int) v[16];
            hints.win_gravity = (int) v[17];
        }
        XFree(data);
    }

    const long limits = PMinSize | PMaxSize;
    // A write comes back as a property change on this window. Returning when the limits already
    // match lets a caller that answers each change with this method come to rest.
    if ((hints.flags & limits) == limits && hints.min_width == width && hints.max_width == width
        && hints.min_height == height && hints.max_height == height)
        return;

    // Adding the two flags leaves the others set, so the fields read above are written back with
    // their meaning kept.
    hints.flags |= limits;
    hints.min_width = hints.max_width = width;
    hints.min_height = hints.max_height = height;
    XSetWMNormalHints(display, window, &hints);
    // Sends the request now instead of leaving it buffered until a later call.
    XFlush(display);
}

} // namespace platform
