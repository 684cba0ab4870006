/*
 * Unpacks a zip archive in two passes: Check() goes through the entries without writing and builds
 * a plan, and Unpack() carries that plan out beneath a folder that must already exist. A plan
 * holds either entries or an error, and Unpack() hands such an error straight back. Entries are
 * found again by their index, so both calls need the same archive. Errors are returned as text,
 * empty on success; after a failure in Unpack(), what was written before it stays on disk.
 */
#include "update/AppArchive.h"

#include "core/TextOfBytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <set>

namespace AppArchive {

namespace {

// Returns why a name is refused, or an empty string. "a/b/" gives the path "a/b" with `folder`
// true; "/" alone leaves an empty path and is refused.
juce::String checkName(const juce::String& raw, juce::String& path, bool& folder)
{
    // Names are read as UTF-8: anything else is refused before it is looked at further.
    const auto* bytes = raw.toRawUTF8();
    if (! isValidUtf8(bytes, (int) std::strlen(bytes) + 1))
        return "an entry's name is not UTF-8 text";
    folder = raw.endsWithChar('/');
    path = folder ? raw.dropLastCharacters(1) : raw;
    if (path.isEmpty())
        return "an entry has no name";
    if (path.startsWithChar('/'))
        return "\"" + raw + "\" is an absolute name";
    if (path.containsChar('\\'))
        return "\"" + raw + "\" holds a backslash";
    for (auto p = path.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p < 0x20 || *p == 0x7F)
            return "an entry's name holds a control character";
    // Empty parts are kept by the split, so "a//b" is refused as well as "a/../b" and "./a".
    for (const auto& part : juce::StringArray::fromTokens(path, "/", ""))
        if (part.isEmpty() || part == "." || part == "..")
            return "\"" + raw + "\" leaves its folder or names a component oddly";
    return {};
}

bool writeAll(int fd, const char* data, std::size_t size)
{
    while (size > 0)
    {
        const auto n = ::write(fd, data, size);
        // A signal that interrupts the call before anything is written is no failure; the same
        // bytes are tried again. A write may also take fewer bytes than asked, which is why the
        // loop moves on by `n`.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data += n;
        size -= (std::size_t) n;
    }
    return true;
}

// Opens (or with `create` makes) the folder `parts[0..count)` beneath `root`, one name at a time,
// never through a link. -1 when it cannot.
int openFolderBeneath(int root, const juce::StringArray& parts, int count, bool create)
{
    // A duplicate, so that the loop can close each folder it leaves while `root` stays the
    // caller's. The caller closes the descriptor returned, also for a count of 0, when it is the
    // duplicate itself.
    int at = ::dup(root);
    for (int i = 0; i < count && at >= 0; ++i)
    {
        const auto name = parts[i].toStdString();
        // A folder that exists already is fine, as many entries share their parents. If the name
        // turns out to be a file or a link, the open below fails.
        if (create && ::mkdirat(at, name.c_str(), 0700) != 0 && errno != EEXIST)
        {
            ::close(at);
            return -1;
        }
        // Opened relative to `at`, which can therefore be closed only afterwards. A failure puts
        // -1 into `at` and ends the loop.
        const int next = ::openat(at, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        ::close(at);
        at = next;
    }
    return at;
}

} // namespace

Plan Check(juce::ZipFile& zip, juce::int64 maxBytes)
{
    Plan plan;
    std::set<juce::String> files, folders;
    juce::int64 total = 0;
    for (int i = 0; i < zip.getNumEntries(); ++i)
    {
        const auto* e = zip.getEntry(i);
        if (e == nullptr)
        {
            plan.error = "an entry cannot be read";
            break;
        }
        Entry entry;
        entry.index = i;
        if (const auto why = checkName(e->filename, entry.path, entry.folder); why.isNotEmpty())
        {
            plan.error = why;
            break;
        }
        // The file type bits of entries made on Unix: only plain files and folders pass.
        const auto type = (e->externalFileAttributes >> 16) & S_IFMT;
        // A type of 0 means the entry carries no Unix file type; it passes and is judged by its
        // name alone.
        if (e->isSymbolicLink || (type != 0 && type != S_IFREG && type != S_IFDIR))
        {
            plan.error = "\"" + e->filename + "\" is a link or a special file";
            break;
        }
        // The type bits can make a folder of an entry whose name lacks the closing slash.
        if (type == S_IFDIR)
            entry.folder = true;
        entry.size = entry.folder ? 0 : e->uncompressedSize;
        // The sum is tested at each entry: with a limit of 100, sizes of 60 and 40 pass and one
        // more byte is refused. These are the sizes the archive states; Unpack() holds the data to
        // them.
        if (entry.size < 0 || (total += entry.size) > maxBytes)
        {
            plan.error = "the archive unpacks to more than the limit";
            break;
        }
        // Nothing may land on a name taken before, nor under a file.
        if (files.count(entry.path) != 0 || (! entry.folder && folders.count(entry.path) != 0))
        {
            plan.error = "\"" + entry.path + "\" comes twice";
            break;
        }
        const auto parts = juce::StringArray::fromTokens(entry.path, "/", "");
        juce::String prefix;
        bool underFile = false;
        // Each parent is noted as a folder even when the archive has no entry for it. "a/b/c"
        // notes "a" and "a/b", so a later file "a/b" is refused, and so is "a/b/c" after a file
        // "a". A folder may be listed again.
        for (int p = 0; p + 1 < parts.size(); ++p)
        {
            prefix += (p > 0 ? "/" : "") + parts[p];
            underFile = underFile || files.count(prefix) != 0;
            folders.insert(prefix);
        }
        if (underFile)
        {
            plan.error = "\"" + entry.path + "\" lies under a file";
            break;
        }
        (entry.folder ? folders : files).insert(entry.path);
        plan.entries.push_back(entry);
    }
    if (plan.ok() && plan.entries.empty())
        plan.error = "the archive is empty";
    // Entries accepted before the error are dropped, so that a refused archive cannot be unpacked
    // in part.
    if (! plan.ok())
        plan.entries.clear();
    return plan;
}

juce::String Unpack(juce::ZipFile& zip, const Plan& plan, const juce::File& folder)
{
    if (! plan.ok())
        return plan.error;
    const int root = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (root < 0)
        return "the folder cannot be opened";
    juce::String error;
    std::vector<char> buffer(65536);
    for (const auto& entry : plan.entries)
    {
        const auto parts = juce::StringArray::fromTokens(entry.path, "/", "");
        // A folder entry has all its parts made, a file entry all but the last. Missing parents
        // are made on the way, so the order of the entries does not matter.
        const int parent = openFolderBeneath(root, parts, entry.folder ? parts.size() : parts.size() - 1, true);
        if (parent < 0)
        {
            error = "\"" + entry.path + "\" cannot be made";
            break;
        }
        if (entry.folder)
        {
            ::close(parent);
            continue;
        }
        const auto leaf = parts[parts.size() - 1].toStdString();
        // O_EXCL makes an existing name an error, so nothing is overwritten. This also stops two
        // names that differ only in case, which Check() takes as different, on a volume that
        // treats them as one. Files get read and write rights for the owner alone, whatever the
        // archive states.
        const int out = ::openat(parent, leaf.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        ::close(parent);
        if (out < 0)
        {
            error = "\"" + entry.path + "\" exists already or cannot be made";
            break;
        }
        std::unique_ptr<juce::InputStream> in(zip.createStreamForEntry(entry.index));
        juce::int64 written = 0;
        bool ok = in != nullptr;
        while (ok)
        {
            const int n = in->read(buffer.data(), (int) buffer.size());
            if (n <= 0)
                break;
            // Counted before writing: the buffer that would go past the planned size is not
            // written, and the entry fails. This keeps the total within the limit Check() was
            // given.
            written += n;
            ok = written <= entry.size && writeAll(out, buffer.data(), (std::size_t) n);
        }
        // close() stands first so that it runs on failure too, and its own error counts, since a
        // write can fail as late as that. Data shorter than planned, as from a stream that ends
        // early, is caught by the last test.
        if (::close(out) != 0 || ! ok || written != entry.size)
        {
            error = "\"" + entry.path + "\" cannot be unpacked";
            break;
        }
    }
    ::close(root);
    return error;
}

} // namespace AppArchive
