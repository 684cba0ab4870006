// One SSH session with SFTP to a video console, over libssh2 in non-blocking mode.
//
// Opening connects to a numeric IPv4 address (no name is ever looked up), completes the
// handshake, checks the console's host key against the key pinned for its serial number
// (HostKeyPins) and only then logs in, with the first credential found in the settings folder:
// the private key `loginKeyFileName`, else the password in `loginPasswordFileName`. Both must be
// files of the user's that no one else can read; their contents are never logged or shown.
//
// Every wait polls the socket in 50 ms steps and gives up when `shouldStop` says so, or when
// nothing has moved for `timeoutMs` on the clock; a transfer or listing also asks `shouldStop`
// before each block it moves. Failures come back as texts for the user.
#pragma once

#include "platform/Clock.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

typedef struct _LIBSSH2_SESSION LIBSSH2_SESSION;
typedef struct _LIBSSH2_SFTP LIBSSH2_SFTP;
typedef struct _LIBSSH2_SFTP_HANDLE LIBSSH2_SFTP_HANDLE;

class SftpSession
{
public:
    static constexpr const char* hostKeysFileName = "CambrelHostKeys";
    static constexpr const char* loginKeyFileName = "CambrelLogin.key";
    static constexpr const char* loginPasswordFileName = "CambrelLogin.password";

    struct Settings
    {
        juce::String host; // dotted IPv4
        int port = 22;
        juce::String user;
        juce::String serial; // keys the pinned host key
        juce::File settingsFolder;
        int timeoutMs = 15000;

        bool operator==(const Settings&) const = default;
    };

    struct Entry
    {
        juce::String name;
        bool isFile = false;
        bool isFolder = false;
        std::int64_t size = 0;
    };

    using Progress = std::function<void(std::int64_t done, std::int64_t total)>;

    SftpSession(platform::Clock& clock, std::function<bool()> shouldStop);
    ~SftpSession();
    SftpSession(const SftpSession&) = delete;
    SftpSession& operator=(const SftpSession&) = delete;

    // Each returns an empty text when it worked, else why not.
    juce::String Open(const Settings& settings);
    void Close();
    bool IsOpen() const noexcept { return sftp != nullptr; }
    const Settings& GetSettings() const noexcept { return current; }
    // True when the last failure came from `shouldStop`.
    bool WasStopped() const noexcept { return stopped; }

    // Writes the local file to `remote` (absolute, without control characters), creating or
    // truncating it.
    juce::String Upload(const juce::File& local, const juce::String& remote, const Progress& progress);
    // Reads `remote` (absolute; its names as the console lists them, control characters and
    // all) into the open file `fd`. A file the console does not hand over is told apart from one
    // it does not have. With `maxBytes` (not negative), a file the console states or sends as
    // longer is read no further than that and fails with `tooLarge`.
    juce::String Download(const juce::String& remote, int fd, const Progress& progress, std::int64_t maxBytes = -1,
                          const juce::String& tooLarge = {});
    // Renames, replacing what `to` names.
    juce::String Rename(const juce::String& from, const juce::String& to);
    juce::String Remove(const juce::String& path);
    // Makes the folders of `path` that do not exist yet, from the top down.
    void MakeFolders(const juce::String& folder);
    // The entries of a folder ("." and ".." left out), at most `maxEntries`.
    juce::String List(const juce::String& folder, std::vector<Entry>& out, size_t maxEntries = 10000);
    // What one name of a listing becomes, from the `length` bytes it arrived as and the
    // attributes that came with it (libssh2's flags, permissions and size): nothing for "." and
    // "..", nor for a name that is not UTF-8 or holds a NUL.
    static std::optional<Entry> EntryOfListing(const char* name, int length, unsigned long flags,
                                               unsigned long permissions, std::uint64_t size);

    static constexpr size_t transferBlockBytes = 2u << 20;

private:
    juce::String Connect(std::uint32_t address, int port);
    juce::String Login(const Settings& s);
    // Whether `shouldStop` says so now; remembered for WasStopped and the failure's text.
    bool StopAsked();
    bool Wait();
    void Touch();
    juce::String Failure(const juce::String& what);
    LIBSSH2_SFTP_HANDLE* OpenHandle(const juce::String& path, unsigned long flags, long mode, int type);
    void CloseHandle(LIBSSH2_SFTP_HANDLE* handle);
    void Abandon();

    platform::Clock& clock;
    std::function<bool()> shouldStop;
    Settings current;
    int fd = -1;
    LIBSSH2_SESSION* session = nullptr;
    LIBSSH2_SFTP* sftp = nullptr;
    std::int64_t lastActivity = 0;
    bool stopped = false;
    bool timedOut = false;
    std::string password; // only while logging in
};
