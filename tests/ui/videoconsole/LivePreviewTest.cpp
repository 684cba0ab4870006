// The live picture against GStreamer's RTSP server fed by ffmpeg, on 127.0.0.1: what arrives in
// the picture slot (from a console that answers at once and sends its pictures late as well),
// how the thread ends (refused, stalled, refused account, hidden), what starts nothing, and that
// neither the account nor the address reaches a log line.
#include "session/TessivSession.h"
#include "ui/videoconsole/RTSPComponent.h"
#include "videoconsole/preview/CambrelPreviewAddress.h"

#include "support/MessageLoop.h"
#include "support/RtspTestServer.h"
#include "support/RunTool.h"
#include "support/SessionRig.h"

#include <gtest/gtest.h>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
}

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <sstream>
#include <vector>

using namespace tessiv::test;

namespace {

constexpr std::uint32_t loopbackKey = 0x7F000001u;
const BaseSessionInfo::UID previewedConsole { BaseSessionInfo::Cambrel, loopbackKey };

// A session whose preview goes to `port`, with a console discovered at 127.0.0.1.
struct PreviewRig
{
    explicit PreviewRig(int port, bool simulator = false)
    {
        auto o = sessionRig.options();
        o.cambrelPreviewPort = port;
        session = sessionRig.make(o);
        DiscoveredDevice found;
        found.name = "Desk";
        found.address = "127.0.0.1";
        found.serialNo = "ZB0001";
        found.simulator = simulator;
        session->cambrelDevices->SetDeviceInfo(CambrelDevices::KeyOf(loopbackKey), found);
        live = std::make_unique<RTSPComponent>(*session, target, openGLSupported);
    }
    ~PreviewRig() { live.reset(); }

    void show() { live->shown.set(true); }
    RTSPComponent::StreamingThread& thread() { return *live->thread; }
    bool ended() { return pumpUntil([this] { return ! thread().isThreadRunning(); }, 60000); }

    SessionRig sessionRig;
    std::unique_ptr<TessivSession> session;
    Property_Base<BaseSessionInfo::UID> target { previewedConsole };
    Property_Base<bool> openGLSupported { true };
    std::unique_ptr<RTSPComponent> live;
};

RtspTestServer consolePeer(const juce::String& source = "testsrc2=size=320x240:rate=30")
{
    const auto account = CambrelPreview::consoleAccount();
    return RtspTestServer(account.first, account.second, source);
}

// Every line FFmpeg logs while it lives, at FFmpeg's most talkative level.
struct CapturedFfmpegLog
{
    CapturedFfmpegLog()
    {
        CambrelPreview::installLogFilter();
        previousLevel = av_log_get_level();
        av_log_set_level(AV_LOG_TRACE);
        CambrelPreview::setLogSink([this](int, const std::string& line) {
            std::lock_guard<std::mutex> l(lock);
            lines.push_back(line);
        });
    }
    ~CapturedFfmpegLog()
    {
        CambrelPreview::setLogSink({});
        av_log_set_level(previousLevel);
    }
    std::vector<std::string> all()
    {
        std::lock_guard<std::mutex> l(lock);
        return lines;
    }

    int previousLevel = 0;
    std::mutex lock;
    std::vector<std::string> lines;
};

} // namespace

TEST(LivePreviewAddress, IsBuiltOnlyFromANumericAddress)
{
    struct Case
    {
        const char* address;
        int port;
        const char* host; // nullptr: no address
    };
    const Case cases[] = {
        { "127.0.0.1", 5540, "127.0.0.1:5540/" },
        { "192.168.1.20", 5540, "192.168.1.20:5540/" },
        { "[::1]", 5540, "[::1]:5540/" },
        { "[fe80::1]", 8554, "[fe80::1]:8554/" },
        { "127.0.0.1", 0, nullptr },
        { "127.0.0.1", 65536, nullptr },
        { "", 5540, nullptr },
        { "console.local", 5540, nullptr },
        { "10.0.0.1@evil.example", 5540, nullptr },
        { "10.0.0.1/other", 5540, nullptr },
        { "10.0.0.1:80", 5540, nullptr },
        { " 10.0.0.1", 5540, nullptr },
        { "10.0.0.1 ", 5540, nullptr },
        { "010.0.0.1", 5540, nullptr },
        { "::1", 5540, nullptr },
        { "[::1", 5540, nullptr },
        { "[10.0.0.1]", 5540, nullptr },
    };
    const auto account = CambrelPreview::consoleAccount();
    for (const auto& c : cases)
    {
        const auto url = CambrelPreview::streamUrl(c.address, c.port);
        if (c.host == nullptr)
        {
            EXPECT_FALSE(url.has_value()) << "'" << c.address << "' port " << c.port;
            continue;
        }
        ASSERT_TRUE(url.has_value()) << c.address;
        EXPECT_EQ(*url, "rtsp://" + account.first + ":" + account.second + "@" + c.host) << c.address;
    }
}

TEST(LivePreviewAddress, LogLinesLoseEveryAccount)
{
    const std::pair<const char*, const char*> cases[] = {
        { "rtsp://name:secret@10.0.0.1:5540/: Server returned 401", "rtsp://10.0.0.1:5540/: Server returned 401" },
        { "opening 'rtsp://a:b@[::1]:5540/' now", "opening 'rtsp://[::1]:5540/' now" },
        { "two rtsp://a:b@h1/ and http://c:d@h2/x", "two rtsp://h1/ and http://h2/x" },
        { "no account rtsp://10.0.0.1:5540/ here", "no account rtsp://10.0.0.1:5540/ here" },
        { "mail a@b after rtsp://h/", "mail a@b after rtsp://h/" },
        { "rtsp://user:pw@host", "rtsp://host" },
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(CambrelPreview::redactAccounts(in), out) << in;
}

TEST(LivePreviewStream, PutsPicturesOfTheStreamsSizeAndFormatIntoTheSlot)
{
    const auto peer = consolePeer();
    ASSERT_EQ(peer.problem(), "");
    PreviewRig rig(peer.port());
    rig.show();
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().pictures > 0; }, 60000)) << "no picture came";
    EXPECT_TRUE(rig.thread().decoding);
    bool fullRange = true;
    AVFrame* picture = rig.thread().TakePicture(fullRange);
    ASSERT_NE(picture, nullptr);
    const juce::String ours = juce::String(picture->width) + "," + juce::String(picture->height) + ","
                              + av_get_pix_fmt_name((AVPixelFormat) picture->format);
    av_frame_free(&picture);
    EXPECT_FALSE(fullRange);

    int exitCode = -1;
    const auto probed = runTool({ "/usr/bin/ffprobe", "-v", "error", "-rtsp_transport", "tcp", "-select_streams", "v:0",
                                  "-show_entries", "stream=width,height,pix_fmt", "-of", "csv=p=0", peer.url() },
                                &exitCode, 120000);
    EXPECT_EQ(exitCode, 0);
    EXPECT_EQ(ours, probed.trim());
}

namespace {

// The UDP sockets this process holds: the inodes of its open sockets found in the kernel's UDP
// tables.
int udpSocketsOfThisProcess()
{
    std::set<std::string> ours;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
    {
        std::error_code failed;
        const auto target = std::filesystem::read_symlink(entry.path(), failed).string();
        if (! failed && target.rfind("socket:[", 0) == 0)
            ours.insert(target.substr(8, target.size() - 9));
    }
    int count = 0;
    for (const char* table : { "/proc/net/udp", "/proc/net/udp6" })
    {
        std::ifstream in(table);
        std::string line;
        std::getline(in, line);
        while (std::getline(in, line))
        {
            std::istringstream fields(line);
            std::string field;
            for (int i = 0; i < 10 && fields >> field; ++i) {}
            if (ours.count(field) != 0)
                ++count;
        }
    }
    return count;
}

} // namespace

// Over UDP a datagram lost on the way costs its picture: the thread asks for the packets inside
// the RTSP connection, which the console offers.
TEST(LivePreviewStream, TakesThePacketsInsideTheRtspConnectionAndEveryPictureWhole)
{
    const auto peer = consolePeer();
    ASSERT_EQ(peer.problem(), "");
    PreviewRig rig(peer.port());
    const int udpBefore = udpSocketsOfThisProcess();
    rig.show();
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().pictures >= 30; }, 60000)) << "30 pictures did not come";
    EXPECT_EQ(udpSocketsOfThisProcess(), udpBefore) << "the stream came over UDP";
    EXPECT_EQ(rig.thread().damagedPictures, 0);
}

TEST(LivePreviewStream, HidingStopsTheThreadAndShowingAgainRestartsIt)
{
    const auto peer = consolePeer();
    ASSERT_EQ(peer.problem(), "");
    PreviewRig rig(peer.port());
    rig.show();
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().pictures > 0; }, 60000));
    rig.live->shown.set(false);
    EXPECT_FALSE(rig.thread().isThreadRunning()) << "hiding waits for the thread";
    EXPECT_FALSE(rig.live->isVisible());
    EXPECT_FALSE(rig.thread().decoding);

    rig.show();
    EXPECT_TRUE(pumpUntil([&] { return rig.thread().runs == 2; }, 30000)) << "showing again started no run";
    const int before = rig.thread().pictures;
    EXPECT_TRUE(pumpUntil([&] { return rig.thread().pictures > before; }, 60000));
}

TEST(LivePreviewStream, TheEmptyTargetStopsTheThread)
{
    const auto peer = consolePeer();
    ASSERT_EQ(peer.problem(), "");
    PreviewRig rig(peer.port());
    rig.show();
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().decoding.load(); }, 60000));
    rig.target.set(BaseSessionInfo::noDevice);
    EXPECT_FALSE(rig.thread().isThreadRunning());
}

TEST(LivePreviewStream, ANotListeningConsoleEndsTheThread)
{
    PreviewRig rig(freePort());
    rig.show();
    EXPECT_EQ(rig.thread().GetHost(), "127.0.0.1");
    ASSERT_TRUE(rig.ended());
    EXPECT_EQ(rig.thread().runs, 1);
    EXPECT_EQ(rig.thread().pictures, 0);
    EXPECT_FALSE(rig.thread().decoding);
}

TEST(LivePreviewStream, AConsoleThatNeverAnswersIsLeftWhenTheOpenBudgetRunsOut)
{
    juce::StreamingSocket silent;
    ASSERT_TRUE(silent.createListener(0, "127.0.0.1"));
    PreviewRig rig(silent.getBoundPort());
    rig.sessionRig.clock.advance(7);
    rig.show();
    // The thread has taken the time just before it connects: it waits in the open now.
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().openStartedMs == 7; }, 30000));
    rig.sessionRig.clock.advance(RTSPComponent::openBudgetMs);
    for (int i = 0; i < 5; ++i)
        pumpMessages(20);
    EXPECT_TRUE(rig.thread().isThreadRunning()) << "the budget is not over yet";
    rig.sessionRig.clock.advance(1);
    EXPECT_TRUE(rig.ended()) << "the open outlived its budget";
    EXPECT_EQ(rig.thread().pictures, 0);
}

TEST(LivePreviewStream, ASimulatorOrAnUnknownConsoleStartsNothing)
{
    struct Case
    {
        const char* what;
        bool simulator;
        BaseSessionInfo::UID target;
    };
    const Case cases[] = {
        { "a simulator", true, previewedConsole },
        { "a console discovery does not know", false, { BaseSessionInfo::Cambrel, 0x0A000001u } },
        { "a microphone", false, { BaseSessionInfo::Quillo, 3 } },
        { "no device", false, BaseSessionInfo::noDevice },
    };
    for (const auto& c : cases)
    {
        PreviewRig rig(freePort(), c.simulator);
        rig.target.set(c.target);
        rig.show();
        EXPECT_FALSE(rig.thread().isThreadRunning()) << c.what;
        EXPECT_EQ(rig.thread().runs, 0) << c.what;
    }
}

TEST(LivePreviewStream, ARefusedAccountEndsTheThreadAndNoLogLineHoldsTheAccount)
{
    const auto account = CambrelPreview::consoleAccount();
    RtspTestServer peer(account.first, "otherpwd");
    ASSERT_EQ(peer.problem(), "");
    CapturedFfmpegLog log;
    PreviewRig rig(peer.port());
    rig.show();
    ASSERT_TRUE(rig.ended());
    EXPECT_EQ(rig.thread().pictures, 0);
    const auto lines = log.all();
    EXPECT_FALSE(lines.empty()) << "FFmpeg logged nothing at its trace level";
    for (const auto& line : lines)
    {
        EXPECT_EQ(line.find(account.second), std::string::npos) << line;
        EXPECT_EQ(line.find(account.first + ":"), std::string::npos) << line;
    }
}

TEST(LivePreviewStream, AConsoleThatAnswersAtOnceAndSendsItsPicturesAfterTheOpenBudgetIsDecoded)
{
    const auto account = CambrelPreview::consoleAccount();
    RtspTestServer peer(account.first, account.second, "testsrc2=size=320x240:rate=30", 0, RtspTestServer::Start::late);
    ASSERT_EQ(peer.problem(), "");
    PreviewRig rig(peer.port());
    rig.show();
    // Once the console has answered, the decoder waits for the stream's pictures.
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().decoding || ! rig.thread().isThreadRunning(); }, 60000));
    ASSERT_TRUE(rig.thread().decoding) << "the thread did not decode once the console answered; the peer says "
                                       << peer.lateStatus();
    // The first picture comes after the open budget.
    rig.sessionRig.clock.advance(RTSPComponent::openBudgetMs + 1);
    const auto budgetOver = rig.sessionRig.clock.nowMs();
    ASSERT_TRUE(pumpUntil([&] { return rig.thread().lastAskedMs >= budgetOver || ! rig.thread().isThreadRunning(); }));
    EXPECT_TRUE(rig.thread().isThreadRunning()) << "the thread gave up the stream before its pictures came";
    EXPECT_EQ(rig.thread().pictures, 0);
    ASSERT_TRUE(peer.startStream());
    EXPECT_TRUE(pumpUntil([&] { return rig.thread().pictures > 0 || ! rig.thread().isThreadRunning(); }, 60000));
    EXPECT_GT(rig.thread().pictures, 0) << "no picture came; the thread " << (rig.thread().isThreadRunning() ? "runs" : "ended")
                                        << ", the peer says " << peer.lateStatus();
    EXPECT_EQ(rig.thread().runs, 1);
}
