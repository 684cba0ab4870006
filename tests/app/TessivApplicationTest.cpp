// Start-up, restart and shut-down of the application object, on fake platform services.
// These tests open windows: they run under Xvfb.
#include "app/LoopbackConsoleNetwork.h"
#include "app/MainComponent.h"
#include "app/MainWindow.h"
#include "app/TessivApplication.h"
#include "app/TessivEngine.h"
#include "library/ApplicationSettings.h"
#include "session/TessivSession.h"
#include "support/Alerts.h"
#include "support/MessageLoop.h"
#include "support/PixelProbe.h"
#include "support/RunTool.h"
#include "support/ToolProcess.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "update/FirmwareDataOTA.h"
#include "update/FirmwareProductList.h"
#include "update/TessivAppUpdater.h"
#include "update/UpdateTables.h"
#include "videoconsole/transfer/CambrelSFTPClient.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using tessiv::test::findAlert;

// The update service the tests name in the settings.
const juce::String service = "https://updates.test/tessiv/";

juce::String manifestWithVersion(const juce::String& version)
{
    return R"({"tessiv-manifest": {")" + juce::String(TessivAppUpdater::platformKey)
           + R"(": {"main-version": {"update-version": ")" + version
           + R"(", "download-URL": "updates.test/downloads/tessiv.tar.gz"}}}})";
}

// The fakes are held by shared pointers, so a test can go on changing and reading them after the
// application has taken its platform. Everything here must outlive the application, because the
// quit callback and the settings folder belong to this object.
struct Fixture
{
    std::shared_ptr<platform::FakeInterProcessLocks> locks = std::make_shared<platform::FakeInterProcessLocks>();
    // Start-up passes with this list, which has other families mixed in. The font tests take one
    // name out or change its case to have start-up refused.
    std::shared_ptr<platform::FakeInstalledFonts> fonts = std::make_shared<platform::FakeInstalledFonts>(
        juce::StringArray { "DejaVu Sans", "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B",
                            "QUOR Noto Sans CJK SC R", "QUOR Noto Sans CJK SC B", ".Hidden" });
    std::shared_ptr<platform::FakePowerNotifications> power = std::make_shared<platform::FakePowerNotifications>();
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    juce::TemporaryFile settingsFolder;
    int quits = 0;
    // Video consoles are looked for on 127.0.0.1 only.
    tessiv::test::LoopbackConsoleNetwork network;

    // The settings file has to exist before initialise, which takes the address of the update
    // service from it.
    Fixture() { writeSettings({}, {}); }

    // Each call gives a new AppPlatform over the same fakes, so two applications started one after
    // the other add to the same counters.
    AppPlatform platform()
    {
        AppPlatform p;
        p.locks = locks;
        p.fonts = fonts;
        p.power = power;
        p.http = http;
        p.settingsFolder = settingsFolder.getFile();
        // With no wait, a lock that is held refuses the start at once and the refusal tests stay
        // quick.
        p.ownLockWaitMs = 0;
        // Quitting only counts here, so a test can tell one request from two and the test program
        // runs on.
        p.quit = [this] { ++quits; };
        // A test that signals itself goes on after a slow quit: the fallback saves, ends nothing.
        p.quitFallback.end = [](int) {};
        network.applyTo(p);
        return p;
    }

    // The answer is filed under the full address, so path must match what the application asks for
    // letter by letter. Call it before initialise, which is when the manifests are fetched.
    void serve(const juce::String& path, const juce::String& body)
    {
        platform::HttpResponse r;
        r.status = 200;
        r.body.append(body.toRawUTF8(), body.getNumBytesAsUTF8());
        http->responses[service + path] = r;
    }

    // Writes settings that name the test's update service and, unless `key` is empty, one more value.
    void writeSettings(const juce::String& key, const juce::String& value)
    {
        // TemporaryFile only picks a name, so the folder has to be made before a file can be
        // written into it.
        settingsFolder.getFile().createDirectory();
        // This is the layout of a JUCE properties file: a PROPERTIES root with one VALUE per
        // setting, its key in name and its content in val. The whole file is replaced on each
        // call, so an extra value from an earlier call is gone while UpdateServer is written
        // again.
        juce::XmlElement root("PROPERTIES");
        auto add = [&root](const juce::String& k, const juce::String& v) {
            auto* e = root.createNewChildElement("VALUE");
            e->setAttribute("name", k);
            e->setAttribute("val", v);
        };
        add("UpdateServer", service);
        if (key.isNotEmpty())
            add(key, value);
        root.writeTo(settingsFolder.getFile().getChildFile("Tessiv.settings"));
    }
};

// A private runtime folder at `runtime` and a lock folder in it with `mode`.
juce::File lockFolderIn(const juce::TemporaryFile& runtime, int mode)
{
    // The modes are set with chmod after the folders are made, because the umask trims the mode of
    // a new folder: with a umask of 022, 0777 would become 0755. chmod sets exactly what it is
    // given.
    runtime.getFile().createDirectory();
    ::chmod(runtime.getFile().getFullPathName().toRawUTF8(), 0700);
    const auto folder = runtime.getFile().getChildFile("QUOR");
    folder.createDirectory();
    ::chmod(folder.getFullPathName().toRawUTF8(), (mode_t) mode);
    return folder;
}

// googletest builds a new object for each test, so f starts with empty counters, no held locks and
// its own settings folder.
class TessivApplicationTest : public ::testing::Test
{
protected:
    // This runs after the test body's locals, the application among them, are destroyed but before
    // f is. A late quit callback therefore still finds the counter it adds to.
    void TearDown() override
    {
        // Nothing a test opened may linger into the next one: a deleted box's callback (which
        // quits after a refusal) is delivered now, while no application is there to quit, not
        // in the next test.
        while (auto* alert = findAlert())
            delete alert;
        tessiv::test::pumpMessages();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
    Fixture f;
};

} // namespace

// Follows one application through its whole life. The deleting signal names each part as it goes,
// which turns the order of destruction into a list that can be compared.
TEST_F(TessivApplicationTest, StartsWithItsWindowAndStopsInOrder)
{
    // 2.0.65 counts as up to date, so no update is offered during this test.
    f.serve("quor-devices-manifest.json", manifestWithVersion("2.0.65"));
    // Declared outside the block because the application's destructor still reports to it, and the
    // list is read once more after that.
    juce::StringArray deleted;
    {
        TessivApplication app(f.platform());
        app.deleting.connect([&](const char* what) { deleted.add(what); });
        app.initialise({});

        ASSERT_FALSE(app.startupError.has_value());
        auto* window = app.getMainWindow();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getName(), "Tessiv");
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(window->isResizable());
        EXPECT_EQ(window->getTitleBarHeight(), 71);
        auto* content = dynamic_cast<MainComponent*>(window->getContentComponent());
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getWidth(), 1200);
        EXPECT_EQ(content->getHeight(), 649);
        EXPECT_EQ(&juce::LookAndFeel::getDefaultLookAndFeel(), app.getLookAndFeel());

        // The four manifests (fetched at the same time, so in any order).
        auto requested = f.http->requested;
        // Sorting takes the order of arrival out of the comparison. Only one of the four addresses
        // has an answer here, yet all four must have been asked for.
        requested.sort(false);
        EXPECT_EQ(requested, (juce::StringArray { service + "bravix-mini-manifest.json", service + "manifest.json",
                                                  service + "quor-devices-manifest.json",
                                                  service + "zbl/zbl-update-manifest.json" }));
        // No answer served in this test carries a firmware version, so these tables have to be
        // filled without the update service.
        EXPECT_EQ(minimumCambrelVersion, "1.1.00.836");
        ASSERT_FALSE(firmwareVersionList.empty());
        EXPECT_EQ(firmwareVersionList.front().productId, 31);
        EXPECT_EQ(firmwareVersionList.front().minimum, (FirmwareVersion { 2, 2, 4 }));
        EXPECT_EQ(firmwareVersionList.back().productId, 105);
        ASSERT_FALSE(firmwareProductList.empty());
        for (size_t i = 1; i < firmwareProductList.size(); ++i)
        {
            // In the version list's order, one row per product that has one.
            auto at = [](std::uint16_t pid) {
                // Gives the row of a product in the version list, or the list's size when it has
                // none. Because the check below is strictly "less than", a repeated product fails
                // it, and so do two neighbours that are both missing from the list.
                for (size_t k = 0; k < firmwareVersionList.size(); ++k)
                    if (firmwareVersionList[k].productId == pid)
                        return k;
                return firmwareVersionList.size();
            };
            EXPECT_LT(at(firmwareProductList[i - 1].productId), at(firmwareProductList[i].productId));
        }

        // A video console's logo, as its page downloads it for the run.
        const auto downloads = CambrelSFTPClient::PrivateDownloadFolder();
        // With a file inside, the check after shut-down proves that the folder goes together with
        // its contents.
        ASSERT_TRUE(downloads.getChildFile("logo.png").replaceWithText("png"));

        app.shutdown();
        // The window goes before the engine and the look-and-feel, since JUCE components must not
        // outlive the look-and-feel they draw with. Shut-down reports these six names; the last
        // two come from the destructor.
        EXPECT_EQ(deleted, (juce::StringArray { "window", "own lock", "engine", "look-and-feel", "settings",
                                                "output-device watcher" }));
        EXPECT_EQ(f.power->deregistrations, 1);
        EXPECT_FALSE(downloads.exists()) << "the run's downloads are gone with it";
    }
    EXPECT_EQ(deleted, (juce::StringArray { "window", "own lock", "engine", "look-and-feel", "settings",
                                            "output-device watcher", "application updater", "firmware download service" }));
}

// Goes through the whole path: a console answering on the platform's network is found, connected
// and given a transfer client that works in the platform's settings folder.
TEST_F(TessivApplicationTest, LooksForVideoConsolesOnItsPlatformsNetwork)
{
    f.serve("quor-devices-manifest.json", manifestWithVersion("2.0.65"));
    // The console must be answering before the application starts, so that its search can find it.
    f.network.answerAs("Studio Desk", "ZB-APP-1");
    TessivApplication app(f.platform());
    app.initialise({});
    ASSERT_FALSE(app.startupError.has_value());
    auto& session = *app.getEngine()->session;
    const BaseSessionInfo::UID uid(BaseSessionInfo::Cambrel, platform::parseIpv4("127.0.0.1"));
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return session.FindDevice(uid).info.connected.get(); }));
    EXPECT_EQ(session.FindDevice(uid).info.name.get(), "Studio Desk");
    EXPECT_EQ(session.GetCambrelSFTPClient(uid).getOptions().settingsFolder, f.settingsFolder.getFile());
    app.shutdown();
}

TEST_F(TessivApplicationTest, SiblingsAndASecondInstanceAreRefused)
{
    struct Case
    {
        const char* name;
        // Names put into the fake's set of held locks before the start, as if those programs were
        // running.
        std::vector<const char*> held;
        const char* message;
    };
    const Case cases[] = {
        { "first sibling", { "Nerrit" }, "Nerrit is running, please close it before running Tessiv." },
        { "second sibling", { "Zentik" }, "Zentik is running, please close it before running Tessiv." },
        { "both: the first is probed first", { "Zentik", "Nerrit" },
          "Nerrit is running, please close it before running Tessiv." },
        { "another instance", { "Tessiv" }, "Tessiv is already running." },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new Fixture for each case keeps the held locks, quits and requests of one case out of
        // the next.
        Fixture fx;
        for (auto* name : c.held)
            fx.locks->held.insert(name);
        {
            TessivApplication app(fx.platform());
            app.initialise({});
            ASSERT_TRUE(app.startupError.has_value());
            EXPECT_EQ(app.startupError->title, "Error");
            EXPECT_EQ(app.startupError->message, c.message);
            EXPECT_EQ(app.getMainWindow(), nullptr);
            // The lock checks come before anything with an effect: no settings are opened, no
            // power notifications are registered and nothing is fetched. Shut-down then has to
            // cope with an application that was never built up.
            EXPECT_EQ(app.getSettings(), nullptr);
            EXPECT_FALSE(fx.power->isRegistered());
            EXPECT_TRUE(fx.http->requested.isEmpty());

            auto* alert = findAlert();
            ASSERT_NE(alert, nullptr);
            EXPECT_EQ(alert->getName(), "Error");
            // The quit waits for the user to have read the message. Its callback arrives through
            // the message loop, hence the pumping after the click.
            EXPECT_EQ(fx.quits, 0);
            alert->triggerButtonClick("OK");
            EXPECT_TRUE(tessiv::test::pumpUntil([&] { return fx.quits == 1; }));
            app.shutdown();
        }
        // Probes leave the siblings' locks as they were, and the own lock goes with the application.
        std::set<juce::String> expected(c.held.begin(), c.held.end());
        EXPECT_EQ(fx.locks->held, expected);
    }
}

// A folder that cannot be used must not be reported as "already running", which would send the
// user looking for a program that is not there.
TEST_F(TessivApplicationTest, AnUnusableLockFolderIsNamedNotTakenForAnotherInstance)
{
    // Through the fake: whatever the lock layer says is wrong reaches the user.
    {
        Fixture fx;
        // The application puts this text after its own opening words and adds the full stop, so
        // the lock layer's text has none.
        fx.locks->problem = "the lock folder /run/user/1000/QUOR belongs to another user";
        TessivApplication app(fx.platform());
        app.initialise({});
        ASSERT_TRUE(app.startupError.has_value());
        EXPECT_EQ(app.startupError->message, "Tessiv cannot check whether it is already running: the lock folder "
                                             "/run/user/1000/QUOR belongs to another user.");
        auto* alert = findAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->getName(), "Error");
        EXPECT_EQ(app.getMainWindow(), nullptr);
        EXPECT_FALSE(fx.power->isRegistered());
        alert->triggerButtonClick("OK");
        EXPECT_TRUE(tessiv::test::pumpUntil([&] { return fx.quits == 1; }));
        app.shutdown();
    }

    // Through the real per-user locks in a folder others may write to.
    juce::TemporaryFile runtime;
    const auto folder = lockFolderIn(runtime, 0777);
    auto p = f.platform();
    p.locks = platform::makeUserLocks(folder);
    // Here the own lock may be waited for, unlike the Fixture's 0. The message must still name the
    // folder and not another instance.
    p.ownLockWaitMs = 3000;
    {
        TessivApplication app(std::move(p));
        app.initialise({});
        ASSERT_TRUE(app.startupError.has_value());
        EXPECT_EQ(app.startupError->message, "Tessiv cannot check whether it is already running: the lock folder "
                                                 + folder.getFullPathName()
                                                 + " is open to other users (mode 0777, not 0700).");
        // The error box is left open here; TearDown deletes it and delivers its callback.
        EXPECT_EQ(app.getMainWindow(), nullptr);
        app.shutdown();
    }
    // The folder still has the lock folder in it, and TemporaryFile's own clean-up does not remove
    // a folder with contents.
    runtime.getFile().deleteRecursively();
}

TEST_F(TessivApplicationTest, ASiblingsLockThatCannotBeTriedIsNamedNotTakenForTheSibling)
{
    juce::TemporaryFile runtime;
    const auto folder = lockFolderIn(runtime, 0700);
    // Our own lock is fine; the second sibling's lock file is a link.
    const auto target = runtime.getFile().getChildFile("target");
    target.replaceWithText("keep");
    // The link sits where the sibling's lock file would be and points to a file with known text.
    // The folder itself has mode 0700, so the own lock passes and the check gets as far as Zentik.
    ASSERT_TRUE(target.createSymbolicLink(folder.getChildFile("Zentik.lock"), true));

    auto p = f.platform();
    p.locks = platform::makeUserLocks(folder);
    {
        TessivApplication app(std::move(p));
        app.initialise({});
        ASSERT_TRUE(app.startupError.has_value());
        EXPECT_EQ(app.startupError->message, "Tessiv cannot check whether Zentik is running: the lock file "
                                                 + folder.getChildFile("Zentik.lock").getFullPathName()
                                                 + " is a symbolic link.");
        app.shutdown();
    }
    // The text is unchanged, so the probe did not write through the link.
    EXPECT_EQ(target.loadFileAsString(), "keep");
    runtime.getFile().deleteRecursively();
}

TEST_F(TessivApplicationTest, MissingFontsAreRefused)
{
    f.fonts->families.removeString("QUOR Noto Sans CJK SC B");
    TessivApplication app(f.platform());
    app.initialise({});
    ASSERT_TRUE(app.startupError.has_value());
    EXPECT_EQ(app.startupError->message, "Missing fonts, please reinstall Tessiv");
    EXPECT_EQ(app.getMainWindow(), nullptr);
    app.shutdown();
    // The refusal came before the registration, and shut-down does not deregister what was never
    // registered.
    EXPECT_EQ(f.power->deregistrations, 0);
}

TEST_F(TessivApplicationTest, FontNamesMustMatchExactly)
{
    // The third name differs from the accepted one only in its case, so a comparison that ignores
    // case would let this start.
    f.fonts->families = { "QUOR Noto Sans Hindi R", "QUOR Noto Sans Hindi B", "quor noto sans cjk sc r",
                          "QUOR Noto Sans CJK SC B" };
    TessivApplication app(f.platform());
    app.initialise({});
    EXPECT_TRUE(app.startupError.has_value());
    app.shutdown();
}

// Runs the full start-up for each manifest and checks four things that must agree: the updater's
// decision, its thread, the global download address and the firmware downloader.
TEST_F(TessivApplicationTest, UpdateOfferedByTheManifestAndTheSkippedVersion)
{
    struct Case
    {
        const char* name;
        juce::String manifest; // empty: no manifest served
        juce::String skipped;  // the "SkipTessivUpdate" setting
        bool offered;
        // In this table it is false just for the case where nothing is served. A malformed
        // manifest, or one without this platform, still counts as an answer.
        bool downloaderRunning;
    };
    const Case cases[] = {
        { "newer version", manifestWithVersion("2.1.0"), "", true, true },
        { "same version", manifestWithVersion("2.0.65"), "", false, true },
        { "older version", manifestWithVersion("1.9.9"), "", false, true },
        { "skipped version equals the newer one", manifestWithVersion("2.1.0"), "2.1.0", false, true },
        { "skipped version newer than the latest", manifestWithVersion("2.1.0"), "2.2.0", false, true },
        { "skipped version older than the latest", manifestWithVersion("2.1.0"), "2.0.70", true, true },
        { "no manifest", {}, "", false, false },
        { "malformed manifest", "{\"tessiv-manifest\": [", "", false, true },
        { "manifest without this platform", R"({"tessiv-manifest": {"other": {}}})", "", false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Fixture fx;
        if (c.manifest.isNotEmpty())
            fx.serve("quor-devices-manifest.json", c.manifest);
        fx.writeSettings("SkipTessivUpdate", c.skipped);
        // The address is a global, so without this reset a case with no offer could see the one
        // left by the case before.
        appUpdateDownloadUrl = {};

        TessivApplication app(fx.platform());
        app.initialise({});
        ASSERT_NE(app.getAppUpdater(), nullptr);
        ASSERT_NE(app.getMainWindow(), nullptr);
        EXPECT_EQ(app.getAppUpdater()->updateWanted, c.offered);
        EXPECT_EQ(app.getAppUpdater()->updateThread.isThreadRunning(), c.offered);
        EXPECT_EQ(app.getAppUpdater()->updateThread.getThreadName(), "App Update Thread");
        EXPECT_EQ(appUpdateDownloadUrl, c.offered ? "https://updates.test/downloads/tessiv.tar.gz" : "");
        EXPECT_EQ(app.getFirmwareData()->thread.isThreadRunning(), c.downloaderRunning);
        EXPECT_EQ(app.getFirmwareData()->thread.getThreadName(), "Firmware File Downloader");
        app.shutdown();
    }
}

TEST_F(TessivApplicationTest, SleepAndWakeReachIsSuspendedOnTheMessageThread)
{
    TessivApplication app(f.platform());
    app.initialise({});
    ASSERT_TRUE(f.power->isRegistered());

    // The notification comes from another thread, as the test's name implies it may. Joining makes
    // sure it has been sent, so the flag still being false shows that the change waits for the
    // message loop.
    std::thread([&] { f.power->sendSleep(); }).join();
    EXPECT_FALSE(app.isSuspended.get()); // posted, not yet delivered
    EXPECT_TRUE(tessiv::test::pumpUntil([&] { return app.isSuspended.get(); }));

    std::thread([&] { f.power->sendWake(); }).join();
    EXPECT_TRUE(tessiv::test::pumpUntil([&] { return ! app.isSuspended.get(); }));
    app.shutdown();
}

// The session is suspended while the machine sleeps or while somebody holds it, and waking ends
// only the first of these.
TEST_F(TessivApplicationTest, SleepReachesTheSessionAndWakeLeavesAWindowsHoldInPlace)
{
    TessivApplication app(f.platform());
    app.initialise({});
    auto& session = *app.getEngine()->session;
    // Only the address matters: it identifies the holder, so the release below must pass the same
    // one.
    const int window = 0; // a window whose jobs restart devices
    session.HoldSuspended(&window, true);

    std::thread([&] { f.power->sendSleep(); }).join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return session.IsAsleep(); }));
    EXPECT_TRUE(session.suspended.get());

    std::thread([&] { f.power->sendWake(); }).join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! session.IsAsleep(); }));
    EXPECT_TRUE(session.suspended.get()) << "the window still holds it";
    session.HoldSuspended(&window, false);
    EXPECT_FALSE(session.suspended.get());

    // A second round with no holder: now suspended follows sleep and wake alone, so the released
    // hold has left nothing behind.
    std::thread([&] { f.power->sendSleep(); }).join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return session.suspended.get(); }));
    std::thread([&] { f.power->sendWake(); }).join();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! session.suspended.get(); }));
    app.shutdown();
}

TEST_F(TessivApplicationTest, RestartReplacesEverythingAndRunsTheChecksAgain)
{
    juce::StringArray deleted; // outlives the application, whose destructor still reports
    TessivApplication app(f.platform());
    app.initialise({});
    ASSERT_NE(app.getMainWindow(), nullptr);

    // Connected after the first start, so the list holds only what the restart deletes.
    app.deleting.connect([&](const char* what) { deleted.add(what); });
    // The restart is complete when the call returns; the checks below run without any pumping.
    app.restartRequested();
    EXPECT_TRUE(deleted.contains("window"));
    EXPECT_TRUE(deleted.contains("engine"));
    EXPECT_TRUE(deleted.contains("settings"));
    // An ordinary shut-down leaves the updater to the destructor, but a restart replaces it too.
    EXPECT_TRUE(deleted.contains("application updater"));
    EXPECT_TRUE(deleted.contains("own lock"));
    ASSERT_NE(app.getMainWindow(), nullptr);
    EXPECT_TRUE(app.getMainWindow()->isVisible());
    EXPECT_EQ(f.power->registrations, 2);
    // Four manifests for each start, so two starts make 8 requests.
    EXPECT_EQ(f.http->requested.size(), 8);

    // A restart that stops at a check leaves no window and no registration, and the later
    // shut-down deregisters nothing twice.
    f.locks->held.insert("Nerrit");
    app.restartRequested();
    EXPECT_EQ(app.getMainWindow(), nullptr);
    EXPECT_FALSE(f.power->isRegistered());
    // Taken after the failed restart, which has already deregistered the second registration.
    // Shut-down must leave the count as it is.
    const int deregistrations = f.power->deregistrations;
    app.shutdown();
    EXPECT_EQ(f.power->deregistrations, deregistrations);
}

// The title bar handlers are called directly, as the buttons would. Closing asks the platform to
// quit once, and the window itself is left for shut-down to delete.
TEST_F(TessivApplicationTest, ClosingTheWindowQuitsAndMaximisingChangesNothing)
{
    TessivApplication app(f.platform());
    app.initialise({});
    auto* window = app.getMainWindow();
    ASSERT_NE(window, nullptr);
    const auto bounds = window->getBounds();
    window->maximiseButtonPressed();
    EXPECT_EQ(window->getBounds(), bounds);
    EXPECT_EQ(f.quits, 0);
    window->closeButtonPressed();
    EXPECT_EQ(f.quits, 1);
    app.shutdown();
}

// The action the process takes on `signal` now.
void (*signalAction(int signal))(int)
{
    // With a null new action, sigaction only reports the current one and changes nothing.
    struct sigaction current {};
    ::sigaction(signal, nullptr, &current);
    return current.sa_handler;
}

// Sends the test program real signals. Both rounds share f, so its quit counter and settings file
// carry over from SIGTERM to SIGHUP.
TEST_F(TessivApplicationTest, TermAndHangUpQuitTheWayTheWindowDoesAndTheSettingsAreSaved)
{
    const auto xmllint = tessiv::test::findTool("xmllint");
    ASSERT_TRUE(xmllint.isNotEmpty()) << "xmllint is not installed (scripts/packages.txt)";
    const auto settingsFile = f.settingsFolder.getFile().getChildFile("Tessiv.settings");

    for (const int signal : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        // The counter is compared with its value before the round, because the first signal has
        // already raised it.
        const int quitsBefore = f.quits;
        {
            TessivApplication app(f.platform());
            app.initialise({});
            ASSERT_NE(app.getSettings(), nullptr);
            // Left to its default action the signal would end this program here.
            ASSERT_NE(signalAction(signal), SIG_DFL);

            // Changed a moment before the signal: its timed save has not come yet.
            const auto folder = "/media/take-" + juce::String(signal);
            // The signal number makes the value differ per round: on Linux "/media/take-15" and
            // then "/media/take-1". A value left in the file by the first round therefore cannot
            // pass for the second.
            app.getSettings()->localContentsPath.set(folder);
            ASSERT_EQ(::kill(::getpid(), signal), 0);
            EXPECT_TRUE(tessiv::test::pumpUntil([&] { return f.quits > quitsBefore; }));
            EXPECT_EQ(f.quits, quitsBefore + 1);
            app.shutdown();
            // Shut-down gives the signal back its default action, so a later one ends the program
            // again.
            EXPECT_EQ(signalAction(signal), SIG_DFL);

            int exitCode = -1;
            // The file is read with xmllint rather than the application's own code, so a fault
            // shared by writing and reading cannot hide. The output ends in a line break, hence
            // the trim.
            const auto stored = tessiv::test::runTool(
                { xmllint, "--xpath", "string(/PROPERTIES/VALUE[@name='LocalContentsPath']/@val)",
                  settingsFile.getFullPathName() },
                &exitCode);
            EXPECT_EQ(exitCode, 0);
            EXPECT_EQ(stored.trim(), folder);
        }
    }
}

// The application whose message thread never goes back to its loop, ended by SIGTERM and by
// SIGHUP: the quit cannot run there, so the fallback saves the settings from the signal's side
// and the process ends as the signal ends it. Before, the process ran on and the change was lost.
TEST(QuitFallback, AHeldMessageThreadEndsOnTheSignalWithItsSettingsSaved)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto xmllint = tessiv::test::findTool("xmllint");
    ASSERT_TRUE(xmllint.isNotEmpty()) << "xmllint is not installed (scripts/packages.txt)";

    for (const int signal : { SIGTERM, SIGHUP })
    {
        SCOPED_TRACE(signal == SIGTERM ? "SIGTERM" : "SIGHUP");
        juce::TemporaryFile folder;
        const auto media = "/media/held-" + juce::String(signal);
        // The application runs in a process of its own, because here the signal really has to end
        // it.
        tessiv::test::ToolProcess held({ TESSIV_HELD_APPLICATION, folder.getFile().getFullPathName().toStdString(),
                                         media.toStdString() });
        ASSERT_TRUE(held.started());
        std::string said;
        // The output is collected in one string, so the word is found even when it arrives split
        // over two reads. The signal may be sent only after it, when the application is up and its
        // thread is held.
        for (int reads = 0; reads < 120 && said.find("held") == std::string::npos; ++reads)
            said += held.read(1000);
        ASSERT_NE(said.find("held"), std::string::npos) << "the application did not come up: " << said;

        ASSERT_TRUE(held.signal(signal));
        // A bound for a loaded machine, not a timer: the fallback's grace has passed at once.
        const auto end = held.endWithin(60000);
        EXPECT_TRUE(end.ended) << "still running after the signal";
        // The process must be ended by the signal itself; an ordinary exit with some code would
        // not do.
        EXPECT_EQ(end.signal, signal);

        const auto settingsFile = folder.getFile().getChildFile(ApplicationSettings::fileName);
        int exitCode = -1;
        const auto stored = tessiv::test::runTool(
            { xmllint, "--xpath", "string(/PROPERTIES/VALUE[@name='LocalContentsPath']/@val)",
              settingsFile.getFullPathName() },
            &exitCode);
        EXPECT_EQ(exitCode, 0);
        EXPECT_EQ(stored.trim(), media);
        folder.getFile().deleteRecursively();
    }
}

TEST(UpdateOffer, Rules)
{
    struct Case
    {
        FirmwareVersion latest, skipped;
        bool upToDate, offered;
    };
    // An offer needs three things: the application is not up to date, the latest version is known
    // (0.0.0 means it is not), and the skipped version is older than the latest. Skipping 2.0.9
    // does not hide 2.1.0, but skipping 2.1.0 or 2.2.0 does.
    const Case cases[] = {
        { { 2, 1, 0 }, { 0, 0, 0 }, false, true },
        { { 2, 1, 0 }, { 2, 1, 0 }, false, false },
        { { 2, 1, 0 }, { 2, 2, 0 }, false, false },
        { { 2, 1, 0 }, { 2, 0, 9 }, false, true },
        { { 2, 0, 65 }, { 0, 0, 0 }, true, false },
        { { 0, 0, 0 }, { 0, 0, 0 }, false, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(TessivApplication::IsUpdateOffered(c.latest, c.skipped, c.upToDate), c.offered)
            << formatVersion(c.latest) << " skipped " << formatVersion(c.skipped);
}

TEST(AppUpdater, ParsesVersionsAndKnowsWhenItIsUpToDate)
{
    EXPECT_EQ(QuorAppUpdater::ParseVersion("2.0.65"), (FirmwareVersion { 2, 0, 65 }));
    EXPECT_EQ(QuorAppUpdater::ParseVersion(""), (FirmwareVersion {}));
    // A part that is not a number reads as 0, while text with fewer than three parts gives 0.0.0
    // as a whole.
    EXPECT_EQ(QuorAppUpdater::ParseVersion("3.x.1"), (FirmwareVersion { 3, 0, 1 }));
    EXPECT_EQ(QuorAppUpdater::ParseVersion("1.2"), (FirmwareVersion {}));
    // Each part is kept modulo 256: 300 - 256 = 44.
    EXPECT_EQ(QuorAppUpdater::ParseVersion("2.0.300"), (FirmwareVersion { 2, 0, 44 }));

    EXPECT_TRUE(TessivAppUpdater(manifestWithVersion("2.0.65"), {}).IsAppUpToDate());
    // Parts compare as numbers, so 2.0.9 is older than 2.0.65, although as text "9" would come
    // after "65".
    EXPECT_TRUE(TessivAppUpdater(manifestWithVersion("2.0.9"), {}).IsAppUpToDate());
    EXPECT_FALSE(TessivAppUpdater(manifestWithVersion("2.0.66"), {}).IsAppUpToDate());
    // Without a manifest the application does not count as up to date. It is the 0.0.0 rule of the
    // offer that keeps an update from being offered then.
    EXPECT_FALSE(TessivAppUpdater({}, {}).IsAppUpToDate());
}

TEST_F(TessivApplicationTest, ASiblingHoldingItsRealLockFileIsRefused)
{
    juce::TemporaryFile runtime;
    runtime.getFile().createDirectory();
    ::chmod(runtime.getFile().getFullPathName().toRawUTF8(), 0700);
    auto locks = platform::makeUserLocks(runtime.getFile().getChildFile("QUOR"));
    auto sibling = locks->create("Zentik");
    // The sibling's lock is taken through the real lock files and held by this object until the
    // end of the test.
    ASSERT_TRUE(sibling->enter(0));

    auto p = f.platform();
    p.locks = std::move(locks);
    {
        TessivApplication app(std::move(p));
        app.initialise({});
        ASSERT_TRUE(app.startupError.has_value());
        EXPECT_EQ(app.startupError->message, "Zentik is running, please close it before running Tessiv.");
        EXPECT_EQ(app.getMainWindow(), nullptr);
        app.shutdown();
    }
    // The probe did not take the sibling's lock away.
    auto again = platform::makeUserLocks(runtime.getFile().getChildFile("QUOR"))->create("Zentik");
    // A new lock object on the same folder still cannot enter, so the sibling kept its lock
    // through the application's probe and shut-down.
    EXPECT_FALSE(again->enter(0));
    runtime.getFile().deleteRecursively();
}
