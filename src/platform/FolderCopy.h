// Copies a folder tree, such as a recorder's mass-storage volume, into a folder of our own.
//
// The copy reaches everything through descriptors opened beneath the two roots, one name at a
// time: it follows no symbolic link (a link in the source is left out, never copied or
// followed), creates every file and folder new (never over an existing one), and so never
// writes outside the destination. Hidden files and folders are copied like any other; sockets,
// pipes and device nodes are left out. Files keep their permission bits and modification time.
// Each file is written under a temporary name of the copy's own (".tessiv-copy-N") and takes
// its name only once it is whole, never over an existing file. The first file or folder that
// cannot be read or written (a full disk) ends the copy with its reason: what was copied until
// then stays, the file it stopped in is removed, and every folder made so far has its source's
// mode (a folder is owner-only while it fills).
#pragma once

#include <cstdint>
#include <string>

namespace platform {

struct FolderCopyResult
{
    bool ok = false;
    // The failing path (below the source) and what went wrong; empty on success.
    std::string error;
    std::uint64_t files = 0, folders = 0, bytes = 0;
    // Symbolic links and special files left out.
    std::uint64_t skipped = 0;
};

// Copies what is inside the folder `source` into the existing, empty folder `destination`.
// Neither root may be a symbolic link.
FolderCopyResult copyFolderTree(const std::string& source, const std::string& destination);

} // namespace platform
