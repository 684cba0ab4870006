/*
 * Walks the source tree depth first, copying each folder's files before going down into its
 * subfolders. `copyFolderTree` opens both roots and hands them to one `TreeCopy`, whose
 * `copyFolder` calls `copyFile` for files and itself for folders; `copyFile` leaves the bytes to
 * `copyData`. They share one `result`: the first to fail writes its reason there and returns
 * false, which its callers pass up after tidying their own level.
 */
#include "platform/FolderCopy.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Owns one descriptor and closes it at the end of its scope; -1 stands for none. Not copyable, as
// two owners would close the same number twice.
class Fd
{
public:
    explicit Fd(int f = -1) noexcept : fd(f) {}
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const noexcept { return fd; }
    void reset(int f) noexcept
    {
        if (fd >= 0)
            ::close(fd);
        fd = f;
    }
    // Hands the descriptor over without closing it; whoever takes it must close it.
    int release() noexcept
    {
        const int f = fd;
        fd = -1;
        return f;
    }

private:
    int fd;
};

struct DirCloser
{
    void operator()(DIR* d) const { ::closedir(d); }
};

class TreeCopy
{
public:
    FolderCopyResult result;

    // Returns false so that a caller can report and give up in one statement. An empty path means
    // the root: a missing source gives ".: open source: No such file or directory".
    bool fail(const std::string& path, const char* what, int error)
    {
        result.error = (path.empty() ? std::string(".") : path) + ": " + what + ": " + std::strerror(error);
        return false;
    }

    bool copyData(int in, int out, const std::string& path)
    {
        bool useCopyRange = true;
        std::vector<char> buffer;
        for (;;)
        {
            if (useCopyRange)
            {
                // Null offsets make the kernel move the files' own offsets, so the read and write
                // below can take over where this stopped. One call copies at most 1 GiB and may
                // copy less, so only 0 means the end.
                const auto n = ::copy_file_range(in, nullptr, out, nullptr, 1 << 30, 0);
                if (n > 0)
                {
                    result.bytes += (std::uint64_t) n;
                    continue;
                }
                if (n == 0)
                    return true;
                if (errno == EINTR)
                    continue;
                if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP && errno != EBADF)
                    return fail(path, "copy", errno);
                useCopyRange = false; // file systems that cannot: read and write
                buffer.resize(1 << 20);
            }
            const auto n = ::read(in, buffer.data(), buffer.size());
            if (n < 0)
            {
                if (errno == EINTR)
                    continue;
                return fail(path, "read", errno);
            }
            if (n == 0)
                return true;
            // A write may take less than it was given: if 600 of 1000 bytes went, the next turn
            // offers the other 400.
            for (ssize_t done = 0; done < n;)
            {
                const auto w = ::write(out, buffer.data() + done, (std::size_t) (n - done));
                if (w < 0)
                {
                    if (errno == EINTR)
                        continue;
                    return fail(path, "write", errno);
                }
                done += w;
            }
            result.bytes += (std::uint64_t) n;
        }
    }

    bool copyFile(int sourceDir, int destinationDir, const char* name, const struct stat& st, const std::string& path)
    {
        // O_NONBLOCK keeps the open from waiting should the name have become a pipe since it was
        // looked at.
        Fd in(::openat(sourceDir, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
        if (in.get() < 0)
            return fail(path, "open", errno);
        // The copy is made under a name of its own and takes the file's name only once it is
        // whole: a copy cut short (a full disk) leaves no file that looks complete.
        std::string partName;
        Fd out;
        // O_EXCL refuses a name that exists, so a taken .tessiv-copy-0 leads on to .tessiv-copy-1,
        // up to 999; another error ends the search at once.
        for (unsigned k = 0; out.get() < 0 && k < 1000; ++k)
        {
            partName = ".tessiv-copy-" + std::to_string(k);
            out.reset(::openat(destinationDir, partName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                               st.st_mode & 0777));
            if (out.get() < 0 && errno != EEXIST)
                break;
        }
        if (out.get() < 0)
            return fail(path, "create", errno);
        const auto dropPart = [&] { ::unlinkat(destinationDir, partName.c_str(), 0); };
        if (! copyData(in.get(), out.get(), path))
        {
            dropPart();
            return false;
        }
        // Set after the last write, which would otherwise renew the modification time.
        const struct timespec times[2] = { st.st_atim, st.st_mtim };
        ::futimens(out.get(), times);
        // Closed by hand because some file systems report a failed write only here; the release
        // keeps `out` from closing the number again.
        if (::close(out.release()) != 0)
        {
            const int e = errno;
            dropPart();
            return fail(path, "write", e);
        }
        // Never over a file of that name (one the source listed twice cannot be).
        if (::renameat2(destinationDir, partName.c_str(), destinationDir, name, RENAME_NOREPLACE) != 0)
        {
            // Saved before `dropPart`, whose unlink may change errno.
            int e = errno;
            if (e == EINVAL || e == ENOSYS)
            {
                // A file system without the flag: a link refuses an existing name too.
                e = ::linkat(destinationDir, partName.c_str(), destinationDir, name, 0) == 0 ? 0 : errno;
                // The file has both names now; dropping the temporary one leaves the final one.
                if (e == 0)
                {
                    dropPart();
                    ++result.files;
                    return true;
                }
            }
            dropPart();
            return fail(path, "create", e);
        }
        ++result.files;
        return true;
    }

    // Copies the entries of the open folder `sourceDir` (which this takes) into `destinationDir`.
    bool copyFolder(int sourceDirFd, int destinationDir, const std::string& path)
    {
        // On success the stream owns the descriptor; on failure it stays ours to close.
        std::unique_ptr<DIR, DirCloser> dir(::fdopendir(sourceDirFd));
        if (dir == nullptr)
        {
            const int e = errno;
            ::close(sourceDirFd);
            return fail(path, "list", e);
        }
        const int sourceDir = ::dirfd(dir.get());

        // Files first, then folders, so that a failure keeps whole folders' files together.
        std::vector<std::string> folders;
        for (;;)
        {
            // readdir returns null both at the end and on an error; only errno tells them apart,
            // so it is cleared before each call.
            errno = 0;
            const auto* entry = ::readdir(dir.get());
            if (entry == nullptr)
            {
                if (errno != 0)
                    return fail(path, "list", errno);
                break;
            }
            const char* name = entry->d_name;
            if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0)
                continue;
            const auto childPath = path.empty() ? std::string(name) : path + "/" + name;
            struct stat st {};
            // A link is described as itself, not as its target, so it ends up among the skipped.
            if (::fstatat(sourceDir, name, &st, AT_SYMLINK_NOFOLLOW) != 0)
                return fail(childPath, "status", errno);
            if (S_ISDIR(st.st_mode))
                folders.emplace_back(name);
            else if (S_ISREG(st.st_mode))
            {
                if (! copyFile(sourceDir, destinationDir, name, st, childPath))
                    return false;
            }
            else
                ++result.skipped;
        }

        for (const auto& name : folders)
        {
            const auto childPath = path.empty() ? name : path + "/" + name;
            Fd child(::openat(sourceDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (child.get() < 0)
            {
                if (errno == ELOOP || errno == ENOTDIR)
                {
                    ++result.skipped; // replaced by a link or a file since it was listed
                    continue;
                }
                return fail(childPath, "open", errno);
            }
            struct stat st {};
            // Taken from the opened folder before its entries are read, so mode and times belong
            // to the folder being copied, even if its name has changed hands since the listing.
            if (::fstat(child.get(), &st) != 0)
                return fail(childPath, "status", errno);
            // A source mode of 0555 would keep an ordinary user from filling the copy, so the mode
            // comes last. The set-id bits are dropped then: 02755 becomes 0755.
            if (::mkdirat(destinationDir, name.c_str(), 0700) != 0)
                return fail(childPath, "create folder", errno);
            Fd out(::openat(destinationDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (out.get() < 0)
                return fail(childPath, "open copy", errno);
            ++result.folders;
            // Made owner-only while it fills; it takes the source's mode and times whether or not
            // its copy ends well.
            const bool copied = copyFolder(child.release(), out.get(), childPath);
            ::fchmod(out.get(), st.st_mode & 07777 & ~(mode_t) (S_ISUID | S_ISGID));
            // After the contents, since each new entry renews the folder's modification time.
            const struct timespec times[2] = { st.st_atim, st.st_mtim };
            ::futimens(out.get(), times);
            if (! copied)
                return false;
        }
        return true;
    }
};

} // namespace

FolderCopyResult copyFolderTree(const std::string& source, const std::string& destination)
{
    TreeCopy copy;
    Fd from(::open(source.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (from.get() < 0)
    {
        copy.fail({}, "open source", errno);
        return copy.result;
    }
    Fd to(::open(destination.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (to.get() < 0)
    {
        copy.fail({}, "open destination", errno);
        return copy.result;
    }
    // `ok` is set only here, so both early returns leave it false. `copyFolder` takes over `from`,
    // while `to` stays ours to close.
    copy.result.ok = copy.copyFolder(from.release(), to.get(), {});
    return copy.result;
}

} // namespace platform
