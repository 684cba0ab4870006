// The whole application and a video console on the network, as a user meets them: the real
// application object and its main window under openbox, discovery pointed at the loopback, the
// simulated console running as a program of its own (or a responder whose console refuses its
// control connection), the update service a real HTTPS server, and the clicks xdotool's.
#include "app/LoopbackConsoleNetwork.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "session/TessivSession.h"
#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "support/OwnDisplay.h"
#include "support/ToolProcess.h"
#include "support/XWindows.h"
#include "ui/shell/DeviceListPanel.h"
#include "ui/shell/SidebarPanel.h"
#include "update/UpdateTables.h"
#include "videoconsole/Cambrel.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace tessiv::test;

namespace {

// A TCP port on 127.0.0.1 that was free a moment ago.
int freeConsoleTcpPort()
{
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a {};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t n = sizeof(a);
    int port = 0;
    if (::bind(s, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::getsockname(s, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        port = ntohs(a.sin_port);
    ::close(s);
    return port;
}

// The application on fake machine services, but for the network; its video consoles looked for
// on 127.0.0.1 at `discoveryPort` and reached at `oscPort`.
struct ConsoleOnScreenRig
{
    juce::TemporaryFile work;
    juce::File settingsFolder = work.getFile().getChildFile("settings");

    ConsoleOnScreenRig() { settingsFolder.createDirectory(); }
    ~ConsoleOnScreenRig() { work.getFile().deleteRecursively(); }

    // Names the update service in the settings, with the authority to trust for it.
    void useService(const HttpsTestServer& server)
    {
        juce::XmlElement root("PROPERTIES");
        for (const auto& [key, value] : { std::pair<const char*, juce::String> { "UpdateServer", server.baseAddress() },
                                          { "UpdateServerCertificates", server.authorityFile().getFullPathName() } })
        {
            auto* e = root.createNewChildElement("VALUE");
            e->setAttribute("name", key);
            e->setAttribute("val", value);
        }
        root.writeTo(settingsFolder.getChildFile("Tessiv.settings"));
    }

    AppPlatform platform(int discoveryPort, int oscPort, std::shared_ptr<platform::HttpClient> http)
    {
        AppPlatform p;
        p.locks = std::make_shared<platform::FakeInterProcessLocks>();
        p.fonts = std::make_shared<platform::FakeInstalledFonts>(juce::StringArray {
            "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B", "QUOR Noto Sans CJK SC R", "QUOR Noto Sans CJK SC B" });
        p.power = std::make_shared<platform::FakePowerNotifications>();
        p.http = std::move(http);
        p.settingsFolder = settingsFolder;
        p.firmwareFolder = work.getFile().getChildFile("firmware");
        p.ownLockWaitMs = 0;
        p.quit = [] {};
        auto interfaces = std::make_shared<platform::FakeNetworkInterfaces>();
        interfaces->interfaces = { loopbackInterface() };
        p.networkInterfaces = interfaces;
        p.consoleDiscoveryTargets = { "127.0.0.1" };
        p.consoleDiscoveryPort = discoveryPort;
        p.adjustEngine = [oscPort](TessivEngineOptions& o) { o.session.cambrelOsc.port = oscPort; };
        return p;
    }
};

const BaseSessionInfo::UID loopbackConsole { BaseSessionInfo::Cambrel, platform::parseIpv4("127.0.0.1") };

// The tile of `uid` in the window's device list; null while there is none.
DeviceComponent* consoleTile(MainComponent& content, BaseSessionInfo::UID uid)
{
    for (auto* tile : content.sidebar->deviceList->GetTiles())
        if (tile->uid == uid)
            return tile;
    return nullptr;
}

Cambrel* consoleModel(TessivEngine& engine, BaseSessionInfo::UID uid)
{
    return dynamic_cast<Cambrel*>(engine.session->FindDevice(uid).model.get());
}

} // namespace

TEST(VideoConsoleOnScreen, AConsoleFoundAfterTheWindowConnectsFromItsTileAndItsManifestIsTaken)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";
    ConsoleOnScreenRig rig;

    // The update service offers video console firmware 1.9.0.950 and works fully with consoles
    // from 1.1.0.100 on.
    const auto served = rig.work.getFile().getChildFile("served");
    served.getChildFile("zbl").createDirectory();
    served.getChildFile("zbl/zbl-update-manifest.json")
        .replaceWithText(R"({"master-version": {"full-version": "1.9.0.950", "full-URL": "", "full-md5": ""},)"
                         R"( "minimum-version-tessiv": {"full-version": "1.1.0.100"}})");
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    rig.useService(server);

    const int discoveryPort = ToolProcess::freeUdpPort();
    const int oscPort = freeConsoleTcpPort();
    ASSERT_GT(oscPort, 0);
    TessivApplication app(rig.platform(discoveryPort, oscPort, platform::makeCurlHttpClient()));
    app.initialise({});
    ASSERT_FALSE(app.startupError.has_value());
    auto* window = app.getMainWindow();
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<MainComponent*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    auto& engine = *app.getEngine();
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window); }));

    // The console's manifest was asked for and taken.
    EXPECT_TRUE(server.requests().contains("/zbl/zbl-update-manifest.json")) << server.requests().joinIntoString(" ");
    EXPECT_EQ(minimumCambrelVersion, "1.1.0.100");
    EXPECT_EQ(engine.session->cambrelUpdater->versions[0], "1.9.0.950");

    // The console comes once the window is up.
    EXPECT_EQ(consoleTile(*content, loopbackConsole), nullptr);
    ToolProcess console({ TESSIV_SIMULATED_VIDEO_CONSOLE, "--address", "127.0.0.1", "--discovery-port",
                          std::to_string(discoveryPort), "--osc-port", std::to_string(oscPort), "--name",
                          "Studio Desk", "--serial", "ZBL-0042" });
    ASSERT_TRUE(console.started());
    ASSERT_NE(console.read(20000).find("listening"), std::string::npos) << "the console program did not start";
    ASSERT_TRUE(pollWhilePumping([&] { return consoleTile(*content, loopbackConsole) != nullptr; }))
        << "the console got no tile";
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(*window); }));

    // A click on its tile chooses it and connects it; the console's layouts lift the overlay.
    x.click(*consoleTile(*content, loopbackConsole));
    ASSERT_TRUE(pollWhilePumping([&] { return engine.currentDevice.get() == loopbackConsole; }))
        << "the click did not arrive";
    auto& link = engine.session->FindDevice(loopbackConsole).info.cambrelInfo;
    ASSERT_TRUE(pollWhilePumping([&] { return link.linkConnected.get(); })) << "the console did not connect";
    EXPECT_TRUE(pollWhilePumping([&] { return ! content->syncingOverlay->isVisible(); }));
    EXPECT_TRUE(content->syncingOverlay->errorText.get().isEmpty());

    // A media report nested a hundred thousand deep (JUCE's JSON parser ran out of stack on it)
    // is taken as no value, and the window goes on.
    auto* model = consoleModel(engine, loopbackConsole);
    ASSERT_NE(model, nullptr);
    ASSERT_TRUE(console.signal(SIGUSR1));
    ASSERT_EQ(console.read(20000), "sent deep media metadata\n");
    ASSERT_TRUE(pollWhilePumping([&] { return model->mediaMetaData.get().count("deep") == 1; }))
        << "the report did not arrive";
    EXPECT_TRUE(model->mediaMetaData.get().at("deep").isVoid());
    EXPECT_TRUE(pollWhilePumping([&] { return x.settled(*window); }));

    app.shutdown();
}

TEST(VideoConsoleOnScreen, AConsoleThatRefusesItsConnectionShowsTheFailureAndTheRetry)
{
    if (! runOnOwnDisplay(true))
        return;
    XWindows x;
    ASSERT_TRUE(x.xdotool.isNotEmpty() && x.xwininfo.isNotEmpty()) << "xdotool and x11-utils (scripts/packages.txt)";
    ConsoleOnScreenRig rig;
    LoopbackConsoleNetwork network;

    // Its control port takes no connection.
    TessivApplication app(
        rig.platform(network.responder.port(), closedPort(), std::make_shared<platform::FakeHttpClient>()));
    app.initialise({});
    ASSERT_FALSE(app.startupError.has_value());
    auto* window = app.getMainWindow();
    ASSERT_NE(window, nullptr);
    auto* content = dynamic_cast<MainComponent*>(window->getContentComponent());
    ASSERT_NE(content, nullptr);
    auto& engine = *app.getEngine();
    ASSERT_TRUE(pollWhilePumping([&] { return x.mapped(*window); }));

    network.answerAs("Refusing Desk", "ZBL-0043");
    ASSERT_TRUE(pollWhilePumping([&] { return consoleTile(*content, loopbackConsole) != nullptr; }));
    ASSERT_TRUE(pollWhilePumping([&] { return x.settled(*window); }));
    x.click(*consoleTile(*content, loopbackConsole));
    ASSERT_TRUE(pollWhilePumping([&] { return engine.currentDevice.get() == loopbackConsole; }))
        << "the click did not arrive";

    // Synchronising while the connection is refused, and until the watchdog's time is up.
    auto& overlay = *content->syncingOverlay;
    auto* model = consoleModel(engine, loopbackConsole);
    ASSERT_NE(model, nullptr);
    EXPECT_TRUE(overlay.isVisible());
    ASSERT_TRUE(pollWhilePumping([&] { return ! model->isConnecting(); }));
    EXPECT_TRUE(overlay.errorText.get().isEmpty());
    EXPECT_FALSE(overlay.errorLabel.isVisible());

    // The watchdog's tick: the failure, named as the refusal it was, and the retry show.
    model->timerCallback();
    EXPECT_EQ(overlay.errorText.get(), Cambrel::refusedText);
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_TRUE(overlay.errorLabel.isVisible());
    ASSERT_TRUE(overlay.retryButton.isShowing());

    // The retry asks again, and the overlay is back to synchronising.
    x.click(overlay.retryButton);
    ASSERT_TRUE(pollWhilePumping([&] { return overlay.errorText.get().isEmpty(); })) << "the retry did not arrive";
    EXPECT_TRUE(model->isWaitingForLayouts());
    EXPECT_TRUE(overlay.isVisible());
    EXPECT_FALSE(engine.session->FindDevice(loopbackConsole).info.cambrelInfo.linkConnected.get());

    app.shutdown();
}
