#include "platform/RegularFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

bool isRegularFile(const juce::String& path)
{
    struct stat st {};
    return path.isNotEmpty() && ::stat(path.toRawUTF8(), &st) == 0 && S_ISREG(st.st_mode);
}

int openRegularFileForReading(const juce::String& path)
{
    // A device node is not even opened: opening some has effects of its own.
    struct stat named {};
    if (path.isEmpty() || ::stat(path.toRawUTF8(), &named) != 0)
    {
        errno = path.isEmpty() ? ENOENT : errno;
        return -1;
    }
    if (! S_ISREG(named.st_mode))
    {
        errno = EINVAL;
        return -1;
    }
    const int fd = ::open(path.toRawUTF8(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || ! S_ISREG(st.st_mode))
    {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

} // namespace platform
