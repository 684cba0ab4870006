// The waveform panel: zoom limits by the recording's length, scrubbing that starts at 5 pixels
// and pauses until the release (and only that release resumes), the wheel, the overview's
// seeks, the trim edge that scrolls the view, the time displays, a recording whose files are
// missing or empty, and showing and hiding.
#include "ui/recordings/WaveformPanel.h"

#include "ui/kit/ColouredDrawableButton.h"
#include "ui/kit/Fonts.h"
#include "support/PixelProbe.h"
#include "ui/kit/TessivLookAndFeel.h"
#include "ui/kit/WaveformThumbnail.h"
#include "ui/recordings/TransportPanel.h"
#include "ui/recordings/WaveformOverview.h"
#include "ui/recordings/WaveformPlayHead.h"
#include "ui/recordings/WaveformSelection.h"
#include "ui/recordings/WaveformTimeline.h"

#include "WaveRig.h"
#include "platform/FileOpener.h"
#include "support/MessageThreadWatchdog.h"
#include "support/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <functional>

using tessiv::test::clickButton;
using tessiv::test::mouseOn;
using tessiv::test::UtcZone;
using tessiv::test::WaveRig;

namespace {

// Holds the rig and one panel built on it. The tests hand mouse events and timer ticks straight to
// the panel, so their results don't depend on a real pointer or on when a timer fires.
class WaveformPanelTest : public ::testing::Test
{
protected:
    // Hides the panel before destroying it, while the rig it refers to is still alive. The
    // modifier keys are a static of JUCE's, so a right button set by one test would otherwise
    // still count as held in the next.
    void TearDown() override
    {
        if (panel != nullptr)
            panel->shown.set(false);
        panel.reset();
        juce::ModifierKeys::currentModifiers = {};
    }

    // The panel starts hidden and takes nothing from the player until a test sets shown. Its size
    // of 900 by 600 is the base of the pixel figures in the tests: with a 10-second window a
    // second is 90 pixels, with a 50-second window 18.
    WaveformPanel& make()
    {
        panel = std::make_unique<WaveformPanel>(*rig.player, rig.formats, rig.device, rig.next, rig.previous,
                                                rig.search, *rig.library);
        panel->setSize(900, 600);
        return *panel;
    }

    // Sets the player's file list directly and leaves the library's current recording alone. Tests
    // that need markers, a creation time or a sample format go through rig.current instead.
    void load(double seconds, const juce::String& name = "REC5.WAV")
    {
        rig.player->files.set({ rig.take(name, seconds).getFullPathName() });
    }

    // A drag on the main waveform from x 400 by dx pixels, and its release when asked.
    void scrub(int dx, bool release)
    {
        auto& wave = *panel->thumbnail;
        const juce::Point<float> down(400.0f, 100.0f), to(400.0f + (float) dx, 100.0f);
        // The panel listens to its children's mouse events.
        panel->mouseDown(mouseOn(wave, down, down));
        // The drag event carries the press point too, so the distance from it is dx. The y
        // coordinate stays at 100, which makes the movement purely horizontal.
        panel->mouseDrag(mouseOn(wave, to, down));
        // Leaving the release out lets a test look at the player while the scrub is still held.
        if (release)
            panel->mouseUp(mouseOn(wave, to, down));
    }

    WaveRig rig;
    std::unique_ptr<WaveformPanel> panel;
};

} // namespace

// Loads takes of different lengths into one shown panel. The expected zooms are multiples of a
// base window that grows with the length: 10 s for the 20-second take, 50 s for 60 seconds and 300
// s for three hours. The lower limit is then one second of view, such as 1 / 50 = 0.02, and the
// upper one the whole take, such as 60 / 50 = 1.2.
TEST_F(WaveformPanelTest, ZoomLimitsFollowTheRecordingsLength)
{
    struct Case
    {
        double seconds;
        double zoomMin, zoomMax, zoom;
        double tickSeconds;
    };
    // In the first case the upper limit, 0.5 / 10 = 0.05, lies below the lower one of 0.1. The
    // zoom must settle on the lower limit there, so the view is one second wide for half a second
    // of sound. In the last case the cap gives 7200 / 300 = 24.
    const Case cases[] = {
        { 0.5, 0.1, 0.05, 0.1, 0.1 },           // shorter than a second: the narrowest window only
        { 20.0, 0.1, 2.0, 1.0, 1.0 },           // 10-second window, a tick a second
        { 60.0, 0.02, 1.2, 1.0, 5.0 },
        { 10800.0, 1.0 / 300.0, 24.0, 1.0, 30.0 }, // never wider than 7200 s
    };
    auto& p = make();
    p.shown.set(true);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.seconds);
        // The length goes into the name, REC5.WAV for 0.5 s and REC200.WAV for 20 s, so each case
        // sets a path that differs from the one before it.
        load(c.seconds, "REC" + juce::String(int(c.seconds * 10)) + ".WAV");
        EXPECT_DOUBLE_EQ(p.zoomMin, c.zoomMin);
        EXPECT_DOUBLE_EQ(p.zoomMax, c.zoomMax);
        EXPECT_DOUBLE_EQ(p.zoom.get(), c.zoom);
        EXPECT_DOUBLE_EQ(p.timeline->tickSeconds.get(), c.tickSeconds);
        // Zooming in lowers the zoom, so the button is enabled unless the zoom already sits at its
        // minimum, as it does for the half-second take.
        EXPECT_EQ(p.zoomInButton->isEnabled(), c.zoom != c.zoomMin);
    }

    // The 20-second take: zooming out twice stops at the whole recording; in goes to 1 second.
    load(20.0, "REC7.WAV");
    clickButton(*p.zoomOutButton);
    EXPECT_DOUBLE_EQ(p.zoom.get(), 2.0);
    // The thumbnail's zoom is in pixels per millisecond: 900 pixels for the whole 20000 ms is
    // 0.045.
    EXPECT_DOUBLE_EQ(p.thumbnail->zoom.get(), 900.0 / 20000.0);
    EXPECT_FALSE(p.zoomOutButton->isEnabled());
    // The button is disabled by now. A further click must leave the zoom at 2.0 and not push it
    // past the recording's length.
    clickButton(*p.zoomOutButton);
    EXPECT_DOUBLE_EQ(p.zoom.get(), 2.0);
    // Six clicks are enough to come from 2.0 down to the limit, and those past it must change
    // nothing.
    for (int i = 0; i < 6; ++i)
        clickButton(*p.zoomInButton);
    EXPECT_DOUBLE_EQ(p.zoom.get(), 0.1);
    // The overview's band follows the panel's zoom: 0.1 of the 10-second base window is one
    // second.
    EXPECT_DOUBLE_EQ(p.overview->visibleSeconds.get(), 1.0f);

    // Under a second the zoom-out button does nothing either.
    load(0.5, "REC8.WAV");
    // The upper limit of 0.05 is below the current zoom here. Taking it over would narrow the view
    // under one second, so the zoom has to stay at 0.1.
    clickButton(*p.zoomOutButton);
    EXPECT_DOUBLE_EQ(p.zoom.get(), 0.1);
}

// Plays from 10 s, drags without releasing, checks the position and the pause, and then sends the
// release on its own. Drags just under and on the threshold are tried in both directions.
TEST_F(WaveformPanelTest, ScrubbingStartsAtFivePixelsAndPausesUntilTheRelease)
{
    auto& p = make();
    p.shown.set(true);
    load(20.0);
    // 900 pixels for 10 seconds: a pixel is 11.1 ms.
    struct Case
    {
        int dx;
        double to;
        bool pauses;
    };
    // The full distance counts once the threshold is reached, not just the part beyond it: 5
    // pixels at 90 pixels a second move the position by 5 / 90 = 0.056 s, from 10 to 9.944 or
    // 10.056. With 4 pixels the position stays at 10 and playback goes on.
    const Case cases[] = {
        { 4, 10.0, false },
        { -4, 10.0, false },
        { 5, 10.0 - 5.0 / 90.0, true }, // to the right goes back in time
        { -5, 10.0 + 5.0 / 90.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.dx);
        // Each case starts from the same position with the player running, since a pause can be
        // told from a stopped player only that way.
        rig.at(10.0);
        rig.player->Play();
        scrub(c.dx, false);
        EXPECT_NEAR(rig.position(), c.to, 0.001);
        EXPECT_EQ(rig.player->playing.load(), !c.pauses);
        // The release is sent at the origin, far from where the drag ended, so resuming must not
        // depend on where the button comes up. In the 4-pixel cases nothing was paused and
        // playback has to carry on through it.
        panel->mouseUp(mouseOn(*panel->thumbnail, {}, {}));
        EXPECT_TRUE(rig.player->playing.load()) << "the release resumes playback";
        rig.player->Pause();
    }

    // Once resumed, a later plain click while stopped starts nothing.
    const juce::Point<float> at(300.0f, 100.0f);
    // A click after the last resumed drag shows whether the memory of having played was cleared.
    // If wasPlaying were still set, this release would start a player the user had stopped.
    panel->mouseDown(mouseOn(*panel->thumbnail, at, at));
    panel->mouseUp(mouseOn(*panel->thumbnail, at, at));
    EXPECT_FALSE(rig.player->playing.load());
    EXPECT_FALSE(p.wasPlaying);

    // A drag while stopped leaves it stopped.
    scrub(20, true);
    // Twenty pixels are well past the threshold, so this was a real scrub. Its release must
    // restore the state from before the press, which was stopped.
    EXPECT_FALSE(rig.player->playing.load());
}

// Sends one wheel event per case from 10 s and compares the shift. At 90 pixels a second a delta
// of 1 is 30 pixels or 1/3 s, and a delta of 0.5 is 15 pixels or 1/6 s.
TEST_F(WaveformPanelTest, TheWheelMovesByItsLargerDelta)
{
    auto& p = make();
    p.shown.set(true);
    load(20.0);
    struct Case
    {
        float deltaX, deltaY;
        double by; // seconds
    };
    // The deltas are compared by size without their sign: in the last case -0.5 wins over 0.1 and
    // moves the position forward to 10.167 s. Adding the two up, or preferring the vertical one,
    // would fail one of these cases.
    const Case cases[] = {
        { 0.0f, 1.0f, -1.0 / 3.0 },  // one unit: 30 pixels back in time
        { 0.5f, 0.1f, -1.0 / 6.0 },  // mostly horizontal: the horizontal delta
        { 0.1f, -0.5f, 1.0 / 6.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.deltaX) + " " + juce::String(c.deltaY));
        rig.at(10.0);
        juce::MouseWheelDetails wheel { c.deltaX, c.deltaY, false, false, false };
        p.mouseWheelMove(mouseOn(*panel->thumbnail, {}, {}), wheel);
        EXPECT_NEAR(rig.position(), 10.0 + c.by, 0.001);
    }
}

// Follows a seek from the overview's signal through the player to the labels, the timeline and the
// thumbnail, which hold the same moment in different units.
TEST_F(WaveformPanelTest, OverviewSeeksAndTimeDisplays)
{
    // The clock label shows a time of day, so the zone is fixed to keep the expected text the same
    // on machines set to other zones.
    UtcZone utc;
    rig.current(20.0);
    // JUCE counts months from zero, so 11 is December, and the final false reads the fields as
    // UTC. The time is set before the panel is made and shown, so the panel has to pick it up from
    // the current recording.
    rig.library->GetRecording(0).creationTime = juce::Time(2026, 11, 14, 14, 5, 7, 250, false).toMilliseconds();
    auto& p = make();
    p.shown.set(true);
    EXPECT_EQ(p.recordingStart.get().toMilliseconds(), rig.library->GetRecording(0).creationTime);

    p.overview->seekRequested(10.0f);
    EXPECT_NEAR(rig.position(), 10.0, 0.001);
    EXPECT_EQ(p.elapsedLabel.getText(), "00:10.0");
    // The clock is the recording's start plus the play position: 14:05:07.250 and 10 s make
    // 14:05:17.250, shown without the fraction.
    EXPECT_EQ(p.clockLabel.getText(), "2:05:17pm");
    EXPECT_EQ(p.timeline->positionMs.get(), 10000u);
    // The thumbnail counts in samples, where 10 s at 48000 a second are 480000, while the timeline
    // above counts in milliseconds.
    EXPECT_EQ(p.thumbnail->position.get(), 480000u);

    p.overview->seekRequested(99.0f);
    EXPECT_NEAR(rig.position(), 20.0, 0.001) << "clamped to the end";

    // A float recording is drawn in blue.
    rig.library->GetRecording(0).isFloat32 = true;
    // Selecting the recording again after changing its flag gives the panel the occasion to read
    // it anew.
    rig.select(0);
    EXPECT_EQ(p.thumbnail->waveColour.get(), juce::Colour(0xff40baffu));
}

// Sets a range, a play position and a pushed edge, then runs a single timer step by hand. The
// pushed edge and the play position must move together while the opposite edge stays where it was.
TEST_F(WaveformPanelTest, APushedTrimEdgeScrollsTheViewAlong)
{
    auto& p = make();
    p.shown.set(true);
    load(60.0); // a 50-second window: 900 pixels for 50000 ms
    using Mode = WaveformPanel::Selection::AutoScrollMode;
    struct Case
    {
        const char* what;
        double start, end, at;
        Mode mode;
        int speed;
        // At 18 pixels a second, speed 2 moves 30 pixels or 1.667 s, so a start at 20 s goes to
        // 18.333 s, within the tolerance. Two cases run into a bound: 20 + 0.833 is held at the
        // end of 20.5 s, and 59.5 + 3.333 at the length of 60 s.
        double newStart, newEnd, newAt; // seconds
    };
    // One step is speed x 15 pixels: 833 ms at speed 1.
    const Case cases[] = {
        { "start left", 20.0, 40.0, 20.0, Mode::StartLeft, 2, 18.334, 40.0, 18.334 },
        { "start right stops at the end", 20.0, 20.5, 20.0, Mode::StartRight, 1, 20.5, 20.5, 20.5 },
        { "end right stops at the length", 20.0, 59.5, 59.5, Mode::EndRight, 4, 20.0, 60.0, 60.0 },
        { "end left", 20.0, 40.0, 40.0, Mode::EndLeft, 1, 20.0, 39.167, 39.167 },
        { "nothing pushed", 20.0, 40.0, 30.0, Mode::None, 4, 20.0, 40.0, 30.0 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rig.library->SelectionStart.set(WaveRig::samples(c.start));
        rig.library->SelectionEnd.set(WaveRig::samples(c.end));
        // The play position is put on the edge being pushed, as the view is centred on it. In the
        // last case it lies between the edges, and nothing may move although a speed is set.
        rig.at(c.at);
        p.selection->autoScrollMode.set(c.mode);
        p.selection->scrollSpeed.set(c.speed);
        // Called directly, so exactly one step is applied; with the timer left to run, the
        // distance would depend on the elapsed time.
        p.timerCallback();
        EXPECT_NEAR((double) rig.library->SelectionStart.get() / WaveRig::rate, c.newStart, 0.001);
        EXPECT_NEAR((double) rig.library->SelectionEnd.get() / WaveRig::rate, c.newEnd, 0.001);
        EXPECT_NEAR(rig.position(), c.newAt, 0.001);
        // The mode is cleared before the next case writes its edges, so no push is in force while
        // the range is being set up.
        p.selection->autoScrollMode.set(Mode::None);
    }

    // With the right button held on a range of one point, the other edge takes over.
    juce::ModifierKeys::currentModifiers = juce::ModifierKeys(juce::ModifierKeys::rightButtonModifier);
    rig.library->SelectionStart.set(WaveRig::samples(30.0));
    rig.library->SelectionEnd.set(WaveRig::samples(30.0));
    // The start is pushed left while both edges are at 30 s. The direction must be kept and the
    // edge swapped, StartLeft becoming EndLeft, with the end handle shown as the one held.
    p.selection->autoScrollMode.set(Mode::StartLeft);
    p.timerCallback();
    EXPECT_EQ(p.selection->autoScrollMode.get(), Mode::EndLeft);
    EXPECT_TRUE(p.selection->endHandle.getToggleState());
}

// A selection counts as active when it has a length and leaves out some part of the recording. The
// main view and the overview must agree on this in each case.
TEST_F(WaveformPanelTest, SelectionIsShownWhenNarrowerThanTheRecording)
{
    auto& p = make();
    p.shown.set(true);
    load(20.0);
    struct Case
    {
        double start, end;
        bool active;
    };
    // With a 20-second take, 0 to 20 is the whole recording and 5 to 5 is empty, so neither is
    // shown. A range that touches one end of the recording, 0 to 5 or 5 to 20, still counts.
    const Case cases[] = {
        { 0.0, 0.0, false }, { 0.0, 20.0, false }, { 0.0, 5.0, true }, { 5.0, 5.0, false }, { 5.0, 20.0, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.start) + "-" + juce::String(c.end));
        rig.library->SelectionStart.set(WaveRig::samples(c.start));
        rig.library->SelectionEnd.set(WaveRig::samples(c.end));
        EXPECT_EQ(p.selection->hasSelection.get(), c.active);
        EXPECT_EQ(p.overview->hasSelection.get(), c.active);
    }
}

// Gives the player file lists that can't be drawn and checks which children give way to the
// message. The timeline stays, since a recording is still loaded; it goes once the list is empty.
TEST_F(WaveformPanelTest, MissingOrEmptyFilesShowThatNoWaveformIsAvailable)
{
    auto& p = make();
    p.shown.set(true);
    const auto good = rig.take("REC1.WAV", 20.0);
    const auto empty = rig.volume.folder().getChildFile("REC2.WAV");
    ASSERT_TRUE(empty.create().wasOk());
    rig.take("REC3.WAV", 20.0);
    // An empty levels file is put beside a good take. Levels are preferred to the recording they
    // belong to, so this one file is enough to make the waveform unavailable, with no return to
    // the take.
    ASSERT_TRUE(rig.volume.folder().getChildFile("PEA3.EQZ").create().wasOk());

    struct Case
    {
        const char* what;
        juce::StringArray files;
        bool unavailable;
    };
    // The first case is readable and comes before the failing ones, so the message must appear on
    // a panel that has just shown a waveform. One missing file of two makes the whole list
    // unavailable.
    const Case cases[] = {
        { "a readable take", { good.getFullPathName() }, false },
        { "an empty file", { empty.getFullPathName() }, true },
        { "a missing second file", { good.getFullPathName(), good.getSiblingFile("REC4.WAV").getFullPathName() }, true },
        { "an empty level file beside it", { rig.volume.folder().getChildFile("REC3.WAV").getFullPathName() }, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        rig.player->files.set(c.files);
        // Files are opened in the background by the main strip and by the overview's. Until both
        // are through, the visibility checked below is not settled.
        ASSERT_TRUE(tessiv::test::pumpUntil([&] { return !p.thumbnail->opening.get() && !p.overview->thumbnail.opening.get(); }));
        EXPECT_EQ(p.unavailableLabel.isVisible(), c.unavailable);
        EXPECT_EQ(p.unavailableLabel.getText(), "Waveform not available");
        EXPECT_EQ(p.zoomInButton->isVisible(), !c.unavailable);
        EXPECT_EQ(p.thumbnail->isVisible(), !c.unavailable);
        EXPECT_TRUE(p.timeline->isVisible());
    }

    // No files at all differs from files that can't be read: there is nothing to report, so the
    // message goes away along with the timeline and the waveform.
    rig.player->files.set({});
    EXPECT_FALSE(p.unavailableLabel.isVisible());
    EXPECT_FALSE(p.timeline->isVisible());
    EXPECT_FALSE(p.thumbnail->isVisible());
}

// Holds one path at a time, loads the take, and checks the panel both while the open hangs and
// after it is released. The panel must stay usable in between and must not call the waveform
// unavailable too early.
TEST_F(WaveformPanelTest, LevelsOnAMountThatDoesNotAnswerShowOnceTheyAnswer)
{
    // The held opener stands for the mount: the player's stream and both strips open through it,
    // and each wait for a held open runs out at once.
    const auto held = std::make_shared<platform::HeldFileOpener>();
    rig.player->GetStream().opener = held;
    // The stream takes its time from the held opener's clock, so waiting for a held open costs the
    // test no real time.
    rig.player->GetStream().openClock = &held->clock();
    auto& p = make();
    p.shown.set(true);
    const auto take = rig.take("REC1.WAV", 20.0);
    const auto levels = take.getSiblingFile("PEA1.EQZ"); // none there: the take is drawn
    tessiv::test::MessageThreadWatchdog watchdog;

    struct Case
    {
        const char* what;
        juce::File held;
    };
    // The levels file is looked for before the take, so holding either path stalls the strips at a
    // different stage. In the first case the release reveals that there is no such file and the
    // take is drawn instead.
    for (const auto& c : { Case { "the levels file beside the take", levels }, Case { "the take itself", take } })
    {
        SCOPED_TRACE(c.what);
        watchdog.doing(c.what);
        // Both cases load the same path. Emptying the list first makes the second load a change,
        // and so a new round of opening.
        rig.player->files.set({});
        // The path has to be held before the files are set, or the open could finish before the
        // waiting state is looked at.
        held->hold(c.held.getFullPathName());
        rig.player->files.set({ take.getFullPathName() });
        EXPECT_TRUE(p.thumbnail->opening.get());
        EXPECT_TRUE(p.overview->thumbnail.opening.get());
        EXPECT_FALSE(p.unavailableLabel.isVisible()) << "nothing is known of the levels yet";
        EXPECT_TRUE(p.timeline->isVisible());
        tessiv::test::render(p); // the panel draws meanwhile

        held->release(c.held.getFullPathName());
        // Three openers are waited for: the two strips and the player's stream. The strips alone
        // would not do, as the zoom checked below follows a duration that arrives late.
        ASSERT_TRUE(tessiv::test::pumpUntil([&] {
            return !p.thumbnail->opening.get() && !p.overview->thumbnail.opening.get()
                   && !rig.player->GetStream().opening.get();
        }));
        EXPECT_FALSE(p.unavailableLabel.isVisible());
        EXPECT_TRUE(p.thumbnail->isVisible());
        EXPECT_TRUE(p.thumbnail->hasReaders());
        EXPECT_TRUE(p.overview->thumbnail.hasReaders());
        // The length is in samples, 20 s at 48000 a second or 960000, which shows that the
        // released take was really read.
        EXPECT_EQ(p.thumbnail->getTotalLength(), WaveRig::samples(20.0));
        EXPECT_TRUE(p.zoomInButton->isVisible());
        EXPECT_DOUBLE_EQ(p.zoomMax, 2.0) << "the zoom follows the duration that came late";
    }
}

// Loads a take before the panel is first shown and another while it is hidden again. Each time the
// panel keeps its old state until it is shown, and then takes over the player's files and the zoom
// limits.
TEST_F(WaveformPanelTest, HiddenItFollowsNothingAndShownItCatchesUp)
{
    auto& p = make();
    EXPECT_FALSE(p.isTimerRunning());
    load(20.0, "REC1.WAV");
    EXPECT_TRUE(p.thumbnail->files.get().isEmpty()) << "created hidden";

    p.shown.set(true);
    EXPECT_TRUE(p.isVisible());
    EXPECT_TRUE(p.isTimerRunning());
    EXPECT_EQ(p.thumbnail->files.get(), rig.player->files.get());

    p.shown.set(false);
    EXPECT_FALSE(p.isVisible());
    EXPECT_FALSE(p.isTimerRunning());
    load(60.0, "REC2.WAV");
    EXPECT_NE(p.thumbnail->files.get(), rig.player->files.get());
    // The limit is still that of the 20-second take, 20 / 10 = 2.0. The 60-second take now in the
    // player gives 60 / 50 = 1.2 once the panel is shown.
    EXPECT_DOUBLE_EQ(p.zoomMax, 2.0);

    p.shown.set(true);
    EXPECT_EQ(p.thumbnail->files.get(), rig.player->files.get());
    EXPECT_DOUBLE_EQ(p.zoomMax, 1.2);
}

// The bounds stack without gaps at the bottom: the markers' area ends at 25 + 470 = 495 where the
// timeline starts, and that ends at 535 where the transport starts. The play head is 17 pixels
// wide, so its middle column is 442 + 8 = 450, half the panel's width.
TEST_F(WaveformPanelTest, ChildrenAreLaidOutAroundTheCentredPlayHead)
{
    auto& p = make();
    EXPECT_EQ(p.transport->getBounds(), juce::Rectangle<int>(0, 535, 900, 65));
    EXPECT_EQ(p.overview->getBounds(), juce::Rectangle<int>(5, 5, 890, 15));
    EXPECT_EQ(p.timeline->getBounds(), juce::Rectangle<int>(0, 495, 900, 40));
    EXPECT_EQ(p.markers->getBounds(), juce::Rectangle<int>(0, 25, 900, 470));
    EXPECT_EQ(p.playHead->getBounds(), juce::Rectangle<int>(442, 25, 17, 470));
    EXPECT_EQ(p.thumbnail->getBounds(), juce::Rectangle<int>(0, 42, 900, 453));
    EXPECT_EQ(p.selection->centreX.get(), 450);
    EXPECT_EQ(p.thumbnail->playheadX.get(), 450);
}

// Paints the same view with and without markers, and computes from the bare picture what the
// marked one should be. A pixel under a mark must be the waveform's pixel with the mark's
// translucent colour laid over it.
TEST_F(WaveformPanelTest, MarkersLieOverTheWaveformAsATranslucentLayer)
{
    // A 60-second take seen at 30 s: 18 pixels a second, the play head at x 450, the waveform
    // from y 42 to 495 under the markers' area from y 25.
    rig.current(60.0, { { 32.0, false }, { 25.2, false }, { 34.0, true } }, { { 25.0, 25.5 }, { 27.0, 27.0 } });
    auto& p = make();
    p.shown.set(true);
    rig.at(30.0);
    // The tick brings the view to the position just set. The columns below rest on it, each being
    // 450 + (seconds - 30) x 18, so 32 s falls on 486 and 25 s on 360.
    p.timerCallback();
    ASSERT_EQ(p.thumbnail->playheadX.get(), 450);

    // Waits until the waveform's pages are done before painting, as a half-drawn waveform would
    // differ between the two pictures for reasons unrelated to the markers. The wait is checked
    // with EXPECT because a fatal assertion can't be used in a function that returns a value.
    const auto paintPanel = [&]
    {
        EXPECT_TRUE(tessiv::test::pumpUntil([&] { return p.thumbnail->allPagesDone(); }, 20000));
        juce::Image image(juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
        juce::Graphics g(image);
        p.paintEntireComponent(g, false);
        return image;
    };
    const auto marked = paintPanel();
    // Same recording, same position, no markers: what is left is the background the marks are laid
    // over.
    rig.library->GetRecording(0).markers = {};
    rig.select(0);
    const auto bare = paintPanel();

    // Columns under each kind of mark: the range from 25 s (x 360) to 25.5 s, the zero-length
    // range at 27 s and the cues at 32 s and 25.2 s, each two pixels wide; the dropout's own cue
    // at 34 s draws nothing.
    const juce::Colour dropout(0xb2ee8282u), cue(0xb251c56au);
    // A default colour is transparent, which stands for a column without a mark.
    std::vector<juce::Colour> tint((size_t) p.getWidth());
    for (int x = 360; x < 369; ++x)
        tint[(size_t) x] = dropout;
    tint[396] = tint[397] = dropout;
    tint[486] = tint[487] = cue;
    // The cue at 25.2 s falls on 450 - 4.8 x 18 = 363.6, inside the dropout's range of 360 to 368.
    // It lies on top, and the order matters because laying the two translucent colours the other
    // way round gives another colour.
    tint[363] = tint[364] = dropout.overlaidWith(cue);

    // Below the flags, down to the labels that sit over the waveform's bottom.
    int differing = 0;
    for (int y = 35; y < 425; ++y)
        for (int x = 0; x < p.getWidth(); ++x)
        {
            const auto below = bare.getPixelAt(x, y), got = marked.getPixelAt(x, y);
            // Unmarked columns are compared with the bare picture as well, so a mark that is too
            // wide or in the wrong place shows up too.
            const auto want = tint[(size_t) x].isTransparent() ? below : below.overlaidWith(tint[(size_t) x]);
            const auto off = std::max({ std::abs(want.getRed() - got.getRed()), std::abs(want.getGreen() - got.getGreen()),
                                        std::abs(want.getBlue() - got.getBlue()) });
            // A difference of 2 per channel is allowed for rounding in the blending. The count
            // goes on past five, but the messages stop there to keep a broad failure readable.
            if (off > 2 && differing++ < 5)
                ADD_FAILURE() << "pixel " << x << ", " << y << ": " << got.toDisplayString(true) << " for "
                              << want.toDisplayString(true) << " over " << below.toDisplayString(true);
        }
    EXPECT_EQ(differing, 0);

    // The flags stand above the waveform, on the panel's black.
    const auto near = [](juce::Colour a, juce::Colour b)
    {
        return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1
               && std::abs(a.getBlue() - b.getBlue()) <= 1;
    };
    // Row 30 is above the waveform's top at 42. The flags are wider than their lines: 400 and 490
    // lie to the right of the lines at 396 and 486, yet carry the marks' colours.
    EXPECT_TRUE(near(marked.getPixelAt(400, 30), juce::Colours::black.overlaidWith(dropout)));
    EXPECT_TRUE(near(marked.getPixelAt(490, 30), juce::Colours::black.overlaidWith(cue)));
    EXPECT_EQ(bare.getPixelAt(490, 30), juce::Colours::black);
}

// Paints the whole panel into a transparent picture after each change of what its children show. A
// pixel that is not fully opaque was missed both by the children and by the panel's own black.
TEST_F(WaveformPanelTest, EveryPixelIsPaintedWhateverTheChildrenShow)
{
    // The panel fills its black only where no child covers it; painted into a clear picture, no
    // pixel may stay clear, with or without marks above the waveform, and with the waveform hidden.
    rig.current(60.0, { { 32.0, false }, { 25.2, false } }, { { 27.0, 27.0 } });
    auto& p = make();
    p.shown.set(true);
    rig.at(30.0);
    p.timerCallback();

    struct Case
    {
        const char* what;
        std::function<void()> change;
    };
    // The cases run in this order on one panel, each starting from the state the last one left.
    // The areas the panel must fill therefore change between paints, and a fill worked out for an
    // earlier state would leave holes.
    const Case cases[] = {
        { "marks above the waveform", [] {} },
        { "no marks", [&]
          {
              rig.library->GetRecording(0).markers = {};
              rig.select(0);
          } },
        { "the waveform not available", [&]
          {
              const auto empty = rig.volume.folder().getChildFile("REC2.WAV");
              ASSERT_TRUE(empty.create().wasOk());
              rig.player->files.set({ empty.getFullPathName() });
          } },
        { "nothing loaded", [&] { rig.player->files.set({}); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.change();
        // A hidden waveform is not waited for, since its pages are not part of the picture.
        if (p.thumbnail->isVisible())
        {
            EXPECT_TRUE(tessiv::test::pumpUntil([&] { return p.thumbnail->allPagesDone(); }, 20000));
        }
        juce::Image image(juce::Image::ARGB, p.getWidth(), p.getHeight(), true);
        {
            juce::Graphics g(image);
            p.paintEntireComponent(g, false);
        }
        // Partly covered pixels count too, as any alpha below 0xff would let the window's earlier
        // content through.
        int clear = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() != 0xff && clear++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << " left " << image.getPixelAt(x, y).toDisplayString(true);
        EXPECT_EQ(clear, 0);
    }
}

TEST_F(WaveformPanelTest, ATimeLabelRepaintedAloneCoversWhatWasThere)
{
    // The labels are opaque, so a window that repaints one of them paints nothing of the panel
    // under it: whatever the window showed there before must not show through, not even at the
    // rounded corners of the application's look and feel.
    TessivLookAndFeel look;
    rig.current(60.0);
    auto& p = make();
    p.setLookAndFeel(&look);
    p.shown.set(true);
    rig.at(30.0);
    p.timerCallback();
    // The panel takes ownership of the recorder, so it is not deleted here. Resetting the cached
    // image at the end of the test destroys it.
    auto* window = new tessiv::test::RepaintRecorder();
    p.setCachedComponentImage(window);

    for (auto* label : { &p.elapsedLabel, &p.clockLabel })
    {
        SCOPED_TRACE(label->getText());
        ASSERT_TRUE(label->isOpaque());
        // Fills a picture with one colour, standing for what the window showed before, and paints
        // over it just the areas that the label's repaint asks for.
        const auto over = [&](juce::Colour before)
        {
            juce::Image image(juce::Image::RGB, p.getWidth(), p.getHeight(), false);
            juce::Graphics(image).fillAll(before);
            window->clear();
            label->repaint();
            window->paintInto(image, p);
            return image;
        };
        // Two different colours are used so that no expected picture is needed: a pixel the
        // repaint covers fully is the same over both, and one that lets anything through differs.
        const auto overRed = over(juce::Colours::red), overGreen = over(juce::Colours::green);
        int differing = 0;
        const auto area = label->getBounds();
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (overRed.getPixelAt(x, y) != overGreen.getPixelAt(x, y) && differing++ < 5)
                    ADD_FAILURE() << "pixel " << x << ", " << y << ": " << overRed.getPixelAt(x, y).toDisplayString(false)
                                  << " over red, " << overGreen.getPixelAt(x, y).toDisplayString(false) << " over green";
        EXPECT_EQ(differing, 0);
    }
    p.setCachedComponentImage(nullptr);
    // The look is a local of this test, while the panel lives on until TearDown. It has to be
    // detached before it goes out of scope, or the panel would keep pointing to it.
    p.setLookAndFeel(nullptr);
}

TEST_F(WaveformPanelTest, TheTransportsButtonsShowTheirChangesAtTheNextPaint)
{
    // The transport's buttons are kept as pictures; a button that changes must be drawn anew, as
    // in a panel made after the change.
    rig.current(60.0, { { 10.0, false } });
    auto& p = make();
    p.shown.set(true);
    // A second panel on the same rig serves as the reference. It is not painted until after the
    // change, so it can hold no picture of the buttons from before.
    WaveformPanel fresh(*rig.player, rig.formats, rig.device, rig.next, rig.previous, rig.search, *rig.library);
    fresh.setSize(900, 600);
    const auto transportOf = [](WaveformPanel& panel)
    {
        juce::Image image(juce::Image::RGB, panel.getWidth(), panel.getHeight(), true);
        juce::Graphics g(image);
        // Painting is limited to the transport, so differences elsewhere in the two panels, one
        // shown and one hidden, don't count.
        g.reduceClipRegion(panel.transport->getBounds());
        panel.paintEntireComponent(g, false);
        return image;
    };
    // This paint is needed for more than the comparison: it lets the first panel make its pictures
    // of the buttons, which the change must then replace.
    const auto before = transportOf(p);
    // The toggle is set without a notification, so the buttons change their look and the player is
    // not started.
    for (auto* panel : { &p, &fresh })
        panel->transport->playPauseButton->setToggleState(true, juce::dontSendNotification);
    const auto after = transportOf(p), want = transportOf(fresh);
    EXPECT_EQ(tessiv::test::differingPixels(after, want), 0);
    EXPECT_GT(tessiv::test::differingPixels(before, want, 0), 0) << "the play button shows pause";
}

TEST(WaveformTimeLabel, LooksAsAPlainLabelDrawnOverItsBackdropAfterEachChange)
{
    // The time label draws from a picture it keeps, and where the look and feel draws its text's
    // glyphs alone redraws only the glyphs a new text changes; after each change it must look as
    // a plain label with the same settings drawn over the backdrop, whatever it covered before,
    // painted onto either format. Looks: the default, the application's rounded one, one that
    // marks each label by the length of its text, one that draws the text in a colour of its own.
    struct MarkedLook : juce::LookAndFeel_V4
    {
        // The bar is 5 pixels per character, 35 for "00:10.0" and 15 for "1.1". It lies outside
        // the glyphs, so a label that redrew only its glyphs under this look would leave a bar of
        // the old length.
        void drawLabel(juce::Graphics& g, juce::Label& label) override
        {
            juce::LookAndFeel_V4::drawLabel(g, label);
            g.setColour(juce::Colours::red);
            g.fillRect(0, label.getHeight() - 2, 5 * label.getText().length(), 2);
        }
    };
    struct TintedLook : juce::LookAndFeel_V4
    {
        // The text colour set on the label is ignored in favour of a fixed one. A label that drew
        // its glyphs in its own text colour would not match this look.
        void drawLabel(juce::Graphics& g, juce::Label& label) override
        {
            g.fillAll(label.findColour(juce::Label::backgroundColourId));
            g.setColour(juce::Colours::lightblue);
            g.setFont(getLabelFont(label));
            g.drawFittedText(label.getText(), getLabelBorderSize(label).subtractedFrom(label.getLocalBounds()),
                             label.getJustificationType(), 1, label.getMinimumHorizontalScale());
        }
    };
    TessivLookAndFeel rounded;
    MarkedLook marked;
    TintedLook tinted;
    const std::pair<const char*, juce::LookAndFeel*> looks[] = {
        { "default look", nullptr }, { "rounded look", &rounded }, { "marked look", &marked }, { "tinted look", &tinted }
    };
    for (const auto& [lookName, look] : looks)
        for (const auto format : { juce::Image::RGB, juce::Image::ARGB })
        {
            SCOPED_TRACE(lookName);
            SCOPED_TRACE(format == juce::Image::RGB ? "onto RGB" : "onto ARGB");
            WaveformPanel::TimeLabel label(juce::Colours::black);
            juce::Label plain;
            struct Step
            {
                const char* what;
                // A plain function pointer is enough, as the steps capture nothing, and it lets
                // the same step be applied to both labels.
                void (*change)(juce::Label&);
            };
            // The steps build on each other, so the order is part of the test: each paint starts
            // from the picture kept after the step before. Small changes of a digit alternate with
            // changes of length, colour, font, alignment, size and enabled state, after which the
            // kept picture no longer fits. The repeated text checks the picture when nothing has
            // changed.
            const Step steps[] = {
                { "a text", [](juce::Label& l) { l.setText("00:10.0", juce::dontSendNotification); } },
                { "the same text", [](juce::Label&) {} },
                { "its last digit", [](juce::Label& l) { l.setText("00:10.1", juce::dontSendNotification); } },
                { "two digits", [](juce::Label& l) { l.setText("00:11.2", juce::dontSendNotification); } },
                { "a digit in the middle", [](juce::Label& l) { l.setText("00:41.2", juce::dontSendNotification); } },
                { "a digit after a 5", [](juce::Label& l) { l.setText("00:57", juce::dontSendNotification); } },
                { "the digit after it", [](juce::Label& l) { l.setText("00:58", juce::dontSendNotification); } },
                { "longer", [](juce::Label& l) { l.setText("01:00:10.1", juce::dontSendNotification); } },
                { "narrower glyphs", [](juce::Label& l) { l.setText("01:11:11.1", juce::dontSendNotification); } },
                { "shorter", [](juce::Label& l) { l.setText("1.1", juce::dontSendNotification); } },
                { "spaces", [](juce::Label& l) { l.setText("1 . 1", juce::dontSendNotification); } },
                { "another colour", [](juce::Label& l) { l.setColour(juce::Label::textColourId, juce::Colours::orange); } },
                { "its last digit in it", [](juce::Label& l) { l.setText("1 . 2", juce::dontSendNotification); } },
                { "another font", [](juce::Label& l) { l.setFont(juce::Font(30.0f)); } },
                { "a digit in that font", [](juce::Label& l) { l.setText("1 . 3", juce::dontSendNotification); } },
                { "the clock's font", [](juce::Label& l) { l.setFont(makeAppFont(1, 1.0f).withHeight(18.0f)); } },
                { "a time of day", [](juce::Label& l) { l.setText("9:59:56am", juce::dontSendNotification); } },
                { "a second later", [](juce::Label& l) { l.setText("9:59:57am", juce::dontSendNotification); } },
                { "a minute later", [](juce::Label& l) { l.setText("10:00:57am", juce::dontSendNotification); } },
                { "left-aligned", [](juce::Label& l) { l.setJustificationType(juce::Justification::left); } },
                { "too long to fit", [](juce::Label& l) { l.setText("00:00:00.0 00:00:00.0 00:00:00.0 00:00:00.0", juce::dontSendNotification); } },
                { "a digit of it", [](juce::Label& l) { l.setText("00:00:00.0 00:00:00.0 00:00:00.0 00:00:00.7", juce::dontSendNotification); } },
                { "wider", [](juce::Label& l) { l.setSize(400, 40); } },
                { "disabled", [](juce::Label& l) { l.setEnabled(false); } },
                { "a digit while disabled", [](juce::Label& l) { l.setText("00:12.3", juce::dontSendNotification); } },
                { "no text", [](juce::Label& l) { l.setText({}, juce::dontSendNotification); } },
                { "a text again", [](juce::Label& l) { l.setText("00:12.4", juce::dontSendNotification); } },
            };
            // Both labels get the same settings, so what remains between them is the way they
            // draw. The cast gives the list a single type.
            for (auto* l : { (juce::Label*) &label, &plain })
            {
                l->setLookAndFeel(look);
                l->setSize(300, 40);
                l->setJustificationType(juce::Justification::centredTop);
                l->setColour(juce::Label::backgroundColourId, juce::Colours::black);
                l->setColour(juce::Label::outlineColourId, juce::Colours::black);
                l->setColour(juce::Label::textColourId, juce::Colour(0xfff3f3f3u));
            }
            for (const auto& step : steps)
            {
                SCOPED_TRACE(step.what);
                step.change(label);
                step.change(plain);
                // The size is read anew at each step, as one of them widens the labels to 400. The
                // picture starts out green, and any green that remains shows a spot the time label
                // failed to cover.
                juce::Image got(format, label.getWidth(), label.getHeight(), false);
                {
                    juce::Graphics g(got);
                    g.fillAll(juce::Colours::green);
                    label.paintEntireComponent(g, false);
                }
                // The plain label is drawn over black, the backdrop the time label was constructed
                // with, so the edges of its glyphs and corners blend with the same colour.
                juce::Image want(format, plain.getWidth(), plain.getHeight(), false);
                {
                    juce::Graphics g(want);
                    g.fillAll(juce::Colours::black);
                    plain.paintEntireComponent(g, false);
                }
                EXPECT_EQ(tessiv::test::differingPixels(got, want), 0);
            }
            label.setLookAndFeel(nullptr);
            plain.setLookAndFeel(nullptr);
        }
}
