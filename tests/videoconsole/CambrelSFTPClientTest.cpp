// The SFTP client against OpenSSH's sshd on 127.0.0.1, and its checks before anything is queued.
#include "videoconsole/transfer/CambrelSFTPClient.h"
#include "videoconsole/transfer/LogoPicture.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"
#include "videoconsole/transfer/SftpSession.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <linux/tcp.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <libssh2_sftp.h>

using tessiv::test::md5Of;
using tessiv::test::pumpUntil;
using tessiv::test::toolOutput;
using tessiv::test::SshTestServer;

namespace {

juce::File makeTemporaryFolder(const char* name)
{
    return tessiv::test::makeTempFolder(name);
}

// The seed fixes the bytes, so a run that fails can be repeated with the same content, and a
// source written again with another seed differs from what it replaces.
void writeRandom(const juce::File& f, size_t bytes, int seed)
{
    juce::Random random(seed);
    juce::MemoryBlock data(bytes);
    random.fillBitsRandomly(data.getData(), data.getSize());
    f.replaceWithData(data.getData(), data.getSize());
}

// Waits until this process's TCP connection to `port` has received `atLeast` bytes in all,
// whether they still lie on the socket or its reader has taken them into its own buffers: a
// reader that has been handed fewer than that is behind its peer, as it is on a busy machine.
// False when there is no such connection, it ends, or the bytes do not come within a minute.
bool waitUntilReceived(int port, std::int64_t atLeast)
{
    int connection = -1;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        // The entries of this folder are named by descriptor number. The descriptor the iteration
        // itself has open is among them and falls out at the S_ISSOCK test.
        const int fd = std::atoi(entry.path().filename().c_str());
        struct stat st {};
        sockaddr_in peer {};
        socklen_t length = sizeof(peer);
        // getpeername fails for a socket that listens or is not connected, and the family test
        // drops Unix sockets, whose address has no port. The port arrives in network order and is
        // turned before the comparison. The first match is taken, so a caller should hold one
        // connection to that port, or the bytes of another may be counted.
        if (::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode) && ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0
            && peer.sin_family == AF_INET && ntohs(peer.sin_port) == port)
        {
            connection = fd;
            break;
        }
    }
    if (connection < 0)
        return false;
    // The socket is made to read as readable only once the bytes still missing have come. Its
    // buffer is made large and fixed first: the kernel would otherwise fit the buffer, and clamp
    // the window the peer may fill, to that very amount, which the peer need never quite reach.
    const int room = 1 << 20;
    ::setsockopt(connection, SOL_SOCKET, SO_RCVBUF, &room, sizeof(room));
    bool came = false;
    for (;;)
    {
        tcp_info info {};
        socklen_t length = sizeof(info);
        int queued = 0;
        // The kernel's two counts differ: TCP_INFO gives what has come since the connection began,
        // FIONREAD what still lies on the socket unread. The first tells how much is missing, the
        // second where the threshold for poll has to start.
        if (::getsockopt(connection, IPPROTO_TCP, TCP_INFO, &info, &length) != 0 || ::ioctl(connection, FIONREAD, &queued) != 0)
            break;
        const auto missing = atLeast - (std::int64_t) info.tcpi_bytes_received;
        if (missing <= 0)
        {
            came = true;
            break;
        }
        // The low-water mark counts unread bytes on the socket, not new ones, so what is queued
        // already must be added: with 20 000 queued and 70 000 missing the socket becomes readable
        // at 90 000. A large remainder is taken in steps of at most 512 KiB, half the buffer asked
        // for above, and the loop measures again after each step.
        const int lowest = queued + (int) std::min<std::int64_t>(missing, room / 2);
        ::setsockopt(connection, SOL_SOCKET, SO_RCVLOWAT, &lowest, sizeof(lowest));
        pollfd p { connection, POLLIN | POLLRDHUP, 0 };
        // A timeout (0) and an error (-1) both end the loop with `came` still false. POLLRDHUP is
        // asked for because a peer that has closed its side also makes the socket readable, and
        // the missing bytes would then not come. The minute is the limit of each round.
        if (::poll(&p, 1, 60000) != 1 || (p.revents & (POLLRDHUP | POLLHUP | POLLERR)) != 0)
            break;
    }
    // The descriptor belongs to the session under test, so it stays open and gets the default mark
    // of one byte back. With the raised mark left in place, the session's own poll would not wake
    // for a short last packet.
    const int one = 1;
    ::setsockopt(connection, SOL_SOCKET, SO_RCVLOWAT, &one, sizeof(one));
    return came;
}

// Each test gets a fixture of its own: one temporary folder that holds the server's files, the
// client's settings, the "console" and the local side. The console is a folder on this machine
// served by sshd, so a test can prepare and check remote files directly, without going through the
// client. Pinned keys and lists of uploads do not carry over from one test to the next.
class CambrelSFTPClientTest : public ::testing::Test
{
protected:
    CambrelSFTPClientTest()
        : root(makeTemporaryFolder("tessiv-sftp")),
          server(root.getChildFile("server")),
          settings(root.getChildFile("settings")),
          remote(root.getChildFile("console")),
          local(root.getChildFile("local"))
    {
        ::mkdir(settings.getFullPathName().toRawUTF8(), 0700);
        // createDirectory makes the missing parents too, so this one call creates the console
        // folder, its show folder and the logos folder in it.
        remote.getChildFile("show/logos").createDirectory();
        local.createDirectory();
    }

    ~CambrelSFTPClientTest() override
    {
        // The order matters: the client goes while its server and the vectors its handlers append
        // to still exist, and the folder is deleted once neither of them uses the files in it.
        client.reset();
        server.stop();
        root.deleteRecursively();
    }

    void SetUp() override
    {
        // A fatal assertion here keeps the test's body from running, so the tests may take a
        // running server, a copied login key and a client for granted.
        ASSERT_TRUE(server.isPrepared());
        ASSERT_TRUE(server.start(0)) << server.log();
        ASSERT_TRUE(server.copyClientKeyTo(settings.getChildFile(SftpSession::loginKeyFileName)));
        // The client comes last because makeClient reads the server's port, which start may have
        // changed.
        client = makeClient();
    }

    // Builds a client as the application would at its start. The port is copied into the options
    // here, so a client made before the server moved to another port would go on using the old
    // one. The handlers capture the fixture, so a client must not outlive it. Calling this again
    // with the same settings folder stands for a restart of the application. The client is
    // returned disabled; a test enables it when its files are in place.
    std::unique_ptr<CambrelSFTPClient> makeClient()
    {
        CambrelSFTPClient::Options o;
        o.settingsFolder = settings;
        o.port = server.port();
        auto c = std::make_unique<CambrelSFTPClient>(o);
        c->accountName.set(SshTestServer::userName());
        c->serialNumber.set("ZB0001");
        c->showFolder.set(remote.getChildFile("show").getFullPathName());
        c->host.set("127.0.0.1");
        c->taskFinished.connect([this](const CambrelSFTPClient::Task& t) { finished.push_back(t); });
        c->taskFailed.connect([this](const CambrelSFTPClient::Task& t) { failed.push_back(t); });
        c->progress.connect([this](float p) { progress.push_back(p); });
        return c;
    }

    // `n` is the total since the vectors were last cleared, not the number of further tasks, and
    // it counts successes and failures alike. A test that has seen one task therefore waits for 2
    // next, and has to check for itself which vector grew. False after a minute.
    bool waitForTasks(size_t n)
    {
        return pumpUntil([&] { return finished.size() + failed.size() >= n; }, 60000);
    }

    // Read from disk at each call, so a test can compare the file before and after an attempt.
    // While nothing is pinned and the file does not exist, the text is empty.
    juce::String pinnedKeys() const { return settings.getChildFile(SftpSession::hostKeysFileName).loadFileAsString(); }

    // Must stay the first member: members are initialised in the order of their declaration, and
    // the server and the other folders are built from this one.
    juce::File root;
    SshTestServer server;
    juce::File settings, remote, local;
    std::unique_ptr<CambrelSFTPClient> client;
    std::vector<CambrelSFTPClient::Task> finished, failed;
    std::vector<float> progress;
};

} // namespace

// The tests' sshd binds its port a moment after it was found free; a program that takes the
// port in between (here, while sshd is down) must not stop the server from starting.
TEST_F(CambrelSFTPClientTest, TheTestServerListensOnAnotherPortWhenItsOwnWasTaken)
{
    // The fixture has already started both. The client goes before the server, and the server must
    // be down so that its port can be taken below.
    client.reset();
    server.stop();
    const int taken = server.port();
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(s, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons((uint16_t) taken);
    // The socket stays bound and listening until it is closed, after the server's start, so the
    // port is occupied during the whole of that start.
    const bool held = ::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof(a)) == 0 && ::listen(s, 1) == 0;
    // Not an ASSERT: leaving the test here would skip the close below.
    EXPECT_TRUE(held);
    const bool started = server.start(0);
    ::close(s);
    ASSERT_TRUE(started) << server.log();
    EXPECT_NE(server.port(), taken);
    // Another port number alone would not show that sshd answers there. A real SFTP listing does,
    // and "show" is the folder the fixture created on the console.
    const auto listing = server.sftpBatch("ls -1 " + remote.getFullPathName() + "\n");
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->contains("show"));
}

TEST_F(CambrelSFTPClientTest, AnUploadShowsUnderItsFinalNameOnlyAndEqualsTheOriginal)
{
    const auto source = local.getChildFile("firmware.fwupd");
    // 5 242 897 bytes: many blocks, and the odd 17 at the end make the last one a short one, so an
    // upload that handles whole blocks alone would fail the checksum.
    writeRandom(source, 5 * 1024 * 1024 + 17, 1);
    const auto target = remote.getChildFile("show/firmware.fwupd");
    client->enabled.set(true);
    // A task names the local path first and the console's path second, whichever way the bytes go.
    // An empty answer means that it was queued; the outcome comes later through the signals.
    ASSERT_EQ(client->AddTask({ source.getFullPathName(), target.getFullPathName(), CambrelSFTPClient::upload }), "");
    ASSERT_TRUE(waitForTasks(1));
    // Without this check a failed upload would be reported as a call of front() on an empty
    // vector, which is undefined, instead of by its error text.
    ASSERT_TRUE(failed.empty()) << failed.front().error;
    EXPECT_EQ(finished.front().second, target.getFullPathName());
    EXPECT_FALSE(client->HasQueuedTasks());

    // Asked through the server, by a client other than the one under test: this is what any other
    // user of the console would see after the upload.
    const auto listing = server.sftpBatch("ls -1 " + remote.getChildFile("show").getFullPathName() + "\n");
    ASSERT_TRUE(listing);
    EXPECT_TRUE(listing->contains("firmware.fwupd"));
    EXPECT_FALSE(listing->contains(".tmp")) << *listing;
    EXPECT_EQ(md5Of(target), md5Of(source));
    // front() and back() below need at least one value.
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.front(), -1.0f);
    EXPECT_EQ(progress.back(), 1.0f);
    // The sequence opens with -1, which is no fraction of the file. The order is checked from the
    // second value on: the fractions may repeat but must not fall, and the last one is exactly 1.
    EXPECT_TRUE(std::is_sorted(progress.begin() + 1, progress.end()));

    // The console's first key is pinned under its serial number, in a private file.
    EXPECT_TRUE(pinnedKeys().startsWith("ZB0001 ssh-ed25519 ")) << pinnedKeys();
    struct stat st {};
    ASSERT_EQ(::stat(settings.getChildFile(SftpSession::hostKeysFileName).getFullPathName().toRawUTF8(), &st), 0);
    // The mask leaves out the file type bits that st_mode also holds.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    // An upload over an existing file replaces it.
    writeRandom(source, 1000, 2);
    ASSERT_EQ(client->AddTask({ source.getFullPathName(), target.getFullPathName(), CambrelSFTPClient::upload }), "");
    ASSERT_TRUE(waitForTasks(2));
    EXPECT_EQ(failed.size(), 0u);
    // The second source has 1000 bytes where the first had 5 242 897. Old bytes left behind the
    // new ones would change the checksum, so this also shows that the file was replaced as a
    // whole.
    EXPECT_EQ(md5Of(target), md5Of(source));
}

TEST_F(CambrelSFTPClientTest, DownloadsEqualTheConsolesFilesAndLeaveNothingElse)
{
    // 3 145 733 bytes, again not a whole number of blocks.
    writeRandom(remote.getChildFile("show/media.bin"), 3 * 1024 * 1024 + 5, 3);
    remote.getChildFile("show/logos/logo.png").replaceWithText("a logo");
    client->enabled.set(true);
    // A folder of its own, so that the counts at the end see what the two tasks left and nothing
    // else.
    const auto into = local.getChildFile("export");
    into.createDirectory();
    ASSERT_EQ(client->AddTask({ into.getChildFile("media.bin").getFullPathName(),
                                remote.getChildFile("show/media.bin").getFullPathName(), CambrelSFTPClient::download }),
              "");
    ASSERT_EQ(client->AddTask({ into.getChildFile("logo.png").getFullPathName(),
                                remote.getChildFile("show/logos/logo.png").getFullPathName(),
                                CambrelSFTPClient::fetchLogo }),
              "");
    // Both tasks were queued at once on one client; the total of 2 covers them together.
    ASSERT_TRUE(waitForTasks(2));
    ASSERT_TRUE(failed.empty()) << failed.front().error;
    EXPECT_EQ(md5Of(into.getChildFile("media.bin")), md5Of(remote.getChildFile("show/media.bin")));
    EXPECT_EQ(into.getChildFile("logo.png").loadFileAsString(), "a logo");
    // Counted twice: without hidden files, then with them. A partial file under a hidden name
    // would pass the first count and fail the second.
    EXPECT_EQ(into.getNumberOfChildFiles(juce::File::findFilesAndDirectories | juce::File::ignoreHiddenFiles, "*"), 2);
    EXPECT_EQ(into.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 2); // no partial file left
}

TEST_F(CambrelSFTPClientTest, ALogoIsFetchedUpToThePreviewsBoundAndALongerOneIsRefusedAndLeavesNothing)
{
    // The preview reads no logo larger than its bound: the fetch stops there too, so that a
    // console's huge file neither fills the disk nor keeps the link busy for nothing.
    struct Case
    {
        const char* name;
        std::int64_t bytes;
        bool fetched;
    };
    // The bound itself is still allowed: maxBytes bytes are fetched, one byte more is refused.
    const Case cases[] { { "bound.png", logoPicture::maxBytes, true }, { "over.png", logoPicture::maxBytes + 1, false } };
    client->enabled.set(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto source = remote.getChildFile("show/logos").getChildFile(c.name);
        {
            // The block around the stream closes it, and so writes out its buffer, before the
            // client asks for the file. The content is one repeated byte and no picture at all:
            // the fetch judges the size and leaves the content to others.
            juce::FileOutputStream out(source);
            ASSERT_TRUE(out.openedOk());
            ASSERT_TRUE(out.writeRepeatedByte(0x5A, (size_t) c.bytes));
        }
        // One folder for each case, so that the count below is not disturbed by the file the first
        // case has fetched.
        const auto into = local.getChildFile(juce::String("fetch-") + c.name);
        into.createDirectory();
        const auto target = into.getChildFile(c.name);
        // The vectors are emptied so that waitForTasks(1) waits for this round's task; with the
        // first round's entry left in, it would return at once.
        finished.clear();
        failed.clear();
        ASSERT_EQ(client->AddTask({ target.getFullPathName(), source.getFullPathName(), CambrelSFTPClient::fetchLogo }),
                  "");
        ASSERT_TRUE(waitForTasks(1));
        if (c.fetched)
        {
            ASSERT_TRUE(failed.empty()) << failed.front().error;
            EXPECT_EQ(target.getSize(), c.bytes);
        }
        else
        {
            ASSERT_EQ(failed.size(), 1u);
            // The expected text comes from the same function that words it for the application, so
            // the test checks which refusal came and with what name, not its wording.
            EXPECT_EQ(failed.front().error, logoPicture::tooLarge(c.name));
            EXPECT_FALSE(target.exists());
        }
        EXPECT_EQ(into.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), c.fetched ? 1 : 0)
            << "no partial file left";
        source.deleteFile();
    }
}

TEST_F(CambrelSFTPClientTest, AFailedTaskDropsTheQueueAndSaysWhy)
{
    // The logos folder exists and has a file in it, yet not logo.png: the failure is about the one
    // missing logo, not about the folder.
    remote.getChildFile("show/logos/other.png").replaceWithText("x");
    remote.getChildFile("show/clip.bin").replaceWithText("clip");
    client->enabled.set(true);
    const auto logo = local.getChildFile("logo.png");
    const auto clip = local.getChildFile("clip.bin");
    ASSERT_EQ(client->AddTask({ logo.getFullPathName(), remote.getChildFile("show/logos/logo.png").getFullPathName(),
                                CambrelSFTPClient::fetchLogo }),
              "");
    // This file does exist, so the task would succeed if it were run. That it does not appear
    // shows that the first failure dropped it.
    ASSERT_EQ(client->AddTask({ clip.getFullPathName(), remote.getChildFile("show/clip.bin").getFullPathName(),
                                CambrelSFTPClient::download }),
              "");
    ASSERT_TRUE(waitForTasks(1));
    // The second task would need a moment to report. Pumping on after the failure gives a download
    // that was not dropped the time to show itself in the checks below.
    tessiv::test::pumpMessages(100);
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(finished.empty());
    EXPECT_EQ(failed.front().kind, CambrelSFTPClient::fetchLogo);
    EXPECT_EQ(failed.front().error, "The console has no logo logo.png.");
    EXPECT_FALSE(client->HasQueuedTasks());
    EXPECT_FALSE(logo.exists());
    EXPECT_FALSE(clip.exists());

    // The next task runs as usual.
    ASSERT_EQ(client->AddTask({ clip.getFullPathName(), remote.getChildFile("show/clip.bin").getFullPathName(),
                                CambrelSFTPClient::download }),
              "");
    // One failure from before and this success make 2. The client needed no re-enabling after the
    // failure.
    ASSERT_TRUE(waitForTasks(2));
    EXPECT_EQ(clip.loadFileAsString(), "clip");
}

TEST_F(CambrelSFTPClientTest, AChangedHostKeyIsRefusedBeforeAnythingReachesTheServer)
{
    remote.getChildFile("show/a.bin").replaceWithText("a");
    client->enabled.set(true);
    ASSERT_EQ(client->AddTask({ local.getChildFile("a.bin").getFullPathName(),
                                remote.getChildFile("show/a.bin").getFullPathName(), CambrelSFTPClient::download }),
              "");
    ASSERT_TRUE(waitForTasks(1));
    ASSERT_TRUE(failed.empty()) << failed.front().error;
    // Kept to show later that the refusal left the pin as it was; writing the new key over the old
    // one would let the next attempt through.
    const auto pinned = pinnedKeys();

    ASSERT_TRUE(server.start(1)) << server.log(); // the same console, now with another key
    ASSERT_EQ(client->AddTask({ local.getChildFile("b.bin").getFullPathName(),
                                remote.getChildFile("show/a.bin").getFullPathName(), CambrelSFTPClient::download }),
              "");
    ASSERT_TRUE(waitForTasks(2));
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_TRUE(failed.front().error.contains("host key other than the one pinned")) << failed.front().error;
    EXPECT_FALSE(local.getChildFile("b.bin").exists());
    EXPECT_EQ(pinnedKeys(), pinned);
    // sshd saw the handshake and nothing after it: no login was attempted, not even by name.
    ASSERT_TRUE(pumpUntil([&] { return server.log().contains("Connection closed") || server.log().contains("disconnect"); },
                          10000))
        << server.log();
    // The first download did log in, so this check and the next rely on the log beginning anew
    // with the second start.
    EXPECT_FALSE(server.log().contains("userauth-request")) << server.log();
    EXPECT_FALSE(server.log().contains(SshTestServer::userName() + " from")) << server.log();

    // A second console with its own serial number pins its own key.
    client->serialNumber.set("ZB0002");
    // Pins are looked up by serial number. ZB0002 has none yet, so the very key that was refused
    // for ZB0001 is accepted here as a first one and pinned.
    ASSERT_EQ(client->AddTask({ local.getChildFile("c.bin").getFullPathName(),
                                remote.getChildFile("show/a.bin").getFullPathName(), CambrelSFTPClient::download }),
              "");
    ASSERT_TRUE(waitForTasks(3));
    // a.bin and c.bin; the refused b.bin is the third of the tasks waited for.
    EXPECT_EQ(finished.size(), 2u);
    EXPECT_TRUE(pinnedKeys().contains("ZB0002 ssh-ed25519")) << pinnedKeys();
}

TEST_F(CambrelSFTPClientTest, LoginsThatCannotBeUsedAreRefusedWithAText)
{
    remote.getChildFile("show/a.bin").replaceWithText("a");
    const auto key = settings.getChildFile(SftpSession::loginKeyFileName);
    const auto password = settings.getChildFile(SftpSession::loginPasswordFileName);
    struct Case
    {
        std::function<void()> arrange;
        const char* expected;
    };
    // The cases build on one another, and their order counts: nothing is undone between them. The
    // key is first readable by others, then gone, which lets the password file of the third case
    // be used. The wrong password stays in place for the bad serial number, and that for the
    // unusable host, so the expected texts also fix what is looked at first: the address, then the
    // serial number, then the login.
    const Case cases[] {
        { [&] { ::chmod(key.getFullPathName().toRawUTF8(), 0644); }, "must be a file of yours that no one else can read" },
        { [&] { key.deleteFile(); }, "There is no login for the console" },
        { [&]
          {
              password.replaceWithText("not the password\n");
              ::chmod(password.getFullPathName().toRawUTF8(), 0600);
          },
          "The console refused the login" },
        { [&] { client->serialNumber.set("bad serial"); }, "no serial number its host key could be pinned to" },
        { [&] { client->host.set("localhost"); }, "no usable address" },
    };
    client->enabled.set(true);
    size_t n = 0;
    for (const auto& c : cases)
    {
        c.arrange();
        ASSERT_EQ(client->AddTask({ local.getChildFile("a.bin").getFullPathName(),
                                    remote.getChildFile("show/a.bin").getFullPathName(), CambrelSFTPClient::download }),
                  "");
        // The vectors are not cleared here, so the total grows by one with each case. That
        // `failed` has the same size shows that none of the attempts so far got through.
        ASSERT_TRUE(waitForTasks(++n));
        ASSERT_EQ(failed.size(), n) << c.expected;
        EXPECT_TRUE(failed.back().error.contains(c.expected)) << failed.back().error;
        // An error text may end up on the screen or in a log, so it must not repeat what the
        // password file holds.
        EXPECT_FALSE(failed.back().error.contains("not the password"));
    }
    EXPECT_FALSE(local.getChildFile("a.bin").exists());
}

TEST_F(CambrelSFTPClientTest, DisablingMidTransferStopsWithinItsBound)
{
    // Files of 1 GiB (sparse: they take no room) are still moving when the client is stopped,
    // however fast the machine: the stop must not wait for the end of the file.
    constexpr off_t size = off_t(1) << 30;
    // ftruncate stretches the empty file to its full size without writing a block, and reading it
    // yields zeros. False when the file cannot be opened or stretched.
    const auto makeSparse = [](const juce::File& f)
    {
        const int fd = ::open(f.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const bool ok = fd >= 0 && ::ftruncate(fd, size) == 0;
        if (fd >= 0)
            ::close(fd);
        return ok;
    };
    // Looks at the sizes of all files directly in the folder instead of at one name, because a
    // running transfer does not yet use the final one. A megabyte shows that data is flowing, and
    // is still under a thousandth of the file.
    const auto firstFileOfAMegabyte = [](const juce::File& folder)
    {
        for (const auto& f : folder.findChildFiles(juce::File::findFiles, false, "*"))
            if (f.getSize() >= 1024 * 1024)
                return true;
        return false;
    };
    struct Case
    {
        const char* what;
        juce::File source, target;
        int kind;
    };
    // The two targets have folders of their own, "in" and "show/up". The local and the remote
    // big.bin are both 1 GiB sources in turn; beside a target they would satisfy
    // firstFileOfAMegabyte before a byte had moved.
    const auto inbox = local.getChildFile("in");
    inbox.createDirectory();
    const Case cases[] {
        { "download", remote.getChildFile("show/big.bin"), inbox.getChildFile("big.bin"), CambrelSFTPClient::download },
        { "upload", local.getChildFile("big.bin"), remote.getChildFile("show/up/big.bin"), CambrelSFTPClient::upload },
    };
    remote.getChildFile("show/up").createDirectory();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(makeSparse(c.source));
        failed.clear();
        finished.clear();
        // The first case ends with the client disabled, so each round enables it again.
        client->enabled.set(true);
        // Source and target change sides with the direction, while a task wants the local path
        // first in both.
        const auto& remoteFile = c.kind == CambrelSFTPClient::upload ? c.target : c.source;
        const auto& localFile = c.kind == CambrelSFTPClient::upload ? c.source : c.target;
        ASSERT_EQ(client->AddTask({ localFile.getFullPathName(), remoteFile.getFullPathName(), c.kind }), "");
        ASSERT_TRUE(pumpUntil([&] { return firstFileOfAMegabyte(c.target.getParentDirectory()); }, 60000));
        // Makes sure that the stop below hits a transfer under way; a client that had already
        // ended would pass the checks after it without having stopped anything.
        ASSERT_TRUE(client->IsRunning());
        client->enabled.set(false);
        EXPECT_FALSE(client->IsRunning()); // it ended within the wait, not after it
        EXPECT_TRUE(client->IsStopping());

        // The thread has ended by now, but the failure still has to be delivered, which takes a
        // turn of the message loop.
        ASSERT_TRUE(waitForTasks(1));
        ASSERT_EQ(failed.size(), 1u);
        EXPECT_EQ(failed.front().error, "The transfer was stopped.");
        EXPECT_TRUE(finished.empty());
        EXPECT_FALSE(client->HasQueuedTasks());
        EXPECT_FALSE(c.target.exists()); // never under its final name
    }
    // A download leaves nothing behind, not even its partial file.
    EXPECT_EQ(inbox.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0);
}

// An upload stopped half-way leaves its temporary file on the console (the connection is cut;
// a killed application could not tidy up either): the next connection to that console removes
// it, and nothing else of the folder, even when the application has been started anew.
TEST_F(CambrelSFTPClientTest, WhatAnUploadCutShortLeftIsRemovedOnTheNextConnection)
{
    const auto source = local.getChildFile("big.bin");
    {
        const int fd = ::open(source.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(1) << 30), 0); // sparse: it takes no room
        ::close(fd);
    }
    const auto folder = remote.getChildFile("show/up");
    folder.createDirectory();
    // The name an upload has while it runs: the final name with ".tmp" behind it.
    const auto temporary = folder.getChildFile("big.bin.tmp");
    // A file of the same kind of name that no upload of ours made.
    folder.getChildFile("theirs.bin.tmp").replaceWithText("theirs");

    client->enabled.set(true);
    ASSERT_EQ(client->AddTask({ source.getFullPathName(), folder.getChildFile("big.bin").getFullPathName(),
                                CambrelSFTPClient::upload }),
              "");
    // getSize gives 0 for a file that does not exist, so this also waits for the upload to begin.
    ASSERT_TRUE(pumpUntil([&] { return temporary.getSize() >= 1024 * 1024; }, 60000));
    client->enabled.set(false);
    ASSERT_TRUE(waitForTasks(1));
    // The rest of the test needs something to remove. Had the stop tidied up itself, the checks
    // below would pass without proving anything.
    ASSERT_TRUE(temporary.existsAsFile()) << "the stop left nothing to remove";

    // The application ends and starts anew: a new client, the same settings folder.
    client.reset();
    client = makeClient();
    // No task is queued: enabling the client is enough to make it connect and tidy up.
    client->enabled.set(true);
    EXPECT_TRUE(pumpUntil([&] { return ! temporary.exists(); }, 60000)) << "the temporary file stayed";
    // It ends in ".tmp" just as ours does and lies in the same folder, so a removal by pattern
    // would take it too. What goes is decided by the list kept in the settings folder.
    EXPECT_EQ(folder.getChildFile("theirs.bin.tmp").loadFileAsString(), "theirs");
    EXPECT_FALSE(folder.getChildFile("big.bin").exists());

    // Once removed it is not looked for again: the list goes once the removal has gone through,
    // which the client's thread writes after the file has left the console.
    EXPECT_TRUE(pumpUntil([&] { return ! settings.getChildFile("CambrelUploads").exists(); }, 60000))
        << "the list of uploads cut short stayed";
}

// A console that sends faster than the download writes never lets a read wait: the stop must be
// seen before the next block all the same, not at the end of the file.
TEST_F(CambrelSFTPClientTest, ADownloadStopsBeforeItsNextBlockWhileDataKeepsComing)
{
    const auto source = remote.getChildFile("show/big.bin");
    {
        const int fd = ::open(source.getFullPathName().toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, off_t(256) << 20), 0); // sparse: it takes no room
        ::close(fd);
    }
    std::atomic<bool> stop { false };
    // The session is driven directly, without the client and its thread. It asks the second
    // argument whether to stop, so the test can choose the very block after which the answer
    // changes.
    SftpSession session(platform::systemClock(), [&stop] { return stop.load(); });
    SftpSession::Settings s;
    s.host = "127.0.0.1";
    s.port = server.port();
    s.user = SshTestServer::userName();
    s.serial = "ZB0001";
    s.settingsFolder = settings;
    ASSERT_EQ(session.Open(s), "");

    // Takes the data without a disk to slow it down. The descriptor stays the test's own and is
    // closed by it after the download.
    const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(sink, 0);
    int blocks = 0;
    int blocksAfterTheStop = 0;
    bool behind = false;
    // Called as blocks are written, with the bytes so far. It runs inside Download, so no further
    // block is taken while it waits below.
    const auto error = session.Download(source.getFullPathName(), sink, [&](std::int64_t done, std::int64_t) {
        if (stop)
        {
            // Reached when a block is written although the stop was already set. The count has to
            // stay 0.
            ++blocksAfterTheStop;
            return;
        }
        if (++blocks < 2)
            return;
        // From the second block on: stopped, with more of the file already here than the
        // download has had (two of libssh2's read requests of 30 000 bytes, and room for what
        // the protocols add to everything received so far).
        stop = true;
        // `done` counts bytes of the file, the connection's total all that came over TCP,
        // handshake and framing included. Of the 98 304 bytes on top, two requests take 60 000 and
        // 38 304 are left for that overhead.
        behind = waitUntilReceived(server.port(), done + 96 * 1024);
    });
    ::close(sink);
    ASSERT_TRUE(stop);
    // Proves the situation the test is about: with data already waiting, a read returns at once,
    // and a stop that is noticed only when a read has to wait would be missed.
    EXPECT_TRUE(behind) << "the console's blocks did not queue up";
    EXPECT_EQ(blocksAfterTheStop, 0);
    EXPECT_EQ(error, "The transfer was stopped.");
    EXPECT_TRUE(session.WasStopped());
}

TEST_F(CambrelSFTPClientTest, TheShowFoldersMediaAreListed)
{
    // Two of these five files are expected: clip.mp4 in the show folder and Song.WAV one folder
    // down, its extension in capitals. skip.png lies two folders down, logo.png in the logos
    // folder, and notes.txt is no media file.
    remote.getChildFile("show/clip.mp4").replaceWithText("v");
    remote.getChildFile("show/media/deeper").createDirectory();
    remote.getChildFile("show/media/Song.WAV").replaceWithText("a");
    remote.getChildFile("show/media/deeper/skip.png").replaceWithText("p");
    remote.getChildFile("show/logos/logo.png").replaceWithText("l");
    remote.getChildFile("show/notes.txt").replaceWithText("n");
    client->enabled.set(true);
    ASSERT_TRUE(pumpUntil([&] { return client->items.get().size() >= 2; }, 60000));
    // The wait ends as soon as there are two items; the extra moment lets a surplus one arrive and
    // fail the count below.
    tessiv::test::pumpMessages(50);
    auto items = client->items.get();
    // The order of a listing is not fixed, so it is sorted here. Capitals sort before small
    // letters, which puts "Song" ahead of "clip".
    std::sort(items.begin(), items.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].folder, "media/");
    EXPECT_EQ(items[0].name, "Song");
    EXPECT_EQ(items[0].extension, ".WAV");
    EXPECT_EQ(items[1].folder, "");
    EXPECT_EQ(items[1].GetFileName(), "clip.mp4");
    // clip.mp4 is taken by the second item, so the first free number is used.
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName(items, "clip", ".mp4"), "clip (1).mp4");
}

// A console's file may be named with any character but "/": one whose name holds a tab, an escape,
// a line break or DEL is listed with its name as the console has it, and so is a folder's.
TEST_F(CambrelSFTPClientTest, NamesWithControlCharactersAreListedAsTheConsoleHasThem)
{
    // In these literals a hex escape ends at the first character that is no hex digit, such as the
    // "[" after \x1b and the "." after \x7f.
    const juce::String names[] { "tab\there.png", "esc\x1b[31m.wav", "cr\r.mp4", "lf\nline.jpg", "del\x7f.png", "ok.png" };
    for (const auto& name : names)
        ASSERT_TRUE(remote.getChildFile("show").getChildFile(name).replaceWithText("x")) << name;
    const auto folder = remote.getChildFile("show").getChildFile("sub\tfolder");
    ASSERT_TRUE(folder.createDirectory());
    ASSERT_TRUE(folder.getChildFile("in\x01side.png").replaceWithText("x"));
    client->enabled.set(true);
    // Six names in the show folder and one in its subfolder. Should one be left out, the wait runs
    // its full minute and the message shows how many came.
    ASSERT_TRUE(pumpUntil([&] { return client->items.get().size() >= 7; }, 60000))
        << client->items.get().size() << " listed; " << client->listingError.get();
    tessiv::test::pumpMessages(50);
    juce::StringArray listed;
    for (const auto& item : client->items.get())
        listed.add(item.folder + item.GetFileName());
    // Both lists are sorted in the same way, case included, so that the comparison does not depend
    // on the order in which the console names its files.
    listed.sort(false);
    juce::StringArray expected(names, (int) std::size(names));
    expected.add("sub\tfolder/in\x01side.png");
    expected.sort(false);
    EXPECT_EQ(listed, expected);
}

TEST_F(CambrelSFTPClientTest, AListingThatCannotBeReadSaysWhyKeepsTheLastItemsAndTheNextThatWorksClearsIt)
{
    remote.getChildFile("show/clip.mp4").replaceWithText("v");
    client->enabled.set(true);
    ASSERT_TRUE(pumpUntil([&] { return client->items.get().size() == 1; }, 60000));
    EXPECT_EQ(client->listingError.get(), "");
    const auto listed = client->items.get();
    const auto key = settings.getChildFile(SftpSession::loginKeyFileName);
    // The first case deletes the login key; the second needs its text to put it back.
    const auto keyText = key.loadFileAsString();
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        const char* expected;
    };
    // Each case starts from the state the one before it left. The second restores the login, with
    // mode 0600 because a key others can read is refused, so that the missing folder is what
    // fails. The third stops the server, which comes before any question of folder.
    const Case cases[] {
        { "no login", [&] { key.deleteFile(); }, "There is no login for the console" },
        { "no show folder",
          [&] {
              key.replaceWithText(keyText);
              ::chmod(key.getFullPathName().toRawUTF8(), 0600);
              client->showFolder.set(remote.getChildFile("gone").getFullPathName());
          },
          "The console has no folder" },
        { "no console", [&] { server.stop(); }, "The console at 127.0.0.1" },
    };
    for (const auto& c : cases)
    {
        c.arrange();
        client->RefreshItems();
        // Waits for the text of this case: the error of the case before is still set and would end
        // a wait for just any error at once.
        ASSERT_TRUE(pumpUntil([&] { return client->listingError.get().contains(c.expected); }, 60000))
            << c.what << ": " << client->listingError.get();
        EXPECT_EQ(client->items.get(), listed) << c.what;
    }
    // Key 0 again, the one pinned at the first listing; with key 1 the client would refuse the
    // console.
    ASSERT_TRUE(server.start(0)) << server.log();
    remote.getChildFile("show/logo.png").replaceWithText("p");
    client->showFolder.set(remote.getChildFile("show").getFullPathName());
    // The added logo.png makes two items. One item would still be the old list, kept through the
    // failures, so the count shows that a new listing has arrived.
    ASSERT_TRUE(pumpUntil([&] { return client->items.get().size() == 2; }, 60000)) << client->listingError.get();
    EXPECT_EQ(client->listingError.get(), "");
}

TEST_F(CambrelSFTPClientTest, ALogoIsCheckedThenUploadedToTheLogosFolder)
{
    const auto picture = local.getChildFile("My Logo.png");
    // ffmpeg draws the picture, a real PNG, since the logo's content is checked before the upload.
    // The space in the name has to survive the way to the console.
    ASSERT_TRUE(toolOutput({ "/usr/bin/ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i",
                          "color=c=red:size=150x150", "-frames:v", "1", picture.getFullPathName() }));
    // One pixel wider than the bound of 1920.
    const auto wide = local.getChildFile("wide.png");
    ASSERT_TRUE(toolOutput({ "/usr/bin/ffmpeg", "-y", "-v", "error", "-nostdin", "-f", "lavfi", "-i",
                          "testsrc=size=1921x10", "-frames:v", "1", wide.getFullPathName() }));
    // The refusal is the return value of the call itself, given while the client is still disabled
    // and without a connection.
    EXPECT_EQ(client->MakeLogoUploadTask(wide.getFullPathName()), "Width bigger than 1920 pixels");
    EXPECT_FALSE(client->HasQueuedTasks());

    client->enabled.set(true);
    ASSERT_EQ(client->MakeLogoUploadTask(picture.getFullPathName()), "");
    ASSERT_TRUE(waitForTasks(1));
    ASSERT_TRUE(failed.empty()) << failed.front().error;
    EXPECT_EQ(finished.front().second, remote.getChildFile("show/logos/My Logo.png").getFullPathName());
    EXPECT_EQ(md5Of(remote.getChildFile("show/logos/My Logo.png")), md5Of(picture));
}

// ---- Checks that need no console ------------------------------------------------------------

TEST(CambrelSFTPClient, TasksThatCannotWorkAreRefusedAndNothingIsQueued)
{
    const auto folder = makeTemporaryFolder("tessiv-tasks");
    folder.getChildFile("notes.mp4").replaceWithText("text");
    folder.getChildFile("firmware.bin").replaceWithText("bytes");
    folder.getChildFile("plain.txt").replaceWithText("no folder");
    // Neither enabled nor given a host, so whatever AddTask answers comes from its own checks.
    CambrelSFTPClient client;
    const auto at = [&](const char* name) { return folder.getChildFile(name).getFullPathName(); };
    struct Case
    {
        CambrelSFTPClient::Task task;
        const char* refusal;
    };
    // Each row is wrong in one respect and right in the others, so its refusal can be traced to a
    // single check. notes.mp4 exists but holds plain text, which makes it fail as a video. In the
    // third row the line break appears as a space in the message, hence the two spaces before
    // "is".
    const Case cases[] {
        { { at("a"), "/r/a", 7 }, "Unknown kind of file task." },
        { { at("a"), "r/a", 2 }, "The console's path r/a is not usable." },
        { { at("a"), "/r/a\n", 3 }, "The console's path /r/a  is not usable." }, // (a download reads any name)
        { { "a", "/r/a", 2 }, "The local path a is not usable." },
        { { at(".hidden"), "/r/a", 2 }, ".hidden is not a usable file name." },
        { { folder.getChildFile("missing/a").getFullPathName(), "/r/a", 2 }, "does not exist." },
        { { folder.getChildFile("plain.txt/a").getFullPathName(), "/r/a", 2 }, "plain.txt is not a folder." },
        { { at("gone.png"), "/r/a", 3 }, "gone.png does not exist." },
        { { at("notes.mp4"), "/r/notes.mp4", 3 }, "notes.mp4 is not a readable MP4 video." },
    };
    for (const auto& c : cases)
    {
        const auto refusal = client.AddTask(c.task);
        // Some texts begin with the full path of the temporary folder, which differs from run to
        // run, so the end is compared.
        EXPECT_TRUE(refusal.endsWith(c.refusal)) << refusal;
        EXPECT_FALSE(client.HasQueuedTasks());
    }
    EXPECT_EQ(client.AddTask({ at("firmware.bin"), "/r/firmware.bin", 3 }), ""); // no media: not probed
    // The client is not enabled, so the accepted task stays in the queue.
    EXPECT_TRUE(client.HasQueuedTasks());
    folder.deleteRecursively();
}

TEST(CambrelSFTPClient, NamesFromTheConsoleBecomeOneLegalFileName)
{
    // Separators are dropped, control characters become spaces, leading spaces and dots go, and a
    // leading "~" becomes "_". So " .~/x" loses its slash, then the space and the dot in front,
    // and "~x" ends as "_x"; the "~" within "a~b.png" stays. The direction override in the last
    // row becomes a space, as it would make the name read differently on screen. A name with
    // nothing left gives an empty text, which a caller must expect.
    const std::pair<const char*, const char*> cases[] {
        { "clip.mp4", "clip.mp4" },           { "../../.config/autostart/x", "configautostartx" },
        { "..", "" },                          { ".", "" },
        { "", "" },                            { "  .hidden", "hidden" },
        { "a/b\\c", "abc" },                   { "line\nbreak\x01.png", "line break .png" },
        { "My Show: Final?", "My Show Final" }, { "caf\xC3\xA9.wav", "caf\xC3\xA9.wav" },
        { "~Intro.mp4", "_Intro.mp4" },        { " .~/x", "_x" },
        { "a~b.png", "a~b.png" },             { "\tleading tab.png", "leading tab.png" },
        { "photo\xE2\x80\xAEgnp.exe", "photo gnp.exe" },
    };
    // Both sides go through fromUTF8, since juce::String's constructor for plain char text expects
    // ASCII and two rows hold other characters.
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CambrelSFTPClient::LegalFileName(juce::String::fromUTF8(in)), juce::String::fromUTF8(out)) << in;

    const juce::File base("/home/user/Export");
    EXPECT_TRUE(CambrelSFTPClient::IsInside(base, juce::File("/home/user/Export/media/a.mp4")));
    // What counts is where the path leads: x/../a.mp4 is a.mp4 in the folder, while ../a.mp4 in
    // the next check is /home/user/a.mp4, outside it.
    EXPECT_TRUE(CambrelSFTPClient::IsInside(base, juce::File("/home/user/Export/x/../a.mp4")));
    EXPECT_FALSE(CambrelSFTPClient::IsInside(base, juce::File("/home/user/Export/../a.mp4")));
    // Begins with the same letters as the base, so a plain comparison of the texts would let it
    // through.
    EXPECT_FALSE(CambrelSFTPClient::IsInside(base, juce::File("/home/user/Exported/a.mp4")));
    EXPECT_FALSE(CambrelSFTPClient::IsInside(base, base));
    // A console's media named "~..." is downloaded into the folder, not the home folder.
    const auto local = base.getChildFile(CambrelSFTPClient::LegalFileName("~Intro.mp4"));
    // juce::File takes a path that begins with "~" for one in the home folder and would drop the
    // base. With the "_" the result is /home/user/Export/_Intro.mp4.
    EXPECT_TRUE(CambrelSFTPClient::IsInside(base, local)) << local.getFullPathName();
}

TEST(CambrelSFTPClient, FileKindsAndUniqueNames)
{
    // A bare extension and a whole path are both accepted, in capitals or small letters.
    EXPECT_TRUE(CambrelSFTPClient::IsAudioFile(".wav"));
    EXPECT_TRUE(CambrelSFTPClient::IsAudioFile("/a/b.WAV"));
    EXPECT_FALSE(CambrelSFTPClient::IsAudioFile(".mp3"));
    EXPECT_TRUE(CambrelSFTPClient::IsVideoFile(".MP4"));
    EXPECT_FALSE(CambrelSFTPClient::IsVideoFile(".mov"));
    for (const char* image : { ".png", ".jpg", ".JPEG", "x.Png" })
        EXPECT_TRUE(CambrelSFTPClient::IsImageFile(image)) << image;
    EXPECT_FALSE(CambrelSFTPClient::IsImageFile(".gif"));

    std::vector<CambrelSFTPClient::Item> items { { "", "cambrel", ".fwupd", "" },
                                                 { "", "cambrel (1)", ".fwupd", "" },
                                                 { "", "cambrel (2)", ".mp4", "" } };
    // For .fwupd the plain name and number 1 are taken. "cambrel (2)" exists with .mp4 alone, so
    // number 2 is free: a name is taken only together with its extension.
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName(items, "cambrel", ".fwupd"), "cambrel (2).fwupd");
    // Capitals make no difference to whether a name is taken, and the answer keeps the extension
    // as it was asked for.
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName(items, "cambrel", ".FWUPD"), "cambrel (2).FWUPD");
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName(items, "other", ".fwupd"), "other.fwupd");
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName(items, "cambrel", ""), "cambrel");
    EXPECT_EQ(CambrelSFTPClient::MakeUniqueName({}, "x", ".png"), "x.png");

    const auto folder = CambrelSFTPClient::PrivateDownloadFolder();
    ASSERT_TRUE(folder.isDirectory());
    // Asking again gives the same folder until it is removed.
    EXPECT_EQ(CambrelSFTPClient::PrivateDownloadFolder(), folder);
    struct stat st {};
    // lstat does not follow links, so a symbolic link to a folder would fail the next check.
    ASSERT_EQ(::lstat(folder.getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // Removed with what is in it, sockets included; the next ask makes a new one.
    ASSERT_TRUE(folder.getChildFile("logo.png").replaceWithText("png"));
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const auto socketPath = folder.getChildFile("s").getFullPathName().toStdString();
    // std::string::copy adds no NUL. The address was zeroed and one byte is held back, so the path
    // ends with one even if it had to be cut.
    socketPath.copy(address.sun_path, sizeof(address.sun_path) - 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    // bind creates the socket as an entry in the folder, and that entry outlives the close of the
    // descriptor. It is neither a regular file nor a folder, so a removal that handles just those
    // two would leave it, and the folder with it.
    EXPECT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
    ::close(fd);
    CambrelSFTPClient::RemovePrivateDownloadFolder();
    EXPECT_FALSE(folder.exists());
    const auto next = CambrelSFTPClient::PrivateDownloadFolder();
    EXPECT_TRUE(next.isDirectory());
    EXPECT_NE(next, folder);
    // The second folder would otherwise remain after the test.
    CambrelSFTPClient::RemovePrivateDownloadFolder();
}

// Each name of a listing as it arrives from the console, with the NUL libssh2 puts after it: one
// that would be read as another name (its part before a NUL inside it, a console's "Openin\0g.mp4"
// listed as "Openin") is left out as a name that is not UTF-8 is, and so are "." and "..".
TEST(SftpSession, EachListedNameIsReadAsItArrivedOrLeftOut)
{
    constexpr unsigned long withBoth = LIBSSH2_SFTP_ATTR_PERMISSIONS | LIBSSH2_SFTP_ATTR_SIZE;
    struct Case
    {
        const char* what;
        std::string bytes;
        unsigned long flags;
        unsigned long permissions;
        // Empty where the entry has to be left out of the listing; the two flags after it are then
        // not looked at.
        std::optional<juce::String> name;
        bool isFile, isFolder;
    };
    // The type is read from the permissions, and only if the flags say that they were sent:
    // without them an entry is neither file nor folder, and so is a link. The two names with a NUL
    // are built with their length, 12, because a std::string made from the literal alone would end
    // at the first NUL.
    const Case cases[] {
        { "a file", "Opening.mp4", withBoth, LIBSSH2_SFTP_S_IFREG | 0644, juce::String("Opening.mp4"), true, false },
        { "a folder", "Media", withBoth, LIBSSH2_SFTP_S_IFDIR | 0755, juce::String("Media"), false, true },
        { "a name in UTF-8", "B\xC3\xBChne.wav", withBoth, LIBSSH2_SFTP_S_IFREG | 0644,
          juce::String::fromUTF8("B\xC3\xBChne.wav"), true, false },
        { "no permissions given", "Opening.mp4", LIBSSH2_SFTP_ATTR_SIZE, 0, juce::String("Opening.mp4"), false, false },
        { "a link", "Latest", withBoth, LIBSSH2_SFTP_S_IFLNK | 0777, juce::String("Latest"), false, false },
        { "a NUL inside", std::string("Openin\0g.mp4", 12), withBoth, LIBSSH2_SFTP_S_IFREG | 0644, std::nullopt, false,
          false },
        { "a NUL at the end", std::string("Opening.mp4\0", 12), withBoth, LIBSSH2_SFTP_S_IFREG | 0644, std::nullopt,
          false, false },
        { "not UTF-8", "Opening\xFF.mp4", withBoth, LIBSSH2_SFTP_S_IFREG | 0644, std::nullopt, false, false },
        { "this folder", ".", withBoth, LIBSSH2_SFTP_S_IFDIR | 0755, std::nullopt, false, false },
        { "the folder above", "..", withBoth, LIBSSH2_SFTP_S_IFDIR | 0755, std::nullopt, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        // (As libssh2's buffer holds the name.)
        std::vector<char> buffer(c.bytes.begin(), c.bytes.end());
        buffer.push_back('\0');
        // The length passed leaves out the NUL appended above. For "Openin\0g.mp4" it is 12, while
        // the text up to the first NUL has 6 characters, and that difference is what gives the
        // name away.
        const auto entry = SftpSession::EntryOfListing(buffer.data(), (int) c.bytes.size(), c.flags, c.permissions, 1234);
        // Must be fatal: the name is read from the expected value below, which the rows to be left
        // out do not have.
        ASSERT_EQ(entry.has_value(), c.name.has_value());
        if (! entry)
            continue;
        EXPECT_EQ(entry->name, *c.name);
        EXPECT_EQ(entry->isFile, c.isFile);
        EXPECT_EQ(entry->isFolder, c.isFolder);
        // All rows set the size flag, so the size is expected even where no permissions were
        // given.
        EXPECT_EQ(entry->size, 1234);
    }
}
