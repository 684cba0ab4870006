// The media clip's track over the preview: which display a file gets, where the handles sit, and
// dragging them: the pointer's place on the track, the points' order rules and the hold flag.
#include "ui/videoconsole/widgets/MediaDisplay.h"
#include "videoconsole/remote/SceneBridges.h"

#include <gtest/gtest.h>

#include <array>
#include <limits>
#include <ostream>

namespace {

// A display 494 wide puts a 432-wide envelope at x 31: a drag maps x to (x - 16) / 400.
struct MediaRig
{
    MediaSceneWithIndex media;
    MediaDisplay display { media };

    explicit MediaRig(const juce::String& file = "clip.wav")
    {
        display.setSize(494, 300);
        media.file_path.set(file);
        media.index.set(2);
        display.shown.set(true);
    }
    void points(float s, float fi, float fo, float e)
    {
        media.media_in_start.set(s);
        media.media_in_end.set(fi);
        media.media_out_start.set(fo);
        media.media_out_end.set(e);
    }
    std::array<float, 4> points() const
    {
        return { media.media_in_start.get(), media.media_in_end.get(), media.media_out_start.get(), media.media_out_end.get() };
    }
};

juce::MouseEvent onHandle(juce::Component& handle, juce::Component& envelope, float x)
{
    const auto now = juce::Time::getCurrentTime();
    const auto at = handle.getLocalPoint(&envelope, juce::Point<float>(x, 20.0f));
    return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, juce::ModifierKeys::leftButtonModifier, 1.0f,
                            0.0f, 0.0f, 0.0f, 0.0f, &handle, &handle, now, at, now, 1, true);
}

// Presses `handle`, drags it to envelope x and releases it, checking the hold flag on the way.
template <typename Envelope>
void dragHandle(MediaRig& rig, Envelope& envelope, CambrelEnvelopeHandle& handle, float x)
{
    handle.mouseDown(onHandle(handle, envelope, x));
    EXPECT_TRUE(rig.media.envelopeHold.get()) << "held while dragged";
    envelope.mouseDrag(onHandle(handle, envelope, x));
    handle.mouseUp(onHandle(handle, envelope, x));
    EXPECT_FALSE(rig.media.envelopeHold.get());
}

TEST(MediaDisplayFiles, TheFileKindPicksTheDisplay)
{
    struct Case
    {
        const char* file;
        int index;
        bool audio, video;
    };
    const Case cases[] = { { "a.wav", 0, true, false },  { "B.WAV", 3, true, false }, { "c.mp4", 0, false, true },
                           { "d.mov", 0, false, false }, { "e.wav", -1, false, false } };
    for (const auto& c : cases)
    {
        MediaRig rig(c.file);
        rig.media.index.set(c.index);
        EXPECT_EQ(rig.display.audioDisplay.isVisible(), c.audio) << c.file;
        EXPECT_EQ(rig.display.videoDisplay.isVisible(), c.video) << c.file;
        rig.display.shown.set(false);
        EXPECT_FALSE(rig.display.audioDisplay.isVisible() || rig.display.videoDisplay.isVisible()) << c.file;
    }
}

TEST(MediaDisplayFiles, ChangingTheFileWhileShownSwitchesTheDisplay)
{
    MediaRig rig("a.wav");
    rig.media.file_path.set("a.mp4");
    EXPECT_FALSE(rig.display.audioDisplay.isVisible());
    EXPECT_TRUE(rig.display.videoDisplay.isVisible());
}

TEST(MediaEnvelopeGeometry, TheTrackAndTheHandlesSitWhereThePointsAre)
{
    EXPECT_EQ(MediaDisplay::EnvelopeBounds(494, 300), juce::Rectangle<int>(31, 219, 432, 44));
    EXPECT_EQ(MediaDisplay::EnvelopeBounds(20, 30), juce::Rectangle<int>(12, -17, 16, 34)) << "a tiny display";
    MediaRig rig;
    rig.points(0.5f, 0.5f, 0.75f, 1.0f);
    auto& env = rig.display.audioDisplay.envelope;
    ASSERT_EQ(env.getBounds(), juce::Rectangle<int>(31, 219, 432, 44));
    EXPECT_EQ(env.startHandle.getBounds(), juce::Rectangle<int>(208, 27, 8, 17)) << "its right edge on the point";
    EXPECT_EQ(env.fadeInHandle.getBounds(), juce::Rectangle<int>(216, 0, 8, 17)) << "its left edge on the point";
    EXPECT_EQ(env.fadeOutHandle.getX(), 312 - 8 + 8);
    EXPECT_EQ(env.endHandle.getX(), 424);

    const auto image = env.createComponentSnapshot(env.getLocalBounds());
    EXPECT_EQ(image.getPixelAt(9, 17).getARGB(), 0xFFD9D9D9u) << "the track's top band";
    EXPECT_EQ(image.getPixelAt(215, 40).getARGB(), 0xFFB946FFu) << "the start handle's bar";
}

// Points the console sent outside the clip (any number, NaN among them) are drawn at the track's
// ends, and a fade dragged from them keeps the points within the clip.
TEST(MediaEnvelopeGeometry, PointsOutsideTheClipSitAtTheTracksEnds)
{
    MediaRig rig;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    rig.points(-1e30f, nan, 1e30f, std::numeric_limits<float>::infinity());
    auto& env = rig.display.audioDisplay.envelope;
    ASSERT_EQ(env.getBounds(), juce::Rectangle<int>(31, 219, 432, 44));
    EXPECT_EQ(env.startHandle.getRight(), 8) << "the start at the clip's start";
    EXPECT_EQ(env.fadeInHandle.getX(), 8) << "NaN at the clip's start";
    EXPECT_EQ(env.fadeOutHandle.getX(), 416 - 8 + 8);
    EXPECT_EQ(env.endHandle.getX(), 424);
    EXPECT_EQ(env.TrackOffset(1e30f), 416);
    EXPECT_EQ(env.TrackOffset(-1e30f), 0);
    EXPECT_EQ(env.TrackOffset(nan), 0);

    // Moving the start from there keeps the fade in as drawn (none): the fade-in end goes with it,
    // and the points it does not move keep what the console sent.
    setMediaStartKeepingFade(rig.media, true, 0.25f);
    const std::array<float, 4> moved { 0.25f, 0.25f, 1e30f, std::numeric_limits<float>::infinity() };
    EXPECT_EQ(rig.points(), moved);
}

struct DragCase
{
    const char* what;
    bool audio;
    int handle; // 0 start, 1 end, 2 fade-in end, 3 fade-out start
    float x;    // in the envelope
    std::array<float, 4> expected;
};

void PrintTo(const DragCase& c, std::ostream* os) { *os << c.what; }

class EnvelopeDragTable : public ::testing::TestWithParam<DragCase> {};

// Every case starts from start 0.1, fade-in end 0.2, fade-out start 0.8, end 0.9.
TEST_P(EnvelopeDragTable, AHandleWritesThePointerPointInTheOrderRules)
{
    const auto& c = GetParam();
    MediaRig rig(c.audio ? "clip.wav" : "clip.mp4");
    rig.points(0.1f, 0.2f, 0.8f, 0.9f);
    if (c.audio)
    {
        auto& env = rig.display.audioDisplay.envelope;
        CambrelEnvelopeHandle* handles[] = { &env.startHandle, &env.endHandle, &env.fadeInHandle, &env.fadeOutHandle };
        dragHandle(rig, env, *handles[c.handle], c.x);
    }
    else
    {
        auto& env = rig.display.videoDisplay.envelope;
        CambrelEnvelopeHandle* handles[] = { &env.startHandle, &env.endHandle };
        dragHandle(rig, env, *handles[c.handle], c.x);
    }
    const auto got = rig.points();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(got[i], c.expected[i], 1e-5f) << c.what << ", point " << i;
}

INSTANTIATE_TEST_SUITE_P(
    Drags, EnvelopeDragTable,
    ::testing::Values(
        DragCase { "audio start moves the fade-in with it", true, 0, 16 + 400 * 0.3f, { 0.3f, 0.4f, 0.8f, 0.9f } },
        DragCase { "audio start beyond the end takes everything along", true, 0, 16 + 400 * 0.95f, { 0.95f, 0.95f, 0.95f, 0.95f } },
        DragCase { "audio end keeps the fade-out length", true, 1, 16 + 400 * 0.5f, { 0.1f, 0.2f, 0.4f, 0.5f } },
        DragCase { "fade-in end left of the start stays at the start", true, 2, 16 + 400 * 0.05f, { 0.1f, 0.1f, 0.8f, 0.9f } },
        DragCase { "fade-out start left of the fade-in pulls it back", true, 3, 16 + 400 * 0.15f, { 0.1f, 0.15f, 0.15f, 0.9f } },
        DragCase { "fade-in end past the fade-out pushes it", true, 2, 16 + 400 * 0.85f, { 0.1f, 0.85f, 0.85f, 0.9f } },
        DragCase { "less than 16 pixels from the left is 0", true, 0, 10, { 0.0f, 0.1f, 0.8f, 0.9f } },
        DragCase { "less than 16 pixels from the right is 1", true, 1, 430, { 0.1f, 0.2f, 0.9f, 1.0f } },
        DragCase { "video start moves no fade point", false, 0, 16 + 400 * 0.3f, { 0.3f, 0.2f, 0.8f, 0.9f } },
        DragCase { "video start beyond the end moves the end to it", false, 0, 16 + 400 * 0.95f, { 0.95f, 0.2f, 0.85f, 0.95f } },
        DragCase { "video end before the start moves the start, and no fade point", false, 1, 16 + 400 * 0.05f, { 0.05f, 0.2f, 0.8f, 0.05f } }));

} // namespace
