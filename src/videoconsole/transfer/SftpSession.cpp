#include "videoconsole/transfer/SftpSession.h"

#include "core/TextOfBytes.h"
#include "platform/LibraryLeaks.h"
#include "platform/NetworkInterfaces.h"
#include "videoconsole/transfer/HostKeyPins.h"

#include <libssh2.h>
#include <libssh2_sftp.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace {

void initialiseLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] { libssh2_init(0); });
}

// Reads a credential file: a regular file of the user's (not a link) that no one else can
// read. The text says what is wrong with it; `exists` is false when there is no such file.
juce::String privateFile(const juce::File& f, bool& exists)
{
    struct stat st {};
    exists = false;
    if (::lstat(f.getFullPathName().toRawUTF8(), &st) != 0)
        return errno == ENOENT ? juce::String() : f.getFullPathName() + " cannot be read.";
    exists = true;
    if (! S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0)
        return f.getFullPathName() + " must be a file of yours that no one else can read (mode 600).";
    if (st.st_size > 64 * 1024)
        return f.getFullPathName() + " is too large for a login.";
    return {};
}

LIBSSH2_USERAUTH_KBDINT_RESPONSE_FUNC(answerWithPassword)
{
    const auto* password = static_cast<const std::string*>(*abstract);
    for (int k = 0; k < num_prompts; ++k)
    {
        responses[k].text = static_cast<char*>(std::malloc(password->size() + 1));
        if (responses[k].text == nullptr)
        {
            responses[k].length = 0;
            continue;
        }
        std::memcpy(responses[k].text, password->c_str(), password->size() + 1);
        responses[k].length = (unsigned int) password->size();
    }
}

// A path on the console to read: absolute. A console's file or folder may be named with any
// character but "/" (a tab, an escape, a line break), and is read by the name it has.
bool isRemotePath(const juce::String& p)
{
    return p.startsWithChar('/');
}

// A path on the console to write: absolute and without control characters, as the names the
// application gives the console's files are.
bool isWritablePath(const juce::String& p)
{
    if (! isRemotePath(p))
        return false;
    for (auto c = p.getCharPointer(); ! c.isEmpty(); ++c)
        if (*c < 0x20 || *c == 0x7F)
            return false;
    return true;
}

} // namespace

SftpSession::SftpSession(platform::Clock& c, std::function<bool()> stop) : clock(c), shouldStop(std::move(stop))
{
    initialiseLibrary();
}

SftpSession::~SftpSession()
{
    Close();
}

void SftpSession::Touch()
{
    lastActivity = clock.nowMs();
}

bool SftpSession::StopAsked()
{
    if (shouldStop && shouldStop())
        stopped = true;
    return stopped;
}

bool SftpSession::Wait()
{
    if (StopAsked())
        return false;
    if (clock.nowMs() - lastActivity > current.timeoutMs)
    {
        timedOut = true;
        return false;
    }
    pollfd p { fd, 0, 0 };
    const int directions = session != nullptr ? libssh2_session_block_directions(session) : 0;
    if ((directions & LIBSSH2_SESSION_BLOCK_INBOUND) != 0)
        p.events |= POLLIN;
    if ((directions & LIBSSH2_SESSION_BLOCK_OUTBOUND) != 0)
        p.events |= POLLOUT;
    if (p.events == 0)
        p.events = POLLIN;
    if (::poll(&p, 1, 50) > 0)
        Touch();
    return true;
}

juce::String SftpSession::Failure(const juce::String& what)
{
    if (stopped)
        return "The transfer was stopped.";
    if (timedOut)
        return "The console stopped answering (" + what + ").";
    return what;
}

juce::String SftpSession::Connect(std::uint32_t address, int port)
{
    fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return "No connection could be made.";
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof(on));
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_port = htons((std::uint16_t) port);
    a.sin_addr.s_addr = htonl(address);
    Touch();
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0)
        return {};
    if (errno != EINPROGRESS)
        return "The console at " + current.host + " cannot be reached.";
    for (;;)
    {
        if (shouldStop && shouldStop())
        {
            stopped = true;
            return Failure({});
        }
        if (clock.nowMs() - lastActivity > current.timeoutMs)
            return "The console at " + current.host + " does not answer.";
        pollfd p { fd, POLLOUT, 0 };
        if (::poll(&p, 1, 50) > 0)
            break;
    }
    int error = 0;
    socklen_t length = sizeof(error);
    if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0 || error != 0)
        return "The console at " + current.host + " cannot be reached.";
    return {};
}

juce::String SftpSession::Open(const Settings& s)
{
    Close();
    current = s;
    stopped = timedOut = false;
    if (s.settingsFolder == juce::File())
        return "No settings folder is set for the console's host keys and login.";
    const auto address = platform::parseIpv4(s.host.toStdString());
    if (address == 0)
        return "The console has no usable address.";
    if (s.user.isEmpty())
        return "No login name is set for the console.";

    if (auto e = Connect(address, s.port); e.isNotEmpty())
    {
        Close();
        return e;
    }
    session = libssh2_session_init_ex(nullptr, nullptr, nullptr, &password);
    if (session == nullptr)
    {
        Close();
        return "The SSH session could not be made.";
    }
    libssh2_session_set_blocking(session, 0);

    const HostKeyPins pins(s.settingsFolder.getChildFile(hostKeysFileName));
    if (const auto methods = pins.PinnedMethods(session, s.serial); methods.isNotEmpty())
        libssh2_session_method_pref(session, LIBSSH2_METHOD_HOSTKEY, methods.toRawUTF8());

    // libssh2 frees a key exchange's curve25519 keys only when the exchange ends; a handshake
    // given up half way (a stop, a time-out) leaves them behind when the session is freed.
    const auto handshake = [this] {
        const platform::KnownLibraryLeaks keptByLibssh2;
        return libssh2_session_handshake(session, fd);
    };
    int rc;
    while ((rc = handshake()) == LIBSSH2_ERROR_EAGAIN)
        if (! Wait())
            break;
    if (rc != 0)
    {
        const auto e = Failure("The SSH handshake with the console failed.");
        Close();
        return e;
    }
    Touch();

    // Nothing of ours (not even the login name) goes to the host before its key has passed.
    juce::String why;
    if (const auto verdict = pins.Check(session, s.serial, why);
        verdict != HostKeyPins::Verdict::matches && verdict != HostKeyPins::Verdict::pinnedNow)
    {
        Close();
        return why;
    }

    if (auto e = Login(s); e.isNotEmpty())
    {
        Close();
        return e;
    }
    for (;;)
    {
        sftp = libssh2_sftp_init(session);
        if (sftp != nullptr || libssh2_session_last_errno(session) != LIBSSH2_ERROR_EAGAIN || ! Wait())
            break;
    }
    if (sftp == nullptr)
    {
        const auto e = Failure("The console offers no file transfer.");
        Close();
        return e;
    }
    Touch();
    return {};
}

juce::String SftpSession::Login(const Settings& s)
{
    const auto user = s.user.toStdString();
    const auto keyFile = s.settingsFolder.getChildFile(loginKeyFileName);
    const auto passwordFile = s.settingsFolder.getChildFile(loginPasswordFileName);
    bool haveKey = false;
    bool havePassword = false;
    if (auto e = privateFile(keyFile, haveKey); e.isNotEmpty())
        return e;
    if (! haveKey)
        if (auto e = privateFile(passwordFile, havePassword); e.isNotEmpty())
            return e;
    if (! haveKey && ! havePassword)
        return "There is no login for the console: put its private key in " + keyFile.getFullPathName()
               + " or its password in " + passwordFile.getFullPathName() + " (readable only by you).";

    int rc = 0;
    if (haveKey)
    {
        const auto path = keyFile.getFullPathName().toStdString();
        while ((rc = libssh2_userauth_publickey_fromfile_ex(session, user.c_str(), (unsigned) user.size(), nullptr,
                                                            path.c_str(), nullptr))
               == LIBSSH2_ERROR_EAGAIN)
            if (! Wait())
                break;
    }
    else
    {
        juce::MemoryBlock bytes;
        passwordFile.loadFileAsData(bytes);
        password.assign(static_cast<const char*>(bytes.getData()), bytes.getSize());
        bytes.fillWith(0);
        while (! password.empty() && (password.back() == '\n' || password.back() == '\r'))
            password.pop_back();

        const char* methods = nullptr;
        for (;;)
        {
            methods = libssh2_userauth_list(session, user.c_str(), (unsigned) user.size());
            if (methods != nullptr || libssh2_session_last_errno(session) != LIBSSH2_ERROR_EAGAIN || ! Wait())
                break;
        }
        const juce::String offered(methods != nullptr ? methods : "");
        if (offered.contains("password") || ! offered.contains("keyboard-interactive"))
        {
            while ((rc = libssh2_userauth_password_ex(session, user.c_str(), (unsigned) user.size(), password.c_str(),
                                                      (unsigned) password.size(), nullptr))
                   == LIBSSH2_ERROR_EAGAIN)
                if (! Wait())
                    break;
        }
        else
        {
            while ((rc = libssh2_userauth_keyboard_interactive_ex(session, user.c_str(), (unsigned) user.size(),
                                                                  answerWithPassword))
                   == LIBSSH2_ERROR_EAGAIN)
                if (! Wait())
                    break;
        }
        std::fill(password.begin(), password.end(), '\0');
        password.clear();
    }
    if (rc != 0 || libssh2_userauth_authenticated(session) == 0)
        return Failure("The console refused the login of " + s.user + ".");
    Touch();
    return {};
}

void SftpSession::Close()
{
    if (sftp != nullptr)
    {
        // A clean goodbye when the peer is still there, but never a long one.
        const auto until = clock.nowMs() + 1000;
        int rc;
        while ((rc = libssh2_sftp_shutdown(sftp)) == LIBSSH2_ERROR_EAGAIN && clock.nowMs() < until && ! stopped)
        {
            pollfd p { fd, POLLIN, 0 };
            ::poll(&p, 1, 20);
        }
        if (rc == LIBSSH2_ERROR_EAGAIN)
        {
            // libssh2 frees its SFTP state only once the channel's close has gone through;
            // with the socket shut, that cannot wait any more.
            Abandon();
            libssh2_sftp_shutdown(sftp);
        }
        sftp = nullptr;
    }
    if (session != nullptr)
    {
        libssh2_session_set_blocking(session, 0);
        libssh2_session_disconnect(session, "Goodbye");
        // Whatever the goodbye left unsent, the session is freed without waiting for it.
        Abandon();
        libssh2_session_free(session);
        session = nullptr;
    }
    if (fd >= 0)
    {
        ::close(fd);
        fd = -1;
    }
}

void SftpSession::Abandon()
{
    // Every later send and receive on the socket fails at once, so nothing of libssh2's waits
    // for the console again; the descriptor stays ours until Close.
    if (fd >= 0)
        ::shutdown(fd, SHUT_RDWR);
}

LIBSSH2_SFTP_HANDLE* SftpSession::OpenHandle(const juce::String& path, unsigned long flags, long mode, int type)
{
    const auto p = path.toStdString();
    for (;;)
    {
        auto* h = libssh2_sftp_open_ex(sftp, p.c_str(), (unsigned) p.size(), flags, mode, type);
        if (h != nullptr)
        {
            Touch();
            return h;
        }
        if (libssh2_session_last_errno(session) != LIBSSH2_ERROR_EAGAIN || ! Wait())
            return nullptr;
    }
}

void SftpSession::CloseHandle(LIBSSH2_SFTP_HANDLE* handle)
{
    while (libssh2_sftp_close_handle(handle) == LIBSSH2_ERROR_EAGAIN)
        if (! Wait())
        {
            // Stopped or timed out: the session is over. libssh2 frees a handle only when its
            // close has been sent and answered or has failed, so make it fail.
            Abandon();
            libssh2_sftp_close_handle(handle);
            break;
        }
}

juce::String SftpSession::Upload(const juce::File& local, const juce::String& remote, const Progress& progress)
{
    if (! IsOpen())
        return "Not connected to the console.";
    if (! isWritablePath(remote))
        return "The remote path " + remote + " is not usable.";
    const int in = ::open(local.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return local.getFullPathName() + " cannot be read.";
    struct stat st {};
    ::fstat(in, &st);
    const std::int64_t total = st.st_size;

    auto* handle = OpenHandle(remote, LIBSSH2_FXF_WRITE | LIBSSH2_FXF_CREAT | LIBSSH2_FXF_TRUNC, 0644,
                              LIBSSH2_SFTP_OPENFILE);
    if (handle == nullptr)
    {
        ::close(in);
        return Failure("The console did not let " + remote + " be written.");
    }

    std::vector<char> buffer(transferBlockBytes);
    std::int64_t done = 0;
    juce::String error;
    for (;;)
    {
        const auto got = ::read(in, buffer.data(), buffer.size());
        if (got < 0)
        {
            if (errno == EINTR)
                continue;
            error = local.getFullPathName() + " could not be read to its end.";
            break;
        }
        if (got == 0)
            break;
        size_t sent = 0;
        // libssh2 sends the whole block in pipelined packets and reports what the console
        // has acknowledged; the rest is passed again until all of it is.
        while (sent < (size_t) got && ! StopAsked())
        {
            const auto n = libssh2_sftp_write(handle, buffer.data() + sent, (size_t) got - sent);
            if (n == LIBSSH2_ERROR_EAGAIN)
            {
                if (! Wait())
                    break;
                continue;
            }
            if (n < 0)
                break;
            Touch();
            sent += (size_t) n;
            if (progress)
                progress(done + (std::int64_t) sent, total);
        }
        if (sent < (size_t) got)
        {
            error = Failure("Writing " + remote + " on the console failed.");
            break;
        }
        done += got;
    }
    ::close(in);
    CloseHandle(handle);
    return error;
}

juce::String SftpSession::Download(const juce::String& remote, int out, const Progress& progress, std::int64_t maxBytes,
                                   const juce::String& tooLarge)
{
    if (! IsOpen())
        return "Not connected to the console.";
    if (! isRemotePath(remote))
        return "The remote path " + remote + " is not usable.";
    auto* handle = OpenHandle(remote, LIBSSH2_FXF_READ, 0, LIBSSH2_SFTP_OPENFILE);
    if (handle == nullptr)
    {
        // The console's answer says whether the file is missing or may not be read.
        const auto status = libssh2_session_last_errno(session) == LIBSSH2_ERROR_SFTP_PROTOCOL ? libssh2_sftp_last_error(sftp) : 0ul;
        if (status == LIBSSH2_FX_NO_SUCH_FILE || status == LIBSSH2_FX_NO_SUCH_PATH)
            return Failure("The console has no file " + remote + ".");
        if (status == LIBSSH2_FX_PERMISSION_DENIED)
            return Failure("The console did not let " + remote + " be read.");
        return Failure(remote + " could not be read on the console.");
    }

    std::int64_t total = 0;
    LIBSSH2_SFTP_ATTRIBUTES attributes {};
    int rc;
    while ((rc = libssh2_sftp_fstat_ex(handle, &attributes, 0)) == LIBSSH2_ERROR_EAGAIN)
        if (! Wait())
            break;
    if (rc == 0 && (attributes.flags & LIBSSH2_SFTP_ATTR_SIZE) != 0)
        total = (std::int64_t) attributes.filesize;
    if (maxBytes >= 0 && total > maxBytes)
    {
        CloseHandle(handle);
        return tooLarge;
    }

    std::vector<char> buffer(transferBlockBytes);
    std::int64_t done = 0;
    juce::String error;
    for (;;)
    {
        // Asked on every pass: a console that sends faster than we write never lets the read
        // wait, and the stop would otherwise come only at the end of the file.
        if (StopAsked())
        {
            error = Failure("Reading " + remote + " from the console failed.");
            break;
        }
        const auto n = libssh2_sftp_read(handle, buffer.data(), buffer.size());
        if (n == LIBSSH2_ERROR_EAGAIN)
        {
            if (! Wait())
            {
                error = Failure("Reading " + remote + " from the console failed.");
                break;
            }
            continue;
        }
        if (n < 0)
        {
            error = Failure("Reading " + remote + " from the console failed.");
            break;
        }
        if (n == 0)
            break;
        Touch();
        // A file that grows, or whose size was not stated, is cut off at the bound all the same.
        if (maxBytes >= 0 && done + n > maxBytes)
        {
            error = tooLarge;
            break;
        }
        size_t written = 0;
        while (written < (size_t) n)
        {
            const auto w = ::write(out, buffer.data() + written, (size_t) n - written);
            if (w < 0 && errno == EINTR)
                continue;
            if (w <= 0)
                break;
            written += (size_t) w;
        }
        if (written < (size_t) n)
        {
            error = "The downloaded file could not be written (is the disk full?).";
            break;
        }
        done += n;
        if (progress)
            progress(done, total);
    }
    CloseHandle(handle);
    return error;
}

juce::String SftpSession::Rename(const juce::String& from, const juce::String& to)
{
    if (! IsOpen())
        return "Not connected to the console.";
    const auto a = from.toStdString();
    const auto b = to.toStdString();
    const auto attempt = [&]
    {
        int rc;
        while ((rc = libssh2_sftp_rename_ex(sftp, a.c_str(), (unsigned) a.size(), b.c_str(), (unsigned) b.size(),
                                            LIBSSH2_SFTP_RENAME_OVERWRITE | LIBSSH2_SFTP_RENAME_ATOMIC
                                                | LIBSSH2_SFTP_RENAME_NATIVE))
               == LIBSSH2_ERROR_EAGAIN)
            if (! Wait())
                break;
        return rc;
    };
    if (attempt() == 0)
        return {};
    // Servers of the SFTP version most speak do not replace an existing file on rename.
    if (stopped || timedOut)
        return Failure("Renaming " + from + " failed.");
    Remove(to);
    if (attempt() == 0)
        return {};
    return Failure("The console did not let " + from + " be renamed to " + to + ".");
}

juce::String SftpSession::Remove(const juce::String& path)
{
    if (! IsOpen())
        return "Not connected to the console.";
    const auto p = path.toStdString();
    int rc;
    while ((rc = libssh2_sftp_unlink_ex(sftp, p.c_str(), (unsigned) p.size())) == LIBSSH2_ERROR_EAGAIN)
        if (! Wait())
            break;
    return rc == 0 ? juce::String() : Failure("The console did not let " + path + " be removed.");
}

void SftpSession::MakeFolders(const juce::String& folder)
{
    if (! IsOpen() || ! isWritablePath(folder))
        return;
    juce::String path;
    for (const auto& part : juce::StringArray::fromTokens(folder, "/", ""))
    {
        if (part.isEmpty())
            continue;
        path << "/" << part;
        const auto p = path.toStdString();
        int rc;
        // An existing folder answers with a failure, which is what is wanted anyway.
        while ((rc = libssh2_sftp_mkdir_ex(sftp, p.c_str(), (unsigned) p.size(), 0755)) == LIBSSH2_ERROR_EAGAIN)
            if (! Wait())
                return;
    }
}

juce::String SftpSession::List(const juce::String& folder, std::vector<Entry>& out, size_t maxEntries)
{
    out.clear();
    if (! IsOpen())
        return "Not connected to the console.";
    if (! isRemotePath(folder))
        return "The remote folder " + folder + " is not usable.";
    auto* handle = OpenHandle(folder, 0, 0, LIBSSH2_SFTP_OPENDIR);
    if (handle == nullptr)
        return Failure("The console has no folder " + folder + ".");
    std::vector<char> name(1024);
    juce::String error;
    for (;;)
    {
        if (StopAsked())
        {
            error = Failure("Listing " + folder + " failed.");
            break;
        }
        LIBSSH2_SFTP_ATTRIBUTES attributes {};
        const int n = libssh2_sftp_readdir_ex(handle, name.data(), name.size(), nullptr, 0, &attributes);
        if (n == LIBSSH2_ERROR_EAGAIN)
        {
            if (! Wait())
            {
                error = Failure("Listing " + folder + " failed.");
                break;
            }
            continue;
        }
        if (n < 0)
        {
            error = Failure("Listing " + folder + " failed.");
            break;
        }
        if (n == 0)
            break;
        Touch();
        auto e = EntryOfListing(name.data(), n, attributes.flags, attributes.permissions, attributes.filesize);
        if (e && out.size() < maxEntries)
            out.push_back(std::move(*e));
    }
    CloseHandle(handle);
    return error;
}

std::optional<SftpSession::Entry> SftpSession::EntryOfListing(const char* text, int n, unsigned long flags,
                                                              unsigned long permissions, std::uint64_t size)
{
    // A name holding a NUL would be read as its part before the NUL, another file's name: no
    // request of ours can name that file, so it is left out as a name that is not UTF-8 is.
    if (n < 0 || std::memchr(text, 0, (std::size_t) n) != nullptr || ! isValidUtf8(text, n)
        || std::strcmp(text, ".") == 0 || std::strcmp(text, "..") == 0)
        return std::nullopt;
    Entry e;
    e.name = juce::String::fromUTF8(text, n);
    if ((flags & LIBSSH2_SFTP_ATTR_PERMISSIONS) != 0)
    {
        e.isFile = LIBSSH2_SFTP_S_ISREG(permissions);
        e.isFolder = LIBSSH2_SFTP_S_ISDIR(permissions);
    }
    if ((flags & LIBSSH2_SFTP_ATTR_SIZE) != 0)
        e.size = (std::int64_t) size;
    return e;
}
