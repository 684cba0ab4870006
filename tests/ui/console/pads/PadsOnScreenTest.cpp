// The pads page as a user meets it: the simulated large console chosen by its tile in the real
// main window, "Customize ZOPPA Pads" on its home page, a click on an empty pad, the bank
// buttons, a sound chosen, exported, dropped and dragged onto the pad from another program, and
// the Effects tab of a pad that holds a sound, confirmed with "Yes! Overwrite the Pad."; a pad
// made a mixer pad with its ducking depth typed, then a MIDI pad with a channel typed beyond 16.
// The console receives what each step writes.
#include "console/EngineViews.h"
#include "transport/QuorVendorId.h"
#include "ui/console/ShowControl.h"
#include "ui/console/pads/MixModeSelector.h"
#include "ui/console/pads/PadDrops.h"
#include "ui/kit/ProgressOverlay.h"

#include "PadVolumeRig.h"
#include "PadsOnScreenRig.h"

#include "support/AudioFixtures.h"
#include "support/ChooserTyping.h"
#include "support/MessageThreadWatchdog.h"
#include "support/OwnDisplay.h"
#include "support/ScriptedMassStorage.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cmath>

using namespace tessiv::test;

namespace {

// The console in pad transfer mode with one sound pad (pad 1) and nothing else in its pads.
juce::ValueTree padsConsole()
{
    juce::ValueTree pad("PAD");
    pad.setProperty("padIdx", 0, nullptr);
    pad.setProperty("padType", 1, nullptr);
    pad.setProperty("padName", "Intro", nullptr);
    pad.setProperty("padFilePath", "/Application/emmc-data/pads/1/sound.wav", nullptr);
    return padTransferConsole(pad);
}

} // namespace

TEST(PadsOnScreen, EmptyPadBanksAndTypeChangeReachTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    // Where the console's pad storage mounts once the test plugs it in, as the session finds it.
    ScriptedMassStorage storage;
    AppOnScreen app;
    app.adjustPlatform = [&storage](AppPlatform& p) {
        p.adjustEngine = [machine = p.adjustEngine, &storage](TessivEngineOptions& o) {
            machine(o);
            o.session.volumeRoots = { storage.mediaRoot() };
            o.session.storage = storage.environment();
        };
    };
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(padsConsole());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto* opened = openPadsPage(app, "pads");
    ASSERT_NE(opened, nullptr);
    auto& page = *opened;
    auto& grid = *page.bankPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }))
        << "the console's pad did not arrive";

    // The application writes the defaults of what the console's state leaves out; the page's
    // writes go after them.
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    // A sound pad the page makes reaches the console once, whole, with what the gesture gives it:
    // the console never hears of a default pad first, nor of the pad's values after it.
    const auto expectWholePad = [&](std::size_t childrenFrom, std::size_t propertiesFrom, std::initializer_list<const char*> held) {
        ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";
        const auto& children = console.childMessagesReceived();
        std::vector<juce::String> added;
        for (auto i = childrenFrom; i < children.size(); ++i)
            if (children[i].startsWith("+SOUNDPADS"))
                added.push_back(children[i]);
        ASSERT_EQ(added.size(), 1u) << "pads added: " << added.size();
        for (const char* h : held)
            EXPECT_TRUE(added[0].contains(juce::String(" ") + h + " ") || added[0].endsWith(juce::String(" ") + h)) << added[0];
        const auto node = added[0].substring(1).upToFirstOccurrenceOf(" ", false, false);
        const auto& properties = console.propertyMessagesReceived();
        for (auto i = propertiesFrom; i < properties.size(); ++i)
            EXPECT_NE(properties[i].node, node) << "written after it came: " << properties[i].name.toString() << "="
                                                << properties[i].value.toString();
    };
    // An empty pad becomes a sound pad, on the console too.
    const auto childrenFrom = console.childMessagesReceived().size();
    const auto propertiesFrom = console.propertyMessagesReceived().size();
    app.click(*grid.padButtons[3]);
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 3).isValid() && (int) padOf(console, 3)["padType"] == 1; }))
        << "the screen is in " << app.screenshot("pads-empty-pad").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 3)["padName"].toString() == "Sound 4"; }));
    expectWholePad(childrenFrom, propertiesFrom, { "padIdx=3", "padType=1", "padName=Sound 4" });

    // The bank buttons: up to the next bank and back down.
    app.click(*grid.bankUpButton);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("GUI")["selectedBank"] == 1; }));
    EXPECT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 8; }));
    EXPECT_EQ(grid.bankLabel.getText(), "2");
    app.click(*grid.bankDownButton);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) console.state.getChildWithName("GUI")["selectedBank"] == 0; }));
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->index == 0; }));

    // The pad with a sound: the Effects tab asks before it overwrites the pad.
    app.click(*grid.padButtons[0]);
    ASSERT_TRUE(pollWhilePumping([&] { return grid.nameLabel.getText() == "Intro" && page.effectsTab->isEnabled(); }))
        << "the screen is in " << app.screenshot("pads-select").getFullPathName();

    // "Choose File" answered with a FIFO named like a sound, or with a sound whose file system
    // does not answer (a network mount that went away; the system's dialog stood in for): nothing
    // is imported, nothing waits for a writer or for the file system, and the window goes on
    // answering. The FIFO goes to the assigner, whose refusal the window shows until closed; the
    // silent one is not taken at all.
    for (const bool silentFileSystem : { false, true })
    {
        SCOPED_TRACE(silentFileSystem ? "a file system that does not answer" : "a FIFO");
        const auto folder = makeTempFolder("tessiv-pads-fifo");
        const auto chosenFile = folder.getChildFile("waiting.wav");
        platform::HeldFileLook held;
        if (silentFileSystem)
        {
            ASSERT_TRUE(chosenFile.replaceWithText("RIFF"));
            held.hold(chosenFile.getFullPathName().toStdString());
            padSoundLooks() = platform::FileLooks(held.look(), platform::FileLooks::defaultPatience, &held.clock());
        }
        else
        {
            ASSERT_EQ(::mkfifo(chosenFile.getFullPathName().toRawUTF8(), 0600), 0);
        }
        auto& sound = *page.soundPage;
        const auto systemChooser = sound.chooseFile;
        bool asked = false;
        // The FIFO's path is typed into the system's chooser as a user types it; the silent file
        // system needs the chooser's stand-in (JUCE's own dialog would list its folder).
        if (silentFileSystem)
            sound.chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                                   std::function<void(const juce::File&)> chosen) {
                asked = true;
                juce::MessageManager::callAsync([chosen, chosenFile] { chosen(chosenFile); });
            };
        else
            sound.chooseFile = [&](const juce::String& title, const ChooserStart& start, const juce::String& patterns,
                                   bool folders, std::function<void(const juce::File&)> chosen) {
                asked = true;
                systemChooser(title, start, patterns, folders, std::move(chosen));
            };
        MessageThreadWatchdog watchdog;
        watchdog.doing(silentFileSystem ? "a sound on a silent file system chosen" : "a FIFO chosen as the pad's sound");
        ASSERT_TRUE(pollWhilePumping([&] { return sound.chooseFileButton->isShowing(); }));
        app.click(*sound.chooseFileButton);
        if (! silentFileSystem)
        {
            ASSERT_TRUE(answerChooserByTyping(app.x, chosenFile.getFullPathName()));
        }
        ASSERT_TRUE(pollWhilePumping([&] { return asked && page.padViewsFlag.get(); }))
            << "the screen is in " << app.screenshot("pads-fifo").getFullPathName();
        auto& overlay = *app.content().progressOverlay;
        if (! silentFileSystem)
        {
            ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && overlay.info.get().showButton && ! overlay.barVisible.get(); }))
                << "the refusal is not shown; the screen is in " << app.screenshot("pads-fifo-refused").getFullPathName();
            EXPECT_EQ(overlay.info.get().message, "There was an error assigning pad");
            app.x.clickAt(app.screenCentreOf(overlay.panel->button));
            ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }));
        }
        pumpMessages(200);
        EXPECT_FALSE(overlay.isVisible());
        EXPECT_TRUE(pollWhilePumping([&] { return page.importingPad.get() == -1; }));
        EXPECT_EQ(padOf(console, 0)["padFilePath"].toString(), "/Application/emmc-data/pads/1/sound.wav");
        sound.chooseFile = systemChooser;
        held.release(chosenFile.getFullPathName().toStdString());
        padSoundLooks() = platform::FileLooks();
        folder.deleteRecursively();
    }

    // "Choose File" answered with a WAV once the console's pad storage is mounted: the
    // application's own assigner copies it onto the volume, the console is asked to remount its
    // storage and, once it has, the pad names its new sound.
    {
        MessageThreadWatchdog watchdog;
        watchdog.doing("a WAV chosen as the pad's sound");
        const auto mountPoint = juce::File(storage.mount({ "ZOPPA", { "pads" }, "BRAVIX-1" }));
        const auto uid = app.uidOf("BRAVIX-1");
        ASSERT_TRUE(pollWhilePumping([&] { return consoleVolumeMountPoint(*app.engine().session, uid) == mountPoint.getFullPathName(); }))
            << "the session did not tie the pad storage to its console";
        // The mount point, as the assigner checks it against the mount table.
        FixtureTree padMounts;
        mountStandInPadVolume(*app.engine().padAssigner, padMounts, mountPoint);
        ConsoleRemountsPadStorage remounts(console.state);

        const auto folder = makeTempFolder("tessiv-pads-wav");
        const auto chosenFile = folder.getChildFile("Applause.wav");
        ASSERT_TRUE(writeWav(chosenFile, 2, 48000, 16, 24000, [](int c, std::int64_t i) { return 0.2f * std::sin(0.01f * (float) (i + c)); }));
        auto& sound = *page.soundPage;
        const auto systemChooser = sound.chooseFile;
        sound.chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                               std::function<void(const juce::File&)> chosen) {
            juce::MessageManager::callAsync([chosen, chosenFile] { chosen(chosenFile); });
        };
        const auto propertiesFrom = console.propertyMessagesReceived().size();
        app.click(*sound.chooseFileButton);
        const auto written = mountPoint.getChildFile("1").getChildFile("sound.wav");
        EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Applause"; }))
            << "the console's pad is called " << padOf(console, 0)["padName"].toString() << "; the screen is in "
            << app.screenshot("pads-wav-chosen").getFullPathName();
        EXPECT_TRUE(written.hasIdenticalContentTo(chosenFile)) << written.getFullPathName();
        EXPECT_EQ(padOf(console, 0)["padFilePath"].toString(), "/Application/emmc-data/pads/1/sound.wav");
        EXPECT_FALSE((bool) padOf(console, 0)["padIsInternal"]);
        // At the console's end: the pad let go of its old sound, the storage was asked to remount
        // once, and the pad was pointed at the new sound after it.
        std::vector<juce::String> sent;
        for (auto i = propertiesFrom; i < console.propertyMessagesReceived().size(); ++i)
        {
            const auto& m = console.propertyMessagesReceived()[i];
            if (m.name.toString() == "padFilePath" || (m.name.toString() == "remountPadStorage" && (bool) m.value))
                sent.push_back(m.name.toString() + "=" + m.value.toString());
        }
        EXPECT_EQ(sent, (std::vector<juce::String> { "padFilePath=", "remountPadStorage=1",
                                                     "padFilePath=/Application/emmc-data/pads/1/sound.wav" }));
        EXPECT_TRUE(pollWhilePumping([&] { return app.engine().padAssigner->getState() == PadAssigner::Idle; }));
        EXPECT_EQ(app.engine().padAssigner->error.get(), PadAssigner::NoError);

        // A 2 GB file that starts as a WAV and holds nothing after its header (sparse), its path
        // typed into the system's chooser: the assigner refuses it at its first header, and the
        // window says so until closed; the pad keeps its sound.
        watchdog.doing("a damaged 2 GB WAV chosen as the pad's sound");
        {
            const auto damaged = folder.getChildFile("Damaged.wav");
            const std::uint8_t header[] { 'R', 'I', 'F', 'F', 0xF0, 0xFF, 0xFF, 0x7F, 'W', 'A', 'V', 'E',
                                          'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 2, 0, 0x80, 0xBB, 0, 0,
                                          0, 0xEE, 2, 0, 4, 0, 16, 0 };
            ASSERT_TRUE(damaged.replaceWithData(header, sizeof(header)));
            ASSERT_EQ(::truncate(damaged.getFullPathName().toRawUTF8(), (off_t) 2 << 30), 0);
            sound.chooseFile = systemChooser;
            app.click(*sound.chooseFileButton);
            ASSERT_TRUE(answerChooserByTyping(app.x, damaged.getFullPathName()));
            auto& overlay = *app.content().progressOverlay;
            ASSERT_TRUE(pollWhilePumping([&] { return overlay.isShowing() && overlay.info.get().showButton && ! overlay.barVisible.get(); }))
                << "the refusal is not shown; the assigner is in state " << (int) app.engine().padAssigner->getState()
                << "; the screen is in " << app.screenshot("pads-damaged").getFullPathName();
            EXPECT_EQ(app.engine().padAssigner->error.get(), PadAssigner::UnsupportedFormat);
            EXPECT_EQ(overlay.info.get().title, "Unsupported file format");
            EXPECT_EQ(overlay.info.get().message, "The sound was not added");
            app.x.clickAt(app.screenCentreOf(overlay.panel->button));
            ASSERT_TRUE(pollWhilePumping([&] { return ! overlay.isVisible(); }));
            EXPECT_TRUE(written.hasIdenticalContentTo(chosenFile)) << "the pad keeps its sound";
            EXPECT_EQ(padOf(console, 0)["padFilePath"].toString(), "/Application/emmc-data/pads/1/sound.wav");
            damaged.deleteFile();
        }

        // "Export" of that pad, a folder chosen: the sound on the volume lands there under the
        // pad's name, and the console is asked once to remount its storage (the assigner ends
        // each of its copies so), which is all that reaches it.
        watchdog.doing("the pad's sound exported");
        const auto exports = folder.getChildFile("exports");
        ASSERT_TRUE(exports.createDirectory());
        sound.chooseFile = [&](const juce::String&, const ChooserStart&, const juce::String&, bool,
                               std::function<void(const juce::File&)> chosen) {
            juce::MessageManager::callAsync([chosen, exports] { chosen(exports); });
        };
        const auto exportFrom = console.propertyMessagesReceived().size();
        const auto childrenFrom = console.childMessagesReceived().size();
        ASSERT_TRUE(pollWhilePumping([&] { return sound.exportButton->isEnabled(); }))
            << "Export is not offered; the screen is in " << app.screenshot("pads-no-export").getFullPathName();
        app.click(*sound.exportButton);
        const auto exported = exports.getChildFile("Applause.wav");
        EXPECT_TRUE(pollWhilePumping([&] {
            return exported.existsAsFile() && app.engine().padAssigner->getState() == PadAssigner::Idle;
        })) << "nothing exported; the screen is in " << app.screenshot("pads-exported").getFullPathName();
        EXPECT_TRUE(exported.hasIdenticalContentTo(chosenFile)) << exported.getFullPathName();
        EXPECT_EQ(app.engine().padAssigner->error.get(), PadAssigner::NoError);
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        juce::StringArray sentOnExport;
        for (auto i = exportFrom; i < console.propertyMessagesReceived().size(); ++i)
            if (const auto& m = console.propertyMessagesReceived()[i]; ! m.filledIn)
                sentOnExport.add(m.node + "/" + m.name.toString() + "=" + m.value.toString());
        EXPECT_EQ(sentOnExport, juce::StringArray { "SYSTEM[0]/remountPadStorage=1" })
            << "an export sent " << sentOnExport.joinIntoString(", ");
        EXPECT_EQ(console.childMessagesReceived().size(), childrenFrom);

        // Another sound dropped on that pad asks first, and "Replace" clicked replaces it as an
        // import does: the old path emptied, one remount request, then the new sound's path and
        // name, and nothing else. (The drop is handed to the page as JUCE hands it one.)
        watchdog.doing("a sound dropped on the pad, Replace clicked");
        const auto second = folder.getChildFile("Cheers.wav");
        ASSERT_TRUE(writeWav(second, 2, 48000, 16, 12000, [](int c, std::int64_t i) { return 0.3f * std::sin(0.02f * (float) (i + c)); }));
        const auto replaceFrom = console.propertyMessagesReceived().size();
        sound.filesDropped({ second.getFullPathName() }, 10, 10);
        ASSERT_TRUE(pollWhilePumping([&] { return page.replaceDialog->isShowing(); }))
            << "no question before the replace; the screen is in " << app.screenshot("pads-no-replace").getFullPathName();
        EXPECT_EQ(padOf(console, 0)["padName"].toString(), "Applause") << "the pad changed before Replace was clicked";
        app.click(*page.replaceDialog->getContent().button1);
        EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Cheers"; }))
            << "the console's pad is called " << padOf(console, 0)["padName"].toString() << "; the screen is in "
            << app.screenshot("pads-replaced").getFullPathName();
        EXPECT_TRUE(pollWhilePumping([&] { return app.engine().padAssigner->getState() == PadAssigner::Idle; }));
        EXPECT_TRUE(written.hasIdenticalContentTo(second)) << written.getFullPathName();
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        std::vector<juce::String> sentOnReplace;
        for (auto i = replaceFrom; i < console.propertyMessagesReceived().size(); ++i)
        {
            const auto& m = console.propertyMessagesReceived()[i];
            if (! m.filledIn)
                sentOnReplace.push_back(m.node + "/" + m.name.toString() + "=" + m.value.toString());
        }
        EXPECT_EQ(sentOnReplace, (std::vector<juce::String> { "SOUNDPADS[0]/PAD[0]/padFilePath=", "SYSTEM[0]/remountPadStorage=1",
                                                              "SOUNDPADS[0]/PAD[0]/padFilePath=/Application/emmc-data/pads/1/sound.wav",
                                                              "SOUNDPADS[0]/PAD[0]/padName=Cheers" }));

        // A third sound dragged onto the pad from another program, as a file manager drags it
        // (the X server's drag-and-drop protocol, text/uri-list): the same question, and after
        // "Replace" the same messages.
        watchdog.doing("a sound dragged onto the pad from another program, Replace clicked");
        const auto third = folder.getChildFile("Fanfare 2.wav");
        ASSERT_TRUE(writeWav(third, 2, 48000, 16, 8000, [](int c, std::int64_t i) { return 0.25f * std::sin(0.015f * (float) (i + c)); }));
        const auto dragFrom = console.propertyMessagesReceived().size();
        const auto onPad = app.screenCentreOf(*grid.padButtons[0]);
        juce::ChildProcess drag;
        ASSERT_TRUE(drag.start(juce::StringArray { juce::String(TESSIV_TEST_BINARY_DIR) + "/tessiv_xdnd_drag", third.getFullPathName(),
                                                   juce::String(onPad.x), juce::String(onPad.y) }));
        EXPECT_TRUE(pollWhilePumping([&] { return ! drag.isRunning(); }, 60000));
        const auto told = drag.readAllProcessOutput();
        EXPECT_EQ(drag.getExitCode(), 0u) << told;
        ASSERT_TRUE(pollWhilePumping([&] { return page.replaceDialog->isShowing(); }))
            << "no question before the replace; the drag said: " << told << "; the screen is in "
            << app.screenshot("pads-drag-no-replace").getFullPathName();
        EXPECT_EQ(padOf(console, 0)["padName"].toString(), "Cheers") << "the pad changed before Replace was clicked";
        app.click(*page.replaceDialog->getContent().button1);
        EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Fanfare 2"; }))
            << "the console's pad is called " << padOf(console, 0)["padName"].toString() << "; the screen is in "
            << app.screenshot("pads-dragged").getFullPathName();
        EXPECT_TRUE(pollWhilePumping([&] { return app.engine().padAssigner->getState() == PadAssigner::Idle; }));
        EXPECT_TRUE(written.hasIdenticalContentTo(third)) << written.getFullPathName();
        EXPECT_TRUE(app.consoleLinkDrained(20000));
        pumpMessages(600);
        std::vector<juce::String> sentOnDrag;
        for (auto i = dragFrom; i < console.propertyMessagesReceived().size(); ++i)
            if (const auto& m = console.propertyMessagesReceived()[i]; ! m.filledIn)
                sentOnDrag.push_back(m.node + "/" + m.name.toString() + "=" + m.value.toString());
        // A sound dropped on the pad itself makes it a new sound pad of the whole sound, without
        // fades: its end and its fade-out's start go to the sound's end.
        EXPECT_EQ(sentOnDrag, (std::vector<juce::String> { "SOUNDPADS[0]/PAD[0]/padFilePath=", "SYSTEM[0]/remountPadStorage=1",
                                                           "SOUNDPADS[0]/PAD[0]/padEnvStop=1.0", "SOUNDPADS[0]/PAD[0]/padEnvFadeOut=1.0",
                                                           "SOUNDPADS[0]/PAD[0]/padFilePath=/Application/emmc-data/pads/1/sound.wav",
                                                           "SOUNDPADS[0]/PAD[0]/padName=Fanfare 2" }));
        sound.chooseFile = systemChooser;
        folder.deleteRecursively();
    }
    app.click(*page.effectsTab);
    ASSERT_TRUE(pollWhilePumping([&] { return page.typeDialog->isShowing(); }))
        << "no confirmation; the screen is in " << app.screenshot("pads-type").getFullPathName();
    app.screenshot("pads-type-dialog");
    EXPECT_EQ((int) padOf(console, 0)["padType"], 1) << "nothing changes before the confirmation";
    app.click(*page.typeDialog->getContent().button1);
    EXPECT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 0)["padType"] == 2; }))
        << "the screen is in " << app.screenshot("pads-overwrite").getFullPathName();
    EXPECT_TRUE(pollWhilePumping([&] { return padOf(console, 0)["padName"].toString() == "Effect1"; }))
        << "the console's pad is called " << padOf(console, 0)["padName"].toString();
    EXPECT_TRUE(page.effectsTab->isCurrentType);

    // The console names the pad in Chinese and Georgian: the window draws every letter, the
    // Georgian ones (which the application's family lacks) from an installed font, not as the
    // family's empty boxes. The name label as the X server shows it is held against the same
    // label painted with a box for each Georgian letter.
    const auto name = juce::String::fromUTF8("\xe6\xbc\x94\xe5\x87\xba \xe1\x83\xa5\xe1\x83\x90\xe1\x83\xa0\xe1\x83\x97");
    padOf(console, 0).setProperty("padName", name, nullptr);
    ASSERT_TRUE(pollWhilePumping([&] { return grid.nameLabel.getText() == name && grid.nameLabel.isShowing(); }))
        << "the label shows " << grid.nameLabel.getText();
    pumpMessages(300);
    const auto area = grid.nameLabel.getScreenBounds();
    const auto file = FailureSnapshots::fileFor("pads-name-on-screen");
    file.getParentDirectory().createDirectory();
    app.x.run({ app.x.import, "-window", "root", "-crop",
                juce::String(area.getWidth()) + "x" + juce::String(area.getHeight()) + "+" + juce::String(area.getX()) + "+"
                    + juce::String(area.getY()),
                "+repage", file.getFullPathName() });
    const auto onScreen = juce::ImageFileFormat::loadFrom(file);
    ASSERT_TRUE(onScreen.isValid()) << file.getFullPathName();
    auto& top = *grid.nameLabel.getTopLevelComponent();
    const auto inTop = top.getLocalArea(&grid.nameLabel, grid.nameLabel.getLocalBounds());
    const auto painted = top.createComponentSnapshot(inTop, true, 1.0f).convertedToFormat(juce::Image::RGB);
    EXPECT_LE(differingPixels(onScreen.convertedToFormat(juce::Image::RGB), painted, 0), area.getWidth())
        << "the screen does not show the label's area; " << file.getFullPathName();
    grid.nameLabel.setText(name.substring(0, 3) + juce::String::repeatedString(juce::String::charToString((juce::juce_wchar) 0x10FFFD), 4),
                           juce::dontSendNotification);
    const auto boxes = top.createComponentSnapshot(inTop, true, 1.0f).convertedToFormat(juce::Image::RGB);
    grid.nameLabel.setText(name, juce::dontSendNotification);
    EXPECT_GT(differingPixels(onScreen.convertedToFormat(juce::Image::RGB), boxes, 0), 40)
        << "the Georgian letters are boxes; " << file.getFullPathName() << ", "
        << keepSnapshot(boxes, "pads-name-boxes").getFullPathName();
}

TEST(PadsOnScreen, MixerDuckingDepthAndMidiChannelAreTypedIntoTheConsole)
{
    if (! runOnOwnDisplay(true))
        return;
    AppOnScreen app;
    auto& console = app.plug<SimulatedConsole>({ QuorVendorId, 48, "BRAVIX-1", "bravix-1" });
    console.loadState(padsConsole());
    ASSERT_TRUE(app.start());
    ASSERT_TRUE(app.makeCurrent("BRAVIX-1"));

    auto* opened = openPadsPage(app, "mixer");
    ASSERT_NE(opened, nullptr);
    auto& page = *opened;
    auto& grid = *page.bankPanel;
    ASSERT_TRUE(pollWhilePumping([&] { return grid.padButtons.size() == 8 && grid.padButtons[0]->pad != nullptr; }));
    ASSERT_TRUE(app.consoleLinkDrained()) << "the console link did not drain";

    // An empty pad becomes a sound pad without a sound; its Mixer tab makes it a mixer pad at once.
    app.click(*grid.padButtons[2]);
    ASSERT_TRUE(pollWhilePumping([&] { return padOf(console, 2).isValid() && page.mixerTab->isEnabled(); }))
        << "the screen is in " << app.screenshot("mixer-pad").getFullPathName();
    app.click(*page.mixerTab);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 2)["padType"] == 3; }))
        << "the screen is in " << app.screenshot("mixer-tab").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return page.mixerPage != nullptr && page.mixerPage->isShowing(); }))
        << "no mixer page; the screen is in " << app.screenshot("mixer-page").getFullPathName();
    auto& mixer = *page.mixerPage;
    auto& strip = dynamic_cast<MixModeSelectorBravix&>(*mixer.modeSelector);
    auto& ducking = *mixer.modeSelector->tiles[4];
    EXPECT_EQ(ducking.nameLabel.getText(), "Ducking");

    // The strip shows censor in its middle; the wheel over it brings Ducking into view.
    const auto inView = [&] {
        return strip.viewport.getScreenBounds().contains(ducking.getScreenBounds()) && ! strip.isTimerRunning();
    };
    for (int i = 0; i < 20 && ! inView(); ++i)
    {
        const auto at = app.screenCentreOf(strip.viewport);
        app.x.run({ app.x.xdotool, "mousemove", juce::String(at.x), juce::String(at.y), "click", "5" });
        pollWhilePumping([&] { return inView(); }, 300);
    }
    ASSERT_TRUE(inView()) << "the screen is in " << app.screenshot("mixer-strip").getFullPathName();
    app.click(ducking);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 2)["padMixerMode"] == 4; }))
        << "the screen is in " << app.screenshot("mixer-ducking").getFullPathName();
    ASSERT_TRUE(pollWhilePumping([&] { return mixer.depthValue->isShowing() && ducking.selected; }));

    // A double-click on the depth, -6 typed and Return: the console's ducking depth.
    const auto depthAt = app.screenCentreOf(*mixer.depthValue);
    app.x.run({ app.x.xdotool, "mousemove", juce::String(depthAt.x), juce::String(depthAt.y), "click", "--repeat", "2",
                "--delay", "80", "1" });
    ASSERT_TRUE(pollWhilePumping([&] { return mixer.depthValue->getCurrentTextEditor() != nullptr; }))
        << "no editor; the screen is in " << app.screenshot("mixer-depth-editor").getFullPathName();
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "minus", "6", "Return" });
    EXPECT_TRUE(pollWhilePumping([&] {
        const auto ducker = console.state.getChildWithName("DUCKER");
        return ducker.isValid() && (double) ducker["duckerDepth"] == -6.0;
    })) << "the screen is in " << app.screenshot("mixer-depth").getFullPathName();
    EXPECT_EQ(mixer.depthValue->getText(), "-6.0");

    // The Midi tab asks before it overwrites the mixer pad; then Custom, and a channel of 20.
    app.click(*page.midiTab);
    ASSERT_TRUE(pollWhilePumping([&] { return page.typeDialog->isShowing(); }))
        << "no confirmation; the screen is in " << app.screenshot("midi-type").getFullPathName();
    app.click(*page.typeDialog->getContent().button1);
    ASSERT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 2)["padType"] == 4 && page.midiPage->isShowing(); }))
        << "the screen is in " << app.screenshot("midi-page").getFullPathName();
    auto& midi = *page.midiPage;
    app.click(*midi.customButton);
    ASSERT_TRUE(pollWhilePumping([&] { return (bool) padOf(console, 2)["padTriggerCustom"] && midi.channelField->isEnabled(); }))
        << "the screen is in " << app.screenshot("midi-custom").getFullPathName();
    const auto channelAt = app.screenCentreOf(midi.channelField->valueLabel);
    app.x.run({ app.x.xdotool, "mousemove", juce::String(channelAt.x), juce::String(channelAt.y), "click", "--repeat",
                "2", "--delay", "80", "1" });
    ASSERT_TRUE(pollWhilePumping([&] { return midi.channelField->valueLabel.getCurrentTextEditor() != nullptr; }))
        << "no editor; the screen is in " << app.screenshot("midi-channel-editor").getFullPathName();
    app.x.run({ app.x.xdotool, "key", "--clearmodifiers", "2", "0", "Return" });
    EXPECT_TRUE(pollWhilePumping([&] { return (int) padOf(console, 2)["padTriggerChannel"] == 16; }))
        << "the console has channel " << padOf(console, 2)["padTriggerChannel"].toString() << "; the screen is in "
        << app.screenshot("midi-channel").getFullPathName();
    EXPECT_EQ(midi.channelField->valueLabel.getText(), "16");
}
