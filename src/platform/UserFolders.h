// The user's own folders as the desktop names them (XDG user directories).
//
// JUCE reads ~/.config/user-dirs.dirs whatever $XDG_CONFIG_HOME says, so we resolve them
// ourselves: $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when the variable is unset or not an
// absolute path), whose XDG_DESKTOP_DIR line holds "$HOME/<path>" or an absolute path; without
// a usable line the desktop is ~/Desktop.
#pragma once

#include <string>

namespace platform {

// The desktop folder named by the text of a user-dirs.dirs file, for the home folder `home`;
// empty when the text names none (a missing line, a relative path, or anything but $HOME at
// the start of a path that is not absolute).
std::string desktopFolderFromUserDirs(const std::string& text, const std::string& home);

// The user's desktop folder, resolved as above from the process environment.
std::string userDesktopFolder();

} // namespace platform
