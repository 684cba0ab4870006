// The waveform thumbnail's worker and the message thread under ThreadSanitizer: the thumbnail
// is compiled again with it (JUCE stays as it is) and driven through everything that touches
// the pages while the worker fills them: scrolling, jumps, zoom, painting, symmetric points,
// new files and destruction. Any data race makes the program fail.
#include "ui/kit/WaveformThumbnail.h"

#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <random>

namespace {

juce::File writeNoise(const juce::File& folder, const juce::String& name, int seconds)
{
    const auto file = folder.getChildFile(name);
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::OutputStream> out(file.createOutputStream().release());
    std::unique_ptr<juce::AudioFormatWriter> writer(wav.createWriterFor(out.get(), 48000, 2, 16, {}, 0));
    if (writer == nullptr)
        return {};
    out.release();
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> noise(-0.9f, 0.9f);
    juce::AudioBuffer<float> block(2, 4800);
    for (int b = 0; b < seconds * 10; ++b)
    {
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < 4800; ++i)
                block.setSample(c, i, noise(rng));
        writer->writeFromAudioSampleBuffer(block, 0, 4800);
    }
    return file;
}

// Holds the thumbnail's worker inside a read, in the middle of a pass, until the test opens it:
// the files are replaced, or the thumbnail destroyed, while the worker still has the readers and
// a page in hand (and is left behind with them).
struct ReadGate final
{
    void pass()
    {
        if (! holding)
            return;
        entered = true;
        std::unique_lock<std::mutex> l(lock);
        ++inside;
        opened.wait(l, [this] { return open; });
        --inside;
    }
    void release()
    {
        std::lock_guard<std::mutex> l(lock);
        holding = false;
        open = true;
        opened.notify_all();
    }
    int waiting()
    {
        std::lock_guard<std::mutex> l(lock);
        return inside;
    }
    // Holds the next read (the worker is not running).
    void close()
    {
        std::lock_guard<std::mutex> l(lock);
        open = false;
        entered = false;
        holding = true;
    }

    std::atomic<bool> holding { false }, entered { false };
    std::mutex lock;
    std::condition_variable opened;
    bool open = false;
    int inside = 0;
};

// WAV files, each read passing the gate first.
class GatedWavFormat final : public juce::AudioFormat
{
public:
    explicit GatedWavFormat(ReadGate& g) : juce::AudioFormat("Gated WAV file", ".wav"), gate(g) {}
    juce::Array<int> getPossibleSampleRates() override { return { 48000 }; }
    juce::Array<int> getPossibleBitDepths() override { return { 16 }; }
    bool canDoStereo() override { return true; }
    bool canDoMono() override { return true; }
    juce::AudioFormatWriter* createWriterFor(juce::OutputStream*, double, unsigned int, int,
                                             const juce::StringPairArray&, int) override
    {
        return nullptr;
    }
    juce::AudioFormatReader* createReaderFor(juce::InputStream* in, bool deleteOnFailure) override
    {
        struct Reader final : juce::AudioFormatReader
        {
            Reader(juce::AudioFormatReader* r, ReadGate& g) : juce::AudioFormatReader(nullptr, "Gated WAV file"), wav(r), gate(g)
            {
                sampleRate = wav->sampleRate;
                bitsPerSample = wav->bitsPerSample;
                lengthInSamples = wav->lengthInSamples;
                numChannels = wav->numChannels;
                usesFloatingPointData = wav->usesFloatingPointData;
            }
            bool readSamples(int* const* dest, int numDest, int offset, juce::int64 start, int n) override
            {
                gate.pass();
                return wav->readSamples(dest, numDest, offset, start, n);
            }
            std::unique_ptr<juce::AudioFormatReader> wav;
            ReadGate& gate;
        };
        auto* wav = juce::WavAudioFormat().createReaderFor(in, deleteOnFailure);
        return wav != nullptr ? new Reader(wav, gate) : nullptr;
    }

private:
    ReadGate& gate;
};

} // namespace

TEST(WaveformThreads, TheWorkerAndTheMessageThreadShareThePagesWithoutARace)
{
    const auto folder = juce::File::createTempFile("waveform-tsan");
    folder.createDirectory();
    const auto a = writeNoise(folder, "a.wav", 20);
    const auto b = writeNoise(folder, "b.wav", 5);
    ASSERT_TRUE(a.existsAsFile() && b.existsAsFile());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    {
        WaveformThumbnail t(formats, std::make_unique<DBCurve>(defaultDBCurve()));
        t.barWidth.set(4);
        t.zoom.set(0.5);
        t.setSize(400, 60);
        t.sampleRate.set(48000.0);
        t.files.set({ a.getFullPathName(), b.getFullPathName() });
        ASSERT_TRUE(t.isThreadRunning());

        juce::Image canvas(juce::Image::ARGB, 400, 60, true);
        std::mt19937 rng(9);
        for (int step = 0; step < 400; ++step)
        {
            const int what = (int) (rng() % 10);
            if (what < 5)
                t.position.set(t.position.get() + 4000); // walking forward through the pages
            else if (what == 5)
                t.position.set((juce::uint64) (rng() % 1200000)); // a jump
            else if (what == 6)
                t.zoom.set(what == 6 && rng() % 2 ? 0.25 : 0.5);
            else if (what == 7)
                t.symmetric.set(! t.symmetric.get());
            juce::Graphics g(canvas);
            t.paintEntireComponent(g, false);
            tessiv::test::pumpMessages(2);
        }
        t.files.set({ b.getFullPathName() });
        tessiv::test::pumpUntil([&] { return t.allPagesDone(); }, 10000);
        juce::Graphics g(canvas);
        t.paintEntireComponent(g, false);
    }
    folder.deleteRecursively();
}

TEST(WaveformThreads, FilesReplacedOrTheThumbnailDestroyedInTheMiddleOfAPass)
{
    // What the worker touched in its pass comes before what the message thread does to the
    // readers and pages once the worker has stopped; a hand-over the sanitizer cannot see is a race.
    const auto folder = juce::File::createTempFile("waveform-tsan");
    folder.createDirectory();
    const auto a = writeNoise(folder, "a.wav", 5);
    const auto b = writeNoise(folder, "b.wav", 3);
    ASSERT_TRUE(a.existsAsFile() && b.existsAsFile());

    // (It outlives the test: a worker left behind reads through it until it has ended.)
    static ReadGate gate;
    juce::AudioFormatManager formats;
    formats.registerFormat(new GatedWavFormat(gate), true);
    for (const bool destroy : { false, true })
    {
        SCOPED_TRACE(destroy ? "destroyed" : "files replaced");
        auto t = std::make_unique<WaveformThumbnail>(formats, std::make_unique<DBCurve>(defaultDBCurve()));
        t->barWidth.set(4);
        t->zoom.set(0.5);
        t->setSize(400, 60);
        t->sampleRate.set(48000.0);
        gate.close();
        t->files.set({ a.getFullPathName() });
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return gate.entered.load(); }, 10000));
        if (destroy)
            t.reset(); // leaves the worker behind in its read
        else
            t->files.set({ b.getFullPathName() }); // leaves the worker behind in its read, then loads
        // The worker left behind goes on with what it had, and ends.
        gate.release();
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return gate.waiting() == 0; }, 10000));
        if (! destroy)
        {
            EXPECT_TRUE(tessiv::test::pumpUntil([&] { return t->allPagesDone(); }, 10000));
        }
    }
    folder.deleteRecursively();
}

TEST(WaveformThreads, APatienceThatRunsOutAsTheOpenAnswers)
{
    // The strip's wait for its open gives up after a moment that wanders round the open's own
    // time, so that the answer comes before it, during the layout the open's thread does for an
    // answer in time, or after it (and is installed late); files are set again at once every
    // other round, while the earlier open may still be out. Whichever way each went, the strip
    // shows the last files' whole pages, and nothing the open's thread wrote races the window.
    struct WanderingClock final : platform::Clock
    {
        std::int64_t nowMs() override { return now; }
        void sleepMs(int ms) override { now += ms; }
        void waitForEvent(int ms, const std::function<void(int)>& wait) override
        {
            // At once, after a look, or after up to 2 ms.
            if (const int how = (int) (rng() % 4); how > 0)
                wait(std::min(ms, how - 1));
            now += ms;
        }
        std::atomic<std::int64_t> now { 0 };
        std::mt19937 rng { 11 };
    };
    const auto folder = juce::File::createTempFile("waveform-tsan");
    folder.createDirectory();
    const auto a = writeNoise(folder, "a.wav", 2);
    const auto b = writeNoise(folder, "b.wav", 1);
    ASSERT_TRUE(a.existsAsFile() && b.existsAsFile());

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    WanderingClock clock;
    WaveformThumbnail t(formats, nullptr);
    t.openClock = &clock;
    t.barWidth.set(4);
    t.zoom.set(0.5);
    t.setSize(400, 60);
    t.sampleRate.set(48000.0);
    juce::Image canvas(juce::Image::ARGB, 400, 60, true);
    for (int round = 0; round < 24; ++round)
    {
        SCOPED_TRACE(round);
        const bool twice = round % 2 == 1;
        const auto& last = round % 4 < 2 ? a : b;
        if (twice)
            t.files.set({ (&last == &a ? b : a).getFullPathName() });
        t.files.set({ last.getFullPathName() });
        {
            juce::Graphics g(canvas);
            t.paintEntireComponent(g, false);
        }
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return ! t.opening.get() && t.allPagesDone(); }, 10000));
        EXPECT_EQ(t.getTotalLength(), &last == &a ? 96000u : 48000u);
        EXPECT_TRUE(t.isThreadRunning());
        juce::Graphics g(canvas);
        t.paintEntireComponent(g, false);
    }
    folder.deleteRecursively();
}
