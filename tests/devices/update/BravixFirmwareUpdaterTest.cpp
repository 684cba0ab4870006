// The console updater against a simulated console whose volume appears as fixture mount entries,
// with the archive downloaded by the firmware download service (from a table of answers) into
// its private folder. The updater's steps are driven one by one on a scripted clock.
#include "devices/update/BravixFirmwareUpdater.h"

#include "platform/HttpClient.h"
#include "platform/PrivateFiles.h"
#include "support/FixtureTree.h"
#include "support/MessageLoop.h"
#include "support/ScriptedClock.h"
#include "support/SimulatedBravixConsole.h"
#include "support/Tools.h"
#include "transport/QuorVendorId.h"
#include "update/FirmwareDataOTA.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <optional>

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/syscall.h>
#include <unistd.h>

using tessiv::test::FixtureTree;
using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;
using tessiv::test::ScriptedClock;
using tessiv::test::SimulatedBravixConsole;

namespace {

const juce::String consoleArchiveUrl = "https://updates.test/fw/bravix.tar.gz";
const juce::String consoleMd5Url = "https://updates.test/fw/bravix.md5";

juce::String md5Hex(const juce::MemoryBlock& bytes)
{
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    EVP_Digest(bytes.getData(), bytes.getSize(), out, &size, EVP_md5(), nullptr);
    return juce::String::toHexString(out, (int) size, 0);
}

juce::String bravixConsoleManifest()
{
    return R"({"master-version": {"os-version": "1.20.0", "os-URL": "updates.test/fw/bravix.tar.gz",
               "os-md5": "updates.test/fw/bravix.md5"}})";
}

// A stream that announces more than it can give: it fails after `good` bytes.
class FailingConsoleStream final : public juce::InputStream
{
public:
    FailingConsoleStream(juce::int64 length, juce::int64 goodBytes) : total(length), good(goodBytes) {}
    juce::int64 getTotalLength() override { return total; }
    bool isExhausted() override { return at >= total; }
    int read(void* dest, int bytes) override
    {
        const auto n = (int) std::max<juce::int64>(0, std::min<juce::int64>(bytes, good - at));
        std::memset(dest, 0x5A, (size_t) n);
        at += n;
        return n;
    }
    juce::int64 getPosition() override { return at; }
    bool setPosition(juce::int64 p) override
    {
        at = p;
        return true;
    }

private:
    juce::int64 total, good, at = 0;
};

struct BravixUpdaterTest : ::testing::Test
{
    BravixUpdaterTest()
    {
        juce::Random random(125);
        archive.setSize(3 * 4096 * 25 + 123); // pieces of 4096 and a short last one
        random.fillBitsRandomly(archive.getData(), archive.getSize());
        md5Text = md5Hex(archive) + "\n";
        http->responses[consoleArchiveUrl] = { 200, archive, {} };
        http->responses[consoleMd5Url] = { 200, juce::MemoryBlock(md5Text.toRawUTF8(), (size_t) md5Text.length()), {} };

        FirmwareDataOTA::Options options;
        options.http = http;
        options.service = "https://updates.test/";
        options.folder = cache.getChildFile("QUOR/Tessiv/firmware");
        options.clock = &serviceClock;
        options.stepMs = 5;
        service = std::make_unique<FirmwareDataOTA>(false, "{}", bravixConsoleManifest(), "", options);
        service->downloadFinished.connect([this] { ++downloads; });

        SimulatedBravixConsole::Identity identity { QuorVendorId };
        console = std::make_unique<SimulatedBravixConsole>(backend, tree, identity);
        devices.Scan();
        id = hidDeviceId(QuorVendorId, identity.productId, juce::String(identity.serialNumber));

        env.clock = &clock;
        env.volumes.sysfsRoot = tree.path("sys");
        env.volumes.devRoot = tree.path("dev");
        env.volumes.mountInfoPath = tree.path("mountinfo");
        env.volumes.udisksctl = tree.path("no-udisks");
        env.volumes.runner = &runner;
    }

    ~BravixUpdaterTest() override
    {
        updater.reset();
        service.reset();
        cache.deleteRecursively();
    }

    // Another run against the same console and download service.
    void freshRun()
    {
        updater.reset();
        console->reset();
        result.reset();
        ready = 0;
        progress.clear();
        runner.commands.clear();
    }

    // Builds the updater, targets the console, waits for the download and takes the image.
    void prepare()
    {
        updater = std::make_unique<BravixFirmwareUpdater>(devices, thread, *service, env);
        updater->finished.connect([this](FirmwareUpdater::State s) { result = s; });
        updater->progress.changed.connect([this](double p) { progress.push_back(p); });
        updater->readyToStart.connect([this] { ++ready; });
        const int before = downloads;
        updater->target.set(id);
        ASSERT_TRUE(pumpUntil([&] { return downloads == before + 1; }));
        updater->Prepare(id);
        ASSERT_EQ(ready, 1);
    }

    // One step of the updater after `ms` on the clock.
    int step(int ms = BravixFirmwareUpdater::stepMs)
    {
        clock.advance(ms);
        return updater->useTimeSlice();
    }

    // Steps until the updater reaches `s`, at most `maxSteps`.
    bool stepUntil(int s, int maxSteps = 200)
    {
        for (int i = 0; i < maxSteps && updater->GetStep() != s; ++i)
            step();
        return updater->GetStep() == s;
    }

    // Steps to the end and delivers the posted end.
    bool finish(int maxSteps = 2000)
    {
        for (int i = 0; i < maxSteps && updater->GetStep() != BravixFirmwareUpdater::idle; ++i)
            step();
        return pumpUntil([this] { return result.has_value(); });
    }

    // The console leaves for its restart and comes back without its volume.
    void restartConsole()
    {
        console->restart();
        devices.Scan();
        step();
        console->comeBack();
        devices.Scan();
    }

    std::string commandsText() const
    {
        const auto c = console->commands();
        return std::string(c.begin(), c.end());
    }

    platform::FakeHidBackend backend;
    HidDevices devices { backend, false };
    ScriptedClock clock;
    platform::FakeClock serviceClock;
    FixtureTree tree;
    juce::TimeSliceThread thread { "Firmware Updater under test" }; // never started
    juce::File cache = tessiv::test::makeTempFolder("tessiv-bravix-cache");
    std::shared_ptr<platform::FakeHttpClient> http = std::make_shared<platform::FakeHttpClient>();
    std::unique_ptr<FirmwareDataOTA> service;
    platform::FakeProcessRunner runner;
    BravixFirmwareUpdater::Environment env;
    std::unique_ptr<SimulatedBravixConsole> console;
    std::unique_ptr<BravixFirmwareUpdater> updater;
    int id = -1;
    juce::MemoryBlock archive;
    juce::String md5Text;
    std::optional<FirmwareUpdater::State> result;
    std::vector<double> progress;
    int ready = 0;
    int downloads = 0;
};

} // namespace

TEST_F(BravixUpdaterTest, CopiesTheCheckedArchiveOntoTheConsolesVolumeAndFollowsItsRestart)
{
    // A stick of the same name on another maker's device is listed first and must be ignored.
    console->addForeignVolume("NO NAME 1");
    prepare();
    std::vector<FirmwareUpdater::State> phases;
    sigslot::scoped_connection phaseLog = updater->phaseChanged.connect([&phases](FirmwareUpdater::State s) {
        if (phases.empty() || phases.back() != s)
            phases.push_back(s);
    });
    updater->StartUpdate();
    EXPECT_EQ(updater->GetStep(), BravixFirmwareUpdater::connecting);

    ASSERT_TRUE(stepUntil(BravixFirmwareUpdater::waitingForRestart)) << commandsText();
    EXPECT_EQ(commandsText(), "VMU");
    EXPECT_EQ(updater->VolumePath(), juce::String(console->volumeFolder()));

    // What the console was sent is the archive and its MD5 file, byte for byte.
    const auto sent = console->received();
    ASSERT_EQ(sent.count("archive.tar.gz"), 1u);
    ASSERT_EQ(sent.count("archive.md5"), 1u);
    EXPECT_EQ(sent.at("archive.tar.gz"), std::string((const char*) archive.getData(), archive.getSize()));
    EXPECT_EQ(sent.at("archive.md5"), md5Text.toStdString());
    EXPECT_TRUE(juce::File(tree.path("media/u/NO NAME 1")).findChildFiles(juce::File::findFiles, false).isEmpty());

    // md5sum agrees with the MD5 file on the volume.
    const auto check = juce::File(tree.path("check.md5"));
    check.replaceWithText(md5Text.trim() + "  " + juce::String(console->volumeFolder()) + "/archive.tar.gz\n");
    juce::ChildProcess md5sum;
    ASSERT_TRUE(md5sum.start(juce::StringArray { "/usr/bin/md5sum", "-c", check.getFullPathName() }));
    const auto out = md5sum.readAllProcessOutput();
    EXPECT_EQ(md5sum.getExitCode(), 0u) << out;

    // The volume was ejected through an argument vector before 'U'.
    ASSERT_EQ(runner.commands.size(), 1u);
    EXPECT_EQ(runner.commands[0], (std::vector<std::string> { "/usr/bin/umount", console->volumeFolder() }));

    // While the console installs on its own, that is the phase.
    step();
    pumpMessages();
    ASSERT_FALSE(phases.empty());
    EXPECT_EQ(phases.back(), FirmwareUpdater::Installing);
    restartConsole();
    EXPECT_EQ(updater->GetStep(), BravixFirmwareUpdater::waitingForReturn);
    ASSERT_TRUE(finish());
    EXPECT_EQ(*result, FirmwareUpdater::Done);
    EXPECT_EQ(phases, (std::vector<FirmwareUpdater::State> { FirmwareUpdater::Updating, FirmwareUpdater::Installing,
                                                             FirmwareUpdater::Done }));
    EXPECT_EQ(updater->target.get(), -1);
    EXPECT_EQ(updater->VolumePath(), "");
    ASSERT_FALSE(progress.empty());
    EXPECT_DOUBLE_EQ(progress.back(), 1.0);

    // Progress: indeterminate after 'M', 0 -> 1 for each file (once per percent at most),
    // then 0.5 upwards while the console installs.
    EXPECT_NE(std::find(progress.begin(), progress.end(), -1.0), progress.end());
    EXPECT_LE(progress.size(), 2u * 101u + 20u);
    EXPECT_NE(std::find(progress.begin(), progress.end(), 0.5), progress.end());
}

TEST_F(BravixUpdaterTest, StartsFromTheVolumeTheConsoleShowsAlreadyAndSendsRBeforeMOnceWhenForced)
{
    struct Case
    {
        const char* name;
        bool volumeShown, forced;
        const char* commands;
    };
    const Case cases[] = {
        { "volume already there", true, false, "VU" },
        { "forced", false, true, "VRMU" },
        { "plain", false, false, "VMU" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        freshRun();
        if (c.volumeShown)
            console->showVolume();
        prepare();
        if (c.forced)
            updater->ForceUpdate();
        updater->StartUpdate();
        ASSERT_TRUE(stepUntil(BravixFirmwareUpdater::waitingForRestart));
        EXPECT_EQ(commandsText(), c.commands);
        restartConsole();
        ASSERT_TRUE(finish());
        EXPECT_EQ(*result, FirmwareUpdater::Done);
    }
}

TEST_F(BravixUpdaterTest, FailsOnARefusalSilenceOrLateVolumeWithoutInstalling)
{
    struct Case
    {
        const char* name;
        char command;
        SimulatedBravixConsole::Answer answer;
        bool volumeAppears;
        const char* commands;
    };
    using A = SimulatedBravixConsole::Answer;
    const Case cases[] = {
        { "version never answered", 'V', A::silent, true, "VV" },
        { "version without content", 'V', A::emptyVersion, true, "VV" },
        { "storage mode refused", 'M', A::refuse, true, "VM" },
        { "install refused", 'U', A::refuse, true, "VMU" },
        { "no volume within 30 s", 'M', A::accept, false, "VM" },
        // An unanswered 'M' or 'U' counts as accepted.
        { "storage mode unanswered", 'M', A::silent, true, "VMU" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        freshRun();
        console->setAnswer(c.command, c.answer);
        console->setVolumeOnStorageMode(c.volumeAppears);
        prepare();
        updater->StartUpdate();
        const auto started = clock.nowMs();
        if (std::string(c.name) == "storage mode unanswered")
        {
            ASSERT_TRUE(stepUntil(BravixFirmwareUpdater::waitingForRestart));
            EXPECT_EQ(commandsText(), c.commands);
            continue;
        }
        ASSERT_TRUE(finish());
        EXPECT_EQ(*result, FirmwareUpdater::Failed);
        EXPECT_EQ(commandsText(), c.commands);
        EXPECT_TRUE(console->received().empty() || c.command == 'U');
        if (! c.volumeAppears)
        {
            EXPECT_GE(clock.nowMs() - started, 30000);
            EXPECT_LT(clock.nowMs() - started, 32000);
        }
        if (c.command == 'V')
        {
            EXPECT_GE(clock.nowMs() - started, 2000) << "the second query waits 2 s";
        }
        EXPECT_EQ(updater->target.get(), -1);
    }
}

TEST_F(BravixUpdaterTest, NeverInstallsAnArchiveThatDoesNotMatchItsDigestOrWasCopiedShort)
{
    struct Case
    {
        const char* name;
        bool damageCache;  // the archive changes in the private folder after its check
        bool damageCopy;   // the copy on the volume loses its last byte before it is read back
        bool md5Blocked;   // a folder on the volume holds the MD5 file's name
    };
    const Case cases[] = {
        { "archive no longer matches its MD5 file", true, false, false },
        { "copy on the volume is short", false, true, false },
        { "MD5 file cannot be written", false, false, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        freshRun();
        if (c.damageCopy)
            env.flush = [](const juce::String& folder) {
                const auto copy = juce::File(folder).getChildFile("archive.tar.gz");
                ::truncate(copy.getFullPathName().toRawUTF8(), copy.getSize() - 1);
                return true;
            };
        else
            env.flush = nullptr;
        if (c.md5Blocked)
            juce::File(console->volumeFolder()).getChildFile("archive.md5").createDirectory();
        prepare();
        if (c.damageCache)
        {
            // The same open file the service handed over, changed in place.
            juce::FileOutputStream out(service->ArchiveFile());
            ASSERT_TRUE(out.openedOk());
            out.setPosition(10);
            out.writeByte(0x00);
            out.writeByte(0x7F);
        }
        updater->StartUpdate();
        ASSERT_TRUE(finish());
        EXPECT_EQ(*result, FirmwareUpdater::Failed);
        EXPECT_EQ(commandsText(), "VM") << "never told to install";
        EXPECT_TRUE(runner.commands.empty()) << "nothing ejected";
        if (c.damageCache || c.md5Blocked)
        {
            EXPECT_TRUE(juce::File(console->volumeFolder()).findChildFiles(juce::File::findFiles, false).isEmpty())
                << "nothing was written to the volume";
        }
    }
    env.flush = nullptr;
}

TEST_F(BravixUpdaterTest, CopyFailsOnAShortOrFailingSource)
{
    updater = std::make_unique<BravixFirmwareUpdater>(devices, thread, *service, env);
    const auto folder = juce::String(tree.path("media/u/NO NAME"));
    juce::String md5;

    FailingConsoleStream failing(10000, 5000);
    EXPECT_FALSE(updater->CopyFile(failing, folder, "archive.tar.gz", &md5));
    EXPECT_TRUE(md5.isEmpty());

    juce::MemoryBlock bytes(4096 * 3);
    juce::MemoryInputStream whole(bytes, false);
    EXPECT_TRUE(updater->CopyFile(whole, folder, "archive.tar.gz", &md5));
    EXPECT_EQ(md5, md5Hex(bytes));

    juce::MemoryInputStream empty(nullptr, 0, false);
    EXPECT_TRUE(updater->CopyFile(empty, folder, "empty", &md5));
    EXPECT_EQ(juce::File(folder).getChildFile("empty").getSize(), 0);

    // An open file of many buffers and a piece's remainder, with and without its digest: the file
    // whole, and the stream left at its end.
    juce::MemoryBlock archive(3 * 1024 * 1024 + 4096 + 123);
    juce::Random(7).fillBitsRandomly(archive.getData(), archive.getSize());
    const auto source = juce::File(tree.path("archive.tar.gz"));
    ASSERT_TRUE(source.replaceWithData(archive.getData(), archive.getSize()));
    for (const bool digest : { false, true })
    {
        SCOPED_TRACE(digest ? "digested" : "not digested");
        platform::FileDescriptorInputStream file(::open(source.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC));
        md5.clear();
        EXPECT_TRUE(updater->CopyFile(file, folder, "copied.tar.gz", digest ? &md5 : nullptr));
        juce::MemoryBlock copied;
        ASSERT_TRUE(juce::File(folder).getChildFile("copied.tar.gz").loadFileAsData(copied));
        EXPECT_TRUE(copied == archive);
        EXPECT_EQ(md5, digest ? md5Hex(archive) : juce::String());
        EXPECT_EQ(file.getPosition(), (juce::int64) archive.getSize());
    }

    // A link planted under the name is replaced, never followed.
    const auto outside = juce::File(tree.path("outside"));
    outside.replaceWithText("keep");
    tree.link("media/u/NO NAME/archive.md5", outside.getFullPathName().toStdString());
    juce::MemoryInputStream small("digest", 6, false);
    EXPECT_TRUE(updater->CopyFile(small, folder, "archive.md5", &md5));
    EXPECT_EQ(outside.loadFileAsString(), "keep");
    EXPECT_FALSE(juce::File(folder).getChildFile("archive.md5").isSymbolicLink());
}

// How many of an open file's pages the page cache still holds unstored (dirty or being written),
// as the kernel's cachestat reports them; empty where the kernel has no cachestat.
std::optional<std::uint64_t> unstoredPages(int fd)
{
    struct Range
    {
        std::uint64_t offset = 0, length = 0; // (a length of 0: to the file's end)
    } range;
    struct Stat
    {
        std::uint64_t cached, dirty, writeback, evicted, recentlyEvicted;
    } stat {};
    constexpr long cachestatCall = 451;
    if (::syscall(cachestatCall, fd, &range, &stat, 0) != 0)
        return std::nullopt;
    return stat.dirty + stat.writeback;
}

TEST_F(BravixUpdaterTest, CopyIsStoredOnTheVolumeAsItGoes)
{
    // When the copy says it is done, at most its last few buffers may still be on their way to the
    // volume: a slow stick must not see the progress reach its end and then the flush hang.
    updater = std::make_unique<BravixFirmwareUpdater>(devices, thread, *service, env);
    const auto folder = juce::String(tree.path("media/u/NO NAME"));
    struct statfs fs {};
    if (::statfs(folder.toRawUTF8(), &fs) == 0 && fs.f_type == 0x01021994)
        GTEST_SKIP() << "a tmpfs stores nothing on a disk";
    juce::MemoryBlock archive(8 * 1024 * 1024);
    juce::Random(11).fillBitsRandomly(archive.getData(), archive.getSize());
    juce::MemoryInputStream source(archive, false);
    ASSERT_TRUE(updater->CopyFile(source, folder, "archive.tar.gz"));

    const int fd = ::open(juce::File(folder).getChildFile("archive.tar.gz").getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    const auto unstored = unstoredPages(fd);
    ::close(fd);
    if (! unstored)
        GTEST_SKIP() << "this kernel cannot say what the page cache holds unstored";
    const auto buffer = std::clamp<std::size_t>(archive.getSize() / 100, BravixFirmwareUpdater::copyBufferBytes,
                                                BravixFirmwareUpdater::largestCopyBufferBytes);
    EXPECT_LE(*unstored, (BravixFirmwareUpdater::writeBehindBuffers * buffer) / 4096 + 2)
        << "of " << archive.getSize() / 4096 << " pages";
}

TEST_F(BravixUpdaterTest, HoldStopsTheStepsAndTheTimeOutAndItsReleaseRestartsTheWindow)
{
    prepare();
    updater->StartUpdate();
    ASSERT_TRUE(stepUntil(BravixFirmwareUpdater::waitingForRestart));

    updater->hold.set(true);
    for (int i = 0; i < 1200; ++i) // ten minutes
        step();
    EXPECT_EQ(updater->GetStep(), BravixFirmwareUpdater::waitingForRestart);

    updater->hold.set(false);
    clock.advance(BravixFirmwareUpdater::windowMs - 1);
    updater->useTimeSlice();
    EXPECT_EQ(updater->GetStep(), BravixFirmwareUpdater::waitingForRestart);
    clock.advance(1);
    updater->useTimeSlice();
    EXPECT_EQ(updater->GetStep(), BravixFirmwareUpdater::idle);
    ASSERT_TRUE(pumpUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, FirmwareUpdater::Failed);
}

TEST_F(BravixUpdaterTest, StartFailsAtOnceForAnUnknownTarget)
{
    updater = std::make_unique<BravixFirmwareUpdater>(devices, thread, *service, env);
    updater->finished.connect([this](FirmwareUpdater::State s) { result = s; });
    std::vector<FirmwareUpdater::State> states;
    updater->stateChanged.connect([&states](FirmwareUpdater::State s) { states.push_back(s); });
    updater->target.set(12345);
    updater->StartUpdate();
    EXPECT_EQ(states, (std::vector<FirmwareUpdater::State> { FirmwareUpdater::Failed }));
    step();
    ASSERT_TRUE(pumpUntil([this] { return result.has_value(); }));
    EXPECT_EQ(*result, FirmwareUpdater::Failed);
    EXPECT_TRUE(console->commands().empty());
}
