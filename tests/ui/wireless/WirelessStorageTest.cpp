// The transmitter storage panel on a session entry filled by hand: hours for both formats and the
// long-range transmitters, the free space of a real folder against stat -f, the calculating,
// error and unreadable states, the format chooser, and the delete confirmation's keys.
#include "support/PageRig.h"

#include "devices/jobs/LumoDiskFormatter.h"
#include "session/TessivSession.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "support/PixelProbe.h"
#include "ui/wireless/WirelessStorage.h"

#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <optional>

using namespace tessiv::test;
using UID = BaseSessionInfo::UID;

namespace {

// The numbers `stat -f` prints for a folder: fragment size, blocks available, blocks in all.
std::array<unsigned long long, 3> statFree(const juce::File& folder)
{
    std::array<unsigned long long, 3> values {};
    const auto command = "stat -f -c '%S %a %b' '" + folder.getFullPathName().toStdString() + "'";
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        if (std::fscanf(pipe, "%llu %llu %llu", &values[0], &values[1], &values[2]) != 3)
            values = {};
        pclose(pipe);
    }
    return values;
}

class StoragePanel : public ::testing::Test
{
public:
    StoragePanel()
    {
        panel.setLookAndFeel(&look);
        panel.setBounds(0, 0, 600, 108);
    }
    ~StoragePanel() override { panel.setLookAndFeel(nullptr); }

    PageRig rig;
    TessivLookAndFeel look;
    const UID txUid { BaseSessionInfo::LumoTx, 21 };
    SessionInfo& tx = rig.Hold(0, txUid);
    WirelessStorage panel { *rig.session, rig.rig.formatter };
};

} // namespace

TEST(StorageHours, WholeHoursWithAPlusForWhatIsLeftAndNoneForAFormatThatIsNeither)
{
    installTextTable();
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    struct Case
    {
        std::uint64_t free;
        int type, format;
        const char* text;
    };
    const Case cases[] = {
        { 1'000'000'000, 6, 0, "11+ hours remaining" },
        { 1'000'000'000, 6, 1, "1+ hours remaining" },
        { 2'073'600'000, 11, 0, "3 hours remaining" },
        { 2'073'600'000, 12, 1, "3 hours remaining" },
        { 1, 6, 0, "0+ hours remaining" },
        { most, 6, 0, "204208765421+ hours remaining" },
        // The chooser lights neither item for these: no rate to count hours by.
        { 29'790'000'000, 6, 2, "29.7 GB Free" },
        { 1, 6, 255, "0.0 GB Free" },
        { most, 8, 7, "18446744073.7 GB Free" },
        // One rate whatever the format.
        { 2'073'600'000, 11, 255, "3 hours remaining" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WirelessStorage::freeSpaceText(c.free, c.type, c.format), juce::String(c.text))
            << c.free << " type " << c.type << " format " << c.format;
}

TEST_F(StoragePanel, HoursComeFromTheVolumesFreeSpace)
{
    const TemporaryFolder volume;
    const auto& folder = volume.get();
    tx.massStorageState.set(MassStorageState(1));
    tx.storageVolume.set(folder.getFullPathName());
    panel.target.set(txUid);
    for (int format : { 0, 1 })
    {
        tx.transmitterOption.set((unsigned char) format);
        const auto [fragment, available, blocks] = statFree(folder);
        ASSERT_GT(fragment, 0u);
        const double hours = (double) (fragment * available) / WirelessStorage::bytesPerHour(6, format).value();
        // Other programs write to the same disk meanwhile: a few hours either way.
        EXPECT_NEAR(panel.statusLabel.getText().getIntValue(), (int) hours, 2) << panel.statusLabel.getText();
        EXPECT_TRUE(panel.statusLabel.getText().endsWith("hours remaining"));
        EXPECT_GE(panel.usage, 0.09);
        EXPECT_NEAR(panel.usage, std::max(0.09, (double) (blocks - available) / (double) blocks), 0.02);
        EXPECT_TRUE(panel.deleteButton.isEnabled());
        EXPECT_FALSE(panel.busy.get());
    }
}

// What the volume's file system says, however little sense it makes: the bar stays within the
// volume, the free space never counts as more than the volume holds, and the status is one line.
TEST_F(StoragePanel, AVolumesOwnWordIsDrawnWithinTheVolume)
{
    installTextTable();
    constexpr std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    const std::string path = "/media/user/NO NAME";
    tx.massStorageState.set(MassStorageState(1));
    tx.storageVolume.set(juce::String(path));
    // The height the page gives the panel with its chooser.
    panel.setSize(600, 137);
    panel.formatChooserShown.set(true);
    panel.target.set(txUid);
    struct Case
    {
        const char* what;
        std::optional<platform::VolumeSpace> space;
        unsigned char format;
        const char* text;
        double usage;
    };
    const char* const full = "No free space. Oldest recordings will be overwritten";
    const Case cases[] = {
        { "a volume of no bytes", platform::VolumeSpace { 0, 0 }, 0, full, 0.09 },
        { "free space on a volume of no bytes", platform::VolumeSpace { 0, 5'000'000'000 }, 1, full, 0.09 },
        { "more free than the volume holds", platform::VolumeSpace { 1'000'000'000, 5'000'000'000 }, 0,
          "11+ hours remaining", 0.09 },
        { "both at 2^64 - 1", platform::VolumeSpace { most, most }, 0, "204208765421+ hours remaining", 0.09 },
        { "no free space", platform::VolumeSpace { 32'000'000'000, 0 }, 1, full, 1.0 },
        { "a volume of one byte, free", platform::VolumeSpace { 1, 1 }, 0, "0+ hours remaining", 0.09 },
        { "a volume of one byte, full", platform::VolumeSpace { 1, 0 }, 0, full, 1.0 },
        { "one byte free of 2^64 - 1", platform::VolumeSpace { most, 1 }, 1, "0+ hours remaining", 1.0 },
        { "2^64 - 1 free of one byte", platform::VolumeSpace { 1, most }, 1, "0+ hours remaining", 0.09 },
        { "a format that is neither", platform::VolumeSpace { 64'000'000'000, 29'790'000'000 }, 7, "29.7 GB Free",
          (64.0 - 29.79) / 64.0 },
        { "an unreadable volume", std::nullopt, 0, "Free space unavailable", 0.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rig.rig.spaces.set(path, c.space);
        tx.transmitterOption.set((unsigned char) (c.format ^ 1));
        tx.transmitterOption.set(c.format);
        EXPECT_EQ(panel.statusLabel.getText(), juce::String(c.text));
        EXPECT_NEAR(panel.usage, c.usage, 1e-9);
        EXPECT_EQ(panel.overwriteIcon->isVisible(), juce::String(c.text) == full);
        // The chooser and the hours follow one rule.
        EXPECT_EQ(panel.formatChooser.getSelectedId(), c.format <= 1 ? c.format + 1 : 0);
        EXPECT_TRUE(panel.getLocalBounds().contains(panel.statusLabel.getBounds()))
            << panel.statusLabel.getBounds().toString();
    }
}

TEST_F(StoragePanel, StatesOtherThanAReadableVolume)
{
    tx.massStorageState.set(MassStorageState(1));
    panel.formatChooserShown.set(true);
    panel.target.set(txUid);
    // The volume is not found yet: an endless, dim bar and no format choice.
    EXPECT_EQ(panel.statusLabel.getText(), "Calculating...");
    EXPECT_TRUE(panel.busy.get());
    EXPECT_EQ(panel.usage, -1.0);
    EXPECT_FALSE(panel.formatChooser.isEnabled());
    EXPECT_FALSE(panel.deleteButton.isEnabled());

    // A path that cannot be read is not a full volume.
    tx.storageVolume.set("/nonexistent/tessiv-volume");
    EXPECT_EQ(panel.statusLabel.getText(), "Free space unavailable");
    EXPECT_FALSE(panel.overwriteIcon->isVisible());
    EXPECT_FALSE(panel.busy.get());

    tx.massStorageState.set(MassStorageState(2));
    EXPECT_TRUE(panel.statusLabel.getText().startsWith("There was an error mounting Mass Storage."));
    EXPECT_FALSE(panel.deleteButton.isEnabled());

    // Recording modes 1 and 3 hold the format.
    tx.massStorageState.set(MassStorageState(0));
    EXPECT_TRUE(panel.formatChooser.isEnabled());
    tx.recordingMode.set(WirelessTxDevice::RecordingModeType(3));
    EXPECT_FALSE(panel.formatChooser.isEnabled());

    // Unbinding ends the busy state; a receiver binds nothing.
    tx.massStorageState.set(MassStorageState(1));
    tx.storageVolume.set({});
    EXPECT_TRUE(panel.busy.get());
    panel.target.set(UID(BaseSessionInfo::LumoRx, 21));
    EXPECT_FALSE(panel.busy.get());
    tx.storageVolume.set("/nonexistent/again");
    EXPECT_EQ(panel.statusLabel.getText(), "Calculating...");
}

TEST_F(StoragePanel, TheChooserWritesTheFormatAndFollowsTheDevice)
{
    panel.formatChooserShown.set(true);
    EXPECT_TRUE(panel.formatChooser.isVisible());
    panel.target.set(txUid);
    EXPECT_EQ(panel.formatChooser.getSelectedId(), 1);
    panel.formatChooser.setSelectedId(2, juce::sendNotificationSync);
    EXPECT_EQ(tx.transmitterOption.get(), 1);
    tx.transmitterOption.set(0);
    EXPECT_EQ(panel.formatChooser.getSelectedId(), 1);
    panel.resized();
    EXPECT_EQ(panel.formatChooser.getBounds(), juce::Rectangle<int>(200, 31, 358, 29));
    EXPECT_EQ(panel.usageBar.getBounds(), juce::Rectangle<int>(204, 79, 320, 28));

    panel.formatChooserShown.set(false);
    EXPECT_EQ(panel.usageBar.getBounds(), juce::Rectangle<int>(204, 31, 320, 29));
    EXPECT_EQ(panel.deleteButton.getBounds(), juce::Rectangle<int>(529, 31, 28, 29));
}

TEST_F(StoragePanel, EscapeKeepsTheRecordingsAndReturnDeletesThem)
{
    TESSIV_SKIP_WITHOUT_DISPLAY();
    const TemporaryFolder volume;
    const auto& folder = volume.get();
    tx.massStorageState.set(MassStorageState(1));
    tx.storageVolume.set(folder.getFullPathName());
    juce::Component window;
    window.setBounds(50, 50, 600, 200);
    window.addAndMakeVisible(panel);
    window.addToDesktop(0);
    window.setVisible(true);
    panel.target.set(txUid);

    int started = 0;
    sigslot::scoped_connection c = rig.rig.formatter.started.connect([&](LumoDiskFormatter::State) { ++started; });
    struct Case
    {
        int key;
        int starts;
    };
    for (const Case k : { Case { juce::KeyPress::escapeKey, 0 }, Case { juce::KeyPress::returnKey, 1 } })
    {
        panel.deleteButton.triggerClick();
        ASSERT_TRUE(pumpUntil([&] { return panel.confirmation() != nullptr; }));
        EXPECT_EQ(panel.confirmation()->getName(), "Delete all recordings?");
        static_cast<juce::Component*>(panel.confirmation())->keyPressed(juce::KeyPress(k.key));
        ASSERT_TRUE(pumpUntil([&] { return panel.confirmation() == nullptr; }));
        EXPECT_EQ(started, k.starts);
    }
    EXPECT_EQ(rig.rig.formatter.deviceId.get(), 21);
    window.removeFromDesktop();
}

// A volume whose device does not answer its statvfs (a hung USB device) never holds the window:
// the panel says it is calculating, as while the volume is not found, and shows the space once
// the device answers.
TEST_F(StoragePanel, AVolumeWhoseDeviceHangsIsCalculatingUntilItAnswers)
{
    MessageThreadWatchdog watchdog;
    const std::string path = "/media/user/NO NAME";
    rig.rig.spaces.set(path, platform::VolumeSpace { 32'000'000'000, 1'000'000'000 });
    rig.rig.spaces.hold(path);
    tx.massStorageState.set(MassStorageState(1));
    tx.storageVolume.set(juce::String(path));
    watchdog.doing("binding the panel to a volume that does not answer");
    panel.target.set(txUid);
    EXPECT_EQ(panel.statusLabel.getText(), "Calculating...");
    EXPECT_TRUE(panel.busy.get());
    EXPECT_FALSE(panel.deleteButton.isEnabled());
    EXPECT_EQ(rig.rig.spaces.waiting(path), 1);
    // Bound again meanwhile, it asks nothing more of the volume.
    panel.target.set(txUid);
    EXPECT_EQ(rig.rig.spaces.waiting(path), 1);
    EXPECT_TRUE(panel.busy.get());

    rig.rig.spaces.release(path);
    EXPECT_TRUE(pumpUntil([&] { return ! panel.busy.get(); })) << panel.statusLabel.getText();
    EXPECT_EQ(panel.statusLabel.getText(), "11+ hours remaining");
    EXPECT_TRUE(panel.deleteButton.isEnabled());
}
