/*
 * Reads, writes, moves and deletes entries of one volume through open folder descriptors, so that
 * a name is looked up in a folder already held and not along a whole path each time. openRoot
 * records the volume's device number and openFolder hands it on; a folder, or a file opened for
 * reading, that lies on another device is refused. Each object owns its descriptor, with -1 for
 * none, and moving the object hands the descriptor over.
 */
#include "console/VolumeFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

namespace {

// O_NOFOLLOW concerns only the last part of a path; links in earlier parts are still followed.
constexpr int folderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

void closeDescriptor(int& fd)
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}

// The names in a folder but "." and "..", or false when it cannot be listed.
bool listNames(int folder, std::vector<std::string>& names)
{
    // A descriptor of its own, so that listing moves no offset of `folder`.
    const int own = ::openat(folder, ".", folderFlags);
    if (own < 0)
        return false;
    // On success the stream owns the descriptor and closedir closes it; only a failure here leaves
    // it to be closed by hand.
    DIR* dir = ::fdopendir(own);
    if (dir == nullptr)
    {
        ::close(own);
        return false;
    }
    // readdir returns null both at the end and on an error, and only errno tells them apart. It is
    // cleared before each call, since the work in the loop may have changed it.
    errno = 0;
    while (const auto* e = ::readdir(dir))
    {
        const std::string name(e->d_name);
        if (name != "." && name != "..")
            names.push_back(name);
        errno = 0;
    }
    // Taken before closedir, which may change errno.
    const bool complete = errno == 0;
    ::closedir(dir);
    return complete;
}

bool removeEntry(int folder, const std::string& name, dev_t device, int depth);

// Lists the whole folder before deleting, so that removals do not disturb a listing in progress.
// `keep` counts at this level only: the call for an inner folder passes an empty list.
bool removeEntries(int folder, const juce::StringArray& keep, dev_t device, int depth)
{
    std::vector<std::string> names;
    if (! listNames(folder, names))
        return false;
    // One failure does not stop the rest: removeEntry stands on the left of && and so runs even
    // when `all` is already false.
    bool all = true;
    for (const auto& name : names)
        if (! keep.contains(juce::String::fromUTF8(name.data(), (int) name.size())))
            all = removeEntry(folder, name, device, depth) && all;
    return all;
}

// Calls removeEntries for a folder, which calls back here one level deeper; the public calls start
// at depth 0. An entry that is refused keeps the folders above it in place, since they are not
// empty, while the entries beside it still go.
bool removeEntry(int folder, const std::string& name, dev_t device, int depth)
{
    struct stat st {};
    // An entry that is already gone counts as removed, here and in the unlink calls below.
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT;
    // For a link this removes the link itself and leaves its target alone.
    if (! S_ISDIR(st.st_mode))
        return ::unlinkat(folder, name.c_str(), 0) == 0 || errno == ENOENT;
    // Nothing mounted inside the volume is emptied, and a tree too deep is left as it is.
    if (st.st_dev != device || depth >= VolumeFolder::maxDepth)
        return false;

    int inner = ::openat(folder, name.c_str(), folderFlags);
    if (inner < 0)
        return false;
    struct stat opened {};
    // The folder that was opened must be the one that was looked at, not one swapped in since.
    bool ok = ::fstat(inner, &opened) == 0 && opened.st_dev == st.st_dev && opened.st_ino == st.st_ino
              && removeEntries(inner, {}, device, depth + 1);
    closeDescriptor(inner);
    return ok && (::unlinkat(folder, name.c_str(), AT_REMOVEDIR) == 0 || errno == ENOENT);
}

} // namespace

// ---------------------------------------------------------------------------------------------

VolumeFolder::File::File(int descriptor, juce::int64 len) : fd(descriptor), length(len) {}

VolumeFolder::File::~File()
{
    // The result is lost here, so a caller that must know whether closing succeeded calls close()
    // itself.
    close();
}

VolumeFolder::File::File(File&& other) noexcept : fd(other.fd), length(other.length)
{
    other.fd = -1;
}

VolumeFolder::File& VolumeFolder::File::operator=(File&& other) noexcept
{
    if (this != &other)
    {
        close();
        fd = other.fd;
        length = other.length;
        other.fd = -1;
    }
    return *this;
}

// Goes on until `bytes` are read or the file ends, so a count below `bytes` means the end was
// reached. An error gives -1 even when some bytes have already been stored.
int VolumeFolder::File::read(void* into, int bytes)
{
    if (fd < 0 || bytes < 0)
        return -1;
    auto* p = static_cast<char*>(into);
    int got = 0;
    while (got < bytes)
    {
        const auto n = ::read(fd, p + got, (size_t) (bytes - got));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        got += (int) n;
    }
    return got;
}

// One system call may take only part of the data, so the loop sends the rest. After false, part of
// it may already be in the file.
bool VolumeFolder::File::write(const void* from, size_t bytes)
{
    if (fd < 0)
        return false;
    const auto* p = static_cast<const char*>(from);
    while (bytes > 0)
    {
        const auto n = ::write(fd, p, bytes);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        p += n;
        bytes -= (size_t) n;
    }
    return true;
}

bool VolumeFolder::File::sync()
{
    return fd >= 0 && ::fsync(fd) == 0;
}

bool VolumeFolder::File::close()
{
    if (fd < 0)
        return true;
    const bool ok = ::close(fd) == 0;
    // Cleared even when closing failed: Linux has released the number by then, and a second close
    // could hit a descriptor opened since. A later call therefore returns true.
    fd = -1;
    return ok;
}

// ---------------------------------------------------------------------------------------------

VolumeFolder::VolumeFolder(int descriptor, dev_t dev) : fd(descriptor), device(dev) {}

VolumeFolder::~VolumeFolder()
{
    closeDescriptor(fd);
}

VolumeFolder::VolumeFolder(VolumeFolder&& other) noexcept : fd(other.fd), device(other.device)
{
    other.fd = -1;
}

VolumeFolder& VolumeFolder::operator=(VolumeFolder&& other) noexcept
{
    if (this != &other)
    {
        closeDescriptor(fd);
        fd = other.fd;
        device = other.device;
        other.fd = -1;
    }
    return *this;
}

VolumeFolder VolumeFolder::openRoot(const juce::String& absolutePath)
{
    if (! absolutePath.startsWithChar('/'))
        return {};
    const int root = ::open(absolutePath.toRawUTF8(), folderFlags);
    struct stat st {};
    if (root < 0)
        return {};
    if (::fstat(root, &st) != 0)
    {
        ::close(root);
        return {};
    }
    // This device number is the mark of the volume against which later folders and files are
    // compared.
    return { root, st.st_dev };
}

bool VolumeFolder::isEntryName(const juce::String& name)
{
    // The limit counts UTF-8 bytes, not characters: 127 two-byte letters make 254 and pass, 128
    // make 256 and are refused.
    return name.isNotEmpty() && name != "." && name != ".." && ! name.containsChar('/')
           && name.getNumBytesAsUTF8() <= 255;
}

VolumeFolder::Entry VolumeFolder::entry(const juce::String& name) const
{
    if (fd < 0 || ! isEntryName(name))
        return Entry::Missing;
    struct stat st {};
    // Only a name that does not exist is Missing; a failed look-up for another reason is Other, so
    // that it is not taken for a free name.
    if (::fstatat(fd, name.toRawUTF8(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno == ENOENT ? Entry::Missing : Entry::Other;
    if (S_ISLNK(st.st_mode))
        return Entry::Link;
    if (S_ISDIR(st.st_mode))
        return st.st_dev == device ? Entry::Folder : Entry::Other;
    return S_ISREG(st.st_mode) ? Entry::RegularFile : Entry::Other;
}

VolumeFolder VolumeFolder::openFolder(const juce::String& name, bool create) const
{
    if (fd < 0 || ! isEntryName(name))
        return {};
    // EEXIST is accepted because the name may already be a folder; if it is something else, the
    // open below refuses it.
    if (create && ::mkdirat(fd, name.toRawUTF8(), 0777) != 0 && errno != EEXIST)
        return {};
    // O_NOFOLLOW with O_DIRECTORY refuses a link, also a link to a folder.
    const int inner = ::openat(fd, name.toRawUTF8(), folderFlags);
    if (inner < 0)
        return {};
    struct stat st {};
    if (::fstat(inner, &st) != 0 || st.st_dev != device)
    {
        ::close(inner);
        return {};
    }
    return { inner, device };
}

VolumeFolder::File VolumeFolder::openFile(const juce::String& name) const
{
    if (fd < 0 || ! isEntryName(name))
        return {};
    // Non-blocking, so that a fifo put in the file's place cannot hold the open.
    const int file = ::openat(fd, name.toRawUTF8(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return {};
    struct stat st {};
    // F_SETFL with 0 takes the non-blocking mode off again once the entry is known to be a regular
    // file.
    if (::fstat(file, &st) != 0 || ! S_ISREG(st.st_mode) || st.st_dev != device
        || ::fcntl(file, F_SETFL, 0) != 0)
    {
        ::close(file);
        return {};
    }
    // The length is the size at opening and does not follow later growth.
    return { file, (juce::int64) st.st_size };
}

VolumeFolder::File VolumeFolder::createFile(const juce::String& name) const
{
    if (fd < 0 || ! isEntryName(name))
        return {};
    // O_EXCL makes this fail when the name exists, even as a link, so an existing file is never
    // overwritten.
    const int file = ::openat(fd, name.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (file < 0)
        return {};
    return { file, 0 };
}

bool VolumeFolder::move(const juce::String& name, const VolumeFolder& target, const juce::String& newName) const
{
    // A rename copies nothing: it replaces an existing file called newName and fails when the two
    // folders lie on different file systems.
    return fd >= 0 && target.fd >= 0 && isEntryName(name) && isEntryName(newName)
           && ::renameat(fd, name.toRawUTF8(), target.fd, newName.toRawUTF8()) == 0;
}

bool VolumeFolder::remove(const juce::String& name) const
{
    // True also when there was nothing of that name.
    return fd >= 0 && isEntryName(name) && removeEntry(fd, name.toStdString(), device, 0);
}

bool VolumeFolder::removeAllBut(const juce::StringArray& keep) const
{
    return fd >= 0 && removeEntries(fd, keep, device, 0);
}

bool VolumeFolder::sync() const
{
    // Syncing a folder makes its names lasting, such as those created, moved or removed; a file's
    // contents need File::sync.
    return fd >= 0 && ::fsync(fd) == 0;
}
