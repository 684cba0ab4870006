// The SSH host keys of the video consoles, pinned by serial number in one file of the settings
// folder, in OpenSSH's known-hosts layout with the serial number as the host name. libssh2's
// known-hosts functions read, match and write the entries.
//
// A console's first key is pinned; a later key must match a pinned key of the same serial
// number, whatever its type, or it is refused. The file must be a regular file of the user's,
// readable by no one else; it is replaced whole (a private temporary file renamed over it),
// and never through a link. One lock serialises every client of the process.
#pragma once

#include <juce_core/juce_core.h>

#include <libssh2.h>

class HostKeyPins
{
public:
    enum class Verdict
    {
        matches,   // the key is the one pinned for the serial number
        pinnedNow, // no key was pinned for it; this one now is
        changed,   // another key is pinned for it: refuse the host
        unusable   // the file cannot be read or written: refuse the host
    };

    explicit HostKeyPins(juce::File file);

    // The host-key method to ask for in the handshake of a console whose key is pinned
    // ("ssh-ed25519", ...), or empty when none is pinned or the file cannot be read.
    juce::String PinnedMethods(LIBSSH2_SESSION* session, const juce::String& serial) const;

    // Checks the key the server offered in `session`'s handshake. `error` says why on refusal.
    Verdict Check(LIBSSH2_SESSION* session, const juce::String& serial, juce::String& error) const;

    const juce::File& getFile() const noexcept { return file; }

private:
    const juce::File file;
};
