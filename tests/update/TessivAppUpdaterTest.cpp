// The application updater: what it offers, and whole updates against the HTTPS test server on
// 127.0.0.1 with archives made by zip -0 (and by JUCE's zip writer for names zip will not store).
// The update thread is stopped, so that each test runs the steps itself; the clock is a fake.
#include "update/TessivAppUpdater.h"

#include "platform/ProcessRunner.h"
#include "support/HttpsTestServer.h"
#include "support/MessageLoop.h"
#include "support/Tools.h"
#include "update/AppArchive.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <thread>

#include <sys/stat.h>

using tessiv::test::HttpsTestServer;
using tessiv::test::makeTempFolder;
using tessiv::test::md5Of;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

juce::String appManifest(const juce::String& version, const juce::String& address = "updates.test/tessiv.zip")
{
    return R"({"tessiv-manifest": {"linux": {"main-version": {"update-version": ")" + version
           + R"(", "download-URL": ")" + address + R"("}}}})";
}

// Runs a tool in `folder` (the names it is given are relative to it).
bool runInFolder(const juce::StringArray& command, const juce::File& folder)
{
    // The shell takes the folder as $0 and the command as $@, so paths with spaces need no quoting
    // of their own. The exec puts the tool in the shell's place, which makes the exit code read
    // below the tool's own.
    juce::StringArray inFolder { "/bin/sh", "-c", "cd \"$0\" && exec \"$@\"", folder.getFullPathName() };
    inFolder.addArray(command);
    juce::ChildProcess p;
    if (! p.start(inFolder))
        return false;
    // Reading until the tool closes its output keeps it from blocking on a full pipe, and the exit
    // code is asked for only afterwards.
    p.readAllProcessOutput();
    return p.getExitCode() == 0;
}

// A zip written by JUCE's zip writer, entries stored as named.
void writeZipWithNames(const juce::File& zip, const juce::StringArray& names)
{
    juce::ZipFile::Builder builder;
    // Each entry holds its own name as content, so a test can tell which entry a file came from,
    // and the name's length sets the entry's size. Compression level 0 stores the bytes as they
    // are.
    for (const auto& name : names)
        builder.addEntry(new juce::MemoryInputStream(juce::MemoryBlock(name.toRawUTF8(), (size_t) name.length()), true), 0,
                         name, juce::Time::getCurrentTime());
    // JUCE's FileOutputStream opens an existing file at its end, so an old zip of the same name
    // has to go first or the new one would be appended to it.
    zip.deleteFile();
    juce::FileOutputStream out(zip);
    builder.writeToStream(out, nullptr);
}

} // namespace

// Each case constructs one updater and reads what the constructor decided. When an update is
// wanted the constructor has also started the update thread and set the global download address;
// otherwise it has done neither.
TEST(TessivAppUpdater, OffersANewerVersionUnlessTheUserSkippedItOrANewerOne)
{
    struct Case
    {
        juce::String manifest, skip;
        bool wanted;
        FirmwareVersion available;
    };
    // The running version counts as 2.0.65, so 2.0.66 is the lowest third part that is offered. A
    // skipped version suppresses itself and anything older: skipping 2.1.0 also hides 2.0.66.
    // Parts compare as numbers, so a skipped 2.0.5 does not hide 2.0.66, though as text "5" would
    // sort after "66". In 2.0.300 the last part becomes 300 - 256 = 44.
    const Case cases[] = {
        { appManifest("2.0.66"), "0.0.0", true, { 2, 0, 66 } },
        { appManifest("2.0.66"), "", true, { 2, 0, 66 } },
        { appManifest("2.0.66"), "2.0.66", false, { 2, 0, 66 } },
        { appManifest("2.0.66"), "2.1.0", false, { 2, 0, 66 } },
        { appManifest("2.0.66"), "2.0.5", true, { 2, 0, 66 } },
        { appManifest("2.0.65"), "", false, { 2, 0, 65 } },
        { appManifest("2.0"), "", false, {} },                 // fewer than three parts
        { appManifest("2.0.300"), "", false, { 2, 0, 44 } },   // low 8 bits: older than 2.0.65
        { appManifest("3.0.300"), "", true, { 3, 0, 44 } },
        { "", "", false, {} },
        { "{not json", "", false, {} },
        { juce::String::repeatedString("[", 100000), "", false, {} }, // past the parser's stack, once
        { R"({"tessiv-manifest": {"macos": {"main-version": {"update-version": "9.0.0"}}}})", "", false, {} },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.manifest.substring(0, 200) + " skip " + c.skip);
        // The address is global and outlives the updater. Without this reset, a case that expects
        // no address would see the one set by an earlier case.
        appUpdateDownloadUrl = {};
        TessivAppUpdater updater(c.manifest, c.skip);
        EXPECT_EQ(updater.updateWanted, c.wanted);
        EXPECT_EQ(updater.availableVersion, c.available);
        EXPECT_EQ(updater.updateThread.isThreadRunning(), c.wanted);
        EXPECT_EQ(updater.updateThread.getThreadName(), "App Update Thread");
        EXPECT_EQ(appUpdateDownloadUrl, c.wanted ? "https://updates.test/tessiv.zip" : "");
        // Not wanted is not the same as up to date. An unreadable manifest gives an unknown
        // version, which is neither, and a skipped 2.0.66 is unwanted while the application still
        // counts as out of date.
        EXPECT_EQ(updater.IsAppUpToDate(), c.available.isKnown() && ! (c.available > FirmwareVersion { 2, 0, 65 }));
    }
    appUpdateDownloadUrl = {};
}

// Fixture for whole runs. The server hands out `served`, the archives are packed from `staging`,
// and the updater's cache and data folders both lie under `home`, so a test can look there for
// anything written in the wrong place.
class AppUpdateRunTest : public ::testing::Test
{
protected:
    AppUpdateRunTest()
        : served(makeTempFolder("tessiv-app-served")),
          staging(makeTempFolder("tessiv-app-staging")),
          home(makeTempFolder("tessiv-app-home"))
    {
        // The order of names given to zip is the order of entries, and the updater opens the first
        // one. good.zip therefore starts with the installer, while folder-first.zip starts with an
        // entry that is a folder.
        staging.getChildFile("Tessiv-Installer.run").replaceWithText("#!/bin/sh\necho installing\n");
        staging.getChildFile("docs").createDirectory();
        staging.getChildFile("docs/readme.txt").replaceWithText("read me");
        runInFolder({ "/usr/bin/zip", "-0", "-q", served.getChildFile("good.zip").getFullPathName(), "Tessiv-Installer.run",
                  "docs/readme.txt" },
                staging);
        runInFolder({ "/usr/bin/zip", "-0", "-q", served.getChildFile("folder-first.zip").getFullPathName(), "docs/",
                  "docs/readme.txt" },
                staging);
        std::filesystem::create_symlink("Tessiv-Installer.run", staging.getChildFile("link").getFullPathName().toStdString());
        // With -y zip stores the link itself; without it the archive would hold a second copy of
        // the installer and no link entry to refuse.
        runInFolder({ "/usr/bin/zip", "-0", "-q", "-y", served.getChildFile("link.zip").getFullPathName(),
                  "Tessiv-Installer.run", "link" },
                staging);
        writeZipWithNames(served.getChildFile("dotdot.zip"), { "Tessiv-Installer.run", "../evil" });
        // The absolute name points into this test's own `home`, so a wrongly written file would be
        // found by the test and removed with the folder.
        writeZipWithNames(served.getChildFile("absolute.zip"), { "Tessiv-Installer.run", home.getChildFile("abs").getFullPathName() });
        juce::MemoryBlock big(1024 * 1024);
        // The fixed seed gives the same megabyte of data in each run.
        juce::Random(120).fillBitsRandomly(big.getData(), big.getSize());
        staging.getChildFile("big.bin").replaceWithData(big.getData(), big.getSize());
        runInFolder({ "/usr/bin/zip", "-0", "-q", served.getChildFile("big.zip").getFullPathName(), "big.bin" }, staging);
    }

    ~AppUpdateRunTest() override
    {
        // The updater goes first, while the folders it uses still exist. Its signals also write to
        // `progress`, `started` and `finished`, which are declared after it and so would be
        // destroyed before it if it were left to the members' own destruction.
        updater.reset();
        appUpdateDownloadUrl = {};
        for (auto& f : { served, staging, home })
            f.deleteRecursively();
        // The certificates lie beside the served folder, not in it, so deleting `served` does not
        // remove them.
        served.getSiblingFile(served.getFileName() + "-certificates").deleteRecursively();
    }

    juce::File cacheFolder() const { return home.getChildFile("cache/QUOR/Tessiv"); }
    juce::File dataFolder() const { return home.getChildFile("data/QUOR/Tessiv"); }

    // An updater offered 2.1.0 from `address`, its thread stopped so that the test runs the steps.
    void makeUpdater(const HttpsTestServer& server, const juce::String& path, bool trusted = true,
                     const std::function<void(TessivAppUpdater::Options&)>& adjust = {})
    {
        TessivAppUpdater::Options o;
        // Leaving the server's authority out is what makes its certificate untrusted for the
        // refusal test.
        if (trusted)
            o.download.extraCertificates = server.authorityFile().getFullPathName();
        o.clock = &clock;
        o.runner = &runner;
        o.cacheFolder = cacheFolder();
        o.dataFolder = dataFolder();
        // Runs last, so that a test can replace any option set above, such as the fake runner.
        if (adjust)
            adjust(o);
        // The constructor writes the manifest's address to the global one, so the server's address
        // can only be set afterwards. The address in this manifest is never fetched.
        updater = std::make_unique<TessivAppUpdater>(appManifest("2.1.0", "unused.test/x.zip"), "", o);
        // 2.1.0 is newer than the running version, so the constructor has started the thread. It
        // must be stopped before the test calls useTimeSlice itself, or two threads would step the
        // same run.
        updater->updateThread.stopThread(4000);
        appUpdateDownloadUrl = server.baseAddress() + path;
        // These handlers add to the fixture's records and nothing here clears them. A test that
        // makes several updaters resets `finished` itself, and `progress` too where it looks at
        // more than the last value.
        updater->progress.changed.connect([this](double p) { progress.push_back(p); });
        updater->updateStarted.connect([this] { ++started; });
        updater->updateFinished.connect([this] { ++finished; });
    }

    // Runs steps (the download on its own thread meanwhile) until the run has ended and its
    // end has been delivered.
    bool runToEnd()
    {
        // Being idle is not enough, because the state can change before the finished signal has
        // arrived; nor is the signal alone. A caller that runs twice must set `finished` to 0 in
        // between, or the old count would stand in for the new end. Each step moves the fake clock
        // by stepMs, so the updater's timing follows steps, not real time.
        return pumpUntil([this] {
            if (updater->state != QuorAppUpdater::idle)
            {
                updater->useTimeSlice();
                clock.advance(QuorAppUpdater::stepMs);
            }
            return updater->state == QuorAppUpdater::idle && finished > 0;
        }, 60000);
    }

    // Every file under `folder`, relative.
    static juce::StringArray filesUnder(const juce::File& folder)
    {
        // Folders are listed too, so an empty result means that not even an empty folder is left.
        // The case-sensitive sort gives a fixed order in which "Tessiv-Installer.run" comes before
        // "docs", since capitals sort first.
        juce::StringArray names;
        for (const auto& f : folder.findChildFiles(juce::File::findFilesAndDirectories, true))
            names.add(f.getRelativePathFrom(folder));
        names.sort(false);
        return names;
    }

    juce::File served, staging, home;
    // The updater is given pointers to the clock and the runner, so both are declared before it
    // and outlive it.
    platform::FakeClock clock;
    platform::FakeProcessRunner runner;
    std::unique_ptr<TessivAppUpdater> updater;
    std::vector<double> progress;
    int started = 0, finished = 0;
};

TEST_F(AppUpdateRunTest, UnpacksAGoodArchiveIntoANewFolderAndOpensItsFirstEntry)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    makeUpdater(server, "good.zip");
    updater->StartUpdate();
    ASSERT_TRUE(runToEnd());
    EXPECT_EQ(started, 1);
    EXPECT_EQ(finished, 1);

    const auto unpacked = dataFolder().getChildFile("2.1.0");
    // good.zip has no entry for "docs" itself; the folder appears because the unpack creates what
    // "docs/readme.txt" needs.
    EXPECT_EQ(filesUnder(unpacked), juce::StringArray({ "Tessiv-Installer.run", "docs", "docs/readme.txt" }));
    EXPECT_EQ(unpacked.getChildFile("Tessiv-Installer.run").loadFileAsString(),
              staging.getChildFile("Tessiv-Installer.run").loadFileAsString());
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0], (std::vector<std::string> { "/usr/bin/xdg-open",
                                                               unpacked.getChildFile("Tessiv-Installer.run")
                                                                   .getFullPathName().toStdString() }));

    // The archive came into a new private folder under the cache folder, under its Linux name.
    const auto download = juce::File(updater->getDownloadFile());
    EXPECT_EQ(download.getFileName(), "Tessiv Linux v2.1.0.zip");
    EXPECT_TRUE(download.isAChildOf(cacheFolder()));
    struct stat st {};
    ASSERT_EQ(::stat(download.getParentDirectory().getFullPathName().toRawUTF8(), &st), 0);
    // Only the owner may enter the folder that holds the download.
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(md5Of(download), md5Of(served.getChildFile("good.zip")));

    ASSERT_FALSE(progress.empty());
    // A successful run ends on 1.6 and a refused or failed one on 1.4. A cancelled run also ends
    // on 1.6, but reports -1 on the way, so the last value alone does not prove success.
    EXPECT_DOUBLE_EQ(progress.back(), 1.6);
}

TEST_F(AppUpdateRunTest, RefusesWhatCannotBeTrustedAndWritesNothingOutsideTheNewFolder)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    struct Case
    {
        const char* name;
        const char* path;
        bool trusted;
        bool unpackedStays; // the archive was unpacked whole; only opening it failed
    };
    // The first three cases fail at the download and the next three on their entries, before a
    // file is left behind. "../evil" taken from the version folder 2.1.0 would land in the data
    // folder beside it, which is where the check below looks. In the last case the entries are
    // acceptable and only the opening fails, so the unpacked folder stays.
    const Case cases[] = {
        { "untrusted certificate", "good.zip", false, false },
        { "short download", "short/big.zip", true, false },
        { "missing archive", "nothing-here.zip", true, false },
        { "entry climbing out with ..", "dotdot.zip", true, false },
        { "absolute entry", "absolute.zip", true, false },
        { "link entry", "link.zip", true, false },
        { "first entry is a folder", "folder-first.zip", true, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both folders are wiped for each case, because a version folder left by an earlier one
        // would be reason enough to refuse and would hide the reason under test.
        home.getChildFile("data").deleteRecursively();
        home.getChildFile("cache").deleteRecursively();
        finished = 0;
        progress.clear();
        runner.commands.clear();
        makeUpdater(server, c.path, c.trusted);
        updater->StartUpdate();
        ASSERT_TRUE(runToEnd());
        EXPECT_TRUE(runner.commands.empty()) << "nothing is opened";
        ASSERT_FALSE(progress.empty());
        EXPECT_DOUBLE_EQ(progress.back(), 1.4);
        // Only the new folder could have been written to: nothing beside it or above it.
        EXPECT_FALSE(dataFolder().getChildFile("evil").exists());
        EXPECT_FALSE(home.getChildFile("abs").exists());
        const auto beside = filesUnder(dataFolder());
        if (c.unpackedStays)
            EXPECT_EQ(beside, juce::StringArray({ "2.1.0", "2.1.0/docs", "2.1.0/docs/readme.txt" }));
        else
            EXPECT_TRUE(beside.isEmpty()) << beside.joinIntoString(" ");
        // The download is not kept after a failed run.
        EXPECT_TRUE(filesUnder(cacheFolder()).isEmpty()) << filesUnder(cacheFolder()).joinIntoString(" ");
        updater.reset();
    }
}

TEST_F(AppUpdateRunTest, NeverUnpacksIntoAFolderThatExistsAlready)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    const auto existing = dataFolder().getChildFile("2.1.0");
    existing.createDirectory();
    // The file has the same name as the archive's first entry but other text, so overwriting it
    // would show.
    existing.getChildFile("Tessiv-Installer.run").replaceWithText("the user's own");
    makeUpdater(server, "good.zip");
    updater->StartUpdate();
    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(runner.commands.empty());
    EXPECT_EQ(existing.getChildFile("Tessiv-Installer.run").loadFileAsString(), "the user's own");
    EXPECT_DOUBLE_EQ(progress.back(), 1.4);
}

// The archive's stream, held at its first read once `folder` exists (the unpack has begun)
// until the test lets it go.
class HeldArchiveStream final : public juce::InputStream
{
public:
    HeldArchiveStream(std::unique_ptr<juce::InputStream> s, juce::File f, juce::WaitableEvent& r, juce::WaitableEvent& l)
        : inner(std::move(s)), folder(std::move(f)), reached(r), release(l)
    {
    }
    juce::int64 getTotalLength() override { return inner->getTotalLength(); }
    bool isExhausted() override { return inner->isExhausted(); }
    juce::int64 getPosition() override { return inner->getPosition(); }
    bool setPosition(juce::int64 position) override { return inner->setPosition(position); }
    int read(void* buffer, int bytes) override
    {
        // The archive is also read before the version folder exists, and those reads must pass
        // straight through. The folder's appearance is the sign that unpacking has begun.
        if (! held && folder.isDirectory())
        {
            // Set before the wait, so that this stream stops only once and later reads go on to
            // the inner stream.
            held = true;
            reached.signal();
            // The limit of 60 seconds lets the reading thread go on even if the test never
            // signals.
            release.wait(60000);
        }
        return inner->read(buffer, bytes);
    }

private:
    std::unique_ptr<juce::InputStream> inner;
    const juce::File folder;
    juce::WaitableEvent &reached, &release;
    bool held = false;
};

TEST_F(AppUpdateRunTest, ACancelDuringTheUnpackRemovesItAndOpensNothing)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    juce::WaitableEvent reached, release;
    const auto unpacked = dataFolder().getChildFile("2.1.0");
    makeUpdater(server, "good.zip", true, [&](TessivAppUpdater::Options& o) {
        o.archiveStream = [&](std::unique_ptr<juce::InputStream> in) -> std::unique_ptr<juce::InputStream> {
            return std::make_unique<HeldArchiveStream>(std::move(in), unpacked, reached, release);
        };
    });
    updater->StartUpdate();
    // Looks at the state before stepping, so the loop ends with the unpack step due but not yet
    // run. That step is left for the thread below.
    ASSERT_TRUE(pumpUntil([this] {
        if (updater->state == QuorAppUpdater::unpack)
            return true;
        updater->useTimeSlice();
        clock.advance(QuorAppUpdater::stepMs);
        return false;
    }, 60000));

    // The update thread's unpack step is held inside the archive; the user cancels meanwhile.
    std::thread updateThread([this] { updater->useTimeSlice(); });
    // The result is kept and asserted only after the join. An ASSERT here would return from the
    // test with the thread still joinable, and its destructor would end the whole program.
    const bool held = reached.wait(60000);
    // The cancel has to come before the release; the other way round the unpack could finish first
    // and the test would no longer cover a cancel in the middle of it.
    updater->cancelRequest();
    release.signal();
    updateThread.join();
    ASSERT_TRUE(held);
    EXPECT_EQ(updater->state, QuorAppUpdater::cancel) << "the end of the unpack keeps the cancel";

    ASSERT_TRUE(runToEnd());
    EXPECT_TRUE(runner.commands.empty()) << "nothing is opened";
    EXPECT_FALSE(unpacked.exists());
    EXPECT_TRUE(filesUnder(cacheFolder()).isEmpty()) << filesUnder(cacheFolder()).joinIntoString(" ");
    EXPECT_NE(std::find(progress.begin(), progress.end(), -1.0), progress.end());
    // A cancel is the user's choice, so it leaves no failure message.
    EXPECT_TRUE(updater->FailureMessage().isEmpty());

    // A cancel after the run has ended changes nothing.
    updater->cancelRequest();
    EXPECT_EQ(updater->state, QuorAppUpdater::idle);
}

TEST_F(AppUpdateRunTest, AnInstallerThatCannotBeOpenedIsReportedAndTheVersionCanBeTriedAgain)
{
    HttpsTestServer server(served);
    ASSERT_TRUE(server.isReady());
    const auto unpacked = dataFolder().getChildFile("2.1.0");
    // No opener on the machine, then one that fails, then one that opens it.
    struct Case
    {
        const char* opener;
        bool opened;
    };
    // The rounds share one data folder and nothing is wiped between them. The third can succeed
    // only because each failed opening removed the 2.1.0 folder, as an existing one is never
    // unpacked into.
    for (const auto& c : { Case { "/nonexistent/xdg-open", false }, Case { "/bin/false", false },
                           Case { "/bin/true", true } })
    {
        SCOPED_TRACE(c.opener);
        finished = 0;
        makeUpdater(server, "good.zip", true, [&c](TessivAppUpdater::Options& o) {
            // The real runner replaces the fake one here, so that a missing program and a non-zero
            // exit code come from the system itself.
            o.runner = &platform::systemProcessRunner();
            o.opener = c.opener;
        });
        updater->StartUpdate();
        ASSERT_TRUE(runToEnd());
        EXPECT_EQ(updater->FailureMessage().isEmpty(), c.opened) << updater->FailureMessage();
        if (! c.opened)
        {
            EXPECT_TRUE(updater->FailureMessage().contains("xdg-utils"));
            EXPECT_TRUE(updater->FailureMessage().contains(c.opener));
            EXPECT_DOUBLE_EQ(progress.back(), 1.4);
        }
        EXPECT_EQ(unpacked.getChildFile("Tessiv-Installer.run").existsAsFile(), c.opened);
        // After a failed opening the cache must be empty; after a successful one the archive may
        // stay, so nothing is asked of it.
        EXPECT_TRUE(filesUnder(cacheFolder()).isEmpty() || c.opened);
        updater.reset();
    }
}

TEST_F(AppUpdateRunTest, CancelOrTheWatchdogEndsAHeldDownloadAndRemovesItsFiles)
{
    struct Case
    {
        const char* name;
        bool cancel;
        double lastProgress;
    };
    const Case cases[] = { { "cancel", true, 1.6 }, { "watchdog", false, 1.4 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The server answers nothing before two requests have come: the download stays open.
        const auto root = makeTempFolder("tessiv-app-held");
        served.getChildFile("good.zip").copyFileTo(root.getChildFile("good.zip"));
        {
            HttpsTestServer server(root, 2);
            ASSERT_TRUE(server.isReady());
            finished = 0;
            progress.clear();
            makeUpdater(server, "good.zip");
            updater->StartUpdate();
            // The fake clock stands still in this loop, so the watchdog cannot fire before the
            // request has reached the server.
            ASSERT_TRUE(pumpUntil([&] {
                updater->useTimeSlice();
                return server.requests().contains("/good.zip");
            }));
            EXPECT_EQ(updater->state, QuorAppUpdater::downloading);
            // The path is taken while the download is running, so that the same file and its
            // private folder can be looked for after the run has ended.
            const auto download = juce::File(updater->getDownloadFile());
            EXPECT_TRUE(download.existsAsFile());
            if (c.cancel)
                updater->cancelRequest();
            else
                clock.advance(QuorAppUpdater::watchdogMs);
            ASSERT_TRUE(runToEnd());
            EXPECT_FALSE(download.exists());
            EXPECT_FALSE(download.getParentDirectory().exists());
            EXPECT_TRUE(runner.commands.empty());
            ASSERT_FALSE(progress.empty());
            if (c.cancel)
            {
                EXPECT_NE(std::find(progress.begin(), progress.end(), -1.0), progress.end());
            }
            EXPECT_DOUBLE_EQ(progress.back(), c.lastProgress);
            // The updater is a fixture member and would outlive this block, so it is dropped here,
            // before the server it downloads from. The block in turn ends the server before its
            // root folder is deleted.
            updater.reset();
        }
        root.deleteRecursively();
        root.getSiblingFile(root.getFileName() + "-certificates").deleteRecursively();
    }
}

TEST(AppArchive, ChecksEveryEntryBeforeAnythingIsWritten)
{
    const auto folder = makeTempFolder("tessiv-app-archive");
    struct Case
    {
        juce::StringArray names;
        bool ok;
    };
    // A single bad entry refuses the whole archive, even after a good "a.run". "dir/../../b"
    // climbs out although it starts inside. The literal "a\x01" "b" is split because \x01b would
    // be read as one hex escape. In "a\xc3(b" the byte C3 needs a continuation byte after it, and
    // "(" is none.
    const Case cases[] = {
        { { "a.run", "dir/b.txt" }, true },
        { { "a.run", "../b" }, false },
        { { "a.run", "dir/../../b" }, false },
        { { "/etc/b" }, false },
        { { "a//b" }, false },
        { { "./a" }, false },
        { { "a", "a" }, false },           // would overwrite
        { { "a", "a/b" }, false },         // a file used as a folder
        { { "a\\..\\b" }, false },
        { { "a\x01" "b" }, false },
        { { juce::String::fromUTF8("a\xc3(b") }, false }, // not UTF-8
        { {}, false },                     // empty archive
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.names.joinIntoString(" | "));
        const auto zipFile = folder.getChildFile("case.zip");
        writeZipWithNames(zipFile, c.names);
        juce::ZipFile zip(zipFile);
        const auto plan = AppArchive::Check(zip);
        EXPECT_EQ(plan.ok(), c.ok) << plan.error;
        if (c.ok)
        {
            const auto target = folder.getChildFile("out");
            target.deleteRecursively();
            target.createDirectory();
            // Unpack answers with an error text, so an empty string means success.
            EXPECT_EQ(AppArchive::Unpack(zip, plan, target), "");
            EXPECT_EQ(target.getChildFile("dir/b.txt").loadFileAsString(), "dir/b.txt");
            // A second unpack into the same folder overwrites nothing.
            EXPECT_NE(AppArchive::Unpack(zip, plan, target), "");
        }
    }
    // More declared than the limit allows.
    writeZipWithNames(folder.getChildFile("big.zip"), { "0123456789" });
    juce::ZipFile zip(folder.getChildFile("big.zip"));
    // The one entry holds its ten-character name, so it declares 10 bytes: a limit of 9 refuses it
    // and a limit of 10 still lets it through.
    EXPECT_FALSE(AppArchive::Check(zip, 9).ok());
    EXPECT_TRUE(AppArchive::Check(zip, 10).ok());
    folder.deleteRecursively();
}
