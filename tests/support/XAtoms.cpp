/*
 * Interns atoms over a brief connection of its own; they outlive it while the server has other
 * clients.
 */
#include "support/XAtoms.h"

#include <X11/Xlib.h>

namespace tessiv::test {

bool internAtoms(const char* display, std::initializer_list<const char*> names)
{
    Display* d = XOpenDisplay(display);
    if (d == nullptr)
        return false;
    for (const char* name : names)
        XInternAtom(d, name, False);
    XSync(d, False);
    XCloseDisplay(d);
    return true;
}

} // namespace tessiv::test
