// The application's update archive (a zip file): which entries it may hold, and unpacking it
// into a folder of its own.
//
// An entry is refused when its name is empty, absolute, holds a "." or ".." component, an empty
// component, a backslash or a control character, when it is a link or any other special file,
// when it would land on or under a name an earlier entry took, or when its declared size
// exceeds the limit. One refused entry refuses the whole archive, before anything is written.
// Unpacking writes beneath the folder one name at a time, creating each name exclusively and
// never following a link, so nothing already there is overwritten and nothing lands outside.
#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace AppArchive {

struct Entry
{
    int index = 0;        // in the zip file
    juce::String path;    // relative, "/"-separated, without a trailing "/"
    bool folder = false;
    juce::int64 size = 0; // declared, for files
};

struct Plan
{
    std::vector<Entry> entries;
    juce::String error; // empty when the archive may be unpacked
    bool ok() const { return error.isEmpty(); }
};

// Together, the entries of one archive may declare at most this many bytes.
inline constexpr juce::int64 maxUnpackedBytes = 2LL * 1024 * 1024 * 1024;

// Checks every entry of the archive; the plan lists them in archive order.
Plan Check(juce::ZipFile& zip, juce::int64 maxBytes = maxUnpackedBytes);

// Unpacks a checked archive beneath `folder`, which must exist and be empty. An entry that
// decompresses to more or fewer bytes than it declares fails the unpacking. Empty when all
// entries were written; otherwise what went wrong (what was written stays for the caller to remove).
juce::String Unpack(juce::ZipFile& zip, const Plan& plan, const juce::File& folder);

} // namespace AppArchive
