/*
 * Pins one SSH host key per console serial number in an OpenSSH-style known-hosts file, with the
 * serial standing where a host name would. PinnedMethods reads the file to tell which key methods
 * suit the pinned key, which is useful before the handshake; Check needs the handshake done, since
 * it takes the key from the session. Check compares that key with the pin, or stores it when the
 * serial has none. Both load the file afresh into a KnownHosts under one lock, so no pin is cached
 * between calls.
 */
#include "videoconsole/transfer/HostKeyPins.h"

#include "videoconsole/discovery/DiscoveredDevice.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>
#include <vector>

namespace {

// One mutex for the whole process, so separate HostKeyPins objects on the same file also exclude
// each other. It does not cover other processes.
std::mutex& pinsLock()
{
    static std::mutex m;
    return m;
}

// Known-hosts key type of a host key type, and the handshake methods that offer it.
int knownHostKeyType(int hostKeyType)
{
    switch (hostKeyType)
    {
    case LIBSSH2_HOSTKEY_TYPE_RSA:
        return LIBSSH2_KNOWNHOST_KEY_SSHRSA;
    case LIBSSH2_HOSTKEY_TYPE_DSS:
        return LIBSSH2_KNOWNHOST_KEY_SSHDSS;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_256:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_256;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_384:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_384;
    case LIBSSH2_HOSTKEY_TYPE_ECDSA_521:
        return LIBSSH2_KNOWNHOST_KEY_ECDSA_521;
    case LIBSSH2_HOSTKEY_TYPE_ED25519:
        return LIBSSH2_KNOWNHOST_KEY_ED25519;
    // Zero marks a key type that cannot be pinned; Check turns it into unusable.
    default:
        return 0;
    }
}

// The mask drops the name and encoding bits of an entry's typemask, leaving the key type. An RSA
// key maps to three methods because they differ in signature hash, not in the key.
const char* methodsOf(int knownHostType)
{
    switch (knownHostType & LIBSSH2_KNOWNHOST_KEY_MASK)
    {
    case LIBSSH2_KNOWNHOST_KEY_SSHRSA:
        return "rsa-sha2-512,rsa-sha2-256,ssh-rsa";
    case LIBSSH2_KNOWNHOST_KEY_SSHDSS:
        return "ssh-dss";
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_256:
        return "ecdsa-sha2-nistp256";
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_384:
        return "ecdsa-sha2-nistp384";
    case LIBSSH2_KNOWNHOST_KEY_ECDSA_521:
        return "ecdsa-sha2-nistp521";
    case LIBSSH2_KNOWNHOST_KEY_ED25519:
        return "ssh-ed25519";
    default:
        return "";
    }
}

// Owns a libssh2 known-hosts collection. It is allocated through the session, so it must be
// destroyed before the session is freed.
class KnownHosts
{
public:
    explicit KnownHosts(LIBSSH2_SESSION* s) : hosts(libssh2_knownhost_init(s)) {}
    ~KnownHosts()
    {
        if (hosts != nullptr)
            libssh2_knownhost_free(hosts);
    }
    KnownHosts(const KnownHosts&) = delete;
    KnownHosts& operator=(const KnownHosts&) = delete;

    // Reads the file; a missing file is an empty one. The text says why it cannot be used.
    juce::String read(const juce::File& file)
    {
        if (hosts == nullptr)
            return "The host key store could not be made.";
        struct stat st {};
        const auto path = file.getFullPathName();
        // lstat does not follow a symbolic link, so a link fails the regular-file test below even
        // when its target would pass.
        if (::lstat(path.toRawUTF8(), &st) != 0)
            return errno == ENOENT ? juce::String() : "The host key file " + path + " cannot be read.";
        // Mode 0600 & 077 is 0 and passes; 0644 & 077 is 044 and is refused.
        if (! S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
            return "The host key file " + path + " must be a file of yours that no one else can read or change.";
        if (st.st_size > 0 && libssh2_knownhost_readfile(hosts, path.toRawUTF8(), LIBSSH2_KNOWNHOST_FILE_OPENSSH) < 0)
            return "The host key file " + path + " is damaged; it is left as it is.";
        return {};
    }

    // The entries pinned for `serial`.
    std::vector<libssh2_knownhost*> entriesOf(const juce::String& serial)
    {
        std::vector<libssh2_knownhost*> out;
        libssh2_knownhost* prev = nullptr;
        libssh2_knownhost* entry = nullptr;
        while (hosts != nullptr && libssh2_knownhost_get(hosts, &entry, prev) == 0)
        {
            // An entry can have no plain name, for instance when its name is hashed; such entries
            // never match. The pointers returned belong to the collection and die with it.
            if (entry->name != nullptr && serial == juce::String::fromUTF8(entry->name))
                out.push_back(entry);
            prev = entry;
        }
        return out;
    }

    // Writes every entry to a new private file in the same folder and renames it over `file`.
    bool write(const juce::File& file)
    {
        juce::MemoryOutputStream text;
        // A line that does not fit makes the write fail here, before anything on disk is touched.
        std::vector<char> line(16384);
        libssh2_knownhost* prev = nullptr;
        libssh2_knownhost* entry = nullptr;
        while (libssh2_knownhost_get(hosts, &entry, prev) == 0)
        {
            size_t length = 0;
            if (libssh2_knownhost_writeline(hosts, entry, line.data(), line.size(), &length,
                                            LIBSSH2_KNOWNHOST_FILE_OPENSSH) != 0)
                return false;
            text.write(line.data(), length);
            prev = entry;
        }

        const auto folder = file.getParentDirectory();
        // Makes one level only: the parent of the settings folder must already exist.
        if (! folder.isDirectory() && ::mkdir(folder.getFullPathName().toRawUTF8(), 0700) != 0)
            return false;
        const auto temporary = folder.getChildFile("." + file.getFileName() + "."
                                                   + juce::String::toHexString(juce::Random::getSystemRandom().nextInt64()));
        // O_EXCL refuses a name that already exists, so the data goes into a new file with mode
        // 0600, which passes the permission test in read().
        const int fd = ::open(temporary.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0600);
        if (fd < 0)
            return false;
        const auto* data = static_cast<const char*>(text.getData());
        size_t done = 0;
        bool ok = true;
        while (ok && done < text.getDataSize())
        {
            const auto n = ::write(fd, data + done, text.getDataSize() - done);
            ok = n > 0;
            done += ok ? (size_t) n : 0;
        }
        // Flushed before the rename, so that a crash cannot leave the final name on half-written
        // data. The call stands left of "&& ok" so that it, and the close after it, run even after
        // a failed write.
        ok = ::fsync(fd) == 0 && ok;
        ok = ::close(fd) == 0 && ok;
        ok = ok && ::rename(temporary.getFullPathName().toRawUTF8(), file.getFullPathName().toRawUTF8()) == 0;
        if (! ok)
            ::unlink(temporary.getFullPathName().toRawUTF8());
        return ok;
    }

    // Null when libssh2 could not allocate it. read() reports that, so write() and Check use it
    // only after a successful read.
    LIBSSH2_KNOWNHOSTS* hosts;
};

} // namespace

HostKeyPins::HostKeyPins(juce::File f) : file(std::move(f)) {}

juce::String HostKeyPins::PinnedMethods(LIBSSH2_SESSION* session, const juce::String& serial) const
{
    std::lock_guard<std::mutex> l(pinsLock());
    KnownHosts known(session);
    // An unreadable file gives the same empty text as a serial without a pin. The error is not
    // lost: Check reads the file again and reports it.
    if (known.read(file).isNotEmpty())
        return {};
    const auto entries = known.entriesOf(serial);
    return entries.empty() ? juce::String() : juce::String(methodsOf(entries.front()->typemask));
}

HostKeyPins::Verdict HostKeyPins::Check(LIBSSH2_SESSION* session, const juce::String& serial, juce::String& error) const
{
    if (! DiscoveredDevice::isUsableSerial(serial))
    {
        error = "The console has no serial number its host key could be pinned to.";
        return Verdict::unusable;
    }
    size_t length = 0;
    int type = 0;
    const char* key = libssh2_session_hostkey(session, &length, &type);
    const int keyType = knownHostKeyType(type);
    if (key == nullptr || length == 0 || keyType == 0)
    {
        error = "The console offered no host key that can be checked.";
        return Verdict::unusable;
    }

    // Held from the read to the end of the write. Otherwise two clients pinning at once could each
    // write the file without the other's new entry.
    std::lock_guard<std::mutex> l(pinsLock());
    KnownHosts known(session);
    if (const auto why = known.read(file); why.isNotEmpty())
    {
        error = why;
        return Verdict::unusable;
    }
    const auto name = serial.toStdString();
    const int mask = LIBSSH2_KNOWNHOST_TYPE_PLAIN | LIBSSH2_KNOWNHOST_KEYENC_RAW | keyType;
    // Asked before the key is compared, because a key of another type than the pinned one may be
    // reported as not found rather than as a mismatch. With a pin present, anything but a match is
    // therefore changed, and a new key is never added beside it.
    if (! known.entriesOf(serial).empty())
    {
        libssh2_knownhost* found = nullptr;
        if (libssh2_knownhost_checkp(known.hosts, name.c_str(), -1, key, length, mask, &found)
            == LIBSSH2_KNOWNHOST_CHECK_MATCH)
            return Verdict::matches;
        error = "The console " + serial + " answered with a host key other than the one pinned for it in "
                + file.getFullPathName() + ". Nothing was sent to it. If its system was reinstalled, remove its "
                  "line from that file to pin its new key.";
        return Verdict::changed;
    }
    // The entry is added in memory first, then the whole file is rewritten with the other
    // consoles' pins. If either step fails the verdict is unusable, so pinnedNow means the key is
    // on disk.
    if (libssh2_knownhost_addc(known.hosts, name.c_str(), nullptr, key, length, nullptr, 0, mask, nullptr) != 0
        || ! known.write(file))
    {
        error = "The host key of the console could not be pinned in " + file.getFullPathName() + ".";
        return Verdict::unusable;
    }
    return Verdict::pinnedNow;
}
