// The scene builder's media library on a session holding one video console whose file client a
// test fills by hand (its listing and the reason one failed), and against sshd on 127.0.0.1
// serving the console's show folder: the rows, their order and what they show of the console's
// names, the line that replaces an empty list, what a row's drag carries, and the fresh listings
// the panel asks for when it is bound, when the console's show changes and when it comes on
// screen.
#include "ui/videoconsole/MediaLibraryPanel.h"

#include "session/CommsTargeteable.h"
#include "session/Session.h"
#include "videoconsole/transfer/SftpSession.h"

#include "support/SshTestServer.h"
#include "ui/videoconsole/sceneeditor/SceneEditorRig.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unicode/locid.h>

using namespace tessiv::test;

namespace media_library_panel {

using Kind = MediaLibraryPanel::Kind;
using Item = CambrelSFTPClient::Item;

// The console's file side as the session hands it to pages.
struct ConsoleFiles : CommsTargeteable, CambrelSFTPClient
{
    // The session owns this object through its CommsTargeteable side, while the fixtures keep a
    // pointer to the whole object so that they can set the file client's values.
    ConsoleFiles(HidDevices& hid, Options o) : CommsTargeteable(hid), CambrelSFTPClient(std::move(o)) {}
    // Switches the client off while the object is still whole: this body runs before either base
    // is destroyed.
    ~ConsoleFiles() override { enabled.set(false); }
};

// One row copied into plain types, so that whole lists can be compared with == and printed when a
// test fails. `name` keeps the characters the console sent, `text` is what the user reads.
struct Shown
{
    std::string name;
    std::string text;
    Kind kind;
    bool operator==(const Shown&) const = default;
};

// Found by GoogleTest through the namespace of Shown; without it a failed comparison would print
// the rows as raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& r)
{
    return os << r.name << " [" << r.text << "] " << (int) r.kind;
}

// Returns copies, so a result stays as it was when the panel's rows change later.
std::vector<Shown> shownRows(const MediaLibraryPanel& panel)
{
    std::vector<Shown> out;
    for (const auto& r : panel.GetRows())
        out.push_back({ r.name.toStdString(), r.text.toStdString(), r.kind });
    return out;
}

// `extension` includes its dot, as in ".mp4".
Item item(const char* folder, const juce::String& name, const char* extension)
{
    Item i;
    i.folder = folder;
    i.name = name;
    i.extension = extension;
    return i;
}

class MediaLibraryPanelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Nothing in this fixture sets `enabled`, so the items and the error are those a test sets
        // itself.
        auto made = std::make_unique<ConsoleFiles>(rig.sessionHid, CambrelSFTPClient::Options {});
        // The pointer is taken before the move gives the object to the session; it is valid only
        // until the model is reset.
        files = made.get();
        rig.session->devices[0].model = std::move(made);
        panel.setSize(229, 500);
        panel.shown.set(true);
        panel.target.set(sceneEditorDesk);
    }

    void TearDown() override
    {
        // The panel lets go of the console before the console's model is destroyed.
        panel.target.set(BaseSessionInfo::noDevice);
        rig.session->devices[0].model.reset();
    }

    // The panel is built from parts of the rig, so the rig has to be declared first; it is then
    // also destroyed last.
    SceneEditorRig rig;
    ConsoleFiles* files = nullptr;
    MediaLibraryPanel panel { *rig.session, rig.target, rig.dialogues, rig.settings };
};

TEST_F(MediaLibraryPanelTest, RowsShowTheListingSortedByNameWithTheirKindAndControlCharactersAsSpaces)
{
    // ESC begins terminal control sequences, and U+202E makes the text after it draw from right to
    // left, which can disguise a file's real extension. Both have to reach the row's text as a
    // space.
    const juce::String escape = juce::String::charToString(0x1b);
    const juce::String override = juce::String::charToString(0x202e);
    files->items.set({
        item("", "clip10", ".mp4"),
        item("media/", "song", ".wav"),
        item("", "clip9", ".MP4"),
        item("", "Logo", ".png"),
        item("", "notes", ".txt"),
        item("", "a" + escape + "[31mred", ".jpg"),
        item("", "b" + override + "gnp.exe", ".png"),
        item("", "apple", ".jpeg"),
    });
    // Eight items give seven rows, because notes.txt is not one of the three kinds. Folders are
    // left out of the name (media/ before song), an extension's case does not affect the kind but
    // is kept (.MP4), clip9 comes before clip10 because 9 < 10, and Logo follows the clips because
    // capitals do not sort first.
    const std::vector<Shown> expected {
        { ("a" + escape + "[31mred.jpg").toStdString(), "a [31mred.jpg", Kind::image },
        { "apple.jpeg", "apple.jpeg", Kind::image },
        { ("b" + override + "gnp.exe.png").toStdString(), "b gnp.exe.png", Kind::image },
        { "clip9.MP4", "clip9.MP4", Kind::video },
        { "clip10.mp4", "clip10.mp4", Kind::video },
        { "Logo.png", "Logo.png", Kind::image },
        { "song.wav", "song.wav", Kind::audio },
    };
    EXPECT_EQ(shownRows(panel), expected);
    EXPECT_EQ(panel.GetEmptyLine(), "");
    EXPECT_EQ(panel.getNumRows(), (int) expected.size());

    // The same names listed in another order give the same rows.
    auto reversed = files->items.get();
    std::reverse(reversed.begin(), reversed.end());
    files->items.set(reversed);
    EXPECT_EQ(shownRows(panel), expected);
}

// ICU's collation of the language the user runs in, digits compared as numbers: letters with
// accents sort with their letter and other scripts after the Latin one, all after the digits.
TEST_F(MediaLibraryPanelTest, RowsSortAsAReaderOfTheLanguageSortsThemDigitsAsNumbers)
{
    // ICU's default locale belongs to the whole process, so it is put back when the object goes
    // out of scope and later tests are not affected.
    struct Locale
    {
        Locale(const char* name)
        {
            UErrorCode status = U_ZERO_ERROR;
            icu::Locale::setDefault(icu::Locale(name), status);
        }
        ~Locale()
        {
            UErrorCode status = U_ZERO_ERROR;
            icu::Locale::setDefault(before, status);
        }
        // Member initialisers run before the constructor's body, so this holds the locale from
        // before the change.
        icu::Locale before = icu::Locale::getDefault();
    };
    // Compared character by character, "10 Intro.mp4" would come before "9 Intro.mp4", since '1' <
    // '9', and "Zebra.png" before "apple.png".
    const std::vector<const char*> sorted {
        "9 Intro.mp4", "10 Intro.mp4", "\xc3\xa4.wav", "apple.png", "\xc3\x84rger.png", "\xc3\x89 tude.png",
        "echo.png", "Zebra.png", "\xe6\x9d\xb1\xe4\xba\xac.jpg",
    };
    // ICU's own rules for en_US_POSIX follow ASCII order, capitals before small letters, yet the
    // panel is expected to give the same order there as for the other two.
    for (const char* locale : { "en_GB", "de_DE", "en_US_POSIX" })
    {
        // It needs a name: an unnamed temporary would restore the old locale at the end of this
        // line.
        const Locale chosen(locale);
        std::vector<Item> listed;
        // Hands the names over last first, so that the expected order cannot come from the listing
        // itself. The test reads k before lowering it, so the body sees 8 down to 0 and the
        // unsigned index is never used after wrapping.
        for (auto k = sorted.size(); k-- > 0;)
        {
            const auto name = juce::String::fromUTF8(sorted[k]);
            // Splits at the last dot, which stays with the extension: "9 Intro.mp4" becomes "9
            // Intro" and ".mp4".
            listed.push_back(item("", name.upToLastOccurrenceOf(".", false, false), name.fromLastOccurrenceOf(".", true, false).toRawUTF8()));
        }
        files->items.set(listed);
        std::vector<std::string> shown;
        for (const auto& r : panel.GetRows())
            shown.push_back(r.text.toStdString());
        EXPECT_EQ(shown, std::vector<std::string>(sorted.begin(), sorted.end())) << locale;
    }
}

TEST_F(MediaLibraryPanelTest, AnEmptyListSaysWhyInOneLine)
{
    files->items.set({ item("", "clip", ".mp4") });
    const BaseSessionInfo::UID absent { BaseSessionInfo::Cambrel, 0x7F000099u };
    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::String line;
        size_t rows;
    };
    // The cases run in order on one panel and each starts from the state the last one left. The
    // clip set above stays in the client, so clearing the error alone brings its row back. The
    // bell and the line feed each become a space, hence two in "bad  reason". The last case
    // expects an empty line rather than "No console", although the console has no file side by
    // then: a panel that is not shown gives no reason.
    const Case cases[] {
        { "listed", [] {}, "", 1 },
        { "a failed listing",
          [&] { files->listingError.set("The console has no folder /x."); },
          "Cannot read the console's files: The console has no folder /x.", 0 },
        { "a reason with control characters",
          [&] { files->listingError.set("bad" + juce::String::charToString(7) + "\nreason"); },
          "Cannot read the console's files: bad  reason", 0 },
        { "the next listing works", [&] { files->listingError.set({}); }, "", 1 },
        { "no device", [&] { panel.target.set(BaseSessionInfo::noDevice); }, "No console", 0 },
        { "a console that is not present", [&] { panel.target.set(absent); }, "No console", 0 },
        { "the console again", [&] { panel.target.set(sceneEditorDesk); }, "", 1 },
        { "a console without its file side",
          [&] {
              // Unbinds before the model goes, then binds again to a device that is still in the
              // session but has no model.
              panel.target.set(BaseSessionInfo::noDevice);
              rig.session->devices[0].model.reset();
              files = nullptr;
              panel.target.set(sceneEditorDesk);
          },
          "No console", 0 },
        { "not shown", [&] { panel.shown.set(false); }, "", 0 },
    };
    for (const auto& c : cases)
    {
        c.arrange();
        EXPECT_EQ(panel.GetEmptyLine(), c.line) << c.what;
        EXPECT_EQ(panel.GetRows().size(), c.rows) << c.what;
    }
}

TEST_F(MediaLibraryPanelTest, ARowIsDraggedAsTheMediaPrefixAndItsName)
{
    files->items.set({ item("", "clip", ".mp4"), item("media/", "Song", ".WAV"), item("", "logo", ".png") });
    struct Case
    {
        std::vector<int> rows;
        juce::var description;
    };
    // Row numbers refer to the sorted list: clip.mp4, logo.png, Song.WAV. A SparseSet keeps its
    // values in ascending order, so selecting 2 and then 0 drags row 0. Row 3 is past the end and,
    // like an empty selection, gives a void var, which a JUCE list box takes as nothing to drag.
    const Case cases[] {
        { { 0 }, "ZBLMEDIA#clip.mp4" },
        { { 1 }, "ZBLMEDIA#logo.png" },
        { { 2 }, "ZBLMEDIA#Song.WAV" },
        { { 2, 0 }, "ZBLMEDIA#clip.mp4" },
        { { 3 }, {} },
        { {}, {} },
    };
    for (const auto& c : cases)
    {
        juce::SparseSet<int> rows;
        // A juce::Range excludes its end, so this adds the single row r.
        for (int r : c.rows)
            rows.addRange({ r, r + 1 });
        EXPECT_EQ(panel.getDragSourceDescription(rows), c.description) << c.description.toString();
    }
}

TEST_F(MediaLibraryPanelTest, ItemsOfAConsoleItNoLongerShowsAreNotShown)
{
    files->items.set({ item("", "clip", ".mp4") });
    panel.target.set(BaseSessionInfo::noDevice);
    // Neither the new items nor the error of the console just left may replace the "No console"
    // line.
    files->items.set({ item("", "other", ".mp4") });
    files->listingError.set("The console at 127.0.0.1 cannot be reached.");
    EXPECT_TRUE(panel.GetRows().empty());
    EXPECT_EQ(panel.GetEmptyLine(), "No console");
}

// The console's file side against sshd, serving the show folder.
class MediaLibraryListingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(server.isPrepared());
        ASSERT_TRUE(server.start()) << server.log();
        // The key has to be in the settings folder before the client is enabled and logs in with
        // it.
        ASSERT_TRUE(server.copyClientKeyTo(settingsFolder.getChildFile(SftpSession::loginKeyFileName)));
        show.createDirectory();
        show.getChildFile("first.mp4").replaceWithText("v");

        CambrelSFTPClient::Options o;
        o.settingsFolder = settingsFolder;
        // Read only once the server has started.
        o.port = server.port();
        auto made = std::make_unique<ConsoleFiles>(rig.sessionHid, o);
        files = made.get();
        files->accountName.set(SshTestServer::userName());
        files->serialNumber.set("ZB0001");
        files->host.set("127.0.0.1");
        files->showFolder.set(show.getFullPathName());
        // Set last, so that the client starts with its account, host and folder already in place.
        files->enabled.set(true);
        rig.session->devices[0].model = std::move(made);
        // Waiting for the client's own first listing, with first.mp4 as its one item, keeps it
        // from picking up files a test adds later.
        ASSERT_TRUE(pumpUntil([this] { return files->items.get().size() == 1; }, 60000)) << files->listingError.get();
    }

    void TearDown() override
    {
        window.removeFromDesktop();
        window.removeAllChildren();
        // The panel is unbound before the client is destroyed, and the client is gone before its
        // server stops. The folder is deleted last because the server's files, the settings and
        // the show all lie in it.
        panel.target.set(BaseSessionInfo::noDevice);
        rig.session->devices[0].model.reset();
        server.stop();
        root.deleteRecursively();
    }

    // Whether the panel comes to list `name` while the message loop runs.
    bool lists(const juce::String& name)
    {
        // The listing arrives while the message loop runs, so the rows are fetched anew at each
        // check.
        return pumpUntil(
            [&] {
                const auto& rows = panel.GetRows();
                return std::any_of(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
            },
            30000);
    }

    // Declared first because the server and the other two folders are built from its path.
    juce::File root = makeTempFolder("tessiv-medialibrary");
    SshTestServer server { root.getChildFile("server") };
    juce::File settingsFolder = root.getChildFile("settings");
    juce::File show = root.getChildFile("show");
    SceneEditorRig rig;
    ConsoleFiles* files = nullptr;
    MediaLibraryPanel panel { *rig.session, rig.target, rig.dialogues, rig.settings };
    // Holds the panel as a child without owning it. Being declared after the panel, it is
    // destroyed before it.
    juce::Component window;
};

TEST_F(MediaLibraryListingTest, AFreshListingIsAskedForWhenBoundWhenTheShowChangesAndWhenOnScreen)
{
    // The client lists its folder on its own only when it starts and when the folder changes:
    // each file added below reaches the panel only through a listing the panel asked for.
    panel.setSize(229, 500);
    panel.shown.set(true);
    // In each step the file is written before the trigger, so the listing the trigger causes is
    // sure to include it.
    show.getChildFile("second.png").replaceWithText("p");
    panel.target.set(sceneEditorDesk);
    EXPECT_TRUE(lists("second.png")) << "binding; " << panel.GetEmptyLine();

    show.getChildFile("third.wav").replaceWithText("a");
    // Changes the console's show file but not the client's `showFolder`, so the client has no
    // reason of its own to list again.
    rig.console().showFile.set("Other.zblx");
    EXPECT_TRUE(lists("third.wav")) << "another show; " << panel.GetEmptyLine();

    show.getChildFile("fourth.jpg").replaceWithText("j");
    window.setBounds(0, 0, 300, 600);
    window.addAndMakeVisible(panel);
    window.setVisible(true);
    // A JUCE component counts as showing only when a parent of it has a desktop window, so the
    // panel comes on screen here and not at the calls above.
    window.addToDesktop(0);
    EXPECT_TRUE(lists("fourth.jpg")) << "on screen; " << panel.GetEmptyLine();
    EXPECT_EQ(panel.GetRows().size(), 4u);

    // A listing that fails says why; the next one that works lists again.
    server.stop();
    // Taking the window off and putting it back brings the panel on screen a second time; the
    // listing that asks for now finds no server.
    window.removeFromDesktop();
    window.addToDesktop(0);
    EXPECT_TRUE(pumpUntil([&] { return panel.GetEmptyLine().startsWith("Cannot read the console's files: "); }, 30000));
    // The four rows listed before do not stay beside the error.
    EXPECT_TRUE(panel.GetRows().empty());
}

} // namespace media_library_panel
