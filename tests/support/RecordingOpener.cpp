/*
 * Puts a shell script named xdg-open first on PATH and restores the saved PATH on destruction.
 */
#include "support/RecordingOpener.h"

#include <cstdlib>

namespace tessiv::test {

RecordingOpener::RecordingOpener(const std::string& rest) : log(folder / "opened.txt")
{
    if (const char* old = std::getenv("PATH"))
        savedPath = old;
    const auto opener = folder / "xdg-open";
    // The arguments collect in a .part file that `mv` renames at the end, so a test waiting for
    // the log can't read half of it.
    opener.replaceWithText("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" + log.getFullPathName()
                               + ".part'; done\nmv '" + log.getFullPathName() + ".part' '" + log.getFullPathName() + "'\n",
                           false, false, "\n");
    opener.setExecutePermission(true);
    ::setenv("PATH", (folder.get().getFullPathName().toStdString() + ":" + rest).c_str(), 1);
}

RecordingOpener::~RecordingOpener()
{
    ::setenv("PATH", savedPath.c_str(), 1);
}

} // namespace tessiv::test
