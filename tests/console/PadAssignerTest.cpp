#include "console/PadAssigner.h"
#include "console/SvIds.h"

#include "audio/formats/AudioFormats.h"
#include "audio/formats/LAMEEncoderAudioFormat.h"
#include "support/AudioFixtures.h"
#include "support/LoopbackConsole.h"
#include "support/FixtureTree.h"
#include "support/MessageLoop.h"
#include "support/MessageThreadWatchdog.h"
#include "support/SilentPadVolume.h"
#include "support/Tools.h"
#include "support/UqzTestFiles.h"

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <set>
#include <thread>

using tessiv::test::pumpMessages;
using tessiv::test::pumpUntil;

namespace {

bool run(const juce::StringArray& args, juce::String* out = nullptr)
{
    juce::ChildProcess p;
    if (! p.start(args))
        return false;
    const auto text = p.readAllProcessOutput();
    if (out != nullptr)
        *out = text;
    return p.waitForProcessToFinish(60000) && p.getExitCode() == 0;
}

// The folder of generated sources, made once by sox and lame, in a folder of this process's own.
struct Sources
{
    juce::File dir = tessiv::test::makeTempFolder("tessiv-src");
    Sources()
    {
        if (dir == juce::File())
            return;
        const auto at = [&](const char* n) { return dir.getChildFile(n).getFullPathName(); };
        run({ "/usr/bin/sox", "-n", "-r", "96000", "-b", "16", "-c", "2", at("tone96k.wav"), "synth", "0.5", "sine", "440" });
        run({ "/usr/bin/sox", "-n", "-r", "44100", "-b", "16", "-c", "2", at("tone44k.wav"), "synth", "1", "sine", "440" });
        run({ "/usr/bin/lame", "--quiet", "-b", "128", at("tone44k.wav"), at("tone44k.mp3") });
        run({ "/usr/bin/lame", "--quiet", "--resample", "22.05", "-b", "64", at("tone44k.wav"), at("tone22k.mp3") });
        run({ "/usr/bin/sox", "-n", "-r", "32000", "-b", "16", "-c", "1", at("tone32k.flac"), "synth", "0.5", "sine", "330" });
        run({ "/usr/bin/sox", "-n", "-r", "48000", "-b", "24", "-c", "2", at("long.wav"), "synth", "60", "sine", "440" });
        // The sounds a user imports most, at the rates and depths they come in.
        for (const char* rate : { "44100", "48000", "96000" })
            for (const char* bits : { "16", "24" })
                run({ "/usr/bin/sox", "-n", "-r", rate, "-b", bits, "-c", "2",
                      at((juce::String("pcm") + bits + "-" + rate + ".wav").toRawUTF8()), "synth", "0.5", "pluck", "220" });
        run({ "/usr/bin/sox", "-n", "-r", "44100", "-b", "16", "-c", "2", at("tone44k.aiff"), "synth", "0.5", "sine", "440" });
        dir.getChildFile("notes.txt").replaceWithText("not audio");
        // A recorder's recording: 48 kHz 24-bit PCM pages, which only a file's own stream reads.
        const auto recording = tessiv::test::makePcmRecording(40, 2);
        dir.getChildFile("take.UQZ").replaceWithData(recording.data(), recording.size());
    }
    ~Sources() { dir.deleteRecursively(); }
    juce::File operator[](const char* n) const { return dir.getChildFile(n); }
};

Sources& sources()
{
    static Sources s;
    return s;
}

juce::String probe(const juce::File& f)
{
    juce::String out;
    run({ "/usr/bin/ffprobe", "-v", "error", "-show_entries", "stream=codec_name,sample_rate", "-of", "csv=p=0",
          f.getFullPathName() },
        &out);
    return out.trim().trimCharactersAtEnd(",");
}

bool sameBytes(const juce::File& a, const juce::File& b)
{
    return run({ "/usr/bin/cmp", "-s", a.getFullPathName(), b.getFullPathName() });
}

const BaseSessionInfo::UID console { 1, 42 };

// The console's side of the remount handshake: it clears remountPadStorage on a later turn.
struct RemountingConsole : juce::ValueTree::Listener
{
    explicit RemountingConsole(juce::ValueTree root) : tree(root) { tree.addListener(this); }
    ~RemountingConsole() override { tree.removeListener(this); }
    void valueTreePropertyChanged(juce::ValueTree& node, const juce::Identifier& p) override
    {
        if (answers && p == SvIds::remountPadStorage && (bool) node[p])
        {
            ++requests;
            juce::ValueTree n = node;
            juce::MessageManager::callAsync([n]() mutable { n.setProperty(SvIds::remountPadStorage, false, nullptr); });
        }
    }
    juce::ValueTree tree;
    bool answers = true;
    int requests = 0;
};

void makeLink(const juce::File& at, const juce::String& target)
{
    std::filesystem::create_symlink(target.toStdString(), at.getFullPathName().toStdString());
}

// The names in a folder, links included and not followed.
std::set<std::string> entriesOf(const juce::File& folder)
{
    std::set<std::string> names;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(folder.getFullPathName().toStdString(), ec))
        names.insert(e.path().filename().string());
    return names;
}

// A tmpfs mounted for one test, where the machine lets this process mount one; unmounted at the end.
struct ScopedTmpfs
{
    explicit ScopedTmpfs(const juce::File& at) : folder(at)
    {
        folder.createDirectory();
        mounted = ::mount("tmpfs", folder.getFullPathName().toRawUTF8(), "tmpfs", MS_NOSUID | MS_NODEV, "size=8m") == 0;
    }
    ~ScopedTmpfs()
    {
        if (mounted)
            ::umount2(folder.getFullPathName().toRawUTF8(), MNT_DETACH);
    }
    juce::File folder;
    bool mounted = false;
};

struct PadAssignerFixture : ::testing::Test
{
    // Holds the volume, its mount table and what lies beside the volume.
    tessiv::test::FixtureTree tree;
    juce::File base { juce::String(std::filesystem::canonical(tree.root()).string()) };
    juce::File volume = base.getChildFile("vol");
    juce::String volumePath;
    SyncMultiClient client;
    juce::AudioFormatManager formats;
    platform::FakeClock clock;
    std::unique_ptr<RemountingConsole> consoleSide;
    std::unique_ptr<PadAssigner> assigner;
    std::vector<PadAssigner::State> startedWith, finishedWith;
    std::vector<juce::File> flushed;

    void SetUp() override
    {
        volume.createDirectory();
        volumePath = volume.getFullPathName();
        client.tree = juce::ValueTree(SvIds::Sonvex);
        consoleSide = std::make_unique<RemountingConsole>(client.tree);
        formats.registerBasicFormats();
        formats.registerFormat(new quor::LAMEEncoderAudioFormat(), false);
        makeAssigner();
    }

    void makeAssigner()
    {
        assigner = std::make_unique<PadAssigner>(
            client, [this](BaseSessionInfo::UID d) { return d == console ? volumePath : juce::String(); }, formats, &clock);
        // The stand-in volume lies on the machine's own disk: flushing all of it can take long
        // while other tests write, and what is flushed is not what these tests look at.
        assigner->flushVolume = [this](const juce::File& v) { flushed.push_back(v); };
        // The stand-in volume is a mount point as far as the assigner can tell: the mount table
        // lists it, and it lies on a device of its own.
        tree.write("mountinfo", "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                                "98 22 8:17 / " + volume.getFullPathName().toStdString()
                                    + " rw,nosuid shared:50 - vfat /dev/sdb1 rw\n");
        assigner->mountTable.mountInfoPath = tree.path("mountinfo");
        assigner->mountTable.deviceOf = [mounted = volume.getFullPathName().toStdString()](const std::string& p)
        { return std::optional<std::uint64_t>(p == mounted ? 0x811 : 0x801); };
        assigner->started.connect([this](PadAssigner::State s) { startedWith.push_back(s); });
        assigner->finished.connect([this](PadAssigner::State s) { finishedWith.push_back(s); });
        for (int i = 0; i < 4; ++i)
            assigner->pads.getOrCreate(i)->padType.set(SvSyncTypes::Pad::PadTypeIds::Sound);
    }

    void TearDown() override
    {
        assigner.reset();
        consoleSide.reset();
    }

    // Pad 1's sound on the volume, as the console names it.
    bool soundOnPadOne()
    {
        volume.getChildFile("1").createDirectory();
        pad(0).padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
        return sources()["tone44k.wav"].copyFileTo(volume.getChildFile("1").getChildFile("sound.wav"));
    }

    bool waitFinished(std::size_t n = 1) { return pumpUntil([&] { return finishedWith.size() >= n; }, 60000); }
    SvSyncTypes::Pad& pad(int i) { return *assigner->pads.get(i); }
};

} // namespace

TEST_F(PadAssignerFixture, SoundsAreCopiedOrConverted)
{
    struct Case
    {
        const char* source;
        const char* fileName;
        bool copied;
        const char* probe;
    };
    const Case cases[] {
        { "tone96k.wav", "sound.wav", true, "pcm_s16le,96000" },
        { "tone44k.mp3", "sound.mp3", true, "mp3,44100" },
        { "tone22k.mp3", "sound.wav", false, "pcm_s24le,48000" },
        { "tone32k.flac", "sound.wav", false, "pcm_s24le,48000" },
        { "take.UQZ", "sound.wav", false, "pcm_s24le,48000" },
    };
    for (int i = 0; i < (int) std::size(cases); ++i)
        assigner->pads.getOrCreate(i)->padType.set(SvSyncTypes::Pad::PadTypeIds::Sound);
    int padIndex = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.source);
        finishedWith.clear();
        assigner->importPadSound(console, padIndex, sources()[c.source].getFullPathName());
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
        EXPECT_EQ(assigner->error.get(), PadAssigner::NoError);
        // The volume is flushed before the console is asked to take it back.
        ASSERT_FALSE(flushed.empty());
        EXPECT_EQ(flushed.back(), volume);
        const auto written = volume.getChildFile(juce::String(padIndex + 1)).getChildFile(c.fileName);
        ASSERT_TRUE(written.existsAsFile());
        EXPECT_EQ(volume.getChildFile(juce::String(padIndex + 1)).getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
        EXPECT_EQ(probe(written), c.probe);
        if (c.copied)
        {
            EXPECT_TRUE(sameBytes(written, sources()[c.source]));
        }
        ASSERT_TRUE(pumpUntil([&] { return pad(padIndex).padFilePath.get().isNotEmpty(); }));
        EXPECT_EQ(pad(padIndex).padFilePath.get(),
                  "/Application/emmc-data/pads/" + juce::String(padIndex + 1) + "/" + c.fileName);
        EXPECT_EQ(pad(padIndex).padName.get(), sources()[c.source].getFileNameWithoutExtension());
        EXPECT_EQ(assigner->progress.get(), 1.0);
        ++padIndex;
    }
    EXPECT_EQ(consoleSide->requests, (int) std::size(cases));

    // A new sound of another kind replaces the pad's old one.
    finishedWith.clear();
    assigner->importPadSound(console, 1, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    const auto folder = volume.getChildFile("2");
    EXPECT_FALSE(folder.getChildFile("sound.mp3").exists());
    EXPECT_TRUE(folder.getChildFile("sound.wav").existsAsFile());

    // Importing the pad's own file does nothing at all.
    const auto before = startedWith.size();
    assigner->importPadSound(console, 1, folder.getChildFile("sound.wav").getFullPathName());
    pumpMessages();
    EXPECT_EQ(startedWith.size(), before);
}

// The application's own list of formats (MP3 first, the recorders' formats next, then WAV, AIFF,
// FLAC and Ogg Vorbis) reads each sound with the reader its kind calls for: a reader that finds
// something of its own in any file (an MP3 frame's sync in PCM samples, a levels file that takes
// any stream) never takes a WAV or an AIFF file for its own.
TEST_F(PadAssignerFixture, TheApplicationsFormatsReadEachSoundWithItsOwnReader)
{
    formats.clearFormats();
    quor::registerAudioFormats(formats);
    struct Case
    {
        const char* source;
        const char* fileName;
        bool copied;
        const char* probe;
    };
    const Case cases[] {
        { "pcm16-44100.wav", "sound.wav", true, "pcm_s16le,44100" },
        { "pcm24-44100.wav", "sound.wav", true, "pcm_s24le,44100" },
        { "pcm16-48000.wav", "sound.wav", true, "pcm_s16le,48000" },
        { "pcm24-48000.wav", "sound.wav", true, "pcm_s24le,48000" },
        { "pcm16-96000.wav", "sound.wav", true, "pcm_s16le,96000" },
        { "pcm24-96000.wav", "sound.wav", true, "pcm_s24le,96000" },
        { "tone44k.aiff", "sound.wav", false, "pcm_s24le,48000" },
        { "tone44k.mp3", "sound.mp3", true, "mp3,44100" },
        { "tone22k.mp3", "sound.wav", false, "pcm_s24le,48000" },
    };
    for (int padIndex = 0; padIndex < (int) std::size(cases); ++padIndex)
    {
        const auto& c = cases[padIndex];
        SCOPED_TRACE(c.source);
        ASSERT_TRUE(sources()[c.source].existsAsFile());
        assigner->pads.getOrCreate(padIndex)->padType.set(SvSyncTypes::Pad::PadTypeIds::Sound);
        finishedWith.clear();
        assigner->importPadSound(console, padIndex, sources()[c.source].getFullPathName());
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
        EXPECT_EQ(assigner->error.get(), PadAssigner::NoError);
        const auto written = volume.getChildFile(juce::String(padIndex + 1)).getChildFile(c.fileName);
        if (! written.existsAsFile())
        {
            // Each kind is tried, so that a failure names every sound refused.
            ADD_FAILURE() << "nothing written";
            continue;
        }
        EXPECT_EQ(probe(written), c.probe);
        if (c.copied)
        {
            EXPECT_TRUE(sameBytes(written, sources()[c.source]));
        }
        ASSERT_TRUE(pumpUntil([&] { return pad(padIndex).padFilePath.get().isNotEmpty(); }));
        EXPECT_EQ(pad(padIndex).padFilePath.get(),
                  "/Application/emmc-data/pads/" + juce::String(padIndex + 1) + "/" + c.fileName);
    }
}

TEST_F(PadAssignerFixture, RejectedSourcesAndUnsafeDestinationsTouchNothing)
{
    struct Case
    {
        const char* name;
        std::function<void()> arrange;
        int padIndex;
        juce::String source;
        PadAssigner::ErrorType error;
    };
    const auto wav = sources()["tone96k.wav"].getFullPathName();
    const auto size = sources()["tone96k.wav"].getSize();
    // A folder beside the volume, with a file that must survive every case.
    const auto outside = base.getChildFile("outside");
    outside.createDirectory();
    outside.getChildFile("keep.txt").replaceWithText("keep");
    const auto fifo = base.getChildFile("waiting.wav");
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    const auto zeros = base.getChildFile("zeros.wav");
    {
        juce::MemoryBlock nothing(64 * 1024, true);
        ASSERT_TRUE(zeros.replaceWithData(nothing.getData(), nothing.getSize()));
    }
    const auto folderNamedLikeASound = base.getChildFile("folder.wav");
    ASSERT_TRUE(folderNamedLikeASound.createDirectory());
    // An import that waited on the FIFO would hold this thread: the watchdog ends the test.
    tessiv::test::MessageThreadWatchdog watchdog;
    const Case cases[] {
        { "no mounted volume", [&] { volumePath = {}; }, 0, wav, PadAssigner::FileError },
        { "the root", [&] { volumePath = "/"; }, 0, wav, PadAssigner::FileError },
        { "a relative path", [&] { volumePath = "tessiv-vol"; }, 0, wav, PadAssigner::FileError },
        { "a missing folder", [&] { volumePath = volume.getChildFile("gone").getFullPathName(); }, 0, wav,
          PadAssigner::FileError },
        { "the volume's parent, through ..", [&] { volumePath = volumePath + "/../"; }, 0, wav,
          PadAssigner::FileError },
        { "a folder that is not a mount point", [&] { volumePath = outside.getFullPathName(); }, 0, wav,
          PadAssigner::FileError },
        { "a pad folder that links out of the volume",
          [&] { makeLink(volume.getChildFile("1"), outside.getFullPathName()); }, 0, wav, PadAssigner::FileError },
        { "a pad folder that links to another folder of the volume",
          [&]
          {
              volume.getChildFile("elsewhere").createDirectory();
              makeLink(volume.getChildFile("1"), "elsewhere");
          },
          0, wav, PadAssigner::FileError },
        { "a pad folder that links to the volume's root", [&] { makeLink(volume.getChildFile("1"), "."); }, 0,
          wav, PadAssigner::FileError },
        { "a negative pad", [] {}, -3, wav, PadAssigner::FileError },
        { "exactly the free space",
          [&] { assigner->freeSpaceOf = [size](const juce::File&) { return size; }; }, 0, wav,
          PadAssigner::NotEnoughSpace },
        { "a conversion that would not fit",
          [&]
          {
              const auto mp3 = sources()["tone22k.mp3"].getSize();
              assigner->freeSpaceOf = [mp3](const juce::File&) { return mp3 * 4; };
          },
          0, sources()["tone22k.mp3"].getFullPathName(), PadAssigner::NotEnoughSpace },
        { "not audio", [] {}, 0, sources()["notes.txt"].getFullPathName(), PadAssigner::UnsupportedFormat },
        // Not a sound, however large: it is refused as such, not for the room it would take.
        { "zeros larger than the free space",
          [&] { assigner->freeSpaceOf = [](const juce::File&) { return (juce::int64) 1000; }; }, 0,
          zeros.getFullPathName(), PadAssigner::UnsupportedFormat },
        { "a missing source", [] {}, 0, sources().dir.getChildFile("none.wav").getFullPathName(),
          PadAssigner::UnsupportedFormat },
        // Opening a FIFO for reading waits for a writer: it is never opened.
        { "a FIFO named like a sound", [] {}, 0, fifo.getFullPathName(), PadAssigner::UnsupportedFormat },
        { "a folder named like a sound", [] {}, 0, folderNamedLikeASound.getFullPathName(),
          PadAssigner::UnsupportedFormat },
    };
    pad(0).padFilePath.set("/Application/emmc-data/pads/1/old.wav");
    const auto besideTheVolume = entriesOf(base);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        volumePath = volume.getFullPathName();
        assigner->freeSpaceOf = [](const juce::File& f) { return f.getBytesFreeOnVolume(); };
        c.arrange();
        const auto onTheVolume = entriesOf(volume);
        finishedWith.clear();
        startedWith.clear();
        assigner->importPadSound(console, c.padIndex, c.source);
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(startedWith, (std::vector<PadAssigner::State> { PadAssigner::Failed }));
        EXPECT_EQ(finishedWith, (std::vector<PadAssigner::State> { PadAssigner::Failed }));
        EXPECT_EQ(assigner->error.get(), c.error);
        EXPECT_EQ(entriesOf(volume), onTheVolume);
        EXPECT_EQ(entriesOf(base), besideTheVolume);
        EXPECT_EQ(entriesOf(outside), std::set<std::string> { "keep.txt" });
        EXPECT_EQ(pad(0).padFilePath.get(), "/Application/emmc-data/pads/1/old.wav");
        for (const auto& name : onTheVolume)
            std::filesystem::remove_all(volume.getChildFile(name).getFullPathName().toStdString());
    }
    EXPECT_FALSE(juce::File("/1").exists());
}

namespace {

// A format whose look at a file does not answer until let go, as a source on a network mount
// that hangs: the one format of the application's for a text file.
class HangingFormat final : public juce::AudioFormat
{
public:
    explicit HangingFormat(std::shared_future<void> go) : juce::AudioFormat("Hanging", ".txt"), letGo(std::move(go)) {}
    juce::Array<int> getPossibleSampleRates() override { return {}; }
    juce::Array<int> getPossibleBitDepths() override { return {}; }
    bool canDoStereo() override { return false; }
    bool canDoMono() override { return false; }
    juce::AudioFormatReader* createReaderFor(juce::InputStream*, bool) override
    {
        ++waiting;
        letGo.wait();
        --waiting;
        return nullptr;
    }
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    static inline std::atomic<int> waiting { 0 };

private:
    std::shared_future<void> letGo;
};

} // namespace

TEST_F(PadAssignerFixture, ASourceThatDoesNotAnswerHoldsTheWorkerNeverTheMessageThread)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    pad(0).padFilePath.set("/Application/emmc-data/pads/1/old.wav");
    const auto text = sources()["notes.txt"].getFullPathName();
    struct Case
    {
        const char* what;
        bool cancel;
        PadAssigner::State ends;
    };
    for (const auto& c : { Case { "answered at last", false, PadAssigner::Failed },
                           Case { "cancelled while it waits", true, PadAssigner::Cancelling } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        std::promise<void> go;
        assigner->sourceFormats = [letGo = go.get_future().share()](juce::AudioFormatManager& m)
        {
            quor::registerAudioFormats(m);
            m.registerFormat(new HangingFormat(letGo), false);
        };
        startedWith.clear();
        finishedWith.clear();

        assigner->importPadSound(console, 0, text);
        ASSERT_TRUE(pumpUntil([] { return HangingFormat::waiting.load() == 1; }));
        // The window goes on; the assigner is busy, and nothing has started or changed yet.
        pumpMessages();
        EXPECT_EQ(assigner->getState(), PadAssigner::Inspecting);
        EXPECT_TRUE(startedWith.empty());
        assigner->importPadSound(console, 1, sources()["tone96k.wav"].getFullPathName());
        EXPECT_EQ(assigner->getState(), PadAssigner::Inspecting) << "a second import waits its turn";
        if (c.cancel)
            assigner->cancel();

        go.set_value();
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(finishedWith, std::vector<PadAssigner::State> { c.ends });
        EXPECT_EQ(startedWith, c.cancel ? std::vector<PadAssigner::State> {}
                                        : std::vector<PadAssigner::State> { PadAssigner::Failed });
        if (! c.cancel)
        {
            EXPECT_EQ(assigner->error.get(), PadAssigner::UnsupportedFormat);
        }
        EXPECT_EQ(pad(0).padFilePath.get(), "/Application/emmc-data/pads/1/old.wav");
        EXPECT_EQ(entriesOf(volume), std::set<std::string> {});
        ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Idle; }));
        assigner->sourceFormats = quor::registerAudioFormats;
    }

    // The next import runs as ever.
    finishedWith.clear();
    assigner->importPadSound(console, 1, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
}

// An assigner that goes while its look reads a source's header that does not come (a network
// mount that hangs) goes at once: the look reads with formats of its own, and what it finds at
// last reaches nobody and changes nothing.
TEST_F(PadAssignerFixture, AnAssignerGoesWithoutWaitingForAHeaderBeingRead)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    watchdog.doing("the assigner goes while a header is read");
    std::promise<void> go;
    // Held by the look's copy of the formats for as long as its thread runs.
    auto look = std::make_shared<int>(0);
    assigner->sourceFormats = [letGo = go.get_future().share(), look](juce::AudioFormatManager& m)
    {
        quor::registerAudioFormats(m);
        m.registerFormat(new HangingFormat(letGo), false);
    };
    pad(0).padFilePath.set("/Application/emmc-data/pads/1/old.wav");
    assigner->importPadSound(console, 0, sources()["notes.txt"].getFullPathName());
    ASSERT_TRUE(pumpUntil([] { return HangingFormat::waiting.load() == 1; }));

    // Waiting for the header here would stop the message thread for good: the watchdog ends the test.
    assigner.reset();
    EXPECT_EQ(HangingFormat::waiting.load(), 1);

    go.set_value();
    ASSERT_TRUE(pumpUntil([&] { return look.use_count() == 1; }));
    pumpMessages();
    EXPECT_TRUE(startedWith.empty());
    EXPECT_TRUE(finishedWith.empty());
    EXPECT_EQ(entriesOf(volume), std::set<std::string> {});
}

// A volume whose file system does not answer (a network mount that went away) holds the worker,
// or a look's thread of its own, never the message thread; once it answers, what was asked goes on
// once.
TEST_F(PadAssignerFixture, AVolumeThatDoesNotAnswerHoldsTheWorkerNeverTheMessageThread)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    ASSERT_TRUE(soundOnPadOne());
    const auto exported = base.getChildFile("exported.wav");
    std::vector<juce::String> found;

    enum Kind
    {
        import,
        exportSound,
        findSound,
        clearSound
    };
    std::vector<bool> cleared;
    for (const auto kind : { import, exportSound, findSound, clearSound })
    {
        const char* const what = kind == import        ? "import"
                                 : kind == exportSound ? "export"
                                 : kind == findSound   ? "look for the sound"
                                                       : "clear the pad";
        SCOPED_TRACE(what);
        watchdog.doing(what);
        tessiv::test::SilentPadVolume silent(*assigner);
        startedWith.clear();
        finishedWith.clear();
        if (kind == import)
            assigner->importPadSound(console, 1, sources()["tone44k.wav"].getFullPathName());
        else if (kind == exportSound)
            assigner->exportPadSound(console, 0, exported.getFullPathName());
        else if (kind == findSound)
            assigner->findPadSound(console, 0, [&](const juce::String& path) { found.push_back(path); });
        else
            assigner->clearPadSound(console, 0, [&](bool f) { cleared.push_back(f); });

        ASSERT_TRUE(pumpUntil([&] { return silent.asked(); }));
        pumpMessages();
        // The window goes on; the assigner is busy, and nothing has started or changed yet.
        EXPECT_TRUE(startedWith.empty());
        EXPECT_EQ(found.size(), kind > findSound ? 1u : 0u);
        EXPECT_TRUE(cleared.empty());
        if (kind == import || kind == exportSound)
        {
            EXPECT_EQ(assigner->getState(), PadAssigner::Inspecting);
        }
        if (kind == clearSound)
        {
            EXPECT_TRUE(volume.getChildFile("1").getChildFile("sound.wav").existsAsFile());
            EXPECT_EQ(pad(0).padFilePath.get(), "/Application/emmc-data/pads/1/sound.wav");
        }

        silent.answer();
        if (kind == clearSound)
        {
            ASSERT_TRUE(pumpUntil([&] { return ! cleared.empty(); }));
            EXPECT_EQ(cleared, std::vector<bool> { true });
            EXPECT_FALSE(volume.getChildFile("1").exists());
            EXPECT_EQ(pad(0).padFilePath.get(), "");
            // The console is asked to take its storage back.
            EXPECT_TRUE(pumpUntil([&] { return consoleSide->requests > 0; }));
        }
        else if (kind == findSound)
        {
            ASSERT_TRUE(pumpUntil([&] { return ! found.empty(); }));
            pumpMessages();
            EXPECT_EQ(found, std::vector<juce::String> { volume.getChildFile("1").getChildFile("sound.wav").getFullPathName() });
        }
        else
        {
            ASSERT_TRUE(waitFinished());
            pumpMessages();
            EXPECT_EQ(startedWith, std::vector<PadAssigner::State> { kind == import ? PadAssigner::Importing
                                                                                    : PadAssigner::Exporting });
            EXPECT_EQ(finishedWith, std::vector<PadAssigner::State> { PadAssigner::Finished });
        }
    }
    EXPECT_TRUE(sameBytes(volume.getChildFile("2").getChildFile("sound.wav"), sources()["tone44k.wav"]));
    EXPECT_EQ(pad(1).padFilePath.get(), "/Application/emmc-data/pads/2/sound.wav");
    EXPECT_TRUE(sameBytes(exported, sources()["tone44k.wav"]));
}

// An export's destination is chosen where the volume is looked at, off the message thread: a
// folder that does not answer holds neither the window nor the assigner's end, and a choice of
// no file fails the export.
TEST_F(PadAssignerFixture, AnExportsDestinationIsChosenOffTheMessageThread)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    ASSERT_TRUE(soundOnPadOne());
    const auto exported = base.getChildFile("chosen.wav");
    for (const bool chosen : { true, false })
    {
        SCOPED_TRACE(chosen ? "a file chosen" : "no file");
        watchdog.doing(chosen ? "an export into a folder that answers late" : "an export with no file chosen");
        std::promise<void> go;
        auto answered = go.get_future().share();
        auto asked = std::make_shared<std::atomic<int>>(0);
        finishedWith.clear();
        assigner->exportPadSound(console, 0, [answered, asked, chosen, exported] {
            ++*asked;
            answered.wait();
            return chosen ? exported : juce::File();
        });
        ASSERT_TRUE(pumpUntil([&] { return asked->load() > 0; }));
        pumpMessages();
        EXPECT_EQ(assigner->getState(), PadAssigner::Inspecting);
        go.set_value();
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(finishedWith.back(), chosen ? PadAssigner::Finished : PadAssigner::Failed);
        EXPECT_EQ(exported.existsAsFile(), chosen);
        if (chosen)
        {
            EXPECT_TRUE(sameBytes(exported, sources()["tone44k.wav"]));
            ASSERT_TRUE(exported.deleteFile());
        }
    }

    // The assigner goes while the folder has not answered.
    std::promise<void> go;
    auto answered = go.get_future().share();
    auto asked = std::make_shared<std::atomic<int>>(0);
    assigner->exportPadSound(console, 0, [answered, asked, exported] {
        ++*asked;
        answered.wait();
        return exported;
    });
    ASSERT_TRUE(pumpUntil([&] { return asked->load() > 0; }));
    assigner.reset();
    go.set_value();
    pumpMessages(50);
    EXPECT_FALSE(exported.exists());
}

// The assigner goes at once while its volume does not answer (a network mount that went away):
// it does not wait for what it asked of the volume, and what was asked, when the volume answers
// at last, reaches nobody and changes nothing there.
TEST_F(PadAssignerFixture, AnAssignerGoesWithoutWaitingForAVolumeThatDoesNotAnswer)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    const auto folder = volume.getChildFile("1");
    folder.createDirectory();
    ASSERT_TRUE(sources()["tone44k.wav"].copyFileTo(folder.getChildFile("sound.wav")));
    const auto exported = base.getChildFile("exported.wav");
    enum Kind
    {
        import,
        exportSound,
        clearSound
    };
    for (const auto kind : { import, exportSound, clearSound })
    {
        const char* const what = kind == import ? "import" : kind == exportSound ? "export" : "clear the pad";
        SCOPED_TRACE(what);
        watchdog.doing(std::string("the assigner going during its ") + what);
        if (assigner == nullptr)
            makeAssigner();
        startedWith.clear();
        finishedWith.clear();
        pad(0).padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
        std::promise<void> go;
        auto answered = go.get_future().share();
        auto asked = std::make_shared<std::atomic<int>>(0);
        auto told = std::make_shared<std::atomic<int>>(0);
        assigner->mountTable.deviceOf = [answers = assigner->mountTable.deviceOf, answered, asked, told](const std::string& p)
        {
            ++*asked;
            answered.wait();
            const auto answer = answers(p);
            ++*told;
            return answer;
        };
        int clears = 0;
        if (kind == import)
            assigner->importPadSound(console, 1, sources()["tone44k.wav"].getFullPathName());
        else if (kind == exportSound)
            assigner->exportPadSound(console, 0, exported.getFullPathName());
        else
            assigner->clearPadSound(console, 0, [&](bool) { ++clears; });
        ASSERT_TRUE(pumpUntil([&] { return asked->load() > 0; }));

        assigner.reset();
        go.set_value();
        ASSERT_TRUE(pumpUntil([&] { return told->load() > 0; }));
        pumpMessages(50);
        EXPECT_EQ(clears, 0);
        EXPECT_TRUE(startedWith.empty());
        EXPECT_TRUE(finishedWith.empty());
        EXPECT_EQ(entriesOf(volume), std::set<std::string> { "1" });
        EXPECT_EQ(entriesOf(folder), std::set<std::string> { "sound.wav" });
        EXPECT_FALSE(exported.exists());
        EXPECT_EQ(consoleSide->requests, 0);
    }
}

// A look for a pad's sound holds nothing of the assigner: the assigner goes without waiting for a
// volume that does not answer, and the look's answer, when it comes, reaches nobody.
TEST_F(PadAssignerFixture, ALookStillOutWhenTheAssignerGoesReachesNobody)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    pad(0).padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
    std::promise<void> go;
    auto answered = go.get_future().share();
    auto asked = std::make_shared<std::atomic<int>>(0);
    assigner->mountTable.deviceOf = [answers = assigner->mountTable.deviceOf, answered, asked](const std::string& p)
    {
        ++*asked;
        answered.wait();
        return answers(p);
    };
    int answers = 0;
    assigner->findPadSound(console, 0, [&](const juce::String&) { ++answers; });
    ASSERT_TRUE(pumpUntil([&] { return asked->load() > 0; }));
    assigner.reset();
    go.set_value();
    pumpMessages(20);
    EXPECT_EQ(answers, 0);
}

TEST_F(PadAssignerFixture, LinksOnTheVolumeAreNeverFollowed)
{
    const auto outside = base.getChildFile("outside");
    outside.createDirectory();
    const auto secret = outside.getChildFile("secret.wav");
    ASSERT_TRUE(sources()["tone44k.wav"].copyFileTo(secret));
    const auto out = base.getChildFile("exported.wav");

    // The pad's sound is a link to a file outside the volume: there is no path to it, and
    // exporting it fails without reading through the link.
    const auto folder = volume.getChildFile("1");
    folder.createDirectory();
    makeLink(folder.getChildFile("sound.wav"), secret.getFullPathName());
    pad(0).padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
    EXPECT_EQ(assigner->buildPadPath(console, 0), "");
    assigner->exportPadSound(console, 0, out.getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Failed);
    // The export says why it did not happen.
    EXPECT_EQ(assigner->error.get(), PadAssigner::SoundIsALink);
    EXPECT_FALSE(out.exists());

    // An import takes the link's place and removes a staging link, following neither.
    makeLink(folder.getChildFile(".tessiv-incoming"), outside.getFullPathName());
    finishedWith.clear();
    assigner->importPadSound(console, 0, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
    EXPECT_FALSE(folder.getChildFile("sound.wav").isSymbolicLink());
    EXPECT_TRUE(sameBytes(folder.getChildFile("sound.wav"), sources()["tone96k.wav"]));
    EXPECT_EQ(entriesOf(folder), std::set<std::string> { "sound.wav" });
    EXPECT_EQ(entriesOf(outside), std::set<std::string> { "secret.wav" });
    EXPECT_TRUE(sameBytes(secret, sources()["tone44k.wav"]));

    // A pad folder that links out of the volume: no path, no export, and clearing the pad
    // deletes nothing.
    makeLink(volume.getChildFile("3"), outside.getFullPathName());
    pad(2).padFilePath.set("/Application/emmc-data/pads/3/secret.wav");
    EXPECT_EQ(assigner->buildPadPath(console, 2), "");
    finishedWith.clear();
    assigner->exportPadSound(console, 2, out.getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Failed);
    EXPECT_EQ(assigner->error.get(), PadAssigner::SoundIsALink);
    EXPECT_FALSE(out.exists());
    std::vector<bool> cleared;
    assigner->clearPadSound(console, 2, [&](bool found) { cleared.push_back(found); });
    ASSERT_TRUE(pumpUntil([&] { return ! cleared.empty(); }));
    EXPECT_EQ(cleared, std::vector<bool> { false });
    EXPECT_TRUE(volume.getChildFile("3").isSymbolicLink());
    EXPECT_TRUE(sameBytes(secret, sources()["tone44k.wav"]));
}

TEST_F(PadAssignerFixture, OnlyAMountedFileSystemIsAVolume)
{
    // A real tmpfs, where this process may mount one; the mount table is the machine's own.
    ScopedTmpfs mount(base.getChildFile("mnt"));
    if (! mount.mounted)
        GTEST_SKIP() << "mounting a tmpfs is not permitted here";
    assigner->mountTable = {};
    volumePath = mount.folder.getFullPathName();
    assigner->importPadSound(console, 0, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
    EXPECT_TRUE(sameBytes(mount.folder.getChildFile("1/sound.wav"), sources()["tone96k.wav"]));

    // Neither the folder it is mounted in nor a folder inside it is a volume.
    for (const auto& path :
         { mount.folder.getFullPathName() + "/../", mount.folder.getChildFile("1").getFullPathName() })
    {
        SCOPED_TRACE(path);
        volumePath = path;
        finishedWith.clear();
        assigner->importPadSound(console, 1, sources()["tone96k.wav"].getFullPathName());
        ASSERT_TRUE(waitFinished());
        EXPECT_EQ(finishedWith.back(), PadAssigner::Failed);
        EXPECT_EQ(assigner->error.get(), PadAssigner::FileError);
    }
    EXPECT_FALSE(base.getChildFile("2").exists());
    EXPECT_FALSE(mount.folder.getChildFile("1/2").exists());
}

TEST_F(PadAssignerFixture, ConsoleFileNamesMustBePlainNames)
{
    const auto folder = volume.getChildFile("1");
    folder.createDirectory();
    folder.getChildFile("sound.wav").replaceWithText("x");
    volume.getChildFile("keep.wav").replaceWithText("keep");

    struct Case
    {
        const char* onConsole;
        bool accepted;
    };
    for (const auto& c : { Case { "/Application/emmc-data/pads/1/sound.wav", true }, Case { "sound.wav", true },
                           Case { "/Application/emmc-data/pads/1/..", false }, Case { "..", false },
                           Case { "", false }, Case { "/Application/emmc-data/pads/1/", false },
                           Case { "a\\..\\..\\keep.wav", false } })
    {
        pad(0).padFilePath.set(c.onConsole);
        const auto path = assigner->buildPadPath(console, 0);
        EXPECT_EQ(path.isNotEmpty(), c.accepted) << c.onConsole;
        if (c.accepted)
        {
            EXPECT_TRUE(juce::File(path).isAChildOf(folder));
        }
    }

    std::vector<bool> cleared;
    pad(0).padFilePath.set("..");
    assigner->clearPadSound(console, 0, [&](bool found) { cleared.push_back(found); });
    ASSERT_TRUE(pumpUntil([&] { return cleared.size() == 1; }));
    EXPECT_FALSE(cleared.back());
    EXPECT_TRUE(volume.getChildFile("keep.wav").existsAsFile());
    EXPECT_TRUE(folder.getChildFile("sound.wav").existsAsFile());

    pad(0).padFilePath.set("/Application/emmc-data/pads/1/sound.wav");
    assigner->clearPadSound(console, 0, [&](bool found) { cleared.push_back(found); });
    ASSERT_TRUE(pumpUntil([&] { return cleared.size() == 2; }));
    EXPECT_TRUE(cleared.back());
    EXPECT_FALSE(folder.exists());
    EXPECT_TRUE(volume.getChildFile("keep.wav").existsAsFile());
    EXPECT_EQ(pad(0).padFilePath.get(), "");
}

TEST_F(PadAssignerFixture, ACancelledImportLeavesTheOldSound)
{
    assigner->importPadSound(console, 0, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    const auto old = volume.getChildFile("1").getChildFile("sound.wav");
    ASSERT_TRUE(pumpUntil([&] { return pad(0).padFilePath.get().isNotEmpty(); }));
    const auto oldPath = pad(0).padFilePath.get();

    finishedWith.clear();
    assigner->importPadSound(console, 0, sources()["long.wav"].getFullPathName());
    assigner->cancel();
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Cancelling);
    EXPECT_TRUE(sameBytes(old, sources()["tone96k.wav"]));
    EXPECT_EQ(volume.getChildFile("1").getNumberOfChildFiles(juce::File::findFilesAndDirectories), 1);
    EXPECT_EQ(pad(0).padFilePath.get(), oldPath);
}

TEST_F(PadAssignerFixture, RemountingEndsWhenTheConsoleIsSilentOrGone)
{
    const auto requestOnConsole = [&]
    { return (bool) client.tree.getChildWithName(SvIds::SYSTEM)[SvIds::remountPadStorage]; };

    consoleSide->answers = false;
    assigner->importPadSound(console, 0, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Remounting; }, 30000));
    ASSERT_TRUE(pumpUntil(requestOnConsole));
    clock.advance(PadAssigner::remountLimitMs + 1);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Failed);
    EXPECT_EQ(assigner->error.get(), PadAssigner::FileError);
    // The unanswered request is withdrawn ...
    EXPECT_FALSE(assigner->remountPadStorage.get());
    EXPECT_FALSE(requestOnConsole());

    // ... so the next one reaches the console, which answers it without any wait running out.
    consoleSide->answers = true;
    finishedWith.clear();
    assigner->importPadSound(console, 1, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
    EXPECT_EQ(consoleSide->requests, 1);

    consoleSide->answers = false;
    finishedWith.clear();
    assigner->importPadSound(console, 2, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return assigner->getState() == PadAssigner::Remounting; }, 30000));
    ASSERT_TRUE(pumpUntil(requestOnConsole));
    static_cast<SyncMultiClient::Listener&>(*assigner).commsStopped();
    EXPECT_EQ(assigner->pads.size(), 0u);
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Failed);
    EXPECT_FALSE(assigner->remountPadStorage.get());
    EXPECT_FALSE(requestOnConsole());
}

TEST_F(PadAssignerFixture, ExportCopiesThePadSoundAndLeavesThePadAlone)
{
    assigner->importPadSound(console, 2, sources()["tone44k.mp3"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    ASSERT_TRUE(pumpUntil([&] { return pad(2).padFilePath.get().isNotEmpty(); }));
    const auto pathBefore = pad(2).padFilePath.get();

    const auto out = sources().dir.getChildFile("exported.mp3");
    out.replaceWithText("an older, longer file that the export must replace entirely ...........");
    finishedWith.clear();
    assigner->exportPadSound(console, 2, out.getFullPathName());
    ASSERT_TRUE(waitFinished());
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
    EXPECT_TRUE(sameBytes(out, sources()["tone44k.mp3"]));
    EXPECT_EQ(pad(2).padFilePath.get(), pathBefore);
    out.deleteFile();
}

TEST_F(PadAssignerFixture, ATransferBegunAsTheWorkerGoesIdleRuns)
{
    // After the first import the worker finds nothing to do and is about to be let go by its
    // thread; the second import begins just then, before the thread has let go.
    std::atomic<bool> holdOnce { true }, heldIdle { false };
    assigner->betweenIdleAndRelease = [&]
    {
        if (! holdOnce.exchange(false))
            return;
        heldIdle = true;
        while (assigner->getState() == PadAssigner::Idle)
            std::this_thread::yield();
    };
    assigner->importPadSound(console, 0, sources()["tone96k.wav"].getFullPathName());
    ASSERT_TRUE(waitFinished());
    ASSERT_TRUE(pumpUntil([&] { return heldIdle.load(); }));

    assigner->importPadSound(console, 1, sources()["tone44k.mp3"].getFullPathName());
    ASSERT_TRUE(waitFinished(2)) << "state " << (int) assigner->getState();
    EXPECT_EQ(finishedWith.back(), PadAssigner::Finished);
    EXPECT_TRUE(sameBytes(volume.getChildFile("2").getChildFile("sound.mp3"), sources()["tone44k.mp3"]));
}

TEST_F(PadAssignerFixture, ShuttingDownMidTransferIsSafe)
{
    assigner->importPadSound(console, 0, sources()["long.wav"].getFullPathName());
    pumpMessages(5);
    assigner.reset();
    // The transfer's thread clears what it had begun once it has ended.
    EXPECT_TRUE(pumpUntil([&] { return ! volume.getChildFile("1").getChildFile(".tessiv-incoming").exists(); }));
    pumpMessages(50);
}

// A slice held by the volume (here its flush, which on a mount that stopped answering does not
// return) when the assigner goes: the assigner goes at once, and the transfer's thread, told to
// stop, ends on its own once the slice returns, with what it shares of the assigner and nothing
// else; the console hears of nothing.
TEST_F(PadAssignerFixture, AnAssignerGoesWithoutWaitingForASliceTheVolumeHolds)
{
    tessiv::test::MessageThreadWatchdog watchdog;
    watchdog.doing("the assigner goes while its worker waits for the volume's flush");
    std::promise<void> go;
    auto answered = go.get_future().share();
    auto flushing = std::make_shared<std::atomic<int>>(0);
    // Held by the worker's copy of the flush for as long as the worker lives.
    auto held = std::make_shared<int>(0);
    assigner->flushVolume = [answered, flushing, held](const juce::File&)
    {
        ++*flushing;
        answered.wait();
    };
    assigner->importPadSound(console, 0, sources()["tone44k.wav"].getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return flushing->load() == 1; }));

    // Waiting for the slice here would stop the message thread for good: the watchdog ends the test.
    assigner.reset();
    EXPECT_GT(held.use_count(), 1) << "the worker stays while its slice is held";

    go.set_value();
    ASSERT_TRUE(pumpUntil([&] { return held.use_count() == 1; }));
    pumpMessages(20);
    EXPECT_TRUE(startedWith == std::vector<PadAssigner::State> { PadAssigner::Importing });
    EXPECT_TRUE(finishedWith.empty());
    EXPECT_EQ(consoleSide->requests, 0);
    EXPECT_EQ(flushing->load(), 1);
    EXPECT_EQ(entriesOf(volume.getChildFile("1")), std::set<std::string> { "sound.wav" });
}

TEST(PadAssignerOverALink, EmptyingThePadsWhenTheLinkStopsNeverReachesTheConsole)
{
    SyncMultiClient client;
    tessiv::test::LoopbackConsole console(client);
    juce::ValueTree pads(SvIds::SOUNDPADS);
    for (int key = 0; key < 3; ++key)
        pads.appendChild(juce::ValueTree(SvIds::PAD).setProperty(SvIds::padIdx, key, nullptr), nullptr);
    console.state.appendChild(pads, nullptr);
    juce::AudioFormatManager formats;
    PadAssigner assigner(client, [](BaseSessionInfo::UID) { return juce::String(); }, formats);
    console.connect();
    ASSERT_TRUE(pumpUntil([&] { return assigner.pads.size() == 3; }));
    pumpUntil([&] { return client.tree.isEquivalentTo(console.state); });

    console.disconnect();
    EXPECT_EQ(assigner.pads.size(), 0u);
    pumpMessages(100);
    EXPECT_EQ(console.state.getChildWithName(SvIds::SOUNDPADS).getNumChildren(), 3);
}
