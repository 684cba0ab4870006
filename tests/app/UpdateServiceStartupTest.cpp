// Start-up and the update service: the manifests are fetched at the same time within one
// budget, read in their own order, and only from a service that is named and spoken to over
// https; a service that is down, silent or talking nonsense never keeps the window from opening
// for longer than the budget. Real HTTPS servers on 127.0.0.1, and fakes where the order of
// answers or the clock must be chosen.
#include "app/LoopbackConsoleNetwork.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "session/TessivSession.h"
#include "support/Alerts.h"
#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "update/FirmwareDataOTA.h"
#include "update/TessivAppUpdater.h"
#include "update/UpdateServer.h"
#include "update/UpdateTables.h"
#include "videoconsole/update/CambrelFirmwareUpdater.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <chrono>
#include <condition_variable>

using namespace tessiv::test;

namespace {

const juce::StringArray manifestPaths { "quor-devices-manifest.json", "manifest.json", "bravix-mini-manifest.json",
                                        "zbl/zbl-update-manifest.json" };

// A devices manifest offering 2.1.0, downloaded from `downloadAddress` (as manifests write it: no scheme).
juce::String newerManifest(const juce::String& downloadAddress)
{
    return R"({"tessiv-manifest": {")" + juce::String(TessivAppUpdater::platformKey)
           + R"(": {"main-version": {"update-version": "2.1.0", "download-URL": ")" + downloadAddress + R"("}}}})";
}

const juce::String generalManifest = R"({"general": true})";
const juce::String miniManifest = R"({"mini": true})";
// The video console's: firmware 1.9.0.950 on its first channel, and the oldest version the
// application works with fully.
const juce::String videoConsoleManifest =
    R"({"master-version": {"full-version": "1.9.0.950", "full-URL": "updates.test/zbl/1.9.0.950.fwupd",)"
    R"( "full-md5": "00112233445566778899aabbccddeeff"}, "minimum-version-tessiv": {"full-version": "1.4.0.900"}})";

// A clock that only moves when told to, from any thread.
class SharedClock final : public platform::Clock
{
public:
    std::int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms; }
    void advance(std::int64_t ms) { now += ms; }

private:
    std::atomic<std::int64_t> now { 0 };
};

// Holds every request until all the addresses of `answerOrder` have been asked for, then
// answers them one after the other in that order (a body from `bodies`, else 404), unless it
// is told to hold them until release(). A request kept waiting ten seconds gets 503, so that a
// client asking one address after the other fails instead of waiting for ever.
class GatheringHttpClient final : public platform::HttpClient
{
public:
    std::map<juce::String, juce::String> bodies;
    std::vector<juce::String> answerOrder;
    bool holdUntilReleased = false;
    // Called once, on the thread of the request that completes the set.
    std::function<void()> onAllArrived;

    platform::HttpResponse get(const juce::String& url, const platform::HttpOptions& options) override
    {
        std::unique_lock<std::mutex> hold(lock);
        requests.push_back({ url, options });
        if (allArrived() && onAllArrived)
            onAllArrived();
        changed.notify_all();

        const auto position = std::find(answerOrder.begin(), answerOrder.end(), url) - answerOrder.begin();
        const bool turnCame = changed.wait_for(hold, std::chrono::seconds(10), [&] {
            return allArrived() && (! holdUntilReleased || released) && answered == position;
        });
        platform::HttpResponse response;
        if (! turnCame)
            response.status = 503;
        else if (auto body = bodies.find(url); body != bodies.end())
        {
            response.status = 200;
            response.body.append(body->second.toRawUTF8(), body->second.getNumBytesAsUTF8());
        }
        else
            response.status = 404;
        if (turnCame)
            ++answered;
        ++returned;
        changed.notify_all();
        return response;
    }

    // Start-up downloads nothing into files.
    platform::HttpResponse download(const juce::String&, const platform::HttpOptions&, platform::HttpSink&,
                                    const std::atomic<bool>&) override
    {
        ADD_FAILURE() << "start-up downloaded a file";
        return { 0, {}, "not served" };
    }

    void release()
    {
        const std::lock_guard<std::mutex> hold(lock);
        released = true;
        changed.notify_all();
    }

    // Waits (ten seconds at most) until `count` requests have been answered.
    bool waitUntilReturned(int count)
    {
        std::unique_lock<std::mutex> hold(lock);
        return changed.wait_for(hold, std::chrono::seconds(10), [&] { return returned >= count; });
    }

    std::vector<platform::FakeHttpClient::Request> recorded()
    {
        const std::lock_guard<std::mutex> hold(lock);
        return requests;
    }

private:
    bool allArrived() const
    {
        for (const auto& url : answerOrder)
            if (std::none_of(requests.begin(), requests.end(), [&](const auto& r) { return r.url == url; }))
                return false;
        return true;
    }

    std::mutex lock;
    std::condition_variable changed;
    std::vector<platform::FakeHttpClient::Request> requests;
    bool released = false;
    std::ptrdiff_t answered = 0;
    int returned = 0;
};

class UpdateServiceStartup : public ::testing::Test
{
protected:
    juce::TemporaryFile work;
    juce::File served, settingsFolder;
    int quits = 0;
    // Video consoles are looked for on 127.0.0.1 only.
    tessiv::test::LoopbackConsoleNetwork network;

    void SetUp() override
    {
        served = work.getFile().getChildFile("served");
        settingsFolder = work.getFile().getChildFile("settings");
        served.createDirectory();
        settingsFolder.createDirectory();
        appUpdateDownloadUrl = {};
        // What earlier tests left queued (the callbacks of their alerts) is delivered now, before
        // this test's application exists.
        pumpMessages();
    }

    void TearDown() override
    {
        while (auto* alert = findAlert())
            delete alert;
        work.getFile().deleteRecursively();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // Names the update service in the settings (none: the built-in one), and a file of
    // authorities to trust for it.
    void pointSettingsAt(const juce::String& base, const juce::File& authority = {})
    {
        juce::XmlElement root("PROPERTIES");
        auto add = [&root](const char* key, const juce::String& value) {
            auto* e = root.createNewChildElement("VALUE");
            e->setAttribute("name", key);
            e->setAttribute("val", value);
        };
        if (base.isNotEmpty())
            add("UpdateServer", base);
        if (authority != juce::File())
            add("UpdateServerCertificates", authority.getFullPathName());
        root.writeTo(settingsFolder.getChildFile("Tessiv.settings"));
    }

    // Fakes for everything but the network, which is `http` (real curl unless given).
    AppPlatform platform(std::shared_ptr<platform::HttpClient> http = platform::makeCurlHttpClient())
    {
        AppPlatform p;
        p.locks = std::make_shared<platform::FakeInterProcessLocks>();
        p.fonts = std::make_shared<platform::FakeInstalledFonts>(
            juce::StringArray { "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B", "QUOR Noto Sans CJK SC R",
                                "QUOR Noto Sans CJK SC B" });
        p.power = std::make_shared<platform::FakePowerNotifications>();
        p.http = std::move(http);
        p.settingsFolder = settingsFolder;
        p.ownLockWaitMs = 0;
        p.downloadOptions.connectTimeoutMs = 500;
        p.downloadOptions.totalTimeoutMs = 1500;
        p.quit = [this] { ++quits; };
        network.applyTo(p);
        return p;
    }

    struct Outcome
    {
        bool windowOpened = false, offered = false;
        juce::String devices, general, mini;
        // The video console updater's first channel and the oldest console version taken.
        juce::String consoleFirmware, consoleMinimum;
    };

    // Starts the application, checks that it started, and tells what it read.
    Outcome start(AppPlatform p)
    {
        TessivApplication app(std::move(p));
        app.initialise({});
        EXPECT_FALSE(app.startupError.has_value());
        Outcome o;
        o.windowOpened = app.getMainWindow() != nullptr && app.getMainWindow()->isVisible();
        o.offered = app.getAppUpdater() != nullptr && app.getAppUpdater()->updateWanted;
        if (auto* data = app.getFirmwareData())
        {
            o.devices = data->devicesManifest;
            o.general = data->consoleManifest;
            o.mini = data->compactConsoleManifest;
        }
        if (auto* engine = app.getEngine(); engine != nullptr && engine->session->cambrelUpdater != nullptr)
            o.consoleFirmware = engine->session->cambrelUpdater->versions[0];
        o.consoleMinimum = minimumCambrelVersion;
        app.shutdown();
        return o;
    }

    void serveManifests(const juce::File& dir, const juce::String& devices)
    {
        dir.getChildFile("quor-devices-manifest.json").replaceWithText(devices);
        dir.getChildFile("manifest.json").replaceWithText(generalManifest);
        dir.getChildFile("bravix-mini-manifest.json").replaceWithText(miniManifest);
        dir.getChildFile("zbl").createDirectory();
        dir.getChildFile("zbl/zbl-update-manifest.json").replaceWithText(videoConsoleManifest);
    }
};

juce::String hostAndPort(const juce::String& baseAddress)
{
    return baseAddress.fromFirstOccurrenceOf("https://", false, false).upToFirstOccurrenceOf("/", false, false);
}

} // namespace

TEST_F(UpdateServiceStartup, TheManifestsAreFetchedTogetherAndReadInTheirOrder)
{
    // The server answers none of them before all four are open.
    HttpsTestServer server(served, 4);
    ASSERT_TRUE(server.isReady());
    const auto manifest = newerManifest(hostAndPort(server.baseAddress()) + "/downloads/tessiv-2.1.0.tar.gz");
    serveManifests(served, manifest);
    pointSettingsAt(server.baseAddress(), server.authorityFile());

    auto p = platform();
    // Generous limits: a loaded machine must not make this fail.
    p.downloadOptions.connectTimeoutMs = p.downloadOptions.totalTimeoutMs = 10000;
    p.manifestBudgetMs = 10000;
    const auto o = start(std::move(p));

    EXPECT_TRUE(o.windowOpened);
    EXPECT_EQ(o.devices, manifest);
    EXPECT_EQ(o.general, generalManifest);
    EXPECT_EQ(o.mini, miniManifest);
    EXPECT_TRUE(o.offered);
    EXPECT_EQ(appUpdateDownloadUrl, server.baseAddress() + "downloads/tessiv-2.1.0.tar.gz");
    // The video console updater took its manifest: the versions it offers and the oldest
    // console version the application works with fully.
    EXPECT_EQ(o.consoleFirmware, "1.9.0.950");
    EXPECT_EQ(o.consoleMinimum, "1.4.0.900");
    auto requests = server.requests();
    requests.sort(false);
    EXPECT_EQ(requests, (juce::StringArray { "/bravix-mini-manifest.json", "/manifest.json",
                                             "/quor-devices-manifest.json", "/zbl/zbl-update-manifest.json" }));
}

TEST_F(UpdateServiceStartup, ResultsAreUsedInTheManifestsOrderWhateverOrderTheyArriveIn)
{
    const juce::String base = "https://updates.test/tessiv/";
    const auto manifest = newerManifest("updates.test/downloads/tessiv.tar.gz");
    const std::vector<std::vector<int>> orders = { { 2, 1, 0 }, { 1, 2, 0 }, { 0, 2, 1 }, { 0, 1, 2 } };
    for (const auto& order : orders)
    {
        SCOPED_TRACE(juce::String(order[0]) + juce::String(order[1]) + juce::String(order[2]));
        auto http = std::make_shared<GatheringHttpClient>();
        http->bodies = { { base + manifestPaths[0], manifest },
                         { base + manifestPaths[1], generalManifest },
                         { base + manifestPaths[2], miniManifest } };
        for (int i : order)
            http->answerOrder.push_back(base + manifestPaths[i]);
        pointSettingsAt(base);

        const auto o = start(platform(http));
        EXPECT_TRUE(o.windowOpened);
        EXPECT_EQ(o.devices, manifest);
        EXPECT_EQ(o.general, generalManifest);
        EXPECT_EQ(o.mini, miniManifest);
        EXPECT_TRUE(o.offered);
    }
}

TEST_F(UpdateServiceStartup, ASilentServiceHoldsStartUpForTheBudgetAtMostWithTheDefaultLimits)
{
    const juce::String base = "https://updates.test/tessiv/";
    pointSettingsAt(base);
    SharedClock clock;
    auto http = std::make_shared<GatheringHttpClient>();
    for (const auto& path : manifestPaths)
        http->answerOrder.push_back(base + path);
    http->holdUntilReleased = true;
    const int budget = AppPlatform().manifestBudgetMs;
    // Once all four are asked for, the budget passes and nothing has come back.
    http->onAllArrived = [&] { clock.advance(budget); };

    AppPlatform p = platform(http);
    p.downloadOptions = {};
    p.clock = &clock;
    const auto o = start(std::move(p));

    EXPECT_LE(budget, 2000);
    EXPECT_TRUE(o.windowOpened);
    EXPECT_FALSE(o.offered);
    EXPECT_EQ(o.devices + o.general + o.mini, "");
    EXPECT_EQ(o.consoleFirmware, "");
    EXPECT_EQ(o.consoleMinimum, UpdateTables::defaultMinimumCambrelVersion);

    // Every request was given limits within the budget, so none outlives it by much; the video
    // console updater asked for nothing of its own.
    const auto requests = http->recorded();
    EXPECT_EQ(requests.size(), 4u);
    for (const auto& r : requests)
    {
        SCOPED_TRACE(r.url);
        EXPECT_LE(r.options.connectTimeoutMs, budget);
        EXPECT_LE(r.options.totalTimeoutMs, budget);
    }

    // The late answers end their threads and change nothing.
    http->release();
    EXPECT_TRUE(http->waitUntilReturned(4));
}

TEST_F(UpdateServiceStartup, ServiceProblemsOfferNoUpdateAndStillOpenTheWindow)
{
    struct Case
    {
        const char* name;
        std::function<juce::String(const juce::File& served)> prepare; // returns the base address
        bool trustAuthority;
    };

    std::unique_ptr<HttpsTestServer> https;
    std::unique_ptr<SilentServer> silent;
    std::unique_ptr<SilentTlsServer> silentTls;
    const std::vector<Case> cases = {
        { "service down",
          [](const juce::File&) { return "https://127.0.0.1:" + juce::String(closedPort()) + "/"; }, false },
        { "service accepts and never answers",
          [&](const juce::File&) {
              silent = std::make_unique<SilentServer>();
              return silent->isReady() ? silent->baseAddress() : juce::String();
          },
          false },
        { "service completes the handshake and never answers",
          [&](const juce::File& dir) {
              silentTls = std::make_unique<SilentTlsServer>(dir);
              return silentTls->isReady() ? silentTls->baseAddress() : juce::String();
          },
          true },
        { "malformed manifest",
          [&](const juce::File& dir) {
              dir.getChildFile("quor-devices-manifest.json").replaceWithText("{\"tessiv-manifest\": {\"");
              https = std::make_unique<HttpsTestServer>(dir);
              return https->isReady() ? https->baseAddress() : juce::String();
          },
          true },
        { "manifests missing (404)",
          [&](const juce::File& dir) {
              https = std::make_unique<HttpsTestServer>(dir);
              return https->isReady() ? https->baseAddress() : juce::String();
          },
          true },
        { "certificate not trusted",
          [&](const juce::File& dir) {
              https = std::make_unique<HttpsTestServer>(dir);
              dir.getChildFile("quor-devices-manifest.json")
                  .replaceWithText(newerManifest(hostAndPort(https->baseAddress()) + "/tessiv.tar.gz"));
              return https->isReady() ? https->baseAddress() : juce::String();
          },
          false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto dir = served.getChildFile(juce::String(c.name).replaceCharacter(' ', '-'));
        dir.createDirectory();
        const auto base = c.prepare(dir);
        ASSERT_TRUE(base.isNotEmpty());
        const auto authority = ! c.trustAuthority ? juce::File()
                             : https               ? https->authorityFile()
                             : silentTls           ? silentTls->authorityFile()
                                                   : juce::File();
        pointSettingsAt(base, authority);
        const auto o = start(platform());
        EXPECT_TRUE(o.windowOpened);
        EXPECT_FALSE(o.offered);
        if (silentTls)
        {
            // The handshakes completed: the wait was for an answer.
            EXPECT_TRUE(pumpUntil([&] { return silentTls->handshakes() == 4; }, 10000)) << silentTls->handshakes();
        }
        https.reset();
        silent.reset();
        silentTls.reset();
    }
}

TEST_F(UpdateServiceStartup, WithoutANamedHttpsServiceNothingIsAskedAndARefusalIsShown)
{
    struct Case
    {
        const char* name;
        juce::String setting; // empty: none, the built-in address
        bool asked;
        bool refused;
    };
    const bool builtInIsNone = juce::String(TESSIV_TEST_UPDATE_BASE_URL).containsIgnoreCase(".invalid/");
    const Case cases[] = {
        { "no setting: the built-in address", {}, ! builtInIsNone, false },
        { "a host under .invalid", "https://updates.tessiv.invalid/", false, false },
        { "under .INVALID., with a port", "https://Updates.Example.INVALID.:8443/tessiv/", false, false },
        { "plain http", "http://updates.test/tessiv/", false, true },
        { "ftp", "ftp://updates.test/tessiv/", false, true },
        { "https", "https://updates.test/tessiv/", true, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        auto http = std::make_shared<platform::FakeHttpClient>();
        pointSettingsAt(c.setting);
        int ownQuits = 0;
        auto p = platform(http);
        p.quit = [&] { ++ownQuits; };
        TessivApplication app(std::move(p));
        app.initialise({});

        EXPECT_FALSE(app.startupError.has_value());
        ASSERT_NE(app.getMainWindow(), nullptr);
        EXPECT_TRUE(app.getMainWindow()->isVisible());
        EXPECT_EQ(http->requested.size(), c.asked ? 4 : 0);

        auto* alert = findAlert();
        EXPECT_EQ(alert != nullptr, c.refused);
        if (alert != nullptr)
        {
            EXPECT_EQ(alert->getName(), TessivApplication::updateServiceTitle);
            EXPECT_TRUE(alert->getDescription().contains("\"" + c.setting + "\"")) << alert->getDescription();
            // Dismissing it lets the application run on.
            alert->triggerButtonClick("OK");
            EXPECT_TRUE(pumpUntil([] { return findAlert() == nullptr; }));
            EXPECT_EQ(ownQuits, 0);
            EXPECT_TRUE(app.getMainWindow()->isVisible());
        }
        app.shutdown();
    }
}

TEST_F(UpdateServiceStartup, AnUpdateIsOfferedOnlyFromTheServicesOwnHostAndPort)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    pointSettingsAt(server.baseAddress(), server.authorityFile());
    const auto own = hostAndPort(server.baseAddress());
    const auto port = own.fromLastOccurrenceOf(":", false, false);

    struct Case
    {
        juce::String downloadAddress;
        bool offered;
    };
    const Case cases[] = {
        { own + "/downloads/tessiv.tar.gz", true },
        { "downloads.example/tessiv.tar.gz", false },
        { "127.0.0.1:" + juce::String(closedPort()) + "/tessiv.tar.gz", false },
        { "localhost:" + port + "/tessiv.tar.gz", false },
        { own + "@downloads.example/tessiv.tar.gz", false },
        { "http://" + own + "/tessiv.tar.gz", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.downloadAddress);
        serveManifests(served, newerManifest(c.downloadAddress));
        appUpdateDownloadUrl = {};
        const auto o = start(platform());
        EXPECT_TRUE(o.windowOpened);
        EXPECT_EQ(o.offered, c.offered);
        EXPECT_EQ(appUpdateDownloadUrl, c.offered ? "https://" + c.downloadAddress : "");
    }
}

TEST(UpdateServer, TakesDownloadAddressesOnlyOnItsHostAndPortOverHttps)
{
    auto http = std::make_shared<platform::FakeHttpClient>();
    const UpdateServer server(http, "https://Updates.test:8443/tessiv/", {});
    struct Case
    {
        const char* manifestValue;
        const char* address; // empty: refused
    };
    const Case cases[] = {
        { "updates.test:8443/downloads/tessiv.tar.gz", "https://updates.test:8443/downloads/tessiv.tar.gz" },
        { "UPDATES.TEST:8443/a.tar.gz", "https://UPDATES.TEST:8443/a.tar.gz" },
        { "updates.test:8443", "https://updates.test:8443" },
        { "updates.test/a.tar.gz", "" },
        { "updates.test:443/a.tar.gz", "" },
        { "updates.test:08443x/a.tar.gz", "" },
        { "evil.test:8443/a.tar.gz", "" },
        { "updates.test.evil.test:8443/a.tar.gz", "" },
        { "updates.test:8443@evil.test/a.tar.gz", "" },
        { "user@updates.test:8443/a.tar.gz", "" },
        { "evil.test/updates.test:8443/a.tar.gz", "" },
        { "updates.test:8443\\@evil.test/a.tar.gz", "" },
        { "https://updates.test:8443/a.tar.gz", "" },
        { "http://updates.test:8443/a.tar.gz", "" },
        { "updates.test:8443/a b.tar.gz", "" },
        { "updates.test:8443/a\n.tar.gz", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(server.DownloadAddress(c.manifestValue), c.address) << c.manifestValue;

    const UpdateServer defaultPort(http, "https://updates.test/tessiv/", {});
    EXPECT_EQ(defaultPort.DownloadAddress("updates.test/a.tar.gz"), "https://updates.test/a.tar.gz");
    EXPECT_EQ(defaultPort.DownloadAddress("updates.test:443/a.tar.gz"), "https://updates.test:443/a.tar.gz");
    EXPECT_EQ(defaultPort.DownloadAddress("updates.test:8443/a.tar.gz"), "");

    const UpdateServer v6(http, "https://[::1]:8443/", {});
    EXPECT_EQ(v6.DownloadAddress("[::1]:8443/a.tar.gz"), "https://[::1]:8443/a.tar.gz");
    EXPECT_EQ(v6.DownloadAddress("[::2]:8443/a.tar.gz"), "");

    const UpdateServer none(http, "https://updates.tessiv.invalid/", {});
    EXPECT_EQ(none.DownloadAddress("updates.tessiv.invalid/a.tar.gz"), "");
}

TEST(UpdateServer, KnowsWhenThereIsNoServiceAndAsksNothingThen)
{
    struct Case
    {
        const char* base;
        bool service;
    };
    const Case cases[] = {
        { "https://updates.test/tessiv/", true },
        { "https://127.0.0.1:8443/", true },
        { "https://[::1]/", true },
        { "https://updates.tessiv.invalid/", false },
        { "https://invalid/", false },
        { "https://a.b.INVALID.:8443/x/", false },
        { "https://invalid.test/", true },
        { "https://updates.invalidate.test/", true },
        { "http://updates.test/", false },
        { "", false },
        { "https://", false },
        { "https://:8443/", false },
    };
    for (const auto& c : cases)
    {
        auto http = std::make_shared<platform::FakeHttpClient>();
        const UpdateServer server(http, c.base, {});
        EXPECT_EQ(server.HasService(), c.service) << c.base;
        server.DownloadText("manifest.json");
        server.DownloadTexts(manifestPaths, 2000);
        EXPECT_EQ(http->requested.size(), c.service ? 5 : 0) << c.base;
    }
}

TEST(UpdateServer, EachDownloadHasItsOwnLimitsCutToTheBudget)
{
    struct Case
    {
        int connect, total, budget;
        int expectedConnect, expectedTotal;
    };
    const Case cases[] = {
        { 3000, 10000, 2000, 2000, 2000 },
        { 500, 1500, 2000, 500, 1500 },
        { 500, 5000, 2000, 500, 2000 },
    };
    for (const auto& c : cases)
    {
        auto http = std::make_shared<platform::FakeHttpClient>();
        platform::HttpOptions options;
        options.connectTimeoutMs = c.connect;
        options.totalTimeoutMs = c.total;
        const UpdateServer server(http, "https://updates.test/", options);
        server.DownloadTexts(manifestPaths, c.budget);
        ASSERT_EQ(http->requests.size(), 4u);
        for (const auto& r : http->requests)
        {
            EXPECT_EQ(r.options.connectTimeoutMs, c.expectedConnect);
            EXPECT_EQ(r.options.totalTimeoutMs, c.expectedTotal);
        }
    }
}

TEST(UpdateServer, DownloadTextGivesTheBodyOnlyForAnAnswerOf200)
{
    juce::TemporaryFile work;
    const auto served = work.getFile().getChildFile("served");
    served.createDirectory();
    served.getChildFile("a.json").replaceWithText("{\"x\": 1}");
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    std::shared_ptr<platform::HttpClient> http = platform::makeCurlHttpClient();
    platform::HttpOptions options;
    options.extraCertificates = server.authorityFile().getFullPathName();

    const UpdateServer withSlash(http, server.baseAddress(), options);
    const UpdateServer withoutSlash(http, server.baseAddress().dropLastCharacters(1), options);
    EXPECT_EQ(withSlash.DownloadText("a.json"), "{\"x\": 1}");
    EXPECT_EQ(withoutSlash.DownloadText("a.json"), "{\"x\": 1}");
    EXPECT_EQ(withSlash.DownloadText("missing.json"), "");

    // Bodies past the limit are refused, not cut.
    options.maxBytes = 4;
    const UpdateServer small(http, server.baseAddress(), options);
    EXPECT_EQ(small.DownloadText("a.json"), "");
    work.getFile().deleteRecursively();
}
