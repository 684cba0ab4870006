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

namespace {

// A FileInputStream on the file a descriptor holds, through the descriptor's own name, which it
// keeps open for as long as it lives. The file's length is asked of the descriptor: JUCE's stream
// would look its name up under /proc at every ask, and a reader's header asks a dozen times.
class HeldFileInputStream final : public juce::FileInputStream
{
public:
    explicit HeldFileInputStream(int descriptor)
        : juce::FileInputStream(juce::File("/proc/self/fd/" + juce::String(descriptor))), fd(descriptor)
    {
    }
    ~HeldFileInputStream() override { ::close(fd); }

    // As JUCE's: 0 when the length cannot be had.
    juce::int64 getTotalLength() override
    {
        struct stat st {};
        return ::fstat(fd, &st) == 0 ? (juce::int64) st.st_size : 0;
    }

private:
    const int fd;
};

} // namespace

std::unique_ptr<juce::FileInputStream> openRegularFileStream(const juce::String& path)
{
    const int fd = openRegularFileForReading(path);
    if (fd < 0)
        return nullptr;
    // Opening the descriptor's own name opens the file it holds, which is a regular one.
    auto stream = std::make_unique<HeldFileInputStream>(fd);
    if (! stream->openedOk())
        return nullptr;
    return stream;
}

} // namespace platform
