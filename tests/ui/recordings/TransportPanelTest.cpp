// The transport under the waveform: play and pause through the file player, announced; jumps of
// 15 and 30 seconds that stop at the ends; the marker jumps and, in dropout search, the
// selection around a dropout; which buttons a recording, its cues and the device allow.
#include "ui/recordings/TransportPanel.h"

#include "platform/Announcer.h"

#include "WaveRig.h"

#include <gtest/gtest.h>

using tessiv::test::clickButton;
using tessiv::test::WaveRig;

namespace {

class TransportPanelTest : public ::testing::Test
{
protected:
    std::unique_ptr<TransportPanel> make()
    {
        auto panel = std::make_unique<TransportPanel>(*rig.player, *rig.library, rig.device, rig.next, rig.previous,
                                                      rig.search);
        panel->setSize(600, 65);
        return panel;
    }

    WaveRig rig;
};

} // namespace

TEST_F(TransportPanelTest, PlayAndPauseGoThroughThePlayerAndAreAnnounced)
{
    rig.current(60.0);
    auto panel = make();
    panel->addToDesktop(0);
    panel->setVisible(true);
    auto said = std::make_shared<platform::FakeAnnouncer>();
    platform::ScopedAnnouncer announcing(said);

    auto& button = *panel->playPauseButton;
    EXPECT_EQ(button.getDescription(), "Play recording");
    clickButton(button);
    EXPECT_TRUE(rig.player->playing.load());
    EXPECT_TRUE(button.getToggleState());
    EXPECT_EQ(button.getDescription(), "Pause recording");

    clickButton(button);
    EXPECT_FALSE(rig.player->playing.load());
    // The player's own 50 ms tick may or may not have come while the click was delivered.
    EXPECT_EQ(button.getToggleState(), rig.player->isPlaying.get())
        << "the button follows the player's published state, not the click";
    rig.player->timerCallback(); // the player's tick publishes the pause
    EXPECT_FALSE(button.getToggleState());
    EXPECT_EQ(button.getDescription(), "Play recording");

    ASSERT_EQ(said->said.size(), 2u);
    EXPECT_EQ(said->said[0].text, "Recording playing");
    EXPECT_EQ(said->said[1].text, "Recording Paused");
    for (const auto& a : said->said)
        EXPECT_EQ(a.priority, platform::Announcer::Priority::medium);

    // Off the screen nothing is said.
    panel->removeFromDesktop();
    clickButton(button);
    EXPECT_TRUE(rig.player->playing.load());
    EXPECT_EQ(said->said.size(), 2u);
    rig.player->Stop();
}

TEST_F(TransportPanelTest, JumpsStopAtTheEndsOfTheRecording)
{
    rig.current(60.0);
    auto panel = make();
    struct Case
    {
        double from;
        bool forwards;
        double to;
    };
    const Case cases[] = {
        { 5.0, false, 0.0 },   // 15 s back from 5 s: the start
        { 30.0, false, 15.0 },
        { 10.0, true, 40.0 },
        { 50.0, true, 60.0 },  // 30 s on from 10 s before the end: the end
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.from) + (c.forwards ? " forwards" : " back"));
        rig.at(c.from);
        clickButton(c.forwards ? *panel->forwardButton : *panel->backButton);
        EXPECT_NEAR(rig.position(), c.to, 0.001);
    }
}

TEST_F(TransportPanelTest, ButtonsShowForALoadedRecordingAndMarkerJumpsNeedCues)
{
    auto panel = make();
    // Nothing loaded: play and both marker jumps are hidden, back and forwards stay.
    EXPECT_FALSE(panel->playPauseButton->isVisible());
    EXPECT_FALSE(panel->nextMarkerButton->isVisible());
    EXPECT_FALSE(panel->previousMarkerButton->isVisible());
    EXPECT_TRUE(panel->backButton->isVisible());
    EXPECT_TRUE(panel->forwardButton->isVisible());
    rig.player->files.set({ "" });
    EXPECT_FALSE(panel->playPauseButton->isVisible()) << "an empty first path loads nothing";

    rig.current(60.0, { { 10.0, false } });
    EXPECT_TRUE(panel->playPauseButton->isVisible());
    EXPECT_TRUE(panel->nextMarkerButton->isVisible());

    struct Case
    {
        int index; // 0: the recording with a cue; -1 and -2 give the shared empty record
        unsigned long long next, previous;
        bool nextEnabled, previousEnabled;
    };
    const Case cases[] = {
        { 0, 480000, 0, true, true },
        { 0, WaveRig::none, 0, false, true },
        { 0, 480000, WaveRig::none, true, false },
        { -1, 480000, 0, false, false },
        { -2, 480000, 0, false, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        rig.select(c.index);
        rig.next.set(c.next);
        rig.previous.set(c.previous);
        EXPECT_EQ(panel->nextMarkerButton->isEnabled(), c.nextEnabled);
        EXPECT_EQ(panel->previousMarkerButton->isEnabled(), c.previousEnabled);
    }
}

TEST_F(TransportPanelTest, MarkerSearchIsOfferedOnRecordingTransmittersOnly)
{
    auto panel = make();
    struct Case
    {
        BaseSessionInfo::Type type;
        bool offered;
    };
    const Case cases[] = {
        { BaseSessionInfo::LumoTx, true },   { BaseSessionInfo::DovraTx, true }, { BaseSessionInfo::SkarnTx, true },
        { BaseSessionInfo::KestoTx, true },  { BaseSessionInfo::Talvo, true },   { BaseSessionInfo::FennikTx, true },
        { BaseSessionInfo::CinvarTx, true }, { BaseSessionInfo::LumoRx, false }, { BaseSessionInfo::Bravix, false },
        { BaseSessionInfo::ConsoleStorage, false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(int(c.type));
        rig.search.set(Dropouts);
        rig.device.set(BaseSessionInfo::UID(c.type, 7));
        EXPECT_EQ(panel->markerSearchButton->isVisible(), c.offered);
        EXPECT_EQ(rig.search.get(), c.offered ? Dropouts : UserMarkers);
    }
}

TEST_F(TransportPanelTest, TheSearchButtonCyclesTheKindAndDropsTheHoverImages)
{
    rig.current(60.0, { { 10.0, false } });
    auto panel = make();
    // A button without a hover or pressed image shows its normal one.
    const auto plain = [](juce::DrawableButton& b)
    { return b.getOverImage() == b.getNormalImage() && b.getDownImage() == b.getNormalImage(); };
    EXPECT_FALSE(plain(*panel->nextMarkerButton));
    EXPECT_FALSE(plain(*panel->previousMarkerButton));

    clickButton(*panel->markerSearchButton);
    EXPECT_EQ(rig.search.get(), Dropouts);
    EXPECT_TRUE(plain(*panel->nextMarkerButton));
    EXPECT_TRUE(plain(*panel->previousMarkerButton));
    clickButton(*panel->markerSearchButton);
    EXPECT_EQ(rig.search.get(), UserMarkers);
}

TEST_F(TransportPanelTest, ADropoutJumpSelectsTenSecondsEitherSide)
{
    struct Case
    {
        const char* what;
        double length;
        double dropoutStart, dropoutEnd;
        bool next; // jump with the next or the previous button
        std::uint64_t start, end;
    };
    const Case cases[] = {
        { "dropout 4-5 s of 60 s", 60.0, 4.0, 5.0, true, 0, WaveRig::samples(15.0) },
        { "dropout 30-31 s of 60 s", 60.0, 30.0, 31.0, false, WaveRig::samples(20.0), WaveRig::samples(41.0) },
        { "both margins past the ends", 15.0, 5.0, 5.5, true, 0, WaveRig::samples(15.0) - 1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        WaveRig fresh;
        fresh.current(c.length, {}, { { c.dropoutStart, c.dropoutEnd } });
        TransportPanel panel(*fresh.player, *fresh.library, fresh.device, fresh.next, fresh.previous, fresh.search);
        fresh.search.set(Dropouts);
        (c.next ? fresh.next : fresh.previous).set(WaveRig::samples(c.dropoutStart));
        // The jump buttons need a cue to be enabled; the dropout's own cue is one.
        fresh.library->GetRecording(0).markers.markers.push_back({ 0, 1, c.dropoutStart * WaveRig::rate });
        fresh.select(0);
        clickButton(c.next ? *panel.nextMarkerButton : *panel.previousMarkerButton);
        EXPECT_NEAR(fresh.position(), c.dropoutStart, 0.001);
        EXPECT_EQ(fresh.library->SelectionStart.get(), c.start);
        EXPECT_EQ(fresh.library->SelectionEnd.get(), c.end);
    }

    // User-marker search moves without selecting; a jump to the very start selects nothing.
    WaveRig plain;
    plain.current(60.0, { { 0.0, false } });
    TransportPanel panel(*plain.player, *plain.library, plain.device, plain.next, plain.previous, plain.search);
    plain.at(20.0);
    plain.previous.set(WaveRig::samples(0.0));
    clickButton(*panel.previousMarkerButton);
    EXPECT_EQ(plain.position(), 0.0);
    plain.search.set(Dropouts);
    plain.at(20.0);
    clickButton(*panel.previousMarkerButton);
    EXPECT_EQ(plain.library->SelectionStart.get(), 0u);
    EXPECT_EQ(plain.library->SelectionEnd.get(), 0u);
}

TEST_F(TransportPanelTest, ButtonsLieOutwardsFromTheCentredPlayButton)
{
    auto panel = make();
    EXPECT_EQ(panel->playPauseButton->getBounds(), juce::Rectangle<int>(277, 10, 45, 45));
    EXPECT_EQ(panel->forwardButton->getBounds(), juce::Rectangle<int>(337, 14, 33, 36));
    EXPECT_EQ(panel->nextMarkerButton->getBounds(), juce::Rectangle<int>(385, 20, 24, 24));
    EXPECT_EQ(panel->backButton->getBounds(), juce::Rectangle<int>(229, 14, 33, 36));
    EXPECT_EQ(panel->previousMarkerButton->getBounds(), juce::Rectangle<int>(190, 20, 24, 24));
    EXPECT_EQ(panel->markerSearchButton->getBounds(), juce::Rectangle<int>(143, 16, 32, 32));

    // Too narrow: the outer buttons keep their size, centred on what is left of their slots.
    panel->setSize(150, 65);
    EXPECT_EQ(panel->playPauseButton->getBounds(), juce::Rectangle<int>(52, 10, 45, 45));
    EXPECT_EQ(panel->forwardButton->getBounds(), juce::Rectangle<int>(112, 14, 33, 36));
    EXPECT_EQ(panel->nextMarkerButton->getBounds(), juce::Rectangle<int>(138, 20, 24, 24));
    EXPECT_EQ(panel->backButton->getBounds(), juce::Rectangle<int>(4, 14, 33, 36));
    EXPECT_EQ(panel->previousMarkerButton->getBounds(), juce::Rectangle<int>(-12, 20, 24, 24));
}

TEST_F(TransportPanelTest, ThePlayButtonDrawsPlayOrPause)
{
    TransportPanel::PlayPauseButton button;
    button.setSize(45, 45);
    const auto colourAt = [&](int x, int y) { return button.createComponentSnapshot(button.getLocalBounds()).getPixelAt(x, y); };
    // Paused: a black triangle over the white disc; between the two pause bars the disc shows.
    EXPECT_EQ(colourAt(22, 22).getARGB(), 0xff000000u);
    EXPECT_EQ(colourAt(12, 22).getARGB(), 0xffffffffu);
    button.setToggleState(true, juce::dontSendNotification);
    EXPECT_EQ(colourAt(22, 22).getARGB(), 0xffffffffu);
    EXPECT_EQ(colourAt(17, 22).getARGB(), 0xff000000u);
    EXPECT_EQ(colourAt(27, 22).getARGB(), 0xff000000u);
}
