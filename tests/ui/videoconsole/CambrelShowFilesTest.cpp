// The show page's files against sshd on 127.0.0.1 holding the console's folders: an export of the
// current show and its import into another console folder, compared with find and sha256sum;
// logos uploaded and refused; show names from the console that try to lead out of the chosen
// folder.
#include "ui/videoconsole/CambrelShowButton.h"
#include "ui/videoconsole/CambrelShowComponent.h"
#include "ui/videoconsole/CambrelShowWindow.h"

#include "session/CommsTargeteable.h"
#include "session/Session.h"
#include "videoconsole/transfer/LogoPicture.h"
#include "ui/kit/Fonts.h"
#include "videoconsole/show/ZblShow.h"
#include "videoconsole/transfer/SftpSession.h"

#include "support/PageRig.h"
#include "support/RunTool.h"
#include "support/SshTestServer.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessiv::test;

namespace {

// Slot 0 of the rig is held under this UID and SetUp points `target` at it, so the button and its
// page bind to the same record that info() returns.
const BaseSessionInfo::UID filesDesk { BaseSessionInfo::Cambrel, 0x7F000041u };

// The console's file side as the session hands it to pages.
struct ConsoleFiles : CommsTargeteable, CambrelSFTPClient
{
    // The options arrive by value and are moved into the SFTP base, so the caller's own copy stays
    // as it was.
    ConsoleFiles(HidDevices& hid, Options o) : CommsTargeteable(hid), CambrelSFTPClient(std::move(o)) {}
    // A derived destructor's body runs before its bases are destroyed, so whatever reacts to
    // `enabled` going false still finds a complete object.
    ~ConsoleFiles() override { enabled.set(false); }
};

// Puts `options` between fixed flags and the output path; true means toolOutput returned a value.
// -y overwrites without asking and -nostdin stops ffmpeg from reading the terminal, so a run
// cannot hang on a prompt.
bool makeMedia(const juce::StringArray& options, const juce::File& out)
{
    juce::StringArray args { "/usr/bin/ffmpeg", "-y", "-v", "error", "-nostdin" };
    args.addArray(options);
    args.add(out.getFullPathName());
    // ffmpeg does not create folders, so outputs such as media/song.wav need their parent made
    // first.
    out.getParentDirectory().createDirectory();
    return toolOutput(args).has_value();
}

// "relative/path sha256" for every file under `folder`, sorted, from find and sha256sum.
juce::StringArray filesWithSums(const juce::File& folder)
{
    juce::StringArray lines;
    // %P prints each path without the starting folder, so listings of two different folders can be
    // compared as plain text.
    const auto listed = toolOutput({ "/usr/bin/find", folder.getFullPathName(), "-type", "f", "-printf", "%P\n" });
    // No value from find gives an empty list, which reads the same as a folder without files.
    if (! listed)
        return lines;
    for (const auto& path : juce::StringArray::fromLines(listed->trim()))
    {
        // A blank line would name the folder itself, which has no sum.
        if (path.isEmpty())
            continue;
        // sha256sum prints the digest, spaces and the path, so cutting at the first space leaves
        // the digest. Without output the file keeps its entry, with "?" for a sum.
        const auto sum = toolOutput({ "/usr/bin/sha256sum", folder.getChildFile(path).getFullPathName() });
        lines.add(path + " " + (sum ? sum->upToFirstOccurrenceOf(" ", false, false) : juce::String("?")));
    }
    // find lists in directory order, which can differ between two copies of the same files, so
    // comparing needs a fixed order; false makes the sort case-sensitive.
    lines.sort(false);
    return lines;
}

// Returns the first modal component that is an alert window and passes over other kinds. It is
// null while no alert is up, so it can serve as a pump condition. The caller does not own the
// result.
juce::AlertWindow* modalAlert()
{
    auto* mcm = juce::ModalComponentManager::getInstance();
    for (int i = 0; i < mcm->getNumModalComponents(); ++i)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(mcm->getModalComponent(i)))
            return alert;
    return nullptr;
}

// The console's folders are local ones that sshd serves, so tests drive the page and then look at
// the other end directly through the file system. Every test builds its own tree, server, session
// and button.
class CambrelShowFilesTest : public ::testing::Test
{
protected:
    // The order matters: the server runs before its port is read, the login key lies in the
    // settings folder before the client is enabled, and `target` is set last, when the slot
    // already has its client.
    void SetUp() override
    {
        ASSERT_TRUE(server.isPrepared());
        ASSERT_TRUE(server.start()) << server.log();
        ASSERT_TRUE(server.copyClientKeyTo(settingsFolder.getChildFile(SftpSession::loginKeyFileName)));
        consoleFolder.getChildFile("shows").createDirectory();
        chosen.createDirectory();

        CambrelSFTPClient::Options o;
        o.settingsFolder = settingsFolder;
        o.port = server.port();
        auto files = std::make_unique<ConsoleFiles>(rig.sessionHid, o);
        // The raw pointer is taken before the unique_ptr moves into the device slot, which owns
        // the client from then on.
        client = files.get();
        client->accountName.set(SshTestServer::userName());
        client->serialNumber.set("ZB0041");
        client->host.set("127.0.0.1");
        // The console keeps two folders: "show" holds media and logos and is the client's, while
        // "shows" holds the .zblx files and is given to the exporter and importer separately.
        client->showFolder.set(consoleFolder.getChildFile("show").getFullPathName());
        client->enabled.set(true);
        rig.session->devices[0].model = std::move(files);

        page().exporter.showsFolder = consoleFolder.getChildFile("shows").getFullPathName();
        page().importer.showsFolder = consoleFolder.getChildFile("shows").getFullPathName();
        page().logoUploadDelayMs = 0;
        // Replaces the dialog and calls `done` at once with whatever `answer` holds at that
        // moment, so a test has to set `answer` before it clicks.
        page().chooser = [this](const juce::String&, const ChooserStart&, const juce::String&, bool,
                                std::function<void(const juce::File&)> done) { done(answer); };
        loads = info().loadShowRequest.connect([this](const juce::String& s) { loaded.push_back(s); });
        // Without this flag the name is not editable and the page's import and export buttons are
        // disabled, so their clicks would do nothing.
        info().mediaPathFlag.set(true);
        info().showName.set("My Show");
        info().showFile.set("Demo.zblx");
        target.set(filesDesk);
    }

    // Takes things down from user to used: the button is unbound, then the client goes, then the
    // server it talks to, then the folders. GoogleTest also runs this after a failed ASSERT in
    // SetUp, when the fixture may be only partly built.
    void TearDown() override
    {
        target.set(BaseSessionInfo::noDevice);
        rig.session->devices[0].model.reset();
        server.stop();
        root.deleteRecursively();
        // The logos fetched into the run's download folder, as the application removes them at its end.
        CambrelSFTPClient::RemovePrivateDownloadFolder();
    }

    // The page exists as soon as the button does, so tests can work its controls without opening
    // the window.
    CambrelShowComponent& page() { return button.showWindow->page; }
    CambrelInfo& info() { return desk.cambrelInfo.cambrel; }

    // A console show: a clip, a song in a folder, the logo and the show file.
    bool MakeConsoleShow()
    {
        const auto show = consoleFolder.getChildFile("show");
        // Only clip.mp4 is listed in the show file. song.wav merely lies in the folder, so the
        // comparison after an export also covers a file the show does not name.
        ZblShow demo;
        demo.attributes = { { "name", "My Show" } };
        demo.files[ZblShow::mediaFiles].push_back({ { "name", "clip.mp4" } });
        // The chain stops at the first file that fails, and `made` carries that to the return.
        // Save gives back a text, and an empty one counts as success.
        const bool made = makeMedia({ "-f", "lavfi", "-i", "testsrc2=size=160x120:rate=10", "-t", "1", "-c:v", "libx264",
                           "-pix_fmt", "yuv420p" },
                         show.getChildFile("clip.mp4"))
               && makeMedia({ "-f", "lavfi", "-i", "sine=duration=0.5" }, show.getChildFile("media/song.wav"))
               && makeMedia({ "-f", "lavfi", "-i", "color=c=red:size=150x150", "-frames:v", "1" },
                            show.getChildFile("logos/logo.png"))
               && demo.Save(consoleFolder.getChildFile("shows/Demo.zblx")).isEmpty();
        // The client lists the console's media as the console has them now.
        client->RefreshItems();
        // `made` is tested first, so a failed file ends the call at once instead of after a
        // minute. The wait is for two items although three files lie under the show folder.
        return made && pumpUntil([this] { return client->items.get().size() == 2; }, 60000);
    }

    // Members are built in this order and destroyed in reverse: `root` precedes the folders and
    // server derived from it, `rig` precedes `desk`, and `target` and `windowOpen` precede the
    // button that is given them.
    juce::File root = makeTempFolder("tessiv-showfiles");
    SshTestServer server { root.getChildFile("server") };
    juce::File settingsFolder = root.getChildFile("settings");
    juce::File consoleFolder = root.getChildFile("console");
    juce::File chosen = root.getChildFile("chosen");
    PageRig rig;
    SessionInfo& desk = rig.Hold(0, filesDesk);
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    Property_Base<bool> windowOpen { false };
    CambrelShowButton button { *rig.session, target, windowOpen, makeAppFont(0, 1.0f) };
    // Valid from SetUp until TearDown resets the slot's model.
    CambrelSFTPClient* client = nullptr;
    juce::File answer;
    std::vector<juce::String> loaded;
    // Declared after `loaded` and `rig`, so it disconnects before the vector its handler fills and
    // the signal's owner are destroyed.
    sigslot::scoped_connection loads;
};

} // namespace

// The show makes two trips, console to exported folder and exported folder to a second console
// folder. Comparing whole listings with sums catches missing, extra and changed files alike.
TEST_F(CambrelShowFilesTest, ExportThenImportTheShowWithItsMedia)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    ASSERT_TRUE(MakeConsoleShow());
    info().logo.logoFile.set("logo.png");
    // Lets the listing and the logo's fetch finish, so the export starts with an idle queue.
    ASSERT_TRUE(pumpUntil([&] { return ! client->HasQueuedTasks() && ! button.logo.fetchPending; }, 60000));
    EXPECT_TRUE(pumpUntil([&] { return button.logo.imageView.isVisible(); })) << "the preview fetched the console's logo";

    answer = chosen;
    page().exportButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.shown.get(); }));
    EXPECT_TRUE(page().progressOverlay.message.get().startsWith("Exporting My Show"));
    // Success is the cover going away by itself. An error message would stay up until closed, so
    // the wait would run out and print it.
    ASSERT_TRUE(pumpUntil([&] { return ! page().progressOverlay.shown.get(); }, 60000))
        << page().progressOverlay.message.get();

    // The folder's name ends in a part the test does not fix, so the path is read from the
    // exporter.
    const auto exported = juce::File(page().exporter.folder);
    EXPECT_TRUE(exported.getFileName().startsWith("My Show_")) << exported.getFullPathName();
    EXPECT_TRUE(exported.isAChildOf(chosen));
    const auto show = consoleFolder.getChildFile("show");
    // The expected listing: the console's media unchanged, with the show file beside it, named
    // after the show instead of Demo.
    const auto want = [&] {
        juce::StringArray w = filesWithSums(show);
        const auto showFile = filesWithSums(consoleFolder.getChildFile("shows"));
        // The text from the first space on is kept, space included: "Demo.zblx 3fa9" gives " 3fa9"
        // and so "My Show.zblx 3fa9".
        for (const auto& line : showFile)
            w.add("My Show.zblx" + line.fromFirstOccurrenceOf(" ", true, false));
        // The show file's line was added at the end, while the exported listing is sorted as a
        // whole.
        w.sort(false);
        return w;
    }();
    EXPECT_EQ(filesWithSums(exported).joinIntoString("\n"), want.joinIntoString("\n"));

    // The folder imported into another show folder: the same files arrive, and the show loads.
    client->showFolder.set(consoleFolder.getChildFile("show2").getFullPathName());
    // The client's folder receives the media and this one the show file. Neither show2 nor shows2
    // exists yet, so the import has to bring them into being.
    page().importer.showsFolder = consoleFolder.getChildFile("shows2").getFullPathName();
    answer = exported;
    page().importButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return modalAlert() != nullptr; }));
    auto* alert = modalAlert();
    // triggerClick only posts the click, so the alert and its children stay alive while this loop
    // runs; the answer takes effect in the next pump.
    for (auto* child : alert->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == "Continue")
            b->triggerClick();
    // A load request means the import succeeded, and `finished` means a message is waiting to be
    // closed. Watching both ends a failed import early.
    ASSERT_TRUE(pumpUntil([&] { return ! loaded.empty() || page().progressOverlay.finished.get(); }, 90000))
        << page().progressOverlay.message.get();
    EXPECT_EQ(loaded, std::vector<juce::String> { "My Show" });
    // The console keeps media and show file in two folders, the export in one, so both listings
    // are merged before comparing.
    juce::StringArray arrived = filesWithSums(consoleFolder.getChildFile("show2"));
    for (const auto& line : filesWithSums(consoleFolder.getChildFile("shows2")))
        arrived.add(line);
    arrived.sort(false);
    EXPECT_EQ(arrived.joinIntoString("\n"), filesWithSums(exported).joinIntoString("\n"));
}

TEST_F(CambrelShowFilesTest, LogosAreUploadedOrRefused)
{
    ASSERT_TRUE(MakeConsoleShow());
    // ImageMagick (imagemagick in the packages).
    const juce::String convert = juce::File("/usr/bin/convert").existsAsFile() ? "/usr/bin/convert" : findTool("convert");
    ASSERT_TRUE(convert.isNotEmpty()) << "ImageMagick's convert";
    const auto wide = root.getChildFile("wide.png"), good = root.getChildFile("badge.png");
    // One pixel wider than the 1920 a logo may have, with the height well within bounds, so only
    // the width can refuse it.
    ASSERT_TRUE(toolOutput({ convert,
                             "-size", "1921x100", "xc:red", wide.getFullPathName() }));
    ASSERT_TRUE(toolOutput({ convert,
                             "-size", "150x150", "xc:blue", good.getFullPathName() }));

    // Too wide: refused with the client's text; the logo stays cleared.
    info().logo.logoFile.set("logo.png");
    answer = wide;
    page().changeButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.finished.get(); }, 30000));
    EXPECT_TRUE(page().progressOverlay.shown.get());
    EXPECT_TRUE(page().progressOverlay.message.get().isNotEmpty());
    // The name was logo.png before the click, so an empty one shows that the change cleared it and
    // the refusal did not restore it.
    EXPECT_TRUE(info().logo.logoFile.get().isEmpty());
    EXPECT_FALSE(consoleFolder.getChildFile("show/logos/wide.png").exists());
    // A message stays until closed, and the checks below need the cover to start hidden.
    page().progressOverlay.shown.set(false);

    // A good one: uploaded, named on the console, fetched back into the preview.
    answer = good;
    page().changeButton.triggerClick();
    // The name is awaited as the sign that the upload is over, after which the console's copy can
    // be compared.
    ASSERT_TRUE(pumpUntil([&] { return info().logo.logoFile.get() == "badge.png"; }, 60000))
        << page().progressOverlay.message.get();
    EXPECT_FALSE(page().progressOverlay.shown.get());
    EXPECT_EQ(md5Of(consoleFolder.getChildFile("show/logos/badge.png")), md5Of(good));
    ASSERT_TRUE(pumpUntil([&] { return ! button.logo.fetchPending; }, 60000));
    EXPECT_TRUE(pumpUntil([&] { return button.logo.imageView.isVisible(); }));

    // A logo the console names but lacks: its own message, not anyone else's.
    info().logo.logoFile.set("gone.png");
    ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.shown.get(); }, 60000));
    EXPECT_EQ(page().progressOverlay.message.get(), "Missing logo file gone.png on uSD card.");
    page().progressOverlay.shown.set(false);

    // Logos the console holds that the preview does not take: a picture beyond the logo's bounds
    // (refused by its header, before it is decoded), one whose header is cut short, and a file
    // beyond the size bound. The placeholder stays, and the page says why.
    const auto logos = consoleFolder.getChildFile("show/logos");
    // Written straight into the console's folder, past the page's upload checks. A single colour
    // compresses to a small file, so the byte limit plays no part.
    ASSERT_TRUE(toolOutput({ convert, "-size", "4000x3000", "xc:green", logos.getChildFile("huge.png").getFullPathName() }));
    {
        juce::MemoryBlock head;
        ASSERT_TRUE(good.loadFileAsData(head));
        // 40 bytes keep the PNG signature (8) and the IHDR chunk (25) and end 7 bytes into the
        // next chunk, so the file begins like a PNG but holds no picture data.
        head.setSize(40);
        ASSERT_TRUE(logos.getChildFile("cut.png").replaceWithData(head.getData(), head.getSize()));
    }
    {
        juce::MemoryBlock png;
        ASSERT_TRUE(good.loadFileAsData(png));
        // One byte over the limit. The true argument zero-fills the added space and the front is
        // still a whole PNG, so only the size can refuse it.
        png.setSize((size_t) logoPicture::maxBytes + 1, true);
        ASSERT_TRUE(logos.getChildFile("heavy.png").replaceWithData(png.getData(), png.getSize()));
    }
    const std::pair<const char*, juce::String> refused[] {
        { "huge.png", "The logo huge.png is 4000 x 3000 pixels, larger than 1920 x 1080." },
        { "cut.png", "The logo cut.png is not a readable PNG or JPEG picture." },
        { "heavy.png", "The logo heavy.png is larger than 32 MB." },
    };
    for (const auto& [name, said] : refused)
    {
        SCOPED_TRACE(name);
        info().logo.logoFile.set(name);
        ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.shown.get(); }, 60000));
        EXPECT_EQ(page().progressOverlay.message.get(), said);
        EXPECT_TRUE(page().progressOverlay.finished.get()) << "closable";
        EXPECT_FALSE(page().logo.imageView.isVisible());
        EXPECT_FALSE(button.logo.imageView.isVisible());
        // Otherwise the next round's wait would be met at once by this round's message.
        page().progressOverlay.shown.set(false);
    }
}

TEST_F(CambrelShowFilesTest, ALogoThatCannotBeUploadedSaysWhy)
{
    // The console's key is pinned by the first connection; then it answers with another one.
    ASSERT_TRUE(MakeConsoleShow());
    // The first connection's work has to be over before the key changes, or a queued task could
    // meet the new key before the upload does.
    ASSERT_TRUE(pumpUntil([&] { return ! client->HasQueuedTasks(); }, 60000));
    ASSERT_TRUE(server.start(1)) << server.log();
    const juce::String convert = juce::File("/usr/bin/convert").existsAsFile() ? "/usr/bin/convert" : findTool("convert");
    ASSERT_TRUE(convert.isNotEmpty()) << "ImageMagick's convert";
    const auto good = root.getChildFile("badge.png");
    ASSERT_TRUE(toolOutput({ convert, "-size", "150x150", "xc:blue", good.getFullPathName() }));

    answer = good;
    page().changeButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.finished.get(); }, 60000));
    const auto lines = juce::StringArray::fromLines(page().progressOverlay.message.get());
    // One line for what failed and one for the reason, which the checks below read by index.
    ASSERT_EQ(lines.size(), 2) << page().progressOverlay.message.get();
    EXPECT_EQ(lines[0], "The logo could not be uploaded.");
    // The key file, and what to do with its line.
    EXPECT_TRUE(lines[1].contains(settingsFolder.getChildFile(SftpSession::hostKeysFileName).getFullPathName())) << lines[1];
    EXPECT_TRUE(lines[1].contains("remove its line")) << lines[1];
    EXPECT_FALSE(consoleFolder.getChildFile("show/logos/badge.png").exists());
}

TEST_F(CambrelShowFilesTest, AShowNameFromTheConsoleStaysInsideTheChosenFolder)
{
    ASSERT_TRUE(MakeConsoleShow());
    // With no items there is no media to copy, which leaves the paths built from the show's name.
    client->items.set({});
    // Joined to root/chosen, this name would climb to root's parent. find searches only below
    // root, so the last check looks for escape.zblx in the parent itself.
    info().showName.set("../../escape");
    answer = chosen;
    page().exportButton.triggerClick();
    ASSERT_TRUE(pumpUntil([&] { return page().progressOverlay.shown.get(); }));
    // Either ending will do, a finished export or a message; what counts is where files ended up.
    ASSERT_TRUE(pumpUntil([&] { return ! page().progressOverlay.shown.get() || page().progressOverlay.finished.get(); },
                          60000));
    const auto listed = toolOutput({ "/usr/bin/find", root.getFullPathName(), "-name", "*escape*" });
    ASSERT_TRUE(listed.has_value());
    // An empty listing passes too, since then nothing with that name was written below root.
    for (const auto& path : juce::StringArray::fromLines(listed->trim()))
        if (path.isNotEmpty())
        {
            EXPECT_TRUE(juce::File(path).isAChildOf(chosen)) << path;
        }
    EXPECT_FALSE(root.getParentDirectory().getChildFile("escape.zblx").exists());
}
