// Reading files that lie in folders we do not control (a recorder's volume, a folder the user
// picked): only regular files are read. A FIFO named like a recording would block the first
// open until some writer came, and a device node or a socket is no recording either.
#pragma once

#include <juce_core/juce_core.h>

namespace platform {

// Whether `path` names a regular file, symbolic links followed. Nothing is opened.
bool isRegularFile(const juce::String& path);

// Opens `path` for reading, close-on-exec, when it is a regular file, and answers the
// descriptor; -1 (with errno set) otherwise. The open never waits for a FIFO's writer: the type
// is checked on the open descriptor, which then blocks as usual.
int openRegularFileForReading(const juce::String& path);

// A stream on `path` when it is a regular file, opened as `openRegularFileForReading` opens it
// (never waiting for a FIFO's writer); null otherwise. It is a juce::FileInputStream on that same
// open file (reached through the descriptor, so a name swapped meanwhile changes nothing), for
// the readers that take their input only from one. The stream holds a descriptor of its own
// besides JUCE's while it lives.
std::unique_ptr<juce::FileInputStream> openRegularFileStream(const juce::String& path);

} // namespace platform
