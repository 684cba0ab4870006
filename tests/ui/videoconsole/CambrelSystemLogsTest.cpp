// The video console's log archives as the information page fetches them: the confirmation, the
// console preparing its logs, the offer, and the archives downloaded from sshd on 127.0.0.1 into
// the chosen folder, read back with tar.
#include "ui/videoconsole/CambrelSystemPanel.h"

#include "session/CommsTargeteable.h"
#include "session/Session.h"
#include "videoconsole/transfer/SftpSession.h"

#include "support/Alerts.h"
#include "support/PageRig.h"
#include "support/SshTestServer.h"
#include "support/Tools.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace tessiv::test;

namespace {

// Runs the information page's log download end to end, with an SSH server on the loopback as the
// console's file store. SetUp builds the archives, starts the server, places a file client in
// session slot 0 and then shows the page bound to that slot. Tests play the console by moving
// logs.state through preparing to ready, and play the user by answering alerts. The folder choice
// is a replaced callback that returns whatever answer holds, so answer must be set before Download
// is pressed. Downloads run through the client's queue, which tests poll while pumping messages.
const BaseSessionInfo::UID logsDesk { BaseSessionInfo::Cambrel, 0x7F000071u };

// The console's file side as the session hands it to pages.
struct LogsConsoleFiles : CommsTargeteable, CambrelSFTPClient
{
    LogsConsoleFiles(HidDevices& hid, Options o) : CommsTargeteable(hid), CambrelSFTPClient(std::move(o)) {}
    // Switched off here while both bases are still whole, before their own destructors run.
    ~LogsConsoleFiles() override { enabled.set(false); }
};

// Clicks the button of the shown alert whose text is `text`; false when there is none.
bool answerLogsAlert(const juce::String& text)
{
    if (! pumpUntil([] { return findAlert() != nullptr; }))
        return false;
    for (auto* child : findAlert()->getChildren())
        if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == text)
        {
            b->triggerClick();
            // Leaves the loop straight after the click, because the alert and the children being
            // walked may be gone once messages are delivered.
            return deliverPosted() && pumpUntil([] { return findAlert() == nullptr; });
        }
    return false;
}

// An archive at `archive` holding the files `names`, each with a line of text.
bool makeLogArchive(const juce::File& archive, const juce::StringArray& names)
{
    // Only the last extension is removed, so normal_logs.tar.gz is filled from a folder named
    // normal_logs.tar-source. Each archive gets its own source folder beside it.
    const auto source = archive.getSiblingFile(archive.getFileNameWithoutExtension() + "-source");
    source.createDirectory();
    for (const auto& name : names)
        if (! source.getChildFile(name).replaceWithText("log line of " + name + "\n"))
            return false;
    // With -C the entries are stored as bare names, which is what the listings are compared with.
    juce::StringArray args { "/usr/bin/tar", "-czf", archive.getFullPathName(), "-C", source.getFullPathName() };
    args.addArray(names);
    return toolOutput(args).has_value();
}

// Names in the archive, sorted so that the order of packing does not matter: system.log is packed
// before osc.log but listed after it. The trim keeps the final newline from adding an empty entry.
// If tar fails the list is empty and cannot match an expected one.
juce::StringArray logArchiveListing(const juce::File& archive)
{
    const auto out = toolOutput({ "/usr/bin/tar", "-tzf", archive.getFullPathName() });
    auto lines = out ? juce::StringArray::fromLines(out->trim()) : juce::StringArray();
    lines.sort(false);
    return lines;
}

class CambrelSystemLogsTest : public ::testing::Test
{
protected:
    // The order is bound by what each step needs. The server must run before its port goes into
    // the options, and the login key must lie in the settings folder that the client is given.
    // Account, serial number and host are set before enabled, and the page is shown last, when the
    // model is in its slot. A failed ASSERT here skips the test body, but TearDown still runs.
    void SetUp() override
    {
        ASSERT_TRUE(server.isPrepared());
        ASSERT_TRUE(server.start()) << server.log();
        ASSERT_TRUE(server.copyClientKeyTo(settingsFolder.getChildFile(SftpSession::loginKeyFileName)));
        consoleFolder.createDirectory();
        chosen.createDirectory();
        ASSERT_TRUE(makeLogArchive(consoleFolder.getChildFile("normal_logs.tar.gz"), { "system.log", "osc.log" }));
        ASSERT_TRUE(makeLogArchive(consoleFolder.getChildFile("logs.tar.gz"), { "crash.log" }));

        CambrelSFTPClient::Options o;
        o.settingsFolder = settingsFolder;
        o.port = server.port();
        auto files = std::make_unique<LogsConsoleFiles>(rig.sessionHid, o);
        // The plain pointer is taken before ownership moves into the session slot. It stays valid
        // until TearDown resets the model.
        client = files.get();
        client->accountName.set(SshTestServer::userName());
        client->serialNumber.set("ZB0071");
        client->host.set("127.0.0.1");
        client->enabled.set(true);
        rig.session->devices[0].model = std::move(files);

        prepares = info().logs.prepare.connect([this] { ++prepared; });
        page.setSize(864, 600);
        panel().logsFolder = consoleFolder.getFullPathName() + "/";
        // Takes the place of the folder dialog and answers at once, within the call. An empty File
        // stands for a cancelled choice.
        panel().chooseFolder = [this](std::function<void(const juce::File&)> done) {
            ++folderAsked;
            done(answer);
        };
        page.mode.set(CambrelSystemPanel::Mode::info);
        target.set(logsDesk);
        page.shown.set(true);
    }

    // Undoes the setup from the user's end: the page lets go of the device before its model is
    // destroyed, the client is gone before the server stops, and the folder that holds the
    // server's files is deleted last. It does not touch client, which is still null if SetUp
    // failed early.
    void TearDown() override
    {
        page.shown.set(false);
        target.set(BaseSessionInfo::noDevice);
        rig.session->devices[0].model.reset();
        server.stop();
        root.deleteRecursively();
    }

    CambrelSystemPanel::InfoPanel& panel() { return *page.infoPanel; }
    CambrelInfo& info() { return desk.cambrelInfo.cambrel; }

    // Declared first because the server and the folders below are initialised from it.
    juce::File root = makeTempFolder("tessiv-consolelogs");
    SshTestServer server { root.getChildFile("server") };
    juce::File settingsFolder = root.getChildFile("settings");
    juce::File consoleFolder = root.getChildFile("console");
    juce::File chosen = root.getChildFile("chosen");
    PageRig rig;
    SessionInfo& desk = rig.Hold(0, logsDesk);
    Property_Base<BaseSessionInfo::UID> target { BaseSessionInfo::noDevice };
    CambrelSystemPanel page { *rig.session, target };
    CambrelSFTPClient* client = nullptr;
    juce::File answer;
    int prepared = 0;
    int folderAsked = 0;
    // Last member, so the connection is dropped before the counter it increments.
    sigslot::scoped_connection prepares;
};

} // namespace

TEST_F(CambrelSystemLogsTest, PreparedLogsAreDownloadedIntoTheChosenFolder)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    // "Cancel" asks the console for nothing. The confirmation wears the page's look.
    panel().logsButton.triggerClick();
    ASSERT_TRUE(pumpUntil([] { return findAlert() != nullptr; }));
    EXPECT_EQ(&findAlert()->getLookAndFeel(), panel().look.get());
    ASSERT_TRUE(answerLogsAlert("Cancel"));
    EXPECT_EQ(prepared, 0);

    // Set before the request so that the offer covers both archives.
    info().logs.crashLogsPresent.set(true);
    panel().logsButton.triggerClick();
    ASSERT_TRUE(answerLogsAlert("Continue"));
    EXPECT_EQ(prepared, 1);
    EXPECT_TRUE(panel().logsRequested);

    // The console prepares: the spinner turns and the button waits; ready: the offer.
    info().logs.state.set(CambrelInfo::LogsStateType::preparing);
    EXPECT_TRUE(panel().spinner.spinning.get());
    EXPECT_FALSE(panel().logsButton.isEnabled());
    answer = chosen;
    info().logs.state.set(CambrelInfo::LogsStateType::ready);
    // The request is used up as soon as the state turns ready, before the user has answered the
    // offer.
    EXPECT_FALSE(panel().logsRequested);
    ASSERT_TRUE(answerLogsAlert("Download"));
    EXPECT_EQ(folderAsked, 1);
    // Both conditions are needed. The first archive can exist while the second is still on its
    // way, and an empty queue alone does not show that anything arrived.
    ASSERT_TRUE(pumpUntil([&] { return ! client->HasQueuedTasks() && chosen.getChildFile("normal_logs.tar.gz").existsAsFile(); },
                          60000));
    EXPECT_EQ(logArchiveListing(chosen.getChildFile("normal_logs.tar.gz")), juce::StringArray({ "osc.log", "system.log" }));
    EXPECT_EQ(logArchiveListing(chosen.getChildFile("logs.tar.gz")), juce::StringArray({ "crash.log" }));

    // Without crash logs only the normal archive comes; a cancelled folder choice queues nothing.
    chosen.deleteRecursively();
    chosen.createDirectory();
    info().logs.crashLogsPresent.set(false);
    // Called directly, past the alerts and the folder choice. An empty result means that the
    // folder was accepted.
    EXPECT_TRUE(panel().DownloadInto(chosen).isEmpty());
    ASSERT_TRUE(pumpUntil([&] { return ! client->HasQueuedTasks() && chosen.getChildFile("normal_logs.tar.gz").existsAsFile(); },
                          60000));
    EXPECT_FALSE(chosen.getChildFile("logs.tar.gz").exists());

    panel().logsButton.triggerClick();
    ASSERT_TRUE(answerLogsAlert("Continue"));
    info().logs.state.set(CambrelInfo::LogsStateType::preparing);
    answer = juce::File();
    info().logs.state.set(CambrelInfo::LogsStateType::ready);
    ASSERT_TRUE(answerLogsAlert("Download"));
    // Two, not three: the direct DownloadInto call above asked for no folder.
    EXPECT_EQ(folderAsked, 2);
    EXPECT_FALSE(client->HasQueuedTasks());
}

// Hiding and showing the page separates two things: the console's state is read again, so the
// spinner turns, but the user's request is forgotten, so ready brings no offer.
TEST_F(CambrelSystemLogsTest, ARebindForgetsTheRequest)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    panel().logsButton.triggerClick();
    ASSERT_TRUE(answerLogsAlert("Continue"));
    info().logs.state.set(CambrelInfo::LogsStateType::preparing);
    page.shown.set(false);
    page.shown.set(true);
    EXPECT_TRUE(panel().spinner.spinning.get()) << "the state present at rebinding";
    info().logs.state.set(CambrelInfo::LogsStateType::ready);
    // Delivers what has been posted first; otherwise an alert still on its way would be missed by
    // the next check.
    ASSERT_TRUE(deliverPosted());
    EXPECT_EQ(findAlert(), nullptr);
}

TEST_F(CambrelSystemLogsTest, LogsOfferedIntoWhatIsNoFolderAreRefusedAndSaidSo)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const auto plain = root.getChildFile("notes.txt");
    ASSERT_TRUE(plain.replaceWithText("not a folder"));
    Fifo fifo(root.getChildFile("pipe"));
    ASSERT_TRUE(fifo.made());
    // Both paths exist without being folders, so a check for mere existence would let them
    // through.
    for (const auto& file : { plain, root.getChildFile("pipe") })
    {
        SCOPED_TRACE(file.getFullPathName());
        panel().logsButton.triggerClick();
        ASSERT_TRUE(answerLogsAlert("Continue"));
        info().logs.state.set(CambrelInfo::LogsStateType::preparing);
        answer = file;
        info().logs.state.set(CambrelInfo::LogsStateType::ready);
        // The offer's Download, and at once the refusal in its place. (JUCE describes an alert by
        // its title and its message.)
        ASSERT_TRUE(pumpUntil([] { return findAlert() != nullptr; }));
        // The button is pressed by hand because answerLogsAlert waits for a moment without any
        // alert, and here the refusal follows the offer directly.
        auto* offer = findAlert();
        for (auto* child : offer->getChildren())
            if (auto* b = dynamic_cast<juce::TextButton*>(child); b != nullptr && b->getButtonText() == "Download")
                b->triggerClick();
        const auto refusal = file.getFullPathName() + " is not a folder.";
        // Matching the text matters, as the offer itself may still be the alert that is found.
        ASSERT_TRUE(pumpUntil([&] { return findAlert() != nullptr && findAlert()->getDescription().endsWith(refusal); }))
            << (findAlert() != nullptr ? findAlert()->getDescription() : juce::String("no alert"));
        EXPECT_EQ(&findAlert()->getLookAndFeel(), panel().look.get());
        ASSERT_TRUE(answerLogsAlert("OK"));
        EXPECT_FALSE(client->HasQueuedTasks());
        // The refusal must also leave the user's file where it was.
        EXPECT_TRUE(plain.existsAsFile());
    }
}
