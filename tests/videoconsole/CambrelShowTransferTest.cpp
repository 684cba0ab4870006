// Exporting a console's show to a folder and importing it again, against sshd on 127.0.0.1.
#include "videoconsole/show/CambrelShowExporter.h"
#include "videoconsole/show/CambrelShowImporter.h"

#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"
#include "videoconsole/show/ZblShow.h"
#include "videoconsole/transfer/SftpSession.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <thread>

using tessiv::test::md5Of;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::toolOutput;
using tessiv::test::SshTestServer;

namespace {

// Runs the tool with `options` between the fixed flags and the output path, which ffmpeg expects
// last. "-y" overwrites an old file and "-nostdin" keeps the tool from reading the test's own
// input. The result is true if toolOutput gave a value, so callers can chain calls with && and
// stop at the first failure.
bool ffmpeg(const juce::StringArray& options, const juce::File& out)
{
    juce::StringArray args { "/usr/bin/ffmpeg", "-y", "-v", "error", "-nostdin" };
    args.addArray(options);
    args.add(out.getFullPathName());
    // ffmpeg does not create the folder of its output, so paths such as "media/song.wav" need it
    // made first.
    out.getParentDirectory().createDirectory();
    return toolOutput(args).has_value();
}

// Joins one exporter and one importer to a single client and a single CambrelInfo. What they
// report is gathered in vectors, so a test starts a transfer, pumps messages until a vector fills,
// and then looks at the files under `root`.
class CambrelShowTransferTest : public ::testing::Test
{
protected:
    CambrelShowTransferTest()
        : root(tessiv::test::makeTempFolder("tessiv-showio")),
          server(root.getChildFile("server")),
          settings(root.getChildFile("settings")),
          console(root.getChildFile("console")),
          local(root.getChildFile("local"))
    {
        // ::mkdir makes only the last folder of a path, so `root` has to exist before the settings
        // folder is made in it.
        root.createDirectory();
        ::mkdir(settings.getFullPathName().toRawUTF8(), 0700);
        console.getChildFile("shows").createDirectory();
        // The exporter refuses a chosen folder that does not exist, so `local` is made here. The
        // console's "show" folder is left to the tests that fill it.
        local.createDirectory();
    }

    ~CambrelShowTransferTest() override
    {
        // The exporter and importer reach the client through callbacks that return a reference to
        // it, so they go first. The client goes before the server it talks to, and the folder is
        // deleted once nothing here is using it any more.
        exporter.reset();
        importer.reset();
        client.reset();
        server.stop();
        root.deleteRecursively();
    }

    // The connection is prepared here and not in the constructor because ASSERT_TRUE returns from
    // the function it stands in, which a constructor does not allow. A fatal failure here also
    // keeps the test body from running.
    void SetUp() override
    {
        ASSERT_TRUE(server.isPrepared());
        ASSERT_TRUE(server.start()) << server.log();
        // The login key has to lie in the settings folder under the name the session looks for, so
        // it is copied before a client is made with that folder.
        ASSERT_TRUE(server.copyClientKeyTo(settings.getChildFile(SftpSession::loginKeyFileName)));

        CambrelSFTPClient::Options o;
        o.settingsFolder = settings;
        o.port = server.port();
        client = std::make_unique<CambrelSFTPClient>(o);
        client->accountName.set(SshTestServer::userName());
        client->serialNumber.set("ZB0001");
        client->host.set("127.0.0.1");
        client->showFolder.set(console.getChildFile("show").getFullPathName());
        client->enabled.set(true);

        info.showName.set("My Show");
        info.showFile.set("Demo.zblx");
        info.logo.logoFile.set("logo.png");
        // A request to load a show is how a finished import becomes visible: the name lands in
        // `loaded`, and no show is really loaded.
        info.loadShowRequest.connect([this](const juce::String& name) { loaded.push_back(name); });

        // Both callbacks ignore the UID and give the fixture's one client and one info. They
        // capture `this`, so the exporter and importer must not outlive the fixture.
        const auto clients = [this](BaseSessionInfo::UID) -> CambrelSFTPClient& { return *client; };
        const auto infos = [this](BaseSessionInfo::UID) -> CambrelInfo& { return info; };
        exporter = std::make_unique<CambrelShowExporter>(device, clients, infos);
        exporter->showsFolder = console.getChildFile("shows").getFullPathName();
        // An export reports its end with one message, which is empty on success and holds the
        // reason on failure. Tests therefore wait for a non-empty vector, not for a non-empty
        // text.
        exporter->message.connect([this](const juce::String& m) { exportMessages.push_back(m); });
        importer = std::make_unique<CambrelShowImporter>(device, clients, infos);
        // An import differs from an export here: success shows as an entry in `loaded` with no
        // message, while a refusal or failure shows as a message.
        importer->message.connect([this](const juce::String& m) { importMessages.push_back(m); });
        device.set(BaseSessionInfo::UID(BaseSessionInfo::Cambrel, 0x7F000001));
    }

    // A console show with real media, and the client's listing of it.
    bool makeConsoleShow()
    {
        const auto show = console.getChildFile("show");
        ZblShow demo;
        demo.attributes = { { "name", "My Show" } };
        demo.files[ZblShow::mediaFiles].push_back({ { "name", "clip.mp4" } });
        // The listing is set by hand, with no request to the server: folder, name and extension
        // are separate, so "media/", "song" and ".wav" stand for media/song.wav. "notes.txt" is
        // listed but never created, so an export that tried to fetch it would fail.
        client->items.set({ { "", "clip", ".mp4", "" }, { "media/", "song", ".wav", "" }, { "", "notes", ".txt", "" } });
        // The clip has to be a real MP4, because the importer refuses a video it cannot read. The
        // logo is a single frame in "logos", and the show file is saved last, under a name that
        // differs from the show's name.
        return ffmpeg({ "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10", "-t", "1", "-c:v", "libx264", "-pix_fmt",
                        "yuv420p" },
                      show.getChildFile("clip.mp4"))
               && ffmpeg({ "-f", "lavfi", "-i", "sine=duration=0.5" }, show.getChildFile("media/song.wav"))
               && ffmpeg({ "-f", "lavfi", "-i", "color=c=red:size=150x150", "-frames:v", "1" },
                         show.getChildFile("logos/logo.png"))
               && demo.Save(console.getChildFile("shows/Demo.zblx")).isEmpty();
    }

    // Members are initialised in the order they are declared, and the paths below are built from
    // `root`, so it has to stay first.
    juce::File root;
    SshTestServer server;
    juce::File settings, console, local;
    std::unique_ptr<CambrelSFTPClient> client;
    // Handed out by reference to the exporter and importer, which are declared further down. A
    // test can thus change the show name or logo after SetUp and the next Start sees it.
    CambrelInfo info;
    Property_Base<BaseSessionInfo::UID> device;
    std::unique_ptr<CambrelShowExporter> exporter;
    std::unique_ptr<CambrelShowImporter> importer;
    // Filled by the connected callbacks while messages are pumped. A test that runs a second
    // transfer has to clear its vector first, or the wait would end at once on the old message.
    std::vector<juce::String> exportMessages, importMessages, loaded;
};

// A fixed time makes the dated folder's name predictable. Month numbers start at 0, so the first 2
// is March and the folder ends in "_2025-03-02_14-03-09". Local time is used both ways, so the
// machine's time zone does not matter.
const juce::Time exportTime(2025, 2, 2, 14, 3, 9); // 2 March 2025, local time

} // namespace

TEST_F(CambrelShowTransferTest, AnExportHoldsTheMediaTheLogoAndTheShowFile)
{
    ASSERT_TRUE(makeConsoleShow());
    // Start returns a refusal at once, or an empty text when the export has begun. How the export
    // ends comes later as a message, so the messages must be pumped.
    ASSERT_EQ(exporter->Start(local, exportTime), "");
    EXPECT_TRUE(exporter->running);
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    EXPECT_EQ(exportMessages, std::vector<juce::String> { "" });
    EXPECT_FALSE(exporter->running);

    const auto out = local.getChildFile("My Show_2025-03-02_14-03-09");
    EXPECT_EQ(exporter->folder, out.getFullPathName());
    const auto show = console.getChildFile("show");
    EXPECT_EQ(md5Of(out.getChildFile("clip.mp4")), md5Of(show.getChildFile("clip.mp4")));
    EXPECT_EQ(md5Of(out.getChildFile("media/song.wav")), md5Of(show.getChildFile("media/song.wav")));
    // The logo is not in the listing: its name comes from info.logo.logoFile, and the exporter
    // looks for it in the show's "logos" folder.
    EXPECT_EQ(md5Of(out.getChildFile("logos/logo.png")), md5Of(show.getChildFile("logos/logo.png")));
    // The show file changes its name on the way: "Demo.zblx" on the console becomes "My
    // Show.zblx", after the show's name, with the same bytes.
    EXPECT_EQ(md5Of(out.getChildFile("My Show.zblx")), md5Of(console.getChildFile("shows/Demo.zblx")));
    EXPECT_FALSE(out.getChildFile("notes.txt").exists());

    // The same show in the same second goes to a folder of its own.
    exportMessages.clear();
    ASSERT_EQ(exporter->Start(local, exportTime), "");
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    EXPECT_EQ(exportMessages, std::vector<juce::String> { "" });
    EXPECT_TRUE(local.getChildFile("My Show_2025-03-02_14-03-09 (2)/My Show.zblx").existsAsFile());
}

TEST_F(CambrelShowTransferTest, AnExportWithAMissingFileSaysWhyAndRemovesWhatItMade)
{
    ASSERT_TRUE(makeConsoleShow());
    const auto song = console.getChildFile("show/media/song.wav");
    song.deleteFile();
    // Something of the user's in the chosen folder stays.
    local.getChildFile("mine.txt").replaceWithText("mine");
    // Start still succeeds, because the listing names the song. That the file is gone shows only
    // when its download is tried.
    ASSERT_EQ(exporter->Start(local, exportTime), "");
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    ASSERT_EQ(exportMessages.size(), 1u);
    // The export's sentence, and the reason on a second line.
    EXPECT_EQ(exportMessages[0], juce::String(CambrelShowExporter::errorText) + "\nThe console has no file "
                                     + song.getFullPathName() + ".");
    EXPECT_FALSE(client->HasQueuedTasks());
    // The clip was downloaded before the song failed: it goes with its dated folder and "logos".
    EXPECT_EQ(local.findChildFiles(juce::File::findFilesAndDirectories, true, "*"),
              juce::Array<juce::File> { local.getChildFile("mine.txt") });
}

// Files the console names with control characters are listed and exported with the rest, each
// under the name its row shows (control characters as spaces); two that would take one name
// there are both kept.
TEST_F(CambrelShowTransferTest, FilesNamedWithControlCharactersAreExportedWithTheRest)
{
    // This show has no "logos" folder, so a logo name left set would make the export ask for a
    // missing file and fail.
    info.logo.logoFile.set({});
    const auto show = console.getChildFile("show");
    ASSERT_TRUE(show.createDirectory());
    // The text in each file tells afterwards which source a copy came from. "a\tb.jpg" and "a
    // b.jpg" are the pair that collide: with the tab turned into a space, both would be "a b.jpg".
    const std::pair<juce::String, const char*> files[] {
        { "ok.png", "ok" }, { "tab\there.png", "tab" }, { "esc\x1b.wav", "escape" },
        { "a\tb.jpg", "tab between" }, { "a b.jpg", "space between" },
    };
    for (const auto& [name, text] : files)
        ASSERT_TRUE(show.getChildFile(name).replaceWithText(text)) << name;
    ZblShow demo;
    demo.attributes = { { "name", "My Show" } };
    ASSERT_TRUE(demo.Save(console.getChildFile("shows/Demo.zblx")).isEmpty());
    // The listing as the console's file side gives it.
    client->RefreshItems();
    ASSERT_TRUE(pumpUntil([&] { return client->items.get().size() == std::size(files); }, 60000))
        << client->items.get().size() << " listed; " << client->listingError.get();

    ASSERT_EQ(exporter->Start(local, exportTime), "");
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    EXPECT_EQ(exportMessages, std::vector<juce::String> { "" });
    const auto out = local.getChildFile("My Show_2025-03-02_14-03-09");
    EXPECT_EQ(out.getChildFile("ok.png").loadFileAsString(), "ok");
    EXPECT_EQ(out.getChildFile("tab here.png").loadFileAsString(), "tab");
    EXPECT_EQ(out.getChildFile("esc .wav").loadFileAsString(), "escape");
    EXPECT_TRUE(out.getChildFile("My Show.zblx").existsAsFile());
    juce::StringArray pictures;
    // Which of the two pictures keeps the plain name is left open, and so is the order in which
    // the folder lists them. The pattern finds both, and their sorted contents are compared in
    // place of their names.
    for (const auto& f : out.findChildFiles(juce::File::findFiles, false, "a*.jpg"))
        pictures.add(f.loadFileAsString());
    pictures.sort(false);
    EXPECT_EQ(pictures, juce::StringArray({ "space between", "tab between" })) << "both kept, one under a name of its own";
    // Five listed files and the show file make six, so nothing was lost, overwritten or left over.
    EXPECT_EQ(out.getNumberOfChildFiles(juce::File::findFiles), 6);
}

// A file the console lists but cannot hand over is named, and the reason is not that it is missing.
TEST_F(CambrelShowTransferTest, AnExportSaysWhichFileCouldNotBeReadAndWhy)
{
    ASSERT_TRUE(makeConsoleShow());
    const auto song = console.getChildFile("show/media/song.wav");
    struct Case
    {
        const char* what;
        // Run just before its own export and not when the list is built, because the cases put
        // different things in the same song's place.
        std::function<bool()> arrange;
        juce::String reason;
    };
    // A socket in the file's place: the console's server cannot open it (and says so as a plain
    // failure, not as a missing file).
    const auto socketInItsPlace = [&song] {
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const auto path = song.getFullPathName().toStdString();
        // bind fails if something already stands at the path, so the song is deleted first. The
        // path must also fit sun_path with its closing zero: if the array holds 108 bytes, 107
        // characters fit and 108 do not.
        if (! song.deleteFile() || path.size() >= sizeof(address.sun_path))
            return false;
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        const bool bound = fd >= 0 && ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
        // Closing the descriptor does not remove the socket's entry from the folder, so it stays
        // there for the server to stumble on.
        if (fd >= 0)
            ::close(fd);
        return bound;
    };
    std::vector<Case> cases {
        { "a socket in its place", socketInItsPlace, song.getFullPathName() + " could not be read on the console." },
    };
    // Permission bits do not stop root, so this case would export without an error there. The
    // socket left by the first case is deleted before the new file is written, and the mode is
    // taken away last, after the writing.
    if (::geteuid() != 0) // the console's user reads every file when it is root
        cases.push_back({ "a file the console's user may not read",
                          [&] { return song.deleteFile() && song.replaceWithText("a") && ::chmod(song.getFullPathName().toRawUTF8(), 0) == 0; },
                          "The console did not let " + song.getFullPathName() + " be read." });
    for (const auto& c : cases)
    {
        ASSERT_TRUE(c.arrange()) << c.what;
        exportMessages.clear();
        ASSERT_EQ(exporter->Start(local, exportTime), "") << c.what;
        ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000)) << c.what;
        EXPECT_EQ(exportMessages, std::vector<juce::String> { juce::String(CambrelShowExporter::errorText) + "\n" + c.reason })
            << c.what;
    }
}

TEST_F(CambrelShowTransferTest, AnExportIntoWhatIsNoFolderSaysSo)
{
    ASSERT_TRUE(makeConsoleShow());
    const auto plain = local.getChildFile("notes.txt");
    ASSERT_TRUE(plain.replaceWithText("not a folder"));
    // Opening a FIFO for reading normally waits for a writer, so the exporter has to tell what it
    // is without opening it that way.
    tessiv::test::Fifo fifo(local.getChildFile("pipe"));
    ASSERT_TRUE(fifo.made());
    const std::pair<juce::File, juce::String> cases[] {
        { plain, plain.getFullPathName() + " is not a folder." },
        { local.getChildFile("pipe"), local.getChildFile("pipe").getFullPathName() + " is not a folder." },
        { local.getChildFile("missing"), "The folder " + local.getChildFile("missing").getFullPathName() + " does not exist." },
    };
    for (const auto& [chosen, text] : cases)
    {
        EXPECT_EQ(exporter->Start(chosen, exportTime), text);
        EXPECT_FALSE(exporter->running);
        EXPECT_FALSE(client->HasQueuedTasks());
    }
    EXPECT_EQ(plain.loadFileAsString(), "not a folder");
}

TEST_F(CambrelShowTransferTest, NamesFromTheConsoleNeverLeadOutOfTheExportFolder)
{
    info.showName.set("../../escape");
    info.logo.logoFile.set({});
    client->items.set({ { "../../", "evil", ".png", "" } });
    // One unusable name refuses the whole export: nothing is queued, and not even the dated folder
    // is made.
    const auto refusal = exporter->Start(local, exportTime);
    EXPECT_TRUE(refusal.contains("cannot be used here")) << refusal;
    EXPECT_FALSE(client->HasQueuedTasks());
    EXPECT_EQ(local.getNumberOfChildFiles(juce::File::findFilesAndDirectories, "*"), 0);
    EXPECT_FALSE(exporter->running);

    // A show name with separators becomes one folder name inside the chosen folder.
    client->items.set({});
    console.getChildFile("shows/Demo.zblx").replaceWithText("<ZblShow/>");
    ASSERT_EQ(exporter->Start(local, exportTime), "");
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    EXPECT_EQ(exportMessages, std::vector<juce::String> { "" });
    EXPECT_TRUE(local.getChildFile("escape_2025-03-02_14-03-09/escape.zblx").existsAsFile());
    // From the dated folder inside `local`, "../../escape.zblx" would lead to `root`, so this is
    // where a name used as it stands would have put the show file.
    EXPECT_FALSE(root.getChildFile("escape.zblx").exists());
}

TEST_F(CambrelShowTransferTest, AnExportedShowImportsIntoAnotherFolderAndIsLoaded)
{
    ASSERT_TRUE(makeConsoleShow());
    ASSERT_EQ(exporter->Start(local, exportTime), "");
    ASSERT_TRUE(pumpUntil([&] { return ! exportMessages.empty(); }, 60000));
    ASSERT_EQ(exportMessages, std::vector<juce::String> { "" });
    const auto exported = juce::File(exporter->folder);

    // Both targets are new folders on the console, so the files compared below can only have come
    // from this import and not from the show that was exported.
    client->showFolder.set(console.getChildFile("show2").getFullPathName());
    importer->showsFolder = console.getChildFile("shows2").getFullPathName();
    importer->Start(exported);
    // Waiting for either outcome lets a failed import end the wait at once, and the next line then
    // prints its reason.
    ASSERT_TRUE(pumpUntil([&] { return ! loaded.empty() || ! importMessages.empty(); }, 60000));
    ASSERT_TRUE(importMessages.empty()) << importMessages.front();
    EXPECT_EQ(loaded, std::vector<juce::String> { "My Show" });
    EXPECT_FALSE(importer->IsRunning());

    const auto show2 = console.getChildFile("show2");
    EXPECT_EQ(md5Of(show2.getChildFile("clip.mp4")), md5Of(exported.getChildFile("clip.mp4")));
    EXPECT_EQ(md5Of(show2.getChildFile("media/song.wav")), md5Of(exported.getChildFile("media/song.wav")));
    EXPECT_EQ(md5Of(show2.getChildFile("logos/logo.png")), md5Of(exported.getChildFile("logos/logo.png")));
    EXPECT_EQ(md5Of(console.getChildFile("shows2/My Show.zblx")), md5Of(exported.getChildFile("My Show.zblx")));
}

// The client's worker runs ahead of the ends it reports: here the song's upload has reported
// while the show file's failure is still on its way, and the importer's tick comes between.
TEST_F(CambrelShowTransferTest, AnImportIsLoadedOnlyOnceEachOfItsUploadsHasReported)
{
    const auto folder = local.getChildFile("import");
    ASSERT_TRUE(ffmpeg({ "-f", "lavfi", "-i", "sine=duration=0.5" }, folder.getChildFile("media/song.wav")));
    ASSERT_TRUE(folder.getChildFile("My Show.zblx").replaceWithText("<ZblShow/>"));
    // The shows folder cannot be made: a file stands where its parent would be.
    const auto blocker = console.getChildFile("blocker");
    ASSERT_TRUE(blocker.replaceWithText("a file"));
    importer->showsFolder = blocker.getChildFile("shows").getFullPathName();
    // Ticks the importer at every end the client reports, so the moment between the two ends is
    // hit on every run and does not depend on the timer.
    const auto tick = [this](const CambrelSFTPClient::Task&) { importer->timerCallback(); };
    client->taskFinished.connect(tick);
    client->taskFailed.connect(tick);

    importer->Start(folder);
    importer->timerCallback(); // queues the song, then the show file
    ASSERT_TRUE(client->HasQueuedTasks());
    // Both uploads run before any end reaches the message thread.
    for (int i = 0; i < 6000 && client->HasQueuedTasks(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_FALSE(client->HasQueuedTasks());
    ASSERT_TRUE(pumpUntil([&] { return ! importer->IsRunning(); }, 60000));
    // Gives a late load request or a second message time to arrive before the checks below count
    // them.
    pumpMessages(200);

    EXPECT_TRUE(loaded.empty());
    ASSERT_EQ(importMessages.size(), 1u);
    EXPECT_TRUE(importMessages[0].startsWith(CambrelShowImporter::errorText)) << importMessages[0];
    EXPECT_NE(importMessages[0], CambrelShowImporter::errorText) << "the client's reason is missing";
}

TEST_F(CambrelShowTransferTest, FoldersThatHoldNoShowAreRefused)
{
    const auto make = [&](const char* name) { auto f = local.getChildFile(name); f.createDirectory(); return f; };
    const auto empty = make("empty");
    const auto two = make("two");
    two.getChildFile("a.zblx").replaceWithText("<ZblShow/>");
    two.getChildFile("b.zblx").replaceWithText("<ZblShow/>");
    const auto notAShow = make("not-a-show");
    notAShow.getChildFile("a.zblx").replaceWithText("<Something/>");
    const auto badMedia = make("bad-media");
    badMedia.getChildFile("a.zblx").replaceWithText("<ZblShow/>");
    // create() also makes the missing "media" folder, which the text is then written into.
    badMedia.getChildFile("media/clip.mp4").create();
    badMedia.getChildFile("media/clip.mp4").replaceWithText("not a video");
    // FIFOs under a show's or a video's name: refused at once, without waiting for a writer.
    const auto pipedShow = make("piped-show");
    tessiv::test::Fifo showFifo(pipedShow.getChildFile("a.zblx"));
    const auto pipedMedia = make("piped-media");
    pipedMedia.getChildFile("a.zblx").replaceWithText("<ZblShow/>");
    pipedMedia.getChildFile("media").createDirectory();
    tessiv::test::Fifo mediaFifo(pipedMedia.getChildFile("media/clip.mp4"));
    ASSERT_TRUE(showFifo.made() && mediaFifo.made());

    const std::pair<juce::File, juce::String> cases[] {
        { empty, CambrelShowImporter::invalidFolderText },
        { two, CambrelShowImporter::invalidFolderText },
        { notAShow, CambrelShowImporter::invalidFolderText },
        { local.getChildFile("missing"), CambrelShowImporter::invalidFolderText },
        { badMedia, "clip.mp4 is not a readable MP4 video." },
        { pipedShow, CambrelShowImporter::invalidFolderText },
        { pipedMedia, "clip.mp4 is not a readable MP4 video." },
    };
    for (const auto& [folder, text] : cases)
    {
        importMessages.clear();
        importer->Start(folder);
        // The tick is called by hand and no messages are pumped, so the refusal must be there by
        // the end of this call.
        importer->timerCallback();
        EXPECT_EQ(importMessages, std::vector<juce::String> { text }) << folder.getFileName();
        EXPECT_FALSE(importer->IsRunning());
        EXPECT_FALSE(client->HasQueuedTasks());
    }
    EXPECT_TRUE(loaded.empty());
}
