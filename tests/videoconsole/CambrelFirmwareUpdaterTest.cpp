// The video console firmware updater end to end: the manifest and the image from nginx, the
// upload to OpenSSH's sshd, and the install request to a simulated console's OSC endpoint, on
// a clock the tests move.
#include "videoconsole/update/CambrelFirmwareUpdater.h"

#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "support/NginxTestServer.h"
#include "support/SimulatedOscPeer.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"
#include "transport/OscCodec.h"
#include "update/UpdateTables.h"
#include "videoconsole/transfer/SftpSession.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <thread>

using tessiv::test::NginxTestServer;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::toolOutput;
using tessiv::test::makeTempFolder;
using tessiv::test::md5Of;
using tessiv::test::SimulatedOscPeer;
using tessiv::test::SshTestServer;

namespace {

juce::OSCMessage decode(const juce::MemoryBlock& packet)
{
    return std::get<juce::OSCMessage>(Osc::decodePacket(packet.getData(), packet.getSize()));
}

juce::MemoryBlock encode(const juce::OSCMessage& m)
{
    juce::MemoryOutputStream out;
    Osc::writeMessage(out, m);
    return out.getMemoryBlock();
}

constexpr int consoleKey = 0x7F000001; // 127.0.0.1

class CambrelFirmwareUpdaterTest : public ::testing::Test
{
protected:
    CambrelFirmwareUpdaterTest()
        : root(makeTempFolder("tessiv-vc-firmware")),
          served(root.getChildFile("served")),
          settings(root.getChildFile("settings")),
          remote(root.getChildFile("console/tmp")),
          cache(root.getChildFile("cache")),
          nginx(served, root.getChildFile("nginx")),
          sshd(root.getChildFile("sshd"))
    {
        served.getChildFile("zbl").createDirectory();
        ::mkdir(settings.getFullPathName().toRawUTF8(), 0700);
        remote.createDirectory();
        juce::Random random(29);
        image.setSize(1024 * 1024 + 3);
        random.fillBitsRandomly(image.getData(), image.getSize());
        served.getChildFile("zbl/image.fwupd").replaceWithData(image.getData(), image.getSize());
        digest = md5Of(served.getChildFile("zbl/image.fwupd"));
    }

    ~CambrelFirmwareUpdaterTest() override
    {
        updater.reset();
        sshd.stop();
        root.deleteRecursively();
    }

    void SetUp() override
    {
        ASSERT_TRUE(nginx.isReady());
        ASSERT_TRUE(sshd.isPrepared());
        ASSERT_TRUE(sshd.start(0)) << sshd.log();
        ASSERT_TRUE(sshd.copyClientKeyTo(settings.getChildFile(SftpSession::loginKeyFileName)));
    }

    void serveManifest(const juce::String& md5, const juce::String& url = {})
    {
        juce::String text;
        text << "{ \"master-version\": { \"full-version\": \"1.3.0.1000\", \"full-URL\": \""
             << (url.isNotEmpty() ? url : nginx.hostAndPort() + "/zbl/image.fwupd") << "\", \"full-md5\": \"" << md5
             << "\" }, \"beta-version\": { \"full-version\": \"1.4.0.7\" },"
             << " \"minimum-version-tessiv\": { \"full-version\": \"1.2.0.5\" } }";
        served.getChildFile(UpdateTables::videoConsoleManifestPath).replaceWithText(text);
    }

    void makeUpdater(int oscPort = 0, int connectTimeoutMs = 3000)
    {
        CambrelFirmwareUpdater::Options o;
        o.http = platform::makeCurlHttpClient();
        o.serviceAddress = nginx.baseAddress();
        o.manifestLimits.extraCertificates = nginx.authorityFile().getFullPathName();
        o.imageLimits.extraCertificates = nginx.authorityFile().getFullPathName();
        o.folder = cache;
        o.osc.port = oscPort != 0 ? oscPort : console.port();
        o.osc.connectTimeoutMs = connectTimeoutMs;
        o.sftp.settingsFolder = settings;
        o.sftp.port = sshd.port();
        o.remoteFolder = remote.getFullPathName() + "/";
        o.user = SshTestServer::userName();
        o.clock = &clock;
        o.stepMs = 5;
        o.legacyTimerMs = 5;
        updater = std::make_unique<CambrelFirmwareUpdater>(devices, o);
        updater->started.connect([this](FirmwareUpdater::State s) { starts.push_back(s); });
        updater->finished.connect([this](FirmwareUpdater::State s) { ends.push_back(s); });
        updater->progress.connect([this](double p) { progress.push_back(p); });
    }

    void addConsole(const juce::String& version, const juce::String& mode = "master-version")
    {
        DiscoveredDevice info;
        info.name = "Studio";
        info.address = "127.0.0.1";
        info.serialNo = "ZB0001";
        info.swVersion = version;
        info.updateMode = mode;
        devices.SetDeviceInfo(consoleKey, info);
    }

    void start() { updater->StartUpdate(BaseSessionInfo::UID(BaseSessionInfo::Cambrel, (std::uint32_t) consoleKey)); }

    // Waits until the console has received `n` install requests (or the update has ended).
    bool waitForRequest(size_t n = 1)
    {
        const auto endsBefore = ends.size();
        return pumpUntil([&] { return console.packets().size() >= n || ends.size() > endsBefore; }, 120000)
               && console.packets().size() >= n;
    }

    void answer(int percent, const juce::String& status)
    {
        juce::OSCMessage m("/device/upgradeProgress", 0, percent, status);
        console.sendPacket(encode(m));
    }

    bool waitForEnd(size_t n = 1)
    {
        return pumpUntil([&] { return ends.size() >= n; }, 120000);
    }

    juce::File root, served, settings, remote, cache;
    NginxTestServer nginx;
    SshTestServer sshd;
    SimulatedOscPeer console;
    platform::FakeClock clock;
    CambrelDevices devices { CambrelDevices::Options {} };
    std::unique_ptr<CambrelFirmwareUpdater> updater;
    juce::MemoryBlock image;
    juce::String digest;
    std::vector<FirmwareUpdater::State> starts, ends;
    std::vector<double> progress;
};

} // namespace

TEST_F(CambrelFirmwareUpdaterTest, DownloadsUploadsAndInstallsTheManifestsImage)
{
    const auto savedFloor = minimumCambrelVersion;
    serveManifest(digest);
    makeUpdater();
    EXPECT_EQ(updater->versions[0], "1.3.0.1000");
    EXPECT_EQ(updater->versions[1], "1.4.0.7");
    EXPECT_EQ(updater->md5s[0], digest);
    EXPECT_EQ(minimumCambrelVersion, "1.2.0.5");
    minimumCambrelVersion = savedFloor;

    addConsole("1.2.0.900");
    start();
    ASSERT_EQ(starts, std::vector<FirmwareUpdater::State> { FirmwareUpdater::Preparing });
    ASSERT_TRUE(waitForRequest()) << sshd.log();

    const auto request = decode(console.packets().front());
    EXPECT_EQ(request.getAddressPattern().toString(), "/device/fwUpdateReady");
    ASSERT_EQ(request.size(), 2);
    EXPECT_EQ(request[0].getString(), remote.getFullPathName() + "//cambrel.fwupd");
    EXPECT_EQ(request[1].getString(), digest);
    // What reached the console is the manifest's image.
    EXPECT_EQ(md5Of(remote.getChildFile("cambrel.fwupd")), digest);
    EXPECT_FALSE(remote.getChildFile("cambrel.fwupd.tmp").exists());
    EXPECT_EQ(updater->GetState(), 4);

    answer(10, "Downloading");
    answer(60, "Installing");
    ASSERT_TRUE(pumpUntil([&] { return ! progress.empty() && progress.back() == 0.6; }));
    // A percent off the scale moves the bar to its nearer end, never past it.
    answer(250, "Installing");
    ASSERT_TRUE(pumpUntil([&] { return progress.back() != 0.6; }));
    EXPECT_EQ(progress.back(), 1.0);
    answer(-40, "Installing");
    ASSERT_TRUE(pumpUntil([&] { return progress.back() != 1.0; }));
    EXPECT_EQ(progress.back(), 0.0);
    answer(100, "Install OK");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ends, std::vector<FirmwareUpdater::State> { FirmwareUpdater::Done });
    EXPECT_EQ(progress.back(), 1.0);
    EXPECT_EQ(updater->deviceId.get(), -1);
    EXPECT_EQ(nginx.served("/zbl/image.fwupd"), 1);
    // One install request per upload.
    EXPECT_EQ(console.packets().size(), 1u);

    // The cached image serves the next update without a download.
    start();
    ASSERT_TRUE(waitForRequest(2));
    answer(100, "Install OK");
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(ends.back(), FirmwareUpdater::Done);
    EXPECT_EQ(nginx.served("/zbl/image.fwupd"), 1);
    EXPECT_EQ(console.packets().size(), 2u);
}

TEST_F(CambrelFirmwareUpdaterTest, MapsTheConsolesProgressTextsToTheResult)
{
    serveManifest(digest);
    makeUpdater();
    addConsole("1.2.0.900");
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, juce::String>> answers;
        FirmwareUpdater::State result;
    };
    const std::vector<Case> cases {
        { "known texts in other capitals go on", { { 20, "installing" }, { 100, "install ok" }, { 100, "Install OK" } },
          FirmwareUpdater::Done },
        { "100 without Install OK is not the end", { { 100, "Installing" }, { 100, "Install OK" } }, FirmwareUpdater::Done },
        { "an unknown text fails", { { 30, "Installing" }, { 30, "Checksum mismatch" } }, FirmwareUpdater::Failed },
        { "no text fails", { { 30, "" } }, FirmwareUpdater::Failed },
    };
    size_t n = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ++n;
        start();
        ASSERT_TRUE(waitForRequest(n));
        for (const auto& [percent, status] : c.answers)
        {
            answer(percent, status);
            pumpMessages(20);
        }
        ASSERT_TRUE(waitForEnd(n));
        EXPECT_EQ(ends.back(), c.result);
    }
}

TEST_F(CambrelFirmwareUpdaterTest, CountsTheInstallOfAnOldConsoleThatTakesBarePackets)
{
    serveManifest(digest);
    makeUpdater();
    addConsole("1.0.0");
    start();
    ASSERT_TRUE(pumpUntil([&] { return console.rawBytes().getSize() > 0 || ! ends.empty(); }, 120000));
    ASSERT_TRUE(pumpUntil([&] { return updater->GetState() == 4 || ! ends.empty(); }));
    const auto bytes = console.rawBytes();
    ASSERT_GT(bytes.getSize(), 4u);
    EXPECT_EQ(juce::String((const char*) bytes.getData(), 4), "/dev") << "no length in front";
    const auto request = decode(bytes);
    EXPECT_EQ(request.getAddressPattern().toString(), "/device/fwUpdateReady");
    EXPECT_EQ(request[1].getString(), digest);

    clock.advance(CambrelFirmwareUpdater::legacyTickMs * 50);
    ASSERT_TRUE(pumpUntil([&] { return ! progress.empty() && progress.back() == 0.5; }));
    EXPECT_TRUE(ends.empty());
    clock.advance(CambrelFirmwareUpdater::legacyTickMs * 50);
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ends.back(), FirmwareUpdater::Done);
}

TEST_F(CambrelFirmwareUpdaterTest, FailsWhenTheConsoleGoesAwayOrFallsSilent)
{
    serveManifest(digest);
    makeUpdater();
    addConsole("1.2.0.900");

    start();
    ASSERT_TRUE(waitForRequest(1));
    answer(40, "Installing");
    console.closeClient();
    ASSERT_TRUE(waitForEnd(1));
    EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);

    const auto sent = console.packets().size();
    start();
    ASSERT_TRUE(waitForRequest(sent + 1));
    ASSERT_TRUE(pumpUntil([&] { return updater->GetState() == 4 || ends.size() > 1; }));
    clock.advance(900000);
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);
}

TEST_F(CambrelFirmwareUpdaterTest, SendsNothingToTheConsoleThatIsNotTheManifestsImage)
{
    struct Case
    {
        const char* what;
        juce::String md5, url;
    };
    for (const auto& c : std::vector<Case> { { "another digest", juce::String::repeatedString("0", 32), {} },
                                             { "missing image", digest, nginx.hostAndPort() + "/zbl/missing" },
                                             { "plain http", digest, "http://" + nginx.hostAndPort() + "/zbl/image.fwupd" },
                                             { "redirected to http", digest, nginx.hostAndPort() + "/to-http/zbl/image.fwupd" } })
    {
        SCOPED_TRACE(c.what);
        ends.clear();
        serveManifest(c.md5, c.url);
        makeUpdater();
        addConsole("1.2.0.900");
        start();
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);
        EXPECT_FALSE(remote.getChildFile("cambrel.fwupd").exists());
        EXPECT_TRUE(console.packets().empty());
        EXPECT_FALSE(updater->LocalFile().exists());
    }
}

TEST_F(CambrelFirmwareUpdaterTest, FetchesTheImageOnlyFromTheUpdateService)
{
    const auto port = nginx.hostAndPort().fromFirstOccurrenceOf(":", false, false);
    const auto otherPort = juce::String(port.getIntValue() == 65535 ? 65534 : port.getIntValue() + 1);
    for (const juce::String& url : { "localhost:" + port + "/zbl/image.fwupd", "https://localhost:" + port + "/zbl/image.fwupd",
                                    "127.0.0.1:" + otherPort + "/zbl/image.fwupd",
                                    "user@127.0.0.1:" + port + "/zbl/image.fwupd" })
    {
        SCOPED_TRACE(url);
        ends.clear();
        serveManifest(digest, url);
        makeUpdater();
        addConsole("1.2.0.900");
        start();
        ASSERT_TRUE(waitForEnd());
        EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);
        EXPECT_EQ(nginx.served("/zbl/image.fwupd"), 0) << "never asked for";
        EXPECT_TRUE(console.packets().empty());
        EXPECT_FALSE(remote.getChildFile("cambrel.fwupd").exists());
    }
    // The same image named with the service's own host and the scheme is taken.
    ends.clear();
    serveManifest(digest, "https://" + nginx.hostAndPort() + "/zbl/image.fwupd");
    makeUpdater();
    addConsole("1.2.0.900");
    start();
    ASSERT_TRUE(waitForRequest());
    EXPECT_EQ(nginx.served("/zbl/image.fwupd"), 1);
    answer(100, "Install OK");
    ASSERT_TRUE(waitForEnd());
    EXPECT_EQ(ends.back(), FirmwareUpdater::Done);
}

TEST_F(CambrelFirmwareUpdaterTest, StartsNothingForAConsoleDiscoveryDoesNotKnow)
{
    serveManifest(digest);
    makeUpdater();
    start();
    pumpMessages();
    EXPECT_TRUE(starts.empty());
    EXPECT_TRUE(ends.empty());
    EXPECT_EQ(updater->deviceId.get(), -1);
}

TEST_F(CambrelFirmwareUpdaterTest, ChoosesTheChannelByTheConsolesUpdateModeIgnoringCase)
{
    serveManifest(digest);
    makeUpdater();
    for (const auto& [mode, channel] : std::vector<std::pair<juce::String, int>> {
             { "Beta-Version", 1 }, { "developmentTesting-version", 4 }, { "nightly", 0 }, { "", 0 } })
    {
        SCOPED_TRACE(mode);
        const auto before = ends.size();
        addConsole("1.2.0.900", mode);
        start();
        EXPECT_EQ(updater->GetChannel(), channel);
        // Only channel 0 names an image; the others fail before anything reaches the console.
        ASSERT_TRUE(pumpUntil([&] { return updater->GetState() == 4 || ends.size() > before; }, 120000));
        if (ends.size() == before)
            console.closeClient();
        ASSERT_TRUE(waitForEnd(before + 1));
        EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);
    }
}

namespace {

// A console that takes no connection until told to: its accept queue is full, so a connection to
// it waits (the kernel drops its opening) until the console accepts what waits.
class ConsoleThatDoesNotAnswerYet
{
public:
    ConsoleThatDoesNotAnswerYet()
    {
        listener = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a {};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof a;
        if (::bind(listener, (sockaddr*) &a, sizeof a) != 0 || ::listen(listener, 0) != 0
            || ::getsockname(listener, (sockaddr*) &a, &size) != 0)
            return;
        boundPort = ntohs(a.sin_port);
        // One connection of its own fills the queue's one place. Only one: with SYN cookies on
        // (Linux's default), a second one that waited too would compete with the updater's for
        // the place once the console answers, and the handshake that lost would be dropped for
        // good on the console's side while its client believed it connected.
        const int c = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(c, (sockaddr*) &a, sizeof a);
        fillers.push_back(c);
    }

    ~ConsoleThatDoesNotAnswerYet()
    {
        stopping = true;
        if (acceptor.joinable())
            acceptor.join();
        for (int fd : fillers)
            ::close(fd);
        for (int fd : taken)
            ::close(fd);
        ::close(listener);
    }

    int port() const { return boundPort; }

    // From now on takes every connection, counting them.
    void answer()
    {
        acceptor = std::thread([this] {
            while (! stopping)
            {
                pollfd p { listener, POLLIN, 0 };
                if (::poll(&p, 1, 20) > 0)
                    if (const int c = ::accept(listener, nullptr, nullptr); c >= 0)
                    {
                        taken.push_back(c);
                        ++accepted;
                    }
            }
        });
    }

    // Connections taken, its own included.
    int connections() const { return accepted; }

private:
    int listener = -1;
    int boundPort = 0;
    std::vector<int> fillers;
    std::vector<int> taken;
    std::atomic<int> accepted { 0 };
    std::atomic<bool> stopping { false };
    std::thread acceptor;
};

} // namespace

// Choosing a console connects to it without the message thread waiting: with a console that does
// not answer at first, the choice returns at once and the link comes up once the console answers.
// Had the choice waited for the connect, it would have given up before the console answered.
TEST_F(CambrelFirmwareUpdaterTest, ChoosingAConsoleThatAnswersLateHoldsNothingUp)
{
    ConsoleThatDoesNotAnswerYet late;
    ASSERT_NE(late.port(), 0);
    serveManifest(digest);
    // The connect's SYN that met the full queue is sent again after 1, 3 and 7 s; on a loaded
    // machine the first try after the console answers may come late, so the time-out is longer
    // than the updater's own.
    makeUpdater(late.port(), 20000);
    addConsole("1.2.0.5");
    start();
    late.answer();
    EXPECT_TRUE(pumpUntil([&] { return late.connections() == 2; }, 30000)) << late.connections();
}

// The updater connects to the console once for each update it starts, as the console's own link
// does for each connect request. A console that refused that connection fails the update when
// its install is asked for; the next start (the firmware window's "Retry") connects again and
// installs.
TEST_F(CambrelFirmwareUpdaterTest, AConsoleThatRefusedTheLinkIsConnectedAgainByTheNextStart)
{
    const int port = tessiv::test::closedPort();

    serveManifest(digest);
    makeUpdater(port);
    addConsole("1.2.0.900");
    start();
    ASSERT_TRUE(waitForEnd(1)) << sshd.log();
    EXPECT_EQ(ends.back(), FirmwareUpdater::Failed);

    SimulatedOscPeer refusedBefore(port);
    ASSERT_EQ(refusedBefore.port(), port);
    start();
    ASSERT_TRUE(pumpUntil([&] { return refusedBefore.packets().size() == 1 || ends.size() > 1; }, 120000));
    ASSERT_EQ(refusedBefore.packets().size(), 1u) << "no install request after the second start";
    EXPECT_EQ(decode(refusedBefore.packets().front()).getAddressPattern().toString(), "/device/fwUpdateReady");
    refusedBefore.sendPacket(encode(juce::OSCMessage("/device/upgradeProgress", 0, 100, juce::String("Install OK"))));
    ASSERT_TRUE(waitForEnd(2));
    EXPECT_EQ(ends.back(), FirmwareUpdater::Done);
    EXPECT_EQ(refusedBefore.connections(), 1);
}
