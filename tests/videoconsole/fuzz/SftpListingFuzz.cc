// libFuzzer target: one name of a video console's SFTP listing as it arrives, read into an entry
// as the session reads every name of a folder. The input's first byte says which attributes came
// with the name (bit 0: its permissions, bit 1: its size), the next four its permissions and the
// next eight its size (little-endian); the rest is the name's bytes, which libssh2 hands over
// with a NUL after them.
//
// Nothing may crash, read past the name or trip a sanitizer. An entry is never "." or "..", and
// its name is exactly the bytes that came, as UTF-8: a name that would be read as another one (cut
// short, or with its bytes changed) is left out. A file is never a folder too.
#include "videoconsole/transfer/SftpSession.h"

#include <libssh2_sftp.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

void check(bool holds)
{
    if (! holds)
        std::abort();
}

std::uint64_t littleEndian(const std::uint8_t* data, std::size_t count)
{
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < count; ++i)
        value |= std::uint64_t(data[i]) << (8 * i);
    return value;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    constexpr std::size_t header = 13;
    if (size < header || size - header > 1023)
        return 0;
    unsigned long flags = 0;
    if (data[0] & 1)
        flags |= LIBSSH2_SFTP_ATTR_PERMISSIONS;
    if (data[0] & 2)
        flags |= LIBSSH2_SFTP_ATTR_SIZE;
    const auto permissions = (unsigned long) littleEndian(data + 1, 4);
    const auto fileSize = littleEndian(data + 5, 8);
    // Exactly the name and its NUL, as libssh2's buffer holds them, so that a read past them is
    // caught.
    const auto length = size - header;
    std::vector<char> name(data + header, data + size);
    name.push_back('\0');

    const auto entry = SftpSession::EntryOfListing(name.data(), (int) length, flags, permissions, fileSize);
    if (! entry)
        return 0;
    const auto utf8 = entry->name.toStdString();
    check(utf8 == std::string(name.data(), length));
    check(utf8 != "." && utf8 != "..");
    check(! (entry->isFile && entry->isFolder));
    if ((flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) == 0)
        check(! entry->isFile && ! entry->isFolder);
    return 0;
}
