// The overview strip: seeking by click and drag, right-button selections that keep the play
// position on their start, a recording without a duration, and the level files its waveforms
// are drawn from.
#include "ui/recordings/WaveformOverview.h"

#include "WaveRig.h"
#include "support/PixelProbe.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cmath>
#include <functional>
#include <mutex>
#include <utility>

using tessiv::test::mouseOn;
using tessiv::test::WaveRig;

namespace {

class WaveformOverviewTest : public ::testing::Test
{
protected:
    std::unique_ptr<WaveformPanel::Overview> make()
    {
        auto o = std::make_unique<WaveformPanel::Overview>(*rig.player, *rig.library, rig.formats, rig.next,
                                                           rig.previous, rig.search, rig.library->SelectionStart,
                                                           rig.library->SelectionEnd);
        o->setSize(400, 20);
        seeks = o->seekRequested.connect([this](float t) { heard.push_back(t); });
        return o;
    }

    WaveRig rig;
    std::vector<float> heard;
    sigslot::scoped_connection seeks;
};

} // namespace

TEST_F(WaveformOverviewTest, RightButtonDrawsASelectionFromThePressPoint)
{
    rig.current(40.0);
    auto overview = make();
    const juce::ModifierKeys right(juce::ModifierKeys::rightButtonModifier);
    const juce::Point<float> press(100.0f, 10.0f); // 25 %

    overview->mouseDown(mouseOn(*overview, press, press, right));
    EXPECT_EQ(rig.library->SelectionStart.get(), 480000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 480000u);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_FLOAT_EQ(heard.back(), 10.0f);

    overview->mouseDrag(mouseOn(*overview, { 80.0f, 10.0f }, press, right)); // 20 %
    EXPECT_EQ(rig.library->SelectionStart.get(), 384000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 480000u);
    EXPECT_FLOAT_EQ(heard.back(), 8.0f);

    overview->mouseDrag(mouseOn(*overview, { 120.0f, 10.0f }, press, right)); // 30 %
    EXPECT_EQ(rig.library->SelectionStart.get(), 480000u);
    EXPECT_EQ(rig.library->SelectionEnd.get(), 576000u);
    EXPECT_FLOAT_EQ(heard.back(), 10.0f) << "the play position stays on the selection's start";

    // The left button only seeks, clamped to the recording.
    heard.clear();
    overview->mouseDrag(mouseOn(*overview, { 500.0f, 10.0f }, press));
    overview->mouseDrag(mouseOn(*overview, { -30.0f, 10.0f }, press));
    EXPECT_EQ(heard, (std::vector<float> { 40.0f, 0.0f }));
    EXPECT_EQ(rig.library->SelectionEnd.get(), 576000u);
}

TEST_F(WaveformOverviewTest, ARecordingWithoutADurationGetsNoScale)
{
    struct Case
    {
        const char* what;
        bool zeroLengthTake;
    };
    for (const auto& c : { Case { "nothing loaded", false }, Case { "a take of no samples", true } })
    {
        SCOPED_TRACE(c.what);
        auto overview = make();
        if (c.zeroLengthTake)
            rig.player->files.set({ rig.take("REC9.WAV", 0.0).getFullPathName() });
        else
            rig.player->files.setAlways({});
        EXPECT_EQ(overview->thumbnail.zoom.get(), 0.0);
        EXPECT_EQ(overview->markers.pixelsPerMs.get(), 0.0);
        heard.clear();
        overview->mouseDown(mouseOn(*overview, { 100.0f, 10.0f }, { 100.0f, 10.0f }));
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_EQ(heard.back(), 0.0f);
    }
}

TEST_F(WaveformOverviewTest, ALoadedRecordingSpansTheWholeStrip)
{
    rig.current(40.0); // loaded before the overview exists
    auto overview = make();
    // 396 pixels of waveform for 40000 ms.
    EXPECT_DOUBLE_EQ(overview->thumbnail.zoom.get(), 396.0 / 40000.0);
    EXPECT_DOUBLE_EQ(overview->markers.pixelsPerMs.get(), 396.0 / 40000.0);
    EXPECT_TRUE(overview->thumbnail.isVisible());
    EXPECT_EQ(overview->thumbnail.files.get(), rig.player->files.get());
}

namespace {

// The machine's opener, noting each path it opened.
class NotingOpener final : public platform::FileOpener
{
public:
    std::unique_ptr<juce::FileInputStream> open(const juce::String& path) override
    {
        auto stream = platform::systemFileOpener()->open(path);
        const std::lock_guard<std::mutex> g(lock);
        if (stream != nullptr)
            opened.add(path);
        return stream;
    }
    juce::StringArray take()
    {
        const std::lock_guard<std::mutex> g(lock);
        return std::exchange(opened, {});
    }

private:
    std::mutex lock;
    juce::StringArray opened;
};

} // namespace

TEST(WaveformLevelFiles, WaveformsAreDrawnFromTheLevelFileBesideARecording)
{
    tessiv::test::TemporaryFolder folder;
    const auto recordings = folder.get().getChildFile("RECORDINGS");
    ASSERT_TRUE(recordings.createDirectory());
    for (const char* name : { "REC00012.UQZ", "PEA00012.EQZ", "rec00013.uqz", "pea00013.eqz", "REC00014.WAV",
                              "PEA00014.EQZ", "REC00015.MP3", "PEA00015.MP3", "REC00016.WAV", "REC00017.WAV" })
        ASSERT_TRUE(recordings.getChildFile(name).replaceWithText("x"));
    // A FIFO named as a levels file is no levels file: the recording is drawn.
    ASSERT_EQ(::mkfifo(recordings.getChildFile("PEA00017.EQZ").getFullPathName().toRawUTF8(), 0600), 0);

    struct Case
    {
        const char* recording;
        const char* drawnFrom;
    };
    const Case cases[] = {
        { "REC00012.UQZ", "PEA00012.EQZ" },
        { "rec00013.uqz", "rec00013.uqz" }, // the rewrite matches case
        { "REC00014.WAV", "PEA00014.EQZ" }, // a folder named with "REC" stays as it is
        { "REC00015.MP3", "REC00015.MP3" }, // only a level file
        { "REC00016.WAV", "REC00016.WAV" }, // none beside it
        { "REC00017.WAV", "REC00017.WAV" }, // a FIFO beside it
    };
    juce::AudioFormatManager formats;
    const auto opener = std::make_shared<NotingOpener>();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.recording);
        WaveformThumbnail strip(formats, nullptr);
        strip.opener = opener;
        strip.companionOf = levelsFileBeside;
        strip.sampleRate.set(48000.0);
        strip.files.set({ recordings.getChildFile(c.recording).getFullPathName() });
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return !strip.opening.get(); }));
        EXPECT_EQ(opener->take(), juce::StringArray(recordings.getChildFile(c.drawnFrom).getFullPathName()));
    }
}

namespace {

juce::Image paintedOverview(juce::Component& c, juce::Image into, const juce::RectangleList<int>* only)
{
    juce::Graphics g(into);
    if (only != nullptr)
        g.reduceClipRegion(*only);
    // The panel's black under the strip, as the panel paints it first.
    g.fillAll(juce::Colour(0xff000000u));
    c.paintEntireComponent(g, false);
    return into;
}

} // namespace

TEST_F(WaveformOverviewTest, AMoveOfThePlayPositionRepaintsWhatItChanges)
{
    // What the overview asks to repaint when the play position moves, painted over what it
    // showed before, must give what a whole paint at the new position gives: the line's old
    // and new columns and the moved edges of the main view's band, also where the band meets
    // the strip's ends.
    rig.current(40.0, { { 8.0, false }, { 30.0, true } });
    auto overview = make();
    ASSERT_TRUE(tessiv::test::pumpUntil([&] { return overview->thumbnail.allPagesDone(); }, 20000));
    overview->visibleSeconds.set(10.0f);
    overview->hasSelection.set(true);
    rig.library->SelectionStart.set(48000 * 5);
    rig.library->SelectionEnd.set(48000 * 15);
    auto* repaints = new tessiv::test::RepaintRecorder();
    overview->setCachedComponentImage(repaints);
    overview->setVisible(true); // a hidden component asks for no repaints

    struct Case
    {
        float from, to;
        bool few; // only a few columns change
    };
    const Case cases[] = {
        { 0.5f, 0.5013f, true }, // less than a pixel
        { 0.5f, 0.53f, true },   // a few pixels
        { 0.2f, 0.8f, false },   // a jump: the band does not overlap where it was
        { 0.01f, 0.05f, false }, // the band's left edge held at the strip's start, then freed
        { 0.93f, 0.999f, false }, // its right edge held at the end
        { 1.0f, 0.0f, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        rig.player->progress.set(c.from);
        const juce::Image blank(juce::Image::ARGB, overview->getWidth(), overview->getHeight(), true);
        const auto before = paintedOverview(*overview, blank.createCopy(), nullptr);
        repaints->clear();
        rig.player->progress.set(c.to);
        EXPECT_FALSE(repaints->all);
        const auto partial = paintedOverview(*overview, before, &repaints->areas);
        const auto whole = paintedOverview(*overview, blank.createCopy(), nullptr);
        EXPECT_EQ(tessiv::test::differingPixels(partial, whole), 0);
        if (c.few)
        {
            int columns = 0;
            for (const auto& r : repaints->areas)
                columns += r.getWidth();
            EXPECT_LT(columns, 40) << "of " << overview->getWidth();
        }
    }
}

TEST_F(WaveformOverviewTest, TheStripIsDrawnAgainWhenItsWaveformOrMarkersChange)
{
    // The strip's waveform and markers are kept as a picture while the play position moves; a
    // change of either must show at the next paint as in a strip made after it.
    struct Case
    {
        const char* what;
        std::function<void(WaveformPanel::Overview&)> change;
    };
    const Case cases[] = {
        { "other markers", [&](WaveformPanel::Overview&)
          {
              rig.library->GetRecording(0).markers = {};
              rig.library->GetRecording(0).markers.markers.push_back({ 0, 0, 20.0 * WaveRig::rate });
              rig.select(0);
          } },
        { "no markers", [&](WaveformPanel::Overview&)
          {
              rig.library->GetRecording(0).markers = {};
              rig.select(0);
          } },
        { "another backdrop", [](WaveformPanel::Overview& o) { o.thumbnail.backgroundColour.set(juce::Colour(0xff203040u)); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rig.current(40.0, { { 8.0, false }, { 30.0, false } }, { { 12.0, 14.0 } });
        rig.player->progress.set(0.5f);
        auto overview = make();
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return overview->thumbnail.allPagesDone(); }, 20000));
        const juce::Image blank(juce::Image::ARGB, overview->getWidth(), overview->getHeight(), true);
        const auto before = paintedOverview(*overview, blank.createCopy(), nullptr);

        c.change(*overview);
        const auto after = paintedOverview(*overview, blank.createCopy(), nullptr);
        auto fresh = make();
        c.change(*fresh);
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return fresh->thumbnail.allPagesDone(); }, 20000));
        const auto want = paintedOverview(*fresh, blank.createCopy(), nullptr);
        EXPECT_EQ(tessiv::test::differingPixels(after, want), 0);
        EXPECT_GT(tessiv::test::differingPixels(before, want, 0), 0) << "the change shows";
    }
}
