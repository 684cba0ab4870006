// Includes the X headers and nothing of JUCE: it compiles on its own, outside its library's batch.
#include "platform/X11KeyNames.h"

#include <X11/Xlib.h>

namespace platform {

const char* x11KeysymName(unsigned long keysym)
{
    return keysym != 0 ? XKeysymToString((KeySym) keysym) : nullptr;
}

} // namespace platform
