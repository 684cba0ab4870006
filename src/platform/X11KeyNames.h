// The names X11 gives key symbols ("Tab", "Return", "Control_L", "KP_Insert"), as screen readers
// know keys that type no text. It shows no Xlib type: only X11KeyNames_linux.cpp includes the X
// headers.
#pragma once

namespace platform {

// The name of `keysym`; null for a symbol X11 has no name for. The text is Xlib's own and lives
// as long as the program.
const char* x11KeysymName(unsigned long keysym);

} // namespace platform
