// The waveform thumbnail against sox: each point is the minimum and maximum of the samples of
// its window, as `sox ... trim ... stat` measures them; pages scroll one at a time; files that
// cannot be read load nothing (and say which are missing); a file whose mount does not answer
// holds neither the window nor the files set after it; the sample rate may come after the files.
#include "audio/formats/AudioFormats.h"
#include "platform/FileOpener.h"
#include "ui/kit/WaveformThumbnail.h"

#include "support/MessageThreadWatchdog.h"
#include "support/PixelProbe.h"
#include "support/AudioFixtures.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

using tessiv::test::findTool;
using tessiv::test::pumpUntil;
using tessiv::test::runTool;

namespace {

struct Extremes
{
    float minimum, maximum;
};

// sox's own measure of the samples [start, start + count) of `file`, all channels together.
Extremes soxStat(const juce::File& file, juce::int64 start, juce::int64 count)
{
    const auto out = runTool({ findTool("sox"), file.getFullPathName(), "-n", "trim", juce::String(start) + "s",
                               juce::String(count) + "s", "stat" });
    const auto value = [&](const char* label) {
        for (const auto& line : juce::StringArray::fromLines(out))
            if (line.startsWith(label))
                return line.fromFirstOccurrenceOf(":", false, false).trim().getFloatValue();
        ADD_FAILURE() << "no " << label << " in " << out;
        return 0.0f;
    };
    return { value("Minimum amplitude"), value("Maximum amplitude") };
}

class Thumbnail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(findTool("sox").isNotEmpty()) << "sox (scripts/packages.txt)";
        quor::registerAudioFormats(formats);
    }

    // A stereo 16-bit WAV of repeatable noise with a rising envelope, made by sox.
    juce::File makeNoise(const juce::String& name, double seconds, int rate = 48000)
    {
        const auto file = folder / name;
        int code = -1;
        runTool({ findTool("sox"), "-R", "-n", "-r", juce::String(rate), "-c", "2", "-b", "16",
                  file.getFullPathName(), "synth", juce::String(seconds), "whitenoise", "fade", "t",
                  juce::String(seconds * 0.8), "0", "0" },
                &code);
        EXPECT_EQ(code, 0);
        return file;
    }

    std::unique_ptr<WaveformThumbnail> make(int width = 550, int bar = 11, double zoom = 1.0)
    {
        auto t = std::make_unique<WaveformThumbnail>(formats, nullptr);
        t->barWidth.set(bar);
        t->zoom.set(zoom);
        t->setSize(width, 80);
        return t;
    }

    bool filled(WaveformThumbnail& t)
    {
        return pumpUntil([&] { return t.allPagesDone(); }, 20000);
    }

    tessiv::test::TemporaryFolder folder;
    juce::AudioFormatManager formats;
};

// Passes every call on to a software renderer of `image`: what is drawn through it is what a
// Graphics on the image draws, except where drawing code writes into the image it finds under
// the renderer, which it cannot find under this.
class ForwardingContext : public juce::LowLevelGraphicsContext
{
public:
    explicit ForwardingContext(const juce::Image& image) : inner(std::make_unique<juce::LowLevelGraphicsSoftwareRenderer>(image)) {}

    bool isVectorDevice() const override { return inner->isVectorDevice(); }
    void setOrigin(juce::Point<int> o) override { inner->setOrigin(o); }
    void addTransform(const juce::AffineTransform& t) override { inner->addTransform(t); }
    float getPhysicalPixelScaleFactor() override { return inner->getPhysicalPixelScaleFactor(); }
    bool clipToRectangle(const juce::Rectangle<int>& r) override { return inner->clipToRectangle(r); }
    bool clipToRectangleList(const juce::RectangleList<int>& r) override { return inner->clipToRectangleList(r); }
    void excludeClipRectangle(const juce::Rectangle<int>& r) override { inner->excludeClipRectangle(r); }
    void clipToPath(const juce::Path& p, const juce::AffineTransform& t) override { inner->clipToPath(p, t); }
    void clipToImageAlpha(const juce::Image& i, const juce::AffineTransform& t) override { inner->clipToImageAlpha(i, t); }
    bool clipRegionIntersects(const juce::Rectangle<int>& r) override { return inner->clipRegionIntersects(r); }
    juce::Rectangle<int> getClipBounds() const override { return inner->getClipBounds(); }
    bool isClipEmpty() const override { return inner->isClipEmpty(); }
    void saveState() override { inner->saveState(); }
    void restoreState() override { inner->restoreState(); }
    void beginTransparencyLayer(float opacity) override { inner->beginTransparencyLayer(opacity); }
    void endTransparencyLayer() override { inner->endTransparencyLayer(); }
    void setFill(const juce::FillType& f) override { inner->setFill(f); }
    void setOpacity(float o) override { inner->setOpacity(o); }
    void setInterpolationQuality(juce::Graphics::ResamplingQuality q) override { inner->setInterpolationQuality(q); }
    void fillAll() override { inner->fillAll(); }
    void fillRect(const juce::Rectangle<int>& r, bool replace) override { inner->fillRect(r, replace); }
    void fillRect(const juce::Rectangle<float>& r) override { inner->fillRect(r); }
    void fillRectList(const juce::RectangleList<float>& r) override { inner->fillRectList(r); }
    void fillPath(const juce::Path& p, const juce::AffineTransform& t) override { inner->fillPath(p, t); }
    void drawImage(const juce::Image& i, const juce::AffineTransform& t) override { inner->drawImage(i, t); }
    void drawLine(const juce::Line<float>& l) override { inner->drawLine(l); }
    void setFont(const juce::Font& f) override { inner->setFont(f); }
    const juce::Font& getFont() override { return inner->getFont(); }
    void drawGlyph(int glyph, const juce::AffineTransform& t) override { inner->drawGlyph(glyph, t); }

private:
    // Reached through its base class, so that its calls stay the library's: called on the renderer
    // itself, they would compile the software renderer's templates again in this file.
    std::unique_ptr<juce::LowLevelGraphicsContext> inner;
};

// The pixels where `got` differs from `want`, the first few reported; `got` is kept as a
// snapshot named `name` when any does.
int differingPixels(const juce::Image& got, const juce::Image& want, const juce::String& name)
{
    const int wrong = tessiv::test::differingPixels(got, want, 5);
    if (wrong > 0)
        tessiv::test::keepSnapshot(got, name);
    return wrong;
}

} // namespace

TEST_F(Thumbnail, PointsAreTheExtremesOfTheirWindowsAsSoxMeasuresThem)
{
    const auto file = makeNoise("noise.wav", 1.5);
    auto t = make(550, 11, 1.0); // 550 ms a page: 26400 samples, 528 a point
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(t->isThreadRunning());
    EXPECT_EQ(t->getThreadName(), "WaveformWorker");
    ASSERT_TRUE(filled(*t));
    EXPECT_EQ(t->getTotalLength(), 72000u);
    EXPECT_DOUBLE_EQ(t->getSamplesPerPoint(), 528.0);

    int checked = 0;
    for (int p = 0; p < 3; ++p)
    {
        const auto& page = t->page(p);
        EXPECT_EQ(page.numPoints, 50);
        for (int i = 0; i < page.numPoints; i += 7)
        {
            const auto start = (juce::int64) page.start + (juce::int64) i * 528;
            if (start >= 72000)
                break;
            const auto count = std::min<juce::int64>(528, 72000 - start);
            const auto want = soxStat(file, start, count);
            ASSERT_TRUE(page.points[i].computed()) << p << "/" << i;
            EXPECT_NEAR(page.points[i].minimum.load(), want.minimum, 2e-5f) << "page " << p << " point " << i;
            EXPECT_NEAR(page.points[i].maximum.load(), want.maximum, 2e-5f) << "page " << p << " point " << i;
            ++checked;
        }
    }
    EXPECT_GE(checked, 15);
}

TEST_F(Thumbnail, SeveralFilesAreOneTimeline)
{
    const auto a = makeNoise("a.wav", 0.25); // 12000 samples: point 22 straddles the join
    const auto b = makeNoise("b.wav", 0.5);
    auto t = make();
    t->sampleRate.set(48000.0);
    t->files.set({ a.getFullPathName(), b.getFullPathName() });
    ASSERT_TRUE(filled(*t));
    EXPECT_EQ(t->getTotalLength(), 36000u);
    const auto& page = t->page(0);
    const auto inA = soxStat(a, 22 * 528, 12000 - 22 * 528);
    const auto inB = soxStat(b, 0, 23 * 528 - 12000);
    EXPECT_NEAR(page.points[22].minimum.load(), std::min(inA.minimum, inB.minimum), 2e-5f);
    EXPECT_NEAR(page.points[22].maximum.load(), std::max(inA.maximum, inB.maximum), 2e-5f);
    const auto later = soxStat(b, 30 * 528 - 12000, 528);
    EXPECT_NEAR(page.points[30].maximum.load(), later.maximum, 2e-5f);
}

TEST_F(Thumbnail, SymmetricPointsAndTheCurve)
{
    const auto file = makeNoise("n.wav", 0.3);
    auto t = make();
    t->symmetric.set(true);
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(filled(*t));
    const auto& page = t->page(0);
    for (int i = 0; i < 20; ++i)
        EXPECT_FLOAT_EQ(page.points[i].minimum.load(), -page.points[i].maximum.load()) << i;

    DBCurve curve({ { -60.0f, 0.0f }, { -20.0f, 0.5f }, { 0.0f, 1.0f } });
    EXPECT_FLOAT_EQ(curve.map(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(curve.map(0.1f), 0.5f);  // -20 dB, lower bound inclusive
    EXPECT_FLOAT_EQ(curve.map(-0.1f), -0.5f);
    EXPECT_NEAR(curve.map(std::pow(10.0f, -40.0f / 20.0f)), 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(curve.map(1.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.map(2.0f), 1.0f);
    EXPECT_FLOAT_EQ(curve.map(0.000009f), 0.0f); // -100 dB is below the first point
}

TEST_F(Thumbnail, AMoveIntoThePageAfterRefillsOnePage)
{
    const auto file = makeNoise("long.wav", 3.0); // 144000 samples, 26400 a page
    auto t = make();
    // (The held opener's clock, which holds nothing here, gives the worker's stop below all the
    // time a loaded machine needs.)
    const auto opener = std::make_shared<platform::HeldFileOpener>();
    t->opener = opener;
    t->openClock = &opener->clock();
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(filled(*t));
    EXPECT_DOUBLE_EQ(t->page(0).start, 0.0);
    EXPECT_DOUBLE_EQ(t->page(2).start, 52800.0);
    const float kept = t->page(2).points[10].maximum.load();

    // The worker is held while the pages move, so that what the move left to fill can be seen
    // before the worker fills it (it would otherwise race a loaded test machine).
    t->StopWorker();
    ASSERT_FALSE(t->isThreadRunning());
    t->position.set(60000); // inside the third page
    EXPECT_DOUBLE_EQ(t->page(0).start, 26400.0);
    EXPECT_DOUBLE_EQ(t->page(1).start, 52800.0);
    EXPECT_DOUBLE_EQ(t->page(2).start, 79200.0);
    EXPECT_TRUE(t->page(0).points[0].computed()) << "the pages already filled stay";
    EXPECT_TRUE(t->page(1).points[49].computed()) << "the pages already filled stay";
    EXPECT_FLOAT_EQ(t->page(1).points[10].maximum.load(), kept);
    EXPECT_FALSE(t->page(2).points[0].computed()) << "one page to fill";
    EXPECT_FALSE(t->page(2).points[49].computed()) << "one page to fill";
    EXPECT_DOUBLE_EQ(t->getWindowStart(), 26400.0);
    EXPECT_DOUBLE_EQ(t->getWindowEnd(), 105600.0);
    t->StartWorker();
    ASSERT_TRUE(filled(*t));
    EXPECT_NEAR(t->page(2).points[5].maximum.load(), soxStat(file, 79200 + 5 * 528, 528).maximum, 2e-5f);

    // Back into the first page: the page before comes back in front.
    t->position.set(30000);
    EXPECT_DOUBLE_EQ(t->page(0).start, 0.0);
    EXPECT_DOUBLE_EQ(t->page(2).start, 52800.0);

    // A jump far away lays the three pages out afresh, the first a page span before the new
    // place, on the grid of page spans: 130000 - 26400 rounds down to 79200.
    t->position.set(130000);
    EXPECT_DOUBLE_EQ(t->page(0).start, 79200.0);
    EXPECT_DOUBLE_EQ(t->page(1).start, 105600.0);
    EXPECT_DOUBLE_EQ(t->getWindowEnd(), 144000.0) << "clipped to the recording";
}

TEST_F(Thumbnail, NothingIsComputedBeforeALayoutWithWidthAndZoom)
{
    const auto file = makeNoise("n.wav", 0.5);
    auto t = std::make_unique<WaveformThumbnail>(formats, nullptr);
    t->barWidth.set(11);
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    EXPECT_TRUE(t->hasReaders());
    EXPECT_EQ(t->getSamplesPerPoint(), 0.0);
    t->setSize(550, 80);
    EXPECT_EQ(t->getSamplesPerPoint(), 0.0) << "no zoom yet";
    t->zoom.set(1.0);
    EXPECT_DOUBLE_EQ(t->getSamplesPerPoint(), 528.0);
    EXPECT_EQ(t->page(0).numPoints, 50) << "bar width 11 in 550 pixels";
    ASSERT_TRUE(filled(*t));
}

TEST_F(Thumbnail, TheSampleRateMayArriveAfterTheFiles)
{
    const auto file = makeNoise("late.wav", 0.5, 44100);
    auto t = make();
    // Whether a file is there is known without a rate.
    t->file.set((folder / "missing.wav").getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); }));
    EXPECT_TRUE(t->filesMissing.get());
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); }));
    EXPECT_FALSE(t->filesMissing.get());
    EXPECT_FALSE(t->hasReaders()) << "nothing loads without a rate";
    EXPECT_FALSE(t->isThreadRunning());
    t->sampleRate.set(48000.0);
    ASSERT_TRUE(t->hasReaders());
    EXPECT_DOUBLE_EQ(t->getFileRate(), 44100.0 / 48000.0);
    EXPECT_EQ(t->getTotalLength(), (juce::uint64) std::floor(22050 / (44100.0 / 48000.0)));
    ASSERT_TRUE(filled(*t));
    // A new rate places the files again.
    t->sampleRate.set(44100.0);
    EXPECT_DOUBLE_EQ(t->getFileRate(), 1.0);
    EXPECT_EQ(t->getTotalLength(), 22050u);
    ASSERT_TRUE(filled(*t));
}

TEST_F(Thumbnail, FilesThatCannotBeReadLoadNothing)
{
    const auto good = makeNoise("good.wav", 0.2);
    const auto empty = folder / "empty.wav";
    empty.create();
    const auto garbage = folder / "garbage.wav";
    garbage.replaceWithText("RIFF not really a wave file at all");
    const auto silent = folder / "silent.wav";
    ASSERT_TRUE(tessiv::test::writeWav(silent, 2, 48000, 16, 0, [](int, std::int64_t) { return 0.0f; }));
    // A FIFO of a levels file's name: an open of it waits for a writer that never comes.
    const auto fifo = folder / "waiting.wav";
    ASSERT_EQ(::mkfifo(fifo.getFullPathName().toRawUTF8(), 0600), 0);
    tessiv::test::MessageThreadWatchdog watchdog;

    struct Case
    {
        const char* what;
        juce::StringArray list;
        bool missing; // what the waveform panel shows as "not available"
    };
    const Case cases[] = {
        { "missing", { good.getFullPathName(), (folder / "missing.wav").getFullPathName() }, true },
        { "empty entry", { good.getFullPathName(), "" }, true },
        { "directory", { good.getFullPathName(), folder.get().getFullPathName() }, true },
        { "zero bytes", { empty.getFullPathName() }, true },
        { "unreadable", { garbage.getFullPathName(), good.getFullPathName() }, false },
        { "relative", { "good.wav" }, true },
        { "nothing", {}, false },
        { "FIFO", { fifo.getFullPathName() }, true },
    };
    for (const auto& c : cases)
    {
        watchdog.doing(c.what);
        auto t = make();
        t->sampleRate.set(48000.0);
        t->file.set(good.getFullPathName());
        ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); })) << c.what;
        ASSERT_TRUE(t->hasReaders()) << c.what;
        EXPECT_FALSE(t->filesMissing.get()) << c.what;
        t->files.set(c.list);
        ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); })) << c.what;
        EXPECT_EQ(t->filesMissing.get(), c.missing) << c.what;
        EXPECT_FALSE(t->hasReaders()) << c.what;
        EXPECT_FALSE(t->isThreadRunning()) << c.what;
        EXPECT_EQ(t->getSamplesPerPoint(), 0.0) << c.what << ": the old file's peaks go too";
        tessiv::test::render(*t); // only the backdrop
    }

    // A file without samples loads and computes nothing.
    auto t = make();
    t->sampleRate.set(48000.0);
    t->file.set(silent.getFullPathName());
    EXPECT_EQ(t->getTotalLength(), 0u);
    tessiv::test::pumpMessages(50);
    tessiv::test::render(*t);
}

TEST_F(Thumbnail, ALevelsFileWhoseMountDoesNotAnswerHoldsNeitherTheWindowNorTheNextFile)
{
    // The held opener stands for a mount that stopped answering: an open of the held path
    // returns only once the test lets it, and the strip's wait for it runs out at once.
    const auto slow = makeNoise("slow.wav", 0.4);
    const auto other = makeNoise("other.wav", 0.2);
    const auto held = std::make_shared<platform::HeldFileOpener>();
    held->hold(slow.getFullPathName());
    tessiv::test::MessageThreadWatchdog watchdog;

    struct Case
    {
        const char* what;
        bool otherFirst; // other files come while the held open is out
    };
    for (const auto& c : { Case { "answers late", false }, Case { "other files meanwhile", true } })
    {
        watchdog.doing(c.what);
        held->hold(slow.getFullPathName());
        auto t = make();
        t->opener = held;
        t->openClock = &held->clock();
        t->sampleRate.set(48000.0);
        t->file.set(slow.getFullPathName());
        EXPECT_TRUE(t->opening.get()) << c.what;
        EXPECT_FALSE(t->hasReaders()) << c.what;
        EXPECT_FALSE(t->filesMissing.get()) << c.what << ": not known yet";
        EXPECT_EQ(held->waiting(slow.getFullPathName()), 1) << c.what;
        tessiv::test::render(*t); // the backdrop alone
        if (c.otherFirst)
        {
            t->file.set(other.getFullPathName());
            ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); })) << c.what;
            EXPECT_EQ(t->getTotalLength(), 9600u) << c.what;
        }
        held->release(slow.getFullPathName());
        if (c.otherFirst)
        {
            ASSERT_TRUE(pumpUntil([&] { return held->waiting(slow.getFullPathName()) == 0; })) << c.what;
            tessiv::test::pumpMessages(50);
            EXPECT_EQ(t->getTotalLength(), 9600u) << c.what << ": the late answer is dropped";
        }
        else
        {
            ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); })) << c.what;
            EXPECT_TRUE(t->hasReaders()) << c.what;
            EXPECT_EQ(t->getTotalLength(), 19200u) << c.what;
        }
        EXPECT_TRUE(filled(*t)) << c.what;
    }

    // A strip that goes while its open is out: the open ends later and answers nobody.
    held->hold(slow.getFullPathName());
    {
        auto t = make();
        t->opener = held;
        t->openClock = &held->clock();
        t->sampleRate.set(48000.0);
        t->file.set(slow.getFullPathName());
        EXPECT_TRUE(t->opening.get());
    }
    held->release(slow.getFullPathName());
    ASSERT_TRUE(pumpUntil([&] { return held->waiting(slow.getFullPathName()) == 0; }));
    tessiv::test::pumpMessages(50);
}

TEST_F(Thumbnail, SettingTheSameFileAgainReloadsIt)
{
    const auto file = makeNoise("again.wav", 0.2);
    auto t = make();
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(filled(*t));
    const auto changed = makeNoise("again.wav", 0.4); // the same path, new contents
    // A comparing set of the same path changes nothing; the owner sends it again to reload.
    t->file.set(changed.getFullPathName());
    EXPECT_EQ(t->getTotalLength(), 9600u);
    t->file.setAlways(changed.getFullPathName());
    EXPECT_EQ(t->getTotalLength(), 19200u);
}

TEST_F(Thumbnail, ItDrawsPillsAndDots)
{
    const auto file = makeNoise("draw.wav", 1.0);
    auto t = make(550, 11, 1.0);
    t->backgroundColour.set(juce::Colour(0xff202020u));
    t->waveColour.set(juce::Colour(0xffe0e0e0u));
    t->playheadX.set(100);
    t->sampleRate.set(48000.0);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(filled(*t));
    const auto image = tessiv::test::snapshot(*t, "waveform");
    EXPECT_TRUE(tessiv::test::pixelIs(image, 50, 40, 0xff202020, "waveform")) << "nothing left of the start";
    EXPECT_TRUE(tessiv::test::pixelIs(image, 100 + 3, 40, 0xffe0e0e0, "waveform")) << "the first pill";

    // Near the end: 48000 samples end at x = 100 + 8000 x 11 / 528 = 266.7; nothing beyond.
    t->position.set(40000);
    ASSERT_TRUE(filled(*t));
    const auto end = tessiv::test::snapshot(*t, "waveform-end");
    EXPECT_TRUE(tessiv::test::pixelIs(end, 95, 40, 0xffe0e0e0, "waveform-end")) << "the pill at the play head";
    EXPECT_TRUE(tessiv::test::pixelIs(end, 272, 40, 0xff202020, "waveform-end"));
    EXPECT_TRUE(tessiv::test::pixelIs(end, 400, 40, 0xff202020, "waveform-end")) << "no dots after the end";
}

TEST_F(Thumbnail, ColumnTintsLookAsIfLaidOverTheFinishedStrip)
{
    // Runs of tints that start and end inside pills and dots, single columns, and a run past the
    // recording's end; drawn into the strip's colours when the backdrop and the pills are
    // opaque, laid over the strip otherwise. Either way the strip looks as if the tints were
    // filled over it.
    const auto file = makeNoise("tints.wav", 1.0);
    const juce::Colour cue(0xb251c56au), dropout(0xb2ee8282u);
    std::vector<juce::Colour> tints(550);
    for (int x = 95; x < 118; ++x)
        tints[(size_t) x] = cue;
    for (int x = 118; x < 122; ++x)
        tints[(size_t) x] = dropout.overlaidWith(cue);
    tints[150] = dropout;
    tints[161] = cue;
    for (int x = 230; x < 420; x += 3)
        tints[(size_t) x] = dropout;
    for (int x = 260; x < 300; ++x)
        tints[(size_t) x] = cue;

    struct Case
    {
        const char* what;
        juce::uint32 background, wave;
        bool loaded;
    };
    const Case cases[] = {
        { "opaque", 0xff202020, 0xffe0e0e0, true },
        { "no backdrop", 0x00000000, 0xffe0e0e0, true },
        { "translucent pills", 0xff202020, 0x80e0e0e0, true },
        { "nothing loaded", 0xff202020, 0xffe0e0e0, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto t = make(550, 11, 1.0);
        t->backgroundColour.set(juce::Colour(c.background));
        t->waveColour.set(juce::Colour(c.wave));
        t->playheadX.set(100);
        t->sampleRate.set(48000.0);
        if (c.loaded)
        {
            t->file.set(file.getFullPathName());
            ASSERT_TRUE(filled(*t));
            t->position.set(40000); // the end of the recording in view
            ASSERT_TRUE(filled(*t));
        }

        auto want = tessiv::test::render(*t, juce::Colour(0xff3050a0u));
        {
            juce::Graphics g(want);
            for (int x = 0; x < 550; ++x)
            {
                g.setColour(tints[(size_t) x]);
                g.fillRect(x, 0, 1, want.getHeight());
            }
        }
        t->columnTints = [&](std::vector<juce::Colour>& out) { out = tints; };
        const auto got = tessiv::test::render(*t, juce::Colour(0xff3050a0u));

        int wrong = 0;
        for (int y = 0; y < got.getHeight(); ++y)
            for (int x = 0; x < got.getWidth(); ++x)
            {
                const auto a = got.getPixelAt(x, y), b = want.getPixelAt(x, y);
                const int off = std::max({ std::abs(a.getRed() - b.getRed()), std::abs(a.getGreen() - b.getGreen()),
                                           std::abs(a.getBlue() - b.getBlue()) });
                if (off > 2 && wrong++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << a.toDisplayString(false) << " for "
                                  << b.toDisplayString(false);
            }
        EXPECT_EQ(wrong, 0);
        if (wrong > 0)
            tessiv::test::keepSnapshot(got, juce::String("tints-") + c.what);
    }
}

TEST_F(Thumbnail, TintedColumnsWrittenIntoTheImageMatchTheRenderersOwnFills)
{
    // With an opaque backdrop and opaque pills the tinted columns' backdrop, dots and pill ends
    // are written straight into the image under the Graphics. Through images of either format,
    // an origin inside a parent, a clip with a hole and a clip that cuts the strip, the picture
    // must be the one the renderer's own fills make, pixel for pixel.
    const auto file = makeNoise("in-place.wav", 1.0);
    auto t = make(300, 11, 1.0);
    t->backgroundColour.set(juce::Colour(0xff000000u));
    t->waveColour.set(juce::Colour(0xff9f9f9fu));
    t->playheadX.set(100);
    t->sampleRate.set(48000.0);
    t->symmetric.set(true);
    t->file.set(file.getFullPathName());
    ASSERT_TRUE(filled(*t));
    const juce::Colour cue(0xb251c56au), dropout(0xb2ee8282u);
    std::vector<juce::Colour> tints(300);
    for (int x = 3; x < 5; ++x)
        tints[(size_t) x] = cue;
    for (int x = 96; x < 130; ++x)
        tints[(size_t) x] = x < 120 ? dropout : dropout.overlaidWith(cue);
    for (int x = 200; x < 300; x += 2)
        tints[(size_t) x] = cue;
    tints[299] = dropout;
    t->columnTints = [&](std::vector<juce::Colour>& out) { out = tints; };

    struct Case
    {
        const char* what;
        juce::Image::PixelFormat format;
        juce::Point<int> origin;
        juce::Rectangle<int> clip;    // in the strip's coordinates; empty for all of it
        std::vector<juce::Rectangle<int>> holes; // left out of the clip
    };
    // Bands across the whole strip (a label laid over it) leave rows out that the walk over a
    // shape passes over; a hole inside such a band splits it, as a button over the label does.
    const Case cases[] = {
        { "ARGB", juce::Image::ARGB, {}, {}, {} },
        { "RGB", juce::Image::RGB, {}, {}, {} },
        { "inside a parent", juce::Image::ARGB, { 13, 7 }, {}, {} },
        { "a clip with a hole", juce::Image::RGB, { 13, 7 }, {}, { { 90, 20, 50, 30 } } },
        { "a clip that cuts the strip", juce::Image::ARGB, { 5, 3 }, { 98, 10, 150, 40 }, {} },
        { "a band across", juce::Image::ARGB, { 13, 7 }, {}, { { 0, 25, 300, 13 } } },
        { "bands across, wider than the strip", juce::Image::RGB, { 5, 3 }, {}, { { -5, 10, 320, 6 }, { 0, 50, 400, 40 } } },
        { "a band across split by a hole", juce::Image::ARGB, { 13, 7 }, {}, { { 0, 25, 300, 13 }, { 120, 20, 30, 30 } } },
        { "a band across a clip that cuts the strip", juce::Image::RGB, {}, { 98, 10, 150, 40 }, { { 0, 30, 300, 5 } } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        const auto draw = [&](juce::Graphics& g)
        {
            g.setOrigin(c.origin);
            g.reduceClipRegion(t->getLocalBounds()); // as a parent paints it
            if (! c.clip.isEmpty())
                g.reduceClipRegion(c.clip);
            for (const auto& hole : c.holes)
                g.excludeClipRegion(hole);
            t->paintEntireComponent(g, false);
        };
        const int w = t->getWidth() + 20, h = t->getHeight() + 10;
        juce::Image got(c.format, w, h, true), want(c.format, w, h, true);
        {
            juce::Graphics g(got);
            draw(g);
        }
        {
            ForwardingContext context(want);
            juce::Graphics g(context);
            draw(g);
        }
        EXPECT_EQ(differingPixels(got, want, juce::String("in-place-") + c.what), 0);
    }
}

TEST_F(Thumbnail, TheStripWrittenIntoTheImageMatchesTheRenderersOwnFills)
{
    // Without tints the backdrop, the dots' and pills' ends and the pills' middles are written
    // straight into the image under the Graphics wherever it draws on one unscaled through a
    // clip of rectangles. Over a picture of bands (so that translucent colours blend over
    // pixels that change from row to row and from column to column), through images of either
    // format, opaque and translucent colours, narrow pills, odd origins and clips that cut
    // pills, and where the Graphics cannot be written through, the picture must be the one the
    // renderer's own fills make, pixel for pixel.
    const auto file = makeNoise("untinted.wav", 1.0);
    enum class Drawing { plain, scaled, layer };
    struct Case
    {
        const char* what;
        juce::Image::PixelFormat format;
        int bar;
        juce::uint32 background, wave;
        juce::Point<int> origin;
        juce::Rectangle<int> clip; // in the strip's coordinates; empty for all of it
        juce::Rectangle<int> hole; // left out of the clip
        juce::uint64 position;     // 40000: the recording's end in view
        Drawing drawing = Drawing::plain;
        juce::Rectangle<int> band = {}; // also left out of the clip: rows across the strip
    };
    const Case cases[] = {
        { "ARGB", juce::Image::ARGB, 11, 0xff202020, 0xffe0e0e0, {}, {}, {}, 40000 },
        { "RGB inside a parent", juce::Image::RGB, 11, 0xff202020, 0xffe0c0a0, { 13, 7 }, {}, {}, 40000 },
        { "grey on RGB", juce::Image::RGB, 11, 0xff000000, 0xff9f9f9f, { 3, 1 }, {}, {}, 20000 },
        { "translucent pills", juce::Image::ARGB, 11, 0xff202020, 0x80e0e0e0, { 5, 3 }, {}, {}, 40000 },
        { "translucent backdrop", juce::Image::RGB, 4, 0x60405060, 0xffe0e0e0, { 3, 1 }, {}, { 90, 20, 50, 30 }, 20000 },
        { "no backdrop", juce::Image::ARGB, 4, 0x00000000, 0xb0d0a070, { 13, 7 }, { 98, 10, 150, 40 }, {}, 40000 },
        { "one-pixel pills", juce::Image::RGB, 1, 0xff202020, 0xc0e0e0e0, {}, {}, {}, 38400 },
        { "one-pixel opaque pills", juce::Image::ARGB, 1, 0x00000000, 0xffe0e0e0, { 1, 2 }, {}, { 40, 0, 7, 80 }, 38400 },
        { "a clip with a hole", juce::Image::ARGB, 11, 0xff202020, 0xffe0e0e0, { 13, 7 }, {}, { 90, 20, 50, 30 }, 40000 },
        { "a clip that cuts the strip", juce::Image::RGB, 11, 0xff202020, 0x80e0e0e0, { 5, 3 }, { 98, 10, 150, 40 }, {}, 20000 },
        { "scaled", juce::Image::ARGB, 11, 0xff202020, 0x80e0e0e0, { 5, 3 }, {}, {}, 40000, Drawing::scaled },
        { "in a transparency layer", juce::Image::RGB, 11, 0xc0202020, 0xffe0e0e0, { 5, 3 }, {}, {}, 40000,
          Drawing::layer },
        { "a band across", juce::Image::ARGB, 11, 0xff202020, 0x80e0e0e0, { 13, 7 }, {}, {}, 40000, Drawing::plain,
          { 0, 30, 300, 12 } },
        { "a band across split by a hole", juce::Image::RGB, 4, 0xff202020, 0xffe0e0e0, { 5, 3 }, {}, { 90, 20, 50, 30 }, 20000,
          Drawing::plain, { -10, 25, 400, 15 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto t = make(300, c.bar, 1.0); // 48 samples a pixel: one-pixel pills start on whole pixels
        t->backgroundColour.set(juce::Colour(c.background));
        t->waveColour.set(juce::Colour(c.wave));
        t->playheadX.set(100);
        t->sampleRate.set(48000.0);
        t->position.set(c.position);
        t->file.set(file.getFullPathName());
        ASSERT_TRUE(filled(*t));

        const auto draw = [&](juce::Graphics& g)
        {
            g.setOrigin(c.origin);
            if (c.drawing == Drawing::scaled)
                g.addTransform(juce::AffineTransform::scale(1.25f));
            g.reduceClipRegion(t->getLocalBounds());
            if (! c.clip.isEmpty())
                g.reduceClipRegion(c.clip);
            if (! c.hole.isEmpty())
                g.excludeClipRegion(c.hole);
            if (! c.band.isEmpty())
                g.excludeClipRegion(c.band);
            if (c.drawing == Drawing::layer)
                g.beginTransparencyLayer(0.7f);
            t->paintEntireComponent(g, false);
            if (c.drawing == Drawing::layer)
                g.endTransparencyLayer();
        };
        const int w = t->getWidth() + 100, h = t->getHeight() + 30;
        const auto picture = [&] {
            juce::Image image(c.format, w, h, true);
            for (int y = 0; y < h; ++y)
                for (int x = 0; x < w; ++x)
                    image.setPixelAt(x, y, juce::Colour((juce::uint8) (x / 3 * 37), (juce::uint8) (y / 5 * 53),
                                                        (juce::uint8) ((x / 3 + y / 5) * 11),
                                                        (juce::uint8) (0x40 + (x / 3 * 5 + y / 5 * 3) % 0xc0)));
            return image;
        };
        auto got = picture(), want = picture();
        {
            juce::Graphics g(got);
            draw(g);
        }
        {
            ForwardingContext context(want);
            juce::Graphics g(context);
            draw(g);
        }
        EXPECT_EQ(differingPixels(got, want, juce::String("untinted-") + c.what), 0);
    }
}

TEST(WaveformPixels, FillsAndPicturesWrittenIntoTheImageMatchTheRenderersOwn)
{
    // An opaque fill and opaque pictures, RGB and ARGB, are written straight into the image under
    // the Graphics (converted where the formats differ), and translucent ARGB pictures blended
    // into it. Over a picture of bands, through
    // images of either format, an origin inside a parent, a clip with a hole, a clip that cuts
    // the picture, a picture partly outside the image, and where the Graphics cannot be written
    // through, the result must be the renderer's own, pixel for pixel.
    const auto bands = [](juce::Image::PixelFormat format, int w, int h)
    {
        juce::Image image(format, w, h, false);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                image.setPixelAt(x, y, juce::Colour((juce::uint8) (x * 7), (juce::uint8) (y * 11), (juce::uint8) ((x + y) * 3)));
        return image;
    };
    const auto rgbPicture = bands(juce::Image::RGB, 37, 23);
    const auto argbPicture = bands(juce::Image::ARGB, 37, 23);
    auto translucentPicture = bands(juce::Image::ARGB, 37, 23);
    translucentPicture.multiplyAllAlphas(0.6f);
    enum class Drawing { plain, scaled, layer };
    struct Case
    {
        const char* what;
        juce::Image::PixelFormat format;
        const juce::Image* picture;
        juce::Point<int> origin, at;
        juce::Rectangle<int> clip; // empty for all of the image
        juce::Rectangle<int> hole; // left out of the clip
        Drawing drawing;
    };
    const Case cases[] = {
        { "RGB onto ARGB", juce::Image::ARGB, &rgbPicture, {}, { 5, 4 }, {}, {}, Drawing::plain },
        { "RGB onto RGB", juce::Image::RGB, &rgbPicture, {}, { 5, 4 }, {}, {}, Drawing::plain },
        { "ARGB onto ARGB", juce::Image::ARGB, &argbPicture, {}, { 5, 4 }, {}, {}, Drawing::plain },
        { "ARGB onto RGB", juce::Image::RGB, &argbPicture, {}, { 5, 4 }, {}, {}, Drawing::plain },
        { "inside a parent", juce::Image::ARGB, &rgbPicture, { 13, 7 }, { 2, 1 }, {}, {}, Drawing::plain },
        { "a clip with a hole", juce::Image::ARGB, &rgbPicture, { 3, 2 }, { 4, 4 }, {}, { 10, 8, 9, 5 }, Drawing::plain },
        { "a clip that cuts it", juce::Image::RGB, &argbPicture, { 3, 2 }, { 4, 4 }, { 20, 0, 11, 19 }, {}, Drawing::plain },
        { "partly outside", juce::Image::ARGB, &rgbPicture, {}, { -9, 40 }, {}, {}, Drawing::plain },
        { "scaled", juce::Image::ARGB, &rgbPicture, { 3, 2 }, { 4, 4 }, {}, { 10, 8, 9, 5 }, Drawing::scaled },
        { "in a transparency layer", juce::Image::RGB, &rgbPicture, {}, { 4, 4 }, {}, {}, Drawing::layer },
    };
    // Each case twice: its opaque picture copied in, and a translucent one blended in.
    for (const bool blended : { false, true })
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.what) + (blended ? ", blended" : ""));
        const auto draw = [&](juce::Graphics& g, bool direct)
        {
            g.setOrigin(c.origin);
            if (!c.clip.isEmpty())
                g.reduceClipRegion(c.clip);
            if (!c.hole.isEmpty())
                g.excludeClipRegion(c.hole);
            if (c.drawing == Drawing::scaled)
                g.addTransform(juce::AffineTransform::scale(1.5f));
            if (c.drawing == Drawing::layer)
                g.beginTransparencyLayer(0.5f);
            g.setOpacity(0.3f); // neither draws at it
            if (direct)
                waveformPixels::fillAll(g, juce::Colour(0xff203040u));
            else
                g.fillAll(juce::Colour(0xff203040u));
            g.reduceClipRegion(0, 0, 30, 60);
            const auto& picture = blended ? translucentPicture : *c.picture;
            if (direct && blended)
            {
                waveformPixels::blendPicture(g, picture, c.at.x, c.at.y);
            }
            else if (direct)
            {
                waveformPixels::drawOpaquePicture(g, picture, c.at.x, c.at.y);
            }
            else
            {
                g.setOpacity(1.0f);
                g.drawImageAt(picture, c.at.x, c.at.y);
            }
            // Both leave the opacity at 1.
            g.fillRect(0, 0, 3, 3);
            if (c.drawing == Drawing::layer)
                g.endTransparencyLayer();
        };
        const auto under = bands(c.format, 60, 50);
        auto got = under.createCopy(), want = under.createCopy();
        {
            juce::Graphics g(got);
            draw(g, true);
        }
        {
            ForwardingContext context(want);
            juce::Graphics g(context);
            draw(g, false);
        }
        EXPECT_EQ(differingPixels(got, want, juce::String("pixels-") + c.what), 0);
    }
    // An opaque picture converted to the other format holds the same colours.
    for (const auto* picture : { &rgbPicture, &argbPicture })
    {
        const auto other = picture->getFormat() == juce::Image::RGB ? juce::Image::ARGB : juce::Image::RGB;
        const auto converted = waveformPixels::opaquePictureIn(picture->getClippedImage({ 3, 2, 30, 20 }), other);
        ASSERT_EQ(converted.getFormat(), other);
        ASSERT_EQ(converted.getBounds(), juce::Rectangle<int>(0, 0, 30, 20));
        int differing = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                differing += converted.getPixelAt(x, y) != picture->getPixelAt(x + 3, y + 2);
        EXPECT_EQ(differing, 0);
        EXPECT_EQ(waveformPixels::opaquePictureIn(*picture, picture->getFormat()), *picture);
    }
}

TEST_F(Thumbnail, AWorkerInsideAReadThatDoesNotReturnIsLeftBehindAndWhatItComputesLateIsDropped)
{
    // The mount stops answering while the worker computes the pages: its read does not return.
    // Whatever stops the worker then (other files, a new rate, the strip going) is not held past
    // the patience; the strip starts again on the new files, and the late points of the worker
    // left behind reach none of its pages.
    const auto slow = makeNoise("slow.wav", 3.0);
    const auto other = makeNoise("other.wav", 0.2);
    const auto held = std::make_shared<platform::HeldFileOpener>();
    tessiv::test::MessageThreadWatchdog watchdog;
    struct Case
    {
        const char* what;
        std::function<void(std::unique_ptr<WaveformThumbnail>&)> stop;
        juce::uint64 length; // after the stop; 0 for a strip that went
    };
    const Case cases[] = {
        { "other files", [&](auto& t) { t->file.set(other.getFullPathName()); }, 9600u },
        { "a new rate", [&](auto& t) { t->sampleRate.set(44100.0); }, 132300u },
        { "the strip goes", [&](auto& t) { t.reset(); }, 0u },
    };
    for (const auto& k : cases)
    {
        SCOPED_TRACE(k.what);
        watchdog.doing(k.what);
        auto t = make();
        t->opener = held;
        t->openClock = &held->clock();
        t->sampleRate.set(48000.0);
        t->file.set(slow.getFullPathName());
        ASSERT_TRUE(filled(*t));
        // A new zoom has the worker read the pages again, into the held read.
        held->holdReads(slow.getFullPathName());
        t->zoom.set(0.5);
        ASSERT_TRUE(pumpUntil([&] { return held->waiting(slow.getFullPathName()) >= 1; })) << "the worker never read";
        const auto* leftBehind = &t->page(0);

        k.stop(t);
        EXPECT_GE(held->waiting(slow.getFullPathName()), 1) << "the read answered before the stop ended";
        if (t != nullptr)
        {
            EXPECT_NE(&t->page(0), leftBehind) << "the strip kept the pages of the worker left behind";
        }

        // The read returns: the worker left behind ends, its points drawn into nothing shown, and
        // the strip shows the files it has now (a new rate opens the held file again).
        held->release(slow.getFullPathName());
        ASSERT_TRUE(pumpUntil([&] { return held->waiting(slow.getFullPathName()) == 0; }));
        if (t != nullptr)
        {
            ASSERT_TRUE(pumpUntil([&] { return ! t->opening.get(); }));
            EXPECT_EQ(t->getTotalLength(), k.length);
            ASSERT_TRUE(filled(*t)) << "the strip did not start again";
            tessiv::test::pumpMessages(50);
            EXPECT_TRUE(t->allPagesDone());
            tessiv::test::render(*t);
        }
    }
}
