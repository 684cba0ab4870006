// Atoms interned on an X server through Xlib itself. Xlib's macros (None, Bool, Status, ...)
// clash with JUCE's names, so XAtoms.cpp includes no JUCE header and compiles on its own,
// outside the support's batch and its precompiled header.
#pragma once

#include <initializer_list>

namespace tessiv::test {

// Opens `display`, interns `names` (creating the atoms the server lacks) and closes it again.
// Answers false when the display cannot be opened.
bool internAtoms(const char* display, std::initializer_list<const char*> names);

} // namespace tessiv::test
