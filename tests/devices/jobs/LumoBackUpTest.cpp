#include "devices/jobs/LumoBackUp.h"
#include "devices/wireless/DeviceVolumes.h"

#include "support/AudioFixtures.h"
#include "support/FixtureTree.h"
#include "support/VolumeFixtures.h"

#include "JobRig.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <filesystem>
#include <sys/stat.h>

using namespace tessiv::test;
namespace fs = std::filesystem;

namespace {

int diffTrees(const std::string& a, const std::string& b, juce::String& output)
{
    juce::ChildProcess p;
    if (! p.start(juce::StringArray { "/usr/bin/diff", "-r", juce::String(a), juce::String(b) }))
        return -1;
    output = p.readAllProcessOutput();
    p.waitForProcessToFinish(60000);
    return (int) p.getExitCode();
}

// Sets ICU's default locale for a scope (the date text of the folder name follows it).
struct ScopedIcuLocale
{
    explicit ScopedIcuLocale(const char* name) : previous(icu::Locale::getDefault())
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(icu::Locale(name), status);
    }
    ~ScopedIcuLocale()
    {
        UErrorCode status = U_ZERO_ERROR;
        icu::Locale::setDefault(previous, status);
    }
    icu::Locale previous;
};

// 14 December 2026, 18:07:30 UTC.
constexpr juce::int64 backUpMoment = 1797271650000;

// A recording transmitter (serial 00C0FFEE) whose storage holds a small tree of recordings with
// hidden files; on the storage-mode command its FAT volume is mounted after a set delay.
struct BackUpRig : JobRig
{
    FixtureTree t;
    MassStorageEnvironment env;
    const std::string serial = "00C0FFEE";
    const std::string volume = t.path("media/u/NO NAME");
    const juce::File desktop { juce::String(t.path("home/Desktop")) };
    std::unique_ptr<Sim> tx;
    int txId = 0;
    int storageCommands = 0;
    LumoBackUp job { devices, jobThread, clock };
    std::optional<LumoBackUp::State> finished;
    int started = 0;

    BackUpRig()
    {
        env.sysfsRoot = t.path("sys");
        env.devRoot = t.path("dev");
        env.mountInfoPath = t.path("mountinfo");
        env.udevDataRoot = t.path("run/udev/data");
        t.write("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n");
        job.SetVolumeEnvironment(env);
        job.SetDesktopFolder(desktop);
        job.SetWallClock([] { return backUpMoment; });
        job.finished.connect([this](LumoBackUp::State s) { finished = s; });
        job.started.connect([this] { ++started; });
    }

    void writeRecordings()
    {
        t.write("media/u/NO NAME/RECORD/TX1_0001.UQZ", std::string(150000, 'a'));
        t.write("media/u/NO NAME/RECORD/TX1_0002.UQZ", std::string(70001, '\x7f'));
        t.write("media/u/NO NAME/RECORD/.TX1_0003.tmp", "half a take");
        t.write("media/u/NO NAME/.Trashes/501/old.UQZ", std::string("\0\1\2", 3));
        t.write("media/u/NO NAME/SYSTEM/device.cfg", "gain=6\n");
        t.write("media/u/NO NAME/.hidden", "");
        t.mkdir("media/u/NO NAME/.fseventsd");
    }

    // The transmitter, of `productId`; its volume is mounted `mountDelayMs` after the
    // storage-mode command (never when negative).
    void addTransmitter(std::uint16_t productId = 30, int mountDelayMs = 1000)
    {
        tx = attach(identity(productId, serial), txId);
        fillBasics(*tx);
        tx->setValue(6, { 0 });
        const auto image = t.path("sdb1.img");
        ASSERT_TRUE(makeFatImage(image, transmitterIdFromSerial(juce::String(serial)))) << "mkfs.vfat is needed";
        FixtureBlockDevice d;
        d.image = image;
        d.vendorId = QuorVendorId;
        d.productId = productId;
        d.serial = serial;
        addBlockDevice(t, d);
        tx->onStorageMode = [this, mountDelayMs](bool on) {
            ++storageCommands;
            if (on && mountDelayMs >= 0)
                clock.after(mountDelayMs, [this] { addMount(t, volume, t.path("dev/sdb1")); });
        };
    }

    void start(int id)
    {
        job.Start(id);
        startMs = clock.nowMs();
    }

    // Steps every 10 ms until the job ends; the time from Start to the final state, or -1.
    std::int64_t runToEnd(std::int64_t maxMs = 20000)
    {
        for (std::int64_t t0 = 0; t0 <= maxMs; t0 += LumoBackUp::sliceMs)
        {
            const auto s = job.GetState();
            if (s == LumoBackUp::Done || s == LumoBackUp::Failed)
            {
                const auto at = clock.nowMs() - startMs;
                step(job, LumoBackUp::sliceMs);
                pumpUntilFinished(finished);
                return at;
            }
            step(job, LumoBackUp::sliceMs);
        }
        return -1;
    }

    std::int64_t startMs = 0;
};

} // namespace

TEST_F(BackUpRig, CopiesTheWholeVolumeIntoANewDesktopFolder)
{
    writeRecordings();
    addTransmitter(30, 1000);
    EXPECT_EQ(job.useTimeSlice(), LumoBackUp::sliceMs) << "idle steps do nothing";
    start(txId);
    EXPECT_EQ(job.deviceId.get(), txId);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(jobThread.contains(&job));

    const auto at = runToEnd();
    ASSERT_EQ(finished, LumoBackUp::Done) << job.GetFailure();
    // The 3000 ms re-enumeration wait, then the volume found at its first look.
    EXPECT_GE(at, 3000);
    EXPECT_LT(at, 3100);
    EXPECT_EQ(job.deviceId.get(), -1);
    EXPECT_FALSE(jobThread.contains(&job));
    EXPECT_EQ(job.GetFailure(), "");
    EXPECT_EQ(storageCommands, 1);
    EXPECT_EQ(job.GetSerialText(), juce::String(serial));

    const auto folder = job.GetBackUpFolder();
    EXPECT_EQ(juce::File(folder).getParentDirectory(), desktop);
    EXPECT_TRUE(juce::File(folder).getFileName().startsWith("BackUp "));
    juce::String out;
    EXPECT_EQ(diffTrees(volume, folder.toStdString(), out), 0) << out;
    EXPECT_TRUE(fs::is_directory(folder.toStdString() + "/.fseventsd"));

    // The storage-mode command: report 1, [81, 0, 0 x 6].
    const auto requests = tx->requests();
    const auto storage = std::find_if(requests.begin(), requests.end(),
                                      [](const auto& r) { return r.reportId == 1 && r.bytes.size() == 8; });
    ASSERT_NE(storage, requests.end());
    EXPECT_EQ(storage->bytes, bytes({ 81, 0, 0, 0, 0, 0, 0, 0 }));
}

// The limits: 2000 ms for a transmitter's HID description, a fixed 3000 ms wait, then 5000 ms for
// its volume. The storage-mode command goes out 20 ms after Start (second step).
struct BackUpLimit
{
    const char* what;
    std::uint16_t productId;
    bool unplugBeforeFirstStep;
    int mountDelayMs; // after the storage-mode command; -1: never
    LumoBackUp::State end;
    std::int64_t fromMs, belowMs; // when the job reached its end, from Start
    bool storageCommand;
};

class BackUpLimits : public BackUpRig, public ::testing::WithParamInterface<std::size_t>
{
};

const BackUpLimit backUpLimitsCases[] = {
    BackUpLimit { "a receiver", 31, false, 0, LumoBackUp::Failed, 2000, 2010, false },
    BackUpLimit { "the entry system's transmitter (68)", 68, false, 0, LumoBackUp::Failed, 2000, 2010, false },
    BackUpLimit { "a transmitter unplugged first", 30, true, 0, LumoBackUp::Failed, 2000, 2010, false },
    BackUpLimit { "volume 4 s after the wait", 30, false, 7000, LumoBackUp::Done, 7020, 7050, true },
    BackUpLimit { "volume just inside 5 s", 30, false, 7980, LumoBackUp::Done, 8000, 8030, true },
    BackUpLimit { "volume 5 s after the wait", 30, false, 8000, LumoBackUp::Failed, 8020, 8030, true },
    BackUpLimit { "no volume", 30, false, -1, LumoBackUp::Failed, 8020, 8030, true }
};

TEST_P(BackUpLimits, EndsAtItsLimit)
{
    const auto& c = backUpLimitsCases[GetParam()];
    writeRecordings();
    addTransmitter(c.productId, c.mountDelayMs);
    if (c.unplugBeforeFirstStep)
    {
        backend.detach(tx->identity.uniqueId);
        devices.Scan();
    }
    start(txId);
    const auto at = runToEnd();
    EXPECT_EQ(finished, c.end) << job.GetFailure();
    EXPECT_GE(at, c.fromMs);
    EXPECT_LT(at, c.belowMs);
    EXPECT_EQ(storageCommands, c.storageCommand ? 1 : 0);
    if (! c.storageCommand)
    {
        EXPECT_TRUE(tx->requests().empty()) << "nothing is written to a device that is not backed up";
    }
    EXPECT_EQ(job.deviceId.get(), -1);
    EXPECT_FALSE(jobThread.contains(&job));
    if (c.end == LumoBackUp::Failed)
    {
        EXPECT_NE(job.GetFailure(), "");
        EXPECT_FALSE(desktop.exists()) << "no folder is made before the volume is there";
    }
    else
    {
        juce::String out;
        EXPECT_EQ(diffTrees(volume, job.GetBackUpFolder().toStdString(), out), 0) << out;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, BackUpLimits,
    ::testing::Range(std::size_t { 0 }, std::size(backUpLimitsCases)),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST_F(BackUpRig, ASecondBackUpInTheSameMinuteGetsANumberedFolder)
{
    writeRecordings();
    addTransmitter(30, 0);
    // Someone's link with the first name, pointing elsewhere: taken as used, never written through.
    const auto name = LumoBackUp::FolderNameFor(backUpMoment);
    t.mkdir("elsewhere");
    desktop.createDirectory();
    t.link("home/Desktop/" + name.toStdString(), t.path("elsewhere"));

    start(txId);
    runToEnd();
    ASSERT_EQ(finished, LumoBackUp::Done);
    EXPECT_EQ(juce::File(job.GetBackUpFolder()).getFileName(), name + "(2)");

    finished.reset();
    start(txId);
    runToEnd();
    ASSERT_EQ(finished, LumoBackUp::Done);
    EXPECT_EQ(juce::File(job.GetBackUpFolder()).getFileName(), name + "(3)");
    EXPECT_EQ(std::distance(fs::directory_iterator(t.path("elsewhere")), fs::directory_iterator()), 0);
    juce::String out;
    EXPECT_EQ(diffTrees(volume, job.GetBackUpFolder().toStdString(), out), 0) << out;
}

// Locales whose short date and time hold "/" and ":" never put a path separator in the name.
TEST(BackUpFolderName, HoldsNoSlashOrColonInAnyLocale)
{
    for (const auto* locale : { "en_US", "en_GB", "de_DE", "fr_FR", "ja_JP", "fa_IR", "ar_EG", "he_IL" })
    {
        ScopedIcuLocale scoped(locale);
        const auto name = LumoBackUp::FolderNameFor(backUpMoment);
        EXPECT_TRUE(name.startsWith("BackUp ")) << locale;
        EXPECT_GT(name.length(), 12) << locale;
        EXPECT_FALSE(name.containsChar('/')) << locale << ": " << name;
        EXPECT_FALSE(name.containsChar(':')) << locale << ": " << name;
        EXPECT_EQ(juce::File("/d").getChildFile(name).getParentDirectory(), juce::File("/d")) << name;
    }
    ScopedIcuLocale us("en_US");
    const auto text = LumoBackUp::FolderNameFor(backUpMoment);
    // en_US writes M/d/yy, h:mm a; both separators give way to "-".
    EXPECT_TRUE(text.contains("-26, ")) << text;
    EXPECT_EQ(text.retainCharacters("-").length(), 3) << text;
}

TEST_F(BackUpRig, AFolderThatCannotBeMadeOrACopyThatFailsEndsTheJobFailed)
{
    // The desktop is a file: no folder can be made in it.
    writeRecordings();
    addTransmitter(30, 0);
    t.write("home/Desktop", "a file");
    start(txId);
    runToEnd();
    EXPECT_EQ(finished, LumoBackUp::Failed);
    EXPECT_TRUE(job.GetFailure().contains("could not be created")) << job.GetFailure();
    EXPECT_EQ(job.GetBackUpFolder(), "");

    // The volume's mount point holds no folder: the copy fails, the new folder stays.
    fs::remove(t.path("home/Desktop"));
    fs::remove_all(volume);
    finished.reset();
    start(txId);
    runToEnd();
    EXPECT_EQ(finished, LumoBackUp::Failed);
    EXPECT_TRUE(job.GetFailure().contains("open source")) << job.GetFailure();
    EXPECT_TRUE(juce::File(job.GetBackUpFolder()).isDirectory());
}

TEST_F(BackUpRig, ABackUpThatRunsOutOfSpaceLeavesNoCutRecordingAndFoldersWithTheirModes)
{
    SmallFileSystem disk(64 * 1024);
    if (! disk.mounted())
        GTEST_SKIP() << "no small tmpfs to fill: " << disk.problem();
    writeRecordings();
    ::chmod((volume + "/RECORD").c_str(), 0750);
    addTransmitter(30, 0);
    job.SetDesktopFolder(disk.get());
    start(txId);
    runToEnd();
    ASSERT_EQ(finished, LumoBackUp::Failed);
    EXPECT_TRUE(job.GetFailure().contains("No space left")) << job.GetFailure();

    // A take that does not fit is not there under its name, nor under any other: every file of
    // the back-up is whole.
    const juce::File folder(job.GetBackUpFolder());
    ASSERT_TRUE(folder.isDirectory());
    const juce::File source { juce::String(volume) };
    for (const auto& copy : folder.findChildFiles(juce::File::findFiles, true))
    {
        const auto original = source.getChildFile(copy.getRelativePathFrom(folder));
        EXPECT_TRUE(original.existsAsFile()) << copy.getFullPathName();
        EXPECT_EQ(copy.getSize(), original.getSize()) << copy.getFullPathName();
    }
    EXPECT_FALSE(folder.getChildFile("RECORD/TX1_0001.UQZ").exists());
    struct stat st {};
    ASSERT_EQ(::stat(folder.getChildFile("RECORD").getFullPathName().toRawUTF8(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0750u);
}

// A volume's symbolic links are neither copied nor followed: nothing outside the volume reaches
// the back-up.
TEST_F(BackUpRig, LinksOnTheVolumeAreLeftOut)
{
    writeRecordings();
    t.write("home/private/id_key", "secret");
    t.link("media/u/NO NAME/RECORD/keys", t.path("home/private"));
    t.link("media/u/NO NAME/passwd", "/etc/passwd");
    addTransmitter(30, 0);
    start(txId);
    runToEnd();
    ASSERT_EQ(finished, LumoBackUp::Done) << job.GetFailure();
    const auto folder = job.GetBackUpFolder().toStdString();
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/RECORD/keys")));
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder + "/passwd")));
    EXPECT_TRUE(fs::exists(folder + "/RECORD/TX1_0001.UQZ"));
}

// On the thread it is given, the job runs by itself and leaves the thread at its end.
TEST_F(BackUpRig, RunsOnItsThread)
{
    writeRecordings();
    addTransmitter(30, 0);
    jobThread.startThread();
    start(txId);
    // The steps run on the job's thread; the test moves the clock on while they do.
    const bool ended = pumpUntil(
        [&] {
            clock.advance(10);
            return finished.has_value();
        },
        60000);
    jobThread.stopThread(2000);
    ASSERT_TRUE(ended);
    EXPECT_EQ(finished, LumoBackUp::Done) << job.GetFailure();
    EXPECT_FALSE(jobThread.contains(&job));
    juce::String out;
    EXPECT_EQ(diffTrees(volume, job.GetBackUpFolder().toStdString(), out), 0) << out;
}
